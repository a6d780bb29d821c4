#include "engine/fx/TransitionScene.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace eng {

bool TransitionScene::initWithDuration(float duration, Ref<Scene> incoming) {
    if (!Scene::init()) return false;
    if (!incoming) {
        log("Transition: no incoming scene");
        return false;
    }
    if (incoming->isTransition()) log("Transition: the incoming scene is itself a transition");
    duration_ = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    in_ = std::move(incoming);
    return true;
}

TransitionScene::~TransitionScene() = default;

std::string TransitionScene::name() const {
    return in_ ? in_->name() : "Transition";
}

float TransitionScene::progress() const {
    if (finished_ || duration_ <= 0) return 1;
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    out_ = Director::shared().getPreviousScene();
    if (out_ == in_) {
        log("Transition: a scene cannot replace itself; showing it without the outgoing copy");
        out_ = nullptr;
    }
    if (in_ && !in_->isRunning()) in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // Stepped time: 0.5 s of 1/60 s frames ends on the 30th frame.
    if (elapsed_ >= duration_ - 1e-6) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    unscheduleUpdate();
    // The outgoing scene is done with for good.
    if (Ref<Scene> out = std::move(out_)) {
        out->onExit();
        out->cleanup();
    }
    Director& director = Director::shared();
    // Hand over to the incoming scene, unless this transition was replaced meanwhile (it then
    // shows the incoming scene until its replacement takes it down) or another scene is already
    // on its way.
    if (director.getRunningScene() == this && !director.getNextScene() && in_) {
        director.replaceScene(in_.get());
    }
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Taken down by the director: after finishing, the incoming scene is the running one and
    // stays; replaced mid-way, both scenes go with the transition.
    if (Ref<Scene> out = std::move(out_)) {
        out->onExit();
        out->cleanup();
    }
    if (Ref<Scene> in = std::move(in_)) {
        if (in.get() != Director::shared().getRunningScene() && in->isRunning()) {
            in->onExit();
            in->cleanup();
        }
    }
    finished_ = true;
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible() || !in_) return;
    AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    if (finished_) {
        in_->visit(renderer, toWorld);
        return;
    }
    drawScenes(renderer, toWorld, progress(), out_.get(), in_.get());
}

}  // namespace eng
