// The OpenGL ES 2 forms of the backend; see GlesBackend.h.
#include "engine/platform/gles/GlesBackend.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/gles/EglContext.h"
#include "engine/platform/gles/GlesRenderer.h"
#include "engine/platform/sdl/SdlInput.h"

namespace eng::gles {

namespace {

// One class serves three forms, told apart by what is set: ownContext_ offscreen, window_ with
// glContext_ for a window, and none of these on the host's context. One open call must succeed
// before anything else is used.
class GlesBackend final : public Backend {
public:
    GlesBackend(int w, int h) : width_(w), height_(h), input_(h) {}

    // Makes its context current before renderer_ goes, since GL deletes act on the current
    // context. The contexts follow, then the window and the video subsystem. A host's context is
    // neither switched nor deleted.
    ~GlesBackend() override {
        // The renderer deletes its objects in its own context (nothing, if that was lost).
        if (window_ && glContext_) SDL_GL_MakeCurrent(window_, glContext_);
        if (ownContext_) ownContext_->makeCurrent();
        renderer_.reset();
        ownContext_.reset();
        if (glContext_) SDL_GL_DeleteContext(glContext_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool openOnCurrent() {
        if (!EglContext::anyCurrent()) {
            log("backend: no OpenGL ES context is current");
            return false;
        }
        // With a surface the default framebuffer can be drawn on; a surfaceless context has none,
        // so the renderer makes its own.
        return makeRenderer(EglContext::currentHasSurface() ? GlesRenderer::Frame::Default
                                                            : GlesRenderer::Frame::Own);
    }

    bool openOffscreen() {
        ownContext_ = EglContext::create();
        if (!ownContext_) return false;
        return makeRenderer(GlesRenderer::Frame::Own);
    }

    bool openWindow(const std::string& title) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("backend: no display: %s", SDL_GetError());
            return false;
        }
        videoInit_ = true;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width_, height_, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
        if (!window_) {
            log("backend: cannot open a window: %s", SDL_GetError());
            return false;
        }
        if (!makeWindowContext()) return false;
        // Asks for one swap per screen refresh. This acts on the current context, hence after
        // makeWindowContext.
        SDL_GL_SetSwapInterval(1);
        return makeRenderer(GlesRenderer::Frame::Own);
    }

    // True for the host's context as well: the test is whether this backend has a window of its
    // own.
    bool isHeadless() const override { return window_ == nullptr; }
    Renderer& renderer() override { return *renderer_; }
    Size frameSize() const override { return {float(width_), float(height_)}; }

    void pollEvents(std::vector<InputEvent>& out) override {
        // Only a window has started SDL's video and, with it, events; the other forms add nothing.
        if (videoInit_) input_.poll(out);
    }

    void beginFrame() override { renderer_->beginFrame(); }

    // Sends the batched drawing in each form. Only a window has a further step, the copy to its
    // default framebuffer and the swap; otherwise showing the frame is left to the host.
    void present() override {
        renderer_->flush();
        if (!window_) return;
        renderer_->copyFrameToDefault(width_, height_);
        SDL_GL_SwapWindow(window_);
    }

    bool readFrame(Image& out) override { return renderer_->readFrame(out); }

    // Call it once a new context is current, after the host's was replaced or after loseContext;
    // until then a renderer that gave up its context draws nothing.
    void contextRecreated() override {
        if (!renderer_->recreate()) log("backend: the renderer cannot be set up again");
    }

    // Returns false on a host's context, which is not this object's to destroy. Otherwise it
    // leaves a fresh, empty context current and the renderer still without its objects:
    // contextRecreated has to follow.
    bool loseContext() override {
        if (!ownContext_ && !glContext_) return false;
        // Comes before the context is destroyed, so that the renderer forgets its names and does
        // not delete them later in the new context, where the same numbers may mean other objects.
        renderer_->abandonContext();
        if (ownContext_) {
            ownContext_.reset();
            ownContext_ = EglContext::create();
            return ownContext_ != nullptr;
        }
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
        return makeWindowContext();
    }

private:
    bool makeWindowContext() {
        glContext_ = SDL_GL_CreateContext(window_);
        if (!glContext_) {
            log("backend: no OpenGL ES 2 context for the window: %s", SDL_GetError());
            return false;
        }
        return SDL_GL_MakeCurrent(window_, glContext_) == 0;
    }

    // The constructor cannot return a failure, so ok() is asked. A renderer that failed stays in
    // renderer_ until the destructor, which still has the context to release it in.
    bool makeRenderer(GlesRenderer::Frame frame) {
        renderer_ = std::make_unique<GlesRenderer>(width_, height_, frame);
        if (!renderer_->ok()) {
            log("backend: the OpenGL ES renderer cannot be set up");
            return false;
        }
        return true;
    }

    int width_ = 0, height_ = 0;
    bool videoInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext glContext_ = nullptr;
    std::unique_ptr<EglContext> ownContext_;
    std::unique_ptr<GlesRenderer> renderer_;
    SdlInput input_;
};

}  // namespace

// This and the two functions below return null on failure; dropping `b` then runs the destructor,
// which undoes whatever had been opened.
std::unique_ptr<Backend> openOnCurrentContext(int width, int height) {
    auto b = std::make_unique<GlesBackend>(width, height);
    if (!b->openOnCurrent()) return nullptr;
    return b;
}

std::unique_ptr<Backend> openOffscreen(int width, int height) {
    auto b = std::make_unique<GlesBackend>(width, height);
    if (!b->openOffscreen()) return nullptr;
    return b;
}

std::unique_ptr<Backend> openWindow(int width, int height, const std::string& title) {
    auto b = std::make_unique<GlesBackend>(width, height);
    if (!b->openWindow(title)) return nullptr;
    return b;
}

}  // namespace eng::gles
