// The audio engine with a second thread, as a host's UI thread sends the application to the
// background and back whenever it likes while the engine thread plays: no data race (this runs
// under TSan too), every trip recorded, and the music afterwards as the game left it.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "support/AudioFixture.h"

namespace {

using eng::AudioEngine;
using AudioThreads = testsupport::AudioFixture;

TEST_F(AudioThreads, TripsToTheBackgroundFromAnotherThreadWhileTheGamePlays) {
    ASSERT_TRUE(audio().init(false));
    std::mutex lock;
    int backgrounds = 0, foregrounds = 0, gameOps = 0;
    audio().setRecorder([&](const AudioEngine::Event& e) {
        std::lock_guard hold(lock);
        backgrounds += e.op == "background";
        foregrounds += e.op == "foreground";
        gameOps += e.op != "background" && e.op != "foreground";
    });
    constexpr int kTrips = 300, kGameSteps = 600;
    std::atomic<bool> gameDone{false};
    std::thread host([&] {
        for (int i = 0; i < kTrips || !gameDone; ++i) {
            audio().enterBackground();
            if (i % 3 == 0) std::this_thread::yield();
            EXPECT_TRUE(audio().isInBackground());
            audio().enterForeground();
        }
    });
    // Every operation but the query is recorded.
    int asked = 0;
    for (int i = 0; i < kGameSteps; ++i) {
        ++asked;
        switch (i % 5) {
            case 0:
                audio().playBackgroundMusic(sound(i % 10 ? "bg.wav" : "tummy_bg.wav"), true);
                break;
            case 1:
                audio().pauseBackgroundMusic();
                break;
            case 2:
                audio().resumeBackgroundMusic();
                break;
            case 3:
                if (i % 20 == 3) {
                    audio().stopAllEffects();
                } else {
                    audio().playEffect(sound("btn_click.wav"), i % 4 == 0);
                }
                break;
            default:
                (void)audio().isBackgroundMusicPaused();
                --asked;
                break;
        }
    }
    // The game's last word on its music: muted.
    audio().pauseBackgroundMusic();
    ++asked;
    gameDone = true;
    host.join();

    EXPECT_FALSE(audio().isInBackground());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(audio().heldEffectCount(), 0);
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    audio().setRecorder({});
    // The resume just above is the one more.
    EXPECT_GE(backgrounds, kTrips);
    EXPECT_EQ(backgrounds, foregrounds);
    EXPECT_EQ(gameOps, asked + 1);
}

}  // namespace
