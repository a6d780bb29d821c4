// AudioEngine: the engine's sound, one music channel and any number of sound effects.
//
// Music: play (with loop) replaces the current music; pause, resume; stop halts it but keeps
// the decoded music for a later play of the same file. Effects: play (with loop) on a free
// mixer channel, stop all. Files are found through the content lookup; a file that is missing
// or cannot be decoded is logged once and plays silently. Decoded sounds are cached: a file
// decodes once. With the dummy audio driver everything still runs; muted (no device at all)
// every operation is still recorded and otherwise does nothing. A recorder sees every
// operation (tests, the trace).
//
// Background: while the application is in the background the device is held silent — the music
// and every playing effect are paused where they are, and whatever the game starts meanwhile is
// held too — whatever the game asks of its music. Coming back lets every held sound go on and
// the music sound again just as the game left it (playing, or paused by the game itself: a muted
// game stays muted).
//
// Threads: enterBackground, enterForeground and isInBackground may be called from any thread
// (the host's UI thread pauses the application when it likes, with no frame after it); every
// other operation belongs to the engine thread. The device calls are made under the engine's own
// audio lock (SDL_mixer locks its device for the calls that change what the mixer plays; the
// lock keeps each operation and the background state together). Depends on SDL2_mixer,
// engine/res/FileUtils (the content lookup) and engine/base/Log.h.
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
    // (0 when nothing plays: muted, missing file, no free channel). In the background it starts
    // held.
    unsigned playEffect(const std::string& file, bool loop);
    void stopAllEffects();

    // The application goes to the background: holds every sound at once (see above) and logs
    // "Audio: background: music paused, 2 effects held" (music "paused", "none" or, without a
    // device, "silent"). Any thread; a second call before enterForeground does nothing.
    void enterBackground();
    // The application is back: every held sound goes on, the music only if the game has not
    // paused it; logs "Audio: foreground: music playing, 2 effects go on". Any thread; without
    // enterBackground before it does nothing.
    void enterForeground();
    bool isInBackground() const;

    // What the device is doing (always false / 0 when muted): tests and the trace. Engine
    // thread.
    bool isBackgroundMusicPlaying() const;  // playing or paused
    bool isBackgroundMusicPaused() const;   // by the game or by the background
    int playingEffectCount() const;         // held ones included
    int heldEffectCount() const;            // paused by the background

    struct Event {
        // "music", "effect", "pause", "resume", "stop", "stop-effects", "background",
        // "foreground"
        std::string op;
        std::string file;  // the name the game asked for (music and effect only)
        bool loop = false;
    };
    // Receives every operation as it is asked for, before it plays (also when muted or the file
    // is missing), on the thread that asked: "background" and "foreground" may come from any
    // thread, so a recorder for a host that pauses from another thread must be thread-safe. Pass
    // an empty function to remove it. Engine thread.
    void setRecorder(std::function<void(const Event&)> recorder);

    struct Impl;

private:
    AudioEngine();
    ~AudioEngine();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
