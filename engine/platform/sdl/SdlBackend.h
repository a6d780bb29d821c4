// The SDL2 form of the backend (Backend::createWindow / createOffscreen with Renderer::Kind::Sdl
// reach it): a real window, with an accelerated renderer drawing into a frame texture that is
// copied to the window on present, so the last frame can always be read back; or an offscreen
// software surface (SDL_CreateSoftwareRenderer on an ARGB surface) that needs no display and
// works with SDL_VIDEODRIVER=dummy.
// Depends on: SdlRenderer, SdlInput, SDL2. Engine thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Backend.h"

namespace eng::sdl {

// Null (logged) when SDL fails.
std::unique_ptr<Backend> openOffscreen(int width, int height);
std::unique_ptr<Backend> openWindow(int width, int height, const std::string& title);

}  // namespace eng::sdl
