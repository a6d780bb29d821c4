// The blood pressure station: the flags it clears and keeps, the zooming body with its needle and
// pump, the arrow above the pump on every window shape, taps that only the pump takes (also
// during the zoom), ten squeezes up to 300 degrees and the eleventh that lets the air out and
// leads to the status board, quick taps, and the back key to the reception.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "checkup/BloodPressureScene.h"
#include "engine/fx/Transitions.h"
#include "engine/res/TextureCache.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using dokkly::BloodPressureScene;
using dokkly::GameManager;
using eng::Vec2;
using gametest::centreOf;
using gametest::GameFixture;

constexpr char kSqueeze[] = "effect Sounds/blood_pressure.wav";
constexpr char kLeak[] = "effect Sounds/air leak.wav";
constexpr char kClick[] = "effect Sounds/btn_click.wav";

class BloodPressure : public GameFixture {
protected:
    BloodPressureScene* start() {
        runScene(BloodPressureScene::scene());
        BloodPressureScene* screen = runningScreen<BloodPressureScene>();
        EXPECT_TRUE(screen && screen->body && screen->needle && screen->pump);
        return screen && screen->pump ? screen : nullptr;
    }
    // Starts the station and lets the zoom end.
    BloodPressureScene* startZoomed() {
        BloodPressureScene* screen = start();
        step(1);
        forgetAll();
        return screen;
    }
    // A tap on the pump, then time for its squeeze and turn to end (0.15 s + 0.2 s).
    void pressAndWait(BloodPressureScene* screen) {
        tap(centreOf(screen->pump));
        step(0.5);
    }
    // True when the status board is coming in through a 0.5 s cross-fade.
    bool boardCrossFadesIn() const {
        auto* fade = transitionInto<eng::TransitionCrossFade>("StatusScene");
        return fade && fade->getDuration() == 0.5f;
    }
    static long count(const std::vector<std::string>& lines, const std::string& what) {
        return std::count(lines.begin(), lines.end(), what);
    }
};

TEST_F(BloodPressure, CreationClearsTheArmLegAndTummyAndKeepsThePillGames) {
    struct Case {
        std::array<bool, 6> before, after;
    };
    const Case cases[] = {
        {{true, true, true, true, true, true}, {false, true, false, false, false, true}},
        {{false, false, true, false, true, false}, {false, false, false, false, false, false}},
        {{false, true, false, true, false, false}, {false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        GameManager::sharedGameManager()->treatmentFlags = c.before;
        ASSERT_TRUE(BloodPressureScene::create());
        EXPECT_EQ(GameManager::sharedGameManager()->treatmentFlags, c.after);
    }
}

TEST_F(BloodPressure, TheBodyZoomsInWithTheNeedleAndPumpAndNoColumn) {
    for (const char* prefix : {"fiona_", "ben_"}) {
        SCOPED_TRACE(prefix);
        GameManager::sharedGameManager()->characterPrefix = prefix;
        forgetAll();
        BloodPressureScene* screen = start();
        ASSERT_TRUE(screen);
        EXPECT_EQ(takeCalls(), std::vector<std::string>{
                                   "AdsHandler.GASendScreenMeasure(Blood Pressure Screen)"});
        EXPECT_EQ(screen->getBaseMenu(), nullptr);
        auto& cache = eng::TextureCache::shared();
        EXPECT_TRUE(screen->background->getTexture() ==
                    cache.addImage("2_Checkup/4_bloodPressureScene/Background.png"));
        EXPECT_TRUE(screen->body->getTexture() ==
                    cache.addImage(std::string("Character/") + prefix + "blood_pressure_body.png"));
        eng::Size bg = screen->background->getContentSize();
        eng::Size b = screen->body->getContentSize();
        EXPECT_EQ(screen->body->getParent(), screen->background);
        EXPECT_EQ(screen->body->getPosition(), Vec2(0.5f * b.width, 0.45f * bg.height));
        EXPECT_EQ(screen->needle->getParent(), screen->body);
        EXPECT_EQ(screen->needle->getAnchorPoint(), Vec2(0.65f, 0.67f));
        EXPECT_EQ(screen->needle->getPosition(), Vec2(0.85f * b.width, 0.35f * b.height));
        EXPECT_EQ(screen->needle->getRotation(), 0);
        EXPECT_EQ(screen->pump->getParent(), screen->body);
        EXPECT_EQ(screen->pump->getPosition(), Vec2(0.79f * b.width, 0.65f * b.height));

        // Twice the size at first, sine-in down to 1 in 1 s: slow at the start.
        EXPECT_NEAR(screen->body->getScale(), 2, 0.01);
        step(0.5);
        EXPECT_GT(screen->body->getScale(), 1.5);
        step(0.5);
        EXPECT_FLOAT_EQ(screen->body->getScale(), 1);
        eng::Director::shared().reset();
    }
}

// The arrow lives in the background, the pump in the body: the arrow's tip ends on the pump's top
// once the zoom is over, whatever the window's shape.
TEST_F(BloodPressure, TheArrowStandsAboveThePumpOnEveryWindowShape) {
    struct Shape {
        int width, height;
    };
    for (Shape shape : {Shape{600, 800}, Shape{768, 1024}, Shape{720, 1280}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        openWindow(shape.width, shape.height);
        BloodPressureScene* screen = startZoomed();
        ASSERT_TRUE(screen && screen->pointingArrow);
        eng::Sprite* pump = screen->pump;
        Vec2 top = pump->getParent()->convertToWorldSpace(
            pump->getPosition() + Vec2(0, 0.75f * pump->getContentSize().height));
        Vec2 arrow = screen->background->convertToWorldSpace(screen->pointingArrow->getPosition());
        EXPECT_NEAR(arrow.x, top.x, 0.01);
        EXPECT_NEAR(arrow.y, top.y, 0.5);  // the arrow bobs up from here
        EXPECT_GE(arrow.y, top.y - 0.01);
        eng::Director::shared().reset();
    }
}

TEST_F(BloodPressure, OnlyThePumpTakesTapsAlsoWhileTheBodyZooms) {
    BloodPressureScene* screen = start();
    ASSERT_TRUE(screen);
    // Mid-zoom the pump stands further out and bigger; its resting place, now outside the
    // zoomed pump, is not the pump.
    step(0.3);
    eng::Sprite* pump = screen->pump;
    Vec2 rest =
        screen->body->getPosition() - screen->body->getAnchorPointInPoints() + pump->getPosition();
    rest = screen->background->convertToWorldSpace(rest);
    eng::Rect zoomed = pump->boundingBox();
    ASSERT_FALSE(zoomed.containsPoint(screen->body->convertToNodeSpace(rest)));
    forgetAll();
    tap(rest);
    tap({20, 20});
    step(0.5);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(screen->needle->getRotation(), 0);
    EXPECT_TRUE(screen->pointingArrow->isVisible());

    // A tap on the zoomed pump presses it: the arrow goes, the needle turns.
    tap(centreOf(pump));
    EXPECT_FALSE(screen->pointingArrow->isVisible());
    EXPECT_EQ(screen->pointingArrow->getNumberOfRunningActions(), 0u);
    step(0.5);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{kSqueeze});
    EXPECT_FLOAT_EQ(screen->needle->getRotation(), 30);
    // Touch moves and lifts press nothing.
    eng::Director::shared().queueTouch(eng::TouchPhase::Began, 0, {20, 20});
    frames(1);
    eng::Director::shared().queueTouch(eng::TouchPhase::Moved, 0, centreOf(pump));
    frames(1);
    eng::Director::shared().queueTouch(eng::TouchPhase::Ended, 0, centreOf(pump));
    step(0.5);
    EXPECT_FLOAT_EQ(screen->needle->getRotation(), 30);
}

TEST_F(BloodPressure, TenSqueezesPumpTheNeedleTo300AndTheEleventhLetsTheAirOut) {
    BloodPressureScene* screen = startZoomed();
    ASSERT_TRUE(screen);
    eng::Sprite* pump = screen->pump;
    for (int press = 1; press <= 10; ++press) {
        SCOPED_TRACE(press);
        tap(centreOf(pump));
        // The squeeze: 1.3 at its height (0.15 s), when the needle's turn starts with the sound.
        frames(6);
        EXPECT_TRUE(takeSounds().empty());
        frames(1);
        EXPECT_FLOAT_EQ(pump->getScale(), 1.3f);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{kSqueeze});
        step(0.4);
        EXPECT_FLOAT_EQ(pump->getScale(), 1);
        EXPECT_FLOAT_EQ(screen->needle->getRotation(), 30.0f * press);
    }
    EXPECT_TRUE(screen->isTouchEnabled());

    // The eleventh: the air hisses out, touches go off, the needle sinks back in 2 s (sine-in).
    tap(centreOf(pump));
    frames(7);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{kLeak});
    EXPECT_TRUE(screen->isLeaking());
    EXPECT_FALSE(screen->isTouchEnabled());
    step(1);
    EXPECT_GT(screen->needle->getRotation(), 150);
    step(1);
    EXPECT_FLOAT_EQ(screen->needle->getRotation(), 0);
    tap(centreOf(pump));
    step(0.5);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_FLOAT_EQ(screen->needle->getRotation(), 0);

    // 2 s at rest, then on to the status board with the click: 4 s (240 frames) from the
    // squeeze, 152 of them gone.
    forgetAll();
    frames(87);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_FALSE(inTransition());
    frames(1);
    EXPECT_EQ(count(takeSounds(), kClick), 1);
    frames(1);
    EXPECT_TRUE(boardCrossFadesIn());
}

// Quick taps: each squeeze turns the needle on from wherever the last turn has got to, never past
// the dial's end; the air lets out once and the needle comes to rest at 0.
TEST_F(BloodPressure, QuickTapsTurnOnFromMidWayNeverPassTheEndAndLeakOnce) {
    BloodPressureScene* screen = startZoomed();
    ASSERT_TRUE(screen);
    eng::Sprite* pump = screen->pump;
    // Two taps 0.05 s apart: the second turn starts where the first has got to (25 degrees).
    tap(centreOf(pump));
    frames(1);
    tap(centreOf(pump));
    step(0.5);
    float two = screen->needle->getRotation();
    EXPECT_GT(two, 45);
    EXPECT_LT(two, 60);
    EXPECT_EQ(count(takeSounds(), kSqueeze), 2);

    // A tap every 3 frames until the air goes out, watching the needle all the way. A squeeze
    // comes 9 frames after its tap, so three are still on their way then.
    float highest = 0;
    long squeezes = 0;
    for (int taps = 0; !screen->isLeaking() && taps < 40; ++taps) {
        tap(centreOf(pump));
        frames(1);
        highest = std::max(highest, screen->needle->getRotation());
        std::vector<std::string> sounds = takeSounds();
        squeezes += count(sounds, kSqueeze);
        EXPECT_EQ(count(sounds, kLeak), screen->isLeaking() ? 1 : 0);
    }
    ASSERT_TRUE(screen->isLeaking());
    // Each squeeze adds at most a whole turn.
    EXPECT_GE(squeezes, 9);
    // The squeezes still on their way do nothing: no sound, no turn.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        highest = std::max(highest, screen->needle->getRotation());
    }
    // The back-out ease overshoots the end by at most a tenth of a turn.
    EXPECT_LE(highest, 303.3f);
    EXPECT_GE(highest, 290);
    EXPECT_TRUE(takeSounds().empty());
    step(2);
    EXPECT_FLOAT_EQ(screen->needle->getRotation(), 0);
    step(2);
    EXPECT_EQ(count(takeSounds(), kClick), 1);
    EXPECT_TRUE(boardCrossFadesIn());
}

TEST_F(BloodPressure, TheBackKeyLeadsToTheReception) {
    BloodPressureScene* screen = startZoomed();
    ASSERT_TRUE(screen);
    key(eng::Key::Back);
    EXPECT_EQ(count(takeSounds(), kClick), 1);
    frames(1);
    auto* fade = transitionInto<eng::TransitionFade>("DocTableScene");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getFadeColor(), eng::Color3B::black());
}

}  // namespace
