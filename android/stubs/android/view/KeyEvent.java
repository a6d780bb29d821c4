// Stub of the Android class of the same name (see android/content/Context.java).
package android.view;

public class KeyEvent {
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;
}
