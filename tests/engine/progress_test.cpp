// ProgressBar: which part of the picture each type shows at a percentage (fractions, the radial
// outline and real pixels), and the progress actions.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/action/Composites.h"
#include "engine/action/InstantActions.h"
#include "engine/fx/ProgressActions.h"
#include "engine/fx/ProgressBar.h"
#include "engine/platform/Backend.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/Offscreen.h"
#include "support/SceneFixture.h"

using namespace eng;
using testsupport::solidSprite;

namespace {

// The frame: 2:3, all window.
constexpr int kW = 80, kH = 120;
// The pixel tests draw a white picture over a frame that reads back black, so a pixel's colour
// tells shown from hidden.
const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

TEST(ProgressBar, BarShowsTheFractionGrowingFromTheMidpoint) {
    Ref<ProgressBar> bar = ProgressBar::create(solidSprite(40, 20, kWhite));
    ASSERT_TRUE(bar);
    bar->setType(ProgressBar::Type::Bar);
    EXPECT_EQ(bar->getContentSize(), (Size{40, 20}));
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percent;
        // In shares of the picture's size, from its lower left corner, so the 40 x 20 size does
        // not enter the numbers.
        Rect fraction;
    };
    // On an axis with rate 1 the expected size is percent / 100, and with rate 0 it is the full 1.
    // The lower edge is then midpoint * (1 - size), which keeps the midpoint's side fixed: right
    // to left at 75 has width 0.75 and starts at 1 * (1 - 0.75) = 0.25, while a midpoint of 0.5 at
    // 50 leaves 0.25 free on both sides.
    const std::vector<Case> cases = {
        {"left to right, half", {0, 0}, {1, 0}, 50, {0, 0, 0.5f, 1}},
        {"left to right, none", {0, 0}, {1, 0}, 0, {0, 0, 0, 1}},
        {"left to right, all", {0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
        {"bottom to top, quarter", {0, 0}, {0, 1}, 25, {0, 0, 1, 0.25f}},
        {"from the top down, quarter", {0, 1}, {0, 1}, 25, {0, 0.75f, 1, 0.25f}},
        {"from the middle both ways", {0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
        {"right to left, 75", {1, 0}, {1, 0}, 75, {0.25f, 0, 0.75f, 1}},
    };
    // One bar goes through all the cases, so each setter has to replace what the case before left
    // behind.
    for (const Case& c : cases) {
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setPercentage(c.percent);
        Rect f = bar->barFraction();
        EXPECT_NEAR(f.minX(), c.fraction.minX(), 1e-6) << c.what;
        EXPECT_NEAR(f.minY(), c.fraction.minY(), 1e-6) << c.what;
        EXPECT_NEAR(f.size.width, c.fraction.size.width, 1e-6) << c.what;
        EXPECT_NEAR(f.size.height, c.fraction.size.height, 1e-6) << c.what;
    }
    // Values outside 0 to 100 are clamped to the nearer end, and the getter returns the clamped
    // value.
    bar->setPercentage(140);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-3);
    EXPECT_EQ(bar->getPercentage(), 0);
    // Without a sprite there is no bar: create gives back a null Ref.
    EXPECT_FALSE(ProgressBar::create(nullptr));
}

TEST(ProgressBar, RadialOutlineSweepsClockwiseFromTwelveOrCounterClockwiseReversed) {
    Ref<ProgressBar> bar = ProgressBar::create(solidSprite(40, 40, kWhite));
    bar->setPercentage(0);
    // At 0 the outline has no points at all, rather than a sliver made of the centre and the
    // twelve o'clock point.
    EXPECT_TRUE(bar->radialOutline().empty());
    struct Case {
        float percent;
        bool reverse;
        std::vector<Vec2> outline;
    };
    // Points are in the picture's own 40 x 40 box with y up: the centre, twelve o'clock at (20,
    // 40), each corner the sweep passes, then the point where it ends. 25 percent is 90 degrees,
    // so it passes (40, 40) and ends at (40, 20). 12.5 percent ends exactly on that corner, which
    // must be listed once and not twice. 100 passes all four corners and closes on (20, 40) again,
    // seven points in all.
    const std::vector<Case> cases = {
        {25, false, {{20, 20}, {20, 40}, {40, 40}, {40, 20}}},
        {50, false, {{20, 20}, {20, 40}, {40, 40}, {40, 0}, {20, 0}}},
        {12.5f, false, {{20, 20}, {20, 40}, {40, 40}}},
        {25, true, {{20, 20}, {20, 40}, {0, 40}, {0, 20}}},
        {100, false, {{20, 20}, {20, 40}, {40, 40}, {40, 0}, {0, 0}, {0, 40}, {20, 40}}},
    };
    for (const Case& c : cases) {
        bar->setPercentage(c.percent);
        bar->setReverseDirection(c.reverse);
        std::vector<Vec2> got = bar->radialOutline();
        // Has to stop the test on a mismatch, because the loop below indexes the expected points
        // by the size of the actual ones.
        ASSERT_EQ(got.size(), c.outline.size()) << c.percent << (c.reverse ? " reversed" : "");
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.outline[i].x, 1e-3) << c.percent << " point " << i;
            EXPECT_NEAR(got[i].y, c.outline[i].y, 1e-3) << c.percent << " point " << i;
        }
    }
}

// Draws a 40 x 40 white bar in a small offscreen window and reduces each frame to four samples, so
// a case can state its expected picture as a short string.
class ProgressDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.ok());
        scene = Scene::create();
        director.runWithScene(scene);
        bar = ProgressBar::create(solidSprite(40, 40, kWhite));
        bar->setPosition(40, 30);  // covers x 20-60, y 10-50
        scene->addChild(bar);
    }
    // "1" where the bar shows white, "0" where it does not, at the centres of the 4 quadrants
    // (top-left, top-right, bottom-left, bottom-right) of its 40 x 40 box.
    std::string quadrants() {
        Image f = view.frame();
        std::string s;
        // Each sample lies 10 points from the bar's centre lines, where the half and quarter
        // reveals have their edges, so rounding at an edge cannot change the result.
        for (Vec2 p : {Vec2{30, 40}, Vec2{50, 40}, Vec2{30, 20}, Vec2{50, 20}}) {
            // A colour that is neither pure white nor pure black becomes "?", so a blended or
            // tinted pixel fails the comparison instead of passing as shown or hidden.
            s += f.atPoint(p.x, p.y) == kWhite ? "1" : f.atPoint(p.x, p.y) == kBlack ? "0" : "?";
        }
        return s;
    }

    Director& director = Director::shared();
    // Declared before scene and bar, and therefore destroyed after them.
    testsupport::OffscreenView view{kW, kH};
    Ref<Scene> scene;
    Ref<ProgressBar> bar;
};

TEST_F(ProgressDrawTest, PixelsOfEachRevealMatchTheFraction) {
    struct Case {
        const char* what;
        ProgressBar::Type type;
        Vec2 midpoint, rate;
        bool reverse;
        float percent;
        const char* quadrants;  // TL TR BL BR
    };
    // Radial quarters fill clockwise from the top right: 25 gives TR, 50 adds BR, 75 adds BL.
    // Reversed, they start at the top left and go down the left side, so 50 reversed gives the
    // same "1010" as a bar half filled from the left.
    const std::vector<Case> cases = {
        {"bar left to right 50", ProgressBar::Type::Bar, {0, 0}, {1, 0}, false, 50, "1010"},
        {"bar bottom to top 50", ProgressBar::Type::Bar, {0, 0}, {0, 1}, false, 50, "0011"},
        {"bar top down 50", ProgressBar::Type::Bar, {0, 1}, {0, 1}, false, 50, "1100"},
        {"bar 0", ProgressBar::Type::Bar, {0, 0}, {1, 0}, false, 0, "0000"},
        {"bar 100", ProgressBar::Type::Bar, {0, 0}, {1, 0}, false, 100, "1111"},
        {"radial 25", ProgressBar::Type::Radial, {0.5f, 0.5f}, {1, 1}, false, 25, "0100"},
        {"radial 50", ProgressBar::Type::Radial, {0.5f, 0.5f}, {1, 1}, false, 50, "0101"},
        {"radial 75", ProgressBar::Type::Radial, {0.5f, 0.5f}, {1, 1}, false, 75, "0111"},
        {"radial reversed 25", ProgressBar::Type::Radial, {0.5f, 0.5f}, {1, 1}, true, 25, "1000"},
        {"radial reversed 50", ProgressBar::Type::Radial, {0.5f, 0.5f}, {1, 1}, true, 50, "1010"},
        {"radial 100", ProgressBar::Type::Radial, {0.5f, 0.5f}, {1, 1}, false, 100, "1111"},
    };
    for (const Case& c : cases) {
        bar->setType(c.type);
        bar->setMidpoint(c.midpoint);
        bar->setBarChangeRate(c.rate);
        bar->setReverseDirection(c.reverse);
        bar->setPercentage(c.percent);
        EXPECT_EQ(quadrants(), c.quadrants) << c.what;
    }
}

TEST_F(ProgressDrawTest, BarEdgeFallsWhereThePercentageSays) {
    bar->setType(ProgressBar::Type::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(30);  // 12 of 40 points: x 20-32
    Image f = view.frame();
    // The two samples are the pixel centres on either side of the edge at x = 32, so an edge one
    // pixel off fails one of them.
    EXPECT_EQ(f.atPoint(31.5f, 30), kWhite);
    EXPECT_EQ(f.atPoint(32.5f, 30), kBlack);
    bar->setOpacity(0);
    // x = 25 lies inside the revealed 20-32, so black here comes from the opacity and not from the
    // percentage.
    EXPECT_EQ(view.frame().atPoint(25, 30), kBlack);
}

// --- actions ----------------------------------------------------------------------------

class ProgressActionTest : public testsupport::SceneFixture {
protected:
    // The base SetUp has to run before the inherited scene is used.
    void SetUp() override {
        SceneFixture::SetUp();
        bar = ProgressBar::create(solidSprite(10, 10, kWhite));
        scene->addChild(bar);
    }
    Ref<ProgressBar> bar;
};

// 60 stepped frames make one second. The first action starts from the bar's current 20, so halfway
// through its 2 seconds it stands at 20 + 80 / 2 = 60. End values are compared exactly, since the
// last frame must land on the target without a rounding rest.
TEST_F(ProgressActionTest, ProgressToAndFromToFollowTheirLineAndEndOnTheValue) {
    bar->setPercentage(20);
    bar->runAction(ProgressTo::create(2, 100));
    director.stepFrames(60);
    EXPECT_NEAR(bar->getPercentage(), 60, 1e-3);
    director.stepFrames(60);
    EXPECT_EQ(bar->getPercentage(), 100);

    Ref<ProgressFromTo> empty = ProgressFromTo::create(1, 100, 0);
    bar->runAction(empty);
    director.stepFrames(15);
    // 15 of 60 frames on the way from 100 down to 0 leave 75.
    EXPECT_NEAR(bar->getPercentage(), 75, 1e-3);
    director.stepFrames(45);
    EXPECT_EQ(bar->getPercentage(), 0);

    // The reverse is taken from an action that has already run, and goes from 0 back to 100 in the
    // same second.
    Ref<FiniteTimeAction> back = empty->reverse();
    ASSERT_TRUE(back);
    bar->runAction(back);
    director.stepFrames(30);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    director.stepFrames(30);
    EXPECT_EQ(bar->getPercentage(), 100);
}

// A pass of 1.2 seconds is 72 frames. ProgressTo normally starts at the current value, which would
// make a second pass run from 100 to 100 and stand still, so a bar already at 100 has to start
// over from 0.
TEST_F(ProgressActionTest, RepeatedProgressToAHundredSweepsAgainFromZero) {
    bar->runAction(RepeatForever::create(ProgressTo::create(1.2f, 100)));
    director.stepFrames(36);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-3);
    director.stepFrames(35);
    // Frame 71, one frame short of the end: 100 - 100 / 72 is about 98.6.
    EXPECT_NEAR(bar->getPercentage(), 100 - 100.0f / 72, 1e-2);
    // The pass ends on frame 72 and the next one starts from 0 in the same frame.
    director.stepFrames(1);
    EXPECT_NEAR(bar->getPercentage(), 0, 1e-2);
    director.stepFrames(36);
    EXPECT_NEAR(bar->getPercentage(), 50, 1e-2);
}

// On a node that is not a ProgressBar the action still takes its full 0.5 seconds, 30 frames, so
// what follows it in a sequence is not brought forward.
TEST_F(ProgressActionTest, OnAnotherNodeTheyLogButKeepTheirTime) {
    testsupport::LogCapture logs;
    Ref<Node> plain = Node::create();
    scene->addChild(plain);
    bool called = false;
    plain->runAction(Sequence::create(
        {ProgressTo::create(0.5f, 100), CallFunc::create([&] { called = true; })}));
    director.stepFrames(29);
    EXPECT_FALSE(called);
    director.stepFrames(1);
    EXPECT_TRUE(called);
    // One line for the whole run, not one for each of the 30 frames.
    EXPECT_EQ(logs.lines.size(), 1u);
}

}  // namespace

// A radial reveal as large as a tall phone's window (the radial wipe's) is drawn whole: SDL's
// software renderer gets its triangles in pieces, which neither overlap nor leave gaps, so a
// half-transparent reveal is one even shade and the rest stays black.
TEST(ProgressBarLarge, AWindowSizedRadialOnATallFrameIsOneEvenShadeWithoutSeams) {
    for (auto [w, h] : {std::pair{720, 1280}, {1080, 1920}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        testsupport::OffscreenView view{w, h};
        ASSERT_TRUE(view.ok());
        Ref<Scene> scene = Scene::create();
        Director::shared().runWithScene(scene);
        Ref<ProgressBar> bar = ProgressBar::create(solidSprite(w, h, kWhite));
        bar->setType(ProgressBar::Type::Radial);
        bar->setMidpoint({0.5f, 0.5f});
        bar->setPosition(w / 2.0f, h / 2.0f);
        // White at 128 over black reads 128. A pixel covered by two triangles would come out near
        // 192 and one in a gap would stay 0, so either kind of seam adds a shade.
        bar->setOpacity(128);
        scene->addChild(bar);
        for (float percent : {100.0f, 62.5f}) {
            SCOPED_TRACE(percent);
            bar->setPercentage(percent);
            Image f = view.frame();
            ASSERT_EQ(f.width, w);
            // The red channel is enough, since white over black is grey.
            std::set<uint32_t> shades;
            for (int y = 0; y < f.height; ++y) {
                for (int x = 0; x < f.width; ++x) shades.insert(f.at(x, y).r);
            }
            // The reveal's shade, and black where it does not reach.
            EXPECT_EQ(shades.size(), percent == 100 ? 1u : 2u);
            // The count alone would accept an even but wrong shade. This pixel is in the right
            // half, which both percentages cover.
            EXPECT_EQ(f.at(w / 2 + 10, h / 4).r, 128);
        }
    }
}
