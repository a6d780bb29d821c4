// The JNI utility (eng::java) against the in-process Java stand-in: lookups, text conversion,
// argument passing, local references, exceptions, and the stand-in's own checks.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/Java.h"
#include "engine/java/LocalJvm.h"
#include "support/LogCapture.h"

namespace {

using eng::java::JavaCall;
using eng::java::JavaValue;
using eng::java::LocalJvm;

constexpr char kClass[] = "com/example/Platform";
constexpr char kStringSig[] = "(Ljava/lang/String;)V";

class JavaUtility : public ::testing::Test {
protected:
    void SetUp() override { eng::java::setVM(jvm.vm()); }
    // The text the stand-in received for the only argument of the only call.
    std::string passedText() {
        // EXPECT does not stop the test, so the next line repeats the check and returns a marker
        // text instead of indexing an empty list.
        EXPECT_EQ(jvm.calls().size(), 1u);
        if (jvm.calls().size() != 1 || jvm.calls()[0].args.size() != 1) return "<no call>";
        return std::get<std::string>(jvm.calls()[0].args[0]);
    }

    LocalJvm jvm;
    testsupport::LogCapture logs;
};

TEST_F(JavaUtility, FailedLookupsReturnFalseLeaveNothingPendingAndLogOnce) {
    jvm.registerStaticMethod(kClass, "present", kStringSig);
    struct Case {
        const char* what;
        const char* classPath;
        const char* method;
        const char* signature;
    };
    // Each row spoils one part of the lookup: class, name or signature. The first and third rows
    // share the method name "present", so the log-once rule must not go by the name alone, or the
    // third row would log nothing.
    const Case cases[] = {
        {"unregistered class", "com/example/Missing", "present", kStringSig},
        {"unregistered method", kClass, "absent", kStringSig},
        {"wrong signature", kClass, "present", "(Ljava/lang/String;I)V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines of an earlier row would match the same method name and spoil the count.
        logs.lines.clear();
        // Three rounds with two lookups each make six failures per row, and together they may log
        // one line.
        for (int attempt = 0; attempt < 3; ++attempt) {
            eng::java::StaticMethodInfo info;
            EXPECT_FALSE(eng::java::getStaticMethodInfo(info, c.classPath, c.method, c.signature));
            EXPECT_EQ(info.env, nullptr);
            EXPECT_EQ(info.classID, nullptr);
            EXPECT_FALSE(jvm.env()->ExceptionCheck());
            eng::java::callStaticVoidMethod(c.classPath, c.method, c.signature, "text");
            EXPECT_FALSE(jvm.env()->ExceptionCheck());
        }
        EXPECT_EQ(logs.count(c.method), 1u) << "one log line however often it fails";
        EXPECT_TRUE(jvm.calls().empty());
        // In the second and third rows the class is found before the method lookup fails, so the
        // utility must release that class reference itself.
        EXPECT_EQ(jvm.liveLocalRefs(), 0u);
        // No Java string is made for a call that cannot happen.
        for (const auto& ref : jvm.deletedRefs())
            EXPECT_EQ(ref.rfind("string", 0), std::string::npos) << ref;
    }
}

TEST_F(JavaUtility, SuccessfulLookupGivesEnvClassAndMethod) {
    jvm.registerStaticMethod(kClass, "present", kStringSig);
    eng::java::StaticMethodInfo info;
    // ASSERT stops the test here on failure, because the lines below call through info.env.
    ASSERT_TRUE(eng::java::getStaticMethodInfo(info, kClass, "present", kStringSig));
    EXPECT_EQ(info.env, jvm.env());
    EXPECT_NE(info.classID, nullptr);
    EXPECT_NE(info.methodID, nullptr);
    EXPECT_EQ(jvm.liveLocalRefs(), 1u);  // the class reference is the caller's
    info.env->DeleteLocalRef(info.classID);
    // Only the caller's own deletion is listed, so the lookup released no other reference on the
    // way.
    EXPECT_EQ(jvm.deletedRefs(), std::vector<std::string>{"class com/example/Platform"});
}

TEST_F(JavaUtility, WithoutAVmEveryLookupFailsQuietly) {
    eng::java::setVM(nullptr);
    EXPECT_EQ(eng::java::getEnv(), nullptr);
    eng::java::StaticMethodInfo info;
    EXPECT_FALSE(eng::java::getStaticMethodInfo(info, kClass, "present", kStringSig));
    eng::java::callStaticVoidMethod(kClass, "present", kStringSig, "text");
    EXPECT_TRUE(jvm.calls().empty());
}

TEST_F(JavaUtility, TextArgumentsArriveAsValidModifiedUtf8) {
    // The stand-in aborts on bytes a JVM would reject, so every case below reaching the
    // handler proves the conversion produced valid modified UTF-8.
    jvm.registerStaticMethod(kClass, "take", kStringSig);
    // The two result columns differ only where modified UTF-8 departs from UTF-8. NUL becomes C0
    // 80, and U+1F600 becomes the surrogates D83D and DE00 in three bytes each: 0x1F600 - 0x10000
    // = 0xF600, whose upper ten bits are 0x3D and lower ten 0x200.
    struct Case {
        const char* what;
        std::string input;
        std::string received;  // the text as the Java side sees it, in UTF-8
        std::string modified;  // the bytes the VM was given
    };
    // The UTF-8 form of U+FFFD, the replacement character.
    const std::string fffd = "\xEF\xBF\xBD";
    // A sequence that starts well but is cut short gives one replacement: E2 82 before "z" is one.
    // Bytes that cannot start or continue a sequence give one each: C0 AF gives two, and ED A0 80
    // gives three because A0 may not follow ED. The embedded NUL row splits its literal so that
    // "b" is not read as part of the hex escape.
    const Case cases[] = {
        {"ascii", "Home Screen", "Home Screen", "Home Screen"},
        {"empty", "", "", ""},
        {"two- and three-byte", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC",
         "\xC3\xA9\xE2\x82\xAC"},
        {"emoji becomes a surrogate pair", "a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80",
         "a\xED\xA0\xBD\xED\xB8\x80"},
        {"embedded NUL", std::string("a\0b", 3), std::string("a\0b", 3),
         "a\xC0\x80"
         "b"},
        {"stray byte", "a\xFFz", "a" + fffd + "z", "a" + fffd + "z"},
        {"stray continuation", "\x80", fffd, fffd},
        {"truncated at the end", "a\xC3", "a" + fffd, "a" + fffd},
        {"truncated three-byte", "\xE2\x82z", fffd + "z", fffd + "z"},
        {"overlong slash", "\xC0\xAF", fffd + fffd, fffd + fffd},
        {"encoded surrogate", "\xED\xA0\x80", fffd + fffd + fffd, fffd + fffd + fffd},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd,
         fffd + fffd + fffd + fffd},
        {"truncated emoji then text", "\xF0\x9F\x98ok", fffd + "ok", fffd + "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // passedText expects exactly one recorded call, so the call of the previous row has to go.
        jvm.clearCalls();
        EXPECT_EQ(eng::java::toModifiedUtf8(c.input), c.modified);
        EXPECT_TRUE(eng::java::isModifiedUtf8(c.modified));
        eng::java::callStaticVoidMethod(kClass, "take", kStringSig, c.input);
        EXPECT_EQ(passedText(), c.received);

        JNIEnv* env = jvm.env();
        jstring s = eng::java::newStringUTF(env, c.input);
        ASSERT_NE(s, nullptr);
        const char* chars = env->GetStringUTFChars(s, nullptr);
        // GetStringUTFLength counts bytes of modified UTF-8, not characters. The emoji row gives
        // 7: one for "a" and three for each surrogate.
        EXPECT_EQ(std::string(chars, static_cast<size_t>(env->GetStringUTFLength(s))), c.modified);
        env->ReleaseStringUTFChars(s, chars);
        // Reading back gives the repaired text, not the input: a stray byte stays a replacement
        // character after the round trip.
        EXPECT_EQ(eng::java::toStdString(env, s), c.received);
        env->DeleteLocalRef(s);
    }
    EXPECT_EQ(jvm.liveLocalRefs(), 0u);
    EXPECT_EQ(jvm.liveStringChars(), 0u);
}

// Decoding is coarser than encoding. A lone surrogate or an overlong pair has the shape of a whole
// sequence and gives one replacement, while in plain UTF-8 input ED A0 80 gives three. A four-byte
// sequence does not exist in modified UTF-8, so each of its bytes is replaced.
TEST_F(JavaUtility, ModifiedUtf8DecodesBackToUtf8) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string modified, utf8;
    } const cases[] = {
        {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"},
        {"NUL", "x\xC0\x80y", std::string("x\0y", 3)},
        {"lone high surrogate", "\xED\xA0\xBDz", fffd + "z"},
        {"lone low surrogate", "\xED\xB8\x80", fffd},
        {"overlong two-byte", "\xC1\x81", fffd},
        {"four-byte lead", "\xF0\x9F\x98\x80", fffd + fffd + fffd + fffd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eng::java::fromModifiedUtf8(c.modified), c.utf8);
    }
    // A null Java string gives no value, which keeps it apart from an empty string.
    EXPECT_EQ(eng::java::toStdString(jvm.env(), nullptr), std::nullopt);
    // GetStringLength counts UTF-16 units: the emoji is two.
    jstring s = eng::java::newStringUTF(jvm.env(), "a\xF0\x9F\x98\x80\xC3\xA9");
    // One unit for "a", two for the emoji and one for the accented letter make 4.
    EXPECT_EQ(jvm.env()->GetStringLength(s), 4);
    jvm.env()->DeleteLocalRef(s);
}

TEST_F(JavaUtility, NumbersBooleansAndNullPassInOrder) {
    jvm.registerStaticMethod(kClass, "mixed", "(Ljava/lang/String;IJZFLjava/lang/String;)V");
    // The null needs the type const char* to be taken as text. It reaches Java as a null
    // reference, recorded as monostate, and not as an empty string.
    const char* nothing = nullptr;
    // The extreme values would show a sign or width mistake: INT64_MAX does not fit in the 32 bits
    // of the int before it.
    eng::java::callStaticVoidMethod(kClass, "mixed", "(Ljava/lang/String;IJZFLjava/lang/String;)V",
                                    std::string_view("tag"), INT32_MIN, int64_t{INT64_MAX}, true,
                                    2.5f, nothing);
    ASSERT_EQ(jvm.calls().size(), 1u);
    const std::vector<JavaValue> expected = {
        std::string("tag"), INT32_MIN, int64_t{INT64_MAX}, true, 2.5f, std::monostate{}};
    EXPECT_EQ(jvm.calls()[0].args, expected);
    // The bridge releases the class and the one string it made. The null argument adds no entry
    // because no string was created for it.
    EXPECT_EQ(jvm.deletedRefs(),
              (std::vector<std::string>{"class com/example/Platform", "string \"tag\""}));
}

TEST_F(JavaUtility, VariadicCallReadsPromotedArguments) {
    // Natives and older bridge code call the C-variadic form, where C promotes small types.
    const char* sig = "(Ljava/lang/String;ZBCSIJFD)V";
    jvm.registerStaticMethod(kClass, "all", sig);
    JNIEnv* env = jvm.env();
    jclass cls = env->FindClass(kClass);
    jmethodID id = env->GetStaticMethodID(cls, "all", sig);
    jstring s = env->NewStringUTF("x");
    // In a variadic call the boolean, byte, char and short travel as int and the float as double.
    // The reader must fetch those wider types and go by the signature to tell them apart; one read
    // at the wrong width could also upset the arguments after it.
    env->CallStaticVoidMethod(cls, id, s, JNI_TRUE, jbyte{-3}, jchar{65}, jshort{-300}, jint{7},
                              jlong{1} << 40, jfloat{0.25f}, jdouble{1.5});
    ASSERT_EQ(jvm.calls().size(), 1u);
    // Byte, char and short are recorded as plain int, while boolean, long, float and double keep
    // kinds of their own.
    const std::vector<JavaValue> expected = {std::string("x"), true,  -3, 65, -300, 7,
                                             int64_t{1} << 40, 0.25f, 1.5};
    EXPECT_EQ(jvm.calls()[0].args, expected);
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(cls);
}

TEST_F(JavaUtility, HandlerRunsAndAnExceptionItThrowsIsCleared) {
    std::vector<std::string> seen;
    // The handler runs inside the call and leaves a pending Java exception, not a C++ one, so the
    // bridge has to look for it after the call returns.
    jvm.registerStaticMethod(kClass, "fails", kStringSig, [&](const JavaCall& call) {
        seen.push_back(std::get<std::string>(call.args[0]));
        jvm.throwException("java/lang/IllegalStateException", "no");
    });
    eng::java::callStaticVoidMethod(kClass, "fails", kStringSig, "first");
    EXPECT_FALSE(jvm.env()->ExceptionCheck()) << "a bridge never returns with an exception";
    eng::java::callStaticVoidMethod(kClass, "fails", kStringSig, "second");
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    // A throwing method is logged every time, unlike a failed lookup, which is logged once.
    EXPECT_EQ(logs.count("threw"), 2u);
    EXPECT_EQ(jvm.liveLocalRefs(), 0u);
}

// These calls go straight to the JNI environment, so nothing clears the exception for the test.
TEST_F(JavaUtility, MissingLookupLeavesTheJavaErrorsAJvmWould) {
    JNIEnv* env = jvm.env();
    EXPECT_EQ(env->FindClass("com/example/Nope"), nullptr);
    // ExceptionOccurred hands out a local reference of its own. Clearing the exception does not
    // release it, so it is deleted separately.
    jthrowable error = env->ExceptionOccurred();
    ASSERT_NE(error, nullptr);
    env->ExceptionClear();
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(error);
    EXPECT_EQ(jvm.deletedRefs().back(), "throwable java/lang/NoClassDefFoundError");

    jvm.registerStaticMethod(kClass, "present", kStringSig);
    jclass cls = env->FindClass(kClass);
    // The name is registered but with another signature, and the lookup must match both.
    EXPECT_EQ(env->GetStaticMethodID(cls, "present", "()V"), nullptr);
    error = env->ExceptionOccurred();
    env->ExceptionClear();
    env->DeleteLocalRef(error);
    env->DeleteLocalRef(cls);
    EXPECT_EQ(jvm.deletedRefs().back(), "class com/example/Platform");
    // The throwable was deleted just before the class, so it is the last entry but one.
    EXPECT_EQ(jvm.deletedRefs()[jvm.deletedRefs().size() - 2],
              "throwable java/lang/NoSuchMethodError");
}

TEST_F(JavaUtility, ThreadsAreAttachedOnFirstUse) {
    JavaVM* vm = jvm.vm();
    // Both start with the opposite of the expected result, so a worker that never stored them
    // would fail the checks.
    jint before = JNI_OK, after = JNI_ERR;
    JNIEnv* got = nullptr;
    // Attachment belongs to a thread, so all three calls must run on the worker: detached at
    // first, attached by getEnv, then found attached.
    std::thread worker([&] {
        void* env = nullptr;
        before = vm->GetEnv(&env, JNI_VERSION_1_4);
        got = eng::java::getEnv();
        after = vm->GetEnv(&env, JNI_VERSION_1_4);
    });
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(got, jvm.env());
    EXPECT_EQ(after, JNI_OK);
    JavaVM* fromEnv = nullptr;
    EXPECT_EQ(jvm.env()->GetJavaVM(&fromEnv), JNI_OK);
    EXPECT_EQ(fromEnv, vm);
}

TEST_F(JavaUtility, DestroyingTheStandInClearsTheUtilitysVm) {
    {
        LocalJvm other;
        eng::java::setVM(other.vm());
    }
    EXPECT_EQ(eng::java::getVM(), nullptr);
}

TEST_F(JavaUtility, MalformedSignaturesAreNotRegistered) {
    // In turn: nothing at all, no parameter list, an unclosed list, an empty class name, an
    // unknown type letter, no return type, two return types, and a class name without its
    // semicolon.
    for (const char* sig :
         {"", "V", "(", "(L;)V", "(Q)V", "(I)", "(I)VV", "(Ljava/lang/String)V"}) {
        SCOPED_TRACE(sig);
        jvm.registerStaticMethod(kClass, "bad", sig);
        EXPECT_EQ(jvm.env()->FindClass(kClass), nullptr);
        jvm.env()->ExceptionClear();
    }
    // The accepted form covers a primitive array, a nested object array and an object as return
    // type.
    jvm.registerStaticMethod(kClass, "good", "([I[[Ljava/lang/Object;D)Ljava/lang/String;");
    jclass cls = jvm.env()->FindClass(kClass);
    EXPECT_NE(cls, nullptr);
    jvm.env()->DeleteLocalRef(cls);
}

using JavaStandInDeathTest = JavaUtility;

TEST_F(JavaStandInDeathTest, UnsupportedCallsAndMisuseAbortLoudly) {
    // The threadsafe style runs the test binary again for each death check instead of only
    // forking, so the child repeats the steps above the check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    JNIEnv* env = jvm.env();
    EXPECT_DEATH(env->GetVersion(), "unsupported JNI call: GetVersion");
    EXPECT_DEATH(env->GetObjectClass(nullptr), "unsupported JNI call: GetObjectClass");
    EXPECT_DEATH(env->NewStringUTF("\xFF"), "invalid modified UTF-8");
    // These four bytes are valid UTF-8 for an emoji, but modified UTF-8 has no four-byte form.
    EXPECT_DEATH(env->NewStringUTF("\xF0\x9F\x98\x80"), "invalid modified UTF-8");
    jstring s = env->NewStringUTF("x");
    env->DeleteLocalRef(s);
    EXPECT_DEATH(env->DeleteLocalRef(s), "invalid or deleted reference");
    // The first lookup fails and leaves its exception, and the second aborts on it. Both run in
    // the child process, so the parent's environment stays without an exception.
    EXPECT_DEATH(
        {
            env->FindClass("com/example/Nope");
            env->FindClass("com/example/Nope");
        },
        "exception pending");
}

}  // namespace
