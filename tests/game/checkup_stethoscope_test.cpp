// The stethoscope station: the box that slides in with its pulsing button, the picker it opens
// over everything, the one pick that brings the machine, the heart and the stethoscope, touches
// that stay off until the stethoscope has arrived, the drag with its grab offset that the left
// 35 % of the window cannot take, the heart heard once with its looping sounds and the trace that
// sweeps again and again, and the sounds stopped whichever way the station is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checkup/stethScene.h"
#include "engine/fx/Transitions.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using dokkly::GameManager;
using dokkly::stethScene;
using eng::TouchPhase;
using eng::Vec2;
using gametest::centreOf;
using gametest::GameFixture;
using gametest::showing;

constexpr char kClick[] = "effect Sounds/btn_click.wav";
constexpr char kHeartbeat[] = "effect Sounds/heartbeat.wav loop";
constexpr char kEcg[] = "effect Sounds/ecg.wav loop";
constexpr char kStopEffects[] = "stop-effects";

class Stethoscope : public GameFixture {
protected:
    stethScene* start() {
        runScene(stethScene::scene());
        stethScene* screen = runningScreen<stethScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The box in, the picker open and settled.
    stethScene* startWithPicker() {
        stethScene* screen = start();
        if (!screen) return nullptr;
        step(1);
        tapNode(screen->stethButton);
        step(3);
        EXPECT_NE(screen->getPicker(), nullptr);
        return screen->getPicker() ? screen : nullptr;
    }
    // The fifth stethoscope picked and arrived: touches on.
    stethScene* startWithStethoscope() {
        stethScene* screen = startWithPicker();
        if (!screen) return nullptr;
        tapNode(screen->getPicker()->cellButtons[4]);
        step(0.2 + 0.5);
        EXPECT_TRUE(screen->stethoscope && screen->isTouchEnabled());
        return screen->stethoscope && screen->isTouchEnabled() ? screen : nullptr;
    }
    // Moves the held finger in small steps from `from` to `to`, one frame a step.
    void moveFinger(Vec2 from, Vec2 to, int steps) {
        for (int i = 1; i <= steps; ++i) touch(TouchPhase::Moved, from + (to - from) * (float(i) / steps));
    }
    // Where the finger must be, holding the stethoscope with `offset`, for the chest piece to
    // stand on the heart's centre.
    static Vec2 fingerOnHeart(const stethScene* screen, Vec2 offset) {
        Vec2 piece = screen->chestPieceOnScreen().center() - screen->stethoscope->getPosition();
        return screen->heart->getPosition() - piece - offset;
    }
    enum class Exit { Arrow, BackKey, Home, Replay };
    // Leaves the station by touch or key.
    void leaveBy(Exit exit, stethScene* screen) {
        switch (exit) {
            case Exit::Arrow:
                tapNode(screen->nextButton);
                return;
            case Exit::BackKey:
                key(eng::Key::Back);
                return;
            case Exit::Home:
            case Exit::Replay:
                // The column opens in 0.3 s.
                tapNode(screen->getMenuButton());
                step(0.3);
                tapNode(exit == Exit::Home ? screen->getHomeButton() : screen->getRefreshButton());
                return;
        }
    }
    static long count(const std::vector<std::string>& v, const std::string& what) {
        return std::count(v.begin(), v.end(), what);
    }
};

// On 3:4 and 9:16 windows: the box comes in at the window's left edge, 0.3 of its height up.
using StethoscopeOnShapes = gametest::OnShapes<Stethoscope>;

TEST_P(StethoscopeOnShapes, TheBoxSlidesInWithAPulsingButtonAndTouchesAreOff) {
    for (const char* prefix : {"fiona_", "ben_"}) {
        SCOPED_TRACE(prefix);
        GameManager::sharedGameManager()->characterPrefix = prefix;
        forgetAll();
        stethScene* screen = start();
        ASSERT_TRUE(screen && screen->body && screen->stethBox && screen->stethButton);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Stethoscope Screen)"});
        EXPECT_TRUE(showing(screen->background, "2_Checkup/2_stethScene/Background.png"));
        EXPECT_EQ(screen->body->getParent(), screen->background);
        EXPECT_TRUE(showing(screen->body, std::string("Character/") + prefix + "body.png"));
        EXPECT_NE(screen->getBaseMenu(), nullptr);
        EXPECT_FALSE(screen->isTouchEnabled());

        eng::Size box = screen->stethBox->getContentSize();
        EXPECT_EQ(screen->stethBox->getParent(), screen);
        EXPECT_EQ(screen->stethButton->getPosition(), Vec2(0.5f * box.width, 0.5f * box.height));
        // Starting outside the left edge, it ends a box width further in, with a back-out ease
        // that overshoots on the way.
        float most = 0;
        for (int f = 1; f < 60; ++f) {
            frames(1);
            most = std::max(most, screen->stethBox->getPositionX());
        }
        EXPECT_GT(most, 0.5f * box.width + 1);
        EXPECT_EQ(screen->stethBox->getPosition(), Vec2(0.5f * box.width, 0.3f * H()));
        // The button has pulsed up to 1.1 at 0.5 s and back by 1 s.
        EXPECT_NEAR(screen->stethButton->getScale(), 1, 0.01);
        step(0.5);
        EXPECT_NEAR(screen->stethButton->getScale(), 1.1, 0.01);
        EXPECT_EQ(screen->ecgMachine, nullptr);
        EXPECT_EQ(screen->stethoscope, nullptr);
        eng::Director::shared().reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StethoscopeOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

TEST_F(Stethoscope, TheButtonOpensThePickerOverEverythingAndASecondPressReplacesIt) {
    stethScene* screen = start();
    ASSERT_TRUE(screen);
    step(1.25);
    forgetAll();
    tapNode(screen->stethButton);
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"AdsHandler.GASendEvent(Engagement, Button, StethoButton)"});
    EXPECT_EQ(takeSounds(), std::vector<std::string>{kClick});
    dokkly::PopupLayer* first = screen->getPicker();
    ASSERT_NE(first, nullptr);
    eng::Ref<dokkly::PopupLayer> keepFirst(first);
    EXPECT_EQ(first->getParent(), screen);
    EXPECT_EQ(first->getZOrder(), 25);
    ASSERT_EQ(first->getItems().size(), 9u);
    EXPECT_EQ(first->getItems()[0]->getKind(), "Stethoscope");
    // The pulse stops: the button settles to 1 in 0.2 s and stays.
    step(0.2);
    EXPECT_FLOAT_EQ(screen->stethButton->getScale(), 1);
    step(1);
    EXPECT_FLOAT_EQ(screen->stethButton->getScale(), 1);

    // The picker covers the top of the window, not the box: the button can be pressed again.
    tapNode(screen->stethButton);
    dokkly::PopupLayer* second = screen->getPicker();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isLeaving());
    EXPECT_FALSE(second->isLeaving());
    step(1.5);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), screen);
}

TEST_F(Stethoscope, APickBringsTheMachineTheHeartAndTheStethoscopeAndOnlyTheFirstPickCounts) {
    stethScene* screen = startWithPicker();
    ASSERT_TRUE(screen);
    forgetAll();
    dokkly::PopupLayer* picker = screen->getPicker();
    eng::Ref<dokkly::PopupLayer> keep(picker);
    tapNode(picker->cellButtons[4]);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"AdsHandler.GASendEvent(Engagement, Button, 5)"});
    dokkly::BaseItem* chosen = GameManager::sharedGameManager()->chosenStethoscope;
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen, GameManager::sharedGameManager()->stethsList[4].get());
    // The button cannot open another picker while the box leaves.
    tapNode(screen->stethButton);
    EXPECT_EQ(screen->getPicker(), picker);
    EXPECT_TRUE(takeCalls().empty());

    // The box is out of sight in 0.2 s (two frames of it gone with the taps); then the machine,
    // the heart and the stethoscope.
    eng::Size box = screen->stethBox->getContentSize();
    frames(8);
    EXPECT_EQ(screen->ecgMachine, nullptr);
    frames(1);
    EXPECT_EQ(screen->stethBox->getPosition(), Vec2(-0.5f * box.width, 0.3f * 1024));
    ASSERT_TRUE(screen->ecgMachine && screen->heart && screen->stethoscope && screen->chestPiece);
    EXPECT_TRUE(showing(screen->stethoscope, "PopupLayer/Steth/5.png"));
    EXPECT_EQ(screen->heart->getPosition(), Vec2(0.6f * 768, 0.75f * 1024));
    eng::Size m = screen->ecgMachine->getContentSize();
    eng::Size s = screen->stethoscope->getContentSize();
    // Both start just outside their edges.
    EXPECT_EQ(screen->ecgMachine->getPosition(), Vec2(-0.5f * m.width, 0.3f * 1024));
    EXPECT_EQ(screen->stethoscope->getPosition(), Vec2(768 + 0.5f * s.width, 0.7f * 1024));
    // The chest piece: an invisible box of 0.025 of the background on the stethoscope's left.
    EXPECT_EQ(screen->chestPiece->getParent(), screen->stethoscope);
    EXPECT_EQ(screen->chestPiece->getContentSize(), eng::Size(19.2f, 25.6f));
    EXPECT_EQ(screen->chestPiece->getPosition(), Vec2(0.1f * s.width - 19.2f, 0.375f * s.height));
    EXPECT_EQ(screen->chestPiece->getOpacity(), 0);
    ASSERT_NE(screen->pointingArrow, nullptr);
    EXPECT_EQ(screen->pointingArrow->getPosition(), Vec2(0.45f * 768, 0.75f * 1024));

    step(0.5);
    EXPECT_EQ(screen->ecgMachine->getPosition(), Vec2(0.5f * m.width, 0.3f * 1024));
    EXPECT_EQ(screen->stethoscope->getPosition(), Vec2(768, 0.7f * 1024));
    // The heart beats: down to 1/1.2 in 0.6 s, back up in the next 0.6 s.
    step(0.1);
    EXPECT_NEAR(screen->heart->getScale(), 1 / 1.2, 0.001);
    step(0.6);
    EXPECT_NEAR(screen->heart->getScale(), 1, 0.001);

    // A late tap on a cell of the picker flying out, or a second picker's pick, brings nothing.
    screen->stethSelected(GameManager::sharedGameManager()->stethsList[0].get());
    EXPECT_EQ(GameManager::sharedGameManager()->chosenStethoscope, chosen);
    const auto& kids = screen->getChildren();
    EXPECT_EQ(std::count_if(kids.begin(), kids.end(),
                            [](const eng::Ref<eng::Node>& n) {
                                return showing(dynamic_cast<eng::Sprite*>(n.get()),
                                               "2_Checkup/2_stethScene/ECG_Machine.png");
                            }),
              1);
}

TEST_F(Stethoscope, TouchesStayOffUntilTheStethoscopeHasArrived) {
    stethScene* screen = startWithPicker();
    ASSERT_TRUE(screen);
    tapNode(screen->getPicker()->cellButtons[0]);
    step(0.2);
    ASSERT_NE(screen->stethoscope, nullptr);
    // Half-way in: a finger on its visible part does not take it.
    step(0.25);
    Vec2 on(760, screen->stethoscope->getPositionY());
    ASSERT_TRUE(screen->stethoscope->boundingBox().containsPoint(on));
    EXPECT_FALSE(screen->isTouchEnabled());
    touch(TouchPhase::Began, on);
    EXPECT_FALSE(screen->isDragging());
    touch(TouchPhase::Moved, on - Vec2(100, 0));
    touch(TouchPhase::Ended, on - Vec2(100, 0));
    step(0.25);
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_EQ(screen->stethoscope->getPosition(), Vec2(768, 0.7f * 1024));
    touch(TouchPhase::Began, on);
    EXPECT_TRUE(screen->isDragging());
    EXPECT_FALSE(screen->pointingArrow->isVisible());
}

TEST_F(Stethoscope, ItKeepsTheGrabOffsetAndWaitsWhileTheFingerIsInTheLeftStrip) {
    stethScene* screen = startWithStethoscope();
    ASSERT_TRUE(screen);
    eng::Sprite* steth = screen->stethoscope;
    // A touch beginning beside it never drags it.
    touch(TouchPhase::Began, {600, 300});
    moveFinger({600, 300}, {700, 700}, 5);
    touch(TouchPhase::Ended, {700, 700});
    EXPECT_EQ(steth->getPosition(), Vec2(768, 716.8f));

    // Taken 40 points right of and 30 below its centre; moved clear of the heart.
    Vec2 grab(728, 686.8f);
    const Vec2 offset = steth->getPosition() - grab;
    touch(TouchPhase::Began, grab);
    moveFinger(grab, {600, 300}, 10);
    EXPECT_EQ(steth->getPosition(), Vec2(600, 300) + offset);
    // The strip is the left 35 %: 268.8 points on this window.
    struct Step {
        Vec2 finger;
        bool follows;
    } steps[] = {{{270, 300}, true}, {{268, 300}, false}, {{100, 500}, false},
                 {{5, 120}, false},  {{300, 200}, true},  {{268.8f, 400}, false}};
    Vec2 expected = Vec2(270, 300) + offset;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.finger.x) + ", " + std::to_string(s.finger.y));
        touch(TouchPhase::Moved, s.finger);
        if (s.follows) expected = s.finger + offset;
        EXPECT_EQ(steth->getPosition(), expected);
    }
    touch(TouchPhase::Ended, {268.8f, 400});
    EXPECT_FALSE(screen->isDragging());
    step(1);
    EXPECT_EQ(steth->getPosition(), expected);
    EXPECT_FALSE(screen->isHeard());
}

TEST_F(Stethoscope, TheHeartIsHeardOnceAndTheTraceSweepsAgainAndAgain) {
    stethScene* screen = startWithStethoscope();
    ASSERT_TRUE(screen);
    eng::Sprite* steth = screen->stethoscope;
    Vec2 grab = steth->getPosition() - Vec2(20, 0);
    const Vec2 offset = steth->getPosition() - grab;
    forgetAll();
    touch(TouchPhase::Began, grab);
    // Towards the heart in 3-point steps, until the chest piece meets it.
    Vec2 finger = grab;
    const Vec2 target = fingerOnHeart(screen, offset);
    const Vec2 stride = (target - finger) * (3 / (target - finger).length());
    for (int moves = 0; !screen->isHeard() && moves < 200; ++moves) {
        Vec2 before = steth->getPosition();
        finger += stride;
        touch(TouchPhase::Moved, finger);
        // The contact itself does not move it.
        if (screen->isHeard()) {
            EXPECT_EQ(steth->getPosition(), before);
        }
    }
    ASSERT_TRUE(screen->isHeard());
    EXPECT_TRUE(screen->chestPieceOnScreen().intersects(screen->heart->boundingBox()));
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{kHeartbeat, kEcg}));
    ASSERT_TRUE(screen->ecgWave && screen->nextButton);
    eng::Size m = screen->ecgMachine->getContentSize();
    EXPECT_EQ(screen->ecgWave->getParent(), screen->ecgMachine);
    EXPECT_EQ(screen->ecgWave->getPosition(), Vec2(0.6f * m.width, 0.5f * m.height));
    EXPECT_EQ(screen->ecgWave->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(screen->ecgWave->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(screen->ecgWave->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(screen->nextButton->getPosition(), Vec2(0.9f * 768, 0.2f * 1024));
    EXPECT_EQ(screen->nextButton->getParent()->getZOrder(), 15);

    // The next move carries it on, onto the heart and over it again: nothing more is heard.
    Vec2 onHeart = fingerOnHeart(screen, offset);
    moveFinger(finger, onHeart, 10);
    EXPECT_EQ(steth->getPosition(), onHeart + offset);
    moveFinger(onHeart, onHeart + Vec2(150, 0), 10);
    moveFinger(onHeart + Vec2(150, 0), onHeart, 10);
    touch(TouchPhase::Ended, onHeart);
    touch(TouchPhase::Began, onHeart);
    moveFinger(onHeart, onHeart + Vec2(0, 40), 4);
    touch(TouchPhase::Ended, onHeart + Vec2(0, 40));
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_NE(screen->nextButton, nullptr);

    // Each 1.2 s pass sweeps from 0 to 100 % (100 / 72 a frame), then starts again from 0.
    int wraps = 0;
    float last = screen->ecgWave->getPercentage();
    for (int f = 0; f < 3 * 72; ++f) {
        frames(1);
        float now = screen->ecgWave->getPercentage();
        if (now < last) {
            ++wraps;
            EXPECT_LT(now, 2);
            EXPECT_GT(last, 98);
        } else {
            EXPECT_NEAR(now - last, 100.0 / 72, 0.01);
        }
        last = now;
    }
    EXPECT_EQ(wraps, 3);
}

// The heartbeat and the beep loop until stopped: every way out of the station stops them first.
TEST_F(Stethoscope, ItsSoundsStopWhicheverWayTheStationIsLeft) {
    struct Way {
        const char* what;
        Exit exit;
        const char* next;
    } ways[] = {
        {"the next arrow", Exit::Arrow, "throatScene"},
        {"the back key", Exit::BackKey, "BloodPressureScene"},
        {"the column's home", Exit::Home, "MainMenuScene"},
        {"the column's replay", Exit::Replay, "CharacterSelection"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        stethScene* screen = startWithStethoscope();
        ASSERT_TRUE(screen);
        touch(TouchPhase::Began, screen->stethoscope->getPosition());
        moveFinger(screen->stethoscope->getPosition(),
                   fingerOnHeart(screen, Vec2(0, 0)), 40);
        touch(TouchPhase::Ended, fingerOnHeart(screen, Vec2(0, 0)));
        ASSERT_TRUE(screen->isHeard());
        step(0.5);
        forgetAll();
        leaveBy(way.exit, screen);
        std::vector<std::string> played = takeSounds();
        ASSERT_EQ(count(played, kStopEffects), 1);
        // Stopped before the click, which is heard.
        auto stop = std::find(played.begin(), played.end(), kStopEffects);
        auto click = std::find(played.begin(), played.end(), kClick);
        EXPECT_LT(stop, click);
        EXPECT_NE(click, played.end());
        std::vector<std::string> lines = takeLog();
        const std::string notYet = std::string(way.next) + " is not available yet";
        if (std::find(lines.begin(), lines.end(), notYet) == lines.end()) {
            frames(1);
            EXPECT_EQ(runningName(), way.next);
            EXPECT_TRUE(inTransition());
            // Every way out again during the transition: nothing more is stopped or clicked.
            screen->gotoNextScene();
            screen->keyBackClicked();
            screen->onHomeButtonClicked();
            screen->onRefreshButtonClicked();
            EXPECT_TRUE(takeSounds().empty());
        }
        eng::Director::shared().reset();
    }
}

}  // namespace
