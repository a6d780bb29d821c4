// EngineThreadQueue: the one place where other threads hand work to the engine thread.
//
// Native methods that the platform side calls on its own threads copy their arguments into a
// closure and post it here; the director drains the queue at the start of every frame, on the
// engine thread. This is the one way game work crosses threads (besides it only the log, the
// trace and the audio engine's hold for the background keep locks). Depends on nothing but the
// C++ library.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class EngineThreadQueue {
public:
    // The process's queue (created on first use, never destroyed).
    static EngineThreadQueue& shared();

    // Queues `fn` to run on the engine thread at the next drain. Callable from any thread. The
    // closure is kept (and destroyed) by the queue; it must own copies of everything it uses.
    // An empty function is ignored.
    void post(std::function<void()> fn);

    // Engine thread only. Runs everything posted before the call, in posting order (so in order
    // per posting thread), outside the lock; closures posted while draining wait for the next
    // drain. Returns the number of closures run.
    size_t drain();

    // Drops everything queued without running it (a test starting from a clean state).
    void clear();

    // Closures waiting for the next drain.
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace eng
