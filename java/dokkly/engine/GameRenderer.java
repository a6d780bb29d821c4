// The engine's renderer natives, implemented in libdokkly.so. The host's render thread calls
// nativeInit once the surface exists (and again after the rendering context was recreated), then
// nativeDrawFrame once a frame. Touches, keys, pause and resume may come from any thread: the
// library posts them to its render thread, which handles them at the next frame.
package dokkly.engine;

public final class GameRenderer {
    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_MOVE = 1;
    public static final int TOUCH_UP = 2;
    public static final int TOUCH_CANCEL = 3;
    public static final int KEY_BACK = 4;
    public static final int KEY_MENU = 82;

    private GameRenderer() {}

    // Loads libdokkly from java.library.path. Its JNI_OnLoad hands this VM to the engine.
    public static void loadLibrary() { System.loadLibrary("dokkly"); }

    // The frame size in pixels. The first call launches the game; later calls only restore
    // the rendering state.
    public static native void nativeInit(int width, int height);

    // One frame: queued calls, input, update, draw.
    public static native void nativeDrawFrame();

    // The application goes to the background / comes back.
    public static native void nativePause();

    public static native void nativeResume();

    // action: TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP or TOUCH_CANCEL; x, y in pixels from the
    // top-left corner of the surface.
    public static native void nativeTouch(int action, int pointerId, float x, float y);

    // KEY_BACK or KEY_MENU; other codes are logged and ignored.
    public static native void nativeKey(int keyCode);
}
