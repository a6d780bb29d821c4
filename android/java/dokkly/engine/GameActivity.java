// The game's activity on Android: it holds the GL view (GameView), hands the trips to the
// background and back to the library, the back and menu keys, and offers the two static methods
// the library calls on its render thread: openURL and finishGame.
//
// Threads: the activity's methods run on the UI thread; openURL and finishGame are called on the
// render thread and hand their work to the UI thread. nativePause, nativeResume and nativeKey may
// be called from the UI thread (see GameRenderer).
package dokkly.engine;

import android.app.Activity;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.view.KeyEvent;

public class GameActivity extends Activity {
    // The activity on screen, for the static methods; null while there is none.
    private static volatile GameActivity current;

    private GameView view;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        GameRenderer.loadLibrary();
        current = this;
        view = new GameView(this);
        setContentView(view);
    }

    @Override
    protected void onPause() {
        super.onPause();
        // The sound stops before the call returns; the view's context goes with onPause, and
        // the next surface calls nativeInit again (the library reloads every picture).
        GameRenderer.nativePause();
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        GameRenderer.nativeResume();
    }

    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        super.onDestroy();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK || keyCode == KeyEvent.KEYCODE_MENU) {
            GameRenderer.nativeKey(keyCode);
            return true;
        }
        return super.onKeyDown(keyCode, event);
    }

    // Opens a web page in the browser; called on the render thread.
    public static void openURL(String url) {
        final GameActivity activity = current;
        if (activity == null || url == null) return;
        activity.runOnUiThread(
                () -> activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url))));
    }

    // The game has ended (the menu key, the quit dialog's yes): called once, on the render
    // thread, after the frame that ended it. The activity closes.
    public static void finishGame() {
        final GameActivity activity = current;
        if (activity == null) return;
        activity.runOnUiThread(activity::finish);
    }
}
