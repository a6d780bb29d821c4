// The title screen and its quit dialog: the layout and motions, what each button reports, calls
// and plays and where it leads, the back key's single dialog, the dialog keeping every touch
// from the buttons beneath and the re-enabling after "no", "yes" ending the game after pausing
// the music, and the dialog's own geometry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clinic/ExitDialog.h"
#include "clinic/MainMenuScene.h"
#include "dokkly/Services.h"
#include "engine/audio/Audio.h"
#include "engine/fx/Transitions.h"
#include "engine/java/Java.h"
#include "engine/java/LocalJvm.h"
#include "engine/res/TextureCache.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using dokkly::ExitDialog;
using dokkly::GameManager;
using dokkly::MainMenuScene;
using eng::Vec2;
using gametest::GameFixture;

// Used directly by the plain tests and, through OnShapes, by the one that repeats for each window
// shape. Both helpers read the live node tree, so they describe the screen as it stands at the
// moment of the call.
class Title : public GameFixture {
protected:
    // A fatal gtest assertion can't be used in a function that returns a value, so a missing
    // screen is only recorded as a failure here and null is passed on. Callers must assert on the
    // result before they use it.
    MainMenuScene* start() {
        runScene(MainMenuScene::scene());
        MainMenuScene* screen = runningScreen<MainMenuScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The quit dialogs attached to the title screen's background.
    static int dialogsOn(const MainMenuScene* screen) {
        int count = 0;
        for (const auto& child : screen->background->getChildren()) {
            // Looks at direct children only, and counts a dialog that has shrunk to nothing for as
            // long as it stays attached.
            if (dynamic_cast<ExitDialog*>(child.get())) ++count;
        }
        return count;
    }
};

// On 3:4 and 9:16 windows: the picture is the window's height, 3:4, centred.
using TitleOnShapes = gametest::OnShapes<Title>;

TEST_P(TitleOnShapes, ShowsTheTitleAndThreeMovingButtonsOnThePictureAndNoColumn) {
    runScene(MainMenuScene::scene());
    MainMenuScene* screen = runningScreen<MainMenuScene>();
    ASSERT_TRUE(screen && screen->getPlayButton());
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Home Screen)"});
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"music Sounds/bg.wav loop"});

    eng::Size bg = screen->background->getContentSize();
    // The width follows from the height, so the picture can be wider than the window. At 720x1280
    // it is 960x1280 and its left edge lies at 0.5 * (720 - 960) = -120, outside the window.
    EXPECT_EQ(bg, eng::Size(0.75f * H(), H()));
    EXPECT_FLOAT_EQ(screen->background->convertToWorldSpace({0, 0}).x, 0.5f * (W() - bg.width));
    EXPECT_EQ(
        screen->getTitle()->getPosition(),
        Vec2(0.5f * bg.width, bg.height - 0.6f * screen->getTitle()->getContentSize().height));
    // The button positions are fractions of the picture, not of the window, so they keep their
    // place in the artwork on every shape.
    EXPECT_EQ(screen->getPlayButton()->getPosition(), Vec2(0.4f * bg.width, 0.4f * bg.height));
    EXPECT_EQ(screen->getMoreGamesButton()->getPosition(),
              Vec2(0.65f * bg.width, 0.15f * bg.height));
    EXPECT_EQ(screen->getParentsButton()->getPosition(), Vec2(0.2f * bg.width, 0.15f * bg.height));
    EXPECT_EQ(screen->getMenu()->getParent(), screen->background);
    EXPECT_EQ(GameManager::sharedGameManager()->activeMenu, screen->getMenu());
    EXPECT_EQ(screen->getBaseMenu(), nullptr);

    // Motions: play pulses 1.25 <-> 1.1, more games swings 15 / -30 / 15 degrees a second, the
    // parents' button pulses 1.0 <-> 0.95. The first frame has already run.
    frames(29);
    // Frame 30, or 0.5 s: both pulses are at the upper end of their range. Sampling where a leg
    // ends gives exact values whatever the easing in between.
    EXPECT_FLOAT_EQ(screen->getPlayButton()->getScale(), 1.25f);
    EXPECT_FLOAT_EQ(screen->getParentsButton()->getScale(), 1.0f);
    // Thirty more frames make 1 s. That completes the second half-second leg of both pulses and
    // the first one-second leg of the swing.
    frames(30);
    EXPECT_FLOAT_EQ(screen->getPlayButton()->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(screen->getParentsButton()->getScale(), 0.95f);
    EXPECT_FLOAT_EQ(screen->getMoreGamesButton()->getRotation(), 15);
    step(1);
    EXPECT_FLOAT_EQ(screen->getMoreGamesButton()->getRotation(), -30);
    step(1);
    EXPECT_FLOAT_EQ(screen->getMoreGamesButton()->getRotation(), 15);
}

// A shape added to kLayoutShapes gets its own run of the layout test, so the expectations there
// must be worked out from W() and H() and not from fixed pixels.
INSTANTIATE_TEST_SUITE_P(Shapes, TitleOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

// The screen is created but never run, so no frame has advanced the pulse. The running test
// samples only the ends, 1.25 and 1.1, so the starting value has to be checked here.
TEST_F(Title, ThePlayButtonStartsAtScaleOnePointTwo) {
    auto screen = MainMenuScene::create();
    ASSERT_TRUE(screen);
    EXPECT_FLOAT_EQ(screen->getPlayButton()->getScale(), 1.2f);
}

TEST_F(Title, EachButtonReportsItsEventAndDoesItsOwnThing) {
    struct Case {
        const char* name;
        // Decides which page the parents' button opens: 1 leads to the privacy policy, 2 to the
        // second brand's page.
        int publisherChoice;
        // A function and not a pointer, because each case builds a new screen and its buttons
        // don't exist yet when the table is written.
        std::function<eng::ImageButton*(MainMenuScene*)> button;
        std::vector<std::string> calls;
        bool click;
    };
    const std::string privacy = dokkly::services::privacyPolicyUrl;
    const std::string brand = dokkly::services::secondBrandUrl;
    const std::vector<Case> cases = {
        {"play",
         1,
         [](MainMenuScene* s) { return s->getPlayButton(); },
         {"AdsHandler.GASendEvent(Game_Play, Button, Play)",
          "AdsHandler.GASendScreenMeasure(Character Selection)"},
         true},
        {"more games",
         1,
         [](MainMenuScene* s) { return s->getMoreGamesButton(); },
         {"AdsHandler.GASendEvent(Networking, Share, More)", "ChartboostBridge.showMoreApps()"},
         false},
        {"for parents, maker",
         1,
         [](MainMenuScene* s) { return s->getParentsButton(); },
         {"AdsHandler.GASendEvent(Game_Play, Button, PrivacyPolicy)",
          "GameActivity.openURL(" + privacy + ")"},
         false},
        {"for parents, second brand",
         2,
         [](MainMenuScene* s) { return s->getParentsButton(); },
         {"AdsHandler.GASendEvent(Game_Play, Button, PrivacyPolicy)",
          "GameActivity.openURL(" + brand + ")"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the screen is built, so the case holds whether the value is read at creation
        // or at the press.
        GameManager::sharedGameManager()->publisherChoice = c.publisherChoice;
        MainMenuScene* screen = start();
        ASSERT_TRUE(screen && screen->getPlayButton());
        // Drops the home screen's own measure call and the start of the music. What remains comes
        // from the tap alone, and the lists can be compared exactly.
        forgetAll();
        tap(gametest::centreOf(c.button(screen)));
        // For play, the list includes the selection's screen measure, so the next scene is already
        // created during the tap, before the transition has run its course.
        EXPECT_EQ(takeCalls(), c.calls);
        std::vector<std::string> played = takeSounds();
        // The emptiness check must come first, since back() on an empty vector is undefined.
        bool clicked = !played.empty() && played.back() == "effect Sounds/btn_click.wav";
        EXPECT_EQ(clicked, c.click);
        // The play case leaves a scene change under way; resetting keeps it from running on into
        // the next case.
        eng::Director::shared().reset();
    }
    // The game manager is shared by the whole process, so the choice is put back for later tests.
    GameManager::sharedGameManager()->publisherChoice = 1;
}

TEST_F(Title, PlayFlipsOverToThePatientSelectionInOneSecond) {
    MainMenuScene* screen = start();
    ASSERT_TRUE(screen && screen->getPlayButton());
    tap(gametest::centreOf(screen->getPlayButton()));
    // The replacement scene is looked for one frame after the tap; until it takes over, the title
    // is still the running scene.
    frames(1);
    auto* flip = dynamic_cast<eng::TransitionFlipX*>(eng::Director::shared().getRunningScene());
    ASSERT_NE(flip, nullptr);
    EXPECT_FLOAT_EQ(flip->getDuration(), 1);
    // The transition goes by the name of the scene it leads to, so the name alone can't tell
    // whether the flip is over. The cast above is what identifies the flip.
    EXPECT_EQ(flip->name(), "CharacterSelection");
    step(1);
    frames(1);
    EXPECT_EQ(runningName(), "CharacterSelection");
}

TEST_F(Title, BackOpensOneDialogAndNoClosesItAndGivesTheButtonsBack) {
    MainMenuScene* screen = start();
    ASSERT_TRUE(screen && screen->getMenu());
    forgetAll();

    key(eng::Key::Back);
    // Kept so that later checks can tell this very dialog from a replacement.
    ExitDialog* first = screen->exitDialog;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    EXPECT_EQ(first->getParent(), screen->background);
    // Grows from nothing about the picture's centre in 0.75 s.
    eng::Size bg = screen->background->getContentSize();
    EXPECT_TRUE(first->isAnchorCounting());
    EXPECT_EQ(first->getPosition(), Vec2(0.5f * bg.width, 0.5f * bg.height));
    EXPECT_EQ(first->getText(), "");
    frames(21);
    EXPECT_GT(first->getScale(), 0.0f);
    EXPECT_LT(first->getScale(), 1.0f);
    // 21 and 23 frames make 44, one short of the 45 in 0.75 s; the key press accounts for the
    // remaining one.
    frames(23);
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);

    // A second back while it is up does nothing.
    key(eng::Key::Back);
    // The same pointer and a count of one together rule out both a replacement and a second dialog
    // stacked on the first.
    EXPECT_EQ(screen->exitDialog, first);
    EXPECT_EQ(dialogsOn(screen), 1);
    EXPECT_FALSE(screen->getMenu()->isEnabled());

    // No: the panel shrinks away in 0.25 s, then the title screen's buttons work again.
    tap(gametest::centreOf(first->getNoButton()));
    // The buttons come back only when the shrink ends, not at the press.
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    step(0.25);
    EXPECT_FLOAT_EQ(first->getScale(), 0);
    EXPECT_TRUE(screen->getMenu()->isEnabled());
    // The closed dialog stays attached at scale 0, so the next back key has to remove it or the
    // count below would be two.
    EXPECT_EQ(first->getParent(), screen->background);
    EXPECT_FALSE(eng::Director::shared().hasEnded());

    // The next back replaces the old dialog with a fresh one.
    key(eng::Key::Back);
    // Not compared with the first dialog: that one may have been freed by now, and a new object
    // can get the same address.
    EXPECT_NE(screen->exitDialog, nullptr);
    EXPECT_EQ(dialogsOn(screen), 1);
    EXPECT_FALSE(screen->getMenu()->isEnabled());
    // No sound on the way.
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(Title, WhileTheDialogIsUpItAloneTakesTouchesEvenWithTheButtonsEnabled) {
    MainMenuScene* screen = start();
    ASSERT_TRUE(screen && screen->getMenu());
    key(eng::Key::Back);
    // Straight away, while it is still growing from nothing, and once it has grown.
    for (double wait : {0.0, 1.0}) {
        SCOPED_TRACE(wait);
        step(wait);
        // The buttons enabled by hand: the dialog blocks them by itself.
        screen->getMenu()->setEnabled(true);
        forgetAll();
        for (eng::ImageButton* b :
             {screen->getPlayButton(), screen->getMoreGamesButton(), screen->getParentsButton()}) {
            tap(gametest::centreOf(b));
        }
        // A scene change started by a stray press on play would need a frame to show up in the
        // running name.
        frames(2);
        EXPECT_TRUE(takeCalls().empty());
        EXPECT_TRUE(takeSounds().empty());
        EXPECT_EQ(runningName(), "MainMenuScene");
        // Restores the state the dialog had set, so that the buttons working at the end is the
        // doing of "no" and not of this test.
        screen->getMenu()->setEnabled(false);
    }
    // No closes it: from then on the buttons work again.
    tap(gametest::centreOf(screen->exitDialog->getNoButton()));
    step(0.25);
    forgetAll();
    // More games is the handy probe: it leaves a platform call behind and stays on the title
    // screen.
    tap(gametest::centreOf(screen->getMoreGamesButton()));
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"AdsHandler.GASendEvent(Networking, Share, More)",
                                        "ChartboostBridge.showMoreApps()"}));
}

TEST_F(Title, YesShrinksTheDialogThenPausesTheMusicAndEndsTheGame) {
    MainMenuScene* screen = start();
    ASSERT_TRUE(screen);
    key(eng::Key::Back);
    // Lets the panel reach full size, so that the centre of the yes button is where it will be
    // tapped.
    step(0.75);
    ASSERT_NE(screen->exitDialog, nullptr);
    forgetAll();
    std::vector<std::string> seen;
    // Each sound event is marked if the game had already ended when it came. A bare "pause"
    // therefore proves the order: music first, then the end.
    eng::AudioEngine::shared().setRecorder([&](const eng::AudioEngine::Event& e) {
        seen.push_back(e.op + (eng::Director::shared().hasEnded() ? " (ended)" : ""));
    });

    tap(gametest::centreOf(screen->exitDialog->getYesButton()));
    EXPECT_FALSE(eng::Director::shared().hasEnded());
    step(0.25);
    EXPECT_TRUE(eng::Director::shared().hasEnded());
    EXPECT_EQ(seen, std::vector<std::string>{"pause"});
}

TEST_F(Title, APressWhileTheDialogIsStillGrowingClosesItForGood) {
    MainMenuScene* screen = start();
    ASSERT_TRUE(screen);
    key(eng::Key::Back);
    step(0.2);
    // Called directly, with the dialog only 0.2 s into its 0.75 s of growth.
    screen->exitDialog->closeDialog();
    // Long enough for the 0.25 s shrink and also for the 0.55 s of growth that was left. If
    // closing didn't stop the growth, the scale would climb back and the next check would fail.
    step(1);
    EXPECT_FLOAT_EQ(screen->exitDialog->getScale(), 0);
    EXPECT_TRUE(screen->getMenu()->isEnabled());
}

TEST_F(Title, TheDialogsPanelFollowsTheWindowWidthAndItsQuestionTheScaleFactor) {
    struct Case {
        int w, h;
        // The panel is 0.7 by 0.4 of the window's width, height included: 720x1280 gives 504 x
        // 288. The font is 40 scaled by the window's height over 1024, so 800 gives 40 / 1.28 =
        // 31.25 and 1280 gives 50.
        float panelW, panelH, fontSize;
    } cases[] = {{768, 1024, 537.6f, 307.2f, 40},
                 {600, 800, 420, 240, 40 / 1.28f},
                 {720, 1280, 504, 288, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Must come before the dialog is created, as its sizes are taken from the window at that
        // moment.
        openWindow(c.w, c.h);
        auto dialog = ExitDialog::create(nullptr, "kept", {});
        ASSERT_TRUE(dialog && dialog->getPanel() && dialog->getQuestion());
        // The dialog itself spans the whole window and is fully transparent; only the panel inside
        // it has the smaller size.
        EXPECT_EQ(dialog->getContentSize(), eng::Size(float(c.w), float(c.h)));
        EXPECT_EQ(dialog->getOpacity(), 0);
        EXPECT_TRUE(dialog->isTouchEnabled());
        eng::ColorLayer* panel = dialog->getPanel();
        EXPECT_FLOAT_EQ(panel->getContentSize().width, c.panelW);
        EXPECT_FLOAT_EQ(panel->getContentSize().height, c.panelH);
        EXPECT_EQ(panel->getOpacity(), 0);
        EXPECT_EQ(panel->getColor(), (eng::Color3B{139, 119, 101}));
        EXPECT_EQ(panel->getPosition(), Vec2(0.5f * float(c.w), 0.5f * float(c.h)));
        EXPECT_EQ(dialog->getQuestion()->getString(), "Do you want to quit ?");
        EXPECT_EQ(dialog->getQuestion()->getFontName(), "Fonts/GROBOLD.ttf");
        EXPECT_FLOAT_EQ(dialog->getQuestion()->getFontSize(), c.fontSize);
        EXPECT_EQ(dialog->getQuestion()->getColor(), eng::Color3B::black());
        // Question and buttons are placed in the panel's own coordinates. On 768x1024 the yes
        // button sits at (403.2, 76.8) from the panel's corner.
        EXPECT_EQ(dialog->getQuestion()->getPosition(), Vec2(0.5f * c.panelW, 0.65f * c.panelH));
        EXPECT_EQ(dialog->getYesButton()->getPosition(), Vec2(0.75f * c.panelW, 0.25f * c.panelH));
        EXPECT_EQ(dialog->getNoButton()->getPosition(), Vec2(0.3f * c.panelW, 0.25f * c.panelH));
        // The text handed in is merely stored; the question shown stays the fixed one.
        EXPECT_EQ(dialog->getText(), "kept");
    }
}

TEST_F(Title, ADialogWithoutACallbackJustShrinksOnNo) {
    MainMenuScene* screen = start();
    ASSERT_TRUE(screen);
    auto dialog = ExitDialog::create(screen, "", {});
    ASSERT_TRUE(dialog);
    // Added by hand and not through the back key, so nothing has disabled the title's menu.
    screen->addChild(dialog.get());
    dialog->closeDialog();
    // Twice the shrink time, so the moment at which a callback would be due has passed; the empty
    // one must be skipped there.
    step(0.5);
    EXPECT_FLOAT_EQ(dialog->getScale(), 0);
    EXPECT_FALSE(eng::Director::shared().hasEnded());
    EXPECT_TRUE(screen->getMenu()->isEnabled());
}

TEST_F(Title, WithoutTheEventMethodOnThePlatformSidePlayStillLeadsOn) {
    // A platform side that lacks GASendEvent: every event is dropped, the game goes on.
    eng::java::LocalJvm bare;
    bare.registerStaticMethod(gametest::kAdsHandler, "GASendScreenMeasure",
                              "(Ljava/lang/String;)V");
    // Switched before the screen starts, so that the home screen's measure also goes to the bare
    // side.
    eng::java::setVM(bare.vm());
    MainMenuScene* screen = start();
    ASSERT_TRUE(screen && screen->getPlayButton());
    tap(gametest::centreOf(screen->getPlayButton()));
    step(1);
    frames(1);
    EXPECT_EQ(runningName(), "CharacterSelection");
    std::vector<std::string> calls;
    // Read from the bare machine itself, since it and not the fixture's received the calls.
    for (const auto& call : bare.calls()) calls.push_back(gametest::describe(call));
    // Both measures arrive and no event stands between them: one missing method doesn't hold up
    // the calls after it.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Home Screen)",
                                        "AdsHandler.GASendScreenMeasure(Character Selection)"}));
    // The bare machine is destroyed when the test returns, so the fixture's has to be back in
    // place before that.
    eng::java::setVM(jvm.vm());
}

}  // namespace
