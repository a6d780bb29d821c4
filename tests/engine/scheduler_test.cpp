// Scheduler under stepped 1/60 s time: intervals, one-shots, repeats and delays land on exact
// frames; paused targets wait; callbacks may unschedule and schedule while the scheduler runs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "support/SceneFixture.h"

using namespace eng;

namespace {

class SchedulerTest : public testsupport::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        node = Node::create();
        scene->addChild(node);
    }

    // Steps `frames` frames and returns the frame numbers (1-based, from now) on which `count`
    // went up.
    std::vector<int> framesWhereCountGrew(const int& count, int frames) {
        std::vector<int> hits;
        for (int f = 1; f <= frames; ++f) {
            int before = count;
            director.stepFrames(1);
            for (int i = before; i < count; ++i) hits.push_back(f);
        }
        return hits;
    }

    Ref<Node> node;
};

TEST_F(SchedulerTest, CallbacksLandOnExactFrames) {
    struct Case {
        const char* description;
        float interval;
        int repeat;
        float delay;
        std::vector<int> frames;
    };
    std::vector<int> everyFrame;
    for (int f = 1; f <= 90; ++f) everyFrame.push_back(f);
    const Case cases[] = {
        {"every frame", 0, -1, 0, everyFrame},
        {"every 0.5 s", 0.5f, -1, 0, {30, 60, 90}},
        {"every 0.5 s, two repeats after the first call", 0.5f, 2, 0, {30, 60, 90}},
        {"every 0.5 s, one repeat", 0.5f, 1, 0, {30, 60}},
        {"once after 1 s", 0, 0, 1.0f, {60}},
        {"after 0.25 s, then every 0.5 s", 0.5f, -1, 0.25f, {15, 45, 75}},
        {"every 1/3 s", 1.0f / 3.0f, -1, 0, {20, 40, 60, 80}},
    };
    for (const Case& c : cases) {
        int count = 0;
        node->schedule([&count](float) { ++count; }, c.interval, "tick", c.repeat, c.delay);
        EXPECT_EQ(framesWhereCountGrew(count, 90), c.frames) << c.description;
        node->unschedule("tick");
    }
}

TEST_F(SchedulerTest, IntervalCallbackIsToldTheTimeSinceItsLastCall) {
    std::vector<float> passed;
    node->schedule([&](float dt) { passed.push_back(dt); }, 0.5f, "tick");
    director.stepFrames(60);
    ASSERT_EQ(passed.size(), 2u);
    EXPECT_NEAR(passed[0], 0.5f, 1e-4f);
    EXPECT_NEAR(passed[1], 0.5f, 1e-4f);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAndIsGone) {
    int count = 0;
    node->scheduleOnce([&](float) { ++count; }, 0.5f, "once");
    EXPECT_TRUE(node->isScheduled("once"));
    EXPECT_EQ(framesWhereCountGrew(count, 120), (std::vector<int>{30}));
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, CallbacksOfANodeOutsideTheRunningSceneWaitAndKeepTheirProgress) {
    int count = 0;
    node->schedule([&](float) { ++count; }, 0.5f, "tick");
    director.stepFrames(20);
    // Taken out of the tree without clean-up: paused, not lost.
    director.getRunningScene()->removeChild(node, false);
    director.stepFrames(100);
    EXPECT_EQ(count, 0);
    director.getRunningScene()->addChild(node);
    EXPECT_EQ(framesWhereCountGrew(count, 40), (std::vector<int>{10, 40}));
}

TEST_F(SchedulerTest, DirectorPauseHoldsEveryCallback) {
    int count = 0;
    node->scheduleUpdate();
    node->schedule([&](float) { ++count; }, 0, "tick");
    director.pause();
    director.stepFrames(30);
    EXPECT_EQ(count, 0);
    director.resume();
    director.stepFrames(3);
    EXPECT_EQ(count, 3);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthersAndScheduleNewOnes) {
    std::vector<std::string> calls;
    Ref<Node> other = Node::create();
    director.getRunningScene()->addChild(other);
    other->schedule([&](float) { calls.push_back("other"); }, 0, "b");
    node->schedule(
        [&](float) {
            calls.push_back("self");
            node->unschedule("a");
            other->unschedule("b");
            // A callback added during the update first runs in the next one.
            node->schedule([&](float) { calls.push_back("late"); }, 0, "c");
        },
        0, "a");
    // `other` was scheduled first, so it ran before `node` in the first frame only.
    director.stepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "self", "late", "late"}));
}

TEST_F(SchedulerTest, ReschedulingAKeyReplacesItsIntervalAndKeepsItsElapsedTime) {
    int first = 0, second = 0;
    node->schedule([&](float) { ++first; }, 1.0f, "tick");
    director.stepFrames(40);
    node->schedule([&](float) { ++second; }, 0.5f, "tick");
    // 40 frames are already past 0.5 s: it fires at once, keeps the 11 frames beyond the
    // interval, and fires again 19 frames later.
    EXPECT_EQ(framesWhereCountGrew(second, 40), (std::vector<int>{1, 20}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Scheduler::shared().size(), 1u);
}

}  // namespace
