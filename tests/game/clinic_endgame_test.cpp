// The end of a visit: the figures outside the window at creation, the arrival chain and the
// dialogue step by step (each step's first frame), the buttons 12 s after opening, the "game_end"
// interstitial 1.5 s after opening whatever the chain is doing, replay and the back key at any
// moment (into a new visit that asks for "game_start"), share and picture with their exact
// platform calls, and every press of the picture button a flash of its own and a save of its own
// once that flash has faded out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/KippoAdServiceX.h"
#include "clinic/EndGameScene.h"
#include "dokkly/Services.h"
#include "engine/fx/Transitions.h"
#include "frame/GameManager.h"
#include "support/FramedScreen.h"
#include "support/GameFixture.h"

namespace {

using dokkly::EndGameScene;
using dokkly::GameManager;
using dokkly::KippoAdServiceX;
using eng::Vec2;
using gametest::GameFixture;
using gametest::showing;

constexpr char kShowEnd[] = "ChartboostBridge.showInterstitial(cb_end_loop)";
constexpr char kShowStart[] = "ChartboostBridge.showInterstitial(cb_rev_loop)";
constexpr char kSave[] = "AdsHandler.saveScreenshotToGallery(dokkly)";
constexpr char kPictureEvent[] = "AdsHandler.GASendEvent(Engagement, Share, Picture)";

long count(const std::vector<std::string>& lines, const std::string& what) {
    return std::count(lines.begin(), lines.end(), what);
}

class EndOfVisit : public GameFixture {
protected:
    // Runs the screen; its first frame (1/60 s) has run.
    EndGameScene* start() {
        runScene(EndGameScene::scene());
        EndGameScene* screen = runningScreen<EndGameScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Runs the screen up to its buttons and forgets what happened so far.
    EndGameScene* startWithButtons() {
        EndGameScene* screen = start();
        if (!screen) return nullptr;
        step(12);
        EXPECT_NE(screen->buttonMenu, nullptr);
        forgetAll();
        return screen;
    }
    // Runs frames up to the end of frame `n` of the screen (the first is frame 1).
    void toFrame(int n) {
        frames(n - frame_);
        frame_ = n;
    }
    // The dialogue lines (children tagged as the text) on the screen.
    static long lines(const EndGameScene* screen) {
        const auto& kids = screen->getChildren();
        return std::count_if(kids.begin(), kids.end(), [](const eng::Ref<eng::Node>& n) {
            return n->getTag() == EndGameScene::kTextTag;
        });
    }
    static eng::Sprite* balloon(const EndGameScene* screen) {
        return dynamic_cast<eng::Sprite*>(screen->getChildByTag(EndGameScene::kBalloonTag));
    }
    static void gameEndReady() {
        KippoAdServiceX::sharedKippoAdServiceX()->NAS_InterstitialReady(
            KippoAdServiceX::kChartboost, "game_end");
    }

    int frame_ = 1;
};

TEST_F(EndOfVisit, TheFiguresWaitOutsideTheWindowForEitherPatientOnEveryShape) {
    struct Case {
        int w, h;
        const char* prefix;
    } cases[] = {{768, 1024, "fiona_"}, {600, 800, "ben_"}, {720, 1280, "fiona_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + c.prefix);
        openWindow(c.w, c.h);
        GameManager::sharedGameManager()->characterPrefix = c.prefix;
        forgetAll();
        eng::Ref<EndGameScene> screen = EndGameScene::create();
        ASSERT_TRUE(screen && screen->doctor && screen->parent);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Final Screen)"});
        EXPECT_TRUE(showing(screen->background, "5_EndGame/Background.png"));
        EXPECT_NE(screen->getBaseMenu(), nullptr);
        const std::string prefix = std::string("Character/") + c.prefix;
        EXPECT_TRUE(showing(screen->doctor, "1_DocTable/Doctor.png"));
        EXPECT_TRUE(showing(screen->table, "1_DocTable/Table.png"));
        EXPECT_TRUE(showing(screen->patient, prefix + "end_game.png"));
        EXPECT_TRUE(showing(screen->parent, prefix + "parent.png"));

        const float W = float(c.w), H = float(c.h);
        float dw = screen->doctor->getContentSize().width;
        float tw = screen->table->getContentSize().width;
        float pw = screen->patient->getContentSize().width;
        ASSERT_GT(dw * tw * pw, 0);
        EXPECT_EQ(screen->doctor->getPosition(), Vec2(W + 0.5f * dw, 0.5f * H));
        EXPECT_EQ(screen->table->getPosition(), Vec2(W + 0.5f * tw, 0.25f * H));
        EXPECT_EQ(screen->patient->getPosition(), Vec2(-0.5f * pw, 0.3f * H));
        EXPECT_EQ(screen->parent->getPosition(), Vec2(-0.5f * pw, 0.42f * H));
        for (eng::Sprite* s : {screen->doctor, screen->table, screen->patient, screen->parent}) {
            EXPECT_EQ(s->getParent(), screen.get());
            EXPECT_EQ(s->getZOrder(), s == screen->parent ? 11 : 12);
        }
        EXPECT_EQ(balloon(screen.get()), nullptr);
        EXPECT_EQ(screen->buttonMenu, nullptr);
    }
}

TEST_F(EndOfVisit, EachStepOfTheArrivalAndTheDialogueStartsWhenTheOneBeforeEnds) {
    openWindow(600, 800);
    forgetAll();
    EndGameScene* s = start();
    ASSERT_TRUE(s && s->doctor);
    const float W = 600, H = 800;
    const float dw = s->doctor->getContentSize().width;
    const float tw = s->table->getContentSize().width;
    const float pw = s->patient->getContentSize().width;
    const float aw = s->parent->getContentSize().width;
    const Vec2 doctorIn(W - 0.5f * dw, 0.5f * H);

    // 1. The table, 0-0.5 s, overshooting on the way (back-out).
    float farthest = s->table->getPositionX();
    for (int f = 2; f <= 29; ++f) {
        toFrame(f);
        farthest = std::min(farthest, s->table->getPositionX());
    }
    EXPECT_LT(farthest, W - 0.5f * tw);
    EXPECT_FLOAT_EQ(s->doctor->getPositionX(), W + 0.5f * dw);
    toFrame(30);
    EXPECT_FLOAT_EQ(s->table->getPositionX(), W - 0.5f * tw);
    EXPECT_FLOAT_EQ(s->doctor->getPositionX(), W + 0.5f * dw);

    // 2. The doctor, 0.5-1 s.
    toFrame(31);
    EXPECT_LT(s->doctor->getPositionX(), W + 0.5f * dw);
    toFrame(60);
    EXPECT_EQ(s->doctor->getPosition(), doctorIn);
    EXPECT_FLOAT_EQ(s->patient->getPositionX(), -0.5f * pw);

    // 3. Patient and parent together, 1-3 s: ten hops beside a straight walk, ending together.
    toFrame(61);
    EXPECT_GT(s->patient->getPositionX(), -0.5f * pw);
    EXPECT_GT(s->parent->getPositionX(), -0.5f * pw);
    int landings = 0;
    bool wasUp = false;
    for (int f = 62; f <= 179; ++f) {
        toFrame(f);
        bool up = s->patient->getPositionY() > 0.3f * H + 0.01f;
        if (wasUp && !up) ++landings;
        wasUp = up;
        // The walk has no ease: the parent keeps an even pace.
        EXPECT_NEAR(s->parent->getPositionX(), -0.5f * pw + 1.2f * aw * float(f - 60) / 120, 0.05f);
    }
    EXPECT_EQ(landings, 9);  // the tenth lands at 3 s
    EXPECT_EQ(balloon(s), nullptr);
    toFrame(180);
    EXPECT_EQ(s->patient->getPosition(), Vec2(pw, 0.3f * H));
    EXPECT_EQ(s->parent->getPosition(), Vec2(-0.5f * pw + 1.2f * aw, 0.42f * H));

    // 4. The balloon, made as the walk ends, placed from the doctor standing in, grows 3-3.5 s.
    eng::Sprite* box = balloon(s);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(showing(box, "5_EndGame/Dialogue_Box.png"));
    EXPECT_EQ(box->getZOrder(), 1);
    EXPECT_EQ(box->getPosition(),
              Vec2(doctorIn.x - 0.3f * box->getContentSize().width, 0.8f * H));
    EXPECT_FLOAT_EQ(box->getScale(), 0);
    EXPECT_EQ(lines(s), 0);
    toFrame(209);
    EXPECT_EQ(s->dialogueText, nullptr);
    toFrame(210);
    EXPECT_FLOAT_EQ(box->getScale(), 1);

    // 5. The first line, 3.5-7.5 s: revealed from the left in 2 s, then read for 2 s.
    eng::ProgressBar* line = s->dialogueText;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(s->getChildByTag(EndGameScene::kTextTag), line);
    EXPECT_EQ(line->getZOrder(), 1);
    EXPECT_TRUE(showing(line->getSprite(), "5_EndGame/Dialogue_I.png"));
    EXPECT_EQ(line->getType(), eng::ProgressBar::Type::Bar);
    EXPECT_EQ(line->getMidpoint(), Vec2(0, 0));
    EXPECT_EQ(line->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(line->getPosition(), Vec2(box->getPositionX(), box->getPositionY() + 50 * H / 1024));
    EXPECT_FLOAT_EQ(line->getPercentage(), 0);
    toFrame(270);
    EXPECT_NEAR(line->getPercentage(), 50, 0.01);
    toFrame(330);
    EXPECT_FLOAT_EQ(line->getPercentage(), 100);
    toFrame(449);
    EXPECT_EQ(s->dialogueText, line);

    // 6. The second line in place of the first, 7.5-11.5 s.
    toFrame(450);
    ASSERT_NE(s->dialogueText, line);
    line = s->dialogueText;
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(lines(s), 1);
    EXPECT_TRUE(showing(line->getSprite(), "5_EndGame/Dialogue_II.png"));
    EXPECT_EQ(line->getPosition(), Vec2(box->getPositionX(), box->getPositionY() + 50 * H / 1024));
    EXPECT_FLOAT_EQ(line->getPercentage(), 0);
    toFrame(570);
    EXPECT_FLOAT_EQ(line->getPercentage(), 100);
    toFrame(689);
    EXPECT_EQ(lines(s), 1);

    // 7. The line goes at once, the balloon shrinks away (back-in), 11.5-12 s.
    toFrame(690);
    EXPECT_EQ(lines(s), 0);
    EXPECT_EQ(s->dialogueText, nullptr);
    EXPECT_EQ(balloon(s), box);
    toFrame(691);
    // A back-in ease first grows a little before it shrinks.
    EXPECT_GT(box->getScale(), 1);
    toFrame(719);
    EXPECT_EQ(balloon(s), box);
    EXPECT_EQ(s->buttonMenu, nullptr);

    // 8. The balloon is gone and the buttons are there: 12 s after opening.
    toFrame(720);
    EXPECT_EQ(balloon(s), nullptr);
    ASSERT_NE(s->buttonMenu, nullptr);
    // Nothing went wrong on the way.
    EXPECT_EQ(takeLog(), std::vector<std::string>{});
}

TEST_F(EndOfVisit, TheButtonsComeInOneMenuOverEverythingAndReplayAndShareWobble) {
    openWindow(720, 1280);
    EndGameScene* s = startWithButtons();
    ASSERT_TRUE(s && s->buttonMenu);
    EXPECT_EQ(s->buttonMenu->getParent(), s);
    EXPECT_EQ(s->buttonMenu->getZOrder(), 100);
    EXPECT_EQ(s->buttonMenu->getPosition(), Vec2(0, 0));
    const auto& items = s->buttonMenu->getChildren();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], s->replayButton);
    EXPECT_EQ(items[1], s->shareButton);
    EXPECT_EQ(items[2], s->pictureButton);
    EXPECT_EQ(s->replayButton->getPosition(), Vec2(0.62f * 720, 0.47f * 1280));
    EXPECT_EQ(s->shareButton->getPosition(), Vec2(0.86f * 720, 0.3f * 1280));
    EXPECT_EQ(s->pictureButton->getPosition(), Vec2(0.76f * 720, 0.9f * 1280));
    struct Look {
        eng::ImageButton* button;
        const char* file;
    } looks[] = {{s->replayButton, "5_EndGame/Replay.png"},
                 {s->shareButton, "5_EndGame/button_Share.png"},
                 {s->pictureButton, "5_EndGame/Picture.png"}};
    for (const Look& l : looks) {
        SCOPED_TRACE(l.file);
        auto* normal = dynamic_cast<eng::Sprite*>(l.button->getNormalImage());
        auto* pressed = dynamic_cast<eng::Sprite*>(l.button->getPressedImage());
        EXPECT_TRUE(showing(normal, l.file));
        EXPECT_TRUE(showing(pressed, l.file));
    }
    // The buttons appeared at the end of frame 720 and have wobbled one frame since; 0.48 s
    // after they appeared the squash is at its deepest.
    frames(28);
    for (eng::ImageButton* b : {s->replayButton, s->shareButton}) {
        EXPECT_NEAR(b->getScaleX(), 1.03f, 1e-3);
        EXPECT_NEAR(b->getScaleY(), 0.95f, 1e-3);
    }
    step(0.5);
    for (eng::ImageButton* b : {s->replayButton, s->shareButton}) {
        EXPECT_NEAR(b->getScaleX(), 0.97f, 1e-3);
        EXPECT_NEAR(b->getScaleY(), 1.05f, 1e-3);
    }
    EXPECT_EQ(s->pictureButton->getScaleX(), 1);
    EXPECT_EQ(s->pictureButton->getScaleY(), 1);
    EXPECT_EQ(s->pictureButton->getNumberOfRunningActions(), 0u);
}

TEST_F(EndOfVisit, TheEndInterstitialIsAskedForOneAndAHalfSecondsAfterOpening) {
    // Whatever the arrival is doing: also while the screen is still moving in from the board.
    for (bool movingIn : {false, true}) {
        SCOPED_TRACE(movingIn ? "moving in" : "run at once");
        gameEndReady();
        if (movingIn) {
            runScene(gametest::FramedScreen::scene());
            eng::Ref<eng::Scene> end = EndGameScene::scene();
            eng::Ref<eng::Scene> moveIn = eng::TransitionMoveInR::create(0.5f, end.get());
            eng::Director::shared().replaceScene(moveIn.get());
            frames(1);
        } else {
            start();
        }
        forgetAll();
        frames(88);
        EXPECT_EQ(count(takeCalls(), kShowEnd), 0);
        frames(1);  // frame 90: 1.5 s
        std::vector<std::string> calls = takeCalls();
        EXPECT_EQ(calls, (std::vector<std::string>{
                             kShowEnd, "AdsHandler.GASendEvent(Cross Promotion, Ad Show Call, "
                                       "Interstitial Chartboost game_end)"}));
        step(12);
        EXPECT_EQ(count(takeCalls(), kShowEnd), 0);
        eng::Director::shared().reset();
    }
}

TEST_F(EndOfVisit, TheBackKeyReplaysAtAnyMomentWithoutASoundAndStopsTheArrival) {
    struct Case {
        const char* when;
        double seconds;
    } cases[] = {{"the table sliding in", 0.2},
                 // The interstitial's moment falls into the move out.
                 {"the patient hopping in", 1.2},
                 {"the first line", 5},
                 {"the buttons shown", 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        GameManager::sharedGameManager()->treatmentFlags.fill(true);
        gameEndReady();
        EndGameScene* s = start();
        ASSERT_TRUE(s);
        step(c.seconds);
        const bool hadBalloon = balloon(s) != nullptr;
        const bool hadButtons = s->buttonMenu != nullptr;
        forgetAll();
        key(eng::Key::Back);
        std::vector<std::string> sounds = takeSounds();
        EXPECT_EQ(count(sounds, "effect Sounds/btn_click.wav"), 0);
        frames(1);
        auto* move = dynamic_cast<eng::TransitionMoveInL*>(eng::Director::shared().getRunningScene());
        ASSERT_NE(move, nullptr);
        EXPECT_EQ(dynamic_cast<eng::TransitionMoveInR*>(move), nullptr);
        EXPECT_FLOAT_EQ(move->getDuration(), 0.5f);
        EXPECT_EQ(move->name(), "CharacterSelection");
        // While it moves out, the arrival goes no further.
        frames(27);
        ASSERT_TRUE(inTransition());
        EXPECT_EQ(balloon(s) != nullptr, hadBalloon);
        EXPECT_EQ(s->buttonMenu != nullptr, hadButtons);
        frames(4);
        EXPECT_EQ(runningName(), "CharacterSelection");
        // The selection started a new visit; no end interstitial came after leaving.
        for (int t = 1; t <= 5; ++t) EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[t]);
        step(2);
        EXPECT_EQ(count(takeCalls(), kShowEnd), 0);
        eng::Director::shared().reset();
    }
}

TEST_F(EndOfVisit, ReplayStartsASecondVisitWhoseSelectionAsksForTheStartInterstitial) {
    // The first selection of the process has been seen on the way here.
    GameManager::sharedGameManager()->firstSelectionVisit = false;
    KippoAdServiceX::sharedKippoAdServiceX()->NAS_InterstitialReady(KippoAdServiceX::kChartboost,
                                                                    "game_start");
    EndGameScene* s = startWithButtons();
    ASSERT_TRUE(s && s->replayButton);
    tap(gametest::centreOf(s->replayButton));
    EXPECT_EQ(count(takeSounds(), "effect Sounds/btn_click.wav"), 0);
    frames(1);
    auto* move = dynamic_cast<eng::TransitionMoveInL*>(eng::Director::shared().getRunningScene());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getDuration(), 0.5f);
    EXPECT_EQ(move->name(), "CharacterSelection");
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Character Selection)"});
    // The selection's wait began with the transition (one frame ago).
    frames(88);
    EXPECT_EQ(count(takeCalls(), kShowStart), 0);
    frames(1);
    EXPECT_EQ(count(takeCalls(), kShowStart), 1);
    EXPECT_EQ(runningName(), "CharacterSelection");
}

TEST_F(EndOfVisit, ShareSendsItsEventAndTheThreeLineMessageEveryPress) {
    EndGameScene* s = startWithButtons();
    ASSERT_TRUE(s && s->shareButton);
    const std::string message = std::string("Hey check out Dokkly from #Android on #Android\n") +
                                "Download now " + dokkly::services::shareDownloadUrl + "\n" +
                                "More at " + dokkly::services::shareSocialPageUrl;
    EXPECT_EQ(EndGameScene::shareMessage(), message);
    const std::string share =
        "AdsHandler.viralShare(Dokkly, " + message + ", " + dokkly::services::shareTag + ")";
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        tap(gametest::centreOf(s->shareButton));
        EXPECT_EQ(takeCalls(),
                  (std::vector<std::string>{"AdsHandler.GASendEvent(Viral, Share, TextLink)", share}));
    }
    EXPECT_EQ(runningName(), "EndGameScene");
    EXPECT_FALSE(inTransition());
}

TEST_F(EndOfVisit, ThePictureFlashesWhiteAndIsSavedWhenTheFlashHasFadedOut) {
    openWindow(600, 800);
    // The flash's opacity when the platform side is asked to save.
    std::vector<int> opacityAtSave;
    EndGameScene* s = nullptr;
    jvm.registerStaticMethod(gametest::kAdsHandler, "saveScreenshotToGallery",
                             "(Ljava/lang/String;)V", [&](const eng::java::JavaCall&) {
                                 for (eng::ColorLayer* f : s->flashes) {
                                     opacityAtSave.push_back(f->getOpacity());
                                 }
                             });
    s = startWithButtons();
    ASSERT_TRUE(s && s->pictureButton);
    tap(gametest::centreOf(s->pictureButton));
    ASSERT_EQ(s->flashes.size(), 1u);
    eng::ColorLayer* flash = s->flashes[0];
    EXPECT_EQ(flash->getParent(), s);
    EXPECT_EQ(flash->getZOrder(), 99);
    EXPECT_EQ(flash->getPosition(), Vec2(0, 0));
    EXPECT_EQ(flash->getContentSize(), eng::Size(600, 800));
    EXPECT_EQ(flash->getColor(), eng::Color3B::white());
    // The press came in the tap's first frame; the fade has run one frame since.
    EXPECT_NEAR(flash->getOpacity(), 255 * 59 / 60.0, 1);
    EXPECT_TRUE(takeCalls().empty());
    frames(58);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_GT(flash->getOpacity(), 0);
    frames(1);  // 1 s after the press
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{kPictureEvent, kSave}));
    EXPECT_EQ(opacityAtSave, std::vector<int>{0});
    // It stays, spent.
    step(1);
    EXPECT_EQ(flash->getParent(), s);
    EXPECT_EQ(flash->getOpacity(), 0);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(EndOfVisit, TwoQuickPicturePressesGiveTwoFlashesAndTwoSaves) {
    EndGameScene* s = startWithButtons();
    ASSERT_TRUE(s && s->pictureButton);
    const Vec2 at = gametest::centreOf(s->pictureButton);
    // A press fades its flash from the frame it comes in.
    tap(at);
    frames(10);
    tap(at);  // 12 frames after the first press
    ASSERT_EQ(s->flashes.size(), 2u);
    EXPECT_NE(s->flashes[0], s->flashes[1]);
    EXPECT_EQ(s->flashes[1]->getParent(), s);
    EXPECT_GT(s->flashes[1]->getOpacity(), s->flashes[0]->getOpacity());
    frames(47);  // 1 s after the first press
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{kPictureEvent, kSave}));
    EXPECT_EQ(s->flashes[0]->getOpacity(), 0);
    frames(11);
    EXPECT_TRUE(takeCalls().empty());
    frames(1);  // 1 s after the second
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{kPictureEvent, kSave}));
    EXPECT_EQ(s->flashes[1]->getOpacity(), 0);
}

TEST_F(EndOfVisit, APictureAskedForJustBeforeLeavingIsNotSavedFromTheNextScreen) {
    EndGameScene* s = startWithButtons();
    ASSERT_TRUE(s && s->pictureButton);
    tap(gametest::centreOf(s->pictureButton));
    step(0.7);
    key(eng::Key::Back);  // the 0.5 s move outlasts the flash
    step(1);
    std::vector<std::string> calls = takeCalls();
    EXPECT_EQ(count(calls, kSave), 0);
    EXPECT_EQ(count(calls, kPictureEvent), 0);
    EXPECT_EQ(runningName(), "CharacterSelection");
}

}  // namespace
