// AppDelegate: the application object the renderer natives create on the first nativeInit.
//
// Interim form: until the game's own launch sequence is in, it sets up the display and runs a
// small demonstration screen of coloured shapes, so the native entry points and the desktop
// program have something to start, draw and drive. The menu key ends it.
#pragma once

class AppDelegate {
public:
    // Sets up the display and runs the first screen. Always succeeds.
    bool applicationDidFinishLaunching();
    // The application went to the background: the director pauses.
    void applicationDidEnterBackground();
    // It came back: the director resumes.
    void applicationWillEnterForeground();
};
