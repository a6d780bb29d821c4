// A desktop JVM run of the game: loads libdokkly.so, starts the renderer and plays a `dokkly`
// input script (or just runs for a while), printing every platform call as it happens with the
// game time. The library draws offscreen and steps exactly 1/60 s a frame.
//
//   java -Djava.library.path=DIR -cp dokkly.jar dokkly.platform.JvmHost
//        [--size WxH] [--script FILE] [--seconds S]
//
// Defaults: 600x800; without a script, 5 seconds. The run stops early when the game finishes
// (GameActivity.finishGame: the menu key, the quit dialog's yes), as an activity would close. The
// Chartboost signature is printed as "<secret>". Exit status 2 for bad arguments or a script
// line that cannot be read.
package dokkly.platform;

import dokkly.engine.GameActivity;
import dokkly.engine.GameRenderer;
import java.nio.file.Path;
import java.nio.file.Paths;

public final class JvmHost implements ScriptPlayer.Host {
    private final int width;
    private final int height;
    private int framesDrawn = 0;
    private int callsPrinted = 0;

    private JvmHost(int width, int height) {
        this.width = width;
        this.height = height;
    }

    public static void main(String[] args) throws Exception {
        int width = 600, height = 800;
        Path script = null;
        double seconds = 5;
        try {
            for (int i = 0; i < args.length; ++i) {
                String value = i + 1 < args.length ? args[i + 1] : null;
                if (args[i].equals("--size") && value != null) {
                    String[] wh = value.split("x");
                    width = Integer.parseInt(wh[0]);
                    height = Integer.parseInt(wh[1]);
                } else if (args[i].equals("--script") && value != null) {
                    script = Paths.get(value);
                } else if (args[i].equals("--seconds") && value != null) {
                    seconds = Double.parseDouble(value);
                } else {
                    throw new IllegalArgumentException("unknown option " + args[i]);
                }
                ++i;
            }
            if (width <= 0 || height <= 0) throw new IllegalArgumentException("bad size");
        } catch (RuntimeException e) {
            System.err.println("JvmHost: " + e.getMessage()
                + "\nusage: JvmHost [--size WxH] [--script FILE] [--seconds S]");
            System.exit(2);
        }

        Thread.currentThread().setName("render");
        GameRenderer.loadLibrary();
        JvmHost host = new JvmHost(width, height);
        GameRenderer.nativeInit(width, height);
        host.printCalls();
        try {
            if (script != null) {
                new ScriptPlayer(host).play(script);
            } else {
                host.frames(ScriptPlayer.frames(seconds));
            }
        } catch (IllegalArgumentException e) {
            System.err.println("JvmHost: " + e.getMessage());
            System.exit(2);
        }
        // Whatever the last commands posted.
        host.frames(1);
        System.exit(0);
    }

    @Override
    public int width() {
        return width;
    }

    @Override
    public int height() {
        return height;
    }

    @Override
    public void frames(int count) {
        for (int i = 0; i < count; ++i) {
            GameRenderer.nativeDrawFrame();
            ++framesDrawn;
            printCalls();
            if (GameActivity.isFinishing()) {
                System.out.printf("%.3f the game has finished%n",
                    (double) framesDrawn / ScriptPlayer.FRAMES_PER_SECOND);
                System.exit(0);
            }
        }
    }

    @Override
    public void touch(int action, double x, double y) {
        GameRenderer.nativeTouch(action, 0, (float) x, (float) (height - y));
    }

    @Override
    public void key(int keyCode) {
        GameRenderer.nativeKey(keyCode);
    }

    @Override
    public void pause() {
        GameRenderer.nativePause();
    }

    @Override
    public void resume() {
        GameRenderer.nativeResume();
    }

    // The context is lost for real where the library has one of its own, then the renderer
    // inits again, as on a phone back from the background.
    @Override
    public void contextLost() {
        HostSurface.loseContext();
        GameRenderer.nativeInit(width, height);
    }

    private void printCalls() {
        double t = (double) framesDrawn / ScriptPlayer.FRAMES_PER_SECOND;
        for (PlatformCalls.Call c : PlatformCalls.since(callsPrinted)) {
            ++callsPrinted;
            String text = c.method.equals("setAppSignature")
                ? c.className + ".setAppSignature(<secret>)"
                : c.toString();
            System.out.printf("%.3f %s%n", t, text);
        }
    }
}
