// What every backend form shares, and the choice of form; see Backend.h.
#include "engine/platform/Backend.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/gles/GlesBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/res/Texture.h"

namespace eng {

namespace {

// Larger frames are refused: no screen comes near, and a typo must not allocate gigabytes.
constexpr int kMaxFrameSide = 16384;

// Not an owner: the constructor sets it and the destructor clears it, while the unique_ptr handed
// to the caller decides the lifetime.
Backend* g_currentBackend = nullptr;

// Accepts sides from 1 to 16384, both included. At the limit an RGBA frame already takes 16384 x
// 16384 x 4 bytes, which is 1 GiB.
bool validFrame(int w, int h) {
    if (w > 0 && h > 0 && w <= kMaxFrameSide && h <= kMaxFrameSide) return true;
    log("backend: refused frame size %dx%d", w, h);
    return false;
}

// Runs on a finished backend because gameArea() calls the virtual frameSize(). A game area 2048
// high gives a scale of 0.5, one 512 high gives 2. A null from a form that failed to open passes
// through and leaves the scale alone.
std::unique_ptr<Backend> afterOpen(std::unique_ptr<Backend> backend) {
    // Pictures are made for a 1024-point-high design space, which the game area's height shows.
    if (backend) Texture::setContentScaleFactor(1024.0f / float(backend->gameArea().height));
    return backend;
}

}  // namespace

Backend::Backend() {
    if (g_currentBackend) log("backend: a second backend replaces the first");
    g_currentBackend = this;
}

Backend::~Backend() {
    // With A opened and then B, destroying A must leave B current, so only the registered backend
    // clears the pointer.
    if (g_currentBackend == this) g_currentBackend = nullptr;
}

Backend* Backend::current() {
    return g_currentBackend;
}

std::unique_ptr<Backend> Backend::createOffscreen(int width, int height, Renderer::Kind kind) {
    if (!validFrame(width, height)) return nullptr;
    // The size is checked before either form is asked to open; a kind other than Gles goes to SDL.
    return afterOpen(kind == Renderer::Kind::Gles ? gles::openOffscreen(width, height)
                                                  : sdl::openOffscreen(width, height));
}

std::unique_ptr<Backend> Backend::createWindow(int width, int height, const std::string& title,
                                               Renderer::Kind kind) {
    if (!validFrame(width, height)) return nullptr;
    return afterOpen(kind == Renderer::Kind::Gles ? gles::openWindow(width, height, title)
                                                  : sdl::openWindow(width, height, title));
}

std::unique_ptr<Backend> Backend::createOnCurrentContext(int width, int height) {
    if (!validFrame(width, height)) return nullptr;
    return afterOpen(gles::openOnCurrentContext(width, height));
}

GameArea Backend::gameArea() const {
    // Worked out afresh on each call, so the result follows the form's present frame size.
    Size frame = frameSize();
    return GameArea::of(int(frame.width), int(frame.height));
}

bool Backend::readGameArea(Image& out) {
    Image frame;
    // On failure `out` is left untouched.
    if (!readFrame(frame)) return false;
    const GameArea area = gameArea();
    // With no bands to cut off, the pixels are moved rather than copied.
    if (area.isWholeFrame()) {
        out = std::move(frame);
        return true;
    }
    Image part(area.width, area.height);
    const size_t row = size_t(area.width) * 4;
    for (int y = 0; y < area.height; ++y) {
        // Four bytes a pixel, rows without padding: in a frame 100 wide with the area at x 10, y
        // 20, the first row starts at byte (20 x 100 + 10) x 4 = 8040.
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

bool Backend::saveGameAreaPng(const std::string& path) {
    Image picture;
    // False means either that the frame could not be read, in which case savePng is not called, or
    // that saving failed.
    if (!readGameArea(picture)) return false;
    return savePng(picture, path);
}

}  // namespace eng
