// Easing curves against their formulas, and ease actions driving the action they wrap.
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

namespace {

// Checks easing at two levels. A first table pairs the engine's float curves with formulas in
// double precision, and the plain tests compare the two at sample times and at both ends. A second
// table pairs the factory of an ease action with the bare curve it should follow; the fixture
// tests run a wrapped move on a node and compare its position with that curve. The action tests
// take the engine's curves as their reference, so a wrong formula in a curve shows up in the first
// test and not in them.
constexpr double kPi = 3.14159265358979323846;
// The set mirrors itself around 0.5, so in and out forms are probed at matching places. 0.5 is the
// seam of the in-out curves, and the values reach all four arcs of the bounce, whose breaks lie
// near 0.364, 0.727 and 0.909.
const double kSamples[] = {0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1};

// The formulas, written out in double precision.
double bounceOutRef(double t) {
    // 7.5625 is 2.75 squared, so the first arc reaches 1 at t = 1 / 2.75. The later arcs start and
    // end at 1: the second starts with 7.5625 * (0.5 / 2.75)^2 + 0.75 = 0.25 + 0.75.
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}
double backInRef(double t, double s) {
    // Gives 0 at t = 0 and 1 at t = 1 whatever s is, and for positive s dips below zero while t <
    // s / (s + 1). With s = 1.70158 that is until about 0.63; t = 0.25 gives about -0.064.
    return t * t * ((s + 1) * t - s);
}

struct Curve {
    std::string name;
    std::function<float(float)> curve;
    std::function<double(double)> formula;
};

std::vector<Curve> curves() {
    std::vector<Curve> c;
    for (double rate : {0.5, 2.0, 3.0}) {
        // The lambdas capture by value because they are stored in the vector and run after this
        // loop is over. Out uses the inverse power: at rate 2 and t = 0.25, in gives 0.0625 and
        // out gives 0.5.
        const auto r = static_cast<float>(rate);
        c.push_back({"in rate " + std::to_string(rate), [r](float t) { return easing::in(t, r); },
                     [rate](double t) { return std::pow(t, rate); }});
        c.push_back({"out rate " + std::to_string(rate), [r](float t) { return easing::out(t, r); },
                     [rate](double t) { return std::pow(t, 1 / rate); }});
        c.push_back(
            {"in-out rate " + std::to_string(rate), [r](float t) { return easing::inOut(t, r); },
             [rate](double t) {
                 // The second half is the first turned about the point (0.5, 0.5). At rate 2, t =
                 // 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
                 return t < 0.5 ? 0.5 * std::pow(2 * t, rate) : 1 - 0.5 * std::pow(2 - 2 * t, rate);
             }});
    }
    c.push_back({"sine in", easing::sineIn, [](double t) { return 1 - std::cos(t * kPi / 2); }});
    c.push_back({"sine out", easing::sineOut, [](double t) { return std::sin(t * kPi / 2); }});
    c.push_back(
        {"sine in-out", easing::sineInOut, [](double t) { return 0.5 * (1 - std::cos(kPi * t)); }});
    // The bare power misses one end by 2^-10, about 0.001, so t = 0 is pinned here and t = 1 in
    // the out form.
    c.push_back({"exponential in", easing::exponentialIn,
                 [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }});
    c.push_back({"exponential out", easing::exponentialOut,
                 [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }});
    c.push_back({"back in", easing::backIn, [](double t) { return backInRef(t, 1.70158); }});
    c.push_back(
        {"back out", easing::backOut, [](double t) { return 1 - backInRef(1 - t, 1.70158); }});
    c.push_back({"back in-out", easing::backInOut, [](double t) {
                     // Each half is scaled by 0.5, which would also halve the dip. The larger s
                     // makes the unscaled dip about 0.2, so the result still leaves the range by
                     // about 0.1, as plain back in does.
                     const double s = 1.70158 * 1.525;
                     return t < 0.5 ? 0.5 * backInRef(2 * t, s) : 1 - 0.5 * backInRef(2 - 2 * t, s);
                 }});
    c.push_back({"bounce out", easing::bounceOut, bounceOutRef});
    c.push_back({"bounce in", easing::bounceIn, [](double t) { return 1 - bounceOutRef(1 - t); }});
    c.push_back({"bounce in-out", easing::bounceInOut, [](double t) {
                     return t < 0.5 ? 0.5 * (1 - bounceOutRef(1 - 2 * t))
                                    : 0.5 * bounceOutRef(2 * t - 1) + 0.5;
                 }});
    for (double p : {0.3, 0.5, 1.5, 2.0}) {
        const auto pf = static_cast<float>(p);
        c.push_back({"elastic in period " + std::to_string(p),
                     [pf](float t) { return easing::elasticIn(t, pf); },
                     [p](double t) {
                         if (t == 0 || t == 1) return t;
                         return -std::pow(2, 10 * (t - 1)) *
                                std::sin((t - 1 - p / 4) * 2 * kPi / p);
                     }});
        c.push_back({"elastic out period " + std::to_string(p),
                     [pf](float t) { return easing::elasticOut(t, pf); },
                     [p](double t) {
                         // Without this the sine leaves a remnant at t = 1: with period 0.3 the
                         // formula gives 1 + 2^-10 * 0.5, about 1.0005.
                         if (t == 0 || t == 1) return t;
                         return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * kPi / p) + 1;
                     }});
    }
    return c;
}

}  // namespace

TEST(Easing, EveryCurveMatchesItsFormulaAndRunsFromZeroToOne) {
    for (const Curve& c : curves()) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, since the 2e-6 allowed for the samples would let a curve
        // stop just short of 1.
        EXPECT_EQ(c.curve(0), 0.0f);
        EXPECT_EQ(c.curve(1), 1.0f);
        for (double t : kSamples) {
            EXPECT_NEAR(c.curve(static_cast<float>(t)), c.formula(t), 2e-6) << "t=" << t;
        }
    }
}

TEST(Easing, CurvesHaveTheirShapes) {
    // In curves lag behind linear, out curves run ahead, back curves leave 0-1.
    EXPECT_LT(easing::sineIn(0.5f), 0.5f);
    EXPECT_GT(easing::sineOut(0.5f), 0.5f);
    // The formula gives 2^-5 = 0.03125 here and 0.96875 for the out form.
    EXPECT_LT(easing::exponentialIn(0.5f), 0.05f);
    EXPECT_GT(easing::exponentialOut(0.5f), 0.95f);
    EXPECT_LT(easing::backIn(0.25f), 0.0f);
    EXPECT_GT(easing::backOut(0.75f), 1.0f);
    EXPECT_LT(easing::backInOut(0.1f), 0.0f);
    EXPECT_GT(easing::backInOut(0.9f), 1.0f);
    // 2^-1 * sin(30 degrees) + 1 = 1.25: a tenth of the way in, the curve is already past its
    // target.
    EXPECT_GT(easing::elasticOut(0.1f, 0.3f), 1.0f);
    // Bounce out touches 1 at the end of each fall.
    EXPECT_NEAR(easing::bounceOut(1 / 2.75f), 1.0f, 1e-6);
    EXPECT_NEAR(easing::bounceOut(2 / 2.75f), 1.0f, 1e-6);
    // In-out curves are symmetric: f(1 - t) = 1 - f(t).
    for (float t : {0.1f, 0.3f, 0.45f}) {
        // Here t lies below 0.5 and 1 - t above it, so the two halves of a piecewise curve are
        // checked against each other.
        EXPECT_NEAR(easing::sineInOut(1 - t), 1 - easing::sineInOut(t), 1e-6);
        EXPECT_NEAR(easing::backInOut(1 - t), 1 - easing::backInOut(t), 1e-6);
        EXPECT_NEAR(easing::bounceInOut(1 - t), 1 - easing::bounceInOut(t), 1e-6);
        EXPECT_NEAR(easing::inOut(1 - t, 3), 1 - easing::inOut(t, 3), 1e-6);
    }
    // Outside 0-1 a rate curve has no real power; it stays at 0 rather than giving NaN.
    EXPECT_EQ(easing::in(-0.1f, 2.5f), 0.0f);
    EXPECT_EQ(easing::out(-0.1f, 2.5f), 0.0f);
}

namespace {

class EaseActions : public testsupport::ActionFixture {};

// The curve must use the same rate or period that wrap passes to the action, or the position
// checks compare two different motions.
struct EaseCase {
    const char* name;
    std::function<Ref<ActionInterval>(Ref<ActionInterval>)> wrap;
    std::function<float(float)> curve;
};

std::vector<EaseCase> easeCases() {
    // EaseElasticOut is created without a period but paired with 0.3, so its case also pins the
    // default period.
    return {
        {"EaseIn", [](auto a) { return EaseIn::create(a, 2.5f); },
         [](float t) { return easing::in(t, 2.5f); }},
        {"EaseOut", [](auto a) { return EaseOut::create(a, 0.5f); },
         [](float t) { return easing::out(t, 0.5f); }},
        {"EaseInOut", [](auto a) { return EaseInOut::create(a, 3); },
         [](float t) { return easing::inOut(t, 3); }},
        {"EaseSineIn", [](auto a) { return EaseSineIn::create(a); }, easing::sineIn},
        {"EaseSineOut", [](auto a) { return EaseSineOut::create(a); }, easing::sineOut},
        {"EaseSineInOut", [](auto a) { return EaseSineInOut::create(a); }, easing::sineInOut},
        {"EaseExponentialIn", [](auto a) { return EaseExponentialIn::create(a); },
         easing::exponentialIn},
        {"EaseExponentialOut", [](auto a) { return EaseExponentialOut::create(a); },
         easing::exponentialOut},
        {"EaseBackIn", [](auto a) { return EaseBackIn::create(a); }, easing::backIn},
        {"EaseBackOut", [](auto a) { return EaseBackOut::create(a); }, easing::backOut},
        {"EaseBackInOut", [](auto a) { return EaseBackInOut::create(a); }, easing::backInOut},
        {"EaseBounceIn", [](auto a) { return EaseBounceIn::create(a); }, easing::bounceIn},
        {"EaseBounceOut", [](auto a) { return EaseBounceOut::create(a); }, easing::bounceOut},
        {"EaseBounceInOut", [](auto a) { return EaseBounceInOut::create(a); }, easing::bounceInOut},
        {"EaseElasticIn", [](auto a) { return EaseElasticIn::create(a, 2); },
         [](float t) { return easing::elasticIn(t, 2); }},
        {"EaseElasticOut", [](auto a) { return EaseElasticOut::create(a); },
         [](float t) { return easing::elasticOut(t, 0.3f); }},
    };
}

}  // namespace

TEST_F(EaseActions, AnEaseMovesTheNodeAlongItsCurveAndEndsExactly) {
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(10, 0);
        node->runAction(c.wrap(MoveBy::create(1, {100, 0})));
        // Quarter steps are exact in binary, so the fourth lands on the one-second duration with
        // no rounding left over. For EaseSineIn, step 2 expects 10 + 100 * 0.2929 = 39.29.
        for (int step = 1; step <= 4; ++step) {
            frames(1, 0.25f);
            float t = step * 0.25f;
            EXPECT_NEAR(node->getPositionX(), 10 + 100 * c.curve(t), 1e-3) << "t=" << t;
        }
        // Exact, unlike the steps above: the last frame must leave no curve error in the position,
        // and the action must be gone.
        EXPECT_EQ(node->getPosition(), Vec2(110, 0));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
    }
}

TEST_F(EaseActions, TheReverseOfAnEasePlaysTheSameMotionBackwards) {
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        Ref<ActionInterval> forward = c.wrap(MoveBy::create(1, {100, 0}));
        // The forward action is never run, so reverse() has to work from its definition alone.
        // Starting at 110 and moving by -100, the reversed ease must follow 1 - curve(1 - t). For
        // EaseIn at t = 0.25 the node is expected at 10 + 100 * 0.75^2.5, about 58.7.
        Ref<FiniteTimeAction> backward = forward->reverse();
        ASSERT_TRUE(backward);
        EXPECT_EQ(backward->getDuration(), 1.0f);
        Node* node = addNode();
        node->setPosition(110, 0);
        node->runAction(backward);
        for (int step = 1; step <= 4; ++step) {
            frames(1, 0.25f);
            float t = step * 0.25f;
            // Where the forward motion was at 1 - t.
            EXPECT_NEAR(node->getPositionX(), 10 + 100 * c.curve(1 - t), 1e-3) << "t=" << t;
        }
        EXPECT_EQ(node->getPosition(), Vec2(10, 0));
        node->removeFromParent();
    }
}

TEST_F(EaseActions, AnEaseOfASequenceRunsEveryStepOnceAndEndsOnItsEndValue) {
    Node* node = addNode();
    node->setPosition(0, 0);
    int calls = 0;
    // Back out passes 1 at about t = 0.37 and comes back to it at the end, so the sequence is
    // driven beyond its last step and then returned. The callback between the moves must still
    // fire once.
    node->runAction(EaseBackOut::create(
        Sequence::create({MoveBy::create(0.5f, {50, 0}), CallFunc::create([&] { ++calls; }),
                          MoveBy::create(0.5f, {0, 50})})));
    // 90 frames of 1/60 make 1.5 seconds for a one-second action, so rounding in the frame time
    // cannot leave it unfinished.
    frames(90, 1.0f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-4);
}

TEST_F(EaseActions, NonsenseRatesAndPeriodsAreLoggedAndReplaced) {
    testsupport::LogCapture logs;
    Ref<EaseIn> rate = EaseIn::create(MoveBy::create(1, {1, 0}), -2);
    Ref<EaseElasticOut> period = EaseElasticOut::create(MoveBy::create(1, {1, 0}), 0);
    // Capture stops before the assertions, so the two lines counted below belong to the two create
    // calls, one for each bad value.
    logs.stop();
    ASSERT_TRUE(rate);
    ASSERT_TRUE(period);
    // Rate 1 is the neutral value: t to the power 1 leaves the wrapped motion linear.
    EXPECT_EQ(rate->getParam(), 1.0f);
    EXPECT_EQ(period->getParam(), easing::kDefaultElasticPeriod);
    EXPECT_EQ(logs.lines.size(), 2u);
}
