// BaseScene, the frame of every screen: the common button column (its place on the picture on
// windows of every shape, its open and close motions and their timings, a quick close and
// reopen), the music switch that holds through every screen change, the home and replay
// targets, the menu key, and the pointing arrow.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clinic/CharacterSelection.h"
#include "clinic/MainMenuScene.h"
#include "engine/audio/Audio.h"
#include "engine/fx/Transitions.h"
#include "engine/res/TextureCache.h"
#include "frame/BaseScene.h"
#include "frame/GameManager.h"
#include "support/FramedScreen.h"
#include "support/GameFixture.h"
#include "visit/AppDelegate.h"

namespace {

using dokkly::BaseScene;
using dokkly::GameManager;
using eng::Ref;
using eng::Vec2;
using gametest::FramedScreen;
using gametest::GameFixture;

// The cache keeps the texture for the rest of the test.
eng::Ref<eng::Texture> texture(const char* file) {
    return eng::TextureCache::shared().addImage(file);
}

class Frame : public GameFixture {
protected:
    FramedScreen* start() {
        runScene(FramedScreen::scene());
        FramedScreen* screen = runningScreen<FramedScreen>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
};

TEST_F(Frame, TheColumnStartsClosedNearTheTopLeftCornerOfThePictureOnEveryWindowShape) {
    struct Case {
        int w, h;
    } cases[] = {{768, 1024}, {600, 800}, {1024, 768}, {720, 1280}, {1080, 2400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        openWindow(c.w, c.h);
        FramedScreen* screen = start();
        ASSERT_TRUE(screen && screen->getMenuButton());
        // The picture is the design size scaled to the window height, centred (the window is
        // the frame's game area: 576 x 768 of 1024 x 768, 1080 x 1920 of 1080 x 2400).
        eng::Size win = eng::Director::shared().getWinSize();
        eng::Size bg = screen->background->getContentSize();
        EXPECT_FLOAT_EQ(bg.height, win.height);
        EXPECT_FLOAT_EQ(bg.width, 0.75f * win.height);
        Vec2 origin = screen->background->convertToWorldSpace({0, 0});
        EXPECT_FLOAT_EQ(origin.x, 0.5f * (win.width - bg.width));
        Vec2 head = gametest::centreOf(screen->getMenuButton());
        EXPECT_NEAR(head.x, origin.x + 0.2f * bg.width, 1e-3);
        EXPECT_NEAR(head.y, 0.925f * bg.height, 1e-3);
        EXPECT_EQ(screen->getBaseMenu()->getParent(), screen->background);
        EXPECT_EQ(screen->getBaseMenu()->getZOrder(), 100);
        for (eng::ImageButton* b :
             {screen->getHomeButton(), screen->getSoundButton(), screen->getRefreshButton()}) {
            EXPECT_FALSE(b->isVisible());
            EXPECT_EQ(b->getPosition(), screen->getMenuButton()->getPosition());
        }
        EXPECT_TRUE(screen->getMenuButton()->isVisible());
        EXPECT_FALSE(screen->isMenuOpen());
        eng::Director::shared().reset();
    }
}

TEST_F(Frame, TheColumnOpensInATenthAndClosesBackBehindTheMenuButtonSilently) {
    FramedScreen* screen = start();
    ASSERT_TRUE(screen && screen->getMenuButton());
    Vec2 m = screen->getMenuButton()->getPosition();
    float h = screen->getHomeButton()->getContentSize().height;
    float s = screen->getSoundButton()->getContentSize().height;
    float r = screen->getRefreshButton()->getContentSize().height;
    Vec2 home(m.x, m.y - 1.15f * h), sound(m.x, m.y - h - 1.2f * s),
        replay(m.x, m.y - h - s - 1.25f * r);
    forgetAll();

    // The press fires on the tap's last frame, which is the first frame of the moves.
    tap(gametest::centreOf(screen->getMenuButton()));
    EXPECT_TRUE(screen->isMenuOpen());
    for (eng::ImageButton* b :
         {screen->getHomeButton(), screen->getSoundButton(), screen->getRefreshButton()}) {
        EXPECT_TRUE(b->isVisible());
    }
    frames(4);
    EXPECT_NE(screen->getHomeButton()->getPosition(), home);
    frames(1);  // 0.1 s
    EXPECT_EQ(screen->getHomeButton()->getPosition(), home);
    EXPECT_NE(screen->getSoundButton()->getPosition(), sound);
    frames(6);  // 0.2 s
    EXPECT_EQ(screen->getSoundButton()->getPosition(), sound);
    EXPECT_NE(screen->getRefreshButton()->getPosition(), replay);
    frames(6);  // 0.3 s
    EXPECT_EQ(screen->getRefreshButton()->getPosition(), replay);

    // Closing: replay first (0.1 s), then sound (0.2 s), home last (0.3 s); each hides on arrival.
    tap(gametest::centreOf(screen->getMenuButton()));
    EXPECT_FALSE(screen->isMenuOpen());
    frames(5);
    EXPECT_EQ(screen->getRefreshButton()->getPosition(), m);
    EXPECT_FALSE(screen->getRefreshButton()->isVisible());
    EXPECT_TRUE(screen->getSoundButton()->isVisible());
    frames(6);
    EXPECT_FALSE(screen->getSoundButton()->isVisible());
    EXPECT_TRUE(screen->getHomeButton()->isVisible());
    frames(6);
    EXPECT_EQ(screen->getHomeButton()->getPosition(), m);
    EXPECT_FALSE(screen->getHomeButton()->isVisible());

    EXPECT_TRUE(takeSounds().empty());
}

// A press always acts, also while the buttons still move: reopening before the close is over
// (whose hides would come 0.1 to 0.3 s after it) shows all three for good, and closing before
// the opening is over hides them all.
TEST_F(Frame, AQuickCloseAndReopenLeavesEveryButtonShownInItsPlace) {
    // Frames between the close's press and the reopening press (a tap itself takes two).
    for (int gap : {0, 4, 8, 12, 16}) {
        SCOPED_TRACE("reopened " + std::to_string(gap + 2) + " frames after the close");
        FramedScreen* screen = start();
        ASSERT_TRUE(screen && screen->getMenuButton());
        eng::ImageButton* buttons[] = {screen->getHomeButton(), screen->getSoundButton(),
                                       screen->getRefreshButton()};
        const Vec2 menu = gametest::centreOf(screen->getMenuButton());
        tap(menu);
        frames(20);
        Vec2 open[3];
        for (int i = 0; i < 3; ++i) open[i] = buttons[i]->getPosition();

        tap(menu);
        ASSERT_FALSE(screen->isMenuOpen());
        frames(gap);
        tap(menu);
        ASSERT_TRUE(screen->isMenuOpen());
        // Every frame until long after the last hide the close could have made.
        for (int f = 0; f < 30; ++f) {
            for (eng::ImageButton* b : buttons) ASSERT_TRUE(b->isVisible()) << "frame " << f;
            frames(1);
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->getPosition(), open[i]);

        // And the other way round: closed again before the next opening is over.
        tap(menu);
        tap(menu);
        tap(menu);
        ASSERT_FALSE(screen->isMenuOpen());
        frames(30);
        for (eng::ImageButton* b : buttons) {
            EXPECT_FALSE(b->isVisible());
            EXPECT_EQ(b->getPosition(), screen->getMenuButton()->getPosition());
        }
        eng::Director::shared().reset();
    }
}

// The music switch holds across screens: a new screen's frame starts the music paused and shows
// the sound-off picture, a trip to the background does not bring it back, and one press unmutes.
// Played on the dummy audio device, so the mixer's own state is checked too.
class MutedGame : public Frame {
protected:
    void SetUp() override {
        Frame::SetUp();
        eng::AudioEngine::shared().shutdown();
        ASSERT_TRUE(eng::AudioEngine::shared().init(false));
    }
    void TearDown() override {
        eng::AudioEngine::shared().shutdown();
        Frame::TearDown();
    }
    // Opens the running screen's column and presses its sound button.
    void pressSound() {
        BaseScene* screen = runningScreen<BaseScene>();
        ASSERT_TRUE(screen && screen->getMenuButton());
        if (!screen->isMenuOpen()) {
            tap(gametest::centreOf(screen->getMenuButton()));
            frames(20);
        }
        tap(gametest::centreOf(screen->getSoundButton()));
    }
    // Opens the running screen's column and presses home or replay.
    void pressColumn(bool home) {
        BaseScene* screen = runningScreen<BaseScene>();
        ASSERT_TRUE(screen && screen->getMenuButton());
        tap(gametest::centreOf(screen->getMenuButton()));
        frames(20);
        tap(gametest::centreOf(home ? screen->getHomeButton() : screen->getRefreshButton()));
    }
};

TEST_F(MutedGame, AMutedGameStaysSilentThroughEveryScreenChangeAndOnePressUnmutes) {
    GameManager* gm = GameManager::sharedGameManager();
    const eng::AudioEngine& audio = eng::AudioEngine::shared();
    runScene(dokkly::CharacterSelection::scene());
    ASSERT_TRUE(audio.isBackgroundMusicPlaying() && !audio.isBackgroundMusicPaused());
    pressSound();
    ASSERT_TRUE(gm->musicMuted);
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
    forgetAll();

    AppDelegate app;
    struct Move {
        const char* what;
        std::function<void()> make;
        const char* arrivesAt;
    };
    const Move moves[] = {
        {"the next screen",
         [&] { tapNode(runningScreen<dokkly::CharacterSelection>()->getFionaButton()); },
         "DocTableScene"},
        {"the back key", [&] { key(eng::Key::Back); }, "CharacterSelection"},
        {"replay", [&] { pressColumn(false); }, "CharacterSelection"},
        {"home", [&] { pressColumn(true); }, "MainMenuScene"},
        {"play", [&] { tapNode(runningScreen<dokkly::MainMenuScene>()->getPlayButton()); },
         "CharacterSelection"},
        {"a trip to the background",
         [&] {
             app.applicationDidEnterBackground();
             frames(10);
             app.applicationWillEnterForeground();
         },
         "CharacterSelection"},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        ASSERT_FALSE(inTransition());
        move.make();
        step(4);
        ASSERT_EQ(runningName(), move.arrivesAt);
        EXPECT_TRUE(gm->musicMuted);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        EXPECT_TRUE(audio.isBackgroundMusicPaused());
        // Every start of the music was a paused one; nothing resumed it.
        std::vector<std::string> played = takeSounds();
        for (size_t i = 0; i < played.size(); ++i) {
            EXPECT_NE(played[i], "resume");
            if (played[i].rfind("music ", 0) == 0) {
                ASSERT_LT(i + 1, played.size());
                EXPECT_EQ(played[i + 1], "pause");
            }
        }
        if (auto* screen = runningScreen<BaseScene>(); screen && screen->getSoundSprite()) {
            EXPECT_EQ(screen->getSoundSprite()->getTexture(),
                      texture("Cross/BaseScene/button_sound_off.png"));
        }
    }

    // One press brings the music back, and the next silences it again.
    pressSound();
    EXPECT_FALSE(gm->musicMuted);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"resume", "effect Sounds/btn_click.wav"}));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying() && !audio.isBackgroundMusicPaused());
    BaseScene* screen = runningScreen<BaseScene>();
    EXPECT_EQ(screen->getSoundSprite()->getTexture(), texture("Cross/BaseScene/button_sound.png"));
    pressSound();
    EXPECT_TRUE(gm->musicMuted);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"pause", "effect Sounds/btn_click.wav"}));
    EXPECT_TRUE(audio.isBackgroundMusicPaused());
}

TEST_F(Frame, HomeAndReplayLeaveThroughAHalfSecondWhiteFade) {
    struct Case {
        const char* button;
        const char* target;
    } cases[] = {{"home", "MainMenuScene"}, {"replay", "CharacterSelection"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameManager::sharedGameManager()->treatmentFlags.fill(true);
        FramedScreen* screen = start();
        ASSERT_TRUE(screen && screen->getMenuButton());
        tap(gametest::centreOf(screen->getMenuButton()));
        frames(20);
        forgetAll();
        eng::ImageButton* button =
            std::string(c.button) == "home" ? screen->getHomeButton() : screen->getRefreshButton();
        tap(gametest::centreOf(button));
        // The replacement takes effect at the next frame.
        frames(1);
        auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::shared().getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
        EXPECT_EQ(fade->getFadeColor(), eng::Color3B::white());
        EXPECT_EQ(fade->name(), c.target);
        std::vector<std::string> played = takeSounds();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.back(), "effect Sounds/btn_click.wav");
        step(0.5);
        frames(1);
        EXPECT_EQ(runningName(), c.target);
        EXPECT_FALSE(inTransition());
        eng::Director::shared().reset();
    }
    // Replay started a new visit.
    for (int t = 1; t <= 5; ++t) EXPECT_FALSE(GameManager::sharedGameManager()->treatmentFlags[t]);
}

TEST_F(Frame, TheMenuKeyPausesTheMusicAndThenEndsTheGame) {
    start();
    forgetAll();
    std::vector<bool> endedAtPause;
    eng::AudioEngine::shared().setRecorder([&](const eng::AudioEngine::Event& e) {
        if (e.op == "pause") endedAtPause.push_back(eng::Director::shared().hasEnded());
    });
    key(eng::Key::Menu);
    EXPECT_TRUE(eng::Director::shared().hasEnded());
    EXPECT_EQ(endedAtPause, std::vector<bool>{false});
}

// On 3:4 and 9:16 windows: the bob is ten points of the 1024-point design height.
using FrameOnShapes = gametest::OnShapes<Frame>;

TEST_P(FrameOnShapes, ThePointingArrowBobsTenDesignPointsAndASecondOneLeavesTheFirstInPlace) {
    const float bob = 10 * H() / 1024;
    FramedScreen* screen = start();
    ASSERT_TRUE(screen);
    screen->showPointingArrow({100, 200});
    eng::Sprite* first = screen->pointingArrow;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), screen->background);
    EXPECT_EQ(first->getZOrder(), 1);
    EXPECT_EQ(first->getTexture(), texture("Cross/BaseScene/arrow.png"));
    step(0.5);
    EXPECT_FLOAT_EQ(first->getPositionY(), 200 + bob);
    EXPECT_FLOAT_EQ(first->getPositionX(), 100);
    step(0.5);
    EXPECT_FLOAT_EQ(first->getPositionY(), 200);

    screen->showPointingArrow({300, 400});
    EXPECT_NE(screen->pointingArrow, first);
    EXPECT_EQ(first->getParent(), screen->background);
    step(0.5);
    EXPECT_FLOAT_EQ(screen->pointingArrow->getPositionY(), 400 + bob);
    EXPECT_FLOAT_EQ(first->getPositionY(), 200 + bob);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FrameOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

}  // namespace

TEST_F(Frame, ANodeKeptInsideTheWindowMovesOnlyAsFarAsItSticksOut) {
    // On 720 x 1280 the 960 point wide background shows from x 120 to 840 of its own space.
    openWindow(720, 1280);
    FramedScreen* screen = start();
    ASSERT_TRUE(screen);
    struct Case {
        const char* what;
        Vec2 at;  // background space; the node is 100 x 60 points
        float growth;
        Vec2 kept;
    } cases[] = {
        {"inside", {480, 640}, 1, {480, 640}},
        {"out on the left", {100, 640}, 1, {170, 640}},
        {"out on the right", {860, 640}, 1, {790, 640}},
        {"out at the top and right", {830, 1270}, 1, {790, 1250}},
        {"out at the bottom", {480, 10}, 1, {480, 30}},
        {"inside until it grows", {785, 640}, 1.1f, {785, 640}},
        {"grown out on the right", {790, 640}, 1.2f, {780, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<eng::Node> node = eng::Node::create();
        node->setContentSize({100, 60});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(c.at);
        screen->background->addChild(node.get());
        screen->keepInsideWindow(node.get(), c.growth);
        EXPECT_NEAR(node->getPositionX(), c.kept.x, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), c.kept.y, 1e-3f);
        node->removeFromParent();
    }
}
