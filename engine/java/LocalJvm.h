// LocalJvm: an in-process stand-in for the Java side, a JavaVM and JNIEnv of our own.
//
// Its "classes" are C++ handlers registered by class path, method name and JNI signature; a
// static void call through the env records the call and runs the handler. It is the platform
// side of the desktop program and of the game tests. A lookup of anything not registered fails
// exactly like a missing Java method: FindClass gives null with NoClassDefFoundError pending,
// GetStaticMethodID null with NoSuchMethodError pending.
//
// Implemented JNI functions: GetEnv, AttachCurrentThread(+AsDaemon), DetachCurrentThread,
// FindClass, GetStaticMethodID, CallStaticVoidMethod(/V/A), NewStringUTF, GetStringUTFChars,
// ReleaseStringUTFChars, GetStringUTFLength, GetStringLength, DeleteLocalRef, ExceptionCheck,
// ExceptionOccurred, ExceptionClear, ExceptionDescribe, GetJavaVM. Every other slot of the
// tables logs "unsupported JNI call: <name>" and aborts: code that needs one is a fault to be
// seen at once, not a silent no-op. Misuse that a checking JVM would stop at (a malformed
// modified UTF-8 string, deleting a reference twice, a call with no method) aborts the same way.
//
// All functions are thread-safe; a handler runs on the calling thread, outside the stand-in's
// lock, and may call the env again. Local references live until deleted (there are no native
// frames); the stand-in frees what is left when it is destroyed. Depends on jni.h and
// engine/java/Java.h (the text conversions) and engine/base/Log.h.
#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng::java {

// A Java argument as the stand-in saw it: null (a null reference), a boolean, an int (also
// byte, char and short), a long, a float, a double, or a string's text as UTF-8.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

struct JavaCall {
    std::string classPath, method, signature;
    std::vector<JavaValue> args;
};

class LocalJvm {
public:
    LocalJvm();
    // Frees every reference still alive. If this VM is the one eng::java holds, it is cleared.
    ~LocalJvm();
    LocalJvm(const LocalJvm&) = delete;
    LocalJvm& operator=(const LocalJvm&) = delete;

    JavaVM* vm();
    // An env that works on any thread (JNIEnv is per thread in Java; here one serves all).
    JNIEnv* env();

    using Handler = std::function<void(const JavaCall&)>;
    // Registers (or replaces) the static method `method` with `signature` of `classPath`; its
    // calls are recorded and run `handler` (which may be empty). A malformed signature is logged
    // and nothing is registered.
    void registerStaticMethod(std::string classPath, std::string method, std::string signature,
                              Handler handler = {});

    // Every static call made, in order. Read it while no other thread is calling the env.
    const std::vector<JavaCall>& calls() const;
    void clearCalls();

    // Local-reference bookkeeping for tests: references alive now, and every deletion in order,
    // described as "class com/x/Y", "string \"abc\"" or "throwable java/lang/NoSuchMethodError"
    // (read it, like calls(), while no other thread is using the env).
    size_t liveLocalRefs() const;
    const std::vector<std::string>& deletedRefs() const;
    void clearDeletedRefs();
    // GetStringUTFChars results not yet released.
    size_t liveStringChars() const;
    // Keeping calls() and deletedRefs() can be turned off for long runs (the desktop program,
    // which traces calls through its handlers). On by default.
    void setRecording(bool enabled);

    // For a handler playing a Java method that throws: leaves `exceptionClass` (such as
    // "java/lang/IllegalStateException") pending on the calling thread, as the call returns.
    void throwException(std::string exceptionClass, std::string message);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng::java
