// The status board: five turning cross-hairs with pulsing rings at their window fractions, a
// check mark at half size for every treatment done (whose cross-hair can no longer be touched),
// the next arrow once any is done, each cross-hair leading to its treatment with the click
// first, the arrow to the end of the visit and the back key to the throat check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clinic/StatusScene.h"
#include "engine/fx/Transitions.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using dokkly::GameManager;
using dokkly::StatusScene;
using eng::Vec2;
using gametest::GameFixture;
using gametest::showing;

constexpr char kClick[] = "effect Sounds/btn_click.wav";

struct Spot {
    StatusScene::Ailment ailment;
    const char* name;
    Vec2 windowFraction;
    int flag;
    const char* treatment;  // the screen it opens
};

const Spot kSpots[] = {
    {StatusScene::kArm, "arm", {0.35f, 0.5f}, 2, "InjectionScene"},
    {StatusScene::kLeg, "leg", {0.45f, 0.25f}, 3, "XrayScene"},
    {StatusScene::kTummy, "tummy", {0.55f, 0.57f}, 4, "TummyScene"},
    {StatusScene::kPillMaze, "pill maze", {0.52f, 0.44f}, 1, "PillMazeScene"},
    {StatusScene::kPillThrow, "pill throw", {0.49f, 0.77f}, 5, "PillThrowScene"},
};

class Board : public GameFixture {
protected:
    StatusScene* start(std::initializer_list<int> done = {}) {
        auto& flags = GameManager::sharedGameManager()->treatmentFlags;
        flags = {};
        for (int flag : done) flags[size_t(flag)] = true;
        runScene(StatusScene::scene());
        StatusScene* screen = runningScreen<StatusScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Whether the screen just asked to leave for `screen`: through a transition of `seconds`
    // (a fade of `colour` when one is given) once that screen is built, or with the line that
    // says it is not built yet. Runs one frame.
    ::testing::AssertionResult leftFor(const std::string& screen, float seconds,
                                       const eng::Color3B* colour) {
        std::vector<std::string> lines = takeLog();
        const std::string notYet = screen + " is not available yet";
        if (std::find(lines.begin(), lines.end(), notYet) != lines.end()) {
            frames(1);
            if (runningName() != "StatusScene" || inTransition()) {
                return ::testing::AssertionFailure() << "left though " << notYet;
            }
            return ::testing::AssertionSuccess();
        }
        frames(1);
        auto* t = dynamic_cast<eng::TransitionScene*>(eng::Director::shared().getRunningScene());
        if (!t || t->name() != screen) {
            return ::testing::AssertionFailure() << "no transition to " << screen << ", runs "
                                                 << runningName();
        }
        if (t->getDuration() != seconds) {
            return ::testing::AssertionFailure() << "took " << t->getDuration() << " s";
        }
        auto* fade = dynamic_cast<eng::TransitionFade*>(t);
        if (colour && (!fade || !(fade->getFadeColor() == *colour))) {
            return ::testing::AssertionFailure() << "not a fade of the right colour";
        }
        return ::testing::AssertionSuccess();
    }
};

// On 3:4 and 9:16 windows: the cross-hairs stand at fractions of the window.
using BoardOnShapes = gametest::OnShapes<Board>;

TEST_P(BoardOnShapes, ShowsTheCrosshairsAndCheckMarksOfNoSomeAndAllTreatmentsDone) {
    struct Case {
        const char* what;
        std::vector<int> done;
        const char* prefix;
    } cases[] = {
        {"none", {}, "fiona_"},
        {"the pill maze and the x-ray", {1, 3}, "ben_"},
        {"only the pill throw", {5}, "fiona_"},
        {"all five", {1, 2, 3, 4, 5}, "ben_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager::sharedGameManager()->characterPrefix = c.prefix;
        auto& flags = GameManager::sharedGameManager()->treatmentFlags;
        flags = {};
        for (int flag : c.done) flags[size_t(flag)] = true;
        forgetAll();
        runScene(StatusScene::scene());
        StatusScene* screen = runningScreen<StatusScene>();
        ASSERT_TRUE(screen && screen->statusMenu);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Status Screen)"});
        EXPECT_TRUE(showing(screen->background,
                            std::string("Character/") + c.prefix + "status_background.png"));
        EXPECT_NE(screen->getBaseMenu(), nullptr);
        EXPECT_EQ(screen->statusMenu->getParent(), screen);
        EXPECT_EQ(screen->statusMenu->getPosition(), Vec2(0, 0));

        for (const Spot& s : kSpots) {
            SCOPED_TRACE(s.name);
            const bool isDone = std::count(c.done.begin(), c.done.end(), s.flag) > 0;
            eng::ImageButton* inner = screen->innerCrosshairs[s.ailment];
            eng::Sprite* ring = screen->outerCrosshairs[s.ailment];
            ASSERT_TRUE(inner && ring);
            EXPECT_EQ(StatusScene::flagOf(s.ailment), s.flag);
            Vec2 at(s.windowFraction.x * W(), s.windowFraction.y * H());
            EXPECT_EQ(inner->getPosition(), at);
            EXPECT_EQ(ring->getPosition(), at);
            EXPECT_EQ(inner->getParent(), screen->statusMenu);
            EXPECT_EQ(ring->getParent(), screen);
            // Rings draw over the buttons: they come after the menu among the screen's children.
            const auto& kids = screen->getChildren();
            EXPECT_GT(std::find(kids.begin(), kids.end(), ring),
                      std::find(kids.begin(), kids.end(), screen->statusMenu));
            EXPECT_EQ(inner->isVisible(), !isDone);
            EXPECT_TRUE(showing(ring, isDone ? "3_Status/Target_Check.png"
                                             : "3_Status/crosshair_outer.png"));
            // A ring has pulsed for the first frame; a check mark stays at half size.
            EXPECT_FLOAT_EQ(ring->getScale(), isDone ? 0.5f : 1 + 0.2f / 60);
            EXPECT_EQ(ring->getNumberOfRunningActions(), isDone ? 0u : 1u);
        }
        // The menu holds the buttons in the order arm, leg, tummy, pill maze, pill throw.
        const auto& items = screen->statusMenu->getChildren();
        ASSERT_EQ(items.size(), 5u);
        for (size_t i = 0; i < 5; ++i) EXPECT_EQ(items[i], screen->innerCrosshairs[i]);

        if (c.done.empty()) {
            EXPECT_EQ(screen->nextButton, nullptr);
        } else {
            ASSERT_NE(screen->nextButton, nullptr);
            eng::Size b = screen->nextButton->getContentSize();
            EXPECT_EQ(screen->nextButton->getPosition(), Vec2(W() - 0.6f * b.width, 0.2f * H()));
            EXPECT_EQ(screen->nextButton->getParent()->getZOrder(), 15);
            // One frame of its 0.3 s fade-in has run.
            EXPECT_EQ(screen->nextButton->getParent()->getOpacity(), 14);
        }

        // One second on (runScene ran the first frame): the cross-hairs have turned a quarter
        // and the rings have grown.
        frames(59);
        for (const Spot& s : kSpots) {
            SCOPED_TRACE(s.name);
            const bool isDone = std::count(c.done.begin(), c.done.end(), s.flag) > 0;
            EXPECT_NEAR(screen->innerCrosshairs[s.ailment]->getRotation(), 90, 0.01);
            EXPECT_NEAR(screen->outerCrosshairs[s.ailment]->getScale(), isDone ? 0.5f : 1.2f,
                        0.001);
        }
        if (screen->nextButton) {
            EXPECT_EQ(screen->nextButton->getParent()->getOpacity(), 255);
        }
        eng::Director::shared().reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BoardOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

TEST_F(Board, EachCrosshairOpensItsTreatmentWithTheClickFirst) {
    const eng::Color3B white = eng::Color3B::white();
    for (const Spot& s : kSpots) {
        SCOPED_TRACE(s.name);
        StatusScene* screen = start();
        ASSERT_TRUE(screen);
        forgetAll();
        tapNode(screen->innerCrosshairs[s.ailment]);
        std::vector<std::string> played = takeSounds();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front(), kClick);
        EXPECT_EQ(std::count(played.begin(), played.end(), kClick), 1);
        EXPECT_TRUE(leftFor(s.treatment, 2, &white));
        eng::Director::shared().reset();
    }
}

TEST_F(Board, ADoneTreatmentCannotBeOpenedAgain) {
    StatusScene* screen = start({2, 4});
    ASSERT_TRUE(screen);
    forgetAll();
    for (auto ailment : {StatusScene::kArm, StatusScene::kTummy}) {
        tap(gametest::centreOf(screen->innerCrosshairs[ailment]));
    }
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(takeLog().empty());
    frames(1);
    EXPECT_EQ(runningName(), "StatusScene");
    EXPECT_FALSE(inTransition());
}

TEST_F(Board, TheArrowEndsTheVisitAndTheBackKeyReturnsToTheThroatCheck) {
    StatusScene* screen = start({5});
    ASSERT_TRUE(screen && screen->nextButton);
    step(0.3);
    forgetAll();
    tapNode(screen->nextButton);
    EXPECT_EQ(takeSounds().back(), kClick);
    EXPECT_TRUE(leftFor("EndGameScene", 0.5f, nullptr));
    eng::Director::shared().reset();

    const eng::Color3B black = eng::Color3B::black();
    screen = start();
    ASSERT_TRUE(screen);
    forgetAll();
    key(eng::Key::Back);
    EXPECT_EQ(takeSounds().back(), kClick);
    // The key arrived in the frame key() ran; the move waits for the next one.
    EXPECT_TRUE(leftFor("throatScene", 0.5f, &black));
}

TEST_F(Board, TouchesBesideTheCrosshairsDoNothing) {
    StatusScene* screen = start();
    ASSERT_TRUE(screen);
    forgetAll();
    for (Vec2 p : {Vec2(100, 500), Vec2(600, 900), Vec2(384, 100)}) tap(p);
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(takeLog().empty());
    frames(1);
    EXPECT_EQ(runningName(), "StatusScene");
}

}  // namespace
