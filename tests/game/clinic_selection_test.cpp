// The patient selection: a new visit on creation, the layout and pulses, picking Fiona or Ben,
// the back key, and the "game_start" interstitial that every selection screen but the process's
// first asks for 1.5 s after it was created, dropped when the screen goes before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/KippoAdServiceX.h"
#include "clinic/CharacterSelection.h"
#include "clinic/DocTableScene.h"
#include "engine/fx/Transitions.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using dokkly::CharacterSelection;
using dokkly::GameManager;
using dokkly::KippoAdServiceX;
using eng::Vec2;
using gametest::GameFixture;

// What the mediation does when it shows the ready Chartboost "game_start" interstitial.
constexpr char kShowStart[] = "ChartboostBridge.showInterstitial(cb_rev_loop)";

// The recorders that takeCalls() and takeSounds() read are emptied by the read, so every check
// here covers what happened since the last take or forgetAll(). The order of takes, steps and
// checks in a test is therefore part of what it proves.
class Selection : public GameFixture {
protected:
    // Runs the screen's first frame too, which counts in the frame sums below. A helper that
    // returns a value cannot use ASSERT, so on failure null comes back and a caller that needs the
    // screen asserts on it itself.
    CharacterSelection* start() {
        runScene(CharacterSelection::scene());
        CharacterSelection* screen = runningScreen<CharacterSelection>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // A Chartboost interstitial is ready for "game_start", so a show request reaches the
    // platform side.
    void interstitialReady() {
        KippoAdServiceX::sharedKippoAdServiceX()->NAS_InterstitialReady(
            KippoAdServiceX::kChartboost, "game_start");
        // Whatever the announcement recorded is dropped, so shows() counts later calls.
        forgetAll();
    }
    // Counts and consumes: a second call right after the first gives 0, and other platform calls
    // recorded in between are lost as well.
    int shows() {
        std::vector<std::string> calls = takeCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), kShowStart));
    }
};

TEST_F(Selection, CreatingItStartsANewVisitAndShowsBothPatientsTouchingAtTheMiddle) {
    GameManager* gm = GameManager::sharedGameManager();
    // All flags start set, so a flag found clear below was cleared by creating the screen. The
    // loop looks at slots 1 to 5, the treatments, and not at slot 0.
    gm->treatmentFlags.fill(true);
    CharacterSelection* screen = start();
    ASSERT_TRUE(screen && screen->getBenButton());
    for (int t = 1; t <= 5; ++t) EXPECT_FALSE(gm->treatmentFlags[t]) << t;
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Character Selection)"});
    EXPECT_EQ(takeSounds(),
              (std::vector<std::string>{"music Sounds/bg.wav loop", "music Sounds/bg.wav loop"}));

    eng::Size bg = screen->background->getContentSize();
    EXPECT_EQ(screen->getPanel()->getPosition(), Vec2(0.5f * bg.width, 0.5f * bg.height));
    EXPECT_FLOAT_EQ(screen->getPanel()->getScale(), 0.95f);
    float benW = screen->getBenButton()->getContentSize().width;
    float fionaW = screen->getFionaButton()->getContentSize().width;
    // Each button's centre is half its own width from the middle, so the inner edges meet there
    // even if the widths differ. With a background 800 wide and Ben 300 wide, his centre is at 250
    // and his right edge at 400.
    EXPECT_EQ(screen->getBenButton()->getPosition(),
              Vec2(0.5f * bg.width - 0.5f * benW, 0.5f * bg.height));
    EXPECT_EQ(screen->getFionaButton()->getPosition(),
              Vec2(0.5f * bg.width + 0.5f * fionaW, 0.5f * bg.height));
    ASSERT_NE(screen->getBaseMenu(), nullptr);
    EXPECT_FALSE(screen->isMenuOpen());

    // Ben pulses in 0.5 s steps, Fiona in 0.45 s steps (the first frame has run).
    frames(53);  // 0.9 s
    // 53 frames and the first make 54, or 0.9 s: two of Fiona's steps, so she is back at 0.95. Ben
    // is 0.4 s into his second step and still larger; six more frames complete it at 1.0 s.
    EXPECT_FLOAT_EQ(screen->getFionaButton()->getScale(), 0.95f);
    EXPECT_GT(screen->getBenButton()->getScale(), 0.95f);
    frames(6);  // 1.0 s
    EXPECT_FLOAT_EQ(screen->getBenButton()->getScale(), 0.95f);
}

TEST_F(Selection, PickingAPatientSetsThePrefixAndFadesThroughWhiteToTheReception) {
    struct Case {
        const char* label;
        bool fiona;
        const char* prefix;
    } cases[] = {{"Fiona", true, "fiona_"}, {"Ben", false, "ben_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A value that neither pick sets, so a prefix left over from before cannot pass the check.
        GameManager::sharedGameManager()->characterPrefix = "none";
        CharacterSelection* screen = start();
        ASSERT_TRUE(screen && screen->getBenButton());
        // Removes the selection's own screen measure and music, since the call list below must
        // match exactly.
        forgetAll();
        tap(gametest::centreOf(c.fiona ? screen->getFionaButton() : screen->getBenButton()));
        EXPECT_EQ(GameManager::sharedGameManager()->characterPrefix, c.prefix);
        // The reception's measure is already there before another frame runs: the pick builds the
        // next scene at once, after sending its event. The transition itself takes over in the
        // following frame.
        EXPECT_EQ(takeCalls(),
                  (std::vector<std::string>{
                      std::string("AdsHandler.GASendEvent(Game_Play, Selection, ") + c.label + ")",
                      "AdsHandler.GASendScreenMeasure(Reception Screen)"}));
        // No click: only the reception's music starts.
        std::vector<std::string> played = takeSounds();
        EXPECT_EQ(std::count(played.begin(), played.end(), "effect Sounds/btn_click.wav"), 0);
        frames(1);
        auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::shared().getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 2);
        EXPECT_EQ(fade->getFadeColor(), eng::Color3B::white());
        step(2);
        // Once the fade's 2 s have run, one more frame makes sure the reception itself is the
        // running scene.
        frames(1);
        EXPECT_EQ(runningName(), "DocTableScene");
        eng::Director::shared().reset();
    }
}

TEST_F(Selection, BackFadesThroughBlackToTheTitleScreenInOneSecond) {
    start();
    forgetAll();
    key(eng::Key::Back);
    EXPECT_EQ(takeSounds().back(), "effect Sounds/btn_click.wav");
    frames(1);
    auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1);
    EXPECT_EQ(fade->getFadeColor(), eng::Color3B::black());
    // A transition answers with the name of the scene it leads to, so the target can be checked
    // without waiting for the fade to end.
    EXPECT_EQ(fade->name(), "MainMenuScene");
}

TEST_F(Selection, TheFirstVisitAsksForNoInterstitialAndEveryLaterOneAsksAfterOneAndAHalfSeconds) {
    GameManager* gm = GameManager::sharedGameManager();
    // An ad is ready even for the first visit, so the 0 below means that none was asked for, not
    // that none was available.
    interstitialReady();
    start();
    EXPECT_FALSE(gm->firstSelectionVisit);
    step(3);
    EXPECT_EQ(shows(), 0);

    // Two later visits, to show that the request belongs to each of them and not just to the
    // second.
    for (int visit = 2; visit <= 3; ++visit) {
        SCOPED_TRACE(visit);
        interstitialReady();
        eng::Director::shared().replaceScene(CharacterSelection::scene());
        frames(1);  // it starts running: the wait begins
        // With the starting frame these make 89 frames, about 1.48 s, just short of the wait. The
        // next one is the 90th and reaches 1.5 s exactly.
        frames(88);
        EXPECT_EQ(shows(), 0);
        frames(1);  // 1.5 s
        EXPECT_EQ(shows(), 1);
        // Twice the wait again: the request is made once per screen and does not repeat.
        step(3);
        EXPECT_EQ(shows(), 0);
    }
}

TEST_F(Selection, LeavingWithinTheWaitDropsTheInterstitialRequest) {
    // Both ways out run a transition that outlasts the wait.
    struct Case {
        const char* way;
        const char* target;
    } cases[] = {{"pick Fiona", "DocTableScene"}, {"back key", "MainMenuScene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // This screen uses up the process's first visit, which never asks. The one that replaces
        // it below would ask, and it is the one being left.
        start();
        interstitialReady();
        eng::Director::shared().replaceScene(CharacterSelection::scene());
        frames(1);
        CharacterSelection* screen = runningScreen<CharacterSelection>();
        ASSERT_TRUE(screen && screen->getFionaButton());
        // Leaves 0.5 s of the wait, which runs out inside the 2 s fade to the reception or the 1 s
        // fade to the title.
        step(1);
        if (std::string(c.way) == "back key") {
            key(eng::Key::Back);
        } else {
            tap(gametest::centreOf(screen->getFionaButton()));
        }
        // Long enough for either fade to finish and for the dropped request's moment to pass, so
        // the count covers the whole time since the ad became ready.
        step(4);
        EXPECT_EQ(runningName(), c.target);
        EXPECT_EQ(shows(), 0);
        eng::Director::shared().reset();
    }
}

}  // namespace
