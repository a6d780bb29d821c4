/*
 * Builds a throwaway content folder of generated sounds, points the shared file utilities at it
 * and records what the audio engine does. Teardown undoes this in order: recorder, engine, then
 * the files.
 */
#include "support/AudioFixture.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/res/FileUtils.h"

namespace testsupport {

namespace fs = std::filesystem;

void writeWav(const fs::path& path, double seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    // Two bytes per mono 16-bit sample: 3 seconds give 66150 samples and 132300 bytes.
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so 36 header bytes remain before the
    // samples.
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
    // The sign flips every 50 samples, so a cycle takes 100, about 220 Hz.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
}

void AudioFixture::SetUp() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = fs::temp_directory_path() /
          ("dokkly_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "Sounds");
    writeWav(dir / "Sounds" / "bg.wav", 3.0);
    writeWav(dir / "Sounds" / "tummy_bg.wav", 3.0);
    writeWav(dir / "Sounds" / "btn_click.wav", 3.0);
    eng::FileUtils::shared().setContentRoot(dir.string());
    audio().setRecorder([this](const eng::AudioEngine::Event& e) { events.push_back(e); });
}

void AudioFixture::TearDown() {
    // The recorder captures this fixture, so it must not outlive it.
    audio().setRecorder({});
    audio().shutdown();
    fs::remove_all(dir);
}

}  // namespace testsupport
