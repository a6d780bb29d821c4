// AudioEngine on SDL_mixer: device, music and chunk caches, the recorder, the background hold.
// A sound file that is missing, cannot be decoded or is cut short is logged once (one line a
// file). Depends on SDL2_mixer, engine/res/FileUtils.h and engine/base/Log.h.
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/res/FileUtils.h"

namespace eng {
namespace {

constexpr int kEffectChannels = 16;

// The file a sound name stands for, through the content lookup; empty when there is none.
std::string resolve(const std::string& name) {
    return FileUtils::shared().fullPathForFilename(name);
}

void logMissing(const std::string& name, const char* why) {
    logOnce("audio:" + name, "Audio: cannot play \"%s\": %s", name.c_str(), why);
}

uint32_t littleEndian32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// For a RIFF WAVE file whose sound data ends before its header says it does (a file cut short,
// which the decoder plays up to where it ends without a word): how many of the promised bytes
// are there. Nothing for any other file.
std::optional<std::pair<uint64_t, uint64_t>> cutShortWave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
        std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const uint64_t fileSize = uint64_t(in.tellg());
    uint64_t at = sizeof head;
    unsigned char chunk[8];
    while (at + sizeof chunk <= fileSize) {
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return std::nullopt;
        const uint64_t size = littleEndian32(chunk + 4);
        at += sizeof chunk;
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (at + size <= fileSize) return std::nullopt;
            return std::make_pair(fileSize - at, size);
        }
        // Chunks are padded to an even length.
        at += size + (size & 1);
    }
    return std::nullopt;
}

// Decoded `name` from `path`: one line when the file turns out to be cut short.
void checkDecoded(const std::string& name, const std::string& path) {
    if (auto cut = cutShortWave(path)) {
        logOnce("audio:" + name,
                "Audio: \"%s\" is cut short: %llu of its %llu bytes of sound; playing what is "
                "there",
                name.c_str(), static_cast<unsigned long long>(cut->first),
                static_cast<unsigned long long>(cut->second));
    }
}

}  // namespace

struct AudioEngine::Impl {
    // Held by every operation that calls the device or reads what another thread writes (the
    // background state, `silent`, the recorder); the engine thread's caches need no lock.
    mutable std::mutex lock;
    bool initialized = false;
    bool initResult = false;
    // True when no device is open (asked to be mute, or the device failed): record only.
    // Written under the lock.
    bool silent = true;
    // The application is in the background: every sound is held (see Audio.h).
    bool background = false;
    // The game's own pause of its music: the music sounds in the foreground only without it.
    bool musicPausedByGame = false;
    // The volumes the background set to 0 (a sound started while held cannot be heard even
    // before it is paused), given back in the foreground.
    int musicVolume = MIX_MAX_VOLUME;
    int masterVolume = MIX_MAX_VOLUME;
    // Channels the background paused; channel numbers index it.
    std::vector<bool> held;
    std::function<void(const Event&)> recorder;
    // Decoded sounds by name; a null entry remembers a file that cannot be played.
    std::map<std::string, Mix_Chunk*, std::less<>> chunks;
    std::map<std::string, Mix_Music*, std::less<>> music;
    unsigned nextEffectId = 0;

    void record(const char* op, const std::string& file = {}, bool loop = false) {
        if (recorder) recorder(Event{op, file, loop});
    }

    template <class T, class Load>
    T* find(std::map<std::string, T*, std::less<>>& cache, const std::string& name, Load load) {
        auto it = cache.find(name);
        if (it != cache.end()) return it->second;
        T* sound = nullptr;
        std::string path = resolve(name);
        if (path.empty()) {
            logMissing(name, "no such file");
        } else if (!silent) {
            sound = load(path.c_str());
            if (!sound) {
                logMissing(name, Mix_GetError());
            } else {
                checkDecoded(name, path);
            }
        }
        // While silent a found file is not decoded (there is no device format to decode to),
        // and not cached, so it decodes once the device is open.
        if (sound || path.empty()) cache.emplace(name, sound);
        return sound;
    }

    // With the lock held and a device open: silences and pauses everything that plays, and
    // remembers which channels it paused.
    void holdDevice() {
        musicVolume = Mix_VolumeMusic(0);
        masterVolume = Mix_MasterVolume(0);
        Mix_PauseMusic();
        held.assign(kEffectChannels, false);
        for (int channel = 0; channel < kEffectChannels; ++channel) holdChannel(channel);
    }

    // With the lock held: pauses `channel` if it plays and is not paused already.
    void holdChannel(int channel) {
        if (channel < 0 || channel >= static_cast<int>(held.size())) return;
        if (Mix_Playing(channel) && !Mix_Paused(channel)) {
            Mix_Pause(channel);
            held[channel] = true;
        }
    }

    // With the lock held and a device open: the reverse of holdDevice. The music goes on only
    // when the game has not paused it.
    void releaseDevice() {
        for (size_t channel = 0; channel < held.size(); ++channel) {
            if (held[channel]) Mix_Resume(static_cast<int>(channel));
        }
        held.clear();
        Mix_MasterVolume(masterVolume);
        Mix_VolumeMusic(musicVolume);
        if (!musicPausedByGame) Mix_ResumeMusic();
    }

    // With the lock held: what the music channel does, for the log.
    const char* musicState() const {
        if (silent) return "silent";
        if (!Mix_PlayingMusic()) return "none";
        return Mix_PausedMusic() ? "paused" : "playing";
    }

    int heldCount() const {
        int count = 0;
        for (size_t channel = 0; channel < held.size(); ++channel) {
            count += held[channel] && Mix_Playing(static_cast<int>(channel));
        }
        return count;
    }

    // Either half of a trip to the background, from any thread: the state, the device, a log
    // line of what the device does now, and the record.
    void trip(bool toBackground) {
        std::function<void(const Event&)> recordNow;
        const char* musicNow = nullptr;
        int effects = 0;
        {
            std::lock_guard hold(lock);
            if (background == toBackground) return;
            background = toBackground;
            if (toBackground && !silent) holdDevice();
            effects = heldCount();
            if (!toBackground && !silent) releaseDevice();
            musicNow = musicState();
            recordNow = recorder;
        }
        // Outside the lock, so a recorder may ask the engine what it is doing.
        if (toBackground) {
            log("Audio: background: music %s, %d effects held", musicNow, effects);
        } else {
            log("Audio: foreground: music %s, %d effects go on", musicNow, effects);
        }
        if (recordNow) recordNow(Event{toBackground ? "background" : "foreground", {}, false});
    }

    void freeAll() {
        for (auto& [name, chunk] : chunks)
            if (chunk) Mix_FreeChunk(chunk);
        for (auto& [name, m] : music)
            if (m) Mix_FreeMusic(m);
        chunks.clear();
        music.clear();
    }
};

AudioEngine& AudioEngine::shared() {
    static AudioEngine* engine = new AudioEngine;
    return *engine;
}

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {}

AudioEngine::~AudioEngine() = default;

bool AudioEngine::init(bool mute) {
    Impl& a = *impl_;
    if (a.initialized) return a.initResult;
    // Not initialised means silent (a fresh engine, or one shut down).
    a.initialized = true;
    a.initResult = true;
    if (mute) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio device (%s); running silent", SDL_GetError());
        a.initResult = false;
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: cannot open the audio device (%s); running silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        a.initResult = false;
        return false;
    }
    Mix_AllocateChannels(kEffectChannels);
    // Sounds looked up while silent were not decoded; they are looked up again now.
    a.freeAll();
    std::lock_guard hold(a.lock);
    a.silent = false;
    // The application went to the background before the device was open.
    if (a.background) a.holdDevice();
    return true;
}

void AudioEngine::shutdown() {
    Impl& a = *impl_;
    std::lock_guard hold(a.lock);
    if (!a.silent) {
        if (a.background) {
            // The mixer keeps its volumes across a close: a later device starts unheld.
            Mix_MasterVolume(a.masterVolume);
            Mix_VolumeMusic(a.musicVolume);
        }
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    a.freeAll();
    if (!a.silent) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    a.silent = true;
    a.initialized = false;
    a.background = false;
    a.musicPausedByGame = false;
    a.held.clear();
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop, bool paused) {
    Impl& a = *impl_;
    a.record("music", file, loop);
    if (paused) a.record("pause");
    Mix_Music* m = a.find(a.music, file, [](const char* path) { return Mix_LoadMUS(path); });
    std::lock_guard hold(a.lock);
    a.musicPausedByGame = paused;
    if (a.silent) return;
    if (!m) {
        // The new music replaces the old even when it cannot play: the old one stops.
        Mix_HaltMusic();
        return;
    }
    // The mixer may fill a buffer between the start and the pause; at volume 0 it fills silence.
    // In the background the volume is 0 already, and stays so until the foreground.
    const bool quiet = paused && !a.background;
    const int volume = quiet ? Mix_VolumeMusic(0) : 0;
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) logMissing(file, Mix_GetError());
    if (paused || a.background) Mix_PauseMusic();
    if (quiet) Mix_VolumeMusic(volume);
}

void AudioEngine::pauseBackgroundMusic() {
    Impl& a = *impl_;
    a.record("pause");
    std::lock_guard hold(a.lock);
    a.musicPausedByGame = true;
    if (!a.silent) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    Impl& a = *impl_;
    a.record("resume");
    std::lock_guard hold(a.lock);
    a.musicPausedByGame = false;
    if (!a.silent && !a.background) Mix_ResumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    Impl& a = *impl_;
    a.record("stop");
    std::lock_guard hold(a.lock);
    if (!a.silent) Mix_HaltMusic();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    Impl& a = *impl_;
    a.record("effect", file, loop);
    Mix_Chunk* chunk = a.find(a.chunks, file, [](const char* path) { return Mix_LoadWAV(path); });
    std::lock_guard hold(a.lock);
    if (a.silent || !chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel is busy
    if (a.background) a.holdChannel(channel);
    if (++a.nextEffectId == 0) ++a.nextEffectId;
    return a.nextEffectId;
}

void AudioEngine::stopAllEffects() {
    Impl& a = *impl_;
    a.record("stop-effects");
    std::lock_guard hold(a.lock);
    if (a.silent) return;
    Mix_HaltChannel(-1);
    std::fill(a.held.begin(), a.held.end(), false);
}

void AudioEngine::enterBackground() {
    impl_->trip(true);
}

void AudioEngine::enterForeground() {
    impl_->trip(false);
}

bool AudioEngine::isInBackground() const {
    std::lock_guard hold(impl_->lock);
    return impl_->background;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    std::lock_guard hold(impl_->lock);
    return !impl_->silent && Mix_PlayingMusic() != 0;
}

bool AudioEngine::isBackgroundMusicPaused() const {
    std::lock_guard hold(impl_->lock);
    return !impl_->silent && Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0;
}

int AudioEngine::playingEffectCount() const {
    std::lock_guard hold(impl_->lock);
    return impl_->silent ? 0 : Mix_Playing(-1);
}

int AudioEngine::heldEffectCount() const {
    std::lock_guard hold(impl_->lock);
    return impl_->heldCount();
}

void AudioEngine::setRecorder(std::function<void(const Event&)> recorder) {
    std::lock_guard hold(impl_->lock);
    impl_->recorder = std::move(recorder);
}

}  // namespace eng
