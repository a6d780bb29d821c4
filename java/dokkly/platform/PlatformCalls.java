// The record of every static call the game makes into the platform-side stand-ins: class,
// method, arguments and the name of the calling thread, in call order. Safe to use from any
// thread; tests read snapshots of it.
package dokkly.platform;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

public final class PlatformCalls {
    // One recorded call. Arguments keep their Java types (String, Integer, Long); a null text
    // stays null.
    public static final class Call {
        public final String className;
        public final String method;
        public final List<Object> args;
        public final String thread;

        Call(String className, String method, Object[] args, String thread) {
            this.className = className;
            this.method = method;
            this.args = Collections.unmodifiableList(new ArrayList<>(Arrays.asList(args)));
            this.thread = thread;
        }

        // "Class.method(arg, ...)" with texts in double quotes, for messages and comparisons.
        @Override
        public String toString() {
            StringBuilder b = new StringBuilder(className).append('.').append(method).append('(');
            for (int i = 0; i < args.size(); ++i) {
                if (i > 0) b.append(", ");
                Object a = args.get(i);
                b.append(a instanceof String ? "\"" + a + "\"" : String.valueOf(a));
            }
            return b.append(')').toString();
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private PlatformCalls() {}

    public static void record(String className, String method, Object... args) {
        Call call = new Call(className, method, args, Thread.currentThread().getName());
        synchronized (calls) {
            calls.add(call);
        }
    }

    // A copy of every call recorded so far.
    public static List<Call> snapshot() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }

    public static int count() {
        synchronized (calls) {
            return calls.size();
        }
    }

    // The calls recorded from position `from` on.
    public static List<Call> since(int from) {
        synchronized (calls) {
            return new ArrayList<>(calls.subList(Math.min(from, calls.size()), calls.size()));
        }
    }
}
