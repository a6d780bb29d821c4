// AppDelegate: the application object. The renderer natives create it on the first nativeInit
// and call it when launch has finished and when the application goes to the background and
// comes back. Engine thread: the natives hold and release the sound themselves, at once on
// whichever thread the host pauses from, and post the director's part here.
//
// Depends on: Director, FileUtils, random, the analytics bridge, the routing table (the title
// screen), KippoAdServiceX.
#pragma once

class AppDelegate {
public:
    // The launch sequence: seeds the random generator, sets the resource directory "Cross",
    // the content scale factor (1024 / frame height), no statistics, no depth test, frames of
    // 1/60 s; starts analytics, runs the title screen without a transition and starts the ad
    // mediation. Call after the director has its frame size. Always succeeds.
    bool applicationDidFinishLaunching();
    // Pauses the director (the sound is held already: AudioEngine::enterBackground).
    void applicationDidEnterBackground();
    // Resumes the director (the sound goes on already: AudioEngine::enterForeground).
    void applicationWillEnterForeground();
};
