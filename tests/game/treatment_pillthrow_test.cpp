// The pill throw: the picture-sized W x H and what stands on it, the walk that speeds up five
// times, the throw decided at exactly the fifth move of a touch that began on the pill (fewer
// moves, a level flick or a second finger throw nothing), where and how long a flight goes,
// the hit judged where the flight ends, ten pills eaten by flicks with the pills still in the
// air counted after the tenth, and the way back to the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/fx/Transitions.h"
#include "engine/res/TextureCache.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"
#include "treatment/PillThrowScene.h"

namespace {

using dokkly::GameManager;
using dokkly::PillThrowScene;
using eng::TouchPhase;
using eng::Vec2;
using gametest::GameFixture;

constexpr char kThrowSound[] = "effect Sounds/pill_throw.wav";
constexpr char kEatSound[] = "effect Sounds/eating_pill.wav";
constexpr char kSob[] = "effect Sounds/kid_sob.wav";
constexpr char kDone[] = "effect Sounds/level_complete.wav";

class PillThrow : public GameFixture {
protected:
    PillThrowScene* start() {
        runScene(PillThrowScene::scene());
        PillThrowScene* screen = runningScreen<PillThrowScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    void touch(TouchPhase phase, Vec2 p, int id = 0) {
        eng::Director::shared().queueTouch(phase, id, p);
        frames(1);
    }
    // The waiting pill's centre in the window.
    static Vec2 pillOnWindow(const PillThrowScene* s) {
        return s->background->convertToWorldSpace(s->waitingPill->getPosition());
    }
    // Background points as window points (the background is not scaled).
    static Vec2 toWindow(const PillThrowScene* s, Vec2 backgroundPoint) {
        return s->background->convertToWorldSpace(backgroundPoint);
    }
    // A flick that begins on the waiting pill: `moves` moves evenly along `by` (window points),
    // one a frame, then the finger is lifted. The fifth move decides.
    void flick(const PillThrowScene* s, Vec2 by, int moves = 5) {
        Vec2 from = pillOnWindow(s);
        touch(TouchPhase::Began, from);
        for (int i = 1; i <= moves; ++i) touch(TouchPhase::Moved, from + by * (float(i) / moves));
        touch(TouchPhase::Ended, from + by);
    }
    // The pills in flight: the background's pill sprites other than the waiting one.
    static std::vector<eng::Sprite*> flying(const PillThrowScene* s) {
        std::vector<eng::Sprite*> out;
        for (const auto& child : s->background->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child.get());
            if (!sprite || sprite == s->waitingPill || sprite == s->patient) continue;
            for (int k = 0; k < 6; ++k) {
                std::string file = "PillThrow/pill_" + std::to_string(k) + ".png";
                if (sprite->getTexture() == eng::TextureCache::shared().addImage(file)) {
                    out.push_back(sprite);
                }
            }
        }
        return out;
    }
    // Where the patient (walking at constant speed between 0.25 W and 0.75 W) stands in
    // `seconds`, from its position now and a frame ago.
    static float patientXIn(const PillThrowScene* s, float previousX, float seconds) {
        float w = s->windowSize.width;
        float x = s->patient->getPositionX();
        x += (x - previousX) * 60 * seconds;
        if (x > 0.75f * w) x = 1.5f * w - x;
        if (x < 0.25f * w) x = 0.5f * w - x;
        return x;
    }
    // Flicks so that the pill lands on the patient's mouth: upward by 200 points (the shortest
    // flight, 0.5 s), sideways a fifth of where the patient will be then.
    void aimedFlick(const PillThrowScene* s) {
        float before = s->patient->getPositionX();
        frames(1);
        // Six frames to the deciding move (the begin and five moves), then the flight.
        float x = patientXIn(s, before, 6 / 60.0f + 0.5f);
        flick(s, {(x - 0.5f * s->windowSize.width) / 5, 200});
    }
    static int count(const std::vector<std::string>& sounds, const char* sound) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
};

TEST_F(PillThrow, ThePictureSizedSceneHasItsCounterPillPatientAndArrows) {
    for (auto [w, h] : {std::pair{768, 1024}, {720, 1280}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        eng::Director::shared().reset();
        openWindow(w, h);
        GameManager::sharedGameManager()->characterPrefix = "ben_";
        forgetAll();
        PillThrowScene* s = start();
        ASSERT_TRUE(s && s->waitingPill && s->patient && s->eatingFace && s->counterLabel &&
                    s->backButton);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(MG- Pills Screen)"});
        EXPECT_EQ(count(takeSounds(), kSob), 1);
        eng::Size bg = s->background->getContentSize();
        EXPECT_EQ(s->windowSize, bg);
        EXPECT_EQ(bg, eng::Size(0.75f * h, h));
        EXPECT_NE(s->getBaseMenu(), nullptr);

        EXPECT_EQ(s->counterLabel->getString(), "Pills Eaten: 0");
        EXPECT_EQ(s->counterLabel->getParent(), s);
        EXPECT_EQ(s->counterLabel->getColor(), eng::Color3B(0, 255, 0));
        EXPECT_FLOAT_EQ(s->counterLabel->getFontSize(), 56.0f * w / 768);
        EXPECT_FLOAT_EQ(s->counterLabel->getPositionY(), 0.95f * bg.height);
        // Its text stays clear of the column's menu button and inside the window.
        eng::Rect text = s->counterLabel->boundingBoxIn(nullptr);
        EXPECT_FALSE(text.intersects(s->getMenuButton()->boundingBoxIn(nullptr)));
        EXPECT_GE(text.minX(), 0);
        EXPECT_LE(text.maxX(), w);

        // The waiting pill grows in over 0.2 s at (0.5 W, H / 7).
        EXPECT_EQ(s->waitingPill->getParent(), s->background);
        EXPECT_EQ(s->waitingPill->getPosition(), Vec2(0.5f * bg.width, bg.height / 7));
        EXPECT_LT(s->waitingPill->getScale(), 0.1f);
        step(0.2);
        EXPECT_FLOAT_EQ(s->waitingPill->getScale(), 1);

        EXPECT_EQ(s->patient->getParent(), s->background);
        EXPECT_FLOAT_EQ(s->patient->getPositionY(), bg.height / 1.36f);
        EXPECT_NE(s->patient->getTexture()->path().find("Character/ben_frame_"), std::string::npos);
        EXPECT_EQ(s->eatingFace->getParent(), s->patient);
        EXPECT_FALSE(s->eatingFace->isVisible());
        eng::Size p = s->patient->getContentSize();
        eng::Size f = s->eatingFace->getContentSize();
        EXPECT_EQ(s->eatingFace->getPosition(), Vec2(0.5f * p.width, p.height - 0.5f * f.height));

        // Only the back arrow, turned round, at its fraction on 3:4 and kept whole on a taller
        // window; the next one comes with the tenth pill.
        EXPECT_EQ(s->nextButton, nullptr);
        EXPECT_TRUE(s->backButton->isVisible());
        EXPECT_EQ(s->backButton->getRotation(), 180);
        EXPECT_GE(s->backButton->boundingBoxIn(nullptr).minX(), -0.01f);
        if (w * 4 == h * 3) {
            EXPECT_EQ(s->backButton->getPosition(), Vec2(0.18f * bg.width, 0.18f * bg.height));
        }
        eng::Director::shared().reset();
    }
}

TEST_F(PillThrow, ThePatientWalksFasterAfterEveryFiveWalksFiveTimesInAll) {
    PillThrowScene* s = start();
    ASSERT_TRUE(s);
    float w = s->windowSize.width;
    forgetAll();
    // Legs in single precision: 2.0, 1.8, 1.6, 1.4, 1.2, then just under 1 for good.
    const float legs[] = {2.0f, 1.8f, 1.6f, 1.4f, 1.2f, 0.99999994f, 0.99999994f};
    for (float leg : legs) {
        SCOPED_TRACE(leg);
        EXPECT_FLOAT_EQ(s->legDuration, leg);
        // The first frame has walked already: within a frame's walk (at most that of the
        // fastest legs) of the turning points.
        float frameWalk = 0.5f * w / 60 + 0.5f;
        step(leg);
        EXPECT_NEAR(s->patient->getPositionX(), 0.75f * w, frameWalk);
        step(leg * 9);
        EXPECT_NEAR(s->patient->getPositionX(), 0.25f * w, frameWalk);
    }
    EXPECT_EQ(count(takeSounds(), kSob), 7);
}

TEST_F(PillThrow, OnlyTheFifthMoveOfATouchThatBeganOnThePillDecidesTheThrow) {
    PillThrowScene* s = start();
    ASSERT_TRUE(s);
    step(0.3);
    forgetAll();
    struct Case {
        const char* what;
        Vec2 start;  // from the pill's centre
        std::vector<Vec2> moves;
        bool thrown;
    } cases[] = {
        {"five moves up", {}, {{0, 10}, {0, 20}, {0, 30}, {0, 40}, {0, 50}}, true},
        {"four moves up", {}, {{0, 10}, {0, 20}, {0, 30}, {0, 40}}, false},
        {"begun beside the pill", {120, 0}, {{0, 10}, {0, 20}, {0, 30}, {0, 40}, {0, 50}}, false},
        {"level at the fifth, up after",
         {},
         {{0, 10}, {0, 20}, {0, 30}, {0, 40}, {0, 0}, {0, 60}, {0, 80}, {0, 100}},
         false},
        {"down at the fifth", {}, {{0, 10}, {0, 20}, {0, 30}, {0, 40}, {0, -5}}, false},
        {"up at the fifth after a dip", {}, {{0, -10}, {0, -20}, {0, -10}, {0, 0}, {0, 1}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        step(0.3);
        Vec2 from = pillOnWindow(s) + c.start;
        touch(TouchPhase::Began, from);
        for (Vec2 m : c.moves) touch(TouchPhase::Moved, from + m);
        touch(TouchPhase::Ended, from + c.moves.back());
        EXPECT_EQ(count(takeSounds(), kThrowSound), c.thrown ? 1 : 0);
        EXPECT_EQ(flying(s).size(), c.thrown ? 1u : 0u);
        EXPECT_EQ(s->moveCount, 0);
        EXPECT_FALSE(s->pillHeld);
        step(2.1);
        EXPECT_TRUE(flying(s).empty());
    }

    // A second finger on the pill while the first holds it: it throws nothing and does not end
    // the hold.
    step(0.3);
    Vec2 from = pillOnWindow(s);
    touch(TouchPhase::Began, from);
    touch(TouchPhase::Began, from, 1);
    for (int i = 1; i <= 5; ++i) touch(TouchPhase::Moved, from + Vec2(0, 10.0f * i), 1);
    touch(TouchPhase::Ended, from, 1);
    EXPECT_EQ(count(takeSounds(), kThrowSound), 0);
    EXPECT_TRUE(s->pillHeld);
    touch(TouchPhase::Ended, from);
}

TEST_F(PillThrow, AFlightGoesFiveTimesTheFlickSidewaysAndTwoThirdsUpInItsTime) {
    PillThrowScene* s = start();
    ASSERT_TRUE(s);
    eng::Size bg = s->windowSize;
    struct Case {
        Vec2 flick;
        float dx;  // landing, from 0.5 W
        float seconds;
    } cases[] = {
        {{0, 200}, 0, 0.5f},     {{0, 150}, 0, 0.5f},      {{20, 200}, 100, 0.5f},
        {{-16, 100}, -80, 1.0f}, {{0, 0.01f}, 0, 1.9999f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flick.x << ", " << c.flick.y);
        step(0.3);
        flick(s, c.flick);
        std::vector<eng::Sprite*> air = flying(s);
        ASSERT_EQ(air.size(), 1u);
        // Held past its removal, the pill keeps where its flight ended.
        eng::Ref<eng::Sprite> pill(air.front());
        int frames = 1;  // the frame of the lift
        while (pill->getParent() && frames < 200) {
            this->frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0f, c.seconds, 1.5f / 60);
        EXPECT_NEAR(pill->getPositionX(), 0.5f * bg.width + c.dx, 0.01f);
        EXPECT_NEAR(pill->getPositionY(), 0.125f * bg.height + bg.height / 1.5f, 0.01f);
        EXPECT_NEAR(pill->getScaleY(), 0.3f, 1e-4f);
    }
}

TEST_F(PillThrow, TenPillsOnTheMouthCompleteItAndPillsStillInTheAirCountAfter) {
    openWindow(600, 800);
    PillThrowScene* s = start();
    ASSERT_TRUE(s);
    step(0.3);
    forgetAll();
    // A pill that ends its flight away from the patient is missed without a sound: it lands at
    // the right edge while the patient walks left of the middle.
    step(0.4);
    flick(s, {60, 200});
    step(1);
    EXPECT_EQ(s->pillsEaten, 0);
    EXPECT_EQ(count(takeSounds(), kEatSound), 0);

    for (int n = 1; n <= 8; ++n) {
        aimedFlick(s);
        step(0.6);
        ASSERT_EQ(s->pillsEaten, n);
        EXPECT_TRUE(s->eatingFace->isVisible());
        step(0.3);
        EXPECT_FALSE(s->eatingFace->isVisible());
    }
    EXPECT_EQ(s->counterLabel->getString(), "Pills Eaten: 8");
    EXPECT_EQ(count(takeSounds(), kEatSound), 8);
    EXPECT_FALSE(s->completed);

    // Three aimed pills in quick succession: the third is thrown before the tenth lands.
    for (int k = 0; k < 3; ++k) {
        step(0.2);
        ASSERT_TRUE(s->isTouchEnabled());
        aimedFlick(s);
    }
    EXPECT_EQ(flying(s).size(), 2u);
    step(0.6);
    EXPECT_TRUE(s->completed);
    EXPECT_EQ(s->pillsEaten, 11);
    EXPECT_EQ(s->pillsToEat, -1);
    EXPECT_EQ(s->counterLabel->getString(), "Pills Eaten: 11");
    std::vector<std::string> sounds = takeSounds();
    EXPECT_EQ(count(sounds, kDone), 1);
    EXPECT_EQ(count(sounds, kEatSound), 3);
    EXPECT_TRUE(GameManager::sharedGameManager()->treatmentFlags[dokkly::kTreatmentPillThrow]);
    ASSERT_NE(s->nextButton, nullptr);
    EXPECT_EQ(s->nextButton->getParent()->getParent(), s->background);
    EXPECT_EQ(s->nextButton->getPosition(),
              Vec2(0.8f * s->windowSize.width, 0.18f * s->windowSize.height));
    EXPECT_FALSE(s->backButton->isVisible());
    EXPECT_FALSE(s->isTouchEnabled());

    // Touches are off now; the patient keeps walking.
    float x = s->patient->getPositionX();
    flick(s, {0, 200});
    EXPECT_EQ(count(takeSounds(), kThrowSound), 0);
    EXPECT_NE(s->patient->getPositionX(), x);

    // The next arrow goes back to the board through the 2 s wipe.
    tapNode(s->nextButton);
    frames(1);
    auto* wipe =
        dynamic_cast<eng::TransitionProgressRadialCCW*>(eng::Director::shared().getRunningScene());
    ASSERT_NE(wipe, nullptr);
    EXPECT_EQ(wipe->name(), "StatusScene");
    EXPECT_EQ(wipe->getDuration(), 2);
}

TEST_F(PillThrow, TheBackArrowAndTheBackKeyLeaveForTheBoardWithoutTheCheckMark) {
    struct Case {
        bool byKey;
        float seconds;
    } cases[] = {{false, 2.0f}, {true, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byKey ? "back key" : "back arrow");
        eng::Director::shared().reset();
        PillThrowScene* s = start();
        ASSERT_TRUE(s);
        forgetAll();
        if (c.byKey) {
            key(eng::Key::Back);
        } else {
            tapNode(s->backButton);
        }
        frames(1);
        auto* t = dynamic_cast<eng::TransitionScene*>(eng::Director::shared().getRunningScene());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name(), "StatusScene");
        EXPECT_EQ(t->getDuration(), c.seconds);
        EXPECT_EQ(count(takeSounds(), "effect Sounds/btn_click.wav"), 1);
        EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[dokkly::kTreatmentPillThrow]);
    }
}

}  // namespace
