// The library-load entry point: a JVM (Android's, a test's) or the desktop program's in-process
// stand-in hands over its VM, which the engine's JNI utility keeps for every later lookup.
#include <jni.h>

#include "engine/java/Java.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    eng::java::setVM(vm);
    return JNI_VERSION_1_4;
}
