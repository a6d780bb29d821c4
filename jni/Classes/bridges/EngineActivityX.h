// EngineActivityX: the engine activity's own platform calls (class dokkly/engine/GameActivity).
#pragma once

class EngineActivityX {
public:
    // Opens the web page `url` in the browser. Does nothing when the Java method is missing.
    static void openURL(const char* url);
    // Tells the host that the game has ended, so it closes the activity. The natives call it
    // once, after the frame that ended the director. Does nothing when the Java method is
    // missing.
    static void finishGame();
};
