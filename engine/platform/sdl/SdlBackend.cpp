// The SDL2 form of the backend: a window, or an offscreen software surface; see SdlBackend.h.
#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace eng::sdl {

namespace {

// Owns the SDL objects behind one frame, in one of two forms: a software renderer over a memory
// surface, or a window whose renderer draws into a frame texture. One of the two open calls has to
// succeed before the renderer or the frame calls are used, since they dereference renderer_. From
// then on a null window_ marks the offscreen form. A frame runs from beginFrame() through draws on
// renderer() to present().
class SdlBackend final : public Backend {
public:
    SdlBackend(int w, int h) : width_(w), height_(h), input_(h) {}

    // Users go before what they use: renderer_ and frame_ before sdl_, and sdl_ before the surface
    // or window it draws on. The checks matter because an open call that failed halfway leaves the
    // later pointers null.
    ~SdlBackend() override {
        renderer_.reset();
        if (frame_) SDL_DestroyTexture(frame_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (eventsInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // A failed event init is not an error here: eventsInit_ stays false and pollEvents() then adds
    // nothing.
    bool openOffscreen() {
        // Events only: a headless run may have no video driver at all.
        eventsInit_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            log("backend: cannot create a %dx%d surface: %s", width_, height_, SDL_GetError());
            return false;
        }
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdl_) {
            log("backend: cannot create the software renderer: %s", SDL_GetError());
            return false;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdl_, width_, height_);
        return true;
    }

    bool openWindow(const std::string& title) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("backend: no display: %s", SDL_GetError());
            return false;
        }
        // Set only after success, so the destructor's quit matches an init; SDL counts them per
        // subsystem.
        videoInit_ = true;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width_, height_, SDL_WINDOW_SHOWN);
        if (!window_) {
            log("backend: cannot open a window: %s", SDL_GetError());
            return false;
        }
        sdl_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
        // The fallback asks for no vsync, so present() may then return without waiting for the
        // display.
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            log("backend: cannot create a renderer: %s", SDL_GetError());
            return false;
        }
        // The frame is drawn into a texture so that it can be read back after it was shown.
        frame_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_,
                                   height_);
        if (!frame_) {
            log("backend: cannot create the frame texture: %s", SDL_GetError());
            return false;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdl_, width_, height_);
        renderer_->setWindowTexture(frame_);
        SDL_SetRenderTarget(sdl_, frame_);
        return true;
    }

    bool isHeadless() const override { return window_ == nullptr; }
    Renderer& renderer() override { return *renderer_; }
    Size frameSize() const override { return {float(width_), float(height_)}; }

    void pollEvents(std::vector<InputEvent>& out) override {
        // Either flag will do, because SDL's video subsystem starts the event subsystem too.
        if (!eventsInit_ && !videoInit_) return;
        input_.poll(out);
    }

    void beginFrame() override { renderer_->beginFrame(); }

    void present() override {
        // Offscreen there is nothing to show, but SDL queues draws; the flush carries them out so
        // that surface_ holds the pixels.
        if (!window_) {
            SDL_RenderFlush(sdl_);
            return;
        }
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_RenderSetViewport(sdl_, nullptr);
        SDL_RenderSetClipRect(sdl_, nullptr);
        // Without blending the frame replaces the window's pixels: one with alpha 128 is copied as
        // it is, not mixed with the uncleared back buffer.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl_, frame_, nullptr, nullptr);
        SDL_RenderPresent(sdl_);
        // Later draws must land in frame_ again, not in the window, whose back buffer is undefined
        // after a present.
        SDL_SetRenderTarget(sdl_, frame_);
    }

    bool readFrame(Image& out) override { return renderer_->readFrame(out); }

private:
    int width_ = 0, height_ = 0;
    bool videoInit_ = false, eventsInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlInput input_;
};

}  // namespace

std::unique_ptr<Backend> openOffscreen(int width, int height) {
    auto b = std::make_unique<SdlBackend>(width, height);
    // On failure b's destructor releases whatever had been made, and the caller gets null.
    if (!b->openOffscreen()) return nullptr;
    return b;
}

std::unique_ptr<Backend> openWindow(int width, int height, const std::string& title) {
    auto b = std::make_unique<SdlBackend>(width, height);
    if (!b->openWindow(title)) return nullptr;
    return b;
}

}  // namespace eng::sdl
