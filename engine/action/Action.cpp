/*
 * Keeps the run state of timed and instant actions: starting clears progress, advance moves it on
 * and returns unused time, and a finished action hands the whole dt back. Intervals turn elapsed
 * time into update(t); instants call execute once.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    ++runs_;
}

void FiniteTimeAction::stop() {
    Action::stop();
    ++runs_;
}

Ref<FiniteTimeAction> FiniteTimeAction::reverse() const {
    return noReverse("this action");
}

Ref<FiniteTimeAction> FiniteTimeAction::copy() const {
    return refCast<FiniteTimeAction>(clone());
}

void FiniteTimeAction::setDuration(float seconds) {
    // Written as a negated test so that NaN, which fails every comparison, is caught too.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        log("Action: duration %g is not a time; taken as 0", static_cast<double>(seconds));
        seconds = 0;
    }
    duration_ = seconds;
}

Ref<FiniteTimeAction> FiniteTimeAction::noReverse(const char* name) const {
    log("Action: %s has no reverse", name);
    return {};
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

double ActionInterval::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // A zero duration ends here, before the division below.
    if (elapsed_ + kActionTimeEpsilon >= duration_) {
        // Set before update(1), so an advance made from inside it returns at once.
        done_ = true;
        update(1);
        // With duration 0.5, elapsed 0.51 returns 0.01.
        return elapsed_ - duration_;
    }
    update(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
    return 0;
}

void ActionInterval::seekForward(float t) {
    if (done_) return;
    // The end: run whatever is left (the overshoot is harmless, nothing follows).
    double to = t >= 1 ? std::max(elapsed_, static_cast<double>(duration_)) + 1.0
                       : static_cast<double>(t) * duration_;
    // An earlier t is ignored, since elapsed time cannot run backwards.
    if (to > elapsed_) advance(to - elapsed_);
}

double ActionInstant::advance(double dt) {
    if (done_) return dt;
    done_ = true;
    execute();
    return dt;
}

}  // namespace eng
