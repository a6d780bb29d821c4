// Interval and instant actions against their formulas, stepped through the action manager.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"
#include "support/ActionFixture.h"
#include "support/LogCapture.h"

using namespace eng;
using testsupport::LogCapture;

namespace {

// One frame at 60 per second. The blink test divides by it to count its steps and then calls
// frames(1) without a step, so it has to equal the fixture's default step.
constexpr float kFrame = 1.0f / 60.0f;

class IntervalActions : public testsupport::ActionFixture {};

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Whole numbers give 0, so a jump that has just finished a hop is back on its base line: frac(2 *
// 0.5) is 0.
float frac(float v) {
    return v - std::floor(v);
}
// Rounds first and clamps after, as a colour or opacity byte would hold it: 127.5 becomes 128, -25
// becomes 0 and 307 becomes 255.
float channel(float v) {
    return std::clamp(std::round(v), 0.0f, 255.0f);
}

// One row of the table. prepare sets the start value, make builds a fresh action, and probe and
// expected list the same components in the same order, because they are compared index by index.
// An action of another length than 2 s would not fit the fixed progress steps of the loop.
struct FormulaCase {
    const char* name;
    std::function<Ref<FiniteTimeAction>()> make;  // lasting 2 s
    std::function<void(Node&)> prepare;
    std::function<std::vector<float>(const Node&)> probe;
    // Here t is progress from 0 to 1, not seconds.
    std::function<std::vector<float>(float t)> expected;
};

std::vector<float> position(const Node& n) {
    return {n.getPositionX(), n.getPositionY()};
}
std::vector<float> scale(const Node& n) {
    return {n.getScaleX(), n.getScaleY()};
}
std::vector<float> rotation(const Node& n) {
    return {n.getRotation()};
}
std::vector<float> opacity(const Node& n) {
    return {static_cast<float>(n.getOpacity())};
}
// Widens the byte channels to float so that colours go through the same comparison as positions
// and scales.
std::vector<float> color(const Node& n) {
    Color3B c = n.getColor();
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

}  // namespace

// Runs each row on a node of its own, samples it at four points and compares with the formula. The
// start values are picked so that a wrong rule shows: RotateTo from 180 to -90 has to pass 45
// half-way, the whole 270 degrees, where the shorter turn would go the other way.
TEST_F(IntervalActions, EachActionFollowsItsFormulaAndEndsOnItsEndValue) {
    const std::vector<FormulaCase> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(2, {100, -40});
         },
         [](Node& n) { n.setPosition(10, 20); }, position,
         [](float t) {
             // The target is absolute: a quarter of the way gives x = 10 + 90 * 0.25 = 32.5 and y
             // = 20 - 60 * 0.25 = 5.
             return std::vector<float>{lerp(10, 100, t), lerp(20, -40, t)};
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(2, {30, 50});
         },
         [](Node& n) { n.setPosition(10, 20); }, position,
         [](float t) {
             return std::vector<float>{10 + 30 * t, 20 + 50 * t};
         }},
        {"JumpBy two hops",
         [] {
             return JumpBy::create(2, {40, 0}, 10, 2);
         },
         [](Node& n) { n.setPosition(0, 0); }, position,
         [](float t) {
             // f is the progress inside the current hop, and 4 * f * (1 - f) is a parabola that
             // peaks at 1 for f = 0.5. With two hops the samples at t = 0.25 and 0.75 meet the
             // full height of 10, and t = 0.5 meets the landing between them at 0.
             float f = t == 1 ? 0 : frac(2 * t);
             return std::vector<float>{40 * t, 10 * 4 * f * (1 - f)};
         }},
        {"JumpTo one hop",
         [] {
             return JumpTo::create(2, {40, 8}, 10, 1);
         },
         [](Node& n) { n.setPosition(0, 0); }, position,
         [](float t) {
             float f = t == 1 ? 0 : frac(t);
             // The climb to y = 8 is added to the hop, so half-way the node is at 4 + 10 = 14. The
             // 40 in the second term is 4 times the height of 10.
             return std::vector<float>{40 * t, 8 * t + 40 * f * (1 - f)};
         }},
        {"ScaleTo", [] { return ScaleTo::create(2, 3, 0.5f); }, [](Node& n) { n.setScale(1, 2); },
         scale,
         [](float t) {
             return std::vector<float>{lerp(1, 3, t), lerp(2, 0.5f, t)};
         }},
        {"ScaleBy", [] { return ScaleBy::create(2, 2, 3); },
         [](Node& n) { n.setScale(1.5f, 0.5f); }, scale,
         [](float t) {
             // The factors multiply the start scale, so the ends are 1.5 * 2 = 3 and 0.5 * 3 =
             // 1.5.
             return std::vector<float>{lerp(1.5f, 3, t), lerp(0.5f, 1.5f, t)};
         }},
        {"RotateTo turns the direct way", [] { return RotateTo::create(2, -90); },
         [](Node& n) { n.setRotation(180); }, rotation,
         [](float t) { return std::vector<float>{lerp(180, -90, t)}; }},
        {"RotateBy", [] { return RotateBy::create(2, 45); }, [](Node& n) { n.setRotation(10); },
         rotation, [](float t) { return std::vector<float>{10 + 45 * t}; }},
        {"FadeTo", [] { return FadeTo::create(2, 55); }, [](Node& n) { n.setOpacity(255); },
         opacity, [](float t) { return std::vector<float>{channel(lerp(255, 55, t))}; }},
        {"FadeIn from the current opacity", [] { return FadeIn::create(2); },
         [](Node& n) { n.setOpacity(51); }, opacity,
         [](float t) { return std::vector<float>{channel(lerp(51, 255, t))}; }},
        {"FadeOut", [] { return FadeOut::create(2); }, [](Node& n) { n.setOpacity(200); }, opacity,
         [](float t) { return std::vector<float>{channel(lerp(200, 0, t))}; }},
        {"TintTo",
         [] {
             return TintTo::create(2, Color3B{0, 128, 255});
         },
         [](Node& n) {
             n.setColor({255, 0, 100});
         },
         color,
         [](float t) {
             // Each channel is rounded on its own: half-way red is 127.5 and reads 128, while
             // green is exactly 64.
             return std::vector<float>{channel(lerp(255, 0, t)), channel(lerp(0, 128, t)),
                                       channel(lerp(100, 255, t))};
         }},
        {"TintBy clamps every channel", [] { return TintBy::create(2, 100, -100, 300); },
         [](Node& n) {
             n.setColor({200, 50, 7});
         },
         color,
         [](float t) {
             // The clamp applies to the running sum, not to the end value. Half-way red is 200 +
             // 50 = 250; moving towards an end already clamped to 255 would give 228. At t = 0.75
             // red (275) and green (-25) are both past their limits and read 255 and 0.
             return std::vector<float>{channel(200 + 100 * t), channel(50 - 100 * t),
                                       channel(7 + 300 * t)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // Has to come before runAction, since the formulas count from this value.
        c.prepare(*node);
        node->runAction(c.make());
        // Half-second frames: progress 0.25, 0.5, 0.75, 1.
        for (int step = 1; step <= 4; ++step) {
            frames(1, 0.5f);
            float t = step * 0.25f;
            std::vector<float> got = c.probe(*node), want = c.expected(t);
            // Ends the test on a mismatch, because the loop below indexes want by the size of got.
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); ++i) {
                // On the way float rounding is tolerated, but the last step must give the end
                // value to the bit, or errors would pile up over repeated actions.
                if (step == 4) {
                    EXPECT_EQ(got[i], want[i]) << "end value, component " << i;
                } else {
                    EXPECT_NEAR(got[i], want[i], 1e-4) << "t=" << t << " component " << i;
                }
            }
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "done after its duration";
        node->removeFromParent();
    }
}

// Sums of float steps can land a hair before or after the duration. Each case therefore stops one
// step short, where the move must still be running, and then takes the one step that must finish
// it.
TEST_F(IntervalActions, SteppedTimeFinishesOnTheExactFrame) {
    struct Case {
        float duration, dt;
        // The smallest number of steps that covers the duration: 0.48 s is 28.8 steps of 1/60 s
        // and takes 29, and 0.25 s in steps of 0.1 s takes 3.
        int frames;
    };
    const Case cases[] = {{0.5f, kFrame, 30},  {1.0f, kFrame, 60},  {0.3f, kFrame, 18},
                          {0.48f, kFrame, 29}, {2.0f, kFrame, 120}, {0.5f, 1.0f / 30, 15},
                          {0.1f, 0.1f, 1},     {0.25f, 0.1f, 3},    {10.0f, kFrame, 600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s in steps of " << c.dt);
        Node* node = addNode();
        node->setPosition(0, 0);
        node->runAction(MoveTo::create(c.duration, {300, 7}));
        // For the case of a single step this runs no frames, and the checks below see an action
        // that was added but has not stepped.
        frames(c.frames - 1, c.dt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        EXPECT_LT(node->getPositionX(), 300.0f);
        frames(1, c.dt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), Vec2(300, 7));
        node->removeFromParent();
    }
}

// Three repeats run side by side on different properties for 3 s. The move needs all of it; the
// scale is done after 1.5 s and the rotation after 1 s, and both must then keep their values.
TEST_F(IntervalActions, ByActionsStartFromTheValueAtStartTimeAndRepeatFurther) {
    Node* node = addNode();
    Ref<MoveBy> move = MoveBy::create(1, {10, 0});
    node->setPosition(100, 0);  // after creating, before running: the move starts from here
    node->runAction(Repeat::create(move, 3));
    // Each run doubles what the run before it left: 1, 2, 4, 8.
    node->runAction(Repeat::create(ScaleBy::create(0.5f, 2), 3));
    node->runAction(Repeat::create(RotateBy::create(0.5f, 30), 2));
    frames(180);
    EXPECT_EQ(node->getPosition(), Vec2(130, 0));
    EXPECT_FLOAT_EQ(node->getScale(), 8);
    EXPECT_FLOAT_EQ(node->getRotation(), 60);
}

// Both actions write the position in the same frame, so each may add only its own change; one that
// wrote start plus offset would wipe out the other's move and the drag.
TEST_F(IntervalActions, MovesByAnAmountCombineWithOtherMovesOfTheNode) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(Spawn::create({MoveBy::create(1, {100, 0}), JumpBy::create(1, {0, 0}, 20, 1)}));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    // Half-way is the top of the single hop: 4 * 20 * 0.5 * 0.5 = 20.
    EXPECT_NEAR(node->getPositionY(), 20, 1e-3);
    // A drag half-way moves the rest of the path along.
    node->setPosition(node->getPosition() + Vec2(0, 100));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    // The second half of the hop takes its 20 back from 120, which leaves just the 100 of the
    // drag.
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}

// Counts the changes of visibility from one step to the next, so both a missed blink and an extra
// flicker show up.
TEST_F(IntervalActions, BlinkTogglesTheGivenNumberOfTimesAndRestoresVisibility) {
    struct Case {
        float duration;
        int times;
        bool visibleBefore;
    };
    for (const Case& c : {Case{1, 4, true}, Case{0.5f, 2, true}, Case{1, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.times << " blinks in " << c.duration << " s");
        Node* node = addNode();
        node->setVisible(c.visibleBefore);
        node->runAction(Blink::create(c.duration, c.times));
        int appearances = 0, disappearances = 0;
        // Read before the first step, so a change in that step counts. For the hidden node with 2
        // blinks in 1 s, the first hidden half is no change; it then appears, hides, appears, and
        // hides again at the end, which makes 2 of each.
        bool was = node->isVisible();
        // Rounded rather than truncated, because the float quotient may fall just under a whole
        // number and lose the last step.
        int steps = static_cast<int>(std::lround(c.duration / kFrame));
        for (int i = 0; i < steps; ++i) {
            frames(1);
            if (node->isVisible() && !was) ++appearances;
            if (!node->isVisible() && was) ++disappearances;
            was = node->isVisible();
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->isVisible(), c.visibleBefore);
        // Each blink hides the node for its first half and shows it for its second; a node
        // that was hidden goes back to hidden at the end.
        EXPECT_EQ(appearances, c.times);
        EXPECT_EQ(disappearances, c.times);
        node->removeFromParent();
    }
}

// No frame runs between the stop and the check, so stopping itself has to bring the visibility
// back.
TEST_F(IntervalActions, BlinkStoppedHalfWayLeavesTheNodeAsItWas) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(Blink::create(1, 2)));
    // Each blink lasts 0.5 s and hides the node for its first 15 frames, so frame 10 is well
    // inside.
    frames(10);  // in the hidden half of the first blink
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

// None of the eight steps takes time, so the whole sequence must run in one frame and in its
// order, each call seeing what the steps before it did.
TEST_F(IntervalActions, InstantActionsAndCallsActOnTheirTarget) {
    Node* node = addNode();
    std::vector<std::string> seen;
    node->runAction(Sequence::create({
        Hide::create(),
        CallFunc::create([&] { seen.push_back(node->isVisible() ? "shown" : "hidden"); }),
        Show::create(),
        CallFuncN::create([&](Node* n) { seen.push_back(n == node ? "target" : "other"); }),
        ToggleVisibility::create(),
        CallFunc::create([&] { seen.push_back(node->isVisible() ? "shown" : "hidden"); }),
        ToggleVisibility::create(),
        CallFunc::create([&] { seen.push_back(node->isVisible() ? "shown" : "hidden"); }),
    }));
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "target", "hidden", "shown"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The call after the delay must come in the frame that completes the second, the 60th, neither one
// earlier nor one later.
TEST_F(IntervalActions, DelayWaitsItsTimeAndChangesNothing) {
    Node* node = addNode();
    node->setPosition(3, 4);
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(1), CallFunc::create([&] { ++calls; })}));
    frames(59);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

// Bad durations and counts still give a usable action, while a call without a function gives none.
// Each checked mistake leaves a line in the log.
TEST_F(IntervalActions, BadArgumentsAreLoggedAndTheGameGoesOn) {
    LogCapture logs;
    Node* node = addNode();
    node->setPosition(0, 0);

    Ref<MoveTo> negative = MoveTo::create(-1, {5, 5});
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->getDuration(), 0.0f);
    EXPECT_TRUE(logs.has("duration -1"));
    // NaN compares false with everything, so a plain test for a negative duration would let it
    // through.
    Ref<MoveTo> notANumber = MoveTo::create(std::nanf(""), {5, 5});
    EXPECT_EQ(notANumber->getDuration(), 0.0f);

    EXPECT_FALSE(CallFunc::create(nullptr));
    EXPECT_FALSE(CallFuncN::create(nullptr));
    EXPECT_TRUE(logs.has("CallFunc: no function"));
    // The null from the failed create goes straight into runAction, as in game code that does not
    // check, and must come back as null.
    EXPECT_EQ(node->runAction(CallFunc::create(nullptr)), nullptr);
    EXPECT_TRUE(logs.has("runAction with no action"));

    EXPECT_TRUE(Blink::create(1, -3));
    EXPECT_TRUE(logs.has("Blink: -3 blinks"));
    EXPECT_TRUE(JumpBy::create(1, {1, 1}, 5, -2));
    EXPECT_TRUE(logs.has("JumpBy: -2 jumps"));

    // A zero-length move lands at once.
    node->runAction(negative);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
}
