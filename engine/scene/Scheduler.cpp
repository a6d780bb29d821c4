/*
 * Keeps callbacks by target and key, and fires those that are due when update() receives the
 * frame's time. While update() runs, scheduling puts new entries in added_ and unscheduling only
 * flags old ones; the end of update() merges and compacts. Pausing is kept per target in paused_,
 * apart from the entries. Targets are plain pointers used for comparison, so an owner must
 * unschedule before it dies.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace eng {
namespace {
// The leading control byte keeps this apart from a caller's own key "update".
const std::string kUpdateKey = "\x01update";
// Slack for comparing accumulated stepped time with an interval.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Scheduler& Scheduler::shared() {
    static Scheduler* scheduler = new Scheduler();
    return *scheduler;
}

Scheduler::Entry* Scheduler::find(const void* target, const std::string& key) {
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) {
            // Flagged entries are skipped, so a key unscheduled during an update can be scheduled
            // again at once.
            if (!e.removed && e.target == target && e.key == key) return &e;
        }
    }
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(const void* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::scheduleUpdate(const void* target, Callback callback, bool paused) {
    schedule(target, kUpdateKey, std::move(callback), 0, -1, 0, paused);
}

void Scheduler::unscheduleUpdate(const void* target) {
    unschedule(target, kUpdateKey);
}

void Scheduler::schedule(const void* target, const std::string& key, Callback callback,
                         float interval, int repeat, float delay, bool paused) {
    if (paused) paused_.insert(target);
    // An existing entry keeps its elapsed time, remaining repeats and delay; only callback and
    // interval change.
    if (Entry* e = find(target, key)) {
        e->callback = std::move(callback);
        e->interval = std::max(0.0f, interval);
        return;
    }
    Entry e{target,
            key,
            std::move(callback),
            std::max(0.0f, interval),
            repeat,
            std::max(0.0f, delay),
            0,
            delay > 0};
    (updating_ ? added_ : entries_).push_back(std::move(e));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Entry* e = find(target, key)) {
        e->removed = true;
        e->callback = nullptr;
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) {
            if (e.target == target && !e.removed) {
                e.removed = true;
                // Release what the callback captured now, not at the next compaction.
                if (!updating_) e.callback = nullptr;
            }
        }
    }
    // Without this, a later object at the same address would start out paused.
    paused_.erase(target);
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) {
    paused_.insert(target);
}
void Scheduler::resumeTarget(const void* target) {
    paused_.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.count(target) != 0;
}

void Scheduler::update(float dt) {
    updating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // Index, not reference: nothing is added to entries_ during the update, but stay safe.
        if (entries_[i].removed || paused_.count(entries_[i].target)) continue;
        Entry& e = entries_[i];
        // Paused targets never get here, so their waiting time stands still.
        e.elapsed += dt;
        double due = e.waitingForDelay ? e.delay : e.interval;
        if (e.elapsed + kTimeEpsilon < due) continue;
        float passed = static_cast<float>(e.elapsed);
        // The excess carries over: with interval 0.5 and steps of 0.2, the third step reaches 0.6,
        // fires and leaves 0.1.
        e.elapsed = due > 0 ? std::max(0.0, e.elapsed - due) : 0;
        e.waitingForDelay = false;
        // A repeat of 2 gives three calls, and -1 matches neither branch and runs on. The last
        // call is flagged beforehand, so the callback can schedule the same key anew.
        if (e.repeatsLeft == 0) {
            e.removed = true;
        } else if (e.repeatsLeft > 0) {
            --e.repeatsLeft;
        }
        // The callback may unschedule or destroy its own target; keep it alive for the call.
        Callback callback = e.removed ? std::move(e.callback) : e.callback;
        callback(passed);
    }
    updating_ = false;
    // Entries added during the loop first count time in the next update; those already unscheduled
    // are dropped by compact().
    for (auto& e : added_) entries_.push_back(std::move(e));
    added_.clear();
    compact();
}

void Scheduler::compact() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
        entries_.end());
}

void Scheduler::reset() {
    entries_.clear();
    added_.clear();
    paused_.clear();
}

// Counts live entries in both lists, paused ones included.
size_t Scheduler::size() const {
    size_t n = 0;
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) n += e.removed ? 0 : 1;
    }
    return n;
}

}  // namespace eng
