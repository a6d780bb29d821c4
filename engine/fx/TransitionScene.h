// TransitionScene: a scene that plays the change from the running scene to a new one.
//
// Given to Director::replaceScene, a transition takes over the scene it replaces (the outgoing
// scene) and brings in its incoming scene. When the transition starts running, the incoming
// scene gets onEnter (its actions and callbacks start then); both scenes keep running their
// actions while the transition lasts, and the transition draws them (each kind in its own way).
// No touch or key reaches either scene meanwhile (the director blocks input while the running
// scene is a transition). When the duration is over, the outgoing scene gets onExit and cleanup
// and is released, and the incoming scene becomes the running scene at the next frame (and then
// gets onEnterTransitionDidFinish from the director).
//
// Replaced before it is over: by a plain scene, the transition exits and cleans up both of its
// scenes; by another transition, it becomes that transition's outgoing scene and goes on
// drawing (and, once its time is up, shows only its incoming scene) until the new one ends.
//
// Depends on: Scene, Director, Renderer. Engine thread only.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    // `duration` in seconds (negative or NaN counts as 0); `incoming` is retained. A null
    // incoming scene fails (logged).
    bool initWithDuration(float duration, Ref<Scene> incoming);
    ~TransitionScene() override;

    bool isTransition() const override { return true; }
    // The incoming scene's name: the screen that is starting.
    std::string name() const override;

    float getDuration() const { return duration_; }
    Scene* getIncomingScene() const { return in_.get(); }
    Scene* getOutgoingScene() const { return out_.get(); }
    bool isFinished() const { return finished_; }
    // 0 at the start to 1 at the end.
    float progress() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    // Draws both scenes at progress `t` (0-1). `out` may be null (nothing was running).
    virtual void drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t, Scene* out,
                            Scene* in) = 0;

private:
    void finish();

    Ref<Scene> in_;
    Ref<Scene> out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace eng
