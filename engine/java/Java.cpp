// eng::java: the VM, per-thread envs, static-method lookup and the UTF-8 <-> modified UTF-8
// conversions. Depends on jni.h and engine/base/Log.h.
#include "engine/java/Java.h"

#include <atomic>
#include <string>

#include "engine/base/Log.h"

namespace eng::java {
namespace {

// The VM that setVM stores and getVM reads. Null means there is no VM, and getEnv then returns
// null before touching JNI. It is atomic because one thread may look it up while another replaces
// it.
std::atomic<JavaVM*> currentVM{nullptr};

// A thread that getEnv attached is detached when it exits (a JVM refuses to let an attached
// native thread end). Skipped when the VM has been replaced or cleared since.
struct ThreadAttachment {
    // Stays null unless getEnv itself attached this thread, so a thread the VM already knew, such
    // as one started by Java, is never detached from here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // If the VM was swapped or cleared after the attach, vm may point at a destroyed object
        // and must not be called through.
        if (vm && vm == currentVM.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment threadAttachment;

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8 (and modified UTF-8)

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Writes one 16-bit unit as three bytes. Surrogates are accepted too: standard UTF-8 forbids them,
// but modified UTF-8 needs them. The unit must lie in 0x800..0xFFFF; 0xD83D gives ED A0 BD.
void appendThreeByte(std::string& out, uint32_t unit) {
    out += static_cast<char>(0xE0 | (unit >> 12));
    out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
}

// Expects a code point up to 0x10FFFF that is not a surrogate; the caller filters those out first.
// 0xE9 takes the two-byte branch: C0 | 3 and 80 | 0x29 give C3 A9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        appendThreeByte(out, cp);
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Clears an exception left pending by a lookup (NoClassDefFoundError, NoSuchMethodError, an
// initialiser that threw), so the game's thread never returns into Java with one pending.
void clearPendingException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

void setVM(JavaVM* vm) {
    currentVM.store(vm);
}

JavaVM* getVM() {
    return currentVM.load();
}

JNIEnv* getEnv() {
    JavaVM* vm = getVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_OK) return env;
    // Being detached is the one failure that attaching can cure. Any other code is logged and ends
    // the lookup without an attach.
    if (rc != JNI_EDETACHED) {
        logOnce("jni:getenv", "JNI: GetEnv failed (%d)", static_cast<int>(rc));
        return nullptr;
    }
    env = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
        logOnce("jni:attach", "JNI: cannot attach the thread to the Java VM");
        return nullptr;
    }
    // Set only after a successful attach; this arms the detach that runs when the thread exits.
    threadAttachment.vm = vm;
    return env;
}

bool getStaticMethodInfo(StaticMethodInfo& info, const char* classPath, const char* methodName,
                         const char* signature) {
    // Reset first, so a caller that reuses the struct finds null fields after a failure. An old
    // classID is overwritten, not deleted, so the caller must have released it before.
    info = StaticMethodInfo{};
    if (!classPath || !methodName || !signature) {
        log("JNI: static method lookup without a class, method or signature");
        return false;
    }
    // Class com/x/Y, method run and signature (I)V give jni:com/x/Y.run(I)V, so overloads are
    // logged separately. The failures below share this key.
    std::string key = std::string("jni:") + classPath + "." + methodName + signature;
    JNIEnv* env = getEnv();
    if (!env) {
        logOnce(key, "JNI: no Java VM: %s.%s%s is not called", classPath, methodName, signature);
        return false;
    }
    // A lookup must not start with an exception pending (JNI forbids most calls then).
    clearPendingException(env);
    jclass classID = env->FindClass(classPath);
    // A class returned together with a pending exception also counts as a failure, which is why
    // there may still be a reference to delete.
    if (!classID || env->ExceptionCheck()) {
        clearPendingException(env);
        if (classID) env->DeleteLocalRef(classID);
        logOnce(key, "JNI: class %s not found (for %s%s)", classPath, methodName, signature);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID || env->ExceptionCheck()) {
        clearPendingException(env);
        // The class was found, so its reference must go here: info is still empty and gives the
        // caller nothing to delete.
        env->DeleteLocalRef(classID);
        logOnce(key, "JNI: static method %s.%s%s not found", classPath, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

// Validates and converts in one pass. ASCII and well-formed two- and three-byte sequences are
// copied unchanged; NUL, four-byte sequences and malformed bytes are rewritten. The result holds
// no zero byte, which lets newStringUTF pass it on as a C string.
std::string toModifiedUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        if (b == 0) {
            out += "\xC0\x80";
            ++i;
            continue;
        }
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must lie in (which rules
        // out overlong forms, UTF-16 surrogates and values beyond U+10FFFF).
        size_t length = 0;
        // The default range fits any continuation byte, and the special leads narrow one end. E0
        // 80 would begin an overlong form, so low rises to A0; ED A0 would begin a surrogate, so
        // high drops to 9F.
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b == 0xE0) {
            length = 3, low = 0xA0;
        } else if (b == 0xED) {
            length = 3, high = 0x9F;
        } else if (b >= 0xE1 && b <= 0xEF) {
            length = 3;
        } else if (b == 0xF0) {
            length = 4, low = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            length = 4;
        } else if (b == 0xF4) {
            length = 4, high = 0x8F;
        }
        // One U+FFFD for each maximal ill-formed part: a bad lead byte alone, or a lead byte
        // with the continuation bytes that were still valid.
        if (length == 0 || i + 1 >= n || s[i + 1] < low || s[i + 1] > high) {
            out += kReplacement;
            ++i;
            continue;
        }
        // Starts at 2 because the lead and second byte have already passed. E2 82 at the end of
        // the text stops at 2 of 3 and gives one U+FFFD for both bytes.
        size_t good = 2;
        while (good < length && i + good < n && isContinuation(s[i + good])) ++good;
        if (good < length) {
            out += kReplacement;
            i += good;
            continue;
        }
        if (length < 4) {
            out.append(reinterpret_cast<const char*>(s + i), length);
        } else {
            uint32_t cp = ((b & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) |
                          ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            // U+1F600 leaves 0xF600 here: its upper bits give D83D and its low ten bits DE00,
            // written as ED A0 BD ED B8 80.
            cp -= 0x10000;
            appendThreeByte(out, 0xD800 + (cp >> 10));
            appendThreeByte(out, 0xDC00 + (cp & 0x3FF));
        }
        i += length;
    }
    return out;
}

// Undoes toModifiedUtf8 and keeps going on malformed input. A byte that starts no valid unit is
// replaced and skipped alone, so a four-byte sequence of standard UTF-8 becomes four U+FFFD.
std::string fromModifiedUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    const auto* s = reinterpret_cast<const unsigned char*>(modified.data());
    size_t n = modified.size();
    size_t i = 0;
    // Decodes the three-byte unit at j, or returns false.
    auto threeByte = [&](size_t j, uint32_t& unit) {
        if (j + 2 >= n || (s[j] & 0xF0) != 0xE0 || !isContinuation(s[j + 1]) ||
            !isContinuation(s[j + 2]))
            return false;
        unit = ((s[j] & 0x0Fu) << 12) | ((s[j + 1] & 0x3Fu) << 6) | (s[j + 2] & 0x3Fu);
        // Values below 0x800 have a shorter form, so three bytes spelling one are refused.
        // Surrogates pass, and the loop decides what to do with them.
        return unit >= 0x800;
    };
    while (i < n) {
        unsigned char b = s[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < n && isContinuation(s[i + 1])) {
            uint32_t cp = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            // C0 80 is NUL; any other overlong two-byte form is malformed.
            if (cp == 0 || cp >= 0x80)
                appendUtf8(out, cp);
            else
                out += kReplacement;
            i += 2;
        } else if (uint32_t unit = 0; threeByte(i, unit)) {
            uint32_t low = 0;
            // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Without a
            // partner only three bytes are consumed, so the next unit is still read on its own.
            if (unit >= 0xD800 && unit <= 0xDBFF && threeByte(i + 3, low) && low >= 0xDC00 &&
                low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 6;
            } else {
                if (unit >= 0xD800 && unit <= 0xDFFF)
                    out += kReplacement;
                else
                    appendUtf8(out, unit);
                i += 3;
            }
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

bool isModifiedUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = s[i];
        // Length 0 marks a byte that cannot start a sequence: NUL, a stray continuation byte or a
        // lead from F0 up. Only the structure is checked, so overlong forms and lone surrogates
        // pass.
        size_t length = b == 0               ? 0
                        : b < 0x80           ? 1
                        : (b & 0xE0) == 0xC0 ? 2
                        : (b & 0xF0) == 0xE0 ? 3
                                             : 0;
        if (length == 0 || i + length > n) return false;
        for (size_t k = 1; k < length; ++k)
            if (!isContinuation(s[i + k])) return false;
        i += length;
    }
    return true;
}

jstring newStringUTF(JNIEnv* env, std::string_view text) {
    if (!env) return nullptr;
    // An embedded NUL is C0 80 after this, so c_str() does not cut the text short.
    std::string modified = toModifiedUtf8(text);
    jstring s = env->NewStringUTF(modified.c_str());
    if (!s) clearPendingException(env);
    return s;
}

std::optional<std::string> toStdString(JNIEnv* env, jstring s) {
    if (!env || !s) return std::nullopt;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) {
        clearPendingException(env);
        return std::nullopt;
    }
    // Counts bytes of the modified form, which is what chars holds, not UTF-16 units.
    jsize length = env->GetStringUTFLength(s);
    std::string text = fromModifiedUtf8(std::string_view(chars, static_cast<size_t>(length)));
    // The text has been copied by now, so the VM's characters can be given back.
    env->ReleaseStringUTFChars(s, chars);
    return text;
}

namespace detail {

void clearCallException(JNIEnv* env, const char* classPath, const char* methodName) {
    if (!env->ExceptionCheck()) return;
    log("JNI: %s.%s threw an exception; cleared", classPath, methodName);
    // Describing needs the exception still pending, so it comes before the clear.
    env->ExceptionDescribe();
    env->ExceptionClear();
}

}  // namespace detail
}  // namespace eng::java
