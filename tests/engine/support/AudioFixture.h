// The audio tests' world: SDL_mixer's dummy driver (real mixing, no sound card), a content folder
// of three short generated sounds ("Sounds/bg.wav", "Sounds/tummy_bg.wav", "Sounds/btn_click.wav",
// three seconds each), the recorder's events and the engine log collected. The audio engine is
// shut down after each test. Depends on engine/audio and engine/res.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "support/LogCapture.h"

namespace testsupport {

// Writes a mono 16-bit PCM WAV file of `seconds` of a quiet square wave.
void writeWav(const std::filesystem::path& path, double seconds);

class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static eng::AudioEngine& audio() { return eng::AudioEngine::shared(); }
    // The name the game uses for a sound in the test's content folder.
    static std::string sound(const std::string& file) { return "Sounds/" + file; }

    std::filesystem::path dir;
    // Every recorded operation; the recorder is called on the engine thread only here.
    std::vector<eng::AudioEngine::Event> events;
    LogCapture logs;
};

}  // namespace testsupport
