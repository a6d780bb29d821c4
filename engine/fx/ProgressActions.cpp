/*
 * Moves a ProgressBar's percentage in a straight line over an interval action's time.
 * startWithTarget looks up the bar and must run before update, which blends the two ends by t.
 * ProgressTo takes its starting value from the bar at each start, while ProgressFromTo keeps both
 * ends from init.
 */
#include "engine/fx/ProgressActions.h"

#include "engine/base/Log.h"
#include "engine/fx/ProgressBar.h"

namespace eng {

namespace {

// Null for a null target as well, but only a target of another type is logged.
ProgressBar* barOf(Node* target, const char* action) {
    auto* bar = dynamic_cast<ProgressBar*>(target);
    if (target && !bar) log("%s: the target is not a ProgressBar; nothing happens", action);
    return bar;
}

}  // namespace

Ref<ProgressTo> ProgressTo::create(float duration, float percent) {
    return makeObject<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    setDuration(duration);
    to_ = percent;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = barOf(target, "ProgressTo");
    from_ = bar_ ? bar_->getPercentage() : 0;
    // A bar at 100 sent to 50 therefore climbs from 0, showing 25 halfway, and does not sink.
    if (from_ >= 100) from_ = 0;
}

void ProgressTo::update(float t) {
    if (bar_ && getTarget()) bar_->setPercentage(from_ + (to_ - from_) * t);
}

Ref<Action> ProgressTo::clone() const {
    // from_ is not passed on, as the copy reads its own when started.
    return ProgressTo::create(duration_, to_);
}

Ref<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return makeObject<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    setDuration(duration);
    from_ = fromPercent;
    to_ = toPercent;
    return true;
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    bar_ = barOf(target, "ProgressFromTo");
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.5 sets 50.
    if (bar_ && getTarget()) bar_->setPercentage(from_ + (to_ - from_) * t);
}

Ref<Action> ProgressFromTo::clone() const {
    return ProgressFromTo::create(duration_, from_, to_);
}

Ref<FiniteTimeAction> ProgressFromTo::reverse() const {
    return ProgressFromTo::create(duration_, to_, from_);
}

}  // namespace eng
