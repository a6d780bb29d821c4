// Plays a `dokkly` input script (desktop/scripts/*.dks, the language of the desktop program)
// through the natives of a real JVM, with the same timing as the desktop program: `wait S` is
// round(S x 60) frames, `tap` a down, one frame and an up, `drag` a down, STEPS evenly spaced
// moves (at least one frame each) and an up. Coordinates are window points from the lower-left
// corner, or percentages of the window. The host decides on which threads input arrives;
// reports come from a thread named "platform", as a platform side's would. `capture` is handed to
// the host (a JVM run has no screenshots of its own). `include FILE` plays another script there,
// FILE relative to the folder of the script that includes it (up to 8 deep).
package dokkly.platform;

import com.android.googleplayservices.GameCenter;
import com.vuzorizud.AdNetworks.AdsHandler;
import dokkly.engine.GameRenderer;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

public final class ScriptPlayer {
    // What a script acts on: the renderer natives, called on the threads the host chooses.
    // Coordinates are window points from the lower-left corner.
    public interface Host {
        int width();

        int height();

        void frames(int count);

        void touch(int action, double x, double y);

        void key(int keyCode);

        void pause();

        void resume();

        // The renderer's init again (the rendering context was recreated).
        void contextLost();

        default void capture(String name) {}
    }

    public static final int FRAMES_PER_SECOND = 60;

    private final Host h;

    public ScriptPlayer(Host host) { this.h = host; }

    // Plays every command of the file, up to its end or `quit`. A line it cannot read throws an
    // IllegalArgumentException naming the file and line; nothing after it is played.
    public void play(Path script) throws IOException, InterruptedException {
        playFile(script, 0);
    }

    private static final int MAX_INCLUDE_DEPTH = 8;

    // False once `quit` has been played.
    private boolean playFile(Path script, int depth) throws IOException, InterruptedException {
        List<String> lines = Files.readAllLines(script, StandardCharsets.UTF_8);
        for (int i = 0; i < lines.size(); ++i) {
            List<String> words = tokenize(lines.get(i));
            if (words.isEmpty()) continue;
            try {
                if (words.get(0).equals("include")) {
                    if (words.size() != 2) throw new IllegalArgumentException("include takes a file");
                    if (depth >= MAX_INCLUDE_DEPTH) {
                        throw new IllegalArgumentException("includes nest too deep");
                    }
                    Path included = script.toAbsolutePath().getParent().resolve(words.get(1));
                    if (!playFile(included.normalize(), depth + 1)) return false;
                } else if (!command(words)) {
                    return false;
                }
            } catch (RuntimeException | IOException e) {
                throw new IllegalArgumentException(
                    script + ":" + (i + 1) + ": " + e.getMessage(), e);
            }
        }
        return true;
    }

    private boolean command(List<String> w) throws InterruptedException {
        String word = w.get(0);
        switch (word) {
            case "wait":
                h.frames(frames(Double.parseDouble(w.get(1))));
                return true;
            case "tap":
                h.touch(GameRenderer.TOUCH_DOWN, x(w.get(1)), y(w.get(2)));
                h.frames(1);
                h.touch(GameRenderer.TOUCH_UP, x(w.get(1)), y(w.get(2)));
                return true;
            case "down":
                h.touch(GameRenderer.TOUCH_DOWN, x(w.get(1)), y(w.get(2)));
                return true;
            case "move":
                h.touch(GameRenderer.TOUCH_MOVE, x(w.get(1)), y(w.get(2)));
                return true;
            case "up":
                h.touch(GameRenderer.TOUCH_UP, x(w.get(1)), y(w.get(2)));
                return true;
            case "drag":
                drag(w);
                return true;
            case "key":
                h.key(w.get(1).equals("back") ? GameRenderer.KEY_BACK : GameRenderer.KEY_MENU);
                return true;
            case "background":
                h.pause();
                return true;
            case "foreground":
                h.resume();
                return true;
            case "context-lost":
                h.contextLost();
                return true;
            case "report":
                report(w.subList(1, w.size()));
                return true;
            case "capture":
                h.capture(w.get(1));
                return true;
            case "quit":
                return false;
            default:
                throw new IllegalArgumentException("unknown command " + word);
        }
    }

    private void drag(List<String> w) {
        double x1 = x(w.get(1)), y1 = y(w.get(2)), x2 = x(w.get(3)), y2 = y(w.get(4));
        int n = w.size() > 5 ? Integer.parseInt(w.get(5)) : 10;
        double seconds = w.size() > 6 ? Double.parseDouble(w.get(6)) : 0.5;
        long total = Math.max(n, frames(seconds));
        h.touch(GameRenderer.TOUCH_DOWN, x1, y1);
        long done = 0;
        for (int i = 1; i <= n; ++i) {
            // Move i comes after frame round(i x total / n).
            long due = (2L * i * total + n) / (2L * n);
            h.frames((int) (due - done));
            done = due;
            double f = (double) i / n;
            h.touch(GameRenderer.TOUCH_MOVE, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
        }
        h.touch(GameRenderer.TOUCH_UP, x2, y2);
    }

    private void report(List<String> a) throws InterruptedException {
        Runnable send;
        switch (a.get(0)) {
            case "interstitialReady":
                send = () -> AdsHandler.interstitialReady(Integer.parseInt(a.get(1)), a.get(2));
                break;
            case "interstitialFailedToLoad":
                send =
                    () -> AdsHandler.interstitialFailedToLoad(Integer.parseInt(a.get(1)), a.get(2));
                break;
            case "bannerLoaded":
                send = () -> AdsHandler.bannerLoaded(Integer.parseInt(a.get(1)));
                break;
            case "bannerFailedToLoad":
                send = () -> AdsHandler.bannerFailedToLoad(Integer.parseInt(a.get(1)));
                break;
            case "showNativeMessageBox":
                send = () -> AdsHandler.showNativeMessageBox(a.get(1), a.get(2));
                break;
            case "checkApplicationInstalled":
                send = () -> AdsHandler.checkApplicationInstalled(Integer.parseInt(a.get(1)));
                break;
            case "signInStatus":
                send = () -> AdsHandler.signInStatus(Integer.parseInt(a.get(1)));
                break;
            case "rewardUser":
                send = AdsHandler::rewardUser;
                break;
            case "cloudDataReceived":
                send = () -> GameCenter.cloudDataReceived(a.get(1));
                break;
            default:
                throw new IllegalArgumentException("report " + a.get(0) + " is not played here");
        }
        Thread platform = new Thread(send, "platform");
        platform.start();
        platform.join();
    }

    public static int frames(double seconds) {
        long f = Math.round(seconds * FRAMES_PER_SECOND);
        return f > 0 ? (int) Math.min(f, Integer.MAX_VALUE) : 0;
    }

    private double x(String text) { return coordinate(text, h.width()); }

    private double y(String text) { return coordinate(text, h.height()); }

    private static double coordinate(String text, int extent) {
        if (text.endsWith("%")) {
            return Double.parseDouble(text.substring(0, text.length() - 1)) / 100.0 * extent;
        }
        return Double.parseDouble(text);
    }

    // Words of a line: blanks separate, "..." quotes (with \" and \\), # outside quotes ends it.
    public static List<String> tokenize(String line) {
        List<String> out = new ArrayList<>();
        int i = 0;
        while (i < line.length()) {
            char c = line.charAt(i);
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                StringBuilder t = new StringBuilder();
                ++i;
                boolean closed = false;
                while (i < line.length()) {
                    char d = line.charAt(i++);
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d == '\\' && i < line.length()
                        && (line.charAt(i) == '"' || line.charAt(i) == '\\')) {
                        d = line.charAt(i++);
                    }
                    t.append(d);
                }
                if (!closed) throw new IllegalArgumentException("unterminated quoted text");
                out.add(t.toString());
            } else {
                int start = i;
                while (i < line.length() && " \t\r#".indexOf(line.charAt(i)) < 0) ++i;
                out.add(line.substring(start, i));
            }
        }
        return out;
    }
}
