// The OpenGL ES 2 forms of the backend (Backend::createOffscreen / createWindow with
// Renderer::Kind::Gles, and Backend::createOnCurrentContext reach them), all drawing with
// GlesRenderer:
//   - on the context current on the calling thread: the host's (the phone's surface, whose
//     default framebuffer is drawn on; or a surfaceless context a desktop host made, drawn into
//     a frame framebuffer of the renderer's own). The host owns the context and shows the frame.
//   - offscreen: an EGL surfaceless context of its own (tests, benchmarks).
//   - a window: an SDL window with an OpenGL ES 2 context of its own; the frame is drawn into a
//     framebuffer and copied to the window on present, so it can be read back after it was
//     shown. Input as in the SDL window (SdlInput).
// A form with a context of its own loses it for real in loseContext(); see Backend.h.
// Depends on: GlesRenderer, EglContext, SdlInput and SDL2 (the window). Engine thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Backend.h"

namespace eng::gles {

// Null (logged) when there is no usable context or the renderer cannot be set up in it.
std::unique_ptr<Backend> openOnCurrentContext(int width, int height);
std::unique_ptr<Backend> openOffscreen(int width, int height);
std::unique_ptr<Backend> openWindow(int width, int height, const std::string& title);

}  // namespace eng::gles
