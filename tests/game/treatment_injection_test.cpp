// The injection and bandage: the station on every window shape with each patient's own arm, the
// slide-ins and the sideways pointer, taps that only the barrel and the plunger take, the one tap
// that turns the syringe and sends it to the arm, the needle's tip on the target at the jab, the
// injection's timing points, a second tap once the plunger is back, the bandage button and
// picker, the bandage that follows a finger moving over it (and never a second finger), the
// arrow that marks the arm done, the back key, leaving in mid-motion, and the whole arm treatment
// from the board by touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "clinic/StatusScene.h"
#include "engine/fx/Transitions.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"
#include "treatment/InjectionScene.h"

namespace {

using dokkly::GameManager;
using dokkly::InjectionScene;
using eng::Rect;
using eng::Size;
using eng::TouchPhase;
using eng::Vec2;
using gametest::centreOf;
using gametest::GameFixture;
using gametest::showing;

constexpr char kOuch[] = "effect Sounds/ouch.wav";
constexpr char kClick[] = "effect Sounds/btn_click.wav";
// Where the content pack draws the needle's tip: design points from the barrel picture's centre.
constexpr Vec2 kNeedleTipDesign{5, 149};

float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class Injection : public GameFixture {
protected:
    InjectionScene* start() {
        runScene(InjectionScene::scene());
        InjectionScene* screen = runningScreen<InjectionScene>();
        EXPECT_TRUE(screen && screen->syringe && screen->tray && screen->bandageButton);
        return screen && screen->syringe && screen->bandageButton ? screen : nullptr;
    }
    // Started, the slide-ins over.
    InjectionScene* startSettled() {
        InjectionScene* screen = start();
        step(1);
        forgetAll();
        return screen;
    }
    // Taps the barrel and steps until the syringe reaches the arm (t, the jab's first frame):
    // the frames that took.
    int tapAndReachTheArm(InjectionScene* screen) {
        tapNode(screen->barrel);
        int n = 2;
        while (!screen->liquidBar && n < 200) {
            frames(1);
            ++n;
        }
        EXPECT_NE(screen->liquidBar, nullptr);
        return n;
    }
    // The needle's tip in the window.
    static Vec2 needleTip(const InjectionScene* screen, float perDesignPoint) {
        return screen->syringe->convertToWorldSpace(screen->barrel->getPosition() +
                                                    kNeedleTipDesign * perDesignPoint);
    }
    // The bandage picker open and settled, a bandage picked from cell `cell`.
    InjectionScene* startWithBandage(size_t cell) {
        InjectionScene* screen = startSettled();
        if (!screen) return nullptr;
        tapAndReachTheArm(screen);
        step(4);
        tapNode(screen->bandageButton);
        step(3);
        tapNode(screen->picker->cellButtons[cell]);
        step(1.5);
        forgetAll();
        return screen;
    }
    static long count(const std::vector<std::string>& lines, const std::string& what) {
        return std::count(lines.begin(), lines.end(), what);
    }
};

TEST_F(Injection, SetsOutTheStationWithEachPatientsArmOnEveryWindowShape) {
    struct Shape {
        int width, height;
        const char* prefix;
    };
    for (Shape shape : {Shape{600, 800, "ben_"}, Shape{768, 1024, "fiona_"},
                        Shape{720, 1280, "ben_"}, Shape{768, 1024, "ben_"}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " +
                     shape.prefix);
        openWindow(shape.width, shape.height);
        GameManager::sharedGameManager()->characterPrefix = shape.prefix;
        forgetAll();
        InjectionScene* screen = start();
        ASSERT_TRUE(screen);
        const float W = float(shape.width), H = float(shape.height);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(MG- Injection Screen)"});
        EXPECT_TRUE(showing(screen->background, "4_Treatment/InjectionScene/Background.png"));
        EXPECT_NE(screen->getBaseMenu(), nullptr);
        EXPECT_TRUE(screen->isTouchEnabled());
        Size bg = screen->background->getContentSize();

        EXPECT_TRUE(
            showing(screen->arm, std::string("Character/") + shape.prefix + "injection_arm.png"));
        EXPECT_EQ(screen->arm->getParent(), screen->background);
        EXPECT_EQ(screen->arm->getZOrder(), 0);
        EXPECT_EQ(screen->arm->getPosition(), Vec2(0.35f * bg.width, 0.5f * bg.height));
        for (const eng::Sprite* onArm : {screen->target, screen->bloodSpot}) {
            EXPECT_EQ(onArm->getParent(), screen->background);
            EXPECT_EQ(onArm->getZOrder(), 1);
            EXPECT_EQ(onArm->getPosition(), Vec2(0.35f * bg.width, 0.45f * bg.height));
        }
        EXPECT_TRUE(showing(screen->target, "4_Treatment/InjectionScene/Target_Btn.png"));
        EXPECT_TRUE(screen->target->isVisible());
        EXPECT_TRUE(showing(screen->bloodSpot, "4_Treatment/InjectionScene/BloodSpot.png"));
        EXPECT_EQ(screen->bloodSpot->getScale(), 0);

        // The syringe group: a quarter of the width, three quarters of the height, invisible,
        // turning about its centre; its corner slides from 1.1 W to 0.65 W at H / 2.6.
        eng::ColorLayer* group = screen->syringe;
        EXPECT_EQ(group->getParent(), screen);
        EXPECT_EQ(group->getZOrder(), 10);
        EXPECT_EQ(group->getOpacity(), 0);
        Size g = group->getContentSize();
        EXPECT_FLOAT_EQ(g.width, 0.25f * W);
        EXPECT_FLOAT_EQ(g.height, 0.75f * H);
        EXPECT_TRUE(group->isAnchorCounting());
        EXPECT_EQ(group->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_GT(screen->syringeCorner().x, 0.65f * W);
        EXPECT_LT(screen->syringeCorner().x, 1.1f * W);
        struct Part {
            const eng::Sprite* sprite;
            const char* picture;
            Vec2 share;
            int depth;
        } parts[] = {
            {screen->barrel, "4_Treatment/InjectionScene/Injection_Top.png", {0.5f, 0.48f}, 2},
            {screen->liquid, "4_Treatment/InjectionScene/Injection_Liquid.png", {0.5f, 0.45f}, -1},
            {screen->plunger, "4_Treatment/InjectionScene/Injection_Back.png", {0.5f, 0.25f}, 1},
        };
        for (const Part& part : parts) {
            SCOPED_TRACE(part.picture);
            EXPECT_TRUE(showing(part.sprite, part.picture));
            EXPECT_EQ(part.sprite->getParent(), group);
            EXPECT_EQ(part.sprite->getZOrder(), part.depth);
            EXPECT_EQ(part.sprite->getPosition(),
                      Vec2(part.share.x * g.width, part.share.y * g.height));
        }

        // The tray slides from the background's right edge to 0.75 of it, at H / 1.5.
        EXPECT_TRUE(showing(screen->tray, "4_Treatment/InjectionScene/Tray.png"));
        EXPECT_EQ(screen->tray->getParent(), screen->background);
        EXPECT_EQ(screen->tray->getZOrder(), 1);
        EXPECT_LT(screen->tray->getPositionX(), bg.width);
        EXPECT_GT(screen->tray->getPositionX(), 0.75f * bg.width);
        EXPECT_EQ(screen->pointingArrow, nullptr);

        // The bandage button, hidden at (w / 1.98, 0.25 H), swinging; the bandage, hidden.
        eng::ImageButton* button = screen->bandageButton;
        EXPECT_TRUE(showing(dynamic_cast<eng::Sprite*>(button->getNormalImage()),
                            "4_Treatment/InjectionScene/button_bandage.png"));
        EXPECT_FALSE(button->isVisible());
        EXPECT_EQ(button->getParent()->getParent(), screen);
        EXPECT_EQ(button->getParent()->getZOrder(), 10);
        EXPECT_EQ(button->getPosition(), Vec2(button->getContentSize().width / 1.98f, 0.25f * H));
        EXPECT_NE(button->getRotation(), 0);
        EXPECT_TRUE(showing(screen->bandage, "PopupLayer/Bandage/1.png"));
        EXPECT_FALSE(screen->bandage->isVisible());
        EXPECT_EQ(screen->bandage->getParent(), screen);
        EXPECT_EQ(screen->bandage->getZOrder(), 0);
        float bW = screen->bandage->getContentSize().width;
        EXPECT_EQ(screen->bandage->getPosition(), Vec2(0.5f * W + 0.25f * bW, 0.25f * H));
        ASSERT_NE(screen->nextArrow, nullptr);
        EXPECT_FALSE(screen->nextArrow->isVisible());

        step(1);
        EXPECT_LT(distance(screen->syringeCorner(), Vec2(0.65f * W, H / 2.6f)), 0.01);
        EXPECT_EQ(screen->tray->getPosition(), Vec2(0.75f * bg.width, H / 1.5f));
        // The tray in, the arrow points sideways at the syringe: turned to -90, swinging
        // 15 design points to the right and back, ten times, and then it rests.
        ASSERT_NE(screen->pointingArrow, nullptr);
        Vec2 at(0.6f * bg.width, 0.75f * bg.height);
        EXPECT_EQ(screen->pointingArrow->getParent(), screen->background);
        EXPECT_EQ(screen->pointingArrow->getRotation(), -90);
        step(0.5);
        EXPECT_NEAR(screen->pointingArrow->getPositionX(), at.x + 15 * W / 768, 0.5);
        EXPECT_NEAR(screen->pointingArrow->getPositionY(), at.y, 0.001);
        step(9.5);
        EXPECT_EQ(screen->pointingArrow->getPosition(), at);
        EXPECT_EQ(screen->pointingArrow->getNumberOfRunningActions(), 0u);
        eng::Director::shared().reset();
    }
}

TEST_F(Injection, OnlyTheBarrelAndThePlungerTakeTheSyringe) {
    InjectionScene* screen = startSettled();
    ASSERT_TRUE(screen);
    // Inside the group's box, beside the barrel and the plunger; and on the arm.
    Rect group = screen->syringe->boundingBox();
    Rect barrel = screen->barrel->boundingBoxIn(nullptr);
    tap({group.minX() + 5, group.maxY() - 5});
    tap({barrel.maxX() + 5, barrel.midY()});
    tap(centreOf(screen->arm));
    step(0.5);
    EXPECT_FALSE(screen->isTaken());
    EXPECT_TRUE(screen->isTouchEnabled());
    EXPECT_EQ(screen->syringe->getRotation(), 0);
    EXPECT_LT(distance(screen->syringeCorner(), Vec2(0.65f * 768, 1024 / 2.6f)), 0.01);
    EXPECT_NE(screen->pointingArrow, nullptr);
    EXPECT_TRUE(takeSounds().empty());
}

// A single tap on the plunger: the arrow goes, the tray leaves beyond the right edge, the syringe
// turns 130 degrees counter-clockwise in 1 s and reaches the arm in 1.3 s (235 points of the
// 1024-point design height down), touches off meanwhile. On 3:4 and 9:16 windows.
using InjectionOnShapes = gametest::OnShapes<Injection>;

TEST_P(InjectionOnShapes, OneTapTurnsTheSyringeAndSendsItToTheArm) {
    InjectionScene* screen = startSettled();
    ASSERT_TRUE(screen);
    Vec2 from = screen->syringe->getPosition();
    Size g = screen->syringe->getContentSize();
    tap(centreOf(screen->plunger));
    EXPECT_TRUE(screen->isTaken());
    EXPECT_EQ(screen->pointingArrow, nullptr);
    EXPECT_FALSE(screen->isTouchEnabled());
    // The tap's two frames, then the rest of the first second.
    frames(58);
    EXPECT_NEAR(screen->syringe->getRotation(), -130, 0.001);
    Size t = screen->tray->getContentSize();
    // The tray lies in the background, which a tall window cuts at its sides.
    const float right = screen->background->convertToNodeSpace({W(), 0}).x;
    EXPECT_NEAR(screen->tray->getPositionX(), right + 0.5f * t.width, 1e-3);
    EXPECT_EQ(screen->liquidBar, nullptr);
    frames(18);
    const Vec2 arm = from - Vec2(1.15f * g.width, 235 * H() / 1024);
    EXPECT_NEAR(screen->syringe->getPositionX(), arm.x, 1e-3);
    EXPECT_NEAR(screen->syringe->getPositionY(), arm.y, 1e-3);
    EXPECT_NE(screen->liquidBar, nullptr);
    // Taps during the approach did nothing; on the arm, the first jab.
    EXPECT_TRUE(takeSounds().empty());
}

// The content pack draws the needle for a group turning about its centre: at the jab the tip is
// on the target, on every window shape (and the tray is out of sight).
INSTANTIATE_TEST_SUITE_P(Shapes, InjectionOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

TEST_F(Injection, TheNeedlesTipIsOnTheTargetAtTheJabOnEveryWindowShape) {
    struct Shape {
        int width, height;
    };
    for (Shape shape : {Shape{600, 800}, Shape{768, 1024}, Shape{720, 1280}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        openWindow(shape.width, shape.height);
        InjectionScene* screen = startSettled();
        ASSERT_TRUE(screen);
        Vec2 target = centreOf(screen->target);
        float targetWidth = screen->target->boundingBoxIn(nullptr).size.width;
        tapAndReachTheArm(screen);
        Vec2 tip = needleTip(screen, float(shape.height) / 1024);
        EXPECT_LT(distance(tip, target), 0.1f * targetWidth)
            << "tip (" << tip.x << ", " << tip.y << ") target (" << target.x << ", " << target.y
            << ")";
        // The tray has gone beyond the window's right edge, also where the background is wider.
        EXPECT_NEAR(screen->tray->boundingBoxIn(nullptr).minX(), float(shape.width), 0.01);
        eng::Director::shared().reset();
    }
}

TEST_F(Injection, TheInjectionKeepsItsTimes) {
    InjectionScene* screen = startSettled();
    ASSERT_TRUE(screen);
    tapAndReachTheArm(screen);
    // t: the liquid gives way to a bar emptying towards the needle, the plunger goes in, the
    // target goes and the bandage button comes; touches are off.
    eng::ProgressBar* bar = screen->liquidBar;
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(screen->liquid->isVisible());
    EXPECT_EQ(bar->getParent(), screen->syringe);
    EXPECT_EQ(bar->getZOrder(), 10);
    EXPECT_EQ(bar->getPosition(), screen->liquid->getPosition());
    EXPECT_EQ(bar->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 1));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(0, 1));
    EXPECT_TRUE(showing(bar->getSprite(), "4_Treatment/InjectionScene/Injection_Liquid.png"));
    EXPECT_FALSE(screen->target->isVisible());
    EXPECT_TRUE(screen->bandageButton->isVisible());
    EXPECT_FALSE(screen->isTouchEnabled());
    Vec2 plungerRest = screen->plunger->getPosition();
    // Each step starts in the frame after the one that asks for it.
    frames(30);  // t + 0.5
    EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
    EXPECT_NEAR(screen->plunger->getPositionY(), plungerRest.y + 12.5f, 0.01);
    EXPECT_TRUE(takeSounds().empty());
    // t + 1: empty, the plunger fully in; the ouch, the plunger back in 0.2 s, touches on.
    frames(30);
    EXPECT_EQ(bar->getPercentage(), 0);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{kOuch});
    EXPECT_TRUE(screen->isTouchEnabled());
    frames(12);
    EXPECT_NEAR(screen->plunger->getPositionY(), plungerRest.y, 0.01);
    // t + 2: the syringe turns back in 1 s.
    frames(48);
    EXPECT_NEAR(screen->syringe->getRotation(), -130, 0.001);
    Vec2 atTheArm = screen->syringe->getPosition();
    frames(30);
    EXPECT_NEAR(screen->syringe->getRotation(), -65, 0.01);
    // t + 3: upright, the bandage button shows (again) and the syringe leaves in 0.8 s.
    screen->bandageButton->setVisible(false);
    frames(30);
    EXPECT_NEAR(screen->syringe->getRotation(), 0, 0.001);
    EXPECT_TRUE(screen->bandageButton->isVisible());
    frames(48);
    EXPECT_EQ(screen->syringe->getPosition(), atTheArm + Vec2(768, 0));
    EXPECT_GT(screen->syringe->boundingBox().minX(), 768);
    // The blood spot grows until t + 6.
    EXPECT_NEAR(screen->bloodSpot->getScale(), 228.0f / 360, 0.01);
    frames(132);
    EXPECT_FLOAT_EQ(screen->bloodSpot->getScale(), 1);
    EXPECT_TRUE(takeSounds().empty());
}

// Once the plunger is back and until the syringe has gone, a tap inside its box sends it on
// again from where it stands, with a new jab and a new ouch.
TEST_F(Injection, ASecondTapBeforeTheSyringeLeavesStartsAnotherInjection) {
    InjectionScene* screen = startSettled();
    ASSERT_TRUE(screen);
    tapAndReachTheArm(screen);
    // Held, so that the new bar cannot take the old one's address once it is gone.
    eng::Ref<eng::ProgressBar> first = screen->liquidBar;
    step(1.5);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{kOuch});
    Vec2 from = screen->syringe->getPosition();
    Size g = screen->syringe->getContentSize();
    tap(centreOf(screen->barrel));
    EXPECT_FALSE(screen->isTouchEnabled());
    // 1.3 s later (the tap's two frames in), a second jab from one approach further on.
    frames(75);
    EXPECT_EQ(screen->liquidBar, first.get());
    frames(1);
    EXPECT_NE(screen->liquidBar, first.get());
    ASSERT_NE(screen->liquidBar, nullptr);
    EXPECT_GT(screen->liquidBar->getPercentage(), 95);
    EXPECT_NEAR(screen->syringe->getPositionX(), from.x - 1.15f * g.width, 0.5);
    EXPECT_NEAR(screen->syringe->getPositionY(), from.y - 235, 0.5);
    step(1.2);
    EXPECT_EQ(count(takeSounds(), kOuch), 1);
    // And a tap once the syringe has left does nothing.
    step(3);
    forgetAll();
    tap({700, 300});
    step(2);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(screen->isTouchEnabled());
}

TEST_F(Injection, TheBandageButtonOpensAPickerAndAPickLaysTheBandageBesideTheArm) {
    InjectionScene* screen = startSettled();
    ASSERT_TRUE(screen);
    tapAndReachTheArm(screen);
    forgetAll();
    // At t the button is there already; pressed twice, the second picker replaces the first.
    tapNode(screen->bandageButton);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{
                               "AdsHandler.GASendEvent(Engagement, Button, BandageButton)"});
    ASSERT_TRUE(screen->picker);
    dokkly::PopupLayer* first = screen->picker.get();
    EXPECT_EQ(first->getParent(), screen);
    EXPECT_EQ(first->getZOrder(), 9);
    EXPECT_EQ(first->getItems(), GameManager::sharedGameManager()->bandagesList);
    step(1);
    tapNode(screen->bandageButton);
    EXPECT_NE(screen->picker.get(), first);
    EXPECT_TRUE(first->isLeaving());
    step(3);
    forgetAll();

    struct Pick {
        size_t cell;
        const char* name;
        bool carried;  // carried away afterwards
    };
    for (Pick pick : {Pick{2, "3", false}, Pick{7, "8", true}, Pick{5, "6", false}}) {
        SCOPED_TRACE(pick.name);
        if (!screen->picker || screen->picker->isLeaving()) {
            tapNode(screen->bandageButton);
            step(3);
            forgetAll();
        }
        tapNode(screen->picker->cellButtons[pick.cell]);
        EXPECT_EQ(takeCalls(), std::vector<std::string>{
                                   std::string("AdsHandler.GASendEvent(Engagement, Button, ") +
                                   pick.name + ")"});
        EXPECT_EQ(GameManager::sharedGameManager()->chosenBandage,
                  GameManager::sharedGameManager()->bandagesList[pick.cell].get());
        eng::Sprite* bandage = screen->bandage;
        EXPECT_TRUE(showing(bandage, std::string("PopupLayer/Bandage/") + pick.name + ".png"));
        EXPECT_TRUE(bandage->isVisible());
        Size b = bandage->getContentSize();
        Vec2 place(384 + 0.25f * b.width, 256);
        EXPECT_EQ(bandage->getPosition(), place);
        EXPECT_EQ(bandage->getRotation(), -75);
        // The next arrow shows at once, wherever the bandage lies; an arrow points at it.
        EXPECT_TRUE(screen->nextArrow->isVisible());
        ASSERT_NE(screen->pointingArrow, nullptr);
        EXPECT_TRUE(screen->pointingArrow->isVisible());
        Vec2 arrow = screen->background->convertToWorldSpace(screen->pointingArrow->getPosition());
        EXPECT_NEAR(arrow.x, place.x + 0.66f * b.width, 0.01);
        EXPECT_NEAR(arrow.y, place.y + 1.2f * b.height, 0.5);
        // Only the newest pick's arrow shows.
        long arrows = std::count_if(
            screen->background->getChildren().begin(), screen->background->getChildren().end(),
            [](const eng::Ref<eng::Node>& n) {
                auto* s = dynamic_cast<const eng::Sprite*>(n.get());
                return s && s->isVisible() && showing(s, "Cross/BaseScene/arrow.png");
            });
        EXPECT_EQ(arrows, 1);
        // Carried away, it comes back to its place with the next pick.
        step(1.5);
        if (pick.carried) {
            drag(centreOf(bandage), centreOf(screen->arm), 10);
            EXPECT_NE(bandage->getPosition(), place);
        }
    }
}

TEST_F(Injection, TheBandageFollowsAFingerThatMovesOverItButNeverASecondFinger) {
    InjectionScene* screen = startWithBandage(0);
    ASSERT_TRUE(screen);
    eng::Sprite* bandage = screen->bandage;
    Vec2 place = bandage->getPosition();
    // A finger that begins beside it and moves elsewhere leaves it; once it moves over the
    // bandage, the bandage's centre follows it and the arrow goes.
    touch(TouchPhase::Began, {100, 600});
    touch(TouchPhase::Moved, {150, 650});
    EXPECT_EQ(bandage->getPosition(), place);
    EXPECT_TRUE(screen->pointingArrow->isVisible());
    Vec2 over = place + Vec2(20, -15);
    touch(TouchPhase::Moved, over);
    EXPECT_EQ(bandage->getPosition(), over);
    EXPECT_FALSE(screen->pointingArrow->isVisible());
    EXPECT_EQ(screen->pointingArrow->getNumberOfRunningActions(), 0u);
    Vec2 onTheSpot = centreOf(screen->bloodSpot);
    for (int i = 1; i <= 20; ++i) touch(TouchPhase::Moved, over + (onTheSpot - over) * (i / 20.0f));
    EXPECT_EQ(bandage->getPosition(), onTheSpot);

    // A second finger moving over it while the first is down takes nothing.
    touch(TouchPhase::Began, {600, 100}, 1);
    touch(TouchPhase::Moved, onTheSpot + Vec2(10, 10), 1);
    touch(TouchPhase::Moved, onTheSpot + Vec2(30, 30), 1);
    touch(TouchPhase::Ended, onTheSpot + Vec2(30, 30), 1);
    EXPECT_EQ(bandage->getPosition(), onTheSpot);
    // Dropped anywhere, it stays.
    touch(TouchPhase::Ended, onTheSpot);
    step(1);
    EXPECT_EQ(bandage->getPosition(), onTheSpot);
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(Injection, TheNextArrowMarksTheArmDoneAndWipesBackToTheBoard) {
    InjectionScene* screen = startWithBandage(4);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[2]);
    tapNode(screen->nextArrow);
    EXPECT_TRUE(GameManager::sharedGameManager()->treatmentFlags[2]);
    std::vector<std::string> played = takeSounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), kClick);
    EXPECT_EQ(count(played, kClick), 1);
    frames(1);
    auto* wipe = transitionInto<eng::TransitionProgressRadialCCW>("StatusScene");
    ASSERT_NE(wipe, nullptr);
    EXPECT_FLOAT_EQ(wipe->getDuration(), 2);
    screen->nextButtonCallback();
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(Injection, TheBackKeyFadesToTheBoardAndMarksNothing) {
    InjectionScene* screen = startSettled();
    ASSERT_TRUE(screen);
    key(eng::Key::Back);
    EXPECT_EQ(takeSounds().back(), kClick);
    frames(1);
    auto* fade = transitionInto<eng::TransitionFade>("StatusScene");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getFadeColor(), eng::Color3B::black());
    EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[2]);
}

// Leaving while the parts slide in, during the approach, while the liquid empties, while the
// syringe leaves or while the picker drops in: once the next screen is in, nothing of the station
// runs and nothing else holds it.
TEST_F(Injection, LeavingInMidMotionLeavesNothingRunning) {
    struct Case {
        const char* what;
        double afterTap;  // seconds after the tap on the barrel; < 0: no tap, 0.4 s in
        bool picker;
        bool home;
    } cases[] = {
        {"back while the parts slide in", -1, false, false},
        {"home during the approach", 0.5, false, true},
        {"back while the liquid empties", 1.6, false, false},
        {"home while the syringe leaves", 4.5, false, true},
        {"back while the picker drops in", 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Ref<InjectionScene> screen = start();
        ASSERT_TRUE(screen);
        if (c.afterTap < 0) {
            step(0.4);
        } else {
            step(1);
            tapNode(screen->barrel);
            step(c.afterTap);
        }
        if (c.picker) {
            tapNode(screen->bandageButton);
            step(1);
        }
        leaveAndForget(std::move(screen), c.home, c.home ? "MainMenuScene" : "StatusScene");
        eng::Director::shared().reset();
    }
}

// The whole arm treatment by touches alone: the board's arm cross-hair, the tap on the syringe,
// the bandage picked and carried onto the arm, the arrow back to the board, which shows the
// arm's check mark.
TEST_F(Injection, TheArmTreatmentDoneByTouchReturnsToTheBoardWithItsCheckMark) {
    runScene(dokkly::StatusScene::scene());
    auto* board = runningScreen<dokkly::StatusScene>();
    ASSERT_TRUE(board);
    tapNode(board->innerCrosshairs[dokkly::StatusScene::kArm]);
    step(2.2);
    InjectionScene* screen = runningScreen<InjectionScene>();
    ASSERT_TRUE(screen && !inTransition());
    tapNode(screen->barrel);
    step(5);
    tapNode(screen->bandageButton);
    step(3);
    tapNode(screen->picker->cellButtons[5]);
    step(1.5);
    drag(centreOf(screen->bandage), centreOf(screen->bloodSpot), 12);
    tapNode(screen->nextArrow);
    step(2.2);
    board = runningScreen<dokkly::StatusScene>();
    ASSERT_TRUE(board && !inTransition());
    EXPECT_TRUE(GameManager::sharedGameManager()->treatmentFlags[2]);
    EXPECT_FALSE(board->innerCrosshairs[dokkly::StatusScene::kArm]->isVisible());
    EXPECT_TRUE(
        showing(board->outerCrosshairs[dokkly::StatusScene::kArm], "3_Status/Target_Check.png"));
}

}  // namespace
