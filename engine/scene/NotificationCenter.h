// NotificationCenter: named engine-wide notifications ("event_come_to_foreground") and their
// observers.
//
// Observers are keyed by an owner pointer, which is not retained: an owner removes its
// observers before it goes (removeAllObservers in its destructor or onExit). Observers run in
// the order they were added; one may add or remove observers, itself included, while a post is
// delivered: a removed observer is not called any more, an added one first hears the next post.
//
// Depends on: base. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace eng {

class NotificationCenter {
public:
    using Observer = std::function<void(Object* object)>;

    static NotificationCenter& shared();

    // Calls `observer` for every later post of `name`. An owner may observe a name only once; a
    // second add replaces the first observer.
    void addObserver(const void* owner, const std::string& name, Observer observer);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Calls every observer of `name` with `object` (may be null; not retained beyond the call).
    void post(const std::string& name, Object* object = nullptr);

    size_t observerCount(const std::string& name) const;
    // Drops every observer (tests).
    void reset();

private:
    struct Entry {
        uint64_t serial;
        const void* owner;
        std::string name;
        Observer observer;
    };
    std::vector<Entry> entries_;
    uint64_t nextSerial_ = 1;
};

}  // namespace eng
