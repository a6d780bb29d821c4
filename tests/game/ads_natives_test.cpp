// The platform side's reports through the native methods of AdsHandler and of the Chartboost
// bridge: copied, posted to the engine thread, and handed to the shared mediation there.
#include <string>
#include <vector>

#include "ads/KippoAdServiceX.h"
#include "ads_fixture.h"
#include "bridges/ChartboostX.h"
#include "jni/AdsHandlerNatives.h"

extern "C" {
// These prototypes must match the definitions by hand. With C linkage the symbol carries no
// parameter types, so a wrong argument list here would still link and then pass garbage.
jboolean Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldRequestInterstitial(JNIEnv*, jclass,
                                                                                  jstring);
jboolean Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayInterstitial(JNIEnv*, jclass,
                                                                                  jstring);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCacheInterstitial(JNIEnv*, jclass, jstring);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didFailToLoadInterstitial(JNIEnv*, jclass,
                                                                              jstring);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didDismissInterstitial(JNIEnv*, jclass,
                                                                           jstring);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseInterstitial(JNIEnv*, jclass, jstring);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didClickInterstitial(JNIEnv*, jclass, jstring);
jboolean Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayLoadingViewForMoreApps(JNIEnv*,
                                                                                            jclass);
jboolean Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldRequestMoreApps(JNIEnv*, jclass);
jboolean Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayMoreApps(JNIEnv*, jclass);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didFailToLoadMoreApps(JNIEnv*, jclass);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didDismissMoreApps(JNIEnv*, jclass);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseMoreApps(JNIEnv*, jclass);
void Java_com_vuzorizud_AdNetworks_ChartboostBridge_didClickMoreApps(JNIEnv*, jclass);
}

namespace {

using dokkly::KippoAdServiceX;
using Strings = std::vector<std::string>;

// Fixture in which one thread plays both sides: a test calls a native as Java would, checks what
// has happened so far, then calls drain() as the engine thread would. What is true before and
// after the drain is what most of the tests compare.
class AdNatives : public adstest::AdsPlatform {
protected:
    // The platform is registered before NAS_Initialize, so whatever that makes the mediation call
    // finds its methods. Tests below compare the whole log and the whole call record, so a line or
    // call left over from here would break them.
    void SetUp() override {
        AdsPlatform::SetUp();
        registerPlatform();
        ads().NAS_Initialize();
        env = jvm.env();
    }
    // The delegate is detached because the shared ChartboostX outlives a test, while an installed
    // delegate is a local of the test body and is already gone by now. Left in place, the next
    // test's Chartboost natives would call into a dead object.
    void TearDown() override {
        ChartboostX::sharedChartboostX()->setDelegate(nullptr);
        AdsPlatform::TearDown();
    }
    static KippoAdServiceX& ads() { return *KippoAdServiceX::sharedKippoAdServiceX(); }
    // A Java string made by the platform side; deleted by the test's end (the natives only
    // read it).
    jstring text(const char* s) {
        // Needs the env that SetUp fetched, and a non-null s; a test that wants a Java null passes
        // nullptr to the native itself.
        jstring made = env->NewStringUTF(s);
        strings.push_back(made);
        return made;
    }
    // Called before drain() in the tests, so a queued report that had kept the jstring instead of
    // copying its characters would be caught using a deleted reference. Clearing the list keeps a
    // second call from deleting the same references again.
    void deleteStrings() {
        for (jstring s : strings) env->DeleteLocalRef(s);
        strings.clear();
    }
    // Returns how many queued tasks ran, which lets a test check that each native posted exactly
    // one.
    size_t drain() { return eng::EngineThreadQueue::shared().drain(); }

    // A JNIEnv belongs to the thread that obtained it, so this one is for the test's own thread
    // only.
    JNIEnv* env = nullptr;
    // Local references made by text() and not yet deleted.
    std::vector<jstring> strings;
};

// A failure is sent between two ready reports, so the log shows the order of all three while the
// ready list must skip the failed one.
TEST_F(AdNatives, ReportsReachTheMediationAtTheNextDrainInTheOrderSent) {
    Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(env, nullptr, 17,
                                                               text("game_start"));
    Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialFailedToLoad(env, nullptr, 8,
                                                                      text("game_start"));
    Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(env, nullptr, 6, text("game_start"));
    deleteStrings();
    EXPECT_TRUE(ads().readyNetworks("game_start").empty()) << "nothing happens on the Java thread";
    EXPECT_TRUE(logStartingWith("Kippo").empty());
    EXPECT_EQ(jvm.liveStringChars(), 0u) << "every string read is released at once";

    EXPECT_EQ(drain(), 3u);
    // The list keeps the order of arrival: 17 came first and 6 last, and 8 is absent because its
    // report was a failure.
    EXPECT_EQ(ads().readyNetworks("game_start"), (KippoAdServiceX::NetworkList{17, 6}));
    // The text is compared letter for letter, including the spelling "Interstistial", so the two
    // must change together.
    EXPECT_EQ(logStartingWith("Kippo"),
              (Strings{"Kippo Ad Services | Ad Type: Interstistial | Method: Ready | Network: "
                       "DriverDigital | Placement: game_start",
                       "Kippo Ad Services | Ad Type: Interstistial | Method: Failed to Load | "
                       "Network: AdMob | Placement: game_start",
                       "Kippo Ad Services | Ad Type: Interstistial | Method: Ready | Network: "
                       "Chartboost | Placement: game_start"}));
}

// Table test: each row calls one native, expects silence until the drain, then exactly one task
// and exactly the row's log lines. A new row must post a single task to fit the loop.
TEST_F(AdNatives, EachNativeCallsItsOperation) {
    struct Case {
        const char* what;
        std::function<void(JNIEnv*)> native;
        // Expected lines in the order logged; an empty list means the operation must log nothing.
        Strings lines;
    } cases[] = {
        {"checkApplicationInstalled",
         [](JNIEnv* e) {
             // With 1 passed as the flag, the "TRUE!" line comes before the "called!" line.
             Java_com_vuzorizud_AdNetworks_AdsHandler_checkApplicationInstalled(e, nullptr, 1);
         },
         {"isAppInstalled TRUE!", "isAppInstalled called!"}},
        {"signInStatus",
         [](JNIEnv* e) { Java_com_vuzorizud_AdNetworks_AdsHandler_signInStatus(e, nullptr, 2); },
         {"GPS>> status suspended"}},
        {"rewardUser",
         [](JNIEnv* e) { Java_com_vuzorizud_AdNetworks_AdsHandler_rewardUser(e, nullptr); },
         {"Reward Called!"}},
        {"bannerLoaded from AdMob changes nothing",
         [](JNIEnv* e) { Java_com_vuzorizud_AdNetworks_AdsHandler_bannerLoaded(e, nullptr, 8); },
         {}},
        {"bannerFailedToLoad ends the built-in banner",
         [](JNIEnv* e) {
             Java_com_vuzorizud_AdNetworks_AdsHandler_bannerFailedToLoad(e, nullptr, 8);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.native(env);
        // Holds only if the previous row's lines were removed, which takeLog() at the end of each
        // pass does.
        EXPECT_TRUE(logLines.empty());
        EXPECT_EQ(drain(), 1u);
        EXPECT_EQ(takeLog(), c.lines);
    }
    // Checks the two banner rows together, since neither logs anything: the loaded report left the
    // index alone and the failure moved it on by one, from 0 to 1.
    EXPECT_EQ(ads().bannerIndex(), 1u);
    // None of the reports, not even the banner failure, led to a call back to the platform.
    EXPECT_TRUE(calls().empty());
}

TEST_F(AdNatives, AMessageBoxWithANullTextShowsNothingButAnEmptyTextIsAText) {
    // A null title or message stands for a Java null, and a null shown means that no box may
    // appear. One null text is enough to suppress the box, whichever of the two it is.
    struct Case {
        const char* title;
        const char* message;
        const char* shown;
    } cases[] = {
        {nullptr, "Rate us", nullptr},
        {"Thanks", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"", "Rate us", "message box: : Rate us"},
        {"Thanks", "Rate us", "message box: Thanks: Rate us"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown ? c.shown : "nothing");
        // Nulls go past text(), which would otherwise be asked to make a string from no
        // characters. In the fourth row the empty title does become a real Java string, giving
        // "message box: : Rate us".
        Java_com_vuzorizud_AdNetworks_AdsHandler_showNativeMessageBox(
            env, nullptr, c.title ? text(c.title) : nullptr, c.message ? text(c.message) : nullptr);
        deleteStrings();
        // The count is not checked, because this test only settles what is shown, not whether a
        // null text is stopped before or after the queue.
        drain();
        EXPECT_EQ(logStartingWith("message box:"), c.shown ? Strings{c.shown} : Strings{});
        // Empties the log so that the next row's search cannot find this row's box.
        takeLog();
    }
}

TEST_F(AdNatives, AnInterstitialReportWithoutAPlacementIsDroppedWithALogLine) {
    Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(env, nullptr, 6, nullptr);
    Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialFailedToLoad(env, nullptr, 6, nullptr);
    // The report is refused on the calling thread: nothing waits in the queue, and the log lines
    // below are there without any drain.
    EXPECT_EQ(eng::EngineThreadQueue::shared().pending(), 0u);
    EXPECT_EQ(logLines, (Strings{"AdsHandler.interstitialReady: no placement given, report dropped",
                                 "AdsHandler.interstitialFailedToLoad: no placement given, report "
                                 "dropped"}));
    // An empty placement is a placement (it has no list, so it never shows).
    Java_com_vuzorizud_AdNetworks_AdsHandler_interstitialReady(env, nullptr, 6, text(""));
    deleteStrings();
    drain();
    // Network 6 is kept under the empty name like under any other placement, so empty and null
    // must not be merged into one check.
    EXPECT_EQ(ads().readyNetworks(""), (KippoAdServiceX::NetworkList{6}));
}

TEST_F(AdNatives, ChartboostQuestionsAreAnsweredYesAndEventsIgnoredWithoutADelegate) {
    // One reference serves all the calls below, as the natives only read it.
    jstring location = text("cb_rev_loop");
    EXPECT_TRUE(Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldRequestInterstitial(
        env, nullptr, location));
    EXPECT_TRUE(Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayInterstitial(
        env, nullptr, location));
    // A null location still gets the default answer, and the click event further down takes one as
    // well.
    EXPECT_TRUE(Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayInterstitial(
        env, nullptr, nullptr));
    EXPECT_TRUE(Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayLoadingViewForMoreApps(
        env, nullptr));
    EXPECT_TRUE(Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldRequestMoreApps(env, nullptr));
    EXPECT_TRUE(Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayMoreApps(env, nullptr));
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCacheInterstitial(env, nullptr, location);
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didFailToLoadInterstitial(env, nullptr,
                                                                             location);
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didDismissInterstitial(env, nullptr, location);
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseInterstitial(env, nullptr, location);
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didClickInterstitial(env, nullptr, nullptr);
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didFailToLoadMoreApps(env, nullptr);
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didDismissMoreApps(env, nullptr);
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseMoreApps(env, nullptr);
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didClickMoreApps(env, nullptr);
    deleteStrings();
    drain();
    // The didCacheInterstitial event above sounds like a ready report, but readiness comes from
    // AdsHandler's interstitialReady; counting both would list a network twice.
    EXPECT_TRUE(ads().readyNetworks("game_start").empty())
        << "Chartboost's own events do not make anything ready";
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(jvm.liveStringChars(), 0u);
}

// Covers the two paths a Chartboost native can take: a question is answered during the call,
// because Java waits for the result, while an event is queued and reaches the delegate at the
// drain.
TEST_F(AdNatives, AnInstalledChartboostDelegateAnswersAndGetsEventsOnTheEngineThread) {
    // Overrides only some of the methods, so the rest show the base class's defaults. Both
    // overridden questions answer false, the opposite of the default, so the answer must have come
    // from here.
    struct Recorder : ChartboostXDelegate {
        bool shouldDisplayInterstitial(const std::string& location) override {
            asked.push_back(location);
            return false;
        }
        bool shouldRequestMoreApps() override { return false; }
        void didCacheInterstitial(const std::string& location) override {
            events.push_back("cached " + location);
        }
        void didCloseMoreApps() override { events.push_back("closed more apps"); }
        // asked fills during the native call itself, events only during a drain.
        Strings asked, events;
    } recorder;
    // The recorder is a local, so it must stay installed no longer than this test; TearDown
    // removes it.
    ChartboostX::sharedChartboostX()->setDelegate(&recorder);

    EXPECT_FALSE(Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayInterstitial(
        env, nullptr, text("cb_end_loop")));
    EXPECT_FALSE(
        Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldRequestMoreApps(env, nullptr));
    EXPECT_TRUE(Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayMoreApps(env, nullptr))
        << "a question the delegate does not answer itself keeps the default";
    // Checked before any drain, which proves that the question did not go through the queue. The
    // one entry is the location as Java gave it.
    EXPECT_EQ(recorder.asked, (Strings{"cb_end_loop"}));

    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCacheInterstitial(env, nullptr,
                                                                        text("cb_rev_loop"));
    Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseMoreApps(env, nullptr);
    deleteStrings();
    // The strings are already deleted and the delegate has heard nothing yet; the drain then
    // delivers both events in the order sent, with the location intact.
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(drain(), 2u);
    EXPECT_EQ(recorder.events, (Strings{"cached cb_rev_loop", "closed more apps"}));
}

}  // namespace
