// The SDL2 form of the backend: a window, or an offscreen software surface; see Backend.h.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/res/Texture.h"

namespace eng {

namespace {

// Larger frames are refused: no screen comes near, and a typo must not allocate gigabytes.
constexpr int kMaxFrameSide = 16384;

// Points at the backend built last and owns nothing: Backend's constructor sets it, and its
// destructor clears it.
Backend* g_currentBackend = nullptr;

// Runs before anything is created, so a refused size costs no SDL call. Zero and negative sides
// are refused too; 16384 passes and 16385 does not.
bool validFrame(int w, int h) {
    if (w > 0 && h > 0 && w <= kMaxFrameSide && h <= kMaxFrameSide) return true;
    log("backend: refused frame size %dx%d", w, h);
    return false;
}

// Expects one open call per object. An open that fails half-way returns false and leaves what it
// made in the members; the factory then drops the object and the destructor releases just those
// parts.
class SdlBackend final : public Backend {
public:
    // Goes from user to used: the drawing object, its frame texture, the SDL renderer, then the
    // surface or window that renderer draws on. SDL_DestroyRenderer frees the renderer's textures
    // as well, so destroying frame_ after it would touch a dead texture. The subsystems go last.
    ~SdlBackend() override {
        renderer_.reset();
        if (frame_) SDL_DestroyTexture(frame_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (eventsInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Draws with SDL's software renderer into a 32-bit surface in memory. If the event subsystem
    // fails to start, opening carries on and pollEvents simply delivers nothing.
    bool openOffscreen(int w, int h) {
        width_ = w;
        height_ = h;
        // Events only: a headless run may have no video driver at all.
        eventsInit_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            log("backend: cannot create a %dx%d surface: %s", w, h, SDL_GetError());
            return false;
        }
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdl_) {
            log("backend: cannot create the software renderer: %s", SDL_GetError());
            return false;
        }
        renderer_ = std::make_unique<Renderer>(sdl_, w, h);
        return true;
    }

    // Builds window, renderer and frame texture in that order, since each needs the one before it.
    bool openWindow(int w, int h, const std::string& title) {
        width_ = w;
        height_ = h;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("backend: no display: %s", SDL_GetError());
            return false;
        }
        // Set as soon as the subsystem runs, so that a failure further down still gets its
        // matching SDL_QuitSubSystem. SDL counts these calls, so they must pair up.
        videoInit_ = true;
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, SDL_WINDOW_SHOWN);
        if (!window_) {
            log("backend: cannot open a window: %s", SDL_GetError());
            return false;
        }
        sdl_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
        // Second try: a driver without render targets or vsync may refuse the first request, and
        // then the CPU draws into the window.
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            log("backend: cannot create a renderer: %s", SDL_GetError());
            return false;
        }
        // The frame is drawn into a texture so that it can be read back after it was shown.
        frame_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame_) {
            log("backend: cannot create the frame texture: %s", SDL_GetError());
            return false;
        }
        renderer_ = std::make_unique<Renderer>(sdl_, w, h);
        renderer_->setWindowTexture(frame_);
        // From here on drawing lands in frame_; present leaves it for a moment and comes back.
        SDL_SetRenderTarget(sdl_, frame_);
        return true;
    }

    bool isHeadless() const override { return window_ == nullptr; }
    Renderer& renderer() override { return *renderer_; }
    Size frameSize() const override { return {float(width_), float(height_)}; }

    // Appends to `out` without clearing it. One SDL event can add no entry, one or two: minimising
    // with the button held adds TouchCancelled and then EnterBackground.
    void pollEvents(std::vector<InputEvent>& out) override {
        if (!eventsInit_ && !videoInit_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e, out);
    }

    void beginFrame() override { renderer_->beginFrame(); }

    void present() override {
        if (!window_) {
            // Nothing to show, but SDL queues draw commands; flushing carries them out so that the
            // surface holds the finished picture.
            SDL_RenderFlush(sdl_);
            return;
        }
        // A null target is the window itself. Viewport and clip are reset with it, so that the
        // copy covers the whole window whatever the frame's last drawing had set.
        SDL_SetRenderTarget(sdl_, nullptr);
        SDL_RenderSetViewport(sdl_, nullptr);
        SDL_RenderSetClipRect(sdl_, nullptr);
        // Without blending the frame replaces the window's old pixels, even where the frame's
        // alpha is below 255.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl_, frame_, nullptr, nullptr);
        SDL_RenderPresent(sdl_);
        // Back to the texture, or the next frame would be drawn straight to the window.
        SDL_SetRenderTarget(sdl_, frame_);
    }

    bool readFrame(Image& out) override { return renderer_->readFrame(out); }

private:
    // SDL counts y down from the top edge, the engine's points count up from the bottom. In a
    // frame 768 high, y 0 becomes 768 and y 700 becomes 68.
    Vec2 toPoints(int x, int y) const { return {float(x), float(height_ - y)}; }

    // Plays the left mouse button as a single finger with id 0. mouseDown_ keeps the touch events
    // in order: a move or an end is sent only after a beginning.
    void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        using T = InputEvent::Type;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    out.push_back({T::TouchBegan, 0, toPoints(e.button.x, e.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) out.push_back({T::TouchMoved, 0, toPoints(e.motion.x, e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    out.push_back({T::TouchEnded, 0, toPoints(e.button.x, e.button.y)});
                }
                break;
            case SDL_KEYDOWN:
                // A held key repeats its key-down event; just the first press counts.
                if (e.key.repeat) break;
                switch (e.key.keysym.sym) {
                    case SDLK_ESCAPE:
                    case SDLK_BACKSPACE:
                    case SDLK_AC_BACK:
                        out.push_back({T::BackKey, 0, {}});
                        break;
                    case SDLK_F10:
                    case SDLK_MENU:
                        out.push_back({T::MenuKey, 0, {}});
                        break;
                    default:
                        break;
                }
                break;
            // Closing the window is passed on as the menu key, so whoever reads the events decides
            // what follows.
            case SDL_QUIT:
                out.push_back({T::MenuKey, 0, {}});
                break;
            case SDL_WINDOWEVENT:
                // minimised_ pairs the two events: EnterBackground is sent once per absence,
                // however often SDL reports it.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    // A finger cannot stay down while the window is away.
                    if (mouseDown_) {
                        mouseDown_ = false;
                        out.push_back({T::TouchCancelled, 0, {}});
                    }
                    out.push_back({T::EnterBackground, 0, {}});
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                            e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           minimised_) {
                    // SDL may report both RESTORED and SHOWN for one return; clearing the flag at
                    // the first makes the second pass unnoticed.
                    minimised_ = false;
                    out.push_back({T::EnterForeground, 0, {}});
                }
                break;
            default:
                break;
        }
    }

    // The frame size in pixels, set first thing by either open call; toPoints needs the height to
    // turn y round.
    int width_ = 0, height_ = 0;
    bool videoInit_ = false, eventsInit_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool mouseDown_ = false;
    bool minimised_ = false;
};

// Called once the backend has opened. A game area 768 high gives a factor of 1024 / 768 = 1.33,
// one 2048 high gives 0.5.
void afterOpen(const Backend& backend) {
    // Pictures are made for a 1024-point-high design space, which the game area's height shows.
    Texture::setContentScaleFactor(1024.0f / float(backend.gameArea().height));
}

}  // namespace

Backend::Backend() {
    if (g_currentBackend) log("backend: a second backend replaces the first");
    g_currentBackend = this;
}

Backend::~Backend() {
    // A newer backend may have taken the place already; destroying the older one must then leave
    // the pointer alone.
    if (g_currentBackend == this) g_currentBackend = nullptr;
}

Backend* Backend::current() {
    return g_currentBackend;
}

// Returns null for a refused size or a failed open. The content scale is set only after a
// successful open, so a failure leaves it as it was.
std::unique_ptr<Backend> Backend::createOffscreen(int width, int height) {
    if (!validFrame(width, height)) return nullptr;
    auto b = std::make_unique<SdlBackend>();
    if (!b->openOffscreen(width, height)) return nullptr;
    afterOpen(*b);
    return b;
}

std::unique_ptr<Backend> Backend::createWindow(int width, int height, const std::string& title) {
    if (!validFrame(width, height)) return nullptr;
    auto b = std::make_unique<SdlBackend>();
    if (!b->openWindow(width, height, title)) return nullptr;
    afterOpen(*b);
    return b;
}

GameArea Backend::gameArea() const {
    Size frame = frameSize();
    return GameArea::of(int(frame.width), int(frame.height));
}

// Crops the frame to the game area. `out` is written only on success, because the work is done in
// local images.
bool Backend::readGameArea(Image& out) {
    Image frame;
    if (!readFrame(frame)) return false;
    const GameArea area = gameArea();
    if (area.isWholeFrame()) {
        out = std::move(frame);
        return true;
    }
    Image part(area.width, area.height);
    const size_t row = size_t(area.width) * 4;
    for (int y = 0; y < area.height; ++y) {
        // Four bytes a pixel, rows without padding. In a frame 200 wide with the area at x 20, y
        // 10, the first row starts at byte (10 * 200 + 20) * 4 = 8080.
        const uint8_t* from =
            &frame.rgba[(size_t(area.y + y) * size_t(frame.width) + size_t(area.x)) * 4];
        std::copy(from, from + row, &part.rgba[size_t(y) * row]);
    }
    out = std::move(part);
    return true;
}

bool Backend::saveFramePng(const std::string& path) {
    Image frame;
    if (!readFrame(frame)) return false;
    return savePng(frame, path);
}

// Unlike saveFramePng, leaves out what lies outside the game area. False when either reading or
// writing fails.
bool Backend::saveGameAreaPng(const std::string& path) {
    Image picture;
    if (!readGameArea(picture)) return false;
    return savePng(picture, path);
}

}  // namespace eng
