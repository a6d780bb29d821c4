// The host bridges (analytics, screenshot, share, web page, the game's end) against the in-process
// Java stand-in: exact class, method, signature and arguments, local references deleted class first
// and then the strings in argument order, and silence when the Java side lacks the method.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridges/EngineActivityX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "bridges/ScreenshotX.h"
#include "bridges/ViralX.h"
#include "engine/base/Log.h"
#include "engine/java/Java.h"
#include "engine/java/LocalJvm.h"

namespace {

using eng::java::JavaValue;

// Class names and signatures are in JNI form: slashes between packages, L...; around an object
// type, and V for a void return. Lookups match the signature text exactly.
constexpr char kAdsHandler[] = "com/vuzorizud/AdNetworks/AdsHandler";
constexpr char kActivity[] = "dokkly/engine/GameActivity";
constexpr char kOneString[] = "(Ljava/lang/String;)V";
constexpr char kThreeStrings[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

struct BridgeCase {
    const char* name;
    std::function<void()> call;
    const char* classPath;
    const char* method;
    const char* signature;
    // Only what Java receives, in argument order: saveScreenshotToGallery is called with 768 and
    // 1024 too, yet expects just "Dokkly". Empty for finishGame, whose signature takes nothing.
    std::vector<std::string> args;
};

// The table is built on the first call and then shared, so the reference stays valid for the whole
// run. A new row is picked up by every test that loops over it.
const std::vector<BridgeCase>& bridgeCases() {
    static const std::vector<BridgeCase> cases = {
        {"GA_initServices",
         [] { GoogleAnalyticsX::GA_initServices("UA-12345678-01"); },
         kAdsHandler,
         "GAStartServices",
         kOneString,
         {"UA-12345678-01"}},
        {"GA_sendScreenMeasurement",
         [] { GoogleAnalyticsX::GA_sendScreenMeasurement("Home Screen"); },
         kAdsHandler,
         "GASendScreenMeasure",
         kOneString,
         {"Home Screen"}},
        {"GA_sendEvent",
         [] { GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", "Play"); },
         kAdsHandler,
         "GASendEvent",
         kThreeStrings,
         {"Game_Play", "Button", "Play"}},
        {"saveScreenshotToGallery",
         [] { ScreenshotX::saveScreenshotToGallery("Dokkly", 768, 1024); },
         kAdsHandler,
         "saveScreenshotToGallery",
         kOneString,
         {"Dokkly"}},
        {"viralShare",
         [] { ViralX::viralShare("Subject", "Play with me", "#tag"); },
         kAdsHandler,
         "viralShare",
         kThreeStrings,
         {"Subject", "Play with me", "#tag"}},
        {"openURL",
         [] { EngineActivityX::openURL("https://example.com/privacy"); },
         kActivity,
         "openURL",
         kOneString,
         {"https://example.com/privacy"}},
        {"finishGame", [] { EngineActivityX::finishGame(); }, kActivity, "finishGame", "()V", {}},
    };
    return cases;
}

class HostBridges : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture, and so a new jvm, for each test; the bridges reach it
    // through a global pointer that has to be set again each time.
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::java::setVM(jvm.vm());
    }
    void TearDown() override { eng::setLogToStderr(true); }
    // Kept out of SetUp because one test needs the methods to be absent.
    void registerAll() {
        for (const auto& c : bridgeCases())
            jvm.registerStaticMethod(c.classPath, c.method, c.signature);
    }
    eng::java::LocalJvm jvm;
};

TEST_F(HostBridges, EachBridgeCallsItsStaticMethodWithItsArguments) {
    registerAll();
    for (const auto& c : bridgeCases()) {
        SCOPED_TRACE(c.name);
        // Both records accumulate, so they are emptied before each row; otherwise the second row
        // would already see two calls.
        jvm.clearCalls();
        jvm.clearDeletedRefs();
        c.call();
        // Stops here on a missing call, since the next line indexes the first one.
        ASSERT_EQ(jvm.calls().size(), 1u);
        const auto& call = jvm.calls()[0];
        EXPECT_EQ(call.classPath, c.classPath);
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, c.signature);
        std::vector<JavaValue> expected(c.args.begin(), c.args.end());
        EXPECT_EQ(call.args, expected);

        // For GA_sendEvent this gives four entries: the class, then "Game_Play", "Button" and
        // "Play". For finishGame the class entry stands alone.
        std::vector<std::string> deletions = {std::string("class ") + c.classPath};
        for (const auto& arg : c.args) deletions.push_back("string \"" + arg + "\"");
        EXPECT_EQ(jvm.deletedRefs(), deletions);
        EXPECT_EQ(jvm.liveLocalRefs(), 0u);
    }
}

TEST_F(HostBridges, BridgesAreSilentWhenThePlatformLacksTheMethod) {
    // Only a method of another signature exists: every lookup fails, nothing is called.
    jvm.registerStaticMethod(kAdsHandler, "GASendEvent", kOneString);
    // The second round shows that a failed lookup leaves nothing behind that changes the next
    // attempt.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : bridgeCases()) c.call();
    }
    EXPECT_TRUE(jvm.calls().empty());
    EXPECT_EQ(jvm.liveLocalRefs(), 0u);
    // In JNI a failed method lookup leaves an exception pending until it is cleared, which would
    // disturb later Java calls.
    EXPECT_FALSE(jvm.env()->ExceptionCheck());
}

TEST_F(HostBridges, BridgesDoNothingWithoutAHost) {
    registerAll();
    // The methods are registered first, so the empty call list can only come from the missing VM.
    eng::java::setVM(nullptr);
    for (const auto& c : bridgeCases()) c.call();
    EXPECT_TRUE(jvm.calls().empty());
}

TEST_F(HostBridges, TextThatIsNotUtf8IsRepairedBeforeItReachesJava) {
    registerAll();
    // \xE9 opens a three-byte sequence that never continues, so it becomes U+FFFD (EF BF BD). The
    // four-byte emoji is valid and arrives unchanged, and the empty text is still passed as an
    // argument.
    GoogleAnalyticsX::GA_sendEvent("Caf\xE9", "\xF0\x9F\x8E\x88", "");
    ASSERT_EQ(jvm.calls().size(), 1u);
    const std::vector<JavaValue> expected = {std::string("Caf\xEF\xBF\xBD"),
                                             std::string("\xF0\x9F\x8E\x88"), std::string()};
    EXPECT_EQ(jvm.calls()[0].args, expected);
}

}  // namespace
