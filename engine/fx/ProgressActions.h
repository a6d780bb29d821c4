// ProgressTo and ProgressFromTo: interval actions that drive a ProgressBar's percentage.
//
// Run on any other node they log a line once per start and do nothing (they still take their
// time, so a sequence around them keeps its timing).
//
// Depends on: action/Action (ActionInterval), fx/ProgressBar.
#pragma once

#include "engine/action/Action.h"

namespace eng {

class ProgressBar;

// From the bar's percentage when the action starts to `percent`. A bar that already stands at
// 100 starts again from 0, so a repeated progress-to 100 sweeps anew each time.
class ProgressTo : public ActionInterval {
public:
    static Ref<ProgressTo> create(float duration, float percent);
    bool init(float duration, float percent);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;

private:
    ProgressBar* bar_ = nullptr;
    float to_ = 0, from_ = 0;
};

// From `fromPercent` to `toPercent`; its reverse runs the other way.
class ProgressFromTo : public ActionInterval {
public:
    static Ref<ProgressFromTo> create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    ProgressBar* bar_ = nullptr;
    float from_ = 0, to_ = 0;
};

}  // namespace eng
