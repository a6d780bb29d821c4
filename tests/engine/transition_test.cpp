// Scene transitions: the life of both scenes around each kind (enter at the start, both keep
// running, the outgoing one exits, is cleaned up and destroyed at the end, the incoming one
// finishes entering), input blocked meanwhile, replacing during a transition, and what each
// kind draws half-way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/fx/Transitions.h"
#include "engine/platform/Backend.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/Offscreen.h"
#include "support/Probes.h"

using namespace eng;
using testsupport::CountSteps;
using testsupport::ProbeLayer;

namespace {

constexpr double kFrame = 1.0 / 60.0;
std::vector<std::string> journal;

// A scene whose screen records its lifecycle and the touches and keys it receives, and counts
// its steps in *steps when given.
Ref<Scene> probeScene(const std::string& name, int* steps = nullptr) {
    Ref<Scene> scene = Scene::create();
    Ref<ProbeLayer> layer = ProbeLayer::create(&journal, name, true);
    if (steps) layer->runAction(Ref<Action>(new CountSteps(steps)));
    scene->addChild(layer);
    return scene;
}

using Factory = std::function<Ref<TransitionScene>(float, Ref<Scene>)>;
struct Kind {
    const char* name;
    Factory make;
};
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"fade white",
         [](float d, Ref<Scene> s) {
             return Ref<TransitionScene>(TransitionFade::create(d, s, Color3B::white()));
         }},
        {"fade black",
         [](float d, Ref<Scene> s) { return Ref<TransitionScene>(TransitionFade::create(d, s)); }},
        {"cross-fade",
         [](float d, Ref<Scene> s) {
             return Ref<TransitionScene>(TransitionCrossFade::create(d, s));
         }},
        {"move in left",
         [](float d, Ref<Scene> s) {
             return Ref<TransitionScene>(TransitionMoveInL::create(d, s));
         }},
        {"move in right",
         [](float d, Ref<Scene> s) {
             return Ref<TransitionScene>(TransitionMoveInR::create(d, s));
         }},
        {"zoom-flip",
         [](float d, Ref<Scene> s) { return Ref<TransitionScene>(TransitionFlipX::create(d, s)); }},
        {"radial",
         [](float d, Ref<Scene> s) {
             return Ref<TransitionScene>(TransitionProgressRadialCCW::create(d, s));
         }},
    };
    return all;
}

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.ok());
        journal.clear();
    }
    Director& director = Director::shared();
    testsupport::OffscreenView view{60, 80};
};

TEST_F(TransitionTest, EachKindRunsBothScenesAndEndsInTheIncomingOne) {
    for (const Kind& kind : kinds()) {
        director.reset();
        journal.clear();
        int outSteps = 0, inSteps = 0;
        director.runWithScene(probeScene("A", &outSteps));
        director.stepFrames(1);
        {
            Ref<TransitionScene> t = kind.make(0.5f, probeScene("B", &inSteps));
            ASSERT_TRUE(t) << kind.name;
            EXPECT_EQ(t->name(), "ProbeLayer") << kind.name;
            director.replaceScene(t);
        }
        journal.clear();
        outSteps = 0;
        director.stepFrames(1);
        // The transition started: B entered (its actions run from now), A is still running.
        EXPECT_EQ(journal, (std::vector<std::string>{"B enter"})) << kind.name;
        ASSERT_TRUE(director.getRunningScene()->isTransition()) << kind.name;
        director.stepFrames(28);
        EXPECT_EQ(outSteps, 29) << kind.name << ": the outgoing scene keeps running";
        EXPECT_EQ(inSteps, 29) << kind.name;
        EXPECT_EQ(journal.size(), 1u) << kind.name;

        // 0.5 s = 30 frames: the outgoing scene goes on the 30th, the incoming one takes over at
        // the next frame.
        director.stepFrames(1);
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"B enter", "A exit", "A cleanup", "A destroyed"}))
            << kind.name;
        director.stepFrames(1);
        EXPECT_EQ(journal.back(), "B finish") << kind.name;
        ASSERT_TRUE(director.getRunningScene()) << kind.name;
        EXPECT_FALSE(director.getRunningScene()->isTransition()) << kind.name;
        EXPECT_EQ(director.getRunningScene()->name(), "ProbeLayer") << kind.name;
        EXPECT_EQ(outSteps, 30) << kind.name;
        EXPECT_EQ(inSteps, 31) << kind.name;
        // Nothing more happens to either scene.
        size_t entries = journal.size();
        director.stepFrames(5);
        EXPECT_EQ(journal.size(), entries) << kind.name;
    }
}

TEST_F(TransitionTest, NoTouchOrKeyReachesEitherSceneWhileItRuns) {
    director.runWithScene(probeScene("A"));
    director.stepFrames(1);
    director.replaceScene(TransitionCrossFade::create(0.5f, probeScene("B")));
    director.stepFrames(1);
    journal.clear();
    director.queueTouch(TouchPhase::Began, 0, {10, 10});
    director.queueKey(Key::Back);
    director.stepFrames(1);
    director.queueTouch(TouchPhase::Ended, 0, {10, 10});
    director.stepFrames(1);
    EXPECT_TRUE(journal.empty());
    director.stepFrames(30);
    journal.clear();
    director.queueTouch(TouchPhase::Began, 1, {10, 10});
    director.queueKey(Key::Back);
    director.stepFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"B touch", "B back"}));
    director.queueTouch(TouchPhase::Ended, 1, {10, 10});
    director.stepFrames(1);
}

TEST_F(TransitionTest, ReplacingDuringATransitionTakesBothScenesDown) {
    director.runWithScene(probeScene("A"));
    director.stepFrames(1);
    director.replaceScene(TransitionFade::create(1.0f, probeScene("B")));
    director.stepFrames(10);
    journal.clear();
    director.replaceScene(probeScene("C"));
    director.stepFrames(1);
    std::vector<std::string> expected = {"C enter", "C finish"};
    for (const char* s :
         {"A exit", "A cleanup", "A destroyed", "B exit", "B cleanup", "B destroyed"}) {
        EXPECT_NE(std::find(journal.begin(), journal.end(), s), journal.end()) << s;
    }
    EXPECT_EQ(director.getRunningScene()->name(), "ProbeLayer");
    EXPECT_FALSE(director.getRunningScene()->isTransition());
    // The old transition's time running out later changes nothing.
    journal.clear();
    director.stepFrames(90);
    EXPECT_TRUE(journal.empty());
}

TEST_F(TransitionTest, ATransitionReplacingATransitionEndsInItsOwnScene) {
    director.runWithScene(probeScene("A"));
    director.stepFrames(1);
    director.replaceScene(TransitionMoveInR::create(0.5f, probeScene("B")));
    director.stepFrames(10);
    director.replaceScene(TransitionProgressRadialCCW::create(1.0f, probeScene("C")));
    director.stepFrames(1);
    EXPECT_TRUE(director.getRunningScene()->isTransition());
    // The first transition's time ends while the second runs: A goes, B stays on show.
    director.stepFrames(25);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "A destroyed"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "B exit"), journal.end());
    EXPECT_TRUE(director.getRunningScene()->isTransition());
    director.stepFrames(40);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "B destroyed"), journal.end());
    EXPECT_EQ(journal.back(), "C finish");
    EXPECT_FALSE(director.getRunningScene()->isTransition());
}

TEST_F(TransitionTest, ZeroDurationAndAFirstSceneThroughATransitionWork) {
    // No scene running yet: the transition has nothing to take over.
    director.runWithScene(TransitionFade::create(0.0f, probeScene("A"), Color3B::white()));
    director.stepFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "A finish"}));
    testsupport::LogCapture logs;
    EXPECT_FALSE(TransitionCrossFade::create(1, nullptr));
    EXPECT_FALSE(logs.lines.empty());
}

// --- what each kind draws -----------------------------------------------------------------

// A scene filled with one colour.
Ref<Scene> colourScene(Color4B c) {
    Ref<Scene> scene = Scene::create();
    Size win = Director::shared().getWinSize();
    scene->addChild(testsupport::solidSprite(int(win.width), int(win.height), c,
                                             {win.width / 2, win.height / 2}));
    return scene;
}

TEST_F(TransitionTest, EachKindDrawsItsOwnWayHalfWay) {
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const Color4B black{0, 0, 0, 255};
    struct Probe {
        Vec2 at;
        Color4B colour;
    };
    struct Case {
        const char* what;
        Factory make;
        int frames;  // of a 1 s transition, counted from its start
        std::vector<Probe> probes;
    };
    const Color4B purple{128, 0, 128, 255};
    const std::vector<Case> cases = {
        {"fade through white, half-way: all white", kinds()[0].make, 30, {{{30, 40}, white}}},
        {"fade through white, early: the outgoing scene under the colour",
         kinds()[0].make,
         15,
         {{{30, 40}, {255, 128, 128, 255}}}},
        {"fade through white, late: the incoming scene",
         kinds()[0].make,
         45,
         {{{30, 40}, {128, 128, 255, 255}}}},
        {"cross-fade, half-way: a mix", kinds()[2].make, 30, {{{30, 40}, purple}}},
        // Quadratic ease-out: at t = 0.5 the incoming scene has covered 75 % of the width.
        {"move in from the left", kinds()[3].make, 30, {{{40, 40}, blue}, {{50, 40}, red}}},
        {"move in from the right", kinds()[4].make, 30, {{{20, 40}, blue}, {{10, 40}, red}}},
        // Zoom-flip at t = 0.25: the outgoing scene at x-scale cos 45 deg x 0.75 about the centre.
        {"zoom-flip, first half",
         kinds()[5].make,
         15,
         {{{30, 40}, red}, {{5, 40}, black}, {{30, 6}, black}}},
        {"zoom-flip, second half", kinds()[5].make, 45, {{{30, 40}, blue}, {{5, 40}, black}}},
        // Radial at t = 0.5: what remains of the outgoing scene is the sector from twelve
        // o'clock clockwise to six: the right half.
        {"radial wipe", kinds()[6].make, 30, {{{45, 40}, red}, {{15, 40}, blue}}},
        {"radial wipe, a quarter in",
         kinds()[6].make,
         15,
         {{{45, 60}, red}, {{45, 20}, red}, {{15, 20}, red}, {{15, 60}, blue}}},
    };
    for (const Case& c : cases) {
        director.reset();
        director.runWithScene(colourScene(red));
        director.stepFrames(1);
        director.replaceScene(c.make(1.0f, colourScene(blue)));
        // The transition starts with the next frame, which steps it by one frame and draws it:
        // after n frames its progress is n / 60.
        director.stepFrames(c.frames);
        Image frame;
        ASSERT_TRUE(view.backend().readFrame(frame));
        for (const Probe& p : c.probes) {
            Color4B got = frame.atPoint(p.at.x, p.at.y);
            auto close = [](int a, int b) { return std::abs(a - b) <= 6; };
            EXPECT_TRUE(close(got.r, p.colour.r) && close(got.g, p.colour.g) &&
                        close(got.b, p.colour.b))
                << c.what << " at (" << p.at.x << ", " << p.at.y << "): got " << int(got.r) << ","
                << int(got.g) << "," << int(got.b);
        }
    }
}

// On a frame wider than 3:4 the bands beside the game area keep their one colour through every
// frame of every kind, whatever the scenes do inside the area (no flicker, no black).
TEST_F(TransitionTest, BandsKeepTheirColourThroughEveryKind) {
    view.close();
    testsupport::OffscreenView wide{120, 80};
    ASSERT_TRUE(wide.ok());
    ASSERT_EQ(director.getWinSize(), (Size{60, 80}));
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (const Kind& kind : kinds()) {
        director.reset();
        director.runWithScene(colourScene(red));
        director.stepFrames(1);
        director.replaceScene(kind.make(0.5f, colourScene(blue)));
        for (int frame = 0; frame <= 31; ++frame) {
            director.stepFrames(1);
            Image f;
            ASSERT_TRUE(wide.backend().readFrame(f));
            ASSERT_EQ(f.width, 120);
            for (Vec2 p : {Vec2{0, 0}, Vec2{29, 79}, Vec2{90, 40}, Vec2{119, 0}}) {
                ASSERT_EQ(f.atPoint(p.x, p.y), GameArea::kBandColour)
                    << kind.name << ", frame " << frame << " at (" << p.x << ", " << p.y << ")";
            }
            ASSERT_NE(f.atPoint(60, 40), GameArea::kBandColour) << kind.name;
        }
        Image f;
        ASSERT_TRUE(wide.backend().readFrame(f));
        EXPECT_EQ(f.atPoint(31, 40), blue) << kind.name;
        EXPECT_EQ(f.atPoint(88, 40), blue) << kind.name;
    }
}

}  // namespace
