// Stub of the Android class of the same name (see android/content/Context.java).
package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}

    protected void onPause() {}

    protected void onResume() {}

    protected void onDestroy() {}

    public boolean onKeyDown(int keyCode, KeyEvent event) { return false; }

    public void setContentView(View view) {}

    public final void runOnUiThread(Runnable action) {}

    public void finish() {}
}
