// AudioEngine: the engine's sound, one music channel and any number of sound effects.
//
// Music: play (with loop) replaces the current music; pause, resume; stop halts it but keeps
// the decoded music for a later play of the same file. Effects: play (with loop) on a free
// mixer channel, stop all. Files are found through the content lookup; a file that is missing
// or cannot be decoded is logged once and plays silently. Decoded sounds are cached: a file
// decodes once. With the dummy audio driver everything still runs; muted (no device at all)
// every operation is still recorded and otherwise does nothing. A recorder sees every
// operation (tests, the trace). Engine thread only. Depends on SDL2_mixer, engine/res/FileUtils
// (the content lookup) and engine/base/Log.h.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

class AudioEngine {
public:
    // The process's audio engine (created on first use, never destroyed).
    static AudioEngine& shared();

    // Opens the audio device through SDL_mixer. `mute` opens none: operations are recorded and
    // silent. Returns false (logged) when the device cannot be opened; the engine then runs as
    // if muted. A second call does nothing and returns the first result.
    bool init(bool mute);
    // Closes the device and frees every cached sound (the end of the program or of a test).
    void shutdown();

    // Plays `file` on the music channel, replacing whatever was playing; `loop` repeats forever.
    // `paused` starts it paused (recorded as "music" then "pause"): not a sample is heard until
    // resumeBackgroundMusic.
    void playBackgroundMusic(const std::string& file, bool loop, bool paused = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Halts the music without releasing it.
    void stopBackgroundMusic();

    // Plays `file` once or, with `loop`, until stopped. Returns an id of the playing effect
    // (0 when nothing plays: muted, missing file, no free channel).
    unsigned playEffect(const std::string& file, bool loop);
    void stopAllEffects();

    // What the device is doing (always false / 0 when muted): tests and the trace.
    bool isBackgroundMusicPlaying() const;  // playing or paused
    bool isBackgroundMusicPaused() const;
    int playingEffectCount() const;

    struct Event {
        std::string op;    // "music", "effect", "pause", "resume", "stop", "stop-effects"
        std::string file;  // the name the game asked for (music and effect only)
        bool loop = false;
    };
    // Receives every operation as it is asked for, before it plays (also when muted or the file
    // is missing). Pass an empty function to remove it.
    void setRecorder(std::function<void(const Event&)> recorder);

    struct Impl;

private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
