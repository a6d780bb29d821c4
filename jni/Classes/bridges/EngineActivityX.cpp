#include "bridges/EngineActivityX.h"

#include "engine/java/Java.h"

void EngineActivityX::openURL(const char* url) {
    eng::java::callStaticVoidMethod("dokkly/engine/GameActivity", "openURL",
                                    "(Ljava/lang/String;)V", url);
}
