// The x-ray: the button that slides in with the arrow above it on every window shape, the tap
// that only the button takes, the 8 s film with the patient's skeleton and its blinking crack
// during which touches are ignored, a new film and another next arrow for every further x-ray,
// the arrow on to the bone setting, the back key to the board, and leaving in mid-motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/fx/Transitions.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"
#include "treatment/XrayScene.h"

namespace {

using dokkly::GameManager;
using dokkly::XrayScene;
using eng::Size;
using eng::Vec2;
using gametest::centreOf;
using gametest::GameFixture;
using gametest::showing;

constexpr char kHum[] = "effect Sounds/xray.wav";
constexpr char kClick[] = "effect Sounds/btn_click.wav";

class Xray : public GameFixture {
protected:
    XrayScene* start() {
        runScene(XrayScene::scene());
        XrayScene* screen = runningScreen<XrayScene>();
        EXPECT_TRUE(screen && screen->xrayButton && screen->pointingArrow);
        return screen && screen->xrayButton ? screen : nullptr;
    }
    // Starts the station and lets the button arrive.
    XrayScene* startSettled() {
        XrayScene* screen = start();
        step(1);
        forgetAll();
        return screen;
    }
    // The films the screen holds.
    static int films(const XrayScene* screen) {
        int n = 0;
        for (const auto& child : screen->getChildren()) {
            if (dynamic_cast<eng::ColorLayer*>(child.get())) ++n;
        }
        return n;
    }
};

// The button is a plain picture at the left edge; the arrow, a child of the background, stands
// above its right edge once it has arrived, also where a tall window cuts the background's sides.
TEST_F(Xray, TheButtonSlidesInWithTheArrowAboveItOnEveryWindowShape) {
    struct Shape {
        int width, height;
        const char* prefix;
    };
    for (Shape shape :
         {Shape{600, 800, "fiona_"}, Shape{768, 1024, "ben_"}, Shape{720, 1280, "fiona_"}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        openWindow(shape.width, shape.height);
        GameManager::sharedGameManager()->characterPrefix = shape.prefix;
        forgetAll();
        XrayScene* screen = start();
        ASSERT_TRUE(screen);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(MG- Xray Screen)"});
        EXPECT_TRUE(showing(screen->background,
                            std::string("Character/") + shape.prefix + "status_background.png"));
        EXPECT_NE(screen->getBaseMenu(), nullptr);
        EXPECT_TRUE(screen->isTouchEnabled());
        eng::Sprite* button = screen->xrayButton;
        EXPECT_TRUE(showing(button, "4_Treatment/XRayScene/X-Ray_Btn_White.png"));
        EXPECT_EQ(button->getParent(), screen);
        Size b = button->getContentSize();
        const float y = 0.3f * float(shape.height);
        // One frame of the back-out slide, from half a button beyond the left edge.
        EXPECT_LT(button->getPositionX(), 0);
        EXPECT_GT(button->getPositionX(), -0.5f * b.width);
        EXPECT_FLOAT_EQ(button->getPositionY(), y);
        step(1);
        EXPECT_NEAR(button->getPositionX(), 0.5f * b.width, 0.01);
        EXPECT_FLOAT_EQ(button->getPositionY(), y);

        // The arrow bobs up from there (one frame of it has run).
        Vec2 arrow = screen->background->convertToWorldSpace(screen->pointingArrow->getPosition());
        EXPECT_NEAR(arrow.x, b.width, 0.01);
        EXPECT_GE(arrow.y, y + b.height - 0.01);
        EXPECT_LT(arrow.y, y + b.height + 0.5);
        eng::Director::shared().reset();
    }
}

TEST_F(Xray, ATapBesideTheButtonOrAMoveOntoItDoesNothing) {
    XrayScene* screen = startSettled();
    ASSERT_TRUE(screen);
    eng::Rect box = screen->xrayButton->boundingBox();
    tap({box.maxX() + 5, box.midY()});
    tap({box.midX(), box.maxY() + 5});
    // A touch that begins elsewhere and moves onto the button, and one lifted on it.
    eng::Director& director = eng::Director::shared();
    director.queueTouch(eng::TouchPhase::Began, 0, {600, 600});
    frames(1);
    director.queueTouch(eng::TouchPhase::Moved, 0, centreOf(screen->xrayButton));
    frames(1);
    director.queueTouch(eng::TouchPhase::Ended, 0, centreOf(screen->xrayButton));
    frames(1);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(films(screen), 0);
    EXPECT_TRUE(screen->pointingArrow->isVisible());
}

// On 3:4 and 9:16 windows: the film covers the window, the skeleton at its centre.
using XrayOnShapes = gametest::OnShapes<Xray>;

TEST_P(XrayOnShapes, ATapOnTheButtonRunsAnEightSecondXrayThatIgnoresTouches) {
    for (const char* prefix : {"fiona_", "ben_"}) {
        SCOPED_TRACE(prefix);
        GameManager::sharedGameManager()->characterPrefix = prefix;
        XrayScene* screen = startSettled();
        ASSERT_TRUE(screen);
        tapNode(screen->xrayButton);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{kHum});
        EXPECT_FALSE(screen->isTouchEnabled());
        EXPECT_TRUE(screen->isXrayRunning());
        EXPECT_FALSE(screen->pointingArrow->isVisible());
        EXPECT_EQ(screen->pointingArrow->getNumberOfRunningActions(), 0u);

        // The film: black at alpha 200 over the whole window, over the background (and so over
        // the common buttons), the skeleton at its centre, the crack on the skeleton.
        eng::ColorLayer* film = screen->film;
        ASSERT_TRUE(film && screen->skeleton && screen->crack);
        EXPECT_EQ(film->getParent(), screen);
        EXPECT_EQ(film->getZOrder(), 0);
        EXPECT_GT(film->getArrival(), screen->background->getArrival());
        EXPECT_EQ(film->getColor(), eng::Color3B::black());
        EXPECT_EQ(film->getOpacity(), 200);
        EXPECT_EQ(film->boundingBox(), eng::Rect(0, 0, W(), H()));
        EXPECT_TRUE(
            showing(screen->skeleton, std::string("Character/") + prefix + "skeleton_base.png"));
        EXPECT_EQ(screen->skeleton->getParent(), film);
        EXPECT_EQ(screen->skeleton->getPosition(), Vec2(0.5f * W(), 0.5f * H()));
        EXPECT_TRUE(showing(screen->crack, "4_Treatment/XRayScene/SkeletonCracked.png"));
        EXPECT_EQ(screen->crack->getParent(), screen->skeleton);
        EXPECT_EQ(screen->crack->getZOrder(), 1);
        Size s = screen->skeleton->getContentSize();
        EXPECT_EQ(screen->crack->getPosition(), Vec2(0.5f * s.width, 0.5f * s.height));

        // The film: 4 blinks in the first second (the tap's second frame was the first), then
        // three breaths up to 1.05 about the window's centre, 4 blinks, hidden at 8 s. Taps on
        // the button meanwhile do nothing.
        int reappearances = 0;
        bool was = film->isVisible();
        for (int f = 1; f < 60; ++f) {
            frames(1);
            if (film->isVisible() && !was) ++reappearances;
            was = film->isVisible();
        }
        EXPECT_EQ(reappearances, 4);
        step(1);  // 2 s: the first breath's top
        EXPECT_TRUE(film->isVisible());
        EXPECT_NEAR(film->getScale(), 1.05f, 0.002);
        EXPECT_NEAR(centreOf(film).x, 0.5f * W(), 0.01);
        EXPECT_NEAR(centreOf(film).y, 0.5f * H(), 0.01);
        tapNode(screen->xrayButton);
        step(3);
        tapNode(screen->xrayButton);
        // 7.9 s after the tap (2 s + 2 frames + 3 s + 2 frames so far).
        frames(170);
        EXPECT_TRUE(takeSounds().empty());
        EXPECT_EQ(films(screen), 1);
        EXPECT_TRUE(screen->nextArrows.empty());
        EXPECT_FALSE(screen->isTouchEnabled());
        frames(6);
        EXPECT_FALSE(film->isVisible());
        EXPECT_FLOAT_EQ(film->getScale(), 1);
        EXPECT_FALSE(screen->isXrayRunning());
        EXPECT_TRUE(screen->isTouchEnabled());

        // The arrow, in the background at (0.75, 0.2), fades in over 0.3 s and wobbles.
        ASSERT_EQ(screen->nextArrows.size(), 1u);
        eng::ImageButton* arrow = screen->nextArrows[0];
        Size bg = screen->background->getContentSize();
        EXPECT_TRUE(showing(dynamic_cast<eng::Sprite*>(arrow->getNormalImage()),
                            "4_Treatment/BoneScene/Arrow.png"));
        EXPECT_EQ(arrow->getPosition(), Vec2(0.75f * bg.width, 0.2f * bg.height));
        EXPECT_EQ(arrow->getParent()->getParent(), screen->background);
        EXPECT_EQ(arrow->getParent()->getZOrder(), 15);
        step(0.3);
        EXPECT_EQ(arrow->getParent()->getOpacity(), 255);
        EXPECT_NE(arrow->getScaleX(), arrow->getScaleY());
        eng::Director::shared().reset();
    }
}

// The crack blinks twice a second for as long as the film shows.
INSTANTIATE_TEST_SUITE_P(Shapes, XrayOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

TEST_F(Xray, TheCrackBlinksTwiceASecond) {
    XrayScene* screen = startSettled();
    ASSERT_TRUE(screen);
    tapNode(screen->xrayButton);
    step(1);
    int changes = 0;
    bool was = screen->crack->isVisible();
    for (int f = 0; f < 120; ++f) {
        frames(1);
        if (screen->crack->isVisible() != was) ++changes;
        was = screen->crack->isVisible();
    }
    // Two seconds: four blinks, each hiding and showing again.
    EXPECT_EQ(changes, 8);
}

TEST_F(Xray, EveryFurtherXrayShowsANewFilmAndAddsAnotherArrow) {
    XrayScene* screen = startSettled();
    ASSERT_TRUE(screen);
    tapNode(screen->xrayButton);
    step(8);
    eng::ColorLayer* first = screen->film;
    ASSERT_EQ(screen->nextArrows.size(), 1u);
    forgetAll();

    tapNode(screen->xrayButton);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{kHum});
    EXPECT_NE(screen->film, first);
    EXPECT_EQ(films(screen), 2);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(screen->skeleton->getParent(), screen->film);
    // The new film's first blink shows it from a quarter of a second on.
    step(0.2);
    EXPECT_TRUE(screen->film->isVisible());
    // The arrow of the first x-ray stays meanwhile.
    EXPECT_TRUE(screen->nextArrows[0]->isVisible());
    step(7.8);
    ASSERT_EQ(screen->nextArrows.size(), 2u);
    EXPECT_NE(screen->nextArrows[0], screen->nextArrows[1]);
    EXPECT_EQ(screen->nextArrows[1]->getPosition(), screen->nextArrows[0]->getPosition());
    EXPECT_FALSE(screen->film->isVisible());
}

TEST_F(Xray, TheNextArrowLeadsOnToTheBoneSetting) {
    XrayScene* screen = startSettled();
    ASSERT_TRUE(screen);
    tapNode(screen->xrayButton);
    step(8.3);
    forgetAll();
    tapNode(screen->nextArrows[0]);
    std::vector<std::string> played = takeSounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), kClick);
    EXPECT_EQ(std::count(played.begin(), played.end(), kClick), 1);
    frames(1);
    auto* wipe = transitionInto<eng::TransitionProgressRadialCCW>("OperationScene");
    ASSERT_NE(wipe, nullptr);
    EXPECT_FLOAT_EQ(wipe->getDuration(), 2);
}

TEST_F(Xray, TheBackKeyFadesToTheBoard) {
    XrayScene* screen = startSettled();
    ASSERT_TRUE(screen);
    key(eng::Key::Back);
    EXPECT_EQ(takeSounds().back(), kClick);
    frames(1);
    auto* fade = transitionInto<eng::TransitionFade>("StatusScene");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getFadeColor(), eng::Color3B::black());
}

// Leaving while the button slides or the film runs: once the next screen is in, nothing of the
// station runs any more and nothing else holds it; after it is gone, time goes on safely.
TEST_F(Xray, LeavingInMidMotionLeavesNothingRunning) {
    struct Case {
        const char* what;
        double after;  // seconds from the start
        bool startXray;
        bool home;  // the home button rather than the back key
        const char* next;
    } cases[] = {
        {"back while the button slides", 0.4, false, false, "StatusScene"},
        {"back during the film", 3, true, false, "StatusScene"},
        {"home during the film", 5, true, true, "MainMenuScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Ref<XrayScene> screen = start();
        ASSERT_TRUE(screen);
        if (c.startXray) {
            step(1);
            tapNode(screen->xrayButton);
            step(c.after - 1);
        } else {
            step(c.after);
        }
        leaveAndForget(std::move(screen), c.home, c.next);
        eng::Director::shared().reset();
    }
}

}  // namespace
