// The native message box; see MessageBox.h.
#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"

namespace eng {

void showNativeMessageBox(const std::string& title, const std::string& message) {
    const char* headlessEnv = std::getenv("DOKKLY_HEADLESS");
    // The null test on the backend must come before isHeadless(), which is called through that
    // pointer.
    bool headless = (headlessEnv && std::strcmp(headlessEnv, "1") == 0) || !Backend::current() ||
                    Backend::current()->isHeadless();
    // SDL returns 0 once the box was shown; any other result falls through to the log, so the
    // message still appears somewhere.
    if (!headless && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                              message.c_str(), nullptr) == 0) {
        return;
    }
    log("message box: %s: %s", title.c_str(), message.c_str());
}

}  // namespace eng
