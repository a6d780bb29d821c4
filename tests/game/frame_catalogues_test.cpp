// The sound catalogue's files and its music switch, and the idle motions of ActionsManager,
// under stepped time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Node.h"
#include "frame/ActionsManager.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

using namespace dokkly;

namespace {

// Collects the muted engine's sound events, in order, for as long as the object lives. The
// recorder captures this, so the destructor has to unhook it: the engine is shared, and its next
// event would otherwise be written into a dead vector.
struct Recorded {
    std::vector<eng::AudioEngine::Event> events;
    Recorded() {
        eng::AudioEngine::shared().init(/*mute=*/true);
        eng::AudioEngine::shared().setRecorder([this](const auto& e) { events.push_back(e); });
    }
    ~Recorded() { eng::AudioEngine::shared().setRecorder({}); }
};

// Rounds to whole frames and feeds them straight to the action manager, with no director or
// window: 0.5 s gives int(30.5) = 30 updates, 9 s gives 540.
void step(float seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) eng::ActionManager::shared().update(1.0f / 60);
}

}  // namespace

TEST(SoundManager, PlaysTheFilesOfItsTableIncludingTheOddOnes) {
    Recorded rec;
    auto* sounds = SoundManager::sharedSoundManager();
    // The number in the method is not the one in the file: 4 plays laugh5.wav and 5 plays
    // laugh7.wav.
    sounds->playLaugh_4();
    sounds->playLaugh_5();
    sounds->playLeak();
    sounds->playHeartbeat();
    sounds->playECG();
    sounds->playButtonClick();
    sounds->stopAlleffects();
    struct Expected {
        const char* op;
        const char* file;
        bool loop;
    } expected[] = {
        {"effect", "Sounds/laugh5.wav", false},
        {"effect", "Sounds/laugh7.wav", false},
        {"effect", "Sounds/air leak.wav", false},
        {"effect", "Sounds/heartbeat.wav", true},
        {"effect", "Sounds/ecg.wav", true},
        {"effect", "Sounds/btn_click.wav", false},
        {"stop-effects", "", false},
    };
    // Stops the test on a mismatch, because the loop below indexes expected by the number of
    // recorded events and could run past its end.
    ASSERT_EQ(rec.events.size(), std::size(expected));
    for (size_t i = 0; i < rec.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec.events[i].op, expected[i].op);
        EXPECT_EQ(rec.events[i].file, expected[i].file);
        EXPECT_EQ(rec.events[i].loop, expected[i].loop);
    }
}

TEST(SoundManager, TheTummyMusicAndTheBackgroundMusicShareOneLoopingChannel) {
    Recorded rec;
    auto* sounds = SoundManager::sharedSoundManager();
    sounds->playTummyBG();
    sounds->playBackgroundMusic();
    // Exactly two events: the second music starts without a stop of the first being recorded.
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[0].op, "music");
    EXPECT_EQ(rec.events[0].file, "Sounds/tummy_bg.wav");
    EXPECT_EQ(rec.events[1].op, "music");
    EXPECT_EQ(rec.events[1].file, "Sounds/bg.wav");
    EXPECT_TRUE(rec.events[1].loop);
}

TEST(SoundManager, WhileTheMusicIsMutedBothMusicsStartPausedAndNothingResumesThem) {
    GameManager* gm = GameManager::sharedGameManager();
    auto* sounds = SoundManager::sharedSoundManager();
    for (bool muted : {true, false}) {
        SCOPED_TRACE(muted ? "muted" : "not muted");
        gm->musicMuted = muted;
        // Made anew in each pass, so the second pass starts with an empty list.
        Recorded rec;
        sounds->playTummyBG();
        sounds->playBackgroundMusic();
        sounds->resumeBackgroundMusic();
        sounds->playButtonClick();
        std::vector<std::string> ops;
        // An event without a file keeps the joining space, hence "pause " and "resume " in the
        // expected lists.
        for (const auto& e : rec.events) ops.push_back(e.op + " " + e.file);
        const std::vector<std::string> expected =
            muted ? std::vector<std::string>{"music Sounds/tummy_bg.wav", "pause ",
                                             "music Sounds/bg.wav", "pause ",
                                             "effect Sounds/btn_click.wav"}
                  : std::vector<std::string>{"music Sounds/tummy_bg.wav", "music Sounds/bg.wav",
                                             "resume ", "effect Sounds/btn_click.wav"};
        EXPECT_EQ(ops, expected);
    }
    // The game manager outlives this test, and a muted one would add pause events to the two that
    // the shared-channel test counts.
    gm->musicMuted = false;
}

TEST(ActionsManager, ToAndFroEndsAfterTenTripsAtTheFirstX) {
    auto node = eng::Node::create();
    node->onEnter();
    node->setPosition(0, 40);
    node->runAction(ActionsManager::getRepeatedToFroAction(10, 90, 40));
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 90);
    // At 9.5 s the node is in the second half of its tenth one-second trip, so the action still
    // runs; the next 0.5 s completes 600 frames and ends it at x = 10.
    step(9.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.5f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node->getPositionY(), 40);
    node->cleanup();
}

TEST(ActionsManager, ScalePulseGoesToTheSecondScaleFirstAndBobbingRunsForever) {
    auto pulse = eng::Node::create();
    auto bob = eng::Node::create();
    pulse->onEnter();
    bob->onEnter();
    pulse->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 1.1f, 1.25f));
    bob->setPosition(30, 100);
    bob->runAction(ActionsManager::getRepeatingUpDownAction(100, 110, 30));
    step(0.5f);
    EXPECT_FLOAT_EQ(pulse->getScale(), 1.25f);
    EXPECT_FLOAT_EQ(bob->getPositionY(), 110);
    step(0.5f);
    EXPECT_FLOAT_EQ(pulse->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(bob->getPositionY(), 100);
    // This makes 61.25 s since the start: 61 whole up-and-down cycles and a quarter of the next,
    // which is halfway from 100 to 110. The tolerance allows for rounding over 3675 updates.
    step(60.25f);
    EXPECT_EQ(bob->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(bob->getPositionY(), 105, 1e-3);
    pulse->cleanup();
    bob->cleanup();
}

// Reads the shared manager without calling init, so tests that run before it in the same process
// must leave these fields as they started.
TEST(GameManager, StartsWithFionaAndNoTreatmentDoneAndMapsTheDesignSpace) {
    auto* gm = GameManager::sharedGameManager();
    EXPECT_EQ(gm->characterPrefix, "fiona_");
    EXPECT_EQ(gm->publisherChoice, 1);
    EXPECT_TRUE(gm->firstSelectionVisit);
    for (bool done : gm->treatmentFlags) EXPECT_FALSE(done);
    EXPECT_EQ(gm->mazesList.size(), 2u);
    EXPECT_EQ(gm->bonesList.size(), 10u);
    EXPECT_EQ(gm->stethsList.size(), 9u);
}
