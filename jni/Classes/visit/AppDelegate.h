// AppDelegate: the application object. The renderer natives create it on the first nativeInit
// and call it when launch has finished and when the application goes to the background and
// comes back.
//
// Depends on: Director, FileUtils, random, the analytics bridge, the routing table (the title
// screen), KippoAdServiceX, SoundManager.
#pragma once

class AppDelegate {
public:
    // The launch sequence: seeds the random generator, sets the resource directory "Cross",
    // the content scale factor (1024 / frame height), no statistics, no depth test, frames of
    // 1/60 s; starts analytics, runs the title screen without a transition and starts the ad
    // mediation. Call after the director has its frame size. Always succeeds.
    bool applicationDidFinishLaunching();
    // Pauses the background music, then the director.
    void applicationDidEnterBackground();
    // Resumes the director, then the background music.
    void applicationWillEnterForeground();
};
