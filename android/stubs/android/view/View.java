// Stub of the Android class of the same name (see android/content/Context.java).
package android.view;

import android.content.Context;

public class View {
    public View(Context context) {}

    public boolean onTouchEvent(MotionEvent event) { return false; }
}
