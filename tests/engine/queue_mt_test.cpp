// The engine-thread queue: closures posted from many threads at once all run on the draining
// thread, in order per posting thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/java/EngineThreadQueue.h"

namespace {

using eng::EngineThreadQueue;

TEST(EngineThreadQueue, EightThreadsOfTenThousandPostsAllArriveInPerThreadOrder) {
    constexpr int kThreads = 8;
    constexpr int kPosts = 10000;
    // The queue is shared by the whole process, so closures left by an earlier test are dropped
    // first.
    EngineThreadQueue& queue = EngineThreadQueue::shared();
    queue.clear();

    // Written only by the draining (this) thread.
    std::vector<std::vector<int>> received(kThreads);
    std::thread::id engineThread = std::this_thread::get_id();
    std::atomic<int> wrongThread{0};
    // Holds the posters back until all eight exist, so that their posts really overlap.
    std::atomic<bool> go{false};

    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPosts; ++i) {
                // t and i are copied because the closure may run after the poster's loop has moved
                // on; the rest is captured by reference and outlives the closures.
                queue.post([&, t, i] {
                    if (std::this_thread::get_id() != engineThread) ++wrongThread;
                    received[t].push_back(i);
                });
            }
        });
    }
    go = true;
    // Drain while the posters run, as frames would.
    size_t delivered = 0;
    int drains = 0;
    // drain returns how many closures it ran, so the loop ends at 8 * 10000 = 80000.
    while (delivered < size_t{kThreads} * kPosts) {
        delivered += queue.drain();
        ++drains;
    }
    for (auto& poster : posters) poster.join();

    // With the posters joined nothing more can arrive, so a remainder would be a surplus closure.
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(wrongThread.load(), 0);
    // A single drain would mean that everything was queued before draining began.
    EXPECT_GT(drains, 1);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(received[t].size(), size_t{kPosts}) << "thread " << t;
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(received[t][i], i) << "thread " << t;
    }
}

TEST(EngineThreadQueue, ClosuresPostedWhileDrainingWaitForTheNextDrain) {
    EngineThreadQueue& queue = EngineThreadQueue::shared();
    queue.clear();
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        // Posts from inside a running drain, on the same thread.
        queue.post([&] { order.push_back(3); });
    });
    queue.post([&] { order.push_back(2); });
    queue.post({});  // an empty function is ignored
    EXPECT_EQ(queue.pending(), 2u);
    // Runs the two closures that were waiting at its start; the one added meanwhile stays queued,
    // so a closure that keeps reposting itself cannot hold up a frame.
    EXPECT_EQ(queue.drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.drain(), 0u);
}

}  // namespace
