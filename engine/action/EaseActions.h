// Ease actions: an interval action played along an easing curve (engine/action/Easing.h).
//
// An ease takes its own copy of the action it wraps and lasts as long as it. Its reverse eases
// the reversed action along the mirrored curve (1 - f(1 - t)), so the reverse of an ease plays
// the same motion backwards and the reverse of the reverse is the original. An ease of a
// composite (a sequence ...) follows the curve forward only: where a curve turns back, the
// composite holds its place.
//
// Depends on: Action, Easing.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/Easing.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    // Wraps a copy of `action`; fails (with a log line) without one. `param` is the curve's rate
    // or period, where it has one.
    bool init(Ref<ActionInterval> action, float param);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // The eased progress for progress t.
    float easedAt(float t) const { return mirrored_ ? 1.0f - curve(1.0f - t) : curve(t); }
    ActionInterval* getInner() const { return inner_.get(); }
    float getParam() const { return param_; }

protected:
    virtual float curve(float t) const = 0;

    Ref<ActionInterval> inner_;
    float param_ = 0;
    bool mirrored_ = false;
};

// clone() and reverse() for each kind of ease.
template <class Self>
class EaseOf : public ActionEase {
public:
    Ref<Action> clone() const override { return make(inner_, mirrored_); }
    Ref<FiniteTimeAction> reverse() const override {
        Ref<ActionInterval> r = refCast<ActionInterval>(inner_->reverse());
        if (!r) return {};
        return make(r, !mirrored_);
    }

private:
    Ref<Self> make(Ref<ActionInterval> inner, bool mirrored) const {
        Ref<Self> e = makeObject<Self>(std::move(inner), param_);
        if (e) e->mirrored_ = mirrored;
        return e;
    }
};

// Curves with a rate: in t^rate, out t^(1/rate), in-out both halves. A rate that is not
// positive is logged and taken as 1 (no easing).
class EaseIn : public EaseOf<EaseIn> {
public:
    static Ref<EaseIn> create(Ref<ActionInterval> action, float rate);

protected:
    float curve(float t) const override { return easing::in(t, param_); }
};

class EaseOut : public EaseOf<EaseOut> {
public:
    static Ref<EaseOut> create(Ref<ActionInterval> action, float rate);

protected:
    float curve(float t) const override { return easing::out(t, param_); }
};

class EaseInOut : public EaseOf<EaseInOut> {
public:
    static Ref<EaseInOut> create(Ref<ActionInterval> action, float rate);

protected:
    float curve(float t) const override { return easing::inOut(t, param_); }
};

#define ENG_DECLARE_EASE(Name, function)                                    \
    class Name : public EaseOf<Name> {                                      \
    public:                                                                 \
        static Ref<Name> create(Ref<ActionInterval> action);                \
                                                                            \
    protected:                                                              \
        float curve(float t) const override { return easing::function(t); } \
    };

ENG_DECLARE_EASE(EaseSineIn, sineIn)
ENG_DECLARE_EASE(EaseSineOut, sineOut)
ENG_DECLARE_EASE(EaseSineInOut, sineInOut)
ENG_DECLARE_EASE(EaseExponentialIn, exponentialIn)
ENG_DECLARE_EASE(EaseExponentialOut, exponentialOut)
ENG_DECLARE_EASE(EaseBackIn, backIn)
ENG_DECLARE_EASE(EaseBackOut, backOut)
ENG_DECLARE_EASE(EaseBackInOut, backInOut)
ENG_DECLARE_EASE(EaseBounceIn, bounceIn)
ENG_DECLARE_EASE(EaseBounceOut, bounceOut)
ENG_DECLARE_EASE(EaseBounceInOut, bounceInOut)

#undef ENG_DECLARE_EASE

// Elastic curves with a period (in units of the duration; 0.3 when not given). A period that is
// not positive is logged and taken as 0.3.
class EaseElasticIn : public EaseOf<EaseElasticIn> {
public:
    static Ref<EaseElasticIn> create(Ref<ActionInterval> action,
                                     float period = easing::kDefaultElasticPeriod);

protected:
    float curve(float t) const override { return easing::elasticIn(t, param_); }
};

class EaseElasticOut : public EaseOf<EaseElasticOut> {
public:
    static Ref<EaseElasticOut> create(Ref<ActionInterval> action,
                                      float period = easing::kDefaultElasticPeriod);

protected:
    float curve(float t) const override { return easing::elasticOut(t, param_); }
};

}  // namespace eng
