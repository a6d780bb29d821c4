/*
 * Runs the game frame by frame and decides which scene is current. Each drawFrame drains the
 * engine thread's queue, carries out a pending scene change, dispatches touches, steps actions and
 * then the scheduler, and draws last. replaceScene only stores its scene in next_, so a callback
 * can ask for a change without its own scene being torn down under it. sceneEpoch_ rises with each
 * switch and goes to the input code along with the running scene.
 */
#include "engine/scene/Director.h"

#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/res/Texture.h"
#include "engine/scene/Scheduler.h"

namespace eng {

Director& Director::shared() {
    // Allocated and never deleted, so it stays usable while other statics are destroyed at exit.
    static Director* director = new Director();
    return *director;
}

void Director::setBackend(Backend* backend) {
    backend_ = backend;
    if (backend_) setFrameSize(backend_->frameSize());
}

Renderer* Director::getRenderer() const {
    return backend_ ? &backend_->renderer() : nullptr;
}

void Director::setFrameSize(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        log("Director: frame size %.0f x %.0f refused", pixels.width, pixels.height);
        return;
    }
    frameSize_ = pixels;
    gameArea_ = GameArea::of(int(std::lround(pixels.width)), int(std::lround(pixels.height)));
    hasView_ = true;
}

void Director::queueFrameTouch(TouchPhase phase, int id, Vec2 topLeftPixels) {
    bool inArea = gameArea_.containsFramePixels(topLeftPixels);
    // Touches outside the game area are queued too, flagged by inArea, and not dropped here.
    input_.queueTouch(phase, id, gameArea_.windowPointFromFramePixels(topLeftPixels), inArea);
}

void Director::setContentScaleFactor(float factor) {
    if (!(factor > 0) || !std::isfinite(factor)) {
        log("Director: content scale factor %g refused", double(factor));
        return;
    }
    // Textures own the factor: their size in points is their pixel size divided by it.
    Texture::setContentScaleFactor(factor);
}

float Director::getContentScaleFactor() const {
    return Texture::contentScaleFactor();
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0)) {
        log("Director: frame interval %g refused", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::runWithScene(Ref<Scene> scene) {
    if (running_ || next_) log("Director: runWithScene with a scene already running; replacing it");
    replaceScene(std::move(scene));
}

void Director::replaceScene(Ref<Scene> scene) {
    if (!scene) {
        log("Director: replaceScene with no scene ignored");
        return;
    }
    if (scene.get() == running_.get()) {
        log("Director: replaceScene with the running scene ignored");
        return;
    }
    // A second request before the next frame replaces the first, whose scene is then never
    // entered.
    next_ = std::move(scene);
}

void Director::switchScene() {
    Ref<Scene> incoming = std::move(next_);
    Ref<Scene> outgoing = std::move(running_);
    running_ = incoming;
    ++sceneEpoch_;
    // When a transition comes in, the outgoing scene is neither exited nor cleaned up here.
    if (outgoing && !incoming->isTransition()) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    // A scene that is already running is not entered a second time.
    if (!incoming->isRunning()) {
        // Set only for the length of onEnter, so the incoming scene can find out which one it
        // follows.
        previous_ = outgoing;
        incoming->onEnter();
        previous_ = nullptr;
        if (sceneStarted_) sceneStarted_(incoming->name(), incoming.get());
    }
    // The incoming scene may have been replaced again from inside its own onEnter.
    if (running_ == incoming && !incoming->isTransition()) incoming->onEnterTransitionDidFinish();
    // `outgoing` goes here: a plain scene that nobody else holds is destroyed now.
}

bool Director::inputBlocked() const {
    return paused_ || !running_ || running_->isTransition();
}

void Director::pause() {
    if (paused_) return;
    // Touches under way are ended here, since inputBlocked() is true while paused.
    input_.cancelAllTouches(running_.get(), sceneEpoch_);
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::end() {
    ended_ = true;
}

void Director::drawFrame(double dt, bool draw) {
    // Catches NaN as well as negative steps.
    if (!(dt >= 0)) {
        log("Director: frame with dt %g stepped as 0", dt);
        dt = 0;
    }
    EngineThreadQueue::shared().drain();
    // Follows the drain, so a scene change requested by a queued task takes effect in this same
    // frame.
    if (next_) switchScene();
    input_.dispatch(running_.get(), sceneEpoch_, inputBlocked());
    if (!paused_) {
        ActionManager::shared().update(static_cast<float>(dt));
        Scheduler::shared().update(static_cast<float>(dt));
    }
    // Game time and the frame count advance even while paused; only actions and the scheduler
    // stand still.
    gameTime_ += dt;
    ++frames_;
    if (draw) drawScene();
}

void Director::drawScene() {
    if (!backend_) return;
    backend_->beginFrame();
    if (running_) running_->visit(backend_->renderer(), AffineTransform::identity());
    backend_->present();
}

void Director::stepFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) drawFrame(dt);
}

void Director::reset() {
    if (Ref<Scene> old = std::move(running_)) {
        old->onExit();
        old->cleanup();
    }
    next_ = nullptr;
    previous_ = nullptr;
    // Raised, not zeroed, so the number of an earlier scene is not used again.
    ++sceneEpoch_;
    ActionManager::shared().reset();
    Scheduler::shared().reset();
    input_.reset();
    paused_ = false;
    ended_ = false;
    gameTime_ = 0;
    frames_ = 0;
}

}  // namespace eng
