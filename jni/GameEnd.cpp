#include "jni/GameEnd.h"

#include <atomic>
#include <string>

#include "bridges/EngineActivityX.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace dokkly::host {
namespace {

// Written on the engine thread, read by natives on any thread.
std::atomic<bool> ended{false};
// Counts the games of the process, so each game's ignored natives are logged once again.
std::atomic<int> game{0};

}  // namespace

bool finishIfEnded() {
    if (ended.load()) return true;
    if (!eng::Director::shared().hasEnded()) return false;
    ended.store(true);
    EngineActivityX::finishGame();
    return true;
}

bool ignoredAfterEnd(const char* native) {
    if (!ended.load()) return false;
    eng::logOnce("ended:" + std::to_string(game.load()) + ":" + native,
                 "%s: the game has ended; ignored", native);
    return true;
}

void forgetEnd() {
    ended.store(false);
    game.fetch_add(1);
}

}  // namespace dokkly::host
