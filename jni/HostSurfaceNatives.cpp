// The natives of dokkly/platform/HostSurface, for desktop JVM hosts (JvmHost, the JVM tests):
// what a phone's system does to the surface the library draws on, and a look at it. On a phone
// the system loses the context itself and the app has no such class; this file stays out of the
// Android build (docs/android.md).
//
// All three are for the render thread (the context is current there).
#include <jni.h>

#include <string>

#include "engine/platform/Backend.h"
#include "engine/scene/Director.h"
#include "jni/RendererHost.h"

extern "C" {

// Destroys the EGL context the library made for itself and makes a new one current, as a phone
// does to an app in the background; nativeInit must follow. False when the library has no
// context of its own (it draws with SDL, or in the host's context).
JNIEXPORT jboolean JNICALL Java_dokkly_platform_HostSurface_loseContext(JNIEnv*, jclass) {
    return dokkly::host::loseOwnContext() ? JNI_TRUE : JNI_FALSE;
}

// Whether the library draws with OpenGL ES 2.
JNIEXPORT jboolean JNICALL Java_dokkly_platform_HostSurface_drawsWithGles(JNIEnv*, jclass) {
    eng::Renderer* r = eng::Director::shared().getRenderer();
    return r && r->kind() == eng::Renderer::Kind::Gles ? JNI_TRUE : JNI_FALSE;
}

// Writes the last drawn frame as a PNG file at `path`; false when it could not.
JNIEXPORT jboolean JNICALL Java_dokkly_platform_HostSurface_saveFrame(JNIEnv* env, jclass,
                                                                      jstring path) {
    eng::Backend* backend = eng::Director::shared().getBackend();
    if (!backend || !path) return JNI_FALSE;
    const char* chars = env->GetStringUTFChars(path, nullptr);
    if (!chars) return JNI_FALSE;
    std::string file = chars;
    env->ReleaseStringUTFChars(path, chars);
    return backend->saveFramePng(file) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
