// Sequences, spawns, repeats and reverses under stepped time, and the lifetimes of running
// actions (removed nodes, actions that remove their own node, templates run twice).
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

// The ten-minute test computes elapsed time from this constant, so it must equal the step that
// frames() takes when no dt is given; here 60 default frames count as one second.
constexpr float kFrame = 1.0f / 60.0f;

// Adds nothing to the fixture; the tests take addNode(), frames() and root_ from it, and the alias
// gives them their own suite name.
class Composites : public testsupport::ActionFixture {};

// Everything an action can change on a node, for comparing two runs.
struct State {
    // The order of the fields is the order of the braced list in of(), so a new field has to go in
    // at the same place in both.
    float x, y, sx, sy, rotation;
    // Held as int so that EXPECT_NEAR subtracts plain numbers and a mismatch is printed as a
    // number, not a character.
    int opacity, r, g, b;
    bool visible;
    // Copies the values out, so a snapshot taken before a run can still be compared once the node
    // has moved on.
    static State of(const Node& n) {
        Color3B c = n.getColor();
        return {n.getPositionX(),
                n.getPositionY(),
                n.getScaleX(),
                n.getScaleY(),
                n.getRotation(),
                n.getOpacity(),
                c.r,
                c.g,
                c.b,
                n.isVisible()};
    }
};

// The tolerance is for the float properties only. Opacity and colour are whole numbers, where a
// tiny difference in time can round to the neighbouring value, so they get a fixed slack of 1;
// visibility must match exactly.
void expectNear(const State& a, const State& b, float tolerance, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.sx, b.sx, tolerance);
    EXPECT_NEAR(a.sy, b.sy, tolerance);
    EXPECT_NEAR(a.rotation, b.rotation, tolerance);
    EXPECT_NEAR(a.opacity, b.opacity, 1);
    EXPECT_NEAR(a.r, b.r, 1);
    EXPECT_NEAR(a.g, b.g, 1);
    EXPECT_NEAR(a.b, b.b, 1);
    EXPECT_EQ(a.visible, b.visible);
}

// Puts the node in a state away from the usual defaults, so an action that sets a value outright
// shows up against one that changes it relatively. The colour is mid-range so that the tints used
// below stay within 0 to 255: adding 50, -60 and 100 gives 150, 60 and 240. A clamped channel
// could not come back by its reverse.
void prepare(Node& n) {
    n.setPosition(40, 60);
    n.setScale(1.5f, 0.8f);
    n.setRotation(15);
    n.setOpacity(128);
    n.setColor({100, 120, 140});
}

}  // namespace

// Time left over when one step ends must go to the next step within the same frame. If it were
// dropped, a sequence would run late by up to a frame per step, and the total would depend on the
// frame length.
TEST_F(Composites, SequenceHandsTheSurplusOfAFinishedStepToTheNext) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(
        Sequence::create({MoveTo::create(0.3f, {30, 0}), MoveTo::create(0.2f, {30, 20})}));
    frames(18);
    // The first move ends exactly on frame 18; the second has the frame's few nanoseconds left.
    EXPECT_EQ(node->getPositionX(), 30.0f);
    // Near and not equal, because the leftover of frame 18 may already have lifted y by a hair; x
    // is exact since a finished move lands on its target.
    EXPECT_NEAR(node->getPositionY(), 0, 1e-5);
    // 18 + 11 is 29 frames, about 0.483 s of the 0.5 s, so the second move must still be running.
    frames(11);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "0.3 s + 0.2 s end on frame 30";
    EXPECT_EQ(node->getPosition(), Vec2(30, 20));

    // Steps that do not divide the durations: the second move already has its share of the
    // frame in which the first one ended.
    Node* other = addNode();
    other->setPosition(0, 0);
    other->runAction(
        Sequence::create({MoveBy::create(0.3f, {30, 0}), MoveBy::create(0.2f, {0, 20})}));
    // The fifth step covers 0.28 s to 0.35 s and crosses the end of the first move at 0.3 s. The
    // 0.05 s left over is a quarter of the second move's 0.2 s, so y is 5 and not 0.
    frames(5, 0.07f);  // 0.35 s
    EXPECT_NEAR(other->getPositionX(), 30, 1e-4);
    EXPECT_NEAR(other->getPositionY(), 20 * 0.05f / 0.2f, 1e-3);
    frames(2, 0.07f);  // 0.49 s
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    // The eighth step reaches 0.56 s, past the end at 0.5 s; the excess must not carry the node
    // beyond (30, 20).
    frames(1, 0.07f);
    EXPECT_EQ(other->getPosition(), Vec2(30, 20));
}

// A step without duration takes no time, so a run of them, nested composites included, is worked
// through in one frame until a step that does take time is reached.
TEST_F(Composites, ZeroDurationStepsRunInOrderWithinTheSameFrame) {
    Node* node = addNode();
    node->setPosition(0, 0);
    std::vector<std::string> seen;
    // Records a label with the node's x at the moment of the call, so each entry proves both the
    // order of the calls and that the moves before it had already been applied.
    auto note = [&](const char* what) {
        return CallFunc::create([&seen, node, what] {
            seen.push_back(std::string(what) + "@" + std::to_string(int(node->getPositionX())));
        });
    };
    node->runAction(Sequence::create({note("a"), MoveTo::create(0, {5, 0}), note("b"),
                                      DelayTime::create(0), Sequence::create({note("c")}),
                                      Spawn::create({MoveBy::create(0, {1, 0}), note("d")}),
                                      MoveBy::create(0.1f, {10, 0}), note("e"), Hide::create()}));
    frames(1);
    // The first move sets x to 5, which b and c see. In the spawn the move is listed before the
    // call, so d already sees 5 + 1 = 6.
    EXPECT_EQ(seen, (std::vector<std::string>{"a@0", "b@5", "c@5", "d@6"}));
    frames(4);
    // After five frames the 0.1 s move has had about 0.083 s, so nothing after it may have run
    // yet.
    EXPECT_EQ(seen.size(), 4u);
    frames(1);  // 0.1 s: the move ends and the steps after it follow in the same frame
    // The move began at 6 and adds 10. The label cuts off decimals, so a move ending slightly
    // short would read e@15 and fail here.
    EXPECT_EQ(seen.back(), "e@16");
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A repeat must not skip the call when an iteration ends between frames, nor fire it again when
// the last one ends. The cases run from many small steps per iteration to several iterations in
// one step.
TEST_F(Composites, RepeatOfASequenceEndingOnACallCallsExactlyNTimes) {
    struct Case {
        int times;
        float dt;
    };
    // The last two cases have steps longer than the 0.5 s iteration; with 3 s steps both
    // iterations and both calls have to happen in a single frame.
    const Case cases[] = {{1, kFrame},    {2, kFrame}, {5, kFrame}, {10, kFrame},
                          {3, 1.0f / 30}, {4, 0.25f},  {3, 0.7f},   {2, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.times << " times in steps of " << c.dt << " s");
        Node* node = addNode();
        node->setPosition(0, 0);
        int calls = 0;
        node->runAction(Repeat::create(
            Sequence::create({MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { ++calls; })}),
            c.times));
        // The repeat ends on the frame that reaches times x 0.5 s.
        int needed = static_cast<int>(std::ceil(c.times * 0.5 / c.dt - 1e-6));
        // With 2 times in steps of 3 s this is zero frames, and the checks below then see the
        // action added but not yet stepped.
        frames(needed - 1, c.dt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        // The final call belongs to the final frame, so one frame earlier the count has to be
        // short of the total.
        EXPECT_LT(calls, c.times);
        frames(1, c.dt);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(calls, c.times);
        // Frames past the end show that a finished repeat is gone and does not call again.
        frames(30, c.dt);
        EXPECT_EQ(calls, c.times);
        // Each iteration adds 10, so surplus time must neither stretch the last move nor cut one
        // short.
        EXPECT_NEAR(node->getPositionX(), 10.0f * c.times, 1e-3);
        node->removeFromParent();
    }
}

// Ten rounds of two 0.5 s moves last 10 s, or 600 frames. The call sits outside the repeat, so it
// shows the frame on which the whole repeat ended; rounding at the 20 joins must not add up to a
// frame either way.
TEST_F(Composites, RepeatedToAndFroEndsAfterExactlyTwentyMovesAtTheFirstPoint) {
    Node* node = addNode();
    node->setPosition(100, 300);
    int calls = 0;
    node->runAction(Sequence::create(
        {Repeat::create(
             Sequence::create({MoveTo::create(0.5f, {200, 300}), MoveTo::create(0.5f, {100, 300})}),
             10),
         CallFunc::create([&] { ++calls; })}));
    frames(599);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 300));
}

// The second step runs from 0.25 s to 0.5 s: 0.05 s finishes the first move at 30, and the other
// 0.2 s takes the next one 20 further, to 50. Without the handover x would stop at 30 there.
TEST_F(Composites, RepeatHandsSurplusTimeAcrossIterations) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(Repeat::create(MoveBy::create(0.3f, {30, 0}), 3));
    // The fourth step reaches 1 s but the motion is over at 0.9 s, so the last value is 90 and not
    // 100.
    const float expected[] = {25, 50, 75, 90};  // 100 per second, for 0.9 s
    for (float x : expected) {
        frames(1, 0.25f);
        EXPECT_NEAR(node->getPositionX(), x, 1e-3);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each restart has to keep the fraction of a frame left by the round before. Losing it would be
// invisible in one round but would shift the phase clearly over hundreds of them.
TEST_F(Composites, RepeatForeverOfASequenceDoesNotDriftOverManyFrames) {
    Node* node = addNode();
    node->setScale(1);
    int beats = 0;
    // This action never finishes, so the pointer is still that of the running action when its
    // count of rounds is read after the loop.
    Action* wobble = node->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.48f, 1.03f, 0.95f), ScaleTo::create(0.5f, 0.97f, 1.05f)})));
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++beats; })})));
    const int kFrames = 60 * 60 * 10;  // ten minutes
    frames(kFrames);

    // Float literals widened to double: the expected phase is worked out from the exact durations
    // the actions were given, since 0.48f is not quite 0.48, while the sums themselves are done in
    // double.
    const double first = 0.48f, second = 0.5f, cycle = first + second;
    const double time = kFrames * static_cast<double>(kFrame);
    // 600 s in rounds of 0.98 s is 612 full rounds, with about 0.24 s of the next one gone.
    EXPECT_EQ(static_cast<RepeatForever*>(wobble)->getCompleted(),
              static_cast<uint64_t>(std::floor(time / cycle)));
    double phase = std::fmod(time, cycle);
    float sx, sy;
    // Each scaling starts from where the other ended, so the first leg goes from (0.97, 1.05) to
    // (1.03, 0.95) and the second goes back. The initial scale of 1 mattered only in the very
    // first leg. At a phase of 0.24 s the first leg is half done and both scales are near 1.
    if (phase < first) {
        auto t = static_cast<float>(phase / first);
        sx = 0.97f + (1.03f - 0.97f) * t;
        sy = 1.05f + (0.95f - 1.05f) * t;
    } else {
        auto t = static_cast<float>((phase - first) / second);
        sx = 1.03f + (0.97f - 1.03f) * t;
        sy = 0.95f + (1.05f - 0.95f) * t;
    }
    EXPECT_NEAR(node->getScaleX(), sx, 1e-4);
    EXPECT_NEAR(node->getScaleY(), sy, 1e-4);
    EXPECT_EQ(beats, 1200) << "one call every 30 frames, none lost or doubled";
}

// An instant uses up no time, so handing the remaining time on to the next round would never come
// to an end; one round per frame is the rule that stops this.
TEST_F(Composites, RepeatForeverOfAnInstantRunsOnceAFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(Composites, SpawnRunsStepsTogetherAndLastsAsLongAsTheLongest) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->setRotation(0);
    int calls = 0;
    node->runAction(
        Sequence::create({Spawn::create({MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90)}),
                          CallFunc::create([&] { ++calls; })}));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    // The rotation is finished at 0.5 s and must hold its end value while the move goes on for
    // another half second.
    EXPECT_EQ(node->getRotation(), 90.0f);
    frames(29);
    // Frame 59: the rotation has long ended, yet the step after the spawn must wait for the longer
    // move.
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
}

// Two nodes with the same starting state run the original and its double reverse side by side and
// are compared after every frame, so a difference in the path or the easing is found even where
// both end alike.
TEST_F(Composites, ReverseOfReverseIsTheOriginalMotion) {
    struct Case {
        const char* name;
        // A factory and not an action, so that the original and the one to be reversed are
        // separate instances that have never run.
        std::function<Ref<FiniteTimeAction>()> make;
    };
    const std::vector<Case> cases = {
        {"MoveBy",
         [] {
             return MoveBy::create(1, {30, -20});
         }},
        {"JumpBy",
         [] {
             return JumpBy::create(1, {30, 0}, 12, 3);
         }},
        {"ScaleBy", [] { return ScaleBy::create(1, 1.2f, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(1, 130); }},
        {"TintBy", [] { return TintBy::create(1, 50, -60, 100); }},
        {"FadeIn", [] { return FadeIn::create(1); }},
        {"FadeOut", [] { return FadeOut::create(1); }},
        {"Blink", [] { return Blink::create(1, 3); }},
        {"Hide", [] { return Hide::create(); }},
        {"Sequence",
         [] {
             return Sequence::create({MoveBy::create(0.4f, {10, 0}), Hide::create(),
                                      ScaleBy::create(0.3f, 2), Show::create(),
                                      RotateBy::create(0.3f, 45)});
         }},
        {"Spawn",
         [] {
             return Spawn::create({MoveBy::create(1, {100, 0}), RotateBy::create(0.4f, 90)});
         }},
        {"Repeat",
         [] {
             return Repeat::create(
                 Sequence::create({MoveBy::create(0.2f, {5, 5}), RotateBy::create(0.1f, 10)}), 3);
         }},
        {"Ease",
         [] {
             return EaseBackOut::create(MoveBy::create(1, {0, 50}));
         }},
        {"Ease with rate", [] { return EaseIn::create(ScaleBy::create(1, 3), 2.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<FiniteTimeAction> twice = c.make()->reverse()->reverse();
        // A reverse that is missing gives an empty reference; stopping here keeps it from being
        // run below.
        ASSERT_TRUE(twice);
        Node* a = addNode();
        Node* b = addNode();
        prepare(*a);
        prepare(*b);
        a->runAction(c.make());
        b->runAction(twice);
        // The longest case lasts 1 s, or 60 frames; the other ten compare the nodes after both
        // actions have ended.
        for (int step = 0; step < 70; ++step) {
            frames(1);
            expectNear(State::of(*a), State::of(*b), 1e-4f, "frame " + std::to_string(step + 1));
        }
        a->removeFromParent();
        b->removeFromParent();
    }
}

// Running there and back five times makes small errors add up, so a reverse that returns only
// roughly to the start fails the tolerance.
TEST_F(Composites, AnActionFollowedByItsReverseComesBackToTheStart) {
    const std::vector<std::pair<const char*, Ref<FiniteTimeAction>>> cases = {
        {"MoveBy", MoveBy::create(0.5f, {30, -20})},
        {"JumpBy", JumpBy::create(0.5f, {30, 5}, 12, 2)},
        {"ScaleBy", ScaleBy::create(0.5f, 1.1f)},
        {"RotateBy", RotateBy::create(0.5f, 5)},
        {"TintBy", TintBy::create(0.5f, 0, 100, -50)},
        {"Spawn", Spawn::create({ScaleBy::create(1, 1.3f), TintBy::create(0.5f, 0, 100, 0)})},
        {"Sequence",
         Sequence::create({MoveBy::create(0.2f, {5, 0}), JumpBy::create(0.3f, {0, 0}, 10, 1),
                           ScaleBy::create(0.2f, 2), RotateBy::create(0.1f, -30)})},
        {"Ease", EaseSineIn::create(MoveBy::create(0.5f, {0, -80}))},
    };
    for (const auto& [name, action] : cases) {
        SCOPED_TRACE(name);
        Node* node = addNode();
        prepare(*node);
        State start = State::of(*node);
        // One instance is used both as a step and as the source of its reverse, then repeated as a
        // pair. Each round starts from the node's state at that moment, so any leftover offset
        // carries into the next.
        node->runAction(Repeat::create(Sequence::create({action, action->reverse()}), 5));
        // Enough for the longest case: the spawn lasts 1 s, there and back is 2 s, and five rounds
        // take 10 s, or 600 frames.
        frames(600);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        expectNear(State::of(*node), start, 1e-4f, "after five there-and-backs");
        node->removeFromParent();
    }
}

// Reversing a sequence has to turn round both the order of the steps and each step itself: right
// then up becomes down then left.
TEST_F(Composites, ReversedCompositesRunTheirStepsBackwards) {
    Node* node = addNode();
    node->setPosition(10, 10);
    node->runAction(
        Sequence::create({MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10})})->reverse());
    frames(60);
    // x is compared with a tolerance because the move to the left may already have received the
    // tiny surplus of frame 60.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-5);
    EXPECT_EQ(node->getPositionY(), 0.0f) << "down first";
    frames(60);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));

    // The shorter step of a reversed spawn waits, so both end together (as both began together).
    Node* other = addNode();
    other->setPosition(100, 0);
    other->setRotation(90);
    other->runAction(
        Spawn::create({MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90)})->reverse());
    frames(30);
    EXPECT_NEAR(other->getPositionX(), 50, 1e-3);
    // After half a second the move is half undone, but the 0.5 s rotation is only about to start,
    // so the angle is still 90.
    EXPECT_NEAR(other->getRotation(), 90, 1e-4);
    frames(30);
    EXPECT_EQ(other->getPosition(), Vec2(0, 0));
    EXPECT_EQ(other->getRotation(), 0.0f);
}

// A move to a fixed target does not say where it started, and a scale by 0 cannot be divided out
// again, so neither can be reversed. One such step leaves the whole composite without a reverse,
// as a partial one would not lead back.
TEST_F(Composites, ActionsWithoutAReverseSayWhyAndTheirCompositesHaveNone) {
    LogCapture logs;
    EXPECT_FALSE(MoveTo::create(1, {1, 1})->reverse());
    EXPECT_TRUE(logs.has("MoveTo has no reverse"));
    EXPECT_FALSE(ScaleBy::create(1, 0)->reverse());
    EXPECT_TRUE(logs.has("ScaleBy with a factor of 0 has no reverse"));
    // The MoveBy alone could be reversed; the FadeTo beside it is enough to make the result empty.
    EXPECT_FALSE(Sequence::create({MoveBy::create(1, {1, 0}), FadeTo::create(1, 10)})->reverse());
    EXPECT_FALSE(Spawn::create({RotateTo::create(1, 10)})->reverse());
    EXPECT_FALSE(Repeat::create(TintTo::create(1, Color3B{}), 2)->reverse());
    EXPECT_FALSE(RepeatForever::create(JumpTo::create(1, {0, 0}, 1, 1))->reverse());
    EXPECT_FALSE(EaseBounceOut::create(ScaleTo::create(1, 2))->reverse());
    EXPECT_TRUE(RepeatForever::create(RotateBy::create(1, 10))->reverse());
}

// Reversing a MoveTo gives nothing, so the sequence receives two missing steps and keeps only the
// call. A wrapper around a missing action is itself empty, whereas a sequence with no steps is
// valid and simply ends at once.
TEST_F(Composites, MissingStepsAreLeftOutAndTheRestRuns) {
    LogCapture logs;
    Node* node = addNode();
    int calls = 0;
    Ref<Sequence> seq = Sequence::create(
        {MoveTo::create(0.1f, {1, 0})->reverse(), nullptr, CallFunc::create([&] { ++calls; })});
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq->getStepCount(), 1u);
    EXPECT_TRUE(logs.has("Sequence: a missing step is left out"));
    EXPECT_FALSE(Repeat::create(nullptr, 3));
    EXPECT_FALSE(RepeatForever::create(nullptr));
    EXPECT_FALSE(EaseIn::create(nullptr, 2));
    EXPECT_TRUE(Sequence::create({}));
    node->runAction(seq);
    node->runAction(Sequence::create({}));
    node->runAction(Spawn::create({}));
    // Zero rounds means the move never gets to act, and the repeat ends on its first frame like
    // the empty composites above.
    node->runAction(Repeat::create(MoveBy::create(1, {1, 1}), -2));
    EXPECT_TRUE(logs.has("Repeat: -2 times taken as 0"));
    frames(1);
    EXPECT_EQ(calls, 1);
    // All four actions are over after the single frame, the empty ones included, so none lingers
    // in the manager.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composites, CloneIsAnUnstartedCopyAndATemplateRunsOnManyNodes) {
    Node* a = addNode();
    Node* b = addNode();
    a->setPosition(0, 0);
    b->setPosition(100, 0);
    Ref<Sequence> walk =
        Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})});
    walk->setTag(7);
    Action* onA = a->runAction(walk);
    frames(45);
    // The first run uses the given instance itself; a copy is made only when that instance is
    // already busy.
    EXPECT_EQ(onA, walk.get());
    // Running the same instance on another node gives that node its own copy, from the start.
    Action* onB = b->runAction(walk);
    ASSERT_NE(onB, nullptr);
    EXPECT_NE(onB, walk.get());
    // The tag set on the template goes with the copy, so it can be looked up on the second node
    // too.
    EXPECT_EQ(b->getActionByTag(7), onB);
    Ref<Action> copy = walk->clone();
    // The clone is taken while the template is 45 frames into its run, and still has no target and
    // no progress.
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_FALSE(copy->isDone());
    frames(15);
    EXPECT_EQ(a->getPosition(), Vec2(10, 10));
    // The copy on b has had 15 of its own frames, half of its first move, while a has completed
    // all 60.
    EXPECT_NEAR(b->getPositionX(), 105, 1e-4);
    frames(45);
    EXPECT_EQ(b->getPosition(), Vec2(110, 10));
    // Finished, the template runs again from scratch.
    a->runAction(walk);
    frames(60);
    // The moves are relative, so the second run goes on from (10, 10) instead of returning to the
    // first start.
    EXPECT_EQ(a->getPosition(), Vec2(20, 20));
    // One step shared by two composites that run at the same time: each has its own copy.
    Ref<RotateBy> turn = RotateBy::create(0.5f, 5);
    a->setRotation(0);
    b->setRotation(0);
    // The same instance stands twice in this sequence and once in the spawn below; if they shared
    // progress, the runs would disturb each other. The angle on a goes to 5, back to 0 and to 5
    // again.
    a->runAction(Sequence::create({turn, turn->reverse(), turn}));
    b->runAction(Spawn::create({turn, ScaleBy::create(0.5f, 2)}));
    frames(30);
    EXPECT_NEAR(a->getRotation(), 5, 1e-4);
    EXPECT_EQ(b->getRotation(), 5.0f);
    frames(60);
    EXPECT_EQ(a->getRotation(), 5.0f);
}

TEST_F(Composites, ANodeRemovedWithCleanUpStopsItsActionsForGood) {
    // This reference keeps the node alive after it leaves its parent, so the test can still read
    // it and add it again.
    Ref<Node> node = Node::create();
    root_->addChild(node);
    node->setPosition(0, 0);
    int calls = 0;
    node->runAction(
        Sequence::create({MoveBy::create(1, {60, 0}), CallFunc::create([&] { ++calls; })}));
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    frames(30);
    // Halfway through the move, at x = 30, with the endless rotation still running as well.
    node->removeFromParent(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Vec2 at = node->getPosition();
    frames(120);
    EXPECT_EQ(node->getPosition(), at);
    EXPECT_EQ(calls, 0);
    // Added again, it does not pick them up.
    root_->addChild(node);
    frames(60);
    EXPECT_EQ(node->getPosition(), at);

    // Without clean-up the actions wait and carry on when the node comes back.
    Ref<Node> parked = Node::create();
    root_->addChild(parked);
    parked->setPosition(0, 0);
    parked->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    parked->removeFromParent(false);
    frames(30);
    // The 30 frames spent detached do not count, so x stays at 30; the remaining half of the move
    // runs after the node is added back.
    EXPECT_NEAR(parked->getPositionX(), 30, 1e-3);
    root_->addChild(parked);
    frames(30);
    EXPECT_EQ(parked->getPosition(), Vec2(60, 0));
}

// Two ways for a node to go during its own step, RemoveSelf and a call that removes it. The raw
// pointers must not be used after frames(20), since the nodes are gone by then.
TEST_F(Composites, AnActionMayRemoveAndDestroyItsOwnNode) {
    // The node is held by its parent only: removing it drops the last reference, and the manager
    // keeps it alive until its step is over (ASan would see a use after free otherwise).
    int after = 0, stepsAfterRemoval = 0;
    Node* node = addNode();
    node->runAction(Sequence::create(
        {MoveBy::create(0.1f, {10, 0}), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    node->runAction(RepeatForever::create(CallFuncN::create([&](Node* n) {
        // Steps before the removal are expected and not counted; only one taken on a node without
        // a parent would show that this second action outlived the clean-up.
        if (!n->getParent()) ++stepsAfterRemoval;
    })));
    Node* other = addNode();
    other->runAction(Sequence::create({DelayTime::create(0.05f),
                                       CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                       CallFunc::create([&] { ++after; })}));
    frames(20);
    EXPECT_EQ(root_->getChildrenCount(), 0u);
    EXPECT_EQ(after, 0) << "clean-up stops the rest of the sequence";
    EXPECT_EQ(stepsAfterRemoval, 0);
    EXPECT_EQ(ActionManager::shared().size(), 0u);
}

// The removal happens while the manager is in the middle of its update, so the entry that goes is
// one it has yet to reach.
TEST_F(Composites, AnActionMayDestroyANodeWhoseActionsStepLaterInTheFrame) {
    Node* first = addNode();
    Node* victim = addNode();
    int victimSteps = 0;
    // The node added first steps first, so the victim is removed in frame 1 before its own action
    // has had a turn; that order is what makes the expected count 0.
    first->runAction(CallFunc::create([this, victim] { root_->removeChild(victim); }));
    victim->runAction(RepeatForever::create(CallFunc::create([&] { ++victimSteps; })));
    frames(3);
    EXPECT_EQ(victimSteps, 0);
    EXPECT_EQ(ActionManager::shared().size(), 0u);
}

TEST_F(Composites, ACallThatRestartsItsOwnMotionKeepsItGoing) {
    // A walk that ends by starting the next walk (a patient pacing to and fro). Each new walk is
    // added during the update and steps from the next frame on, which is where the old one's
    // time ran out: a lap is exactly 60 frames.
    Node* node = addNode();
    node->setPosition(0, 0);
    int laps = 0;
    // The function refers to itself by reference, so walk and laps have to stay alive for as long
    // as the sequences are being stepped.
    std::function<void()> walk = [&] {
        node->runAction(Sequence::create(
            {Repeat::create(
                 Sequence::create({MoveTo::create(0.25f, {100, 0}), MoveTo::create(0.25f, {0, 0})}),
                 2),
             CallFunc::create([&] {
                 ++laps;
                 walk();
             })}));
    };
    walk();
    // A lap is two rounds of two 0.25 s moves, 1 s in all; one frame short of nine laps, the ninth
    // call must not have come.
    frames(60 * 9 - 1);
    EXPECT_EQ(laps, 8);
    frames(1);
    EXPECT_EQ(laps, 9);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    // The finished sequence is gone and only the newly started one is left, so restarting does not
    // pile up actions.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}
