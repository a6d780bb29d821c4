/*
 * Calls the activity class's static methods for opening a page and ending the game, each found by
 * name and signature.
 */
#include "bridges/EngineActivityX.h"

#include "engine/java/Java.h"

namespace {

constexpr char kActivityClass[] = "dokkly/engine/GameActivity";

}  // namespace

void EngineActivityX::openURL(const char* url) {
    eng::java::callStaticVoidMethod(kActivityClass, "openURL", "(Ljava/lang/String;)V", url);
}

void EngineActivityX::finishGame() {
    eng::java::callStaticVoidMethod(kActivityClass, "finishGame", "()V");
}
