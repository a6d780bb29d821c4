// The audio engine on SDL_mixer's dummy driver (real mixing, no sound card) and muted: every
// operation reaches the recorder, music and effects play, stop and pause as asked (music also
// starts paused), a missing or broken file is logged once and is silent (one cut short plays what
// is there), a sound decodes once, and a trip
// to the background holds every sound without touching the game's own music state.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "support/AudioFixture.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioEngine;
using Audio = testsupport::AudioFixture;

TEST_F(Audio, EveryOperationReachesTheRecorderInOrderMutedOrNot) {
    for (bool mute : {true, false}) {
        SCOPED_TRACE(mute ? "muted" : "dummy device");
        events.clear();
        audio().shutdown();
        ASSERT_TRUE(audio().init(mute));
        audio().playBackgroundMusic(sound("bg.wav"), true);
        audio().pauseBackgroundMusic();
        audio().resumeBackgroundMusic();
        audio().playEffect(sound("btn_click.wav"), false);
        audio().playEffect(sound("btn_click.wav"), true);
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        audio().playBackgroundMusic(sound("missing.wav"), false);
        struct Expected {
            const char* op;
            std::string file;
            bool loop;
        };
        const std::vector<Expected> expected = {
            {"music", sound("bg.wav"), true},
            {"pause", "", false},
            {"resume", "", false},
            {"effect", sound("btn_click.wav"), false},
            {"effect", sound("btn_click.wav"), true},
            {"stop-effects", "", false},
            {"stop", "", false},
            {"music", sound("missing.wav"), false},
        };
        ASSERT_EQ(events.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(events[i].op, expected[i].op) << i;
            EXPECT_EQ(events[i].file, expected[i].file) << i;
            EXPECT_EQ(events[i].loop, expected[i].loop) << i;
        }
    }
}

TEST_F(Audio, MusicPlaysPausesResumesStopsAndPlaysAgainOnTheDummyDriver) {
    ASSERT_TRUE(audio().init(false));
    audio().playBackgroundMusic(sound("bg.wav"), true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    audio().pauseBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // Another music replaces the current one on the single channel, and a play after a pause
    // is heard (not left paused).
    audio().pauseBackgroundMusic();
    audio().playBackgroundMusic(sound("tummy_bg.wav"), true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Stopped music was kept: it plays again even after its file is gone.
    fs::remove(dir / "Sounds" / "tummy_bg.wav");
    audio().playBackgroundMusic(sound("tummy_bg.wav"), false);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(logs.count("tummy_bg.wav"), 0u);
}

TEST_F(Audio, APausedStartReplacesTheMusicAndIsHeardOnlyOnceResumedAtFullVolume) {
    ASSERT_TRUE(audio().init(false));
    audio().playBackgroundMusic(sound("bg.wav"), true);
    audio().playBackgroundMusic(sound("tummy_bg.wav"), true, /*paused=*/true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].op, "music");
    EXPECT_EQ(events[1].file, sound("tummy_bg.wav"));
    EXPECT_EQ(events[2].op, "pause");
    // It was started silent; the volume is back for the resume.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(Audio, EffectsPlayLoopStopAllAndDecodeOnce) {
    ASSERT_TRUE(audio().init(false));
    unsigned first = audio().playEffect(sound("btn_click.wav"), true);
    EXPECT_NE(first, 0u);
    // The file is gone, but its decoded sound was kept.
    fs::remove(dir / "Sounds" / "btn_click.wav");
    unsigned second = audio().playEffect(sound("btn_click.wav"), false);
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(audio().playingEffectCount(), 2);
    audio().stopAllEffects();
    EXPECT_EQ(audio().playingEffectCount(), 0);
    EXPECT_EQ(logs.count("btn_click.wav"), 0u);
}

TEST_F(Audio, AMissingFileIsLoggedOnceAndSilent) {
    for (bool mute : {true, false}) {
        SCOPED_TRACE(mute ? "muted" : "dummy device");
        audio().shutdown();
        logs.lines.clear();
        ASSERT_TRUE(audio().init(mute));
        const std::string effect = sound(mute ? "gone_muted.wav" : "gone.wav");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(audio().playEffect(effect, false), 0u);
        EXPECT_EQ(audio().playingEffectCount(), 0);
        EXPECT_EQ(logs.count(effect), 1u);

        // A missing music replaces the playing one: the old music stops.
        audio().playBackgroundMusic(sound("bg.wav"), true);
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), !mute);
        const std::string music = sound(mute ? "no_music_muted.wav" : "no_music.wav");
        audio().playBackgroundMusic(music, true);
        audio().playBackgroundMusic(music, true);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        EXPECT_EQ(logs.count(music), 1u);
    }
}

TEST_F(Audio, AFileThatIsNotASoundIsSilentAndOneCutShortPlaysWhatIsThereBothLoggedOnce) {
    std::ofstream(dir / "Sounds" / "broken.wav") << "not a wave file";
    // The first half of a three-second sound: its header still promises all of it.
    testsupport::writeWav(dir / "Sounds" / "whole.wav", 3);
    const auto half = fs::file_size(dir / "Sounds" / "whole.wav") / 2;
    fs::copy_file(dir / "Sounds" / "whole.wav", dir / "Sounds" / "cut.wav");
    fs::resize_file(dir / "Sounds" / "cut.wav", half);
    fs::copy_file(dir / "Sounds" / "cut.wav", dir / "Sounds" / "cut_music.wav");
    ASSERT_TRUE(audio().init(false));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(audio().playEffect(sound("broken.wav"), false), 0u);
        EXPECT_NE(audio().playEffect(sound("cut.wav"), false), 0u);
        EXPECT_NE(audio().playEffect(sound("whole.wav"), false), 0u);
        audio().playBackgroundMusic(sound("cut_music.wav"), true);
        EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    }
    EXPECT_EQ(logs.count("broken.wav"), 1u);
    EXPECT_EQ(logs.count("\"Sounds/cut.wav\" is cut short"), 1u);
    EXPECT_EQ(logs.count("\"Sounds/cut_music.wav\" is cut short"), 1u);
    EXPECT_EQ(logs.count("whole.wav"), 0u);
}

TEST_F(Audio, OperationsBeforeInitAreRecordedAndSilent) {
    audio().playBackgroundMusic(sound("bg.wav"), true);
    EXPECT_EQ(audio().playEffect(sound("btn_click.wav"), false), 0u);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace

// The background holds the music and every effect where they are, also what the game starts
// meanwhile, and the foreground lets them all go on.
TEST_F(Audio, TheBackgroundHoldsMusicAndEffectsAndTheForegroundLetsThemGoOn) {
    ASSERT_TRUE(audio().init(false));
    audio().playBackgroundMusic(sound("bg.wav"), true);
    audio().playEffect(sound("btn_click.wav"), true);
    audio().enterBackground();
    EXPECT_TRUE(audio().isInBackground());
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(audio().heldEffectCount(), 1);
    EXPECT_TRUE(logs.has("Audio: background: music paused, 1 effects held"));
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);

    EXPECT_NE(audio().playEffect(sound("btn_click.wav"), false), 0u);
    EXPECT_EQ(audio().heldEffectCount(), 2);
    EXPECT_EQ(audio().playingEffectCount(), 2);

    audio().enterForeground();
    EXPECT_FALSE(audio().isInBackground());
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    EXPECT_EQ(audio().heldEffectCount(), 0);
    EXPECT_EQ(audio().playingEffectCount(), 2);
    EXPECT_TRUE(logs.has("Audio: foreground: music playing, 2 effects go on"));
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

// What the game does with its music before and during a trip to the background decides what
// sounds when it comes back; the background never changes the game's own pause (a muted game
// stays muted).
TEST_F(Audio, TheForegroundGivesBackTheMusicAsTheGameLeftIt) {
    struct Case {
        const char* what;
        std::function<void()> before, during;
        bool playing, paused;
    } cases[] = {
        {"playing", [] {}, [] {}, true, false},
        {"muted before", [] { audio().pauseBackgroundMusic(); }, [] {}, true, true},
        {"muted during", [] {}, [] { audio().pauseBackgroundMusic(); }, true, true},
        {"unmuted during", [] { audio().pauseBackgroundMusic(); },
         [] { audio().resumeBackgroundMusic(); }, true, false},
        {"new music during", [] {},
         [] { audio().playBackgroundMusic(sound("tummy_bg.wav"), true); }, true, false},
        {"new music started paused during", [] {},
         [] { audio().playBackgroundMusic(sound("tummy_bg.wav"), true, true); }, true, true},
        {"new music started playing during, muted before", [] { audio().pauseBackgroundMusic(); },
         [] { audio().playBackgroundMusic(sound("tummy_bg.wav"), true); }, true, false},
        {"stopped during", [] {}, [] { audio().stopBackgroundMusic(); }, false, false},
    };
    ASSERT_TRUE(audio().init(false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio().playBackgroundMusic(sound("bg.wav"), true);
        c.before();
        audio().enterBackground();
        c.during();
        // Nothing the game does makes the music heard while in the background.
        EXPECT_EQ(audio().isBackgroundMusicPaused(), audio().isBackgroundMusicPlaying());
        audio().enterForeground();
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), c.playing);
        EXPECT_EQ(audio().isBackgroundMusicPaused(), c.paused);
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    }
}

// A second enterBackground or a stray enterForeground does nothing; each trip is recorded once,
// also without a device; one that began before the device was open holds what it then plays.
TEST_F(Audio, EachTripIsRecordedOnceAndOneBeforeTheDeviceHoldsItToo) {
    audio().enterForeground();
    audio().enterBackground();
    audio().enterBackground();
    ASSERT_TRUE(audio().init(false));
    audio().playBackgroundMusic(sound("bg.wav"), true);
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
    audio().enterForeground();
    audio().enterForeground();
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
    std::vector<std::string> ops;
    for (const AudioEngine::Event& e : events) ops.push_back(e.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"background", "music", "foreground"}));
    EXPECT_EQ(logs.count("Audio: background: music silent, 0 effects held"), 1u);

    // Shut down in the background: the next device starts unheld, at full volume.
    audio().enterBackground();
    audio().shutdown();
    EXPECT_FALSE(audio().isInBackground());
    ASSERT_TRUE(audio().init(false));
    audio().playBackgroundMusic(sound("bg.wav"), true);
    EXPECT_FALSE(audio().isBackgroundMusicPaused());
}
