/*
 * Delivers named notifications synchronously: post() returns after the observers have run. One
 * vector holds the entries in the order they were added, and each gets a serial that is not
 * reused, so a post can find its observers again while the list changes.
 */
#include "engine/scene/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name,
                                     Observer observer) {
    // Replacing moves the observer to the end of the order under a new serial, so a replacement
    // made during a post is not called by that post.
    removeObserver(owner, name);
    entries_.push_back({nextSerial_++, owner, name, std::move(observer)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::removeAllObservers(const void* owner) {
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::post(const std::string& name, Object* object) {
    Ref<Object> keep(object);
    // Snapshot: observers may change the list. Each is looked up again by serial before its call.
    std::vector<uint64_t> serials;
    for (const auto& e : entries_) {
        if (e.name == name) serials.push_back(e.serial);
    }
    for (uint64_t serial : serials) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.serial == serial; });
        // Removed by an earlier observer: if the one with serial 4 removes serial 7, the lookup
        // for 7 ends here.
        if (it == entries_.end()) continue;
        // A copy: the observer may remove itself while it runs.
        Observer observer = it->observer;
        observer(object);
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const Entry& e) { return e.name == name; }));
}

void NotificationCenter::reset() {
    entries_.clear();
}

}  // namespace eng
