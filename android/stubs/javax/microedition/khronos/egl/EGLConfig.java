// Stub of the Android class of the same name (see android/content/Context.java).
package javax.microedition.khronos.egl;

public abstract class EGLConfig {}
