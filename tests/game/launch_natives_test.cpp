// Launch through the renderer natives, as the host starts the game: the order of the launch
// sequence and the first screen measurement, the display set-up, a second renderer init after a
// context loss, and the trips to the background and back.
#include <gtest/gtest.h>

#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dokkly/Services.h"
#include "engine/audio/Audio.h"
#include "engine/res/FileUtils.h"
#include "engine/scene/NotificationCenter.h"
#include "visit/AppDelegate.h"
#include "jni/RendererHost.h"
#include "support/GameFixture.h"

extern "C" {
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeDrawFrame(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativePause(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeResume(JNIEnv*, jclass);
}

namespace {

using gametest::GameFixture;

class Launch : public GameFixture {
protected:
    void TearDown() override {
        dokkly::host::shutdown();
        GameFixture::TearDown();
    }
    void nativeInit(int w, int h) {
        Java_dokkly_engine_GameRenderer_nativeInit(jvm.env(), nullptr, w, h);
    }
    void drawFrame() { Java_dokkly_engine_GameRenderer_nativeDrawFrame(jvm.env(), nullptr); }

    // The first call whose text contains `part` (calls.size() when there is none).
    static size_t firstWith(const std::vector<std::string>& calls, const std::string& part) {
        auto found = std::find_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.find(part) != std::string::npos;
        });
        return static_cast<size_t>(found - calls.begin());
    }
};

TEST_F(Launch, StartsAnalyticsThenTheTitleScreenThenTheAdMediation) {
    openWindow(600, 800);
    eng::Director::shared().setContentScaleFactor(1);
    eng::FileUtils::shared().setResourceDirectory("");

    nativeInit(600, 800);
    drawFrame();

    std::vector<std::string> calls = takeCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::string("AdsHandler.GAStartServices(") +
                            dokkly::services::analyticsTrackingId + ")");
    // The title screen's name is the first screen measurement, before any ad call.
    EXPECT_EQ(calls[1], "AdsHandler.GASendScreenMeasure(Home Screen)");
    // The mediation's five launch calls, in order: the banner, both placements, more apps last.
    size_t banner = firstWith(calls, "AdsHandler.adMobInitializeBanner(");
    size_t start = firstWith(calls, "game_start");
    size_t end = firstWith(calls, "game_end");
    EXPECT_LT(1u, banner);
    EXPECT_LT(banner, start);
    EXPECT_LT(start, end);
    EXPECT_LT(end, calls.size());
    EXPECT_EQ(calls.back(), "ChartboostBridge.cacheMoreApps()");

    eng::Director& director = eng::Director::shared();
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 1024.0f / 800.0f);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FALSE(director.isDepthTest());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(eng::FileUtils::shared().getResourceDirectory(), "Cross");
    // The title screen runs without a transition and restarts the music.
    EXPECT_EQ(runningName(), "MainMenuScene");
    EXPECT_FALSE(inTransition());
    std::vector<std::string> played = takeSounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "music Sounds/bg.wav loop");
}

TEST_F(Launch, TheContentScaleFactorFollowsTheFrameHeightOnly) {
    struct Case {
        int w, h;
        float factor;
    } cases[] = {{768, 1024, 1.0f},
                 {2048, 1536, 1024.0f / 1536.0f},
                 {600, 768, 1024.0f / 768.0f},
                 {720, 1280, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        openWindow(c.w, c.h);
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_FLOAT_EQ(eng::Director::shared().getContentScaleFactor(), c.factor);
        eng::Director::shared().reset();
    }
}

TEST_F(Launch, ASecondRendererInitKeepsTheGameAndPostsComeToForeground) {
    nativeInit(768, 1024);
    drawFrame();
    eng::Scene* title = eng::Director::shared().getRunningScene();
    ASSERT_NE(title, nullptr);
    int posted = 0;
    eng::NotificationCenter::shared().addObserver(this, "event_come_to_foreground",
                                                  [&](eng::Object*) { ++posted; });
    forgetAll();

    nativeInit(768, 1024);
    drawFrame();
    drawFrame();

    EXPECT_EQ(posted, 1);
    EXPECT_EQ(eng::Director::shared().getRunningScene(), title);
    // No second launch: no analytics start, no screen built, no music restarted, no ad calls.
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(takeSounds().empty());
    eng::NotificationCenter::shared().removeAllObservers(this);
}

TEST_F(Launch, BackgroundPausesTheMusicThenTheDirectorAndForegroundResumesInReverse) {
    nativeInit(768, 1024);
    drawFrame();
    // Whether the director was paused when each music operation happened.
    std::vector<std::string> seen;
    eng::AudioEngine::shared().setRecorder([&](const eng::AudioEngine::Event& e) {
        seen.push_back(e.op + (eng::Director::shared().isPaused() ? " (paused)" : ""));
    });

    Java_dokkly_engine_GameRenderer_nativePause(jvm.env(), nullptr);
    drawFrame();
    EXPECT_TRUE(eng::Director::shared().isPaused());
    Java_dokkly_engine_GameRenderer_nativeResume(jvm.env(), nullptr);
    drawFrame();
    EXPECT_FALSE(eng::Director::shared().isPaused());

    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
