// The audio engine on SDL_mixer's dummy driver (real mixing, no sound card) and muted: every
// operation reaches the recorder, music and effects play, stop and pause as asked (music also
// starts paused), a missing file is logged once and is silent, and a sound decodes once.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/res/FileUtils.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioEngine;

// A mono 16-bit PCM WAV file of `seconds` of a quiet square wave.
void writeWav(const fs::path& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() /
              ("dokkly_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "Sounds");
        writeWav(dir / "Sounds" / "bg.wav", 3.0);
        writeWav(dir / "Sounds" / "tummy_bg.wav", 3.0);
        writeWav(dir / "Sounds" / "btn_click.wav", 3.0);
        eng::FileUtils::shared().setContentRoot(dir.string());
        audio().setRecorder([this](const AudioEngine::Event& e) { events.push_back(e); });
    }
    void TearDown() override {
        audio().setRecorder({});
        audio().shutdown();
        fs::remove_all(dir);
    }
    static AudioEngine& audio() { return AudioEngine::shared(); }
    // The name the game uses for a sound in the test's content folder.
    static std::string sound(const std::string& file) { return "Sounds/" + file; }

    fs::path dir;
    std::vector<AudioEngine::Event> events;
    testsupport::LogCapture logs;
};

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

TEST_F(Audio, AFileThatIsNotASoundIsLoggedAndSilent) {
    std::ofstream(dir / "Sounds" / "broken.wav") << "not a wave file";
    ASSERT_TRUE(audio().init(false));
    EXPECT_EQ(audio().playEffect(sound("broken.wav"), false), 0u);
    EXPECT_EQ(audio().playEffect(sound("broken.wav"), false), 0u);
    EXPECT_EQ(logs.count("broken.wav"), 1u);
}

TEST_F(Audio, OperationsBeforeInitAreRecordedAndSilent) {
    audio().playBackgroundMusic(sound("bg.wav"), true);
    EXPECT_EQ(audio().playEffect(sound("btn_click.wav"), false), 0u);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
