// Stub of the Android class of the same name: only what the game's Java side uses, so that it
// compiles without the Android SDK. Never packaged; the device has the real class.
package android.content;

public abstract class Context {
    public void startActivity(Intent intent) {}
}
