// The thermometer station: the face and its sob, the thermometer that appears after 5 s, the drag
// that only a touch beginning on it starts and a second finger cannot take over, the snap into the
// mouth during the move, the reading steps, the move on to the stethoscope station and the back key
// that leads forward too, and the thermometer meeting the lips on every window shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checkup/tempratureScene.h"
#include "engine/fx/Transitions.h"
#include "engine/res/TextureCache.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using dokkly::GameManager;
using dokkly::tempratureScene;
using eng::TouchPhase;
using eng::Vec2;
using gametest::GameFixture;

constexpr char kClick[] = "effect Sounds/btn_click.wav";
constexpr char kWhistle[] = "effect Sounds/thermometer_whistle.wav";

// The sob lasts 5 s: 300 frames, the first of which runScene has stepped.
constexpr int kSobFramesAfterStart = 299;

class Thermometer : public GameFixture {
protected:
    tempratureScene* start() {
        runScene(tempratureScene::scene());
        tempratureScene* screen = runningScreen<tempratureScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Runs the station until the thermometer is there.
    tempratureScene* startWithThermometer() {
        tempratureScene* screen = start();
        if (!screen) return nullptr;
        frames(kSobFramesAfterStart);
        EXPECT_NE(screen->thermometer, nullptr);
        return screen->thermometer ? screen : nullptr;
    }
    // One touch event of `finger` (0 unless named), delivered in the frame this runs.
    void touch(TouchPhase phase, Vec2 p, int finger = 0) {
        eng::Director::shared().queueTouch(phase, finger, p);
        frames(1);
    }
    // Drags the thermometer from its centre straight down a few points a frame until it snaps
    // (touches go off); the finger stays down. False if it never snapped.
    bool dragDownUntilSnap(tempratureScene* screen) {
        Vec2 p = screen->thermometer->getPosition();
        touch(TouchPhase::Began, p);
        while (screen->isTouchEnabled() && p.y > 0) {
            p.y -= 4;
            touch(TouchPhase::Moved, p);
        }
        return !screen->isTouchEnabled();
    }
    // The next frame starts a 0.5 s transition of kind T into `name`.
    template <class T>
    ::testing::AssertionResult leavesFor(const std::string& name) {
        frames(1);
        auto* t = dynamic_cast<T*>(eng::Director::shared().getRunningScene());
        if (!t)
            return ::testing::AssertionFailure() << "no such transition; runs " << runningName();
        if (t->name() != name) return ::testing::AssertionFailure() << "into " << t->name();
        if (t->getDuration() != 0.5f)
            return ::testing::AssertionFailure() << t->getDuration() << " s";
        return ::testing::AssertionSuccess();
    }
    static bool showing(const eng::Sprite* sprite, const std::string& file) {
        return sprite->getTexture() == eng::TextureCache::shared().addImage(file);
    }
    // How many sprites among `node`'s children show `file`.
    static long childrenShowing(const eng::Node* node, const std::string& file) {
        return std::count_if(node->getChildren().begin(), node->getChildren().end(),
                             [&](const eng::Ref<eng::Node>& child) {
                                 auto* sprite = dynamic_cast<const eng::Sprite*>(child.get());
                                 return sprite && showing(sprite, file);
                             });
    }
};

TEST_F(Thermometer, TheFaceSobsForFiveSecondsWithoutAThermometerAndIgnoresTouches) {
    for (const char* prefix : {"fiona_", "ben_"}) {
        SCOPED_TRACE(prefix);
        GameManager::sharedGameManager()->characterPrefix = prefix;
        forgetAll();
        tempratureScene* screen = start();
        ASSERT_TRUE(screen && screen->face && screen->face->getExpression() &&
                    screen->face->getMouthTarget());
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Temperature Screen)"});
        std::vector<std::string> sounds = takeSounds();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "effect Sounds/kid_crying.wav"),
                  sounds.end());
        ASSERT_NE(screen->getBaseMenu(), nullptr);

        // The face fills the background; expression, tears and the invisible mouth box on it.
        eng::Size bg = screen->background->getContentSize();
        EXPECT_EQ(screen->face->getParent(), screen->background);
        EXPECT_TRUE(showing(screen->face, std::string("Character/") + prefix + "face.png"));
        eng::Size f = screen->face->getContentSize();
        EXPECT_EQ(f, bg);
        EXPECT_TRUE(showing(screen->face->getExpression(),
                            std::string("Character/") + prefix + "default_expression.png"));
        EXPECT_EQ(screen->face->getExpression()->getPosition(),
                  Vec2(0.5f * f.width, 0.4f * f.height));
        EXPECT_EQ(screen->tearsLeft->getPosition(), Vec2(0.85f * f.width, 0.47f * f.height));
        EXPECT_EQ(screen->tearsRight->getPosition(), Vec2(0.15f * f.width, 0.47f * f.height));
        EXPECT_TRUE(screen->tearsLeft->isActive() && screen->tearsRight->isActive());
        EXPECT_FALSE(screen->tearsLeft->isInert() || screen->tearsRight->isInert());
        EXPECT_EQ(screen->face->getMouthTarget()->getParent(), screen->face);
        EXPECT_EQ(screen->face->getMouthTarget()->getPosition(),
                  Vec2(0.3f * f.width, 0.1f * f.height));
        EXPECT_EQ(screen->face->getMouthTarget()->getContentSize(), eng::Size(350, 100));
        EXPECT_EQ(screen->face->getMouthTarget()->getOpacity(), 0);

        // A finger down where the thermometer will be, held past its arrival, never drags it.
        Vec2 where(0.5f * 768, 0.8f * 1024);
        touch(TouchPhase::Began, where);
        frames(kSobFramesAfterStart - 3);
        EXPECT_EQ(screen->thermometer, nullptr);
        touch(TouchPhase::Moved, where - Vec2(0, 10));
        EXPECT_EQ(screen->thermometer, nullptr);
        touch(TouchPhase::Moved, where - Vec2(0, 20));
        ASSERT_NE(screen->thermometer, nullptr);
        // The sob is a jump in place: the face is back where it was.
        EXPECT_EQ(screen->face->getPosition(), Vec2(0.5f * bg.width, 0.5f * bg.height));
        touch(TouchPhase::Moved, where - Vec2(0, 300));
        EXPECT_FALSE(screen->isDragging());
        EXPECT_EQ(screen->thermometer->getPosition(), where);
        touch(TouchPhase::Ended, where - Vec2(0, 300));
        eng::Director::shared().reset();
    }
}

// On 3:4 and 9:16 windows: the thermometer at (0.5 W, 0.8 H), the arrow above it bobbing ten
// points of the 1024-point design height.
using ThermometerOnShapes = gametest::OnShapes<Thermometer>;

TEST_P(ThermometerOnShapes, TheThermometerWobblesUnderABouncingArrowThatGoesWhenItIsTouched) {
    tempratureScene* screen = startWithThermometer();
    ASSERT_TRUE(screen);
    eng::Sprite* t = screen->thermometer;
    const Vec2 at(0.5f * W(), 0.8f * H());
    EXPECT_EQ(t->getParent(), screen);
    EXPECT_TRUE(showing(t, "2_Checkup/1_tempratureScene/Thermometer.png"));
    EXPECT_EQ(t->getPosition(), at);
    ASSERT_NE(screen->pointingArrow, nullptr);
    EXPECT_EQ(screen->pointingArrow->getParent(), screen->background);
    auto arrow = [&] {
        return screen->background->convertToWorldSpace(screen->pointingArrow->getPosition());
    };
    const Vec2 above = at + Vec2(0, 0.25f * t->getContentSize().height);
    EXPECT_NEAR(arrow().x, above.x, 0.01);
    EXPECT_NEAR(arrow().y, above.y, 0.01);

    // Both bob and wobble in 0.5 s steps.
    step(0.5);
    EXPECT_NEAR(t->getRotation(), 5, 0.01);
    EXPECT_NEAR(arrow().y, above.y + 10 * H() / 1024, 0.01);
    step(0.5);
    EXPECT_NEAR(t->getRotation(), 0, 0.01);

    // A touch beginning outside moves over the thermometer and to the mouth: nothing.
    Vec2 outside = t->getPosition() + Vec2(0.6f * t->getContentSize().width, 0);
    const Vec2 mouth(0.5f * W(), 0.15f * H());
    touch(TouchPhase::Began, outside);
    touch(TouchPhase::Moved, t->getPosition());
    touch(TouchPhase::Moved, mouth);
    EXPECT_FALSE(screen->isDragging());
    EXPECT_EQ(t->getPosition(), at);
    EXPECT_TRUE(screen->pointingArrow->isVisible());
    touch(TouchPhase::Ended, mouth);

    touch(TouchPhase::Began, t->getPosition());
    EXPECT_TRUE(screen->isDragging());
    EXPECT_FALSE(screen->pointingArrow->isVisible());
    EXPECT_EQ(screen->pointingArrow->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ThermometerOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

TEST_F(Thermometer, ReleasedShortOfTheMouthItLiesStillUntilANewTouchDragsItAgain) {
    tempratureScene* screen = startWithThermometer();
    ASSERT_TRUE(screen);
    eng::Sprite* t = screen->thermometer;
    step(0.25);  // tilted mid-wobble
    ASSERT_GT(t->getRotation(), 1);
    touch(TouchPhase::Began, t->getPosition() + Vec2(40, 30));
    // The centre goes to the finger, with no grab offset, and it turns upright in 0.1 s.
    touch(TouchPhase::Moved, {300, 600});
    EXPECT_EQ(t->getPosition(), Vec2(300, 600));
    touch(TouchPhase::Moved, {320, 520});
    EXPECT_EQ(t->getPosition(), Vec2(320, 520));
    touch(TouchPhase::Ended, {320, 520});
    EXPECT_FALSE(screen->isDragging());
    step(1);
    EXPECT_EQ(t->getPosition(), Vec2(320, 520));
    EXPECT_FLOAT_EQ(t->getRotation(), 0);
    EXPECT_EQ(t->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(screen->isTouchEnabled());

    touch(TouchPhase::Began, {330, 500});
    touch(TouchPhase::Moved, {200, 450});
    EXPECT_EQ(t->getPosition(), Vec2(200, 450));
    touch(TouchPhase::Cancelled, {200, 450});
    EXPECT_FALSE(screen->isDragging());
    // After a cancel, a touch beginning elsewhere does not pick the drag up again.
    touch(TouchPhase::Began, {700, 100});
    touch(TouchPhase::Moved, {650, 120});
    EXPECT_EQ(t->getPosition(), Vec2(200, 450));
}

TEST_F(Thermometer, ASecondFingerNeitherTakesTheThermometerAwayNorEndsTheDrag) {
    tempratureScene* screen = startWithThermometer();
    ASSERT_TRUE(screen);
    eng::Sprite* t = screen->thermometer;
    touch(TouchPhase::Began, t->getPosition());
    touch(TouchPhase::Moved, {300, 650});
    // A second finger lands on the thermometer, pulls it towards the mouth and lifts.
    touch(TouchPhase::Began, {300, 650}, 1);
    touch(TouchPhase::Moved, {384, 350}, 1);
    EXPECT_EQ(t->getPosition(), Vec2(300, 650));
    touch(TouchPhase::Ended, {384, 350}, 1);
    EXPECT_TRUE(screen->isDragging());
    EXPECT_TRUE(screen->isTouchEnabled());
    // The first finger still carries it.
    touch(TouchPhase::Moved, {280, 600});
    EXPECT_EQ(t->getPosition(), Vec2(280, 600));
    touch(TouchPhase::Ended, {280, 600});
    EXPECT_FALSE(screen->isDragging());
    // The second finger alone, beginning on it, drags it now.
    touch(TouchPhase::Began, {280, 600}, 1);
    touch(TouchPhase::Moved, {250, 640}, 1);
    EXPECT_EQ(t->getPosition(), Vec2(250, 640));
}

TEST_F(Thermometer, ItSnapsIntoTheMouthDuringTheMoveAndTheReadingRisesInThreeSteps) {
    tempratureScene* screen = startWithThermometer();
    ASSERT_TRUE(screen);
    eng::Sprite* t = screen->thermometer;
    Vec2 mouthCorner = screen->face->getMouthTarget()->getPosition();
    touch(TouchPhase::Began, t->getPosition());
    touch(TouchPhase::Moved, {384, 400});
    // Its lower edge is 48 points above the mouth box (top at 202.4): still held.
    EXPECT_TRUE(screen->isDragging());
    EXPECT_TRUE(screen->isTouchEnabled());
    forgetAll();
    touch(TouchPhase::Moved, {384, 350});
    // The boxes meet: the thermometer leaves the finger at once, before any release.
    EXPECT_FALSE(screen->isDragging());
    EXPECT_FALSE(screen->isTouchEnabled());
    EXPECT_NE(t->getPosition(), Vec2(384, 350));
    // The crying look is gone from the face (judged by what the sprites show: the old sprite is
    // freed, and its address may already hold the new one) and the lips close on the thermometer.
    EXPECT_EQ(screen->face->getExpression()->getParent(), screen->face);
    EXPECT_TRUE(
        showing(screen->face->getExpression(), "Character/fiona_thermometer_expression.png"));
    eng::Size f = screen->face->getContentSize();
    EXPECT_EQ(screen->face->getExpression()->getPosition(), Vec2(0.55f * f.width, 0.4f * f.height));
    EXPECT_EQ(childrenShowing(screen->face, "Character/fiona_default_expression.png"), 0);
    EXPECT_EQ(childrenShowing(screen->face, "Character/fiona_thermometer_expression.png"), 1);
    EXPECT_FALSE(screen->tearsLeft->isActive() || screen->tearsRight->isActive());

    // The finger goes on and lifts: the thermometer is the station's now.
    touch(TouchPhase::Moved, {100, 100});
    touch(TouchPhase::Ended, {100, 100});
    EXPECT_NE(t->getPosition(), Vec2(100, 100));
    EXPECT_TRUE(showing(t, "2_Checkup/1_tempratureScene/Thermometer.png"));

    // 1 s to the mouth (60 frames from the snap's, two of them gone with the finger), then the
    // in-mouth picture and a 0.2 s push.
    Vec2 snap(mouthCorner.x - 20, mouthCorner.y + 85);
    frames(56);
    EXPECT_NE(t->getPosition(), snap);
    frames(1);
    EXPECT_EQ(t->getPosition(), snap);
    EXPECT_TRUE(showing(t, "2_Checkup/1_tempratureScene/Thermometer_In_Mouth.png"));
    EXPECT_EQ(t->getContentSize(), eng::Size(320, 304));
    step(0.2);
    EXPECT_FLOAT_EQ(t->getPositionX(), snap.x + 25);
    EXPECT_FLOAT_EQ(t->getPositionY(), snap.y);
    EXPECT_EQ(t->getContentSize(), eng::Size(320, 304));

    struct Reading {
        const char* picture;
        bool whistles;
    };
    const Reading readings[] = {
        {"2_Checkup/1_tempratureScene/Thermometer_In_Mouth_I.png", true},
        {"2_Checkup/1_tempratureScene/Thermometer_In_Mouth_II.png", false},
        {"2_Checkup/1_tempratureScene/Thermometer_In_Mouth_III.png", false}};
    takeSounds();
    for (const Reading& r : readings) {
        SCOPED_TRACE(r.picture);
        frames(29);
        EXPECT_FALSE(showing(t, r.picture));
        EXPECT_TRUE(takeSounds().empty());
        frames(1);
        EXPECT_TRUE(showing(t, r.picture));
        EXPECT_EQ(takeSounds(),
                  r.whistles ? std::vector<std::string>{kWhistle} : std::vector<std::string>{});
    }

    // 2 s with the last reading, then on to the stethoscope through a 0.5 s cross-fade.
    frames(119);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(takeCalls().empty());
    frames(1);
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Stethoscope Screen)"});
    EXPECT_EQ(takeSounds().back(), kClick);
    EXPECT_TRUE(leavesFor<eng::TransitionCrossFade>("stethScene"));
}

TEST_F(Thermometer, AStationLeftDuringTheLastReadingDoesNotMoveOnASecondTime) {
    tempratureScene* screen = startWithThermometer();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(dragDownUntilSnap(screen));
    // 4.7 s from the snap to the move on; home is pressed 0.2 s before, its fade lasts 0.5 s.
    step(4.5);
    screen->onHomeButtonClicked();
    forgetAll();
    step(1);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_EQ(runningName(), "MainMenuScene");
}

TEST_F(Thermometer, TheBackKeyLeadsForwardToTheStethoscope) {
    tempratureScene* screen = start();
    ASSERT_TRUE(screen);
    step(1);
    forgetAll();
    key(eng::Key::Back);
    EXPECT_EQ(takeSounds().back(), kClick);
    EXPECT_TRUE(leavesFor<eng::TransitionFade>("stethScene"));
}

// The mouth box lives in the face picture, the thermometer on the screen. On 3:4 windows the two
// spaces coincide; the tall window centres a wider background and cuts 120 points off each side.
// The snapped thermometer lies whole inside the window with its tip on the lips (the lip ring
// spans x 375..451, y 187 of the 768 x 1024 face picture): on 3:4 windows at x 385, where the
// pursed lips meet it; on the tall window, whose left edge is 96 picture pixels into the face,
// as near as its length allows. The arrow stands above the thermometer. A 20:9 frame and a
// landscape one play in their 9:16 and 3:4 game areas.
TEST_F(Thermometer, TheThermometerMeetsTheLipsOnEveryWindowShape) {
    struct Shape {
        int width, height;
        float tipX;  // where the tip ends, in face picture pixels
    };
    // 720 x 1280: the 400-point thermometer's left edge on the window's, its tip 387.5 points in.
    for (Shape shape : {Shape{600, 800, 385.4f}, Shape{768, 1024, 385.4f}, Shape{720, 1280, 406},
                        Shape{1080, 2400, 406}, Shape{2048, 1536, 385.4f}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        openWindow(shape.width, shape.height);
        tempratureScene* screen = startWithThermometer();
        ASSERT_TRUE(screen);
        eng::Sprite* t = screen->thermometer;
        const eng::Size win = eng::Director::shared().getWinSize();
        const float w = win.width, h = win.height;
        Vec2 top = t->getPosition() + Vec2(0, 0.25f * t->getContentSize().height);
        Vec2 arrow = screen->background->convertToWorldSpace(screen->pointingArrow->getPosition());
        EXPECT_NEAR(arrow.x, top.x, 0.01);
        EXPECT_NEAR(arrow.y, top.y, 0.01);

        ASSERT_TRUE(dragDownUntilSnap(screen));
        step(1.25);
        // The picture's scale on this window: the background is 1024 pixels high.
        float k = h / 1024;
        float bgLeft = 0.5f * w - 0.5f * 768 * k;
        Vec2 lips(bgLeft + shape.tipX * k, 187 * k);
        // The tip is 150 of the picture's 320 pixels right of its centre.
        Vec2 tip = t->getPosition() + Vec2(150.0f / 320 * t->getContentSize().width, 0);
        EXPECT_NEAR(tip.x, lips.x, 0.01f * w);
        EXPECT_NEAR(tip.y, lips.y, 0.01f * h);
        EXPECT_GT(tip.x, bgLeft + 375 * k);
        EXPECT_LT(tip.x, bgLeft + 451 * k);
        eng::Rect box = t->boundingBox();
        EXPECT_GE(box.minX(), -0.01f);
        EXPECT_LE(box.maxX(), w);
        EXPECT_TRUE(box.intersects(screen->mouthBoxOnScreen()));
        eng::Director::shared().reset();
    }
}

}  // namespace
