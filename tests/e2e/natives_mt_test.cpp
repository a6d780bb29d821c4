// The GameRenderer natives as a host calls them: the render thread initialises and steps the
// game while other threads send touches, keys and trips to the background.
#include <gtest/gtest.h>
#include <jni.h>

#include <atomic>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/java/LocalJvm.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "jni/RendererHost.h"

extern "C" {
// With C linkage the symbol carries no parameter types, so the linker accepts a declaration that
// disagrees with its definition; change both together.
jint JNI_OnLoad(JavaVM* vm, void* reserved);
void Java_dokkly_engine_GameRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
void Java_dokkly_engine_GameRenderer_nativeDrawFrame(JNIEnv*, jclass);
void Java_dokkly_engine_GameRenderer_nativePause(JNIEnv*, jclass);
void Java_dokkly_engine_GameRenderer_nativeResume(JNIEnv*, jclass);
void Java_dokkly_engine_GameRenderer_nativeTouch(JNIEnv*, jclass, jint, jint, jfloat, jfloat);
void Java_dokkly_engine_GameRenderer_nativeKey(JNIEnv*, jclass, jint);
}

namespace {

// Records, per finger, every phase it was seen in and where (engine thread only).
class RecordingLayer : public eng::Layer {
public:
    static eng::Ref<RecordingLayer> create() { return eng::makeObject<RecordingLayer>(); }
    bool init() {
        if (!eng::Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    void touchesBegan(const eng::TouchSet& t) override { add('b', t); }
    void touchesMoved(const eng::TouchSet& t) override { add('m', t); }
    void touchesEnded(const eng::TouchSet& t) override { add('e', t); }
    void touchesCancelled(const eng::TouchSet& t) override { add('c', t); }
    void keyBackClicked() override { ++backKeys; }
    void keyMenuClicked() override { ++menuKeys; }

    struct Seen {
        char phase;
        eng::Vec2 location;
    };
    // Keyed by touch id, each list in order of arrival. An entry appears with a finger's first
    // touch, so an empty map means that no touch arrived at all.
    std::map<int, std::vector<Seen>> seen;
    int backKeys = 0, menuKeys = 0;

private:
    // One event may carry several fingers; each goes to its own list. The order between fingers is
    // not kept, which suits senders on unsynchronised threads.
    void add(char phase, const eng::TouchSet& touches) {
        for (eng::Touch* t : touches) seen[t->getId()].push_back({phase, t->getLocation()});
    }
};

class GameRendererNatives : public testing::Test {
protected:
    void SetUp() override {
        JNI_OnLoad(jvm_.vm(), nullptr);
        env_ = jvm_.env();
        Java_dokkly_engine_GameRenderer_nativeInit(env_, nullptr, kWidth, kHeight);
        ASSERT_TRUE(dokkly::host::hasApplication());
        // The game's first screen gives way to one that records what reaches it.
        scene_ = eng::Scene::create();
        layer_ = RecordingLayer::create();
        scene_->addChild(layer_);
        eng::Director::shared().replaceScene(scene_);
        // The replacement waits for a frame, so one is drawn here; otherwise a test's first input
        // could meet the old scene.
        Java_dokkly_engine_GameRenderer_nativeDrawFrame(env_, nullptr);
        ASSERT_EQ(eng::Director::shared().getRunningScene(), scene_.get());
    }
    // Runs before the members are destroyed, so the host shuts down while the JVM, scene and layer
    // still exist.
    void TearDown() override { dokkly::host::shutdown(); }

    static constexpr int kWidth = 300, kHeight = 400;
    // Declared before the references, so it is destroyed after them.
    eng::java::LocalJvm jvm_;
    JNIEnv* env_ = nullptr;
    eng::Ref<eng::Scene> scene_;
    eng::Ref<RecordingLayer> layer_;
};

TEST_F(GameRendererNatives, TouchesAndKeysFromOtherThreadsArriveInOrderAtLaterFrames) {
    constexpr int kThreads = 8, kMoves = 50;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is copied because the loop goes on changing it; the rest is captured by reference
        // and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            // A JNIEnv belongs to one thread, so each sender asks for its own instead of using
            // env_.
            JNIEnv* env = jvm_.env();
            int id = t + 1;
            float x = 10.0f * id;
            // The action codes are this native's own: 0 arrives as 'b', 1 as 'm' and 2 as 'e'.
            // Android's MotionEvent has up and move the other way round.
            Java_dokkly_engine_GameRenderer_nativeTouch(env, nullptr, 0, id, x, 100);
            for (int k = 1; k <= kMoves; ++k) {
                Java_dokkly_engine_GameRenderer_nativeTouch(env, nullptr, 1, id, x, 100.0f + k);
            }
            Java_dokkly_engine_GameRenderer_nativeTouch(env, nullptr, 2, id, x, 100.0f + kMoves);
            // Android's key codes: 4 is back, 82 is menu.
            Java_dokkly_engine_GameRenderer_nativeKey(env, nullptr, 4);
            Java_dokkly_engine_GameRenderer_nativeKey(env, nullptr, 82);
            // Codes other than back and menu are ignored.
            Java_dokkly_engine_GameRenderer_nativeKey(env, nullptr, 24);
            // Counted down after the last send, so once the drawing loop sees zero all input has
            // been handed over.
            --running;
        });
    }
    // The render thread keeps drawing frames meanwhile.
    while (running > 0) Java_dokkly_engine_GameRenderer_nativeDrawFrame(env_, nullptr);
    for (std::thread& t : threads) t.join();
    // Input sent after the loop's last frame took its share is delivered by this one.
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env_, nullptr);

    ASSERT_EQ(layer_->seen.size(), size_t(kThreads));
    for (int id = 1; id <= kThreads; ++id) {
        const auto& seen = layer_->seen[id];
        // One down, 50 moves and one up make 52. Stopping here on a mismatch also keeps front(),
        // back() and the indexing below within the list.
        ASSERT_EQ(seen.size(), size_t(kMoves + 2)) << "finger " << id;
        EXPECT_EQ(seen.front().phase, 'b');
        EXPECT_EQ(seen.back().phase, 'e');
        // Index 0 is the down and 1 to 50 are the moves. Finger 3 starts at (30, 300), since 400 -
        // 100 - 0 = 300, and its move 50 is at (30, 250). These whole numbers are exact as floats,
        // so plain equality holds.
        for (int k = 0; k <= kMoves; ++k) {
            if (k > 0) {
                EXPECT_EQ(seen[k].phase, 'm');
            }
            // Pixels from the top-left become points from the lower-left.
            EXPECT_EQ(seen[k].location, (eng::Vec2{10.0f * id, float(kHeight - 100 - k)}))
                << id << " " << k;
        }
    }
    EXPECT_EQ(layer_->backKeys, kThreads);
    EXPECT_EQ(layer_->menuKeys, kThreads);
}

TEST_F(GameRendererNatives, PauseAndResumeFromAnotherThreadTakeEffectAtTheNextFrame) {
    // Joined at once, so the pause has certainly been sent when the next line finds the director
    // still running.
    std::thread([&] { Java_dokkly_engine_GameRenderer_nativePause(jvm_.env(), nullptr); }).join();
    EXPECT_FALSE(eng::Director::shared().isPaused());
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env_, nullptr);
    EXPECT_TRUE(eng::Director::shared().isPaused());
    std::thread([&] { Java_dokkly_engine_GameRenderer_nativeResume(jvm_.env(), nullptr); }).join();
    // A paused director still needs its frames drawn: the resume is only taken up in one.
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env_, nullptr);
    EXPECT_FALSE(eng::Director::shared().isPaused());
}

TEST_F(GameRendererNatives, ALaterInitKeepsTheGameAndAnnouncesTheComeBack) {
    int announced = 0;
    // The callback refers to a local, so it must be removed before the test returns.
    eng::NotificationCenter::shared().addObserver(this, "event_come_to_foreground",
                                                  [&](eng::Object*) { ++announced; });
    uint64_t frames = eng::Director::shared().getFrameCount();
    Java_dokkly_engine_GameRenderer_nativeInit(env_, nullptr, kWidth, kHeight);
    // Removed before the next frame, so the one announcement counted came from within nativeInit
    // itself.
    eng::NotificationCenter::shared().removeAllObservers(this);
    EXPECT_EQ(announced, 1);
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env_, nullptr);
    EXPECT_EQ(eng::Director::shared().getRunningScene(), scene_.get());
    EXPECT_EQ(eng::Director::shared().getNextScene(), nullptr);
    // One more than before: the later init neither draws a frame nor restarts the count.
    EXPECT_EQ(eng::Director::shared().getFrameCount(), frames + 1);
}

TEST_F(GameRendererNatives, MalformedTouchesAreIgnored) {
    Java_dokkly_engine_GameRenderer_nativeTouch(env_, nullptr, 7, 1, 10, 10);
    // The action is a valid down, so the NaN coordinate alone must get this touch dropped.
    Java_dokkly_engine_GameRenderer_nativeTouch(env_, nullptr, 0, 1,
                                                std::numeric_limits<float>::quiet_NaN(), 10);
    // Touches reach the layer only in a frame; without this one the list would be empty whatever
    // was sent.
    Java_dokkly_engine_GameRenderer_nativeDrawFrame(env_, nullptr);
    EXPECT_TRUE(layer_->seen.empty());
}

}  // namespace
