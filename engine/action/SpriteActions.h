// Actions on sprites: mirroring (FlipX) and frame animation (Animate).
//
// Both act on a Sprite target; on any other node they log a line (once) and do nothing.
//
// Depends on: Action, Sprite, TextureCache.
#pragma once

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/res/Texture.h"

namespace eng {

class Sprite;

// Mirrors the sprite left-right (true) or back (false). The reverse sets the other way.
class FlipX : public ActionInstant {
public:
    static Ref<FlipX> create(bool flip);
    bool init(bool flip);
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;

private:
    bool flip_ = true;
};

// Shows the frames in turn, `delayPerFrame` seconds each (the duration is frames x delay). Each
// frame swaps the sprite's texture in place (its rectangle and size stay). At the end the sprite
// shows the last frame, or, with `restoreOriginalFrame`, the picture it had when the animation
// started; a stopped animation leaves the frame it was showing. Repeated, an animation that
// restores goes back to its first picture at the end of each run.
class Animate : public ActionInterval {
public:
    // Frames from picture files, loaded through the texture cache now. A missing file (logged
    // once by the cache) still takes its turn, but leaves the previous picture up.
    static Ref<Animate> create(const std::vector<std::string>& files, float delayPerFrame,
                               bool restoreOriginalFrame = false);
    static Ref<Animate> createWithTextures(const std::vector<Ref<Texture>>& frames,
                                           float delayPerFrame, bool restoreOriginalFrame = false);
    // Fails (with a log line) without frames.
    bool init(const std::vector<Ref<Texture>>& frames, float delayPerFrame,
              bool restoreOriginalFrame);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ref<Action> clone() const override;
    // The frames backwards, with the same delay.
    Ref<FiniteTimeAction> reverse() const override;

    const std::vector<Ref<Texture>>& getFrames() const { return frames_; }
    float getDelayPerFrame() const { return delay_; }

    // The frame shown at progress t (0 <= t < 1) of `count` frames.
    static size_t frameAt(float t, size_t count);

private:
    void show(Texture* frame);

    std::vector<Ref<Texture>> frames_;
    float delay_ = 0;
    bool restore_ = false;
    Sprite* sprite_ = nullptr;
    Ref<Texture> original_;
    size_t shown_ = 0;
    bool showing_ = false;
};

}  // namespace eng
