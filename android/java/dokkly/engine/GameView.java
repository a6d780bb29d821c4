// The game's surface on Android: a GLSurfaceView with an OpenGL ES 2 context whose renderer
// calls the library's natives on the view's render thread, and whose touches go to the library
// from the UI thread.
//
// The render thread makes the EGL context current before each call, so the library finds it
// and draws into the surface with OpenGL ES 2. A new context (the first, or after the activity
// was in the background) calls nativeInit once its size is known; the library tells a first
// call from a later one itself.
package dokkly.engine;

import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

final class GameView extends GLSurfaceView implements GLSurfaceView.Renderer {
    // Set on the render thread when a new context exists and nativeInit has not yet followed.
    private boolean contextIsNew;

    GameView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setRenderer(this);
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        contextIsNew = true;
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (!contextIsNew) return;
        contextIsNew = false;
        GameRenderer.nativeInit(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        GameRenderer.nativeDrawFrame();
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        int index = event.getActionIndex();
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                send(GameRenderer.TOUCH_DOWN, event, index);
                return true;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < event.getPointerCount(); ++i) {
                    send(GameRenderer.TOUCH_MOVE, event, i);
                }
                return true;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                send(GameRenderer.TOUCH_UP, event, index);
                return true;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < event.getPointerCount(); ++i) {
                    send(GameRenderer.TOUCH_CANCEL, event, i);
                }
                return true;
            default:
                return super.onTouchEvent(event);
        }
    }

    private static void send(int action, MotionEvent event, int index) {
        GameRenderer.nativeTouch(action, event.getPointerId(index), event.getX(index),
                event.getY(index));
    }
}
