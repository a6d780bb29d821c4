// Launch through the renderer natives, as the host starts the game: the order of the launch
// sequence and the first screen measurement, the display set-up, a second renderer init after a
// context loss, the trips to the background and back, and the end of the game.
#include <gtest/gtest.h>

#include <jni.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "clinic/MainMenuScene.h"
#include "dokkly/Services.h"
#include "engine/audio/Audio.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/res/FileUtils.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/NotificationCenter.h"
#include "jni/AdsHandlerNatives.h"
#include "jni/RendererHost.h"
#include "support/GameFixture.h"
#include "visit/AppDelegate.h"

extern "C" {
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeDrawFrame(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativePause(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeResume(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeTouch(JNIEnv*, jclass, jint, jint,
                                                                   jfloat, jfloat);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeKey(JNIEnv*, jclass, jint);
JNIEXPORT jboolean JNICALL
Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayMoreApps(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseMoreApps(JNIEnv*,
                                                                                       jclass);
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
    void nativeKey(int code) {
        Java_dokkly_engine_GameRenderer_nativeKey(jvm.env(), nullptr, code);
    }
    // A touch at a window point (the native takes pixels from the frame's top-left corner).
    void nativeTouch(int action, eng::Vec2 p) {
        eng::Rect area = eng::Director::shared().getGameArea().inFramePoints();
        float top = eng::Director::shared().getFrameSize().height - (area.minY() + p.y);
        Java_dokkly_engine_GameRenderer_nativeTouch(jvm.env(), nullptr, action, 0,
                                                    area.minX() + p.x, top);
    }
    // A tap as the host sends it: pixels from the frame's top-left corner, then two frames.
    void nativeTap(float x, float y) {
        Java_dokkly_engine_GameRenderer_nativeTouch(jvm.env(), nullptr, 0, 0, x, y);
        drawFrame();
        Java_dokkly_engine_GameRenderer_nativeTouch(jvm.env(), nullptr, 2, 0, x, y);
        drawFrame();
    }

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

// 1024 / the game area's height: the frame's height while the frame is 9:16 to 3:4 or wider,
// the height of the 9:16 area of a taller one. The width never matters.
TEST_F(Launch, TheContentScaleFactorFollowsTheGameAreaHeight) {
    struct Case {
        int w, h;
        float factor;
    } cases[] = {{1080, 2400, 1024.0f / 1920.0f},  // 20:9: a 1080 x 1920 area
                 {1440, 3200, 0.4f},               // 20:9: 1440 x 2560
                 {720, 1280, 0.8f},
                 {768, 1024, 1.0f},
                 {1536, 2048, 0.5f},
                 {1768, 2208, 1024.0f / 2208.0f},  // wider than 3:4: 1656 x 2208
                 {2048, 1536, 1024.0f / 1536.0f},
                 {600, 768, 1024.0f / 768.0f},
                 {1, 1, 1024.0f},
                 {1, 8192, 1024.0f}};  // a 1 x 1 area
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        openWindow(c.w, c.h);
        eng::Director::shared().setContentScaleFactor(1);
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_FLOAT_EQ(eng::Director::shared().getContentScaleFactor(), c.factor);
        eng::Director::shared().reset();
    }
}

// On a 20:9 frame the host passes the whole surface; the title screen fills the 1080 x 1920 area
// from row 240, a tap in a band does nothing and the same tap moved into the area presses play.
TEST_F(Launch, OnATallFrameTheTitlePlaysInTheGameAreaAndTouchesInTheBandsReachNothing) {
    openWindow(1080, 2400);
    nativeInit(1080, 2400);
    drawFrame();
    eng::Director& director = eng::Director::shared();
    EXPECT_EQ(director.getWinSize(), (eng::Size{1080, 1920}));
    auto* title = runningScreen<dokkly::MainMenuScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->background->getContentSize().height, 1920);
    // The play button in frame pixels from the top-left corner.
    eng::Vec2 play = gametest::centreOf(title->getPlayButton());
    float x = play.x, y = 240 + 1920 - play.y;
    forgetAll();

    nativeTap(x, 120);         // the top band, above the button
    nativeTap(x, 2400 - 120);  // the bottom band
    nativeTap(x, 240 - 0.5f);  // just above the area
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_EQ(runningName(), "MainMenuScene");
    EXPECT_FALSE(inTransition());

    nativeTap(x, y);
    EXPECT_EQ(takeCalls().front(), "AdsHandler.GASendEvent(Game_Play, Button, Play)");
    // The flip to the patient selection starts at the next frame.
    drawFrame();
    EXPECT_TRUE(inTransition());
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
    // A picture no screen holds is dropped rather than decoded again; those in use stay.
    eng::TextureCache& cache = eng::TextureCache::shared();
    const std::string unused = "1_DocTable/Background.png";
    ASSERT_FALSE(cache.addImage(unused)->empty());
    size_t inUse = cache.size() - 1;

    nativeInit(768, 1024);
    drawFrame();
    drawFrame();

    EXPECT_FALSE(cache.textureForKey(unused));
    EXPECT_EQ(cache.size(), inUse);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(eng::Director::shared().getRunningScene(), title);
    // No second launch: no analytics start, no screen built, no music restarted, no ad calls.
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(takeSounds().empty());
    eng::NotificationCenter::shared().removeAllObservers(this);
}

// On the engine thread both parts of a trip to the background act at once: the sound is held,
// then the director pauses; coming back the sound goes on, then the director resumes. The game's
// own music state is left alone (no "pause" or "resume" of its music).
TEST_F(Launch, BackgroundHoldsTheSoundAndPausesTheDirectorForegroundLetsBoth) {
    nativeInit(768, 1024);
    drawFrame();
    // Whether the director was paused when each sound operation happened.
    std::vector<std::string> seen;
    eng::AudioEngine::shared().setRecorder([&](const eng::AudioEngine::Event& e) {
        seen.push_back(e.op + (eng::Director::shared().isPaused() ? " (paused)" : ""));
    });

    Java_dokkly_engine_GameRenderer_nativePause(jvm.env(), nullptr);
    EXPECT_TRUE(eng::Director::shared().isPaused());
    EXPECT_TRUE(eng::AudioEngine::shared().isInBackground());
    drawFrame();
    Java_dokkly_engine_GameRenderer_nativeResume(jvm.env(), nullptr);
    EXPECT_FALSE(eng::Director::shared().isPaused());
    EXPECT_FALSE(eng::AudioEngine::shared().isInBackground());
    drawFrame();

    EXPECT_EQ(seen, (std::vector<std::string>{"background", "foreground (paused)"}));
}

// The two ways a child ends the game: the menu key, and the quit dialog's yes (the back key on
// the title screen opens it; yes sits at (0.75 w, 0.25 h) of the 0.7 W x 0.4 W panel centred in
// the window). After the frame that ends it the host is told once, and from then on every native
// is ignored, each with one log line however often it is called.
TEST_F(Launch, EndingTheGameTellsTheHostOnceAndEveryLaterNativeIsIgnored) {
    const eng::Vec2 yes{0.675f * 768, 512 - 0.1f * 768};
    struct Case {
        const char* how;
        std::function<void()> end;
    } cases[] = {
        {"menu key", [&] { nativeKey(82); }},
        {"quit dialog's yes",
         [&] {
             nativeKey(4);
             for (int i = 0; i < 60; ++i) drawFrame();
             nativeTouch(0, yes);
             drawFrame();
             nativeTouch(2, yes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        nativeInit(768, 1024);
        for (int i = 0; i < 30; ++i) drawFrame();
        forgetAll();

        c.end();
        forgetAll();
        int frames = 0;
        while (!eng::Director::shared().hasEnded() && frames < 60) {
            drawFrame();
            ++frames;
        }
        ASSERT_TRUE(eng::Director::shared().hasEnded());
        // Told in the frame that ended the director, after the music was paused.
        EXPECT_EQ(takeCalls(), (std::vector<std::string>{"GameActivity.finishGame()"}));
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{"pause"}));
        uint64_t endedAt = eng::Director::shared().getFrameCount();
        forgetAll();

        JNIEnv* env = jvm.env();
        for (int round = 0; round < 2; ++round) {
            drawFrame();
            nativeTouch(0, yes);
            nativeKey(4);
            Java_dokkly_engine_GameRenderer_nativePause(env, nullptr);
            Java_dokkly_engine_GameRenderer_nativeResume(env, nullptr);
            nativeInit(768, 1024);
            Java_com_vuzorizud_AdNetworks_AdsHandler_bannerLoaded(env, nullptr, 8);
            Java_com_vuzorizud_AdNetworks_AdsHandler_rewardUser(env, nullptr);
            EXPECT_EQ(
                Java_com_vuzorizud_AdNetworks_ChartboostBridge_shouldDisplayMoreApps(env, nullptr),
                JNI_FALSE);
            Java_com_vuzorizud_AdNetworks_ChartboostBridge_didCloseMoreApps(env, nullptr);
        }
        EXPECT_EQ(eng::Director::shared().getFrameCount(), endedAt);
        EXPECT_EQ(eng::EngineThreadQueue::shared().pending(), 0u);
        EXPECT_TRUE(takeCalls().empty());
        EXPECT_TRUE(takeSounds().empty());
        std::vector<std::string> ignored;
        for (const char* native :
             {"nativeDrawFrame", "nativeTouch", "nativeKey", "nativePause", "nativeResume",
              "nativeInit", "AdsHandler.bannerLoaded", "AdsHandler.rewardUser",
              "ChartboostBridge.shouldDisplayMoreApps", "ChartboostBridge.didCloseMoreApps"}) {
            ignored.push_back(std::string(native) + ": the game has ended; ignored");
        }
        EXPECT_EQ(takeLog(), ignored);
        dokkly::host::shutdown();
    }
}

}  // namespace
