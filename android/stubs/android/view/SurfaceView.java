// Stub of the Android class of the same name (see android/content/Context.java).
package android.view;

import android.content.Context;

public class SurfaceView extends View {
    public SurfaceView(Context context) { super(context); }
}
