// SdlInput: SDL's window events as the backend's input (see Backend.h): the mouse as finger 0
// in frame points, Escape / Backspace as back, F10 / close as menu, minimise and restore as the
// trips to the background. Shared by the SDL and the GLES window forms.
// Depends on SDL2. Engine thread only.
#pragma once

#include <vector>

#include "engine/platform/Backend.h"

union SDL_Event;

namespace eng {

class SdlInput {
public:
    // For a frame `frameHeight` pixels high (SDL counts y down from the top).
    explicit SdlInput(int frameHeight) : height_(frameHeight) {}
    // Appends what `e` means to the game to `out` (nothing for most events).
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);
    // Every event waiting in SDL's queue, translated.
    void poll(std::vector<InputEvent>& out);

private:
    Vec2 toPoints(int x, int y) const { return {float(x), float(height_ - y)}; }

    int height_;
    bool mouseDown_ = false;
    bool minimised_ = false;
};

}  // namespace eng
