// The kinds of scene transition the game uses. Each is created with its duration (seconds) and
// the incoming scene and handed to Director::replaceScene; see TransitionScene for what happens
// to the two scenes. A null incoming scene gives an empty Ref (logged).
//
//   TransitionFade               the outgoing scene fades into a colour, the incoming one out of it
//   TransitionCrossFade          the outgoing scene fades away over the incoming one
//   TransitionMoveInL / R        the incoming scene slides in from the left / right edge over the
//                                outgoing one, slowing down as it arrives
//   TransitionFlipX              horizontal zoom-flip: the outgoing scene turns away about the
//                                vertical centre line while shrinking to half size, then the
//                                incoming one turns in while growing back
//   TransitionProgressRadialCCW  the outgoing scene is wiped away by a hand turning
//                                counter-clockwise from twelve o'clock, uncovering the incoming one
//
// Cross-fade and radial wipe draw the outgoing scene into a window-sized render target each frame.
//
// Depends on: TransitionScene, ProgressBar, Sprite, Renderer, Texture.
#pragma once

#include "engine/base/Color.h"
#include "engine/fx/TransitionScene.h"

namespace eng {

class ProgressBar;
class Sprite;
class Texture;

class TransitionFade : public TransitionScene {
public:
    // Through black.
    static Ref<TransitionFade> create(float duration, Ref<Scene> incoming);
    static Ref<TransitionFade> create(float duration, Ref<Scene> incoming, Color3B color);
    bool init(float duration, Ref<Scene> incoming, Color3B color);
    Color3B getFadeColor() const { return color_; }

protected:
    void drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t, Scene* out,
                    Scene* in) override;

private:
    Color3B color_ = Color3B::black();
};

class TransitionCrossFade : public TransitionScene {
public:
    static Ref<TransitionCrossFade> create(float duration, Ref<Scene> incoming);
    bool init(float duration, Ref<Scene> incoming) {
        return initWithDuration(duration, std::move(incoming));
    }
    ~TransitionCrossFade() override;

protected:
    void drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t, Scene* out,
                    Scene* in) override;

private:
    Ref<Texture> target_;
};

class TransitionMoveInL : public TransitionScene {
public:
    static Ref<TransitionMoveInL> create(float duration, Ref<Scene> incoming);
    bool init(float duration, Ref<Scene> incoming) {
        return initWithDuration(duration, std::move(incoming));
    }

protected:
    void drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t, Scene* out,
                    Scene* in) override;
    // Where the incoming scene starts, as a fraction of the window width (-1: left of it).
    virtual float startSide() const { return -1; }
};

class TransitionMoveInR : public TransitionMoveInL {
public:
    static Ref<TransitionMoveInR> create(float duration, Ref<Scene> incoming);

protected:
    float startSide() const override { return 1; }
};

class TransitionFlipX : public TransitionScene {
public:
    static Ref<TransitionFlipX> create(float duration, Ref<Scene> incoming);
    bool init(float duration, Ref<Scene> incoming) {
        return initWithDuration(duration, std::move(incoming));
    }

    // The scale (x, y) the visible scene is drawn with at progress t, about the window centre;
    // the outgoing scene shows while t < 0.5.
    static Vec2 scaleAt(float t);

protected:
    void drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t, Scene* out,
                    Scene* in) override;
};

class TransitionProgressRadialCCW : public TransitionScene {
public:
    static Ref<TransitionProgressRadialCCW> create(float duration, Ref<Scene> incoming);
    bool init(float duration, Ref<Scene> incoming) {
        return initWithDuration(duration, std::move(incoming));
    }
    ~TransitionProgressRadialCCW() override;

protected:
    void drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t, Scene* out,
                    Scene* in) override;

private:
    Ref<Texture> target_;
    Ref<ProgressBar> wipe_;
};

}  // namespace eng
