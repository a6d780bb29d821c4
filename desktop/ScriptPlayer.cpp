/*
 * Turns commands into steps, then plays them against a frame clock. expandCommands resolves
 * coordinates and durations up front, leaving single events with runs of frames between them.
 * ScriptPlayer holds the steps in a queue; each beforeFrame call hands events to the sink until it
 * meets a run of frames, takes one frame from it and returns. The program must therefore call it
 * once per frame, since the calls are the player's only clock.
 */
#include "desktop/ScriptPlayer.h"

#include <cmath>

namespace desktop {

// The negated test also catches NaN, which fails every comparison, and the upper limit keeps the
// cast within int. Rounding means a very short wait may vanish: 0.008 s is 0.48 frames, so 0.
int framesFor(double seconds) {
    double frames = std::round(seconds * 60.0);
    if (!(frames > 0)) return 0;
    return frames > 1e9 ? 1000000000 : static_cast<int>(frames);
}

// Percentages are fixed here against the given size, so steps already expanded do not follow a
// later resize.
std::vector<Step> expandCommands(const std::vector<Command>& commands, double width,
                                 double height) {
    std::vector<Step> steps;
    auto frames = [&](int n) {
        if (n <= 0) return;
        Step s;
        s.kind = Step::Kind::Frames;
        s.frames = n;
        steps.push_back(s);
    };
    auto touch = [&](int action, double x, double y) {
        Step s;
        s.kind = Step::Kind::Touch;
        s.action = action;
        s.x = x;
        s.y = y;
        steps.push_back(s);
    };
    auto simple = [&](Step::Kind kind) {
        Step s;
        s.kind = kind;
        steps.push_back(s);
    };

    for (const Command& c : commands) {
        double x1 = c.x1.resolve(width), y1 = c.y1.resolve(height);
        switch (c.kind) {
            case CommandKind::Wait:
                frames(framesFor(c.seconds));
                break;
            case CommandKind::Tap:
                touch(0, x1, y1);
                // The frame between the two touches lets the press be seen by one frame before the
                // release arrives.
                frames(1);
                touch(2, x1, y1);
                break;
            case CommandKind::Down:
                touch(0, x1, y1);
                break;
            case CommandKind::Move:
                touch(1, x1, y1);
                break;
            case CommandKind::Up:
                touch(2, x1, y1);
                break;
            case CommandKind::Drag: {
                double x2 = c.x2.resolve(width), y2 = c.y2.resolve(height);
                // Total frames, at least one a move; move i comes after frame round(i x total / n).
                int64_t n = c.steps;
                // Raising the total to at least one frame a move keeps moves from sharing a frame:
                // 10 steps in 0 s still take 10 frames.
                int64_t total = std::max<int64_t>(n, framesFor(c.seconds));
                touch(0, x1, y1);
                int64_t done = 0;
                for (int64_t i = 1; i <= n; ++i) {
                    // Integer form of round(i x total / n), in 64 bits because the product can
                    // outgrow an int. Only the difference from the last due frame is emitted, so
                    // rounding does not add up: 4 steps over 30 frames fall due at 8, 15, 23 and
                    // 30, in runs of 8, 7, 8 and 7.
                    int64_t due = (2 * i * total + n) / (2 * n);
                    frames(static_cast<int>(due - done));
                    done = due;
                    double f = static_cast<double>(i) / static_cast<double>(n);
                    touch(1, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
                }
                touch(2, x2, y2);
                break;
            }
            case CommandKind::Key: {
                Step s;
                s.kind = Step::Kind::Key;
                s.keyCode = c.keyCode;
                steps.push_back(s);
                break;
            }
            case CommandKind::Background:
                simple(Step::Kind::Background);
                break;
            case CommandKind::Foreground:
                simple(Step::Kind::Foreground);
                break;
            case CommandKind::ContextLost:
                simple(Step::Kind::ContextLost);
                break;
            case CommandKind::Quit:
                simple(Step::Kind::Quit);
                break;
            case CommandKind::Report:
            case CommandKind::Capture: {
                Step s;
                s.kind = c.kind == CommandKind::Report ? Step::Kind::Report : Step::Kind::Capture;
                s.name = c.name;
                s.args = c.args;
                steps.push_back(s);
                break;
            }
        }
    }
    return steps;
}

void ScriptPlayer::append(std::vector<Step> steps) {
    for (Step& s : steps) steps_.push_back(std::move(s));
}

// A tap takes two calls: the first sends the down, uses up the single frame and returns true; the
// second sends the up, finds the queue empty and returns false. Events can thus be delivered by a
// call that returns false.
bool ScriptPlayer::beforeFrame(InputSink& sink) {
    while (!quit_ && !steps_.empty()) {
        Step& s = steps_.front();
        if (s.kind == Step::Kind::Frames) {
            if (s.frames <= 0) {
                steps_.pop_front();
                continue;
            }
            if (--s.frames == 0) steps_.pop_front();
            return true;
        }
        // Taken off the queue first: a sink may append steps while handling this one.
        Step step = std::move(s);
        // `s` refers to the front element, so it must not be used after this pop; the switch works
        // on the moved copy.
        steps_.pop_front();
        switch (step.kind) {
            case Step::Kind::Touch:
                sink.touch(step.action, step.x, step.y);
                break;
            case Step::Kind::Key:
                sink.key(step.keyCode);
                break;
            case Step::Kind::Background:
                sink.background();
                break;
            case Step::Kind::Foreground:
                sink.foreground();
                break;
            case Step::Kind::ContextLost:
                sink.contextLost();
                break;
            case Step::Kind::Report:
                sink.report(step.name, step.args);
                break;
            case Step::Kind::Capture:
                sink.capture(step.name);
                break;
            case Step::Kind::Quit:
                // Set before the sink is told, so quitDelivered() is already true inside quit().
                // Steps still queued stay there undelivered, and later calls return false at once.
                quit_ = true;
                sink.quit();
                break;
            case Step::Kind::Frames:
                break;
        }
    }
    return false;
}

}  // namespace desktop
