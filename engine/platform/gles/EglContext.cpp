// Surfaceless EGL contexts; see EglContext.h.
#include "engine/platform/gles/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/base/Log.h"

namespace eng {

namespace {

// The surfaceless display, initialised once for the process (terminating it would take every
// other context with it). EGL_NO_DISPLAY when there is none.
EGLDisplay surfacelessDisplay() {
    // A static local is initialised once, even with several threads calling. A failure is kept as
    // well: later calls get EGL_NO_DISPLAY without trying again.
    static EGLDisplay display = [] {
        // Asked without a display, EGL lists its client extensions, or returns null where it has
        // no such list; both cases are handled before the string is searched.
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
            logOnce("egl-no-surfaceless", "egl: no surfaceless platform here");
            return EGLDisplay(EGL_NO_DISPLAY);
        }
        // An extension's function has to be fetched by name at run time, as the EGL library need
        // not export it.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            logOnce("egl-no-platform-display", "egl: eglGetPlatformDisplayEXT is missing");
            return EGLDisplay(EGL_NO_DISPLAY);
        }
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            logOnce("egl-init", "egl: cannot initialise the surfaceless display (0x%x)",
                    unsigned(eglGetError()));
            return EGLDisplay(EGL_NO_DISPLAY);
        }
        return d;
    }();
    return display;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create() {
    EGLDisplay d = surfacelessDisplay();
    if (d == EGL_NO_DISPLAY) return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        logOnce("egl-bind", "egl: no OpenGL ES here (0x%x)", unsigned(eglGetError()));
        return nullptr;
    }
    // No surface of any type: the renderer draws into framebuffers of its own.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so the count is tested too. The surface type is
    // given as 0 above because EGL's default asks for window support.
    if (!eglChooseConfig(d, configAttributes, &config, 1, &count) || count < 1) {
        logOnce("egl-config", "egl: no OpenGL ES 2 configuration (0x%x)", unsigned(eglGetError()));
        return nullptr;
    }
    // Without this attribute EGL would make an OpenGL ES 1 context.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttributes);
    if (c == EGL_NO_CONTEXT) {
        logOnce("egl-context", "egl: cannot create an OpenGL ES 2 context (0x%x)",
                unsigned(eglGetError()));
        return nullptr;
    }
    // The object owns the context before makeCurrent is tried, so that a failure there destroys
    // the context on return.
    std::unique_ptr<EglContext> out(new EglContext());
    out->context_ = c;
    if (!out->makeCurrent()) return nullptr;
    return out;
}

// Releases the context first if it is current here, because EGL puts off destroying a context
// while it is current. Another context that is current on this thread stays so.
EglContext::~EglContext() {
    EGLDisplay d = surfacelessDisplay();
    if (eglGetCurrentContext() == EGLContext(context_)) {
        eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(d, EGLContext(context_));
}

bool EglContext::makeCurrent() {
    if (!eglMakeCurrent(surfacelessDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        EGLContext(context_))) {
        log("egl: cannot make the context current (0x%x)", unsigned(eglGetError()));
        return false;
    }
    return true;
}

bool EglContext::anyCurrent() {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

// Also false when no context is current at all, so ask anyCurrent first, as
// GlesBackend::openOnCurrent does.
bool EglContext::currentHasSurface() {
    return eglGetCurrentSurface(EGL_DRAW) != EGL_NO_SURFACE;
}

}  // namespace eng
