/*
 * Turns each named sound into a call on the shared audio engine through two small helpers. Effects
 * go through effect(), which plays once unless told to loop; music goes through music(), which
 * asks for looping and passes the mute switch along. The switch lives in GameManager and is read
 * afresh at each start or resume, so flipping it does nothing by itself to music already playing:
 * the caller must also pause or resume.
 */
#include "frame/SoundManager.h"

#include "engine/audio/Audio.h"
#include "frame/GameManager.h"

namespace dokkly {
namespace {

// No handle is kept, so a looping effect can be ended here only by stopAlleffects, which ends the
// others too.
void effect(const char* file, bool loop = false) {
    eng::AudioEngine::shared().playEffect(file, loop);
}

bool musicMuted() {
    return GameManager::sharedGameManager()->musicMuted;
}

// Muted music is still started, but paused, so a later resume has the right track to continue.
void music(const char* file) {
    eng::AudioEngine::shared().playBackgroundMusic(file, true, musicMuted());
}

}  // namespace

SoundManager* SoundManager::sharedSoundManager() {
    // Lives for the whole process: the Ref is never released.
    static eng::Ref<SoundManager> manager = eng::makeObject<SoundManager>();
    return manager.get();
}

void SoundManager::playBackgroundMusic() {
    music("Sounds/bg.wav");
}
void SoundManager::pauseBackgroundMusic() {
    eng::AudioEngine::shared().pauseBackgroundMusic();
}
void SoundManager::resumeBackgroundMusic() {
    // Without this check, a resume after a trip to the background would bring back music the child
    // has switched off.
    if (!musicMuted()) eng::AudioEngine::shared().resumeBackgroundMusic();
}
void SoundManager::stopBackgroundMusic() {
    eng::AudioEngine::shared().stopBackgroundMusic();
}
void SoundManager::playTummyBG() {
    music("Sounds/tummy_bg.wav");
}
void SoundManager::stopAlleffects() {
    eng::AudioEngine::shared().stopAllEffects();
}

void SoundManager::playButtonClick() {
    effect("Sounds/btn_click.wav");
}
void SoundManager::playXraySound() {
    effect("Sounds/xray.wav");
}
void SoundManager::playHeartbeat() {
    effect("Sounds/heartbeat.wav", true);
}
void SoundManager::playECG() {
    effect("Sounds/ecg.wav", true);
}
void SoundManager::playBonesRattling() {
    effect("Sounds/skeleton_bones.wav");
}
void SoundManager::playLaugh_1() {
    effect("Sounds/laugh1.wav");
}
void SoundManager::playLaugh_2() {
    effect("Sounds/laugh2.wav");
}
void SoundManager::playLaugh_3() {
    effect("Sounds/laugh3.wav");
}
// From here the method number and the file number part: 4 plays laugh5.wav and 5 plays laugh7.wav.
void SoundManager::playLaugh_4() {
    effect("Sounds/laugh5.wav");
}
void SoundManager::playLaugh_5() {
    effect("Sounds/laugh7.wav");
}
void SoundManager::playInjectionOuch() {
    effect("Sounds/ouch.wav");
}
void SoundManager::playThermoWhistle() {
    effect("Sounds/thermometer_whistle.wav");
}
void SoundManager::playShimmer() {
    effect("Sounds/shimmer2.wav");
}
void SoundManager::playPoof() {
    effect("Sounds/poof.wav");
}
void SoundManager::playKidCrying() {
    effect("Sounds/kid_crying.wav");
}
void SoundManager::playTargetAcquired() {
    effect("Sounds/focus_beep.wav");
}
void SoundManager::playBloodPressure() {
    effect("Sounds/blood_pressure.wav");
}
void SoundManager::playLeak() {
    effect("Sounds/air leak.wav");
}
void SoundManager::playAah() {
    effect("Sounds/aah.wav");
}
void SoundManager::playScream() {
    effect("Sounds/scream.wav");
}
void SoundManager::playStomachHappySound() {
    effect("Sounds/stomach_happy.wav");
}
void SoundManager::playKidSobSound() {
    effect("Sounds/kid_sob.wav");
}
void SoundManager::playLevelCompleteSound() {
    effect("Sounds/level_complete.wav");
}
void SoundManager::playPillThrowSound() {
    effect("Sounds/pill_throw.wav");
}
void SoundManager::playEatingPill() {
    effect("Sounds/eating_pill.wav");
}

}  // namespace dokkly
