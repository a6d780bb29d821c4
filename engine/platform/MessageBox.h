// The native message box: a title, a message and one confirming button.
//
// In a window it is SDL's simple message box (the call blocks until it is closed); headless (no
// window open, or DOKKLY_HEADLESS=1) it is the log line "message box: <title>: <message>".
// Depends on Backend, engine/base/Log.h and SDL2 (inside the .cpp only). Engine thread only.
#pragma once

#include <string>

namespace eng {

void showNativeMessageBox(const std::string& title, const std::string& message);

}  // namespace eng
