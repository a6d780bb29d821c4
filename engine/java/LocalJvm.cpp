// LocalJvm: the stand-in's JNI tables, reference bookkeeping and registered classes. Depends on
// jni.h, engine/java/Java.h, engine/java/JniSlots.h and engine/base/Log.h.
#include "engine/java/LocalJvm.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/base/Log.h"
#include "engine/java/Java.h"
#include "engine/java/JniSlots.h"

namespace eng::java {
namespace {

// What a jobject of the stand-in points at.
struct RefObject {
    // Decides which other fields mean anything: cls is set for Class only, modified for String
    // only. The JNI functions compare it with the kind they need and abort on a mismatch.
    enum class Kind { Class, String, Throwable } kind;
    std::string name;      // class path, or throwable class
    std::string text;      // string text (UTF-8), or throwable message
    std::string modified;  // string text as modified UTF-8 (what GetStringUTFChars gives)
    struct ClassRecord* cls = nullptr;

    // Gives the wording that deletedRefs() reports, for example class com/x/Y or string "hi".
    // Handlers also see it for reference arguments that are not strings.
    std::string describe() const {
        switch (kind) {
            case Kind::Class:
                return "class " + name;
            case Kind::String:
                return "string \"" + text + "\"";
            case Kind::Throwable:
                return "throwable " + name;
        }
        return {};
    }
};

struct MethodRecord {
    std::string classPath, name, signature;
    // Worked out once at registration by parseSignature. The call functions walk it to know which
    // jvalue member, or which variadic type, to read for each argument.
    std::string params;  // one letter per parameter: Z B C S I J F D, or L for any reference
    LocalJvm::Handler handler;
};

// Methods are keyed by name and signature together, so overloads of one name are separate entries.
// Class references point here through RefObject::cls.
struct ClassRecord {
    std::string path;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<MethodRecord>> methods;
};

// An exception is kept as plain text per thread. It becomes a RefObject only when
// ExceptionOccurred asks for one.
struct PendingException {
    std::string name, message;
};

// Parses "(Ljava/lang/String;IJ)V" into "LIJ". False for anything malformed.
bool parseSignature(const std::string& signature, std::string& params) {
    params.clear();
    size_t i = 0, n = signature.size();
    // The shortest legal signature is ()V, three characters. The index moves past the opening
    // parenthesis in the same test.
    if (n < 3 || signature[i++] != '(') return false;
    // Reads one field type at i (advancing past it) into `kind`.
    auto fieldType = [&](char& kind) {
        size_t start = i;
        while (i < n && signature[i] == '[') ++i;
        if (i >= n) return false;
        char c = signature[i];
        if (c == 'L') {
            size_t end = signature.find(';', i);
            // Refuses a class name with no closing semicolon, and the empty name in L;.
            if (end == std::string::npos || end == i + 1) return false;
            i = end + 1;
        } else if (std::strchr("ZBCSIJFD", c)) {
            ++i;
        } else {
            return false;
        }
        kind = (i - start > 1 || c == 'L') ? 'L' : c;
        return true;
    };
    while (i < n && signature[i] != ')') {
        char kind = 0;
        if (!fieldType(kind)) return false;
        params += kind;
    }
    // The text ended before the closing parenthesis.
    if (i >= n) return false;
    ++i;
    // V is legal only as the return type, so it is tested here and not in fieldType. It must also
    // be the last character: ()VV is refused.
    if (i < n && signature[i] == 'V') return i + 1 == n;
    char kind = 0;
    return fieldType(kind) && i == n;
}

// UTF-16 code units of a modified UTF-8 text (every one-, two- or three-byte sequence is one).
jsize utf16Length(const std::string& modified) {
    jsize units = 0;
    // Counting the bytes that are not continuation bytes counts the sequences. A character beyond
    // U+FFFF is stored as two three-byte surrogates and so counts as two units, as in Java.
    for (unsigned char c : modified)
        if ((c & 0xC0) != 0x80) ++units;
    return units;
}

// A fault a checking JVM would stop at. The line goes to stderr whatever the log's settings,
// since the process ends here.
[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    log("LocalJvm: %s%s%s", what, detail.empty() ? "" : ": ", detail.c_str());
    std::fprintf(stderr, "LocalJvm: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

}  // namespace

// All state behind the two JNI handles. The functions are static and find their Impl through
// reserved0 of the table they were called with. The mutex guards the containers and the recording
// flag; helpers marked as lock held do not take it, because std::mutex cannot be locked twice by
// one thread.
struct LocalJvm::Impl {
    JNINativeInterface_ envTable{};
    JNIInvokeInterface_ vmTable{};
    // One env object serves every thread. What differs per thread, pending exceptions and
    // attachment, is looked up by thread id instead.
    JNIEnv envObject{};
    JavaVM vmObject{};

    mutable std::mutex mutex;
    std::map<std::string, std::unique_ptr<ClassRecord>> classes;
    // The ids CallStaticVoidMethod accepts. Checking membership first means an unknown id is
    // caught before it is dereferenced.
    std::unordered_set<const MethodRecord*> methods;
    // References handed out and not yet deleted. The set owns them: DeleteLocalRef frees one, and
    // the LocalJvm destructor frees the rest.
    std::unordered_set<RefObject*> live;
    // Buffers given out by GetStringUTFChars, keyed by their own address, until
    // ReleaseStringUTFChars returns them.
    std::unordered_map<const char*, std::unique_ptr<char[]>> chars;
    std::vector<std::string> deleted;
    std::vector<JavaCall> calls;
    std::map<std::thread::id, PendingException> pending;
    std::set<std::thread::id> attached;
    // Gates both calls and deleted. Handlers run and references are tracked either way.
    bool recording = true;

    static Impl& of(JNIEnv* env) { return *static_cast<Impl*>(env->functions->reserved0); }
    static Impl& of(JavaVM* vm) { return *static_cast<Impl*>(vm->functions->reserved0); }

    // Lock held.
    jobject newRef(RefObject* object) {
        live.insert(object);
        return reinterpret_cast<jobject>(object);
    }
    // Lock held. The object behind `ref`, which must be a live reference of `kind`.
    RefObject* expect(jobject ref, RefObject::Kind kind, const char* call) {
        // The pointer is looked up in live before its kind is read, so a deleted reference is
        // reported without touching freed memory.
        auto* object = reinterpret_cast<RefObject*>(ref);
        if (!ref || !live.count(object) || object->kind != kind)
            fail("invalid or deleted reference passed to", call);
        return object;
    }
    // Lock held. JNI allows only a few calls while an exception is pending.
    void expectNoPending(const char* call) {
        auto it = pending.find(std::this_thread::get_id());
        if (it != pending.end())
            fail("JNI call with an exception pending",
                 std::string(call) + " (" + it->second.name + ")");
    }
    // The caller holds the lock. An exception already pending on this thread is replaced.
    void raise(std::string name, std::string message) {
        pending[std::this_thread::get_id()] = PendingException{std::move(name), std::move(message)};
    }
    // Lock held. An argument as the handler sees it.
    JavaValue referenceValue(jobject ref) {
        // A null reference is a legal argument and reaches the handler as std::monostate, distinct
        // from an empty string.
        if (!ref) return std::monostate{};
        auto* object = reinterpret_cast<RefObject*>(ref);
        if (!live.count(object)) fail("invalid or deleted reference passed as an argument");
        if (object->kind == RefObject::Kind::String) return object->text;
        return object->describe();
    }

    // ---- JNIEnv functions ----

    static jclass JNICALL FindClass(JNIEnv* env, const char* name) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        self.expectNoPending("FindClass");
        // Only classes named in registerStaticMethod are found, and the path must match exactly,
        // slashes included.
        auto it = name ? self.classes.find(name) : self.classes.end();
        if (it == self.classes.end()) {
            self.raise("java/lang/NoClassDefFoundError", name ? name : "(null)");
            return nullptr;
        }
        // Each call makes a new reference to the same ClassRecord, so each one needs its own
        // DeleteLocalRef.
        auto* object = new RefObject{RefObject::Kind::Class, it->first, {}, {}, it->second.get()};
        return static_cast<jclass>(self.newRef(object));
    }

    static jmethodID JNICALL GetStaticMethodID(JNIEnv* env, jclass clazz, const char* name,
                                               const char* sig) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        self.expectNoPending("GetStaticMethodID");
        RefObject* cls = self.expect(clazz, RefObject::Kind::Class, "GetStaticMethodID");
        auto it = name && sig ? cls->cls->methods.find({name, sig}) : cls->cls->methods.end();
        if (it == cls->cls->methods.end()) {
            // The exception stays pending on this thread, and the next call that forbids one
            // aborts unless ExceptionClear or ExceptionDescribe comes first. getStaticMethodInfo
            // clears it right after the lookup.
            self.raise("java/lang/NoSuchMethodError",
                       std::string(name ? name : "(null)") + (sig ? sig : ""));
            return nullptr;
        }
        return reinterpret_cast<jmethodID>(it->second.get());
    }

    // The other two call forms end here. Under the lock it checks the ids and turns the raw
    // arguments into a JavaCall; the handler then runs without the lock.
    static void JNICALL CallStaticVoidMethodA(JNIEnv* env, jclass clazz, jmethodID methodID,
                                              const jvalue* args) {
        Impl& self = of(env);
        JavaCall call;
        Handler handler;
        {
            std::lock_guard lock(self.mutex);
            self.expectNoPending("CallStaticVoidMethod");
            self.expect(clazz, RefObject::Kind::Class, "CallStaticVoidMethod");
            auto* method = reinterpret_cast<const MethodRecord*>(methodID);
            if (!self.methods.count(method)) fail("CallStaticVoidMethod with an unknown method id");
            call.classPath = method->classPath;
            call.method = method->name;
            call.signature = method->signature;
            for (size_t i = 0; i < method->params.size(); ++i) {
                const jvalue& v = args[i];
                switch (method->params[i]) {
                    case 'Z':
                        call.args.emplace_back(v.z != JNI_FALSE);
                        break;
                    case 'B':
                        call.args.emplace_back(int32_t{v.b});
                        break;
                    case 'C':
                        call.args.emplace_back(int32_t{v.c});
                        break;
                    case 'S':
                        call.args.emplace_back(int32_t{v.s});
                        break;
                    case 'I':
                        call.args.emplace_back(int32_t{v.i});
                        break;
                    case 'J':
                        call.args.emplace_back(int64_t{v.j});
                        break;
                    case 'F':
                        call.args.emplace_back(v.f);
                        break;
                    case 'D':
                        call.args.emplace_back(v.d);
                        break;
                    default:
                        call.args.push_back(self.referenceValue(v.l));
                        break;
                }
            }
            // Recorded before the handler runs, so nested calls made by a handler appear after the
            // call that caused them.
            if (self.recording) self.calls.push_back(call);
            // Copied under the lock, because registering the same method again may replace the
            // record's handler while this one runs.
            handler = method->handler;
        }
        // Runs unlocked so that a handler can make JNI calls or use throwException, which lock the
        // mutex themselves and would deadlock otherwise. An empty handler makes the call
        // record-only.
        if (handler) handler(call);
    }

    // Reads the variadic arguments by the method's parameter letters (C promotes booleans,
    // bytes, chars and shorts to int and floats to double).
    static void JNICALL CallStaticVoidMethodV(JNIEnv* env, jclass clazz, jmethodID methodID,
                                              va_list args) {
        Impl& self = of(env);
        std::string params;
        {
            std::lock_guard lock(self.mutex);
            auto* method = reinterpret_cast<const MethodRecord*>(methodID);
            if (!self.methods.count(method)) fail("CallStaticVoidMethod with an unknown method id");
            // Copied so the lock can be dropped before CallStaticVoidMethodA takes it again. The
            // id must be checked first, since a wrong one would give the wrong types to va_arg.
            params = method->params;
        }
        // The extra element keeps the vector non-empty, so data() is a valid pointer even for a
        // method without parameters.
        std::vector<jvalue> values(params.size() + 1);
        for (size_t i = 0; i < params.size(); ++i) {
            switch (params[i]) {
                case 'Z':
                    values[i].z = static_cast<jboolean>(va_arg(args, int));
                    break;
                case 'B':
                    values[i].b = static_cast<jbyte>(va_arg(args, int));
                    break;
                case 'C':
                    values[i].c = static_cast<jchar>(va_arg(args, int));
                    break;
                case 'S':
                    values[i].s = static_cast<jshort>(va_arg(args, int));
                    break;
                case 'I':
                    values[i].i = va_arg(args, jint);
                    break;
                case 'J':
                    values[i].j = va_arg(args, jlong);
                    break;
                case 'F':
                    values[i].f = static_cast<jfloat>(va_arg(args, double));
                    break;
                case 'D':
                    values[i].d = va_arg(args, double);
                    break;
                default:
                    values[i].l = va_arg(args, jobject);
                    break;
            }
        }
        CallStaticVoidMethodA(env, clazz, methodID, values.data());
    }

    // Only wraps the variadic arguments; the V form decodes them.
    static void JNICALL CallStaticVoidMethod(JNIEnv* env, jclass clazz, jmethodID methodID, ...) {
        va_list args;
        va_start(args, methodID);
        CallStaticVoidMethodV(env, clazz, methodID, args);
        va_end(args);
    }

    static jstring JNICALL NewStringUTF(JNIEnv* env, const char* bytes) {
        Impl& self = of(env);
        if (!bytes) fail("NewStringUTF with a null pointer");
        // Reads up to the first zero byte, so a NUL inside the text has to arrive as C0 80.
        std::string modified(bytes);
        // A real VM aborts on these bytes; so does the stand-in, so the fault shows in tests.
        if (!isModifiedUtf8(modified)) fail("NewStringUTF with invalid modified UTF-8");
        // Braced initialisers are evaluated left to right, so the UTF-8 text is decoded before
        // modified is moved away. Swapping the two would decode a moved-from string.
        auto* object = new RefObject{RefObject::Kind::String, "java/lang/String",
                                     fromModifiedUtf8(modified), std::move(modified)};
        std::lock_guard lock(self.mutex);
        self.expectNoPending("NewStringUTF");
        return static_cast<jstring>(self.newRef(object));
    }

    static const char* JNICALL GetStringUTFChars(JNIEnv* env, jstring str, jboolean* isCopy) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        self.expectNoPending("GetStringUTFChars");
        RefObject* s = self.expect(str, RefObject::Kind::String, "GetStringUTFChars");
        // Each call hands out its own copy, including the terminating zero, so every one needs its
        // own release even for the same string.
        auto copy = std::make_unique<char[]>(s->modified.size() + 1);
        std::memcpy(copy.get(), s->modified.c_str(), s->modified.size() + 1);
        // Taken before the move. Moving the unique_ptr leaves the buffer where it is, so the
        // address stays valid as both key and result.
        const char* result = copy.get();
        self.chars.emplace(result, std::move(copy));
        if (isCopy) *isCopy = JNI_TRUE;
        return result;
    }

    static void JNICALL ReleaseStringUTFChars(JNIEnv* env, jstring str, const char* chars) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        self.expect(str, RefObject::Kind::String, "ReleaseStringUTFChars");
        // Erasing frees the buffer. A second release, or a pointer that did not come from
        // GetStringUTFChars, finds no entry and aborts.
        if (!self.chars.erase(chars)) fail("ReleaseStringUTFChars of characters not handed out");
    }

    static jsize JNICALL GetStringUTFLength(JNIEnv* env, jstring str) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        self.expectNoPending("GetStringUTFLength");
        RefObject* s = self.expect(str, RefObject::Kind::String, "GetStringUTFLength");
        // Bytes without the terminator. For é this is 2, while GetStringLength gives 1.
        return static_cast<jsize>(s->modified.size());
    }

    static jsize JNICALL GetStringLength(JNIEnv* env, jstring str) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        self.expectNoPending("GetStringLength");
        return utf16Length(self.expect(str, RefObject::Kind::String, "GetStringLength")->modified);
    }

    static void JNICALL DeleteLocalRef(JNIEnv* env, jobject ref) {
        if (!ref) return;
        Impl& self = of(env);
        // Declared before the lock, so it is destroyed after it: the object is freed once the
        // mutex is open again.
        std::unique_ptr<RefObject> object(reinterpret_cast<RefObject*>(ref));
        std::lock_guard lock(self.mutex);
        if (!self.live.erase(object.get())) {
            // The pointer is not one of ours, so ownership is given up and it is never deleted.
            object.release();
            fail("DeleteLocalRef of an invalid or deleted reference");
        }
        // The object is still alive here, which describe() needs.
        if (self.recording) self.deleted.push_back(object->describe());
    }

    static jboolean JNICALL ExceptionCheck(JNIEnv* env) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        return self.pending.count(std::this_thread::get_id()) ? JNI_TRUE : JNI_FALSE;
    }

    static jthrowable JNICALL ExceptionOccurred(JNIEnv* env) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        auto it = self.pending.find(std::this_thread::get_id());
        if (it == self.pending.end()) return nullptr;
        // The exception remains pending. The reference returned counts as live until the caller
        // deletes it, and a second call makes another one.
        auto* object =
            new RefObject{RefObject::Kind::Throwable, it->second.name, it->second.message, {}};
        return static_cast<jthrowable>(self.newRef(object));
    }

    static void JNICALL ExceptionClear(JNIEnv* env) {
        Impl& self = of(env);
        std::lock_guard lock(self.mutex);
        self.pending.erase(std::this_thread::get_id());
    }

    static void JNICALL ExceptionDescribe(JNIEnv* env) {
        Impl& self = of(env);
        PendingException exception;
        {
            std::lock_guard lock(self.mutex);
            auto it = self.pending.find(std::this_thread::get_id());
            if (it == self.pending.end()) return;
            // Taken out under the lock and logged after it. Describing therefore also ends the
            // pending state, and an ExceptionClear that follows finds nothing to erase.
            exception = std::move(it->second);
            self.pending.erase(it);
        }
        log("LocalJvm: exception %s: %s", exception.name.c_str(), exception.message.c_str());
    }

    static jint JNICALL GetJavaVM(JNIEnv* env, JavaVM** vm) {
        *vm = &of(env).vmObject;
        return JNI_OK;
    }

    // ---- JavaVM functions ----

    static jint JNICALL DestroyJavaVM(JavaVM*) {
        log("LocalJvm: DestroyJavaVM is not supported (destroy the LocalJvm)");
        return JNI_ERR;
    }

    static jint JNICALL AttachCurrentThread(JavaVM* vm, void** penv, void*) {
        Impl& self = of(vm);
        std::lock_guard lock(self.mutex);
        // Attaching twice changes nothing, since this is a set. The same function fills the daemon
        // slot.
        self.attached.insert(std::this_thread::get_id());
        *penv = &self.envObject;
        return JNI_OK;
    }

    static jint JNICALL DetachCurrentThread(JavaVM* vm) {
        Impl& self = of(vm);
        std::lock_guard lock(self.mutex);
        self.attached.erase(std::this_thread::get_id());
        // A thread id can be reused after its thread ends, so a leftover exception could otherwise
        // show up on an unrelated thread. Local references are not released here.
        self.pending.erase(std::this_thread::get_id());
        return JNI_OK;
    }

    static jint JNICALL GetEnv(JavaVM* vm, void** penv, jint version) {
        Impl& self = of(vm);
        std::lock_guard lock(self.mutex);
        // The version is judged before the attachment, so a version below 1.1 gets JNI_EVERSION on
        // any thread.
        if (version < JNI_VERSION_1_1) {
            *penv = nullptr;
            return JNI_EVERSION;
        }
        if (!self.attached.count(std::this_thread::get_id())) {
            *penv = nullptr;
            // This answer makes getEnv in Java.cpp go on to AttachCurrentThread.
            return JNI_EDETACHED;
        }
        *penv = &self.envObject;
        return JNI_OK;
    }
};

namespace {

// Indices of the environment's slots, for the names in the "unsupported" message.
enum EnvSlot : size_t {
#define ENG_JNI_SLOT_INDEX(name) kEnvSlot_##name,
    ENG_JNI_ENV_SLOTS(ENG_JNI_SLOT_INDEX)
#undef ENG_JNI_SLOT_INDEX
};
// Expanded from the same slot list as EnvSlot, so the index of a slot is also the index of its
// name.
constexpr const char* kEnvSlotNames[] = {
#define ENG_JNI_SLOT_NAME(name) #name,
    ENG_JNI_ENV_SLOTS(ENG_JNI_SLOT_NAME)
#undef ENG_JNI_SLOT_NAME
};

[[noreturn]] void unsupported(size_t slot) {
    log("unsupported JNI call: %s", kEnvSlotNames[slot]);
    std::fprintf(stderr, "unsupported JNI call: %s\n", kEnvSlotNames[slot]);
    std::abort();
}

// A stub of exactly the slot's type (calling through a mismatched type would be undefined).
template <size_t Slot, class F>
struct Unsupported;
// Takes the return and parameter types from the slot's own pointer type. No return value is
// needed, because unsupported() does not return.
template <size_t Slot, class R, class... A>
struct Unsupported<Slot, R(JNICALL*)(A...)> {
    static R JNICALL call(A...) { unsupported(Slot); }
};
// Matches the slots declared with a trailing ellipsis, which are a different function type.
template <size_t Slot, class R, class... A>
struct Unsupported<Slot, R(JNICALL*)(A..., ...)> {
    static R JNICALL call(A..., ...) { unsupported(Slot); }
};

}  // namespace

LocalJvm::LocalJvm() : impl_(std::make_unique<Impl>()) {
    JNINativeInterface_& t = impl_->envTable;
#define ENG_JNI_SLOT_STUB(name) t.name = &Unsupported<kEnvSlot_##name, decltype(t.name)>::call;
    // Every listed slot first gets an aborting stub, and the assignments below then replace the
    // supported ones. In the opposite order the stubs would overwrite the working functions.
    ENG_JNI_ENV_SLOTS(ENG_JNI_SLOT_STUB)
#undef ENG_JNI_SLOT_STUB
    t.reserved0 = impl_.get();
    t.FindClass = &Impl::FindClass;
    t.GetStaticMethodID = &Impl::GetStaticMethodID;
    t.CallStaticVoidMethod = &Impl::CallStaticVoidMethod;
    t.CallStaticVoidMethodV = &Impl::CallStaticVoidMethodV;
    t.CallStaticVoidMethodA = &Impl::CallStaticVoidMethodA;
    t.NewStringUTF = &Impl::NewStringUTF;
    t.GetStringUTFChars = &Impl::GetStringUTFChars;
    t.ReleaseStringUTFChars = &Impl::ReleaseStringUTFChars;
    t.GetStringUTFLength = &Impl::GetStringUTFLength;
    t.GetStringLength = &Impl::GetStringLength;
    t.DeleteLocalRef = &Impl::DeleteLocalRef;
    t.ExceptionCheck = &Impl::ExceptionCheck;
    t.ExceptionOccurred = &Impl::ExceptionOccurred;
    t.ExceptionClear = &Impl::ExceptionClear;
    t.ExceptionDescribe = &Impl::ExceptionDescribe;
    t.GetJavaVM = &Impl::GetJavaVM;
    impl_->envObject.functions = &t;

    JNIInvokeInterface_& v = impl_->vmTable;
    v.reserved0 = impl_.get();
    v.DestroyJavaVM = &Impl::DestroyJavaVM;
    v.AttachCurrentThread = &Impl::AttachCurrentThread;
    v.AttachCurrentThreadAsDaemon = &Impl::AttachCurrentThread;
    v.DetachCurrentThread = &Impl::DetachCurrentThread;
    v.GetEnv = &Impl::GetEnv;
    impl_->vmObject.functions = &v;
}

LocalJvm::~LocalJvm() {
    if (getVM() == &impl_->vmObject) setVM(nullptr);
    // Takes no lock, so no other thread may still be using this VM. Handed-out string buffers are
    // freed with Impl.
    for (RefObject* object : impl_->live) delete object;
}

JavaVM* LocalJvm::vm() {
    return &impl_->vmObject;
}

JNIEnv* LocalJvm::env() {
    return &impl_->envObject;
}

void LocalJvm::registerStaticMethod(std::string classPath, std::string method,
                                    std::string signature, Handler handler) {
    std::string params;
    // A malformed registration is logged and dropped, so a later lookup fails as if the method did
    // not exist.
    if (classPath.empty() || method.empty() || !parseSignature(signature, params)) {
        log("LocalJvm: cannot register %s.%s%s (malformed)", classPath.c_str(), method.c_str(),
            signature.c_str());
        return;
    }
    std::lock_guard lock(impl_->mutex);
    auto& cls = impl_->classes[classPath];
    if (!cls) cls = std::make_unique<ClassRecord>(ClassRecord{classPath, {}});
    auto& record = cls->methods[{method, signature}];
    if (record) {
        // Only the handler changes. The record keeps its address, so method ids obtained earlier
        // stay valid and use the new handler from their next call on.
        record->handler = std::move(handler);
        return;
    }
    // The map keys were copied above, so the strings can be moved into the record now.
    record = std::make_unique<MethodRecord>(MethodRecord{
        std::move(classPath), std::move(method), std::move(signature), params, std::move(handler)});
    impl_->methods.insert(record.get());
}

const std::vector<JavaCall>& LocalJvm::calls() const {
    // Refers to the live list without a lock. Read it only while no other thread makes calls; a
    // further recorded call may reallocate it.
    return impl_->calls;
}

void LocalJvm::clearCalls() {
    std::lock_guard lock(impl_->mutex);
    impl_->calls.clear();
}

size_t LocalJvm::liveLocalRefs() const {
    std::lock_guard lock(impl_->mutex);
    // Counts class, string and throwable references alike. callStaticVoidMethod with one text
    // argument makes two and deletes both, so the count is the same before and after.
    return impl_->live.size();
}

const std::vector<std::string>& LocalJvm::deletedRefs() const {
    // In order of deletion, so after such a call the class comes first and the string second. The
    // rule for reading calls() applies here too.
    return impl_->deleted;
}

void LocalJvm::clearDeletedRefs() {
    std::lock_guard lock(impl_->mutex);
    impl_->deleted.clear();
}

size_t LocalJvm::liveStringChars() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->chars.size();
}

void LocalJvm::setRecording(bool enabled) {
    std::lock_guard lock(impl_->mutex);
    impl_->recording = enabled;
}

void LocalJvm::throwException(std::string exceptionClass, std::string message) {
    std::lock_guard lock(impl_->mutex);
    // Pending on the calling thread only. Called from a handler, it lands on the thread that made
    // the Java call, where clearCallException finds it.
    impl_->raise(std::move(exceptionClass), std::move(message));
}

}  // namespace eng::java
