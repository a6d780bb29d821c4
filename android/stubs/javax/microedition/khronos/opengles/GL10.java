// Stub of the Android interface of the same name (see android/content/Context.java).
package javax.microedition.khronos.opengles;

public interface GL10 {}
