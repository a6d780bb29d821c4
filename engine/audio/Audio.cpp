// AudioEngine on SDL_mixer: device, music and chunk caches, the recorder. Depends on SDL2_mixer,
// engine/res/FileUtils.h and engine/base/Log.h.
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <utility>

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

}  // namespace

struct AudioEngine::Impl {
    bool initialized = false;
    bool initResult = false;
    // True when no device is open (asked to be mute, or the device failed): record only.
    bool silent = true;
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
            if (!sound) logMissing(name, Mix_GetError());
        }
        // While silent a found file is not decoded (there is no device format to decode to),
        // and not cached, so it decodes once the device is open.
        if (sound || path.empty()) cache.emplace(name, sound);
        return sound;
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
    a.initialized = true;
    a.silent = true;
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
    a.silent = false;
    return true;
}

void AudioEngine::shutdown() {
    Impl& a = *impl_;
    if (!a.silent) {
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
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop, bool paused) {
    Impl& a = *impl_;
    a.record("music", file, loop);
    if (paused) a.record("pause");
    Mix_Music* m = a.find(a.music, file, [](const char* path) { return Mix_LoadMUS(path); });
    if (a.silent) return;
    if (!m) {
        // The new music replaces the old even when it cannot play: the old one stops.
        Mix_HaltMusic();
        return;
    }
    // The mixer may fill a buffer between the start and the pause; at volume 0 it fills silence.
    const int volume = paused ? Mix_VolumeMusic(0) : 0;
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) logMissing(file, Mix_GetError());
    if (paused) {
        Mix_PauseMusic();
        Mix_VolumeMusic(volume);
    }
}

void AudioEngine::pauseBackgroundMusic() {
    impl_->record("pause");
    if (!impl_->silent) Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    impl_->record("resume");
    if (!impl_->silent) Mix_ResumeMusic();
}

void AudioEngine::stopBackgroundMusic() {
    impl_->record("stop");
    if (!impl_->silent) Mix_HaltMusic();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop) {
    Impl& a = *impl_;
    a.record("effect", file, loop);
    Mix_Chunk* chunk = a.find(a.chunks, file, [](const char* path) { return Mix_LoadWAV(path); });
    if (a.silent || !chunk) return 0;
    if (Mix_PlayChannel(-1, chunk, loop ? -1 : 0) < 0) return 0;  // every channel is busy
    if (++a.nextEffectId == 0) ++a.nextEffectId;
    return a.nextEffectId;
}

void AudioEngine::stopAllEffects() {
    impl_->record("stop-effects");
    if (!impl_->silent) Mix_HaltChannel(-1);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return !impl_->silent && Mix_PlayingMusic() != 0;
}

bool AudioEngine::isBackgroundMusicPaused() const {
    return !impl_->silent && Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0;
}

int AudioEngine::playingEffectCount() const {
    return impl_->silent ? 0 : Mix_Playing(-1);
}

void AudioEngine::setRecorder(std::function<void(const Event&)> recorder) {
    impl_->recorder = std::move(recorder);
}

}  // namespace eng
