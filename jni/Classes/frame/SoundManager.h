// SoundManager: every sound of the game by name, so a screen says playHeartbeat() rather than a
// file. Each operation goes straight to the engine's audio: no volume, no bookkeeping of effects.
// The one check is the child's music switch (GameManager::musicMuted): while it is on, music
// starts paused and is not resumed, so it stays silent through every screen change and trip to
// the background, and still the two musics replace each other. Effects never check it. One
// process-wide instance, created on first use. Engine thread only (the switch is read there).
#pragma once

#include "engine/base/Object.h"

namespace dokkly {

class SoundManager : public eng::Object {
public:
    static SoundManager* sharedSoundManager();
    bool init() { return true; }

    // Music: one channel; playBackgroundMusic and playTummyBG replace each other, each starting
    // paused while the music is muted.
    void playBackgroundMusic();  // "Sounds/bg.wav", looping
    void pauseBackgroundMusic();
    // Does nothing while the music is muted.
    void resumeBackgroundMusic();
    void stopBackgroundMusic();  // stops without releasing
    void playTummyBG();          // "Sounds/tummy_bg.wav", looping

    // Stops every playing effect, the looping heartbeat and ECG included.
    void stopAlleffects();

    // Effects.
    void playButtonClick();
    void playXraySound();
    void playHeartbeat();  // loops until stopAlleffects
    void playECG();        // loops until stopAlleffects
    void playBonesRattling();
    void playLaugh_1();
    void playLaugh_2();
    void playLaugh_3();
    void playLaugh_4();
    void playLaugh_5();
    void playInjectionOuch();
    void playThermoWhistle();
    void playShimmer();
    void playPoof();
    void playKidCrying();
    void playTargetAcquired();
    void playBloodPressure();
    void playLeak();
    void playAah();
    void playScream();
    void playStomachHappySound();
    void playKidSobSound();
    void playLevelCompleteSound();
    void playPillThrowSound();
    void playEatingPill();
};

}  // namespace dokkly
