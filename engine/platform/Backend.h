// Backend: the platform below the engine — a window or an offscreen surface to draw on, the
// renderer over it, the input events of the window and the readback of the last frame.
//
// Two forms, by the renderer they draw with (Renderer::Kind):
//   - SDL2 (sdl/SdlBackend.h): a real window, or an offscreen software surface that needs no
//     display and works with SDL_VIDEODRIVER=dummy — headless runs and tests get real pixels.
//   - OpenGL ES 2 (gles/GlesBackend.h): the host's current context (the phone), an EGL
//     surfaceless context of its own (headless on a desktop), or an SDL window's GL context.
//
// A rendering context can be lost (the phone's app went to the background): the host makes a
// new one and tells the backend (contextRecreated); every GPU object of the old one is gone
// and comes back as Texture describes. A backend with a context of its own can lose it for real
// (loseContext), as the desktop program and the tests do.
//
// The frame is the whole surface; the game plays in its game area (see GameArea), and the
// renderer's window is that area.
//
// Input: the mouse is one finger (pointer id 0): button down, motion while down, button up, in
// frame points (origin lower-left, y up). Escape and Backspace are the back key; F10 and the
// window's close button are the menu key; minimising the window sends the application to the
// background and restoring it brings it back.
//
// Depends on: Renderer, engine/base, the forms (inside the .cpp only). Engine thread only; one
// backend at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/GameArea.h"
#include "engine/platform/Renderer.h"
#include "engine/res/Image.h"

namespace eng {

struct InputEvent {
    enum class Type {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        BackKey,
        MenuKey,
        EnterBackground,  // the window was minimised
        EnterForeground,  // it was restored
    };
    Type type = Type::TouchBegan;
    // Touch events: the pointer id (0 for the mouse) and the location in frame points.
    int pointerId = 0;
    Vec2 location;
};

class Backend {
public:
    virtual ~Backend();

    // Opens a window of `width` x `height` pixels drawn with `kind`. Null (logged) when there is
    // no display, no such renderer or the size is not positive.
    static std::unique_ptr<Backend> createWindow(int width, int height, const std::string& title,
                                                 Renderer::Kind kind = Renderer::Kind::Sdl);
    // An offscreen surface of `width` x `height` pixels drawn with `kind`; needs no display (GLES:
    // an EGL surfaceless context of its own). Null (logged) when the size is not positive or the
    // form cannot be made here.
    static std::unique_ptr<Backend> createOffscreen(int width, int height,
                                                    Renderer::Kind kind = Renderer::Kind::Sdl);
    // Draws with GLES in the OpenGL ES context current on the calling thread (the host's) on a
    // frame of `width` x `height` pixels; the host shows the frame. Null (logged) without one.
    static std::unique_ptr<Backend> createOnCurrentContext(int width, int height);

    virtual bool isHeadless() const = 0;
    virtual Renderer& renderer() = 0;
    // Frame size in pixels: the whole surface, bands included.
    virtual Size frameSize() const = 0;
    // Where the game plays in the frame.
    GameArea gameArea() const;

    // Appends the input that arrived since the last call to `out`.
    virtual void pollEvents(std::vector<InputEvent>& out) = 0;
    // Starts drawing a frame (clears it to black).
    virtual void beginFrame() = 0;
    // Shows the frame just drawn (a window only; offscreen keeps it for readback).
    virtual void present() = 0;
    // The last drawn frame as RGBA pixels, top row first, bands included. False when it cannot
    // be read.
    virtual bool readFrame(Image& out) = 0;
    // The game area of the last drawn frame alone (the pictures the game saves).
    bool readGameArea(Image& out);
    // Writes the last drawn frame, bands included, as a PNG file (screenshots).
    bool saveFramePng(const std::string& path);
    // Writes the game area of the last drawn frame as a PNG file (the picture button).
    bool saveGameAreaPng(const std::string& path);

    // The host made a new rendering context, current now, after the old one was lost: the
    // renderer forgets every GPU object of the old one and sets itself up again. Pictures are
    // reloaded by whoever owns them (TextureCache::reloadAllTextures). Nothing for SDL forms.
    virtual void contextRecreated() {}
    // Destroys the backend's own rendering context and makes a new one current, as a phone does
    // to an app in the background; contextRecreated() must follow before drawing. False (and
    // nothing done) for a form without a context of its own (SDL; the host's context).
    virtual bool loseContext() { return false; }

    // The backend that is open, or null (the message box and others ask).
    static Backend* current();

protected:
    Backend();
};

}  // namespace eng
