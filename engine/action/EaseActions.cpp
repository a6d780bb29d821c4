/*
 * Builds eased actions and drives the action each one wraps. The factories check a rate or period
 * where the curve has one, init copies the given action and takes over its duration, and each
 * update turns plain progress into eased progress for that copy. Start and stop are passed on as
 * well, so the copy can read its start values before its first update.
 */
#include "engine/action/EaseActions.h"

#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Testing !(rate > 0) also catches NaN, which fails every comparison; rate <= 0 would let it
// through to std::pow.
float checkedRate(float rate) {
    if (!(rate > 0) || !std::isfinite(rate)) {
        log("Ease: rate %g taken as 1", static_cast<double>(rate));
        return 1;
    }
    return rate;
}

// A period of 0 would make the argument of the sine infinite and the eased progress NaN.
float checkedPeriod(float period) {
    if (!(period > 0) || !std::isfinite(period)) {
        log("Ease: elastic period %g taken as %g", static_cast<double>(period),
            static_cast<double>(easing::kDefaultElasticPeriod));
        return easing::kDefaultElasticPeriod;
    }
    return period;
}

}  // namespace

bool ActionEase::init(Ref<ActionInterval> action, float param) {
    if (!action) {
        log("Ease: no action to ease");
        return false;
    }
    inner_ = refCast<ActionInterval>(action->copy());
    if (!inner_) return false;
    // Taken from inner_, so it must be set again if inner_ is ever replaced.
    stepsInto_ = inner_.get();
    param_ = param;
    setDuration(inner_->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// With EaseIn at rate 2, t = 0.5 reaches the inner action as 0.25, or as 0.75 when mirrored. Back
// and elastic curves may pass values below 0 or above 1.
void ActionEase::update(float t) {
    inner_->update(easedAt(t));
}

Ref<EaseIn> EaseIn::create(Ref<ActionInterval> action, float rate) {
    return makeObject<EaseIn>(std::move(action), checkedRate(rate));
}

Ref<EaseOut> EaseOut::create(Ref<ActionInterval> action, float rate) {
    return makeObject<EaseOut>(std::move(action), checkedRate(rate));
}

Ref<EaseInOut> EaseInOut::create(Ref<ActionInterval> action, float rate) {
    return makeObject<EaseInOut>(std::move(action), checkedRate(rate));
}

// These curves take no parameter, so param_ is 0 and is never read by them.
#define ENG_DEFINE_EASE(Name)                             \
    Ref<Name> Name::create(Ref<ActionInterval> action) {  \
        return makeObject<Name>(std::move(action), 0.0f); \
    }

ENG_DEFINE_EASE(EaseSineIn)
ENG_DEFINE_EASE(EaseSineOut)
ENG_DEFINE_EASE(EaseSineInOut)
ENG_DEFINE_EASE(EaseExponentialIn)
ENG_DEFINE_EASE(EaseExponentialOut)
ENG_DEFINE_EASE(EaseBackIn)
ENG_DEFINE_EASE(EaseBackOut)
ENG_DEFINE_EASE(EaseBackInOut)
ENG_DEFINE_EASE(EaseBounceIn)
ENG_DEFINE_EASE(EaseBounceOut)
ENG_DEFINE_EASE(EaseBounceInOut)

#undef ENG_DEFINE_EASE

Ref<EaseElasticIn> EaseElasticIn::create(Ref<ActionInterval> action, float period) {
    return makeObject<EaseElasticIn>(std::move(action), checkedPeriod(period));
}

Ref<EaseElasticOut> EaseElasticOut::create(Ref<ActionInterval> action, float period) {
    return makeObject<EaseElasticOut>(std::move(action), checkedPeriod(period));
}

}  // namespace eng
