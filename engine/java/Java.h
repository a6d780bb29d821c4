// eng::java: the engine's JNI utility, through which the game reaches the platform side.
//
// It keeps the JavaVM (handed over by JNI_OnLoad, or the in-process stand-in of LocalJvm.h),
// gives each thread its JNIEnv, looks up static methods by class path, name and JNI signature,
// and converts text between native UTF-8 and Java's modified UTF-8. callStaticVoidMethod is the
// whole bridge convention in one call. With no VM every lookup fails and every call does
// nothing. Depends on jni.h and engine/base/Log.h.
#pragma once

#include <jni.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng::java {

// Keeps the VM for every later lookup (not owned). Null means "no host": lookups fail quietly.
void setVM(JavaVM* vm);
JavaVM* getVM();

// The JNIEnv of the calling thread, attaching the thread to the VM if it is not attached yet (a
// thread attached here is detached again when it exits). Null when there is no VM or the attach
// fails. The env is valid on the calling thread only.
JNIEnv* getEnv();

struct StaticMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: the caller deletes it
    jmethodID methodID = nullptr;
};

// Looks up the static method `methodName` with JNI `signature` of the class `classPath`
// ("com/x/Y"). On success fills `info` (the caller owns info.classID, a local reference) and
// returns true. Returns false when there is no VM, or the class or method is missing: the
// failure is logged once per class, method and signature, any pending Java exception is
// cleared, and no local reference is left behind.
bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName,
                         const char* signature);

// A new Java string (a local reference the caller deletes) holding `text`. The bytes given to
// the VM are always valid modified UTF-8: each malformed UTF-8 sequence becomes U+FFFD, NUL is
// encoded as C0 80 and characters beyond U+FFFF as surrogate pairs. Null on failure or when
// `env` is null.
jstring newStringUTF(JNIEnv* env, std::string_view text);

// The text of a Java string as standard UTF-8 (surrogate pairs joined, C0 80 back to NUL, a
// lone surrogate becomes U+FFFD). nullopt for a null string or when the VM gives no characters.
std::optional<std::string> toStdString(JNIEnv* env, jstring s);

// Converting between the two encodings without a VM (used by the functions above and by the
// in-process stand-in).
std::string toModifiedUtf8(std::string_view utf8);
std::string fromModifiedUtf8(std::string_view modified);
// True when `text` is what a JVM accepts as modified UTF-8: no NUL byte and only one-, two- and
// three-byte sequences.
bool isModifiedUtf8(std::string_view text);

namespace detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

// Holds the arguments of one bridge call converted to JNI values, and the Java strings it made.
template <size_t N>
struct CallArguments {
    jvalue values[N == 0 ? 1 : N]{};
    jstring strings[N == 0 ? 1 : N]{};
    size_t count = 0;
    size_t stringCount = 0;

    void addText(JNIEnv* env, const char* text) {
        jstring s = text ? newStringUTF(env, text) : nullptr;
        values[count++].l = s;
        if (s) strings[stringCount++] = s;
    }
    void addText(JNIEnv* env, std::string_view text) {
        jstring s = newStringUTF(env, text);
        values[count++].l = s;
        if (s) strings[stringCount++] = s;
    }

    template <class T>
    void add(JNIEnv* env, const T& arg) {
        using D = std::decay_t<T>;
        if constexpr (std::is_same_v<D, bool>) {
            values[count++].z = arg ? JNI_TRUE : JNI_FALSE;
        } else if constexpr (std::is_same_v<D, float>) {
            values[count++].f = arg;
        } else if constexpr (std::is_same_v<D, double>) {
            values[count++].d = arg;
        } else if constexpr (std::is_integral_v<D> && sizeof(D) <= sizeof(jint)) {
            values[count++].i = static_cast<jint>(arg);
        } else if constexpr (std::is_integral_v<D> && sizeof(D) == sizeof(jlong)) {
            values[count++].j = static_cast<jlong>(arg);
        } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
            addText(env, static_cast<const char*>(arg));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            addText(env, std::string_view(arg));
        } else {
            static_assert(kAlwaysFalse<T>, "no JNI conversion for this argument type");
        }
    }
};

// Clears (and logs) a Java exception the call left pending, so it never reaches the caller.
void clearCallException(JNIEnv* env, const char* classPath, const char* methodName);

}  // namespace detail

// Calls the static void method `methodName`/`signature` of `classPath` following the bridge
// convention: look it up; convert each text argument to a new Java string; call with the
// arguments in order; delete the class local reference, then each created string's local
// reference in argument order. Does nothing when the lookup fails. An exception thrown by the
// Java method is logged and cleared. Arguments: const char* (null passes a null reference),
// std::string, std::string_view -> jstring; bool -> jboolean; 32-bit and smaller integers ->
// jint; 64-bit integers -> jlong; float -> jfloat; double -> jdouble. The caller keeps the
// signature and the argument types in step.
template <class... Args>
void callStaticVoidMethod(const char* classPath, const char* methodName, const char* signature,
                          const Args&... args) {
    StaticMethodInfo info;
    if (!getStaticMethodInfo(info, classPath, methodName, signature)) return;
    detail::CallArguments<sizeof...(Args)> call;
    (call.add(info.env, args), ...);
    info.env->CallStaticVoidMethodA(info.classID, info.methodID, call.values);
    detail::clearCallException(info.env, classPath, methodName);
    info.env->DeleteLocalRef(info.classID);
    for (size_t i = 0; i < call.stringCount; ++i) info.env->DeleteLocalRef(call.strings[i]);
}

}  // namespace eng::java
