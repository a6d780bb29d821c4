// The stomach hunt: the dark stomach with its torch, the five bacteria at random places (never the
// first), the hunt completed by touches alone on every window shape, the hit test's order and
// its lower-left corner, touches that do not move the hole, the celebration that happens once,
// the darkness surviving a lost rendering context, and the back key that marks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "clinic/StatusScene.h"
#include "engine/base/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Transitions.h"
#include "engine/res/TextureCache.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"
#include "treatment/AlooBacteria.h"
#include "treatment/BlueBacteria.h"
#include "treatment/GreenBacteria.h"
#include "treatment/RedBacteria.h"
#include "treatment/SleepyBacteria.h"
#include "treatment/TummyScene.h"

namespace {

using dokkly::Bacteria;
using dokkly::GameManager;
using dokkly::HeldBacteria;
using dokkly::TummyScene;
using eng::Color4B;
using eng::Image;
using eng::TouchPhase;
using eng::Vec2;
using gametest::GameFixture;

constexpr char kBeep[] = "effect Sounds/focus_beep.wav";
constexpr char kShimmer[] = "effect Sounds/shimmer2.wav";
constexpr char kClick[] = "effect Sounds/btn_click.wav";

// The ten candidate points as fractions of the window.
constexpr Vec2 kCandidates[] = {
    {0.1f, 0.225f}, {0.7f, 0.25f}, {0.1f, 0.27f}, {0.8f, 0.75f},  {0.6f, 0.6f},
    {0.4f, 0.7f},   {0.1f, 0.9f},  {0.3f, 0.8f},  {0.5f, 0.225f}, {0.5f, 0.9f},
};

size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

class Tummy : public GameFixture {
protected:
    TummyScene* start(long seed = 7) {
        eng::random::seed48(seed);
        runScene(TummyScene::scene());
        TummyScene* screen = runningScreen<TummyScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The hunt half-way, a lost context, and what must stay as it was.
    void huntThroughALostContext() {
        TummyScene* s = start();
        ASSERT_TRUE(s);
        Bacteria& found = *s->bacteriaList[2];
        ASSERT_TRUE(dragHole(s, aimAt(s, found)));
        step(1.3);
        const Image before = darkPixels(s);
        const Image frameBefore = view();
        const Vec2 hole = s->holePicture->getPosition();
        ASSERT_EQ(before.atPoint(hole.x, hole.y).a, 0);

        // What the renderer's init does when it runs again.
        loseRenderingContext();
        const Image frameAfter = view();
        EXPECT_TRUE(darkPixels(s).rgba == before.rgba) << "the dark layer's pixels changed";
        int hidden = 0;
        for (const auto& b : s->bacteriaList) {
            // Those outside the torch's light (its clear disk is 120 points wide each way).
            if ((b->location - hole).length() < 200) continue;
            ++hidden;
            // Still hidden: the frame shows the darkness there, as before.
            EXPECT_EQ(frameAfter.atPoint(b->location.x, b->location.y),
                      frameBefore.atPoint(b->location.x, b->location.y));
            EXPECT_EQ(before.atPoint(b->location.x, b->location.y).a, 255);
        }
        EXPECT_GE(hidden, 3);
        // The hunt goes on: the next bacterium is found as before.
        Bacteria* next = nullptr;
        for (const auto& b : s->bacteriaList) {
            if (b->alive) next = b.get();
        }
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(dragHole(s, aimAt(s, *next)));
    }
    // One touch event, delivered in the frame this runs.
    void touch(TouchPhase phase, Vec2 p, int finger = 0) {
        eng::Director::shared().queueTouch(phase, finger, p);
        frames(1);
    }
    // Puts a finger on the hole and moves it a few points a frame until the hole is at `to`,
    // stopping early when the hunt locks on (touches go off); then lifts it. True when it
    // locked on. The finger takes the hole by its middle, or beside it where the common
    // column's button (hidden in the dark, but a button) would take the touch.
    bool dragHole(TummyScene* s, Vec2 to) {
        const Vec2 hole = s->holePicture->getPosition();
        Vec2 grip = hole;
        if (s->getMenuButton()->boundingBoxIn(s).containsPoint(grip)) grip.x += 120;
        const Vec2 from = grip;
        const Vec2 end = to + (grip - hole);
        Vec2 p = from;
        touch(TouchPhase::Began, p);
        const int steps = std::max(1, int((end - from).length() / 6));
        for (int i = 1; i <= steps && s->isTouchEnabled(); ++i) {
            p = from + (end - from) * (float(i) / float(steps));
            touch(TouchPhase::Moved, p);
        }
        const bool locked = !s->isTouchEnabled();
        touch(TouchPhase::Ended, p);
        return locked;
    }
    // Where a finger (with no grab offset) puts the cross-hair over `b`'s lower-left corner:
    // the corner itself, raised out of the bottom fifth where the hole does not follow.
    Vec2 aimAt(const TummyScene* s, const Bacteria& b) {
        Vec2 corner = b.returnCollisionRect().origin;
        corner.y = std::max(corner.y, 0.2f * s->background->getContentSize().height + 1);
        return corner;
    }
    static int sparkles(const TummyScene* s) {
        int n = 0;
        for (const auto& child : s->getChildren()) {
            if (dynamic_cast<eng::ParticleSystem*>(child.get())) ++n;
        }
        return n;
    }
    static Image darkPixels(const TummyScene* s) {
        Image out;
        EXPECT_TRUE(s->darkLayer->getTexture()->readPixels(out));
        return out;
    }
    // Steps a frame and reads it back.
    Image view() {
        frames(1);
        Image out;
        EXPECT_TRUE(backend->renderer().readPixels(out));
        return out;
    }
    // Moves bacterium `b` (its holder with it) to `at`.
    static void put(Bacteria& b, Vec2 at) {
        b.location = at;
        static_cast<HeldBacteria&>(b).holder->setPosition(at);
    }
    // Every bacterium but `keep` parked in the top-right corner, out of the way of the drags.
    static void parkAllBut(TummyScene* s, const std::vector<const Bacteria*>& keep) {
        for (const auto& b : s->bacteriaList) {
            if (std::find(keep.begin(), keep.end(), b.get()) == keep.end()) put(*b, {700, 950});
        }
    }
    // Whether the screen has just left for the board through a fade of `seconds` and `colour`
    // (runs one frame for the replacement to take effect).
    ::testing::AssertionResult fadingToTheBoard(float seconds, eng::Color3B colour) {
        frames(1);
        auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::shared().getRunningScene());
        if (!fade || fade->name() != "StatusScene") {
            return ::testing::AssertionFailure() << "no fade to the board; runs " << runningName();
        }
        if (fade->getDuration() != seconds || !(fade->getFadeColor() == colour)) {
            return ::testing::AssertionFailure() << "a fade of " << fade->getDuration() << " s";
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Tummy, TheStomachOpensDarkWithTheTorchInTheMiddleAndFiveBacteriaHidden) {
    TummyScene* s = start();
    ASSERT_TRUE(s && s->darkLayer && s->crosshair && s->innerCrosshair && s->arrow);
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"AdsHandler.GASendScreenMeasure(MG- Stomach Screen)"});
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"music Sounds/bg.wav loop", "stop",
                                                      "music Sounds/tummy_bg.wav loop",
                                                      "effect Sounds/laugh1.wav"}));
    const Vec2 centre(384, 512);
    EXPECT_EQ(s->darkLayer->getPosition(), centre);
    EXPECT_EQ(s->darkLayer->getZOrder(), 1);
    EXPECT_EQ(s->darkLayer->getContentSize(), eng::Size(768, 1024));
    EXPECT_EQ(s->darkPicture->getParent(), nullptr);
    EXPECT_EQ(s->holePicture->getParent(), nullptr);
    EXPECT_EQ(s->holePicture->getPosition(), centre);
    EXPECT_EQ(s->crosshair->getPosition(), centre);
    EXPECT_EQ(s->crosshair->getZOrder(), 3);
    EXPECT_FALSE(s->innerCrosshair->isVisible());
    EXPECT_NE(s->getBaseMenu(), nullptr);
    step(0.5);
    EXPECT_NEAR(s->arrow->getScale(), 0.7f, 0.01f);
    step(0.5);
    EXPECT_NEAR(s->arrow->getScale(), 0.9f, 0.01f);

    EXPECT_TRUE(s->bacteriaReady);
    EXPECT_EQ(s->killCount, 0);
    ASSERT_EQ(s->bacteriaList.size(), 5u);
    EXPECT_EQ(s->candidatePoints.size(), 5u);
    // The hit-test order.
    const std::vector<const std::type_info*> order = {
        &typeid(dokkly::BlueBacteria), &typeid(dokkly::RedBacteria), &typeid(dokkly::AlooBacteria),
        &typeid(dokkly::SleepyBacteria), &typeid(dokkly::GreenBacteria)};
    Image dark = darkPixels(s);
    Image frame = view();
    for (size_t i = 0; i < 5; ++i) {
        const Bacteria& b = *s->bacteriaList[i];
        EXPECT_EQ(typeid(b), *order[i]);
        auto& held = static_cast<const HeldBacteria&>(b);
        EXPECT_EQ(held.holder->getParent(), s);
        EXPECT_EQ(held.holder->getZOrder(), 0);
        EXPECT_EQ(held.holder->getPosition(), b.location);
        // Under the darkness: the layer is opaque there and the frame shows the dark picture.
        EXPECT_EQ(dark.atPoint(b.location.x, b.location.y).a, 255);
        EXPECT_EQ(frame.atPoint(b.location.x, b.location.y), dark.atPoint(5, 5));
    }
    // The hole in the middle: see-through, the stomach shows.
    EXPECT_EQ(dark.atPoint(centre.x + 20, centre.y + 80).a, 0);
    EXPECT_NE(frame.atPoint(centre.x + 20, centre.y + 80), dark.atPoint(5, 5));
}

TEST_F(Tummy, EachKindTakesTheRulesPickFromWhatIsLeftAndNeverTheFirstPoint) {
    // Step k draws r and takes index r mod (9 - k) + 1 of the points left, in the order Blue,
    // Aloo, Green, Sleepy, Red. Over these seeds every remainder of every step comes up.
    const std::vector<const std::type_info*> steps = {
        &typeid(dokkly::BlueBacteria), &typeid(dokkly::AlooBacteria),
        &typeid(dokkly::GreenBacteria), &typeid(dokkly::SleepyBacteria),
        &typeid(dokkly::RedBacteria)};
    std::vector<std::set<long>> remainders(5);
    for (long seed = 1; seed <= 80; ++seed) {
        SCOPED_TRACE(seed);
        eng::random::seed48(seed);
        std::vector<Vec2> left;
        for (Vec2 f : kCandidates) left.push_back({f.x * 768, f.y * 1024});
        std::vector<Vec2> expected;
        for (long k = 0; k < 5; ++k) {
            long r = eng::random::lrand48() % (9 - k);
            remainders[size_t(k)].insert(r);
            expected.push_back(left[size_t(r + 1)]);
            left.erase(left.begin() + r + 1);
        }
        TummyScene* s = start(seed);
        ASSERT_TRUE(s);
        std::set<std::pair<float, float>> used;
        for (size_t k = 0; k < 5; ++k) {
            auto it = std::find_if(s->bacteriaList.begin(), s->bacteriaList.end(),
                                   [&](const auto& b) { return typeid(*b) == *steps[k]; });
            ASSERT_NE(it, s->bacteriaList.end());
            EXPECT_EQ((*it)->location, expected[k]) << "step " << k + 1;
            EXPECT_NE((*it)->location, Vec2(0.1f * 768, 0.225f * 1024));
            used.insert({(*it)->location.x, (*it)->location.y});
        }
        EXPECT_EQ(used.size(), 5u);
        EXPECT_EQ(s->candidatePoints, left);
        eng::Director::shared().reset();
    }
    for (long k = 0; k < 5; ++k) EXPECT_EQ(remainders[size_t(k)].size(), size_t(9 - k));
}

TEST_F(Tummy, TheHuntIsCompletedByTouchesAloneOnEveryWindowShape) {
    for (auto [w, h] : {std::pair{768, 1024}, {600, 800}, {720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        openWindow(w, h);
        GameManager::sharedGameManager()->treatmentFlags.fill(false);
        // From the board's tummy cross-hair, through a 2 s fade through white.
        runScene(dokkly::StatusScene::scene());
        auto* board = runningScreen<dokkly::StatusScene>();
        ASSERT_TRUE(board);
        eng::random::seed48(11);
        tapNode(board->innerCrosshairs[dokkly::StatusScene::kTummy]);
        step(2);
        frames(1);
        ASSERT_EQ(runningName(), "TummyScene");
        ASSERT_FALSE(inTransition());
        TummyScene* s = runningScreen<TummyScene>();
        ASSERT_TRUE(s);
        forgetAll();
        std::set<const Bacteria*> killed;
        for (int kill = 1; kill <= 5; ++kill) {
            SCOPED_TRACE(kill);
            auto alive = std::find_if(s->bacteriaList.begin(), s->bacteriaList.end(),
                                      [](const auto& b) { return b->alive; });
            ASSERT_NE(alive, s->bacteriaList.end());
            ASSERT_TRUE(dragHole(s, aimAt(s, **alive)));
            // Locked on: the hole and the cross-hair on the bacterium, the inner ring turning.
            Bacteria* target = s->lockTarget;
            ASSERT_NE(target, nullptr);
            EXPECT_TRUE(target->alive);
            EXPECT_EQ(s->holePicture->getPosition(), target->location);
            EXPECT_EQ(s->crosshair->getPosition(), target->location);
            EXPECT_TRUE(s->innerCrosshair->isVisible());
            EXPECT_EQ(darkPixels(s).atPoint(target->location.x, target->location.y).a, 0)
                << "the hole shows the bacterium";
            // 1.2 s later its death has begun and touches are back.
            step(1.1);
            EXPECT_FALSE(s->isTouchEnabled());
            EXPECT_EQ(s->killCount, kill - 1);
            step(0.15);
            EXPECT_TRUE(s->isTouchEnabled());
            EXPECT_EQ(s->killCount, kill);
            EXPECT_FALSE(target->alive);
            EXPECT_FALSE(s->innerCrosshair->isVisible());
            EXPECT_EQ(s->innerCrosshair->getRotation(), -90);
            EXPECT_TRUE(killed.insert(target).second);
            std::vector<std::string> played = takeSounds();
            EXPECT_EQ(count(played, kBeep), 1u);
            EXPECT_EQ(count(played, "effect Sounds/scream.wav"), 1u);
        }
        // The completion check comes within a second: the darkness goes, sparkles play.
        ASSERT_NE(s->darkLayer, nullptr);
        step(1);
        EXPECT_EQ(s->darkLayer, nullptr);
        EXPECT_FALSE(s->bacteriaReady);
        EXPECT_EQ(sparkles(s), 1);
        EXPECT_EQ(count(takeSounds(), "stop-effects"), 1u);
        // Touches no longer move the hole.
        Vec2 hole = s->holePicture->getPosition();
        touch(TouchPhase::Began, hole);
        touch(TouchPhase::Moved, hole + Vec2(40, 40));
        touch(TouchPhase::Ended, hole + Vec2(40, 40));
        EXPECT_EQ(s->holePicture->getPosition(), hole);
        // 3 s after the celebration: the treatment is done and the board comes through a 2 s
        // fade through white, its tummy marked.
        EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[dokkly::kTreatmentStomach]);
        step(3);
        EXPECT_TRUE(GameManager::sharedGameManager()->treatmentFlags[dokkly::kTreatmentStomach]);
        EXPECT_TRUE(fadingToTheBoard(2, eng::Color3B::white()));
        std::vector<std::string> played = takeSounds();
        EXPECT_EQ(count(played, kShimmer), 1u);
        EXPECT_EQ(count(played, kClick), 0u);
        step(2);
        ASSERT_EQ(runningName(), "StatusScene");
        board = runningScreen<dokkly::StatusScene>();
        ASSERT_TRUE(board);
        EXPECT_FALSE(board->innerCrosshairs[dokkly::StatusScene::kTummy]->isVisible());
        EXPECT_TRUE(board->outerCrosshairs[dokkly::StatusScene::kTummy]->getTexture() ==
                    eng::TextureCache::shared().addImage("3_Status/Target_Check.png"));
        eng::Director::shared().reset();
    }
}

TEST_F(Tummy, ADeadBacteriumEarlierInTheListHidesALiveOneWhoseCornerIsAlsoCovered) {
    TummyScene* s = start();
    ASSERT_TRUE(s);
    Bacteria& blue = *s->bacteriaList[0];
    Bacteria& red = *s->bacteriaList[1];
    parkAllBut(s, {&blue});
    ASSERT_TRUE(dragHole(s, aimAt(s, blue)));
    ASSERT_EQ(s->lockTarget, &blue);
    step(3.5);
    ASSERT_FALSE(blue.alive);
    parkAllBut(s, {});
    EXPECT_FALSE(dragHole(s, {100, 300}));
    // After its blast the dead one's box is full size again. The living one stands 8 points up
    // and right of it, and the cross-hair comes from below left, so the dead corner is covered
    // first, then both.
    put(blue, {300, 500});
    put(red, {308, 508});
    EXPECT_FALSE(dragHole(s, blue.returnCollisionRect().origin + Vec2(4, 4)));
    EXPECT_TRUE(red.alive);
    EXPECT_EQ(s->lockTarget, &blue);
    EXPECT_TRUE(s->isTouchEnabled());
    // On up and right until only the living one's corner is covered (the cross-hair's box
    // reaches 60 points from its centre): now it is locked on.
    EXPECT_TRUE(dragHole(s, red.returnCollisionRect().origin + Vec2(56, 56)));
    EXPECT_EQ(s->lockTarget, &red);
}

TEST_F(Tummy, OnlyTheLowerLeftCornerCounts) {
    TummyScene* s = start();
    ASSERT_TRUE(s);
    Bacteria& b = *s->bacteriaList[4];
    parkAllBut(s, {&b});
    put(b, {300, 400});
    // The cross-hair over the bacterium's middle, its corner (250, 350) just outside the box:
    // nothing.
    EXPECT_FALSE(dragHole(s, b.location + Vec2(12, 12)));
    EXPECT_TRUE(b.alive);
    // Down and left until the corner is covered.
    EXPECT_TRUE(dragHole(s, b.returnCollisionRect().origin + Vec2(-50, -50)));
    EXPECT_EQ(s->lockTarget, &b);
}

TEST_F(Tummy, TouchesThatDoNotMoveTheHole) {
    struct Case {
        const char* what;
        Vec2 down;
        Vec2 to;
        Vec2 last;
        bool shrinkTheDarkPicture;  // to half size, so that its box leaves a margin
    };
    const Case cases[] = {
        {"a touch that starts outside the dark picture, then goes anywhere",
         {40, 600},
         {384, 600},
         {384, 800},
         true},
        {"a finger within the bottom fifth of the background",
         {384, 150},
         {600, 100},
         {100, 204},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TummyScene* s = start();
        ASSERT_TRUE(s);
        if (c.shrinkTheDarkPicture) s->darkPicture->setScale(0.5f);
        const Vec2 hole = s->holePicture->getPosition();
        const Image before = darkPixels(s);
        touch(TouchPhase::Began, c.down);
        for (int i = 1; i <= 10; ++i)
            touch(TouchPhase::Moved, c.down + (c.to - c.down) * (i / 10.0f));
        touch(TouchPhase::Moved, c.last);
        EXPECT_EQ(s->holePicture->getPosition(), hole);
        EXPECT_EQ(s->crosshair->getPosition(), hole);
        touch(TouchPhase::Ended, c.last);
        EXPECT_FALSE(s->dragging);
        EXPECT_TRUE(darkPixels(s).rgba == before.rgba) << "the darkness is as it was";
        eng::Director::shared().reset();
    }
    // Inside and above the floor the hole follows, keeping where it was taken.
    TummyScene* s = start();
    ASSERT_TRUE(s);
    parkAllBut(s, {});
    touch(TouchPhase::Began, {404, 532});
    touch(TouchPhase::Moved, {404, 150});
    EXPECT_EQ(s->holePicture->getPosition(), Vec2(384, 512));
    touch(TouchPhase::Moved, {454, 592});
    EXPECT_EQ(s->holePicture->getPosition(), Vec2(434, 572));
    EXPECT_EQ(s->crosshair->getPosition(), Vec2(434, 572));
}

TEST_F(Tummy, TheCelebrationHappensOnceWhenTheCheckAndATouchEndShareAFrame) {
    // The check runs every second from the start; a lift lands in each frame around it.
    for (int liftFrame = 57; liftFrame <= 63; ++liftFrame) {
        SCOPED_TRACE(liftFrame);
        TummyScene* s = start();
        ASSERT_TRUE(s);
        s->killCount = 5;  // as after the fifth lock-on
        forgetAll();
        frames(liftFrame - 2);
        touch(TouchPhase::Began, {300, 300});
        touch(TouchPhase::Ended, {300, 300});
        step(1);
        EXPECT_EQ(sparkles(s), 1);
        EXPECT_EQ(s->darkLayer, nullptr);
        EXPECT_EQ(count(takeSounds(), "stop-effects"), 1u);
        frames(179);
        EXPECT_TRUE(fadingToTheBoard(2, eng::Color3B::white()));
        step(1);
        EXPECT_EQ(count(takeSounds(), kShimmer), 1u);
        eng::Director::shared().reset();
    }
}

// On SDL every GPU object is dropped; with OpenGL ES the context itself is destroyed and made
// anew, as a phone does, and the darkness is drawn again into a new framebuffer.
TEST_F(Tummy, AContextLostInTheMiddleOfTheHuntLeavesTheDarknessAsItWas) {
    for (eng::Renderer::Kind kind : {eng::Renderer::Kind::Sdl, eng::Renderer::Kind::Gles}) {
        SCOPED_TRACE(kind == eng::Renderer::Kind::Sdl ? "SDL" : "OpenGL ES");
        eng::Director::shared().reset();
        openWindow(768, 1024, kind);
        huntThroughALostContext();
    }
}

TEST_F(Tummy, TheBackKeyReturnsToTheBoardWithoutMarkingTheTreatment) {
    struct Case {
        const char* when;
        int kills;          // killCount when the key comes (5: as after the fifth lock-on)
        double afterStart;  // seconds from the start
    };
    const Case cases[] = {
        {"in the middle of the hunt", 0, 0.2},
        {"after the fifth lock-on, before the celebration", 5, 0.2},
        // The celebration comes at 1 s and the board 3 s later; the key's 0.5 s fade is still
        // running when that time comes.
        {"during the celebration", 5, 3.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        TummyScene* s = start();
        ASSERT_TRUE(s);
        s->killCount = c.kills;
        step(c.afterStart);
        if (c.kills == 5 && c.afterStart < 1) {
            // Touches no longer drag the hole.
            const Vec2 hole = s->holePicture->getPosition();
            touch(TouchPhase::Began, hole);
            touch(TouchPhase::Moved, hole + Vec2(30, 30));
            EXPECT_EQ(s->holePicture->getPosition(), hole);
            touch(TouchPhase::Ended, hole + Vec2(30, 30));
        }
        forgetAll();
        key(eng::Key::Back);
        EXPECT_TRUE(fadingToTheBoard(0.5f, eng::Color3B::black()));
        // The board's own music start, then the click.
        EXPECT_EQ(takeSounds(), (std::vector<std::string>{"music Sounds/bg.wav loop", kClick}));
        step(0.5);
        frames(1);
        EXPECT_EQ(runningName(), "StatusScene");
        EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[dokkly::kTreatmentStomach]);
        EXPECT_EQ(count(takeSounds(), kShimmer), 0u);
        eng::Director::shared().reset();
    }
}

}  // namespace
