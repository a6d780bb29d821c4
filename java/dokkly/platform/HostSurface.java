// The surface the library draws on, as a desktop JVM host plays it: in a JVM without a display
// the library draws with OpenGL ES 2 in an EGL surfaceless context of its own, the stand-in for
// a phone's surface. These natives (in libdokkly.so, desktop builds only) lose that context as a
// phone does, and read the frame back. Render thread only.
package dokkly.platform;

public final class HostSurface {
    private HostSurface() {}

    // Destroys the library's own EGL context and makes a new one current; nativeInit must follow.
    // False when the library has no context of its own (it draws with SDL).
    public static native boolean loseContext();

    // Whether the library draws with OpenGL ES 2.
    public static native boolean drawsWithGles();

    // Writes the last drawn frame as a PNG file; false when it could not.
    public static native boolean saveFrame(String path);
}
