// The JVM tests: a real JVM loads libdokkly.so, drives it through its natives from several
// threads and checks every static call the game makes into the platform-side stand-ins.
//
// `JvmTests CASE` runs one case. The library keeps its state for the life of the process (the
// launch runs once), so every case runs in a fresh child JVM (`JvmTests --child CASE`); the
// parent reads the child's stderr, where the engine writes its log, and checks it: no JNI
// warnings (the child runs with -Xcheck:jni), no sanitizer reports, and whatever log lines the
// case expects. Markers the child prints to stderr ("@@name") tie log lines to moments of the
// run.
package dokkly.test;

import com.android.googleplayservices.GameCenter;
import com.vuzorizud.AdNetworks.AdsHandler;
import com.vuzorizud.AdNetworks.ChartboostBridge;
import dokkly.engine.GameActivity;
import dokkly.engine.GameRenderer;
import dokkly.platform.HostSurface;
import dokkly.platform.PlatformCalls;
import dokkly.platform.ScriptPlayer;
import java.io.BufferedReader;
import java.io.File;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.IntConsumer;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public final class JvmTests {
    interface Body {
        void run(Harness h) throws Exception;
    }

    interface LogCheck {
        void check(List<String> log);
    }

    // Runs in the parent before the child JVM starts; may add system properties for the child.
    interface ParentStep {
        void run(Map<String, String> childProperties) throws Exception;
    }

    private static final class Case {
        final Body body;
        final LogCheck logCheck;
        // Runs the child with the faulty platform side ahead of the regular one.
        final boolean faulty;
        final ParentStep before;

        Case(Body body, LogCheck logCheck) { this(body, logCheck, false, null); }

        Case(Body body, LogCheck logCheck, boolean faulty, ParentStep before) {
            this.body = body;
            this.logCheck = logCheck;
            this.faulty = faulty;
            this.before = before;
        }
    }

    static final int WIDTH = 768;
    static final int HEIGHT = 1024;
    static final String AH = "AdsHandler";
    static final String CB = "ChartboostBridge";
    static final String POSTED = "@@posted";
    static final String DRAWN = "@@drawn";

    private static final Map<String, Case> CASES = new LinkedHashMap<>();

    static {
        CASES.put(
            "launch_calls_in_order", new Case(JvmTests::launchCallsInOrder, JvmTests::launchLog));
        CASES.put("second_init_keeps_the_game",
            new Case(JvmTests::secondInitKeepsTheGame, JvmTests::secondInitLog));
        CASES.put("a_lost_context_brings_every_picture_back",
            new Case(JvmTests::lostContext, JvmTests::lostContextLog));
        CASES.put("the_stomach_darkness_survives_a_lost_context",
            new Case(JvmTests::stomachLostContext, null));
        CASES.put("play_button_opens_character_selection",
            new Case(JvmTests::playButton, JvmTests::playButtonLog));
        CASES.put("title_buttons_call_the_platform", new Case(JvmTests::titleButtons, null));
        CASES.put("back_key_asks_to_quit_and_leads_home",
            new Case(JvmTests::backKey, JvmTests::backKeyLog));
        CASES.put("pause_stops_input_until_resume", new Case(JvmTests::pauseResume, null));
        CASES.put("pause_from_the_ui_thread_silences_the_music_at_once",
            new Case(JvmTests::pauseSilencesAtOnce, JvmTests::pauseSilencesAtOnceLog));
        CASES.put("quit_dialog_yes_finishes_the_game",
            new Case(JvmTests::quitDialogYes, JvmTests::endedGameLog));
        CASES.put("menu_key_finishes_the_game", new Case(JvmTests::menuKey, JvmTests::endedGameLog));
        CASES.put("interstitials_show_on_later_visits", new Case(JvmTests::interstitials, null));
        CASES.put("reports_from_eight_threads_keep_their_order",
            new Case(JvmTests::reportsFromThreads, JvmTests::reportsFromThreadsLog));
        CASES.put("reports_reach_the_mediation", new Case(JvmTests::reports, JvmTests::reportsLog));
        CASES.put("every_bridge_method_exists_on_the_platform_side",
            new Case(JvmTests::bridgeMethodsExist, null));
        CASES.put(
            "random_input_from_several_threads_is_survived", new Case(JvmTests::randomInput, null));
        CASES.put("tour_script_plays_through_the_jvm", new Case(JvmTests::tourScript, null));
        CASES.put("same_calls_as_the_desktop_program",
            new Case(JvmTests::sameCallsAsDesktop, null, false, JvmTests::runDesktopProgram));
        CASES.put("faulty_platform_side_is_survived",
            new Case(JvmTests::faultyPlatform, JvmTests::faultyPlatformLog, true, null));
    }

    private JvmTests() {}

    public static void main(String[] args) throws Exception {
        if (args.length == 2 && args[0].equals("--child")) {
            System.exit(runChild(args[1]));
        }
        if (args.length != 1 || !CASES.containsKey(args[0])) {
            System.err.println("usage: JvmTests CASE; cases: " + CASES.keySet());
            System.exit(2);
        }
        System.exit(runParent(args[0]));
    }

    // ---- process plumbing ----

    private static int runChild(String name) {
        int[] size = size(System.getProperty("dokkly.size", WIDTH + "x" + HEIGHT));
        try (Harness h = new Harness(size[0], size[1])) {
            CASES.get(name).body.run(h);
            System.out.println(name + ": passed (" + PlatformCalls.count() + " platform calls)");
            return 0;
        } catch (Throwable t) {
            System.out.println(name + ": FAILED");
            t.printStackTrace(System.out);
            System.out.println("calls so far:\n" + Check.describe(PlatformCalls.snapshot()));
            return 1;
        }
    }

    private static int runParent(String name) throws Exception {
        String java =
            System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        String classPath = System.getProperty("java.class.path");
        if (CASES.get(name).faulty) {
            String faulty = System.getProperty("dokkly.faultyJar");
            if (faulty == null) {
                System.out.println(name + ": FAILED (no -Ddokkly.faultyJar given)");
                return 1;
            }
            classPath = faulty + File.pathSeparator + classPath;
        }
        // The child gets every dokkly.* property of the parent, and what the case's parent step
        // adds.
        Map<String, String> properties = new LinkedHashMap<>();
        for (String key : System.getProperties().stringPropertyNames()) {
            if (key.startsWith("dokkly.")) properties.put(key, System.getProperty(key));
        }
        Path scratch = Files.createTempDirectory("dokkly-jvm-");
        properties.put("dokkly.scratch", scratch.toString());
        try {
            if (CASES.get(name).before != null) CASES.get(name).before.run(properties);
        } catch (Exception | AssertionError e) {
            System.out.println(name + ": FAILED before the child JVM: " + e.getMessage());
            return 1;
        }
        List<String> command = new ArrayList<>(List.of(java, "-Xcheck:jni", "-Xmx256m",
            "-XX:+UseSerialGC", "-Djava.library.path=" + System.getProperty("java.library.path")));
        for (Map.Entry<String, String> p : properties.entrySet()) {
            command.add("-D" + p.getKey() + "=" + p.getValue());
        }
        command.addAll(List.of("-cp", classPath, JvmTests.class.getName(), "--child", name));
        Process child = new ProcessBuilder(command).start();
        // stderr carries the engine log and the markers; stdout the JVM's own JNI warnings and
        // the child's verdict. Both are echoed and kept.
        List<String> log = Collections.synchronizedList(new ArrayList<>());
        List<String> out = Collections.synchronizedList(new ArrayList<>());
        Thread errReader = echo(child.getErrorStream(), log, System.err);
        Thread outReader = echo(child.getInputStream(), out, System.out);
        // The whole case's time limit (CTest's own is a little longer).
        long limit = Long.getLong("dokkly.timeout", 150);
        if (!child.waitFor(limit, TimeUnit.SECONDS)) {
            child.destroyForcibly();
            System.out.println(name + ": FAILED (child JVM timed out)");
            return 1;
        }
        errReader.join();
        outReader.join();
        int code = child.exitValue();
        if (code != 0) {
            System.out.println(name + ": FAILED (child JVM exit code " + code + ")");
            return 1;
        }
        try {
            List<String> everything = new ArrayList<>(log);
            everything.addAll(out);
            checkCommonLog(everything, CASES.get(name).faulty);
            LogCheck check = CASES.get(name).logCheck;
            if (check != null) check.check(new ArrayList<>(log));
        } catch (AssertionError e) {
            System.out.println(name + ": FAILED in the log check: " + e.getMessage());
            return 1;
        }
        return 0;
    }

    // Copies the lines of `stream` into `lines` and onto `echo`, on a thread of its own.
    private static Thread echo(InputStream stream, List<String> lines, PrintStream echo) {
        Thread t = new Thread(() -> {
            try (BufferedReader r =
                     new BufferedReader(new InputStreamReader(stream, StandardCharsets.UTF_8))) {
                for (String line; (line = r.readLine()) != null;) {
                    lines.add(line);
                    echo.println(line);
                }
            } catch (Exception e) {
                lines.add("@@read failed: " + e);
            }
        });
        t.start();
        return t;
    }

    // What no run may log: JNI misuse found by -Xcheck:jni, sanitizer reports, or anything that
    // looks like the Chartboost signature (40 hexadecimal digits), which is a secret. With the
    // regular stand-ins, every static method the game looks up must be found: a "not found" means
    // the game and the platform side disagree on a class, name or signature.
    private static void checkCommonLog(List<String> log, boolean faulty) {
        Pattern signature = Pattern.compile("(?i)(?<![0-9a-f])[0-9a-f]{40}(?![0-9a-f])");
        Pattern lookupFailed = Pattern.compile("JNI: (class|static method) .* not found.*");
        for (String line : log) {
            Check.isTrue(!line.contains("WARNING in native method")
                    && !line.startsWith("WARNING: JNI")
                    && !line.contains("FATAL ERROR in native method"),
                "JNI check: " + line);
            Check.isTrue(!line.contains("AddressSanitizer") && !line.contains("runtime error:")
                    && !line.contains("LeakSanitizer"),
                "sanitizer: " + line);
            Check.isTrue(
                !signature.matcher(line).find(), "a secret-like value was logged: " + line);
            Check.isTrue(faulty || !lookupFailed.matcher(line).matches(),
                "the platform side lacks what the game calls: " + line);
        }
    }

    // The log lines between the markers `from` and `to` (both must be there, in that order).
    static List<String> between(List<String> log, String from, String to) {
        int a = log.indexOf(from), b = log.indexOf(to);
        Check.isTrue(a >= 0 && b > a, "markers " + from + " and " + to + " in the log");
        return log.subList(a + 1, b);
    }

    // `expected` occur in `lines` in this order (other lines may come between).
    static void inOrder(List<String> lines, String what, String... expected) {
        int at = 0;
        for (String line : lines) {
            if (at < expected.length && line.equals(expected[at])) ++at;
        }
        Check.isTrue(at == expected.length,
            what + ": missing log line \"" + (at < expected.length ? expected[at] : "") + "\"");
    }

    static void runOnThreads(int count, String namePrefix, IntConsumer work)
        throws InterruptedException {
        runOnThreads(count, namePrefix, work, null);
    }

    // Runs `work(i)` on `count` new threads that start together, and `meanwhile` over and over on
    // the calling thread until all of them have finished. A failure on any thread fails the call.
    static void runOnThreads(int count, String namePrefix, IntConsumer work, Runnable meanwhile)
        throws InterruptedException {
        CyclicBarrier start = new CyclicBarrier(count);
        List<Throwable> failures = Collections.synchronizedList(new ArrayList<>());
        List<Thread> threads = new ArrayList<>();
        for (int i = 0; i < count; ++i) {
            final int index = i;
            Thread t = new Thread(() -> {
                try {
                    start.await();
                    work.accept(index);
                } catch (Throwable e) {
                    failures.add(e);
                }
            }, namePrefix + i);
            threads.add(t);
            t.start();
        }
        for (Thread t : threads) {
            while (t.isAlive()) {
                if (meanwhile != null) {
                    meanwhile.run();
                } else {
                    t.join();
                }
            }
        }
        if (!failures.isEmpty())
            throw new AssertionError("a platform thread failed", failures.get(0));
    }

    // ---- cases ----

    static final Pattern TRACKING_ID = Pattern.compile("UA-\\d{8}-\\d{2}");
    static final Pattern ADMOB_UNIT = Pattern.compile("ca-app-pub-\\d{16}/\\d{10}");
    static final Pattern CB_APP_ID = Pattern.compile("[0-9a-fA-F]{24}");
    static final Pattern CB_SIGNATURE = Pattern.compile("[0-9a-fA-F]{40}");

    // Launch: analytics start, the title screen's name, then the ad mediation's requests.
    static void launchCallsInOrder(Harness h) {
        // Before the renderer exists a frame does nothing, and a surface without size is refused.
        GameRenderer.nativeDrawFrame();
        GameRenderer.nativeInit(0, HEIGHT);
        h.frames(2);
        Check.equal(0, PlatformCalls.count(), "calls before a real nativeInit");

        h.launch();
        h.seconds(2);
        List<PlatformCalls.Call> calls = Harness.calls();
        Check.sequence(calls, "launch", Check.call(AH, "GAStartServices", TRACKING_ID),
            Check.screen("Home Screen"),
            Check.event("Monetization", "Ad Requested", "Banner_Requested_AdMob"),
            Check.call(AH, "adMobInitializeBanner", ADMOB_UNIT),
            Check.event("Monetization v2", "Ad Requested", "Interstitial Chartboost game_start"),
            Check.call(CB, "setAppId", CB_APP_ID), Check.call(CB, "setAppSignature", CB_SIGNATURE),
            Check.call(CB, "install"), Check.call(CB, "cacheInterstitial", "cb_rev_loop"),
            Check.event("Monetization v2", "Ad Requested", "Interstitial DriverDigital game_start"),
            Check.call(AH, "cacheDigitalVideoAds"),
            Check.event("Cross Promotion", "Ad Requested", "Interstitial Chartboost game_end"),
            Check.call(CB, "setAppId", CB_APP_ID), Check.call(CB, "setAppSignature", CB_SIGNATURE),
            Check.call(CB, "install"), Check.call(CB, "cacheInterstitial", "cb_end_loop"),
            Check.event("Cross Promotion", "Ad Requested", "Interstitial DriverDigital game_end"),
            Check.call(AH, "cacheDigitalVideoAds"), Check.call(CB, "cacheMoreApps"));
        Check.onRenderThread(calls);
    }

    static void launchLog(List<String> log) {
        inOrder(log, "refused size", "nativeInit: frame size 0 x 1024 refused");
    }

    // A second nativeInit (the context was recreated, here on a new render thread, as Android
    // does) neither relaunches nor replaces the title screen; frames then run on the new thread.
    static void secondInitKeepsTheGame(Harness h) throws Exception {
        h.launch();
        h.frames(10);
        int before = PlatformCalls.count();
        Throwable[] failure = new Throwable[1];
        Thread render2 = new Thread(() -> {
            try {
                GameRenderer.nativeInit(WIDTH, HEIGHT);
                h.frames(30);
                // A surface of another size keeps the game's frame.
                GameRenderer.nativeInit(HEIGHT, WIDTH);
                h.frames(5);
                Check.sequence(PlatformCalls.since(before), "after the second nativeInit");
                h.tapPlay();
                Check.isTrue(h.framesUntil(before, Check.screen("Character Selection"), 90) >= 0,
                    "the title screen still takes the play button");
            } catch (Throwable t) {
                failure[0] = t;
            }
        }, "render2");
        render2.start();
        render2.join();
        if (failure[0] != null) throw new AssertionError(failure[0].getMessage(), failure[0]);
        List<PlatformCalls.Call> after = PlatformCalls.since(before);
        Check.sequence(after, "play after the second init",
            Check.event("Game_Play", "Button", "Play"), Check.screen("Character Selection"));
        for (PlatformCalls.Call c : after) Check.equal("render2", c.thread, c + " thread");
        Check.once(
            Harness.calls(), Check.call(AH, "GAStartServices", TRACKING_ID), "analytics start");
    }

    // The library draws with OpenGL ES in a context of its own; the context is destroyed and a
    // new one made, as a phone does to an app in the background, and nativeInit runs again: the
    // frame after it is the frame before, pixel for pixel (the game is paused, so nothing moves),
    // on the title screen and in the middle of a cross-fade (a render target). Then the game goes
    // on.
    static void lostContext(Harness h) throws Exception {
        h.launch();
        h.frames(60);
        Check.isTrue(HostSurface.drawsWithGles(), "the library draws with OpenGL ES 2");
        java.nio.file.Path dir = java.nio.file.Files.createTempDirectory("dokkly-lost-context");
        for (String moment : new String[] {"title", "cross-fade"}) {
            if (moment.equals("cross-fade")) {
                GameRenderer.nativeResume();
                h.tapPlay();
                h.frames(12);
            }
            GameRenderer.nativePause();
            h.frames(2);
            java.nio.file.Path before = dir.resolve(moment + "-before.png");
            java.nio.file.Path after = dir.resolve(moment + "-after.png");
            Check.isTrue(HostSurface.saveFrame(before.toString()), "the frame before");
            Check.isTrue(HostSurface.loseContext(), "the context was lost");
            GameRenderer.nativeInit(WIDTH, HEIGHT);
            h.frames(1);
            Check.isTrue(HostSurface.saveFrame(after.toString()), "the frame after");
            Check.isTrue(java.util.Arrays.equals(java.nio.file.Files.readAllBytes(before),
                             java.nio.file.Files.readAllBytes(after)),
                moment + ": the frame after the lost context is the frame before it");
        }
        GameRenderer.nativeResume();
        h.frames(120);
        Check.isTrue(HostSurface.drawsWithGles(), "still drawing with OpenGL ES 2");
    }

    // The way to the board and the stomach hunt by touch (the e2e scripts), with a real context
    // loss in the middle of the hunt: the darkness, a render texture drawn into at every move of
    // the torch, comes back as it was. Outside the torch's light (a disk of 170 design points
    // round the hole at 40 %, 70 %, where the bacterium under it may move) the frame after the
    // loss is the frame before it; and the hunt goes on to the board.
    static void stomachLostContext(Harness h) throws Exception {
        h.launch();
        Check.isTrue(HostSurface.drawsWithGles(), "the library draws with OpenGL ES 2");
        h.captures = Files.createTempDirectory("dokkly-stomach");
        Path e2e = script("tour.dks").getParent().resolve("../../tests/e2e");
        ScriptPlayer player = new ScriptPlayer(h);
        player.play(e2e.resolve("to_the_board.dks"));
        player.play(e2e.resolve("visit_stomach.dks"));
        Check.equal(1, h.contextsLost, "real context losses");
        java.awt.image.BufferedImage before = javax.imageio.ImageIO.read(
            h.captures.resolve("20-before-context-lost.png").toFile());
        java.awt.image.BufferedImage after = javax.imageio.ImageIO.read(
            h.captures.resolve("21-after-context-lost.png").toFile());
        Check.isTrue(before != null && after != null, "both frames saved");
        Check.equal(h.width, before.getWidth(), "frame width");
        Check.equal(h.height, after.getHeight(), "frame height");
        double cx = 0.4 * h.width, cy = 0.3 * h.height, r = 170.0 * h.height / 1024;
        int differOutside = 0, differInside = 0;
        for (int y = 0; y < h.height; ++y) {
            for (int x = 0; x < h.width; ++x) {
                boolean lit = (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
                if (before.getRGB(x, y) == after.getRGB(x, y)) continue;
                if (lit) ++differInside; else ++differOutside;
            }
        }
        Check.equal(0, differOutside, "pixels outside the torch that differ after the loss");
        // Dark, with the light: neither the stomach uncovered nor all black.
        int dark = 0;
        for (int y = 0; y < h.height; ++y) {
            for (int x = 0; x < h.width; ++x) {
                int rgb = after.getRGB(x, y);
                dark += ((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255) < 90 ? 1 : 0;
            }
        }
        Check.isTrue(dark > h.width * h.height / 2 && dark < h.width * h.height * 95 / 100,
            "the frame after the loss is mostly dark with the torch's light: " + dark);
        Check.equal("Status Screen", screenNames(Harness.calls()).get(
            screenNames(Harness.calls()).size() - 1), "the last screen");
    }

    static void lostContextLog(List<String> log) {
        inOrder(log, "drawing",
            "nativeInit: drawing with OpenGL ES 2 in a surfaceless context of its own");
    }

    // Touches from the ui thread press the play button at (0.4 W, 0.4 H); a cancelled press and
    // touches the library refuses do nothing.
    static void playButton(Harness h) {
        h.launch();
        h.frames(30);
        int before = PlatformCalls.count();
        double x = 0.4 * WIDTH, y = 0.4 * HEIGHT;
        h.touch(GameRenderer.TOUCH_DOWN, x, y);
        h.frames(1);
        h.touch(GameRenderer.TOUCH_CANCEL, x, y);
        h.frames(2);
        h.onUi(() -> {
            GameRenderer.nativeTouch(7, 0, h.pixelX(x), h.pixelY(y));
            GameRenderer.nativeTouch(GameRenderer.TOUCH_DOWN, 0, Float.NaN, h.pixelY(y));
        });
        h.frames(2);
        h.touch(GameRenderer.TOUCH_UP, x, y);
        h.frames(10);
        Check.sequence(PlatformCalls.since(before), "cancelled and refused touches");

        h.tapPlay();
        Check.isTrue(h.framesUntil(before, Check.screen("Character Selection"), 90) >= 0,
            "Character Selection after the play button");
        // The 1 s flip, then the new screen runs; its first visit asks for no interstitial.
        h.seconds(2.5);
        List<PlatformCalls.Call> calls = PlatformCalls.since(before);
        Check.sequence(calls, "play", Check.event("Game_Play", "Button", "Play"),
            Check.screen("Character Selection"));
        Check.onRenderThread(calls);
    }

    // More games shows the more-apps page; for parents opens the privacy page.
    static void titleButtons(Harness h) {
        h.launch();
        h.frames(30);
        int before = PlatformCalls.count();
        h.tap(0.65 * WIDTH, 0.15 * HEIGHT);
        h.frames(5);
        List<PlatformCalls.Call> more = PlatformCalls.since(before);
        Check.equal(2, more.size(), "calls of the more games button:\n" + Check.describe(more));
        Check.once(more, Check.event("Networking", "Share", "More"), "more games event");
        Check.once(more, Check.call(CB, "showMoreApps"), "more-apps page");

        before = PlatformCalls.count();
        h.tap(0.2 * WIDTH, 0.15 * HEIGHT);
        h.frames(5);
        List<PlatformCalls.Call> parents = PlatformCalls.since(before);
        Check.equal(
            2, parents.size(), "calls of the for parents button:\n" + Check.describe(parents));
        Check.once(
            parents, Check.event("Game_Play", "Button", "PrivacyPolicy"), "for parents event");
        Check.once(parents, Check.call("GameActivity", "openURL", Pattern.compile("https?://\\S+")),
            "privacy page opened");
        Check.onRenderThread(Harness.calls());
    }

    // Back on the title screen opens the quit dialog, which holds the title's buttons until its
    // no button closes it; back on the character selection leads home through a 1 s fade.
    static void backKey(Harness h) {
        h.launch();
        h.frames(30);
        int before = PlatformCalls.count();
        h.key(GameRenderer.KEY_BACK);
        h.frames(60);
        h.key(GameRenderer.KEY_BACK);
        h.frames(10);
        h.tapPlay();
        h.frames(10);
        Check.sequence(PlatformCalls.since(before), "while the quit dialog is up");

        // The no button: (0.3 w, 0.25 h) of the panel, which is 0.7 W by 0.4 W (W the window
        // width) and centred in the window.
        double panelW = 0.7 * WIDTH, panelH = 0.4 * WIDTH;
        h.tap(WIDTH / 2.0 - panelW / 2 + 0.3 * panelW, HEIGHT / 2.0 - panelH / 2 + 0.25 * panelH);
        h.frames(30);
        h.tapPlay();
        Check.isTrue(h.framesUntil(before, Check.screen("Character Selection"), 90) >= 0,
            "play works again after the dialog's no button");
        h.seconds(1.5);

        before = PlatformCalls.count();
        h.key(GameRenderer.KEY_BACK);
        Check.isTrue(h.framesUntil(before, Check.screen("Home Screen"), 120) >= 0,
            "back on Character Selection leads home");
        h.seconds(1.5);
        // Codes other than back and menu are ignored.
        h.key(66);
        h.frames(5);
        List<PlatformCalls.Call> calls = PlatformCalls.since(before);
        Check.sequence(calls, "back from Character Selection", Check.screen("Home Screen"));
        Check.onRenderThread(Harness.calls());
    }

    // While the application is in the background no touch reaches the game.
    static void pauseResume(Harness h) {
        h.launch();
        h.frames(30);
        int before = PlatformCalls.count();
        h.pause();
        h.frames(2);
        h.tapPlay();
        h.seconds(1);
        Check.sequence(PlatformCalls.since(before), "taps in the background");
        h.resume();
        h.frames(2);
        h.tapPlay();
        Check.isTrue(h.framesUntil(before, Check.screen("Character Selection"), 90) >= 0,
            "play after resume");
        Check.once(
            PlatformCalls.since(before), Check.event("Game_Play", "Button", "Play"), "play event");
    }

    // The quit dialog's yes button: (0.75 w, 0.25 h) of the panel, which is 0.7 W by 0.4 W and
    // centred in the window. It shrinks away in 0.25 s, then the game ends.
    static void quitDialogYes(Harness h) throws Exception {
        h.launch();
        h.frames(30);
        int before = PlatformCalls.count();
        h.key(GameRenderer.KEY_BACK);
        h.seconds(1);
        double panelW = 0.7 * WIDTH, panelH = 0.4 * WIDTH;
        h.tap(WIDTH / 2.0 - panelW / 2 + 0.75 * panelW, HEIGHT / 2.0 - panelH / 2 + 0.25 * panelH);
        gameFinishes(h, before, 30);
    }

    // The menu key ends the game in the frame that takes it.
    static void menuKey(Harness h) throws Exception {
        h.launch();
        h.frames(30);
        int before = PlatformCalls.count();
        h.key(GameRenderer.KEY_MENU);
        gameFinishes(h, before, 1);
    }

    static final String AFTER_THE_END = "@@after-the-end";
    static final String[] IGNORED_AFTER_THE_END = {"nativeDrawFrame", "nativeTouch", "nativeKey",
        "nativePause", "nativeResume", "nativeInit", "AdsHandler.interstitialReady",
        "AdsHandler.bannerLoaded", "ChartboostBridge.shouldDisplayInterstitial",
        "ChartboostBridge.didCacheInterstitial"};

    // Within `maxFrames` frames the game calls GameActivity.finishGame, once and on the render
    // thread, and nothing else since `before`. Then every native, twice over and from the
    // threads a host uses, finds the game ended: no frame runs, nothing reaches the platform
    // side, a question of the Chartboost kit is answered no (the log check sees one line each).
    static void gameFinishes(Harness h, int before, int maxFrames) throws Exception {
        Check.isTrue(h.framesUntil(before, Check.call("GameActivity", "finishGame"), maxFrames) >= 0,
            "finishGame within " + maxFrames + " frames");
        Check.isTrue(GameActivity.isFinishing(), "the activity is finishing");
        int ended = PlatformCalls.count();
        System.err.println(AFTER_THE_END);
        for (int round = 0; round < 2; ++round) {
            h.frames(30);
            h.tapPlay();
            h.key(GameRenderer.KEY_BACK);
            h.key(GameRenderer.KEY_MENU);
            h.pause();
            h.resume();
            GameRenderer.nativeInit(h.width, h.height);
            runOnThreads(1, "platform-", i -> {
                AdsHandler.interstitialReady(6, "game_start");
                AdsHandler.bannerLoaded(8);
                Check.isTrue(!ChartboostBridge.shouldDisplayInterstitial("cb_rev_loop"),
                    "no interstitial for an ended game");
                ChartboostBridge.didCacheInterstitial("cb_rev_loop");
            });
        }
        h.frames(10);
        List<PlatformCalls.Call> calls = PlatformCalls.since(before);
        Check.sequence(calls, "calls from the end on", Check.call("GameActivity", "finishGame"));
        Check.equal(ended, PlatformCalls.count(), "calls after finishGame");
        Check.onRenderThread(calls);
    }

    // After the end, each native the case called logged that it was ignored, exactly once, and
    // nothing of the game ran (no mediation line, no frame's work).
    static void endedGameLog(List<String> log) {
        int from = log.indexOf(AFTER_THE_END);
        Check.isTrue(from >= 0, "marker " + AFTER_THE_END);
        List<String> after = log.subList(from + 1, log.size());
        for (String native_ : IGNORED_AFTER_THE_END) {
            String line = native_ + ": the game has ended; ignored";
            Check.equal(1, Collections.frequency(after, line), "log lines \"" + line + "\"");
        }
        for (String line : after) {
            Check.isTrue(!line.startsWith("Kippo Ad Services"), "the mediation ran: " + line);
        }
    }

    static final String PAUSING = "@@pausing";
    static final String PAUSED = "@@paused";
    static final String RESUMING = "@@resuming";
    static final String RESUMED = "@@resumed";

    // The ui thread sends the application to the background and the render thread draws no
    // frame after it, as an Android host does when its surface goes: the title screen's music is
    // paused before nativePause returns (the audio engine's log line reads the device's state).
    // Coming back from the ui thread, the music plays again at once, and the game at the next
    // frame.
    static void pauseSilencesAtOnce(Harness h) throws Exception {
        h.launch();
        h.frames(30);
        System.err.println(PAUSING);
        h.pause();
        System.err.println(PAUSED);
        Thread.sleep(300);
        System.err.println(RESUMING);
        h.resume();
        System.err.println(RESUMED);
        int before = PlatformCalls.count();
        h.tapPlay();
        Check.isTrue(h.framesUntil(before, Check.screen("Character Selection"), 90) >= 0,
            "play after the resume");
    }

    static void pauseSilencesAtOnceLog(List<String> log) {
        Check.equal(List.of("Audio: background: music paused, 0 effects held"),
            between(log, PAUSING, PAUSED), "log of the pause");
        Check.equal(List.of(), between(log, PAUSED, RESUMING), "log while in the background");
        Check.equal(List.of("Audio: foreground: music playing, 0 effects go on"),
            between(log, RESUMING, RESUMED), "log of the resume");
    }

    static void visitCharacterSelection(Harness h, int before) {
        h.tapPlay();
        Check.isTrue(h.framesUntil(before, Check.screen("Character Selection"), 90) >= 0,
            "Character Selection opened");
    }

    static void backHome(Harness h) {
        int before = PlatformCalls.count();
        h.key(GameRenderer.KEY_BACK);
        Check.isTrue(h.framesUntil(before, Check.screen("Home Screen"), 120) >= 0, "back home");
        h.seconds(1.2);
    }

    static final String SHOW_EVENT_CB = "Interstitial Chartboost game_start";
    static final String SHOW_EVENT_DD = "Interstitial DriverDigital game_start";

    // Ready reports from two platform threads; the first visit shows nothing, the second shows
    // Chartboost 1.5 s after the screen opens, the third DriverDigital (its 1.5 s wait frozen while
    // in the background), the fourth nothing. Every show comes on the render thread.
    static void interstitials(Harness h) throws Exception {
        h.launch();
        h.frames(10);
        runOnThreads(2, "ads-", i -> AdsHandler.interstitialReady(i == 0 ? 17 : 6, "game_start"));
        h.frames(2);

        int before = PlatformCalls.count();
        visitCharacterSelection(h, before);
        h.seconds(3);
        Check.sequence(PlatformCalls.since(before), "first visit",
            Check.event("Game_Play", "Button", "Play"), Check.screen("Character Selection"));
        backHome(h);

        // Second visit: not before 1.5 s, then Chartboost.
        before = PlatformCalls.count();
        visitCharacterSelection(h, before);
        h.seconds(1.3);
        Check.none(PlatformCalls.since(before), Check.call(CB, "showInterstitial", "cb_rev_loop"),
            "a show before 1.5 s");
        Check.isTrue(
            h.framesUntil(before, Check.call(CB, "showInterstitial", "cb_rev_loop"), 30) >= 0,
            "Chartboost shown 1.5 s into the second visit");
        h.seconds(1);
        Check.sequence(PlatformCalls.since(before), "second visit",
            Check.event("Game_Play", "Button", "Play"), Check.screen("Character Selection"),
            Check.call(CB, "showInterstitial", "cb_rev_loop"),
            Check.event("Monetization v2", "Ad Show Call", SHOW_EVENT_CB));
        backHome(h);

        // Third visit, half a second in, goes to the background for 5 s.
        before = PlatformCalls.count();
        visitCharacterSelection(h, before);
        h.seconds(0.5);
        h.pause();
        h.seconds(5);
        Check.none(PlatformCalls.since(before), Check.call(AH, "presentDigitalVideoAds"),
            "a show while in the background");
        h.resume();
        h.seconds(0.75);
        Check.none(PlatformCalls.since(before), Check.call(AH, "presentDigitalVideoAds"),
            "a show before 1.5 s of running time");
        Check.isTrue(h.framesUntil(before, Check.call(AH, "presentDigitalVideoAds"), 30) >= 0,
            "DriverDigital shown on the third visit");
        h.seconds(1);
        Check.sequence(PlatformCalls.since(before), "third visit",
            Check.event("Game_Play", "Button", "Play"), Check.screen("Character Selection"),
            Check.call(AH, "presentDigitalVideoAds"),
            Check.event("Monetization v2", "Ad Show Call", SHOW_EVENT_DD));
        backHome(h);

        // Nothing is ready any more.
        before = PlatformCalls.count();
        visitCharacterSelection(h, before);
        h.seconds(3);
        Check.sequence(PlatformCalls.since(before), "fourth visit",
            Check.event("Game_Play", "Button", "Play"), Check.screen("Character Selection"));
        Check.onRenderThread(Harness.calls());
    }

    static final int THREADS = 8;
    static final int REPORTS_PER_THREAD = 40;
    static final String CONCURRENT = "@@concurrent";
    static final String CONCURRENT_DRAWN = "@@concurrent-drawn";

    // Eight platform threads at once, each alternating ready and failure reports for network 7
    // (AdColony, in no priority list) with placements naming the round, the thread and the
    // report's number: first while the render thread waits, then while it draws frames.
    static void reportsFromThreads(Harness h) throws Exception {
        h.launch();
        h.frames(2);
        int before = PlatformCalls.count();
        runOnThreads(THREADS, "platform-", i -> sendReports("t", i, 0, REPORTS_PER_THREAD));
        System.err.println(POSTED);
        h.frames(1);
        System.err.println(DRAWN);

        System.err.println(CONCURRENT);
        // Each thread sends half its reports, waits until the render thread has drawn frames
        // since the round began, then sends the rest: posting and draining overlap.
        AtomicInteger framesDrawn = new AtomicInteger();
        runOnThreads(THREADS, "platform-",
            i
            -> {
                sendReports("u", i, 0, REPORTS_PER_THREAD / 2);
                long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
                while (framesDrawn.get() < 3) {
                    if (System.nanoTime() > deadline) throw new AssertionError("no frames drawn");
                    Thread.onSpinWait();
                }
                sendReports("u", i, REPORTS_PER_THREAD / 2, REPORTS_PER_THREAD);
            },
            () -> {
                h.frames(1);
                framesDrawn.incrementAndGet();
            });
        h.frames(1);
        System.err.println(CONCURRENT_DRAWN);
        h.frames(5);
        Check.sequence(PlatformCalls.since(before), "reports for a network in no list");
    }

    static void sendReports(String round, int thread, int from, int to) {
        for (int k = from; k < to; ++k) {
            String placement = round + thread + "-" + k;
            if (k % 2 == 0) {
                AdsHandler.interstitialReady(7, placement);
            } else {
                AdsHandler.interstitialFailedToLoad(7, placement);
            }
        }
    }

    static final Pattern REPORT_LINE = Pattern.compile(
        "Kippo Ad Services \\| Ad Type: Interstistial \\| Method: (Ready|Failed to Load) "
        + "\\| Network: AdColony \\| Placement: ([tu])(\\d+)-(\\d+)");

    // The first round was handled during the one frame after all of it was posted (so on the
    // render thread, not on the reporting threads); in both rounds every report arrived once and
    // each thread's reports in the order it sent them.
    static void reportsFromThreadsLog(List<String> log) {
        int posted = log.indexOf(POSTED);
        Check.isTrue(posted >= 0, "marker " + POSTED);
        for (String line : log.subList(0, posted)) {
            Check.isTrue(!REPORT_LINE.matcher(line).matches(), "handled before the frame: " + line);
        }
        checkRound(between(log, POSTED, DRAWN), "t");
        checkRound(between(log, CONCURRENT, CONCURRENT_DRAWN), "u");
    }

    static void checkRound(List<String> lines, String round) {
        int[] next = new int[THREADS];
        int total = 0;
        for (String line : lines) {
            Matcher m = REPORT_LINE.matcher(line);
            if (!m.matches()) continue;
            Check.equal(round, m.group(2), "round of " + line);
            int thread = Integer.parseInt(m.group(3)), k = Integer.parseInt(m.group(4));
            Check.isTrue(thread < THREADS, "thread index in " + line);
            Check.equal(next[thread], k, "order of thread " + thread + "'s reports");
            Check.equal(k % 2 == 0 ? "Ready" : "Failed to Load", m.group(1), "kind of " + line);
            ++next[thread];
            ++total;
        }
        Check.equal(THREADS * REPORTS_PER_THREAD, total, "reports of round " + round + " handled");
    }

    // Every other native reaches the mediation (seen through its log lines) or is answered at
    // once; null texts are refused or shown as nothing; none of it calls the platform.
    static void reports(Harness h) throws Exception {
        h.launch();
        h.frames(2);
        int before = PlatformCalls.count();
        runOnThreads(2, "kit-", i -> {
            Check.isTrue(ChartboostBridge.shouldRequestInterstitial("cb_rev_loop"),
                "shouldRequestInterstitial");
            Check.isTrue(
                ChartboostBridge.shouldDisplayInterstitial(null), "shouldDisplayInterstitial");
            Check.isTrue(
                ChartboostBridge.shouldDisplayLoadingViewForMoreApps(), "shouldDisplayLoadingView");
            Check.isTrue(ChartboostBridge.shouldRequestMoreApps(), "shouldRequestMoreApps");
            Check.isTrue(ChartboostBridge.shouldDisplayMoreApps(), "shouldDisplayMoreApps");
            ChartboostBridge.didCacheInterstitial("cb_rev_loop");
            ChartboostBridge.didFailToLoadInterstitial("cb_end_loop");
            ChartboostBridge.didDismissInterstitial(null);
            ChartboostBridge.didCloseInterstitial("cb_rev_loop");
            ChartboostBridge.didClickInterstitial("cb_rev_loop");
            ChartboostBridge.didFailToLoadMoreApps();
            ChartboostBridge.didDismissMoreApps();
            ChartboostBridge.didCloseMoreApps();
            ChartboostBridge.didClickMoreApps();
            GameCenter.cloudDataReceived(i == 0 ? "{\"saved\":1}" : null);
        });
        AdsHandler.interstitialReady(6, null);
        AdsHandler.interstitialFailedToLoad(6, null);
        AdsHandler.showNativeMessageBox(null, "no title");
        AdsHandler.showNativeMessageBox("Title", "Message é");
        for (int status : new int[] {0, 1, 2, 9}) AdsHandler.signInStatus(status);
        AdsHandler.checkApplicationInstalled(1);
        AdsHandler.checkApplicationInstalled(0);
        AdsHandler.rewardUser();
        AdsHandler.bannerLoaded(8);
        AdsHandler.bannerFailedToLoad(3);
        System.err.println(POSTED);
        h.frames(1);
        System.err.println(DRAWN);
        h.frames(5);
        Check.sequence(PlatformCalls.since(before), "reports that call nothing");
    }

    static void reportsLog(List<String> log) {
        int posted = log.indexOf(POSTED);
        Check.isTrue(posted >= 0, "marker " + POSTED);
        inOrder(log.subList(0, posted), "refused on the calling thread",
            "AdsHandler.interstitialReady: no placement given, report dropped",
            "AdsHandler.interstitialFailedToLoad: no placement given, report dropped");
        List<String> frame = between(log, POSTED, DRAWN);
        inOrder(frame, "reports in the frame", "message box: Title: Message é",
            "GPS>> status connected", "GPS>> status failed", "GPS>> status suspended",
            "isAppInstalled TRUE!", "isAppInstalled called!", "isAppInstalled FALSE!",
            "isAppInstalled called!", "Reward Called!");
        for (String line : log) {
            Check.isTrue(!line.contains("no title"), "a message box without a title: " + line);
        }
    }

    // Without GASendEvent, and with a GASendScreenMeasure that throws, the game goes on: every
    // other launch call is made, and the play button still leads to the character selection.
    static void faultyPlatform(Harness h) {
        h.launch();
        h.frames(30);
        List<PlatformCalls.Call> launch = Harness.calls();
        Check.sequence(launch, "launch without events",
            Check.call(AH, "GAStartServices", TRACKING_ID), Check.screen("Home Screen"),
            Check.call(AH, "adMobInitializeBanner", ADMOB_UNIT),
            Check.call(CB, "setAppId", CB_APP_ID), Check.call(CB, "setAppSignature", CB_SIGNATURE),
            Check.call(CB, "install"), Check.call(CB, "cacheInterstitial", "cb_rev_loop"),
            Check.call(AH, "cacheDigitalVideoAds"), Check.call(CB, "setAppId", CB_APP_ID),
            Check.call(CB, "setAppSignature", CB_SIGNATURE), Check.call(CB, "install"),
            Check.call(CB, "cacheInterstitial", "cb_end_loop"),
            Check.call(AH, "cacheDigitalVideoAds"), Check.call(CB, "cacheMoreApps"));
        int before = PlatformCalls.count();
        h.tapPlay();
        Check.isTrue(h.framesUntil(before, Check.screen("Character Selection"), 90) >= 0,
            "Character Selection without analytics events");
        h.seconds(1.5);
        Check.sequence(PlatformCalls.since(before), "play without events",
            Check.screen("Character Selection"));
    }

    static void faultyPlatformLog(List<String> log) {
        String missing = "JNI: static method com/vuzorizud/AdNetworks/AdsHandler.GASendEvent"
            + "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V not found";
        Check.equal(1, Collections.frequency(log, missing), "lookup failures logged once");
        Check.equal(2,
            Collections.frequency(log,
                "JNI: com/vuzorizud/AdNetworks/AdsHandler.GASendScreenMeasure threw an exception;"
                    + " cleared"),
            "exceptions cleared");
    }

    static Path script(String name) {
        String dir = System.getProperty("dokkly.scripts");
        Check.isTrue(dir != null, "-Ddokkly.scripts names the script folder");
        return Paths.get(dir, name);
    }

    static List<String> screenNames(List<PlatformCalls.Call> calls) {
        List<String> names = new ArrayList<>();
        for (PlatformCalls.Call c :
            Check.matching(calls, Check.call(AH, "GASendScreenMeasure", ANY))) {
            names.add((String) c.args.get(0));
        }
        return names;
    }

    static final Pattern ANY = Pattern.compile(".*");

    // The desktop program's tour (title, patient selection, Fiona, reception, thermometer,
    // stethoscope) played through the JVM's natives reaches the same screens.
    static void tourScript(Harness h) throws Exception {
        h.launch();
        new ScriptPlayer(h).play(script("tour.dks"));
        List<PlatformCalls.Call> calls = Harness.calls();
        Check.equal(List.of("Home Screen", "Character Selection", "Reception Screen",
                        "Temperature Screen", "Stethoscope Screen", "Mouth Stick Screen",
                        "Blood Pressure Screen", "Status Screen"),
            screenNames(calls), "screens of the tour");
        Check.once(calls, Check.event("Game_Play", "Button", "Play"), "play event");
        Check.once(calls, Check.event("Game_Play", "Selection", "Fiona"), "Fiona picked");
        Check.once(calls, Check.event("Engagement", "Button", "StethoButton"), "the box opened");
        Check.once(calls, Check.event("Engagement", "Button", "5"), "a stethoscope picked");
        Check.onRenderThread(calls);
    }

    static int[] size(String text) {
        String[] wh = text.split("x");
        Check.isTrue(wh.length == 2, "a size WxH: " + text);
        return new int[] {Integer.parseInt(wh[0]), Integer.parseInt(wh[1])};
    }

    // The parent's step of same_calls_as_the_desktop_program: the `dokkly` program plays the
    // script (-Ddokkly.script) headless at -Ddokkly.size with its ads simulator off and writes its
    // trace, which the child reads (dokkly.trace).
    static void runDesktopProgram(Map<String, String> properties) throws Exception {
        String program = properties.get("dokkly.program"), script = properties.get("dokkly.script");
        Check.isTrue(program != null && script != null, "-Ddokkly.program and -Ddokkly.script");
        Path trace = Paths.get(properties.get("dokkly.scratch"), "desktop.trace");
        List<String> command = List.of(program, "--headless", "--size",
            properties.getOrDefault("dokkly.size", WIDTH + "x" + HEIGHT), "--script", script,
            "--trace", trace.toString(), "--ads", "off", "--mute");
        Process p = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        Check.isTrue(p.waitFor(1, TimeUnit.MINUTES), "the dokkly program finished");
        Check.equal(0, p.exitValue(), "exit status of " + command + "\n" + output);
        properties.put("dokkly.trace", trace.toString());
    }

    // One platform call as both hosts can write it: time in frames, class name without its
    // package, method and arguments.
    static String row(long frame, String className, String method, List<String> args) {
        String simple = className.substring(className.lastIndexOf('/') + 1);
        return "frame " + frame + ": " + simple + "." + method + args;
    }

    static String argText(Object a) {
        if (a instanceof Double && ((Double) a) == Math.rint((Double) a)) {
            return Long.toString(((Double) a).longValue());
        }
        return String.valueOf(a);
    }

    // The same script through the JVM's natives makes the same platform calls, with the same
    // arguments, in the same frames as through the desktop program's in-process platform side.
    static void sameCallsAsDesktop(Harness h) throws Exception {
        List<String> expected = new ArrayList<>();
        for (String line : Files.readAllLines(Paths.get(System.getProperty("dokkly.trace")))) {
            if (line.isBlank()) continue;
            @SuppressWarnings("unchecked")
            Map<String, Object> record = (Map<String, Object>) Json.parse(line);
            if (!"call".equals(record.get("kind"))) continue;
            List<String> args = new ArrayList<>();
            for (Object a : (List<?>) record.get("args")) args.add(argText(a));
            long frame = Math.round((Double) record.get("t") * Harness.FRAMES_PER_SECOND);
            expected.add(
                row(frame, (String) record.get("class"), (String) record.get("method"), args));
        }

        GameRenderer.nativeInit(h.width, h.height);
        new ScriptPlayer(h).play(Paths.get(System.getProperty("dokkly.script")));
        List<PlatformCalls.Call> calls = Harness.calls();
        List<Double> times = h.callTimes();
        List<String> actual = new ArrayList<>();
        for (int i = 0; i < calls.size(); ++i) {
            PlatformCalls.Call c = calls.get(i);
            List<String> args = new ArrayList<>();
            for (Object a : c.args) args.add(String.valueOf(a));
            // The desktop trace never shows the Chartboost signature.
            if (c.method.equals("setAppSignature")) {
                Check.isTrue(CB_SIGNATURE.matcher(args.get(0)).matches(), "signature form");
                args.set(0, "<secret>");
            }
            long frame = Math.round(times.get(i) * Harness.FRAMES_PER_SECOND);
            actual.add(row(frame, c.className, c.method, args));
        }
        Check.isTrue(!expected.isEmpty(), "the desktop trace has calls");
        if (!expected.equals(actual)) {
            int i = 0;
            while (
                i < expected.size() && i < actual.size() && expected.get(i).equals(actual.get(i)))
                ++i;
            int from = Math.max(0, i - 3);
            throw new AssertionError("the hosts differ at call " + i
                + "\n desktop: " + expected.subList(from, Math.min(expected.size(), i + 4))
                + "\n     JVM: " + actual.subList(from, Math.min(actual.size(), i + 4)));
        }
        Check.onRenderThread(calls);
        System.out.println("same calls as the desktop program: " + actual.size());
    }

    static void secondInitLog(List<String> log) {
        inOrder(log, "surface of another size",
            "nativeInit: new surface 1024 x 768; the game keeps its frame of 768 x 1024");
    }

    static void playButtonLog(List<String> log) {
        inOrder(log, "refused touches", "nativeTouch: unknown action 7 ignored",
            "nativeTouch: location is not a number; ignored");
    }

    static void backKeyLog(List<String> log) {
        inOrder(log, "unknown key", "nativeKey: key code 66 ignored");
    }

    static final Pattern BRIDGE_CALL = Pattern.compile(
        "callStaticVoidMethod\\(\\s*(\"[^\"]*\"|\\w+)\\s*,\\s*\"([^\"]+)\"\\s*,\\s*(\"[^\"]*\"|\\w+)");
    static final Pattern TEXT_CONSTANT =
        Pattern.compile("constexpr\\s+char\\s+(\\w+)\\[\\]\\s*=\\s*\"([^\"]*)\"");

    // Every static method the game's sources call (callStaticVoidMethod with a class, a name and
    // a JNI signature, given as text or as a named text constant) exists on the Java side as a
    // static void method of exactly that signature, also those no test case reaches.
    static void bridgeMethodsExist(Harness h) throws Exception {
        Path root = Paths.get(System.getProperty("dokkly.sources", ""));
        List<Path> files = new ArrayList<>();
        try (var walk = Files.walk(root)) {
            walk.filter(f -> f.toString().endsWith(".cpp") || f.toString().endsWith(".h"))
                .forEach(files::add);
        }
        Map<String, String> constants = new LinkedHashMap<>();
        List<String[]> calls = new ArrayList<>();
        for (Path f : files) {
            String text = Files.readString(f);
            Matcher c = TEXT_CONSTANT.matcher(text);
            while (c.find()) constants.put(c.group(1), c.group(2));
            Matcher m = BRIDGE_CALL.matcher(text);
            while (m.find())
                calls.add(new String[] {m.group(1), m.group(2), m.group(3), f.toString()});
        }
        List<String> missing = new ArrayList<>();
        for (String[] call : calls) {
            String classPath = resolve(call[0], constants, call[3]);
            String signature = resolve(call[2], constants, call[3]);
            if (!hasStaticVoid(classPath.replace('/', '.'), call[1], signature)) {
                missing.add(classPath + "." + call[1] + signature + " (" + call[3] + ")");
            }
        }
        Check.isTrue(calls.size() >= 20, "bridge calls found in " + root + ": " + calls.size());
        Check.isTrue(missing.isEmpty(), "missing on the Java side: " + missing);
        System.out.println("bridge methods checked: " + calls.size());
    }

    static String resolve(String token, Map<String, String> constants, String file) {
        if (token.startsWith("\"")) return token.substring(1, token.length() - 1);
        String value = constants.get(token);
        Check.isTrue(value != null, "the text constant " + token + " used in " + file);
        return value;
    }

    static boolean hasStaticVoid(String className, String method, String signature) {
        Class<?> c;
        try {
            c = Class.forName(className, false, JvmTests.class.getClassLoader());
        } catch (ClassNotFoundException e) {
            return false;
        }
        for (java.lang.reflect.Method m : c.getDeclaredMethods()) {
            if (!m.getName().equals(method)
                || !java.lang.reflect.Modifier.isStatic(m.getModifiers())) {
                continue;
            }
            StringBuilder d = new StringBuilder("(");
            for (Class<?> p : m.getParameterTypes()) d.append(descriptor(p));
            d.append(')').append(descriptor(m.getReturnType()));
            if (d.toString().equals(signature)) return true;
        }
        return false;
    }

    static String descriptor(Class<?> t) {
        if (t == void.class) return "V";
        if (t == int.class) return "I";
        if (t == long.class) return "J";
        if (t == boolean.class) return "Z";
        if (t == float.class) return "F";
        if (t == double.class) return "D";
        if (t == byte.class) return "B";
        if (t == char.class) return "C";
        if (t == short.class) return "S";
        if (t.isArray()) return "[" + descriptor(t.getComponentType());
        return "L" + t.getName().replace('.', '/') + ";";
    }

    // Seeded random input for a minute of game time: taps and drags from the ui thread, back
    // keys, trips to the background, context losses on the render thread, and ad reports from
    // a platform thread (known and unknown networks and placements, null texts) while frames run.
    // The game survives it (no crash, no JNI or sanitizer report) and calls the platform only on
    // the render thread.
    static void randomInput(Harness h) throws Exception {
        java.util.Random random = new java.util.Random(Long.getLong("dokkly.seed", 20261223L));
        int[] networks = {-1, 0, 5, 6, 7, 8, 17, 99};
        String[] placements = {"game_start", "game_end", "game_mid", "game_incentive", "", null};
        java.util.concurrent.ExecutorService platform =
            java.util.concurrent.Executors.newSingleThreadExecutor(r -> new Thread(r, "platform"));
        try {
            h.launch();
            boolean paused = false;
            for (int frame = 0; frame < 60 * Harness.FRAMES_PER_SECOND; ++frame) {
                int roll = random.nextInt(100);
                double x = random.nextDouble() * h.width, y = random.nextDouble() * h.height;
                if (roll < 8) {
                    h.touch(GameRenderer.TOUCH_DOWN, x, y);
                    h.frames(1);
                    h.touch(GameRenderer.TOUCH_UP, x, y);
                } else if (roll < 10) {
                    h.touch(GameRenderer.TOUCH_DOWN, x, y);
                    for (int i = 1; i <= 5; ++i) {
                        h.frames(1);
                        h.touch(GameRenderer.TOUCH_MOVE, x + 20 * i, y - 15 * i);
                    }
                    h.touch(
                        random.nextBoolean() ? GameRenderer.TOUCH_UP : GameRenderer.TOUCH_CANCEL,
                        x + 100, y - 75);
                } else if (roll < 11) {
                    h.key(GameRenderer.KEY_BACK);
                } else if (roll < 12) {
                    if (paused) {
                        h.resume();
                    } else {
                        h.pause();
                    }
                    paused = !paused;
                } else if (roll == 12 && random.nextInt(10) == 0) {
                    GameRenderer.nativeInit(h.width, h.height);
                } else if (roll < 20) {
                    int network = networks[random.nextInt(networks.length)];
                    String placement = placements[random.nextInt(placements.length)];
                    int kind = random.nextInt(4);
                    platform.submit(() -> {
                        switch (kind) {
                            case 0:
                                AdsHandler.interstitialReady(network, placement);
                                break;
                            case 1:
                                AdsHandler.interstitialFailedToLoad(network, placement);
                                break;
                            case 2:
                                AdsHandler.bannerLoaded(network);
                                break;
                            default:
                                AdsHandler.bannerFailedToLoad(network);
                                break;
                        }
                    });
                }
                h.frames(1);
            }
            if (paused) h.resume();
            platform.shutdown();
            Check.isTrue(platform.awaitTermination(10, TimeUnit.SECONDS), "platform thread done");
            h.frames(60);
        } finally {
            platform.shutdownNow();
        }
        List<PlatformCalls.Call> calls = Harness.calls();
        Check.isTrue(calls.size() > 19, "the game called the platform beyond its launch");
        Check.onRenderThread(calls);
        System.out.println("random input: " + calls.size() + " platform calls, screens "
            + new java.util.LinkedHashSet<>(screenNames(calls)));
    }
}
