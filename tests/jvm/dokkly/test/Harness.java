// Drives libdokkly.so the way an Android host does: the calling (main) thread is the render
// thread, which inits the renderer and draws every frame; a separate "ui" thread delivers
// touches, keys and lifecycle changes, as Android's UI thread does. Positions are window points
// from the lower-left corner, converted here to the pixels from the top-left corner that
// nativeTouch takes.
package dokkly.test;

import dokkly.engine.GameRenderer;
import dokkly.platform.HostSurface;
import dokkly.platform.PlatformCalls;
import dokkly.platform.ScriptPlayer;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;

final class Harness implements AutoCloseable, ScriptPlayer.Host {
    static final String RENDER_THREAD = "render";
    static final String UI_THREAD = "ui";
    static final int FRAMES_PER_SECOND = 60;

    final int width;
    final int height;
    private int framesDrawn = 0;
    private final List<Double> times = new ArrayList<>();
    private final ExecutorService ui =
        Executors.newSingleThreadExecutor(r -> new Thread(r, UI_THREAD));

    Harness(int width, int height) {
        this.width = width;
        this.height = height;
        Thread.currentThread().setName(RENDER_THREAD);
        GameRenderer.loadLibrary();
    }

    @Override
    public int width() {
        return width;
    }

    @Override
    public int height() {
        return height;
    }

    // The render thread loses the context (where the library has one of its own) and inits the
    // renderer again, as a phone back from the background does.
    @Override
    public void contextLost() {
        if (HostSurface.loseContext()) ++contextsLost;
        GameRenderer.nativeInit(width, height);
    }

    // Real context losses so far (the library's own context destroyed and made anew).
    int contextsLost = 0;

    // Where a script's `capture` saves the frame drawn last (name.png); null: nowhere.
    java.nio.file.Path captures = null;

    @Override
    public void capture(String name) {
        if (captures == null) return;
        String path = captures.resolve(name + ".png").toString();
        if (!HostSurface.saveFrame(path)) throw new AssertionError("capture " + path + " failed");
    }

    // nativeInit with this harness's size, then one frame so the first scene is running.
    void launch() {
        GameRenderer.nativeInit(width, height);
        frames(1);
    }

    @Override
    public void frames(int count) {
        for (int i = 0; i < count; ++i) {
            stamp();
            GameRenderer.nativeDrawFrame();
            ++framesDrawn;
            stamp();
        }
    }

    // Gives every call recorded since the last stamp the game time now: the frames drawn so far
    // times 1/60 s (so a call made during frame k, counting from 1, is at k/60 s, and one made by
    // nativeInit before any frame at 0), as the desktop program's trace counts it.
    void stamp() {
        int count = PlatformCalls.count();
        synchronized (times) {
            while (times.size() < count) times.add((double) framesDrawn / FRAMES_PER_SECOND);
        }
    }

    // The game time of each recorded call, by position (after stamp()).
    List<Double> callTimes() {
        stamp();
        synchronized (times) {
            return new ArrayList<>(times);
        }
    }

    void seconds(double s) { frames((int) Math.round(s * FRAMES_PER_SECOND)); }

    // Steps frames until a call recorded after `from` matches, at most `maxFrames`. Returns the
    // frames it took, or -1 when none matched.
    int framesUntil(int from, Predicate<PlatformCalls.Call> match, int maxFrames) {
        for (int i = 0; i <= maxFrames; ++i) {
            for (PlatformCalls.Call c : PlatformCalls.since(from)) {
                if (match.test(c)) return i;
            }
            if (i < maxFrames) frames(1);
        }
        return -1;
    }

    // Runs `r` on the ui thread and waits for it, so whatever it posts reaches the next frame.
    void onUi(Runnable r) {
        try {
            ui.submit(r).get(10, TimeUnit.SECONDS);
        } catch (Exception e) {
            throw new AssertionError("ui thread task failed: " + e, e);
        }
    }

    float pixelX(double pointX) { return (float) pointX; }

    float pixelY(double pointY) { return (float) (height - pointY); }

    // A tap from the ui thread: down, one frame, up, one frame.
    void tap(double x, double y) {
        touch(GameRenderer.TOUCH_DOWN, x, y);
        frames(1);
        touch(GameRenderer.TOUCH_UP, x, y);
        frames(1);
    }

    @Override
    public void touch(int action, double x, double y) {
        float px = pixelX(x), py = pixelY(y);
        onUi(() -> GameRenderer.nativeTouch(action, 0, px, py));
    }

    @Override
    public void key(int code) {
        onUi(() -> GameRenderer.nativeKey(code));
    }

    @Override
    public void pause() {
        onUi(GameRenderer::nativePause);
    }

    @Override
    public void resume() {
        onUi(GameRenderer::nativeResume);
    }

    // The title screen's play button: (0.4 W, 0.4 H) of the background, which fills the window.
    void tapPlay() { tap(0.4 * width, 0.4 * height); }

    static List<PlatformCalls.Call> calls() { return PlatformCalls.snapshot(); }

    @Override
    public void close() {
        ui.shutdownNow();
    }
}
