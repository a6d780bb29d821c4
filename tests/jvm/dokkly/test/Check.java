// Small assertions for the JVM tests: a failure throws AssertionError with a message that shows
// the calls recorded so far.
package dokkly.test;

import dokkly.platform.PlatformCalls;
import java.util.ArrayList;
import java.util.List;
import java.util.Objects;
import java.util.function.Predicate;
import java.util.regex.Pattern;

final class Check {
    private Check() {}

    static void isTrue(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    static void equal(Object expected, Object actual, String what) {
        if (!Objects.equals(expected, actual)) {
            throw new AssertionError(what + ": expected " + expected + ", got " + actual);
        }
    }

    // Matches a call by class, method and arguments; an argument given as a Pattern must match
    // the whole text, anything else must be equal.
    static Predicate<PlatformCalls.Call> call(String className, String method, Object... args) {
        return c -> {
            if (!c.className.equals(className) || !c.method.equals(method)) return false;
            if (c.args.size() != args.length) return false;
            for (int i = 0; i < args.length; ++i) {
                Object want = args[i], got = c.args.get(i);
                if (want instanceof Pattern) {
                    if (!(got instanceof String)
                        || !((Pattern) want).matcher((String) got).matches()) {
                        return false;
                    }
                } else if (!Objects.equals(want, got)) {
                    return false;
                }
            }
            return true;
        };
    }

    static Predicate<PlatformCalls.Call> screen(String name) {
        return call("AdsHandler", "GASendScreenMeasure", name);
    }

    static Predicate<PlatformCalls.Call> event(String category, String action, String label) {
        return call("AdsHandler", "GASendEvent", category, action, label);
    }

    // The calls must be exactly `expected`, one matcher per call, in order.
    @SafeVarargs
    static void sequence(
        List<PlatformCalls.Call> calls, String what, Predicate<PlatformCalls.Call>... expected) {
        boolean ok = calls.size() == expected.length;
        for (int i = 0; ok && i < expected.length; ++i) ok = expected[i].test(calls.get(i));
        if (!ok) {
            throw new AssertionError(what + ": expected " + expected.length
                + " calls in order, got " + calls.size() + ":\n" + describe(calls));
        }
    }

    static List<PlatformCalls.Call> matching(
        List<PlatformCalls.Call> calls, Predicate<PlatformCalls.Call> match) {
        List<PlatformCalls.Call> out = new ArrayList<>();
        for (PlatformCalls.Call c : calls) {
            if (match.test(c)) out.add(c);
        }
        return out;
    }

    static void none(
        List<PlatformCalls.Call> calls, Predicate<PlatformCalls.Call> match, String what) {
        List<PlatformCalls.Call> found = matching(calls, match);
        if (!found.isEmpty()) throw new AssertionError(what + ":\n" + describe(found));
    }

    static void once(
        List<PlatformCalls.Call> calls, Predicate<PlatformCalls.Call> match, String what) {
        List<PlatformCalls.Call> found = matching(calls, match);
        if (found.size() != 1) {
            throw new AssertionError(what + ": expected one such call, got " + found.size()
                + " among:\n" + describe(calls));
        }
    }

    // Every call came on the render thread.
    static void onRenderThread(List<PlatformCalls.Call> calls) {
        for (PlatformCalls.Call c : calls) {
            if (!c.thread.equals(Harness.RENDER_THREAD)) {
                throw new AssertionError(
                    c + " was called on thread \"" + c.thread + "\", not the render thread");
            }
        }
    }

    static String describe(List<PlatformCalls.Call> calls) {
        StringBuilder b = new StringBuilder();
        for (PlatformCalls.Call c : calls)
            b.append("  ").append(c).append(" [").append(c.thread).append("]\n");
        return b.toString();
    }
}
