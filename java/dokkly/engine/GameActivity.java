// The engine's activity class as the game sees it: the one static method it calls. This
// stand-in records the call (dokkly.platform.PlatformCalls) instead of opening a browser.
package dokkly.engine;

import dokkly.platform.PlatformCalls;

public final class GameActivity {
    private GameActivity() {}

    // Opens a web page; called on the render thread.
    public static void openURL(String url) { PlatformCalls.record("GameActivity", "openURL", url); }
}
