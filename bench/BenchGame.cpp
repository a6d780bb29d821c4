/*
 * Runs the game inside the benchmark process and feeds it input frame by frame. The constructor
 * points process-wide singletons (Java VM, thread queue, audio, files, director) at objects this
 * world owns, and the destructor detaches them again, so two worlds must not be alive at once.
 * Input methods queue an event on the shared director and then step a frame to have it handled.
 * Check ok() before running a scene.
 */
#include "BenchGame.h"

#include <cmath>
#include <cstdlib>

#include "ads/KippoAdServiceX.h"
#include "desktop/PlatformSide.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/java/Java.h"
#include "engine/res/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "frame/GameManager.h"

namespace dokkly::bench {

std::string resourcesDir() {
    // A variable that is set but empty counts as unset, so the built-in path is used.
    if (const char* env = std::getenv("DOKKLY_RESOURCES"); env && *env) return env;
    return DOKKLY_BENCH_RESOURCES;
}

GameWorld::GameWorld(int width, int height, eng::Renderer::Kind kind)
    : width_(width), height_(height) {
    eng::setLogToStderr(false);
    platform_ = std::make_unique<desktop::PlatformSide>(jvm_, desktop::PlatformSide::Settings{});
    eng::java::setVM(jvm_.vm());
    eng::EngineThreadQueue::shared().clear();
    eng::AudioEngine::shared().init(/*mute=*/true);
    eng::FileUtils::shared().setContentRoot(resourcesDir());
    eng::FileUtils::shared().setResourceDirectory("Cross");

    eng::Director& director = eng::Director::shared();
    director.reset();
    backend_ = eng::Backend::createOffscreen(width, height, kind);
    // Without a surface the game manager and the ads stay uninitialised, and ok() returns false.
    if (!backend_) return;
    director.setBackend(backend_.get());
    director.setFrameSize({float(width), float(height)});
    // Only the height decides the scale: 800 pixels give 1.28, 1024 give 1.
    director.setContentScaleFactor(1024.0f / float(height));

    GameManager::sharedGameManager()->init();
    KippoAdServiceX::sharedKippoAdServiceX()->NAS_Initialize();
}

GameWorld::~GameWorld() {
    eng::Director& director = eng::Director::shared();
    // The director holds a plain pointer to the backend, so scenes go first, then the pointer,
    // then the backend itself.
    director.reset();
    director.setBackend(nullptr);
    backend_.reset();
    eng::NotificationCenter::shared().reset();
    eng::EngineThreadQueue::shared().clear();
    eng::java::setVM(nullptr);
}

void GameWorld::run(eng::Ref<eng::Scene> scene, double seconds) {
    if (!scene) return;
    eng::Director::shared().runWithScene(scene.get());
    step(seconds);
}

void GameWorld::step(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.008 s (0.48 of a frame) gives
    // none.
    eng::Director::shared().stepFrames(int(std::lround(seconds * 60)));
}

void GameWorld::tap(float fx, float fy) {
    eng::Vec2 p{fx * float(width_), fy * float(height_)};
    eng::Director::shared().queueTouch(eng::TouchPhase::Began, 0, p);
    eng::Director::shared().stepFrames(1);
    eng::Director::shared().queueTouch(eng::TouchPhase::Ended, 0, p);
    eng::Director::shared().stepFrames(1);
}

void GameWorld::drag(float fx1, float fy1, float fx2, float fy2, int moves) {
    eng::Director& director = eng::Director::shared();
    eng::Vec2 from{fx1 * float(width_), fy1 * float(height_)};
    eng::Vec2 to{fx2 * float(width_), fy2 * float(height_)};
    director.queueTouch(eng::TouchPhase::Began, 0, from);
    director.stepFrames(1);
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves the finger is at 1/4, 1/2, 3/4 and exactly `to`. Zero moves skip the loop,
        // so nothing is divided by zero.
        director.queueTouch(eng::TouchPhase::Moved, 0, from.lerp(to, float(i) / float(moves)));
        director.stepFrames(1);
    }
    director.queueTouch(eng::TouchPhase::Ended, 0, to);
    director.stepFrames(1);
}

void GameWorld::key(eng::Key key) {
    eng::Director::shared().queueKey(key);
    eng::Director::shared().stepFrames(1);
}

}  // namespace dokkly::bench
