// The engine's renderer natives, implemented in libdokkly.so. The host's render thread calls
// nativeInit once the surface exists (and again after the rendering context was recreated), then
// nativeDrawFrame once a frame.
//
// Threads. The thread that calls nativeInit and nativeDrawFrame is the render thread, the
// library's engine thread: every piece of game code runs there. A host may move rendering to a
// new thread after a context loss; the next nativeInit or nativeDrawFrame makes it the render
// thread. Every other native may be called from any thread at any time, concurrently with a
// frame; none waits for a frame, and none blocks for longer than a short lock.
//   nativeInit       render thread only.
//   nativeDrawFrame  render thread only. Runs first what other threads handed over since the
//                    last frame, in the order each thread sent it.
//   nativePause      any thread. The sound is held before the call returns (the music and every
//                    effect pause where they are), so a host that stops drawing leaves nothing
//                    playing; the game itself (updates, actions, input) pauses at the next frame.
//   nativeResume     any thread. The sound goes on before the call returns (the music only if
//                    the game has not paused it itself); the game resumes at the next frame.
//   nativeTouch, nativeKey  any thread; copied and handled at the next frame.
// Once the game has ended, which the library tells the host through GameActivity.finishGame
// (once, on the render thread), every native is ignored, with one log line each.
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
    // the rendering state. Render thread.
    public static native void nativeInit(int width, int height);

    // One frame: queued calls, input, update, draw. Render thread.
    public static native void nativeDrawFrame();

    // The application goes to the background: the sound at once, the game at the next frame.
    // Any thread.
    public static native void nativePause();

    // The application is back: the sound at once, the game at the next frame. Any thread.
    public static native void nativeResume();

    // action: TOUCH_DOWN, TOUCH_MOVE, TOUCH_UP or TOUCH_CANCEL; x, y in pixels from the
    // top-left corner of the surface. Any thread; handled at the next frame.
    public static native void nativeTouch(int action, int pointerId, float x, float y);

    // KEY_BACK or KEY_MENU; other codes are logged and ignored. Any thread; handled at the next
    // frame.
    public static native void nativeKey(int keyCode);
}
