/*
 * Carries out the sprite mirroring and frame animation actions. Both find their sprite through
 * asSprite, and a target of another kind turns them into no-ops. Animate looks the sprite up once
 * in startWithTarget, so that call has to come before update has any effect. From then on update
 * maps progress to a frame index through frameAt and hands the texture to show, touching the
 * sprite only when the index changes. stop drops the sprite and the saved picture.
 */
#include "engine/action/SpriteActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {
namespace {

// A null target gives null without a log line. The log key contains the action name, so FlipX and
// Animate each get their own line.
Sprite* asSprite(Node* target, const char* action) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite && target)
        logOnce(std::string(action) + " not a sprite", "%s: the node is not a sprite", action);
    return sprite;
}

}  // namespace

// --- FlipX --------------------------------------------------------------------------------

Ref<FlipX> FlipX::create(bool flip) {
    return makeObject<FlipX>(flip);
}

bool FlipX::init(bool flip) {
    flip_ = flip;
    return true;
}

Ref<Action> FlipX::clone() const {
    return create(flip_);
}

Ref<FiniteTimeAction> FlipX::reverse() const {
    return create(!flip_);
}

void FlipX::execute() {
    if (Sprite* sprite = asSprite(target_, "FlipX")) sprite->setFlipX(flip_);
}

// --- Animate ------------------------------------------------------------------------------

Ref<Animate> Animate::create(const std::vector<std::string>& files, float delayPerFrame,
                             bool restoreOriginalFrame) {
    std::vector<Ref<Texture>> frames;
    frames.reserve(files.size());
    for (const auto& file : files) frames.push_back(TextureCache::shared().addImage(file));
    return makeObject<Animate>(frames, delayPerFrame, restoreOriginalFrame);
}

Ref<Animate> Animate::createWithTextures(const std::vector<Ref<Texture>>& frames,
                                         float delayPerFrame, bool restoreOriginalFrame) {
    return makeObject<Animate>(frames, delayPerFrame, restoreOriginalFrame);
}

bool Animate::init(const std::vector<Ref<Texture>>& frames, float delayPerFrame,
                   bool restoreOriginalFrame) {
    if (frames.empty()) {
        log("Animate: no frames");
        return false;
    }
    // A null entry becomes an empty texture and keeps its slot, so the timing of the other frames
    // does not shift.
    for (const auto& frame : frames) frames_.push_back(frame ? frame : Texture::createEmpty());
    setDuration(delayPerFrame * static_cast<float>(frames_.size()));
    delay_ = frames_.size() ? duration_ / static_cast<float>(frames_.size()) : 0;
    restore_ = restoreOriginalFrame;
    return true;
}

size_t Animate::frameAt(float t, size_t count) {
    if (count == 0 || t <= 0) return 0;
    // A hair of slack: at exactly k / count of stepped time the frame k shows, not k - 1.
    auto index = static_cast<size_t>(std::floor(static_cast<double>(t) * count + 1e-4));
    // The slack can push the index past the end: with 4 frames, t = 0.99999 gives 3.99996 +
    // 0.0001, floor 4, which is cut to 3.
    return std::min(index, count - 1);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = asSprite(target, "Animate");
    original_ = sprite_ ? Ref<Texture>(sprite_->getTexture()) : Ref<Texture>();
    // Makes the first update set its frame even if shown_ still holds the same index from an
    // earlier run.
    showing_ = false;
}

void Animate::stop() {
    sprite_ = nullptr;
    original_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!sprite_) return;
    if (t >= 1.0f) {
        if (restore_) {
            sprite_->setTexture(original_.get());
        } else {
            show(frames_.back().get());
        }
        // The sprite may now show something other than frame shown_, so an update that follows
        // without a new start must set its frame again.
        showing_ = false;
        return;
    }
    size_t index = frameAt(t, frames_.size());
    if (showing_ && index == shown_) return;
    show(frames_[index].get());
    shown_ = index;
    showing_ = true;
}

void Animate::show(Texture* frame) {
    // A frame whose picture is missing (empty) leaves the previous picture up: the sprite keeps
    // showing something, at its size.
    if (frame && !frame->empty()) sprite_->setTexture(frame);
}

Ref<Action> Animate::clone() const {
    return createWithTextures(frames_, delay_, restore_);
}

Ref<FiniteTimeAction> Animate::reverse() const {
    std::vector<Ref<Texture>> backwards(frames_.rbegin(), frames_.rend());
    return createWithTextures(backwards, delay_, restore_);
}

}  // namespace eng
