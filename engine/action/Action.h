// Action: something a node does over time (move, fade, a sequence of steps ...), and the base
// classes of every timed action.
//
// An action runs on one target. The action manager calls startWithTarget once, then step(dt)
// every frame until isDone(), then stop(). Actions are templates as well as running objects:
// clone() gives a fresh copy that can run on another node.
//
// Time is stepped, not measured: elapsed time accumulates in double precision and an action
// counts as finished when it is within kActionTimeEpsilon of its duration, so 0.5 s takes exactly
// 30 steps of 1/60 s. An action that finishes inside a step reports the part of the step it did not
// need (its surplus); composites hand that surplus to the next step, so chained steps add up to
// exactly the sum of their durations.
//
// Depends on: base (Object, log). All calls belong to the engine thread.
#pragma once

#include <cstdint>

#include "engine/base/Object.h"

namespace eng {

class Node;

// Slack for deciding that stepped time has reached a duration (seconds).
inline constexpr double kActionTimeEpsilon = 1e-6;

class Action : public Object {
public:
    static constexpr int kNoTag = -1;

    // Binds the action to `target` and resets its progress. The target is not retained: the
    // action manager keeps the target alive while the action steps.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Ends the action; it no longer touches its target.
    virtual void stop() { target_ = nullptr; }
    // Advances the action by `dt` seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // A new, unstarted copy.
    virtual Ref<Action> clone() const = 0;

    // The node the action runs on, or null when it is not running.
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The action held by this one that its next step goes into (a composite's running or next
    // step, what a repeat or an ease wraps), or null. The action manager notes these to ask the
    // memory for them ahead of the next frame.
    Action* stepsInto() const { return stepsInto_; }

protected:
    Node* target_ = nullptr;
    // Only ever an action that this one holds, so it lives as long as this one.
    Action* stepsInto_ = nullptr;
    int tag_ = kNoTag;
};

// An action with a known duration (0 for instant actions). Everything that can be a step of a
// sequence, a spawn or a repeat is one.
class FiniteTimeAction : public Action {
public:
    // Seconds.
    float getDuration() const { return duration_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) final { advance(dt); }
    bool isDone() const override { return done_; }

    // Advances by `dt` seconds. Returns the surplus: the part of `dt` left over when the action
    // finished during this call (it may be a hair below zero when the end was reached within
    // kActionTimeEpsilon; callers pass it on unchanged so no time is lost or gained), or 0 while
    // the action still runs. Actions that call game code (calls, composites holding them) may be
    // stopped or restarted by that code in the middle of the call; they return at once then.
    virtual double advance(double dt) = 0;

    // The action that undoes this one, unstarted. "By" actions, instant actions and composites
    // have one; the others log a line and return an empty Ref.
    virtual Ref<FiniteTimeAction> reverse() const;

    // clone(), typed.
    Ref<FiniteTimeAction> copy() const;

protected:
    // Sets the duration; a negative or non-finite one is logged and taken as 0.
    void setDuration(float seconds);
    // Logs that this action has no reverse and returns an empty Ref.
    Ref<FiniteTimeAction> noReverse(const char* name) const;
    // Changes whenever the action is started or stopped: code that runs game code in the middle
    // of an advance compares it before and after to notice that it was stopped meanwhile.
    uint32_t runCount() const { return runs_; }

    float duration_ = 0;
    bool done_ = false;

private:
    uint32_t runs_ = 0;
};

// An action that takes time: its state is a function of its progress t, the elapsed time over
// the duration (0 at the start, 1 at the end; eases may pass values a little outside 0-1).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Steps elapsed time, calls update(t) with t clamped to 0-1, and update(1) exactly once at
    // the end.
    double advance(double dt) override;
    // Puts the target into the state for progress `t`. Composites follow t forward only (they
    // cannot take back a step that has run).
    virtual void update(float t) = 0;

    // Seconds since the start.
    double getElapsed() const { return elapsed_; }

protected:
    // For composites: advances to progress `t` if that lies ahead; t >= 1 runs to the end.
    void seekForward(float t);

    double elapsed_ = 0;
};

// An action that takes no time: it does its work on the first advance and is done.
class ActionInstant : public FiniteTimeAction {
public:
    double advance(double dt) override;

protected:
    // The work. The target may be removed (even destroyed with the last step) by it, so it must
    // not touch the target afterwards.
    virtual void execute() = 0;
};

}  // namespace eng
