// EglContext: an OpenGL ES 2 context of EGL's surfaceless platform (EGL_PLATFORM_SURFACELESS_MESA),
// current on the thread that made it. It stands in for the surface a phone's host hands the
// game: no display and no window are needed (Mesa's llvmpipe renders on the CPU), and the
// framebuffer is one of the renderer's own (there is no default framebuffer to draw on).
//
// Destroying it destroys every GL object made in it, as a phone's lost context does.
//
// Depends on EGL (inside the .cpp only). One thread: the one that made it current.
#pragma once

#include <memory>

namespace eng {

class EglContext {
public:
    // A new context, current on the calling thread. Null (logged once with the reason) where
    // EGL, its surfaceless platform or OpenGL ES 2 is missing.
    static std::unique_ptr<EglContext> create();
    // Releases the context from the thread and destroys it.
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes the context current on the calling thread again. False (logged) on failure.
    bool makeCurrent();
    // Whether any EGL context is current on the calling thread (the host made one).
    static bool anyCurrent();
    // Whether the current context draws on a surface of its own (a window or the phone's
    // surface) rather than on none (surfaceless).
    static bool currentHasSurface();

private:
    EglContext() = default;
    void* context_ = nullptr;
};

}  // namespace eng
