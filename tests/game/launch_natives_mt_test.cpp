// The running game driven from another thread, as a host's UI thread does: pause, resume, the
// back key and touches arrive through the natives from that thread, and every piece of game
// code they lead to (music, analytics, the quit dialog) runs on the engine thread. Also under TSan.
#include <gtest/gtest.h>

#include <jni.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "clinic/MainMenuScene.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Menu.h"
#include "frame/GameManager.h"
#include "jni/RendererHost.h"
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
        GameFixture::TearDown();
    }
};

TEST_F(LaunchThreads, InputFromAnotherThreadRunsTheGameOnTheEngineThread) {
    JNIEnv* env = jvm.env();
    Java_dokkly_engine_GameRenderer_nativeInit(env, nullptr, 768, 1024);
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env, nullptr);
    const std::thread::id engine = std::this_thread::get_id();

    std::mutex lock;
    std::vector<std::string> ops;
    bool offThread = false;
    eng::AudioEngine::shared().setRecorder([&](const eng::AudioEngine::Event& e) {
        std::lock_guard<std::mutex> hold(lock);
        ops.push_back(e.op);
        if (std::this_thread::get_id() != engine) offThread = true;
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
    EXPECT_EQ(ops, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(offThread);
}

}  // namespace
