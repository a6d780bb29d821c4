// The native method of the platform side's GameCenter class: cloud data the game does not use.
#include <jni.h>

// Ignored: the game keeps no saved state, so received cloud data changes nothing.
extern "C" JNIEXPORT void JNICALL Java_com_android_googleplayservices_GameCenter_cloudDataReceived(
    JNIEnv* /*env*/, jclass /*clazz*/, jstring /*data*/) {}
