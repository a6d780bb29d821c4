// Stub of the Android class of the same name (see android/content/Context.java).
package android.net;

public abstract class Uri {
    public static Uri parse(String uriString) { return null; }
}
