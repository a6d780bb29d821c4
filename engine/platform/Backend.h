// Backend: the platform below the engine — a window or an offscreen surface to draw on, the
// renderer over it, the input events of the window and the readback of the last frame.
//
// Its SDL2 form comes in two shapes: a real window (an accelerated renderer drawing into a
// frame texture that is copied to the window on present, so the last frame can always be read
// back), or an offscreen software surface (SDL_CreateSoftwareRenderer on an RGBA surface) that
// needs no display and works with SDL_VIDEODRIVER=dummy — headless runs and tests get real
// pixels from it.
//
// The frame is the whole surface; the game plays in its game area (see GameArea), and the
// renderer's window is that area.
//
// Input: the mouse is one finger (pointer id 0): button down, motion while down, button up, in
// frame points (origin lower-left, y up). Escape and Backspace are the back key; F10 and the
// window's close button are the menu key; minimising the window sends the application to the
// background and restoring it brings it back.
//
// Depends on: Renderer, engine/base, SDL2 (inside the .cpp only). Engine thread only; one backend
// at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/GameArea.h"
#include "engine/res/Image.h"

namespace eng {

class Renderer;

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

    // Opens a window of `width` x `height` pixels. Null (logged) when there is no display or the
    // size is not positive.
    static std::unique_ptr<Backend> createWindow(int width, int height, const std::string& title);
    // An offscreen surface of `width` x `height` pixels; needs no display. Null (logged) when the
    // size is not positive or SDL fails.
    static std::unique_ptr<Backend> createOffscreen(int width, int height);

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

    // The backend that is open, or null (the message box and others ask).
    static Backend* current();

protected:
    Backend();
};

}  // namespace eng
