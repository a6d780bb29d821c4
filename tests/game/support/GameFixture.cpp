/*
 * Sets up the surroundings a game test runs in and drives the game by hand, frame by frame. SetUp
 * connects a JVM that records its calls, a muted sound engine and a log sink, then opens an
 * offscreen window and resets the shared game state; TearDown unhooks all of it, since those
 * singletons outlive the test. Input helpers queue an event on the director and step a frame, so
 * it has been delivered when they return. What the game did is read back as text through the take
 * functions, which also empty their lists, so each call covers only what happened since the last.
 */
#include "support/GameFixture.h"

#include <cmath>
#include <cstdlib>

#include "ads/KippoAdServiceX.h"
#include "ads_fixture.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/java/Java.h"
#include "engine/res/FileUtils.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/NotificationCenter.h"
#include "frame/GameManager.h"

namespace gametest {

std::string describe(const eng::java::JavaCall& call) {
    return adstest::describe(call);
}

namespace {

struct PlatformMethod {
    const char* classPath;
    const char* name;
    const char* signature;
};

// The host bridges' methods; the ad networks' come from the ad tests' list.
constexpr PlatformMethod kHostMethods[] = {
    {kAdsHandler, "GAStartServices", "(Ljava/lang/String;)V"},
    {kAdsHandler, "GASendScreenMeasure", "(Ljava/lang/String;)V"},
    {kAdsHandler, "saveScreenshotToGallery", "(Ljava/lang/String;)V"},
    {kAdsHandler, "viralShare", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {kActivity, "openURL", "(Ljava/lang/String;)V"},
    {kActivity, "finishGame", "()V"},
};

}  // namespace

// Goes through the node's own transform, so the scale and position of its ancestors count; the
// result can be passed to tap as it is.
eng::Vec2 centreOf(const eng::Node* node) {
    eng::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Compares texture objects, not pixels, relying on the cache to hand out one texture per file.
// Asking for a file not yet cached loads it, which changes the cache's size.
bool showing(const eng::Sprite* sprite, const std::string& file) {
    return sprite && sprite->getTexture() == eng::TextureCache::shared().addImage(file);
}

std::string shapeName(const ::testing::TestParamInfo<WindowShape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

::testing::AssertionResult seenAt(eng::Backend& backend, const eng::Sprite* sprite, eng::Vec2 at) {
    eng::Image frame, picture;
    eng::Texture* texture = sprite ? sprite->getTexture() : nullptr;
    if (!texture || !backend.renderer().readPixels(frame) || !texture->readPixels(picture)) {
        return ::testing::AssertionFailure() << "no frame or picture to read";
    }
    eng::Size size = sprite->getContentSize();
    // The same point is looked up twice: in window points for the frame, and scaled to pixels for
    // the picture. A 200-pixel-wide picture shown 100 points wide maps x = 30 to pixel 60.
    eng::Vec2 onScreen = sprite->convertToWorldSpace(at);
    eng::Color4B shown = frame.atPoint(onScreen.x, onScreen.y);
    eng::Color4B own = picture.atPoint(at.x * float(picture.width) / size.width,
                                       at.y * float(picture.height) / size.height);
    // Allowed difference per colour channel: 100 against 108 passes, 100 against 109 does not.
    constexpr int kLevels = 8;
    auto near = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) <= kLevels; };
    auto rgb = [](eng::Color4B c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    // Only an opaque picture pixel can be compared, as a translucent one would be blended with
    // whatever lies behind it.
    if (own.a == 255 && near(shown.r, own.r) && near(shown.g, own.g) && near(shown.b, own.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "at (" << onScreen.x << ", " << onScreen.y << ") the frame shows " << rgb(shown)
           << ", the picture " << rgb(own) << " (opacity " << int(own.a) << ")";
}

// Counts the root's own actions too, so 0 means that nothing in the whole subtree is running.
size_t actionsIn(const eng::Node* root) {
    size_t count = root->getNumberOfRunningActions();
    for (const eng::Ref<eng::Node>& child : root->getChildren()) count += actionsIn(child.get());
    return count;
}

void GameFixture::SetUp() {
    eng::setLogToStderr(false);
    eng::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    for (const auto& m : kHostMethods) jvm.registerStaticMethod(m.classPath, m.name, m.signature);
    for (const auto& m : adstest::platformMethods()) {
        jvm.registerStaticMethod(m.classPath, m.name, m.signature);
    }
    eng::java::setVM(jvm.vm());
    eng::EngineThreadQueue::shared().clear();

    eng::AudioEngine::shared().init(/*mute=*/true);
    eng::AudioEngine::shared().setRecorder([this](const eng::AudioEngine::Event& e) {
        // Gives texts such as "music Sounds/bg.wav loop"; an event with no file and no loop is
        // just its operation, "pause".
        std::string text = e.op;
        if (!e.file.empty()) text += " " + e.file;
        if (e.loop) text += " loop";
        sounds.push_back(text);
    });

    eng::Director::shared().reset();
    openWindow(768, 1024);

    // Game-wide state as a new process has it.
    dokkly::GameManager::sharedGameManager()->init();
    dokkly::KippoAdServiceX::sharedKippoAdServiceX()->NAS_Initialize();
    // Drops what the set-up itself caused, so a test's first take holds only its own calls, sounds
    // and log lines.
    forgetAll();
}

void GameFixture::TearDown() {
    eng::Director& director = eng::Director::shared();
    // The scenes go while their backend still exists, and the director lets go of the backend
    // before it is destroyed. The recorder and log sink below capture this fixture, so they must
    // be removed before it dies.
    director.reset();
    director.setBackend(nullptr);
    backend.reset();
    eng::NotificationCenter::shared().reset();
    eng::EngineThreadQueue::shared().clear();
    eng::AudioEngine::shared().setRecorder({});
    eng::java::setVM(nullptr);
    eng::setLogSink({});
    eng::setLogToStderr(true);
}

void GameFixture::loseRenderingContext() {
    // The textures are reloaded even when the backend reports no context lost.
    if (backend && backend->loseContext()) backend->contextRecreated();
    eng::TextureCache::shared().reloadAllTextures();
}

void GameFixture::openWindow(int width, int height, eng::Renderer::Kind kind) {
    eng::Director& director = eng::Director::shared();
    // Also called by tests to change the window's shape, so the director must drop its plain
    // pointer before the old backend is freed.
    director.setBackend(nullptr);
    backend.reset();
    backend = eng::Backend::createOffscreen(width, height, kind);
    ASSERT_TRUE(backend) << "no offscreen surface";
    director.setBackend(backend.get());
    director.setFrameSize({float(width), float(height)});
    // Needs the frame size set first, as the window size follows from it: a 1080 x 2400 frame has
    // a 1080 x 1920 window, giving 1024 / 1920.
    director.setContentScaleFactor(1024.0f / director.getWinSize().height);
    eng::FileUtils::shared().setResourceDirectory("Cross");
}

void GameFixture::step(double seconds) {
    // Rounded to the nearest frame, so a product just under a whole number does not lose one: 0.3
    // s is 18 frames.
    frames(static_cast<int>(std::lround(seconds * 60)));
}

void GameFixture::frames(int count) {
    eng::Director::shared().stepFrames(count);
}

void GameFixture::tap(eng::Vec2 p) {
    // Press and release are handled in separate frames, so a tap takes two.
    eng::Director::shared().queueTouch(eng::TouchPhase::Began, 0, p);
    frames(1);
    eng::Director::shared().queueTouch(eng::TouchPhase::Ended, 0, p);
    frames(1);
}

void GameFixture::tapNode(const eng::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(centreOf(node));
}

void GameFixture::touch(eng::TouchPhase phase, eng::Vec2 p, int finger) {
    eng::Director::shared().queueTouch(phase, finger, p);
    frames(1);
}

void GameFixture::drag(eng::Vec2 from, eng::Vec2 to, int moves) {
    touch(eng::TouchPhase::Began, from);
    // Evenly spaced, the last one exactly at the end point: four moves from x = 0 to 100 visit 25,
    // 50, 75 and 100. With no moves only the press and release are sent.
    for (int i = 1; i <= moves; ++i) {
        touch(eng::TouchPhase::Moved, from + (to - from) * (float(i) / float(moves)));
    }
    touch(eng::TouchPhase::Ended, to);
}

void GameFixture::key(eng::Key k) {
    eng::Director::shared().queueKey(k);
    frames(1);
}

// Leaves the screen by the home button or the back key and checks that nothing keeps it alive. The
// caller must hand over its last reference, since the count is expected to be 1, the parameter's
// own.
void GameFixture::leaveAndForget(eng::Ref<dokkly::BaseScene> screen, bool home,
                                 const std::string& next) {
    ASSERT_TRUE(screen);
    if (home) {
        // The column opens in 0.3 s.
        tapNode(screen->getMenuButton());
        step(0.3);
        tapNode(screen->getHomeButton());
    } else {
        key(eng::Key::Back);
    }
    step(1);
    // Checked before the name, because during a transition the running scene is the transition
    // itself.
    ASSERT_FALSE(inTransition());
    ASSERT_EQ(runningName(), next);
    EXPECT_EQ(actionsIn(screen.get()), 0u);
    EXPECT_EQ(screen->refCount(), 1);
    // With the count at 1 this destroys the screen; the frames that follow then run without it, so
    // a leftover callback would have its chance to fire.
    screen = nullptr;
    step(3);
}

void GameFixture::runScene(eng::Ref<eng::Scene> scene) {
    ASSERT_TRUE(scene);
    eng::Director::shared().runWithScene(scene.get());
    frames(1);
}

std::string GameFixture::runningName() const {
    eng::Scene* scene = eng::Director::shared().getRunningScene();
    return scene ? scene->name() : "";
}

bool GameFixture::inTransition() const {
    eng::Scene* scene = eng::Director::shared().getRunningScene();
    return scene && scene->isTransition();
}

std::vector<std::string> GameFixture::takeCalls() {
    std::vector<std::string> out;
    for (const auto& call : jvm.calls()) out.push_back(describe(call));
    jvm.clearCalls();
    return out;
}

std::vector<std::string> GameFixture::takeSounds() {
    return std::exchange(sounds, {});
}

std::vector<std::string> GameFixture::takeLog() {
    return std::exchange(logLines, {});
}

// Discards all three records at once, for a test that wants to look only at what comes next.
void GameFixture::forgetAll() {
    jvm.clearCalls();
    sounds.clear();
    logLines.clear();
}

}  // namespace gametest
