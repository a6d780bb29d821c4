// Reads a window's pixels back from an X server (kept apart: Xlib's macros clash with
// GoogleTest's names).
#pragma once

#include <string>

#include "engine/res/Image.h"

namespace e2e {

// The `width` x `height` pixels at the top-left of `window` on `display` (":1"), as the server
// holds them; an empty image when the display or the window cannot be read.
eng::Image grabWindow(const std::string& display, unsigned long window, int width, int height);

}  // namespace e2e
