// Composite actions: Sequence (steps one after another), Spawn (steps at the same time), Repeat
// (a step N times) and RepeatForever.
//
// Timing: a step that ends inside a frame hands the rest of that frame's time to the next step
// (or the next iteration), and zero-duration steps run in order within the same frame; so a
// 0.3 s move followed by a 0.2 s move ends after exactly 0.5 s, and repeating a sequence that
// ends on a call makes exactly one call per iteration. A composite keeps its own copies of the
// steps it is made of (changing or running a step afterwards does not affect it), so one step
// may be used in many composites. Each composite's reverse runs the reversed steps backwards.
//
// Depends on: Action, IntervalActions (DelayTime, to line up a spawn's reverse).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

// Runs its steps one after the other. Missing steps (empty Refs, e.g. a failed factory) are left
// out with a log line; an empty sequence takes no time.
class Sequence : public ActionInterval {
public:
    static Ref<Sequence> create(std::initializer_list<Ref<FiniteTimeAction>> steps);
    static Ref<Sequence> create(const std::vector<Ref<FiniteTimeAction>>& steps);
    bool init(const std::vector<Ref<FiniteTimeAction>>& steps);

    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    void update(float t) override { seekForward(t); }
    Ref<Action> clone() const override;
    // Empty when a step has no reverse.
    Ref<FiniteTimeAction> reverse() const override;

    size_t getStepCount() const { return steps_.size(); }

private:
    // The step that is running (started, not yet stopped), or null. Ahead of the steps, so that
    // a frame that only advances the running step reads the sequence's first cache line.
    FiniteTimeAction* current_ = nullptr;
    size_t index_ = 0;
    std::vector<Ref<FiniteTimeAction>> steps_;
};

// Runs its steps together; it lasts as long as the longest one.
class Spawn : public ActionInterval {
public:
    static Ref<Spawn> create(std::initializer_list<Ref<FiniteTimeAction>> steps);
    static Ref<Spawn> create(const std::vector<Ref<FiniteTimeAction>>& steps);
    bool init(const std::vector<Ref<FiniteTimeAction>>& steps);

    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    void update(float t) override { seekForward(t); }
    Ref<Action> clone() const override;
    // The reversed steps, each ending together with the longest (shorter ones wait first).
    Ref<FiniteTimeAction> reverse() const override;

private:
    std::vector<Ref<FiniteTimeAction>> steps_;
    std::vector<bool> finished_;
};

// Runs a step `times` times (0 or less: not at all, in no time).
class Repeat : public ActionInterval {
public:
    static Ref<Repeat> create(Ref<FiniteTimeAction> action, int times);
    bool init(Ref<FiniteTimeAction> action, int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    double advance(double dt) override;
    void update(float t) override { seekForward(t); }
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

    // Iterations finished so far.
    int getCompleted() const { return completed_; }

private:
    Ref<FiniteTimeAction> inner_;
    int times_ = 0;
    int completed_ = 0;
    bool innerStarted_ = false;
};

// Runs a step again and again until it is stopped. It never finishes, so it cannot be a step of
// a composite. A step that takes no time runs once a frame.
class RepeatForever : public Action {
public:
    static Ref<RepeatForever> create(Ref<FiniteTimeAction> action);
    bool init(Ref<FiniteTimeAction> action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    Ref<Action> clone() const override;
    // Repeats the reverse of the step; empty when the step has none.
    Ref<RepeatForever> reverse() const;

    // Iterations finished so far.
    uint64_t getCompleted() const { return completed_; }

private:
    Ref<FiniteTimeAction> inner_;
    uint64_t completed_ = 0;
    uint32_t runs_ = 0;
    bool innerStarted_ = false;
};

}  // namespace eng
