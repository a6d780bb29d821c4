/*
 * Combines finite actions into larger ones that run in order, side by side or repeatedly on one
 * target. Each composite works on its own copies of the actions it was given and drives them by
 * hand: start, advance until done, stop. Time passes down through advance(), which returns the
 * part of the frame that was not used, so that the next step or iteration can spend it at once.
 * Stepping can run game code that stops or restarts the composite, so the advancing loops remember
 * a run counter and leave when it has changed.
 */
#include "engine/action/Composites.h"

#include <algorithm>
#include <utility>

#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// Copies of the non-empty steps; logs the empty ones.
std::vector<Ref<FiniteTimeAction>> copySteps(const std::vector<Ref<FiniteTimeAction>>& steps,
                                             const char* owner) {
    // Copies give each place in the list its own state, so one action may be listed twice, or used
    // again by the caller, without the runs disturbing each other.
    std::vector<Ref<FiniteTimeAction>> copies;
    copies.reserve(steps.size());
    for (const auto& step : steps) {
        if (!step) {
            log("%s: a missing step is left out", owner);
            continue;
        }
        // A step whose copy comes back null is left out without a log line, so the result may be
        // shorter than the input.
        if (Ref<FiniteTimeAction> c = step->copy()) copies.push_back(std::move(c));
    }
    return copies;
}

// Stops a repeat's step if it has been started and not stopped since.
void stopStarted(FiniteTimeAction& step, bool& started) {
    if (!started) return;
    // Cleared before the call, so a stop that comes back in from the step's own stop finds nothing
    // left to do.
    started = false;
    step.stop();
}

// A frame that is thousands of iterations long is a stall, not a game frame: cap the work.
constexpr int kMaxIterationsPerStep = 10000;

}  // namespace

// --- Sequence -----------------------------------------------------------------------------

Ref<Sequence> Sequence::create(std::initializer_list<Ref<FiniteTimeAction>> steps) {
    return makeObject<Sequence>(std::vector<Ref<FiniteTimeAction>>(steps));
}

Ref<Sequence> Sequence::create(const std::vector<Ref<FiniteTimeAction>>& steps) {
    return makeObject<Sequence>(steps);
}

bool Sequence::init(const std::vector<Ref<FiniteTimeAction>>& steps) {
    steps_ = copySteps(steps, "Sequence");
    stepsInto_ = steps_.empty() ? nullptr : steps_.front().get();
    // Summed as double and rounded to float once, so that a long list does not gather a rounding
    // error per step.
    double total = 0;
    for (const auto& step : steps_) total += step->getDuration();
    setDuration(static_cast<float>(total));
    return true;
}

void Sequence::startWithTarget(Node* target) {
    // Restarting in mid-run: the step in progress is stopped before the base class takes the new
    // target. The exchange empties current_ first, so a nested stop cannot stop that step twice.
    if (FiniteTimeAction* step = std::exchange(current_, nullptr)) step->stop();
    ActionInterval::startWithTarget(target);
    index_ = 0;
    stepsInto_ = steps_.empty() ? nullptr : steps_.front().get();
}

void Sequence::stop() {
    if (FiniteTimeAction* step = std::exchange(current_, nullptr)) step->stop();
    ActionInterval::stop();
}

// With steps of 0.3 s and 0.5 s and a frame of 0.4 s, the first step hands back 0.1 s, the second
// starts and takes it, and the result is 0 because the sequence still runs.
double Sequence::advance(double dt) {
    if (done_ || !target_) return dt;
    elapsed_ += dt;
    const uint32_t run = runCount();
    Node* target = target_;
    double left = dt;
    for (;;) {
        FiniteTimeAction* step = current_;
        if (!step) {
            // Past the last step. An empty sequence gets here at once and hands back the whole
            // frame.
            if (index_ >= steps_.size()) break;
            step = steps_[index_].get();
            current_ = step;
            // A step starts only when its turn comes, so it sees the node as the steps before it
            // left it.
            step->startWithTarget(target);
        }
        left = step->advance(left);
        // The step ran game code that stopped (or restarted) this sequence: it is not ours now.
        if (runCount() != run) return 0;
        if (!step->isDone()) return 0;
        // Forgotten before it is stopped, so stopping the sequence from within this call does not
        // stop the step again.
        current_ = nullptr;
        step->stop();
        ++index_;
        stepsInto_ = index_ < steps_.size() ? steps_[index_].get() : nullptr;
    }
    done_ = true;
    return left;
}

Ref<Action> Sequence::clone() const {
    return create(steps_);
}

Ref<FiniteTimeAction> Sequence::reverse() const {
    std::vector<Ref<FiniteTimeAction>> reversed;
    reversed.reserve(steps_.size());
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        Ref<FiniteTimeAction> r = (*it)->reverse();
        // One step that cannot be reversed makes the whole reverse null; a partial one is never
        // returned.
        if (!r) return {};
        reversed.push_back(std::move(r));
    }
    return create(reversed);
}

// --- Spawn --------------------------------------------------------------------------------

Ref<Spawn> Spawn::create(std::initializer_list<Ref<FiniteTimeAction>> steps) {
    return makeObject<Spawn>(std::vector<Ref<FiniteTimeAction>>(steps));
}

Ref<Spawn> Spawn::create(const std::vector<Ref<FiniteTimeAction>>& steps) {
    return makeObject<Spawn>(steps);
}

bool Spawn::init(const std::vector<Ref<FiniteTimeAction>>& steps) {
    steps_ = copySteps(steps, "Spawn");
    stepsInto_ = steps_.empty() ? nullptr : steps_.front().get();
    // True stands for "nothing to stop" here, so a stop() before the first start leaves the steps
    // alone.
    finished_.assign(steps_.size(), true);
    float longest = 0;
    for (const auto& step : steps_) longest = std::max(longest, step->getDuration());
    setDuration(longest);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    // Ends the steps still running from an earlier run, before their flags are reset below.
    stop();
    ActionInterval::startWithTarget(target);
    finished_.assign(steps_.size(), false);
    for (auto& step : steps_) step->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            steps_[i]->stop();
        }
    }
    ActionInterval::stop();
}

double Spawn::advance(double dt) {
    if (done_ || !target_) return dt;
    elapsed_ += dt;
    const uint32_t run = runCount();
    bool allDone = true;
    bool anyFinished = false;
    double least = 0;
    // Every unfinished step gets the full frame, not what another left over. With 0.2 s and 0.4 s
    // steps and a frame of 0.5 s, 0.3 s and 0.1 s are left, and the smaller, 0.1 s, is returned.
    for (size_t i = 0; i < steps_.size(); ++i) {
        if (finished_[i]) continue;
        double left = steps_[i]->advance(dt);
        // Must come before the flags are touched: after a restart they describe the new run, and
        // marking this step finished would drop it from that run.
        if (runCount() != run) return 0;
        if (!steps_[i]->isDone()) {
            allDone = false;
            continue;
        }
        finished_[i] = true;
        steps_[i]->stop();
        // The step that finished last used the most of this frame.
        least = anyFinished ? std::min(least, left) : left;
        anyFinished = true;
    }
    if (!allDone) return 0;
    done_ = true;
    // Without any step nothing used the frame, so all of it is handed back.
    return anyFinished ? least : dt;
}

Ref<Action> Spawn::clone() const {
    return create(steps_);
}

Ref<FiniteTimeAction> Spawn::reverse() const {
    std::vector<Ref<FiniteTimeAction>> reversed;
    reversed.reserve(steps_.size());
    for (const auto& step : steps_) {
        Ref<FiniteTimeAction> r = step->reverse();
        if (!r) return {};
        // Reversed, a short step has to run at the end instead of the beginning. In a spawn of 3
        // s, a step of 1 s first waits 2 s.
        float wait = duration_ - step->getDuration();
        if (wait > 0) r = Sequence::create({DelayTime::create(wait), r});
        reversed.push_back(std::move(r));
    }
    return create(reversed);
}

// --- Repeat -------------------------------------------------------------------------------

Ref<Repeat> Repeat::create(Ref<FiniteTimeAction> action, int times) {
    return makeObject<Repeat>(std::move(action), times);
}

bool Repeat::init(Ref<FiniteTimeAction> action, int times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    // Zero is a valid count: the action is then done on its first advance and uses no time.
    if (times < 0) {
        log("Repeat: %d times taken as 0", times);
        times = 0;
    }
    inner_ = action->copy();
    if (!inner_) return false;
    stepsInto_ = inner_.get();
    times_ = times;
    // Multiplied as double, then narrowed once to the float that durations are kept in.
    setDuration(static_cast<float>(static_cast<double>(inner_->getDuration()) * times));
    return true;
}

void Repeat::startWithTarget(Node* target) {
    stopStarted(*inner_, innerStarted_);
    ActionInterval::startWithTarget(target);
    completed_ = 0;
}

void Repeat::stop() {
    stopStarted(*inner_, innerStarted_);
    ActionInterval::stop();
}

double Repeat::advance(double dt) {
    if (done_ || !target_) return dt;
    elapsed_ += dt;
    const uint32_t run = runCount();
    Node* target = target_;
    double left = dt;
    // Time left by one iteration flows into the next, so the rhythm does not drift with the frame
    // rate. With 0.25 s iterations, a 0.6 s frame completes two and puts 0.1 s into the third. The
    // count bounds the loop even when an iteration takes no time.
    while (completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
        }
        left = inner_->advance(left);
        if (runCount() != run) return 0;
        if (!inner_->isDone()) return 0;
        // Cleared before the stop, so a nested stop of the repeat does not reach the inner action
        // a second time; it also makes the next pass start it afresh.
        innerStarted_ = false;
        inner_->stop();
        ++completed_;
    }
    done_ = true;
    return left;
}

Ref<Action> Repeat::clone() const {
    return create(inner_, times_);
}

Ref<FiniteTimeAction> Repeat::reverse() const {
    Ref<FiniteTimeAction> r = inner_->reverse();
    if (!r) return {};
    return create(r, times_);
}

// --- RepeatForever ------------------------------------------------------------------------

Ref<RepeatForever> RepeatForever::create(Ref<FiniteTimeAction> action) {
    return makeObject<RepeatForever>(std::move(action));
}

bool RepeatForever::init(Ref<FiniteTimeAction> action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    inner_ = action->copy();
    stepsInto_ = inner_.get();
    return inner_ != nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    stopStarted(*inner_, innerStarted_);
    Action::startWithTarget(target);
    completed_ = 0;
    // Changes on start as well as on stop, so step() also notices a restart on the same target.
    ++runs_;
}

void RepeatForever::stop() {
    stopStarted(*inner_, innerStarted_);
    Action::stop();
    ++runs_;
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    const uint32_t run = runs_;
    Node* target = target_;
    double left = dt;
    // There is no count to end this loop. It normally leaves when an iteration is still unfinished
    // after taking the remaining time; the cap covers frames that are very long compared with one
    // iteration.
    for (int i = 0; i < kMaxIterationsPerStep; ++i) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
        }
        left = inner_->advance(left);
        if (runs_ != run) return;
        if (!inner_->isDone()) return;
        innerStarted_ = false;
        inner_->stop();
        ++completed_;
        // An iteration that takes no time would spin: run it once a frame.
        if (inner_->getDuration() <= kActionTimeEpsilon) return;
    }
    // Reached only when the cap ran out. The last iteration was stopped, so the next frame begins
    // a new one.
    logOnce("RepeatForever: iteration cap",
            "RepeatForever: more than %d iterations in one frame; the rest of the frame is dropped",
            kMaxIterationsPerStep);
}

Ref<Action> RepeatForever::clone() const {
    return create(inner_);
}

Ref<RepeatForever> RepeatForever::reverse() const {
    Ref<FiniteTimeAction> r = inner_->reverse();
    if (!r) return {};
    return create(r);
}

}  // namespace eng
