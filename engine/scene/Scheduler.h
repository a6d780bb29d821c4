// Scheduler: per-frame updates, interval callbacks and one-shot callbacks of targets (nodes).
//
// The director advances it once a frame with the frame's dt. Callbacks of a paused target wait;
// a node pauses its callbacks when it leaves the running scene and resumes them when it enters.
// Time accumulates in double precision, so a 0.5 s interval fires on exactly the 30th frame of
// 1/60 s steps. Callbacks may schedule and unschedule anything, themselves included; a callback
// added during an update first runs in the next one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // The engine's scheduler (owned by the process; the director advances it).
    static Scheduler& shared();

    // Calls `callback(dt)` every frame. One per target; a second call replaces the first.
    void scheduleUpdate(const void* target, Callback callback, bool paused);
    void unscheduleUpdate(const void* target);

    // Calls `callback(elapsed)` every `interval` seconds (every frame for 0), `repeat` more
    // times after the first (-1: forever), the first time after `delay` (or after one interval
    // when delay is 0 and interval is not). Re-scheduling an existing key replaces its
    // callback and interval and keeps its elapsed time.
    void schedule(const void* target, const std::string& key, Callback callback, float interval,
                  int repeat, float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void unscheduleAllForTarget(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Runs everything that is due. `dt` in seconds.
    void update(float dt);

    // Drops every entry (tests, and the director when it ends).
    void reset();
    size_t size() const;

private:
    struct Entry {
        const void* target;
        std::string key;
        Callback callback;
        double interval;
        int repeatsLeft;  // -1: forever
        double delay;
        double elapsed = 0;
        bool waitingForDelay;
        bool removed = false;
    };
    Entry* find(const void* target, const std::string& key);
    const Entry* find(const void* target, const std::string& key) const;
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> added_;  // scheduled during an update
    std::unordered_set<const void*> paused_;
    bool updating_ = false;
};

}  // namespace eng
