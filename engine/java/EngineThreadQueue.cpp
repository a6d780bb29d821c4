// EngineThreadQueue: a mutex-guarded list of closures, swapped out whole at each drain. Depends on
// the C++ library only.
#include "engine/java/EngineThreadQueue.h"

#include <utility>

namespace eng {

EngineThreadQueue& EngineThreadQueue::shared() {
    static EngineThreadQueue* queue = new EngineThreadQueue;
    return *queue;
}

void EngineThreadQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(fn));
}

size_t EngineThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (queued_.empty()) return 0;
        batch.swap(queued_);
    }
    // Run without the lock: a closure may post again (that lands in the next drain).
    for (auto& fn : batch) fn();
    return batch.size();
}

void EngineThreadQueue::clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queued_);
    }
}

size_t EngineThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queued_.size();
}

}  // namespace eng
