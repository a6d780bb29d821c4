// The running game driven from another thread, as a host's UI thread does: pause, resume, the
// back key and touches arrive through the natives from that thread. The sound is held and let
// go at once on that thread; every piece of game code they lead to (the director's pause,
// analytics, the quit dialog) runs on the engine thread. Also under TSan.
#include <gtest/gtest.h>

#include <jni.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clinic/MainMenuScene.h"
#include "engine/audio/Audio.h"
#include "engine/res/FileUtils.h"
#include "engine/ui/Menu.h"
#include "frame/GameManager.h"
#include "jni/RendererHost.h"
#include "support/AudioFixture.h"
#include "support/GameFixture.h"

extern "C" {
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeDrawFrame(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativePause(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeResume(JNIEnv*, jclass);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeKey(JNIEnv*, jclass, jint);
JNIEXPORT void JNICALL Java_dokkly_engine_GameRenderer_nativeTouch(JNIEnv*, jclass, jint, jint,
                                                                   jfloat, jfloat);
}

namespace {

class LaunchThreads : public gametest::GameFixture {
protected:
    void TearDown() override {
        eng::AudioEngine::shared().setRecorder({});
        dokkly::host::shutdown();
        // A test may have opened the (dummy) audio device; the next one starts muted again.
        eng::AudioEngine::shared().shutdown();
        GameFixture::TearDown();
    }
};

TEST_F(LaunchThreads, InputFromAnotherThreadRunsTheGameOnTheEngineThread) {
    JNIEnv* env = jvm.env();
    Java_dokkly_engine_GameRenderer_nativeInit(env, nullptr, 768, 1024);
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env, nullptr);
    const std::thread::id engine = std::this_thread::get_id();

    // Each sound operation, marked with the thread it came on.
    std::mutex lock;
    std::vector<std::string> ops;
    eng::AudioEngine::shared().setRecorder([&](const eng::AudioEngine::Event& e) {
        std::lock_guard<std::mutex> hold(lock);
        ops.push_back(e.op + (std::this_thread::get_id() == engine ? "" : " (host)"));
    });

    std::atomic<bool> done{false};
    std::thread host([&] {
        Java_dokkly_engine_GameRenderer_nativePause(env, nullptr);
        Java_dokkly_engine_GameRenderer_nativeResume(env, nullptr);
        // Touches somewhere on the title screen (pixels from the top-left), then back.
        for (int i = 0; i < 20; ++i) {
            Java_dokkly_engine_GameRenderer_nativeTouch(env, nullptr, 0, 0, 700, 50);
            Java_dokkly_engine_GameRenderer_nativeTouch(env, nullptr, 2, 0, 700, 50);
        }
        Java_dokkly_engine_GameRenderer_nativeKey(env, nullptr, 4);
        done = true;
    });
    while (!done) Java_dokkly_engine_GameRenderer_nativeDrawFrame(env, nullptr);
    host.join();
    for (int i = 0; i < 60; ++i) Java_dokkly_engine_GameRenderer_nativeDrawFrame(env, nullptr);

    EXPECT_FALSE(eng::Director::shared().isPaused());
    auto* title = runningScreen<dokkly::MainMenuScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_NE(title->exitDialog, nullptr);
    EXPECT_FALSE(dokkly::GameManager::sharedGameManager()->activeMenu->isEnabled());
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(ops, (std::vector<std::string>{"background (host)", "foreground (host)"}));
}

// A host that pauses from its UI thread and draws no frame after it: the music is paused before
// nativePause returns, while the director's pause waits for the next frame. Resuming the same
// way lets the music go on at once. On the dummy audio device, with the title screen's music
// (a generated one: the only file of the content root here, the pictures are missing).
TEST_F(LaunchThreads, PauseFromAnotherThreadSilencesTheMusicBeforeAnyFrame) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("dokkly_launch_mt_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sounds");
    testsupport::writeWav(dir / "Sounds" / "bg.wav", 3.0);
    const std::string root = eng::FileUtils::shared().getContentRoot();
    eng::FileUtils::shared().setContentRoot(dir.string());
    struct Restore {
        std::string root;
        fs::path dir;
        ~Restore() {
            eng::FileUtils::shared().setContentRoot(root);
            fs::remove_all(dir);
        }
    } restore{root, dir};
    eng::AudioEngine& audio = eng::AudioEngine::shared();
    audio.shutdown();
    ASSERT_TRUE(audio.init(false));
    JNIEnv* env = jvm.env();
    Java_dokkly_engine_GameRenderer_nativeInit(env, nullptr, 768, 1024);
    for (int i = 0; i < 10; ++i) Java_dokkly_engine_GameRenderer_nativeDrawFrame(env, nullptr);
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());
    ASSERT_FALSE(audio.isBackgroundMusicPaused());
    eng::Director& director = eng::Director::shared();

    std::thread([&] { Java_dokkly_engine_GameRenderer_nativePause(jvm.env(), nullptr); }).join();
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    EXPECT_FALSE(director.isPaused());
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env, nullptr);
    EXPECT_TRUE(director.isPaused());
    EXPECT_TRUE(audio.isBackgroundMusicPaused());

    std::thread([&] { Java_dokkly_engine_GameRenderer_nativeResume(jvm.env(), nullptr); }).join();
    EXPECT_FALSE(audio.isBackgroundMusicPaused());
    EXPECT_TRUE(director.isPaused());
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env, nullptr);
    EXPECT_FALSE(director.isPaused());
}

}  // namespace
