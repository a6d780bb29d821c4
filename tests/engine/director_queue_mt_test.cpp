// The engine-thread queue under threads: closures posted from several threads while the director
// steps frames all run, on the engine thread, in each thread's posting order, at the start of a
// frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/java/EngineThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace eng;

TEST(DirectorQueueTest, ClosuresFromOtherThreadsRunInOrderOnTheEngineThread) {
    Director& director = Director::shared();
    director.reset();
    EngineThreadQueue::shared().clear();
    director.runWithScene(Scene::create());

    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    // Touched only on the engine thread (this one), by the closures.
    std::vector<int> lastSeen(kThreads, -1);
    int outOfOrder = 0, ran = 0, offThread = 0;
    const auto engineThread = std::this_thread::get_id();
    std::atomic<int> finished{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPosts; ++i) {
                EngineThreadQueue::shared().post([&, t, i] {
                    if (std::this_thread::get_id() != engineThread) ++offThread;
                    if (i != lastSeen[t] + 1) ++outOfOrder;
                    lastSeen[t] = i;
                    ++ran;
                });
            }
            finished.fetch_add(1);
        });
    }
    while (finished.load() < kThreads) director.stepFrames(1);
    for (auto& th : threads) th.join();
    director.stepFrames(1);

    EXPECT_EQ(ran, kThreads * kPosts);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(EngineThreadQueue::shared().pending(), 0u);
    director.reset();
}
