// The engine's activity class as the game sees it: the static methods it calls. This stand-in
// records each call (dokkly.platform.PlatformCalls) instead of opening a browser or closing an
// activity.
package dokkly.engine;

import dokkly.platform.PlatformCalls;

public final class GameActivity {
    private static volatile boolean finishing = false;

    private GameActivity() {}

    // Opens a web page; called on the render thread.
    public static void openURL(String url) { PlatformCalls.record("GameActivity", "openURL", url); }

    // The game has ended (the menu key, the quit dialog's yes): called once, on the render
    // thread, after the frame that ended it. An activity finishes here; the stand-in remembers
    // it, so a host loop can stop. Every native called after this is ignored by the library.
    public static void finishGame() {
        PlatformCalls.record("GameActivity", "finishGame");
        finishing = true;
    }

    // Whether finishGame has been called. Any thread.
    public static boolean isFinishing() { return finishing; }
}
