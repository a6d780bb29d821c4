// SDL events as input; see SdlInput.h.
#include "engine/platform/sdl/SdlInput.h"

#include <SDL.h>

namespace eng {

// Drains the queue without waiting and appends in arrival order; `out` is not cleared here, so
// events the caller left in it stay in front.
void SdlInput::poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
}

// The two flags outlive the call, so a press seen in one poll pairs with its release in a later
// one.
void SdlInput::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                // With a height of 1280, a press at y = 100 is reported at 1180.
                out.push_back({T::TouchBegan, 0, toPoints(e.button.x, e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only between a reported press and its release; plain hovering adds
            // nothing.
            if (mouseDown_) out.push_back({T::TouchMoved, 0, toPoints(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                out.push_back({T::TouchEnded, 0, toPoints(e.button.x, e.button.y)});
            }
            break;
        case SDL_KEYDOWN:
            // A held key repeats its key-down; only the first press counts.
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
        case SDL_QUIT:
            // Closing the window ends nothing here; it only reaches the game as a menu key.
            out.push_back({T::MenuKey, 0, {}});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                minimised_ = true;
                // A finger cannot stay down while the window is away.
                if (mouseDown_) {
                    // Cleared so that a button release arriving later adds no TouchEnded after the
                    // cancel.
                    mouseDown_ = false;
                    out.push_back({T::TouchCancelled, 0, {}});
                }
                out.push_back({T::EnterBackground, 0, {}});
            } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                        e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                       minimised_) {
                minimised_ = false;
                out.push_back({T::EnterForeground, 0, {}});
            }
            break;
        default:
            break;
    }
}

}  // namespace eng
