// The reception: where everything starts, the arrival chain's steps and timings (table, doctor,
// stool, the patient hopping in crying), the tears, the next arrow that exists only after the
// arrival, the chosen patient's picture, and the back key at any time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clinic/DocTableScene.h"
#include "engine/fx/Transitions.h"
#include "engine/res/TextureCache.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using dokkly::DocTableScene;
using dokkly::GameManager;
using eng::Vec2;
using gametest::GameFixture;

class Reception : public GameFixture {
protected:
    // Runs the reception; its first frame has stepped the chain by 1/60 s.
    DocTableScene* start() {
        runScene(DocTableScene::scene());
        DocTableScene* screen = runningScreen<DocTableScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    int played(const std::vector<std::string>& sounds, const char* sound) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
};

// On 3:4 and 9:16 windows: where they overlap (on 9:16 the table stands before her legs), the
// patient is in front of the table.
using ReceptionOnShapes = gametest::OnShapes<Reception>;

TEST_P(ReceptionOnShapes, TheArrivalChainBringsEveryoneInOneAfterTheOtherInThreeAndAHalfSeconds) {
    DocTableScene* screen = start();
    ASSERT_TRUE(screen && screen->patient && screen->table);
    EXPECT_EQ(takeCalls(),
              std::vector<std::string>{"AdsHandler.GASendScreenMeasure(Reception Screen)"});
    std::vector<std::string> sounds = takeSounds();
    EXPECT_EQ(played(sounds, "music Sounds/bg.wav loop"), 2);
    ASSERT_NE(screen->getBaseMenu(), nullptr);

    const float ww = W(), wh = H();
    eng::Size d = screen->doctor->getContentSize(), s = screen->stool->getContentSize(),
              t = screen->table->getContentSize(), p = screen->patient->getContentSize();
    for (eng::Sprite* sprite : {screen->doctor, screen->stool, screen->table, screen->patient}) {
        EXPECT_EQ(sprite->getParent(), screen);
        EXPECT_EQ(sprite->getZOrder(), 12);
    }
    // Everyone but the table waits outside the window.
    EXPECT_EQ(screen->doctor->getPosition(), Vec2(ww + 0.5f * d.width, 0.5f * wh));
    EXPECT_EQ(screen->stool->getPosition(), Vec2(0.5f * ww - s.width, wh + 0.5f * s.height));
    EXPECT_EQ(screen->patient->getPosition(), Vec2(-0.5f * p.width, 0.3f * wh));
    EXPECT_FALSE(screen->tearsLeft->isActive());
    EXPECT_FALSE(screen->tearsRight->isActive());

    frames(29);  // 0.5 s: the table is in, the doctor starts
    EXPECT_FLOAT_EQ(screen->table->getPositionX(), ww - 0.5f * t.width);
    EXPECT_FLOAT_EQ(screen->table->getPositionY(), 0.25f * wh);
    EXPECT_FLOAT_EQ(screen->doctor->getPositionX(), ww + 0.5f * d.width);
    frames(29);
    EXPECT_GT(screen->doctor->getPositionX(), ww - 0.5f * d.width);
    frames(1);  // 1.0 s: the doctor is in
    EXPECT_FLOAT_EQ(screen->doctor->getPositionX(), ww - 0.5f * d.width);
    EXPECT_FLOAT_EQ(screen->stool->getPositionY(), wh + 0.5f * s.height);
    frames(29);
    EXPECT_EQ(played(takeSounds(), "effect Sounds/kid_crying.wav"), 0);
    EXPECT_FALSE(screen->tearsLeft->isActive());
    frames(1);  // 1.5 s: the stool has landed, the patient starts hopping in, crying
    EXPECT_FLOAT_EQ(screen->stool->getPositionY(), s.height);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"effect Sounds/kid_crying.wav"});
    EXPECT_TRUE(screen->tearsLeft->isActive());
    EXPECT_TRUE(screen->tearsRight->isActive());
    float fastTears = screen->tearsLeft->getConfig().speed;

    frames(119);  // just before 3.5 s: still hopping, no way on yet
    EXPECT_LT(screen->patient->getPositionX(), p.width);
    EXPECT_EQ(screen->nextButton, nullptr);
    frames(1);  // 3.5 s: arrived
    EXPECT_FLOAT_EQ(screen->patient->getPositionX(), p.width);
    EXPECT_FLOAT_EQ(screen->patient->getPositionY(), 0.3f * wh);
    ASSERT_NE(screen->nextButton, nullptr);
    EXPECT_FLOAT_EQ(screen->tearsLeft->getConfig().speed, 10);
    EXPECT_FLOAT_EQ(screen->tearsRight->getConfig().speed, 10);
    EXPECT_NE(fastTears, 10);
    // Nothing covers her middle.
    EXPECT_TRUE(gametest::seenAt(*backend, screen->patient, {0.5f * p.width, 0.5f * p.height}));

    // The arrow: bottom right, above everyone, fading in over 0.3 s and wobbling.
    eng::ImageButton* next = screen->nextButton;
    EXPECT_EQ(next->getPosition(), Vec2(ww - 0.6f * next->getContentSize().width,
                                        0.2f * screen->background->getContentSize().height));
    eng::Node* menu = next->getParent();
    EXPECT_EQ(menu->getParent(), screen);
    EXPECT_EQ(menu->getZOrder(), 15);
    EXPECT_LT(menu->getOpacity(), 255);
    step(0.3);
    EXPECT_EQ(menu->getOpacity(), 255);
    frames(11);  // 0.48 s since the arrow appeared
    // 0.48 s is 28.8 frames: the next step has begun by 0.2 frame (0.0004 of scale).
    EXPECT_NEAR(next->getScaleX(), 1.03f, 1e-3);
    EXPECT_NEAR(next->getScaleY(), 0.95f, 1e-3);
    step(0.5);
    EXPECT_NEAR(next->getScaleX(), 0.97f, 1e-3);
    EXPECT_NEAR(next->getScaleY(), 1.05f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReceptionOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

TEST_F(Reception, ThePatientsCryingPictureAndItsTearsFollowTheChosenPatient) {
    for (const char* prefix : {"fiona_", "ben_"}) {
        SCOPED_TRACE(prefix);
        GameManager::sharedGameManager()->characterPrefix = prefix;
        DocTableScene* screen = start();
        ASSERT_TRUE(screen && screen->patient);
        std::string file = std::string("Character/") + prefix + "crying.png";
        EXPECT_TRUE(screen->patient->getTexture() == eng::TextureCache::shared().addImage(file));
        eng::Size p = screen->patient->getContentSize();
        EXPECT_GT(p.width, 0);
        EXPECT_EQ(screen->tearsRight->getParent(), screen->patient);
        EXPECT_EQ(screen->tearsLeft->getParent(), screen->patient);
        EXPECT_EQ(screen->tearsRight->getPosition(), Vec2(0.3f * p.width, 0.77f * p.height));
        EXPECT_EQ(screen->tearsLeft->getPosition(), Vec2(0.75f * p.width, 0.77f * p.height));
        EXPECT_FALSE(screen->tearsRight->isInert());
        EXPECT_FALSE(screen->tearsLeft->isInert());
        eng::Director::shared().reset();
    }
}

TEST_F(Reception, BackDuringTheArrivalFadesToThePatientSelectionAndStopsTheChain) {
    DocTableScene* screen = start();
    ASSERT_TRUE(screen);
    step(1);
    forgetAll();
    key(eng::Key::Back);
    EXPECT_EQ(takeSounds().back(), "effect Sounds/btn_click.wav");
    frames(1);
    auto* fade = dynamic_cast<eng::TransitionFade*>(eng::Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getFadeColor(), eng::Color3B::black());
    EXPECT_EQ(fade->name(), "CharacterSelection");
    step(4);
    EXPECT_EQ(runningName(), "CharacterSelection");
    // The patient never came in: no crying once the reception was gone.
    EXPECT_EQ(played(takeSounds(), "effect Sounds/kid_crying.wav"), 0);
}

TEST_F(Reception, TheNextArrowLeadsToTheThermometer) {
    DocTableScene* screen = start();
    ASSERT_TRUE(screen);
    step(3.8);
    ASSERT_NE(screen->nextButton, nullptr);
    forgetAll();
    tap(gametest::centreOf(screen->nextButton));
    EXPECT_EQ(takeSounds().back(), "effect Sounds/btn_click.wav");
    frames(1);
    auto* move = dynamic_cast<eng::TransitionMoveInR*>(eng::Director::shared().getRunningScene());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getDuration(), 0.5f);
    EXPECT_EQ(move->name(), "tempratureScene");
}

TEST_F(Reception, TheArrivalRunsWhileTheReceptionFadesIn) {
    runScene(dokkly::DocTableScene::scene());
    // Picked on the selection screen: the reception comes in through a 2 s fade.
    eng::Director::shared().replaceScene(
        eng::TransitionFade::create(2, DocTableScene::scene(), eng::Color3B::white()));
    frames(1);
    ASSERT_TRUE(inTransition());
    auto* fade = static_cast<eng::TransitionScene*>(eng::Director::shared().getRunningScene());
    auto* screen =
        dynamic_cast<DocTableScene*>(fade->getIncomingScene()->getChildren().front().get());
    ASSERT_TRUE(screen && screen->stool);
    forgetAll();
    step(1.5);
    EXPECT_TRUE(inTransition());
    EXPECT_FLOAT_EQ(screen->stool->getPositionY(), screen->stool->getContentSize().height);
    EXPECT_EQ(played(takeSounds(), "effect Sounds/kid_crying.wav"), 1);
    step(2.5);
    EXPECT_NE(screen->nextButton, nullptr);
}

}  // namespace
