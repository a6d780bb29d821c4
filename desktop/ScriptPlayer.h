// ScriptPlayer: turns script commands into input on a frame clock.
//
// A script expands into steps: events (a touch, a key, a report, a capture ...) and runs of
// frames. Before each frame the program asks the player to deliver what is due; events between
// two runs of frames are delivered together, in order, before the next frame. Timing:
//   wait S   round(S x 60) frames
//   tap      down, one frame, up at the same point
//   drag     down, then STEPS moves evenly spaced over SECONDS (round(SECONDS x 60) frames, at
//            least one frame before each move), then up at the end point (with the last move)
// Headless, a frame is exactly 1/60 s of game time; in a window, frames come at the display's
// pace, so a wait lasts about S seconds. Touches and keys are dispatched at the next frame;
// background, foreground and context-lost act at once (the render thread calls those natives);
// a report is queued for the engine thread, as reports from the platform side's own threads
// are, and is handled at the start of the next frame.
//
// Depends on desktop/Script.h.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "desktop/Script.h"

namespace desktop {

// Where the player's events go (the program drives the native methods with them).
class InputSink {
public:
    virtual ~InputSink() = default;
    // action 0 down, 1 move, 2 up, 3 cancel; x, y in window points from the lower-left corner.
    virtual void touch(int action, double x, double y) = 0;
    // 4 back, 82 menu.
    virtual void key(int code) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void contextLost() = 0;
    virtual void report(const std::string& name, const std::vector<ReportArg>& args) = 0;
    virtual void capture(const std::string& name) = 0;
    virtual void quit() = 0;
};

struct Step {
    enum class Kind {
        Frames,
        Touch,
        Key,
        Background,
        Foreground,
        ContextLost,
        Report,
        Capture,
        Quit
    };
    Kind kind = Kind::Frames;
    int frames = 0;       // Frames
    int action = 0;       // Touch
    double x = 0, y = 0;  // Touch, window points
    int keyCode = 0;      // Key
    std::string name;     // Report, Capture
    std::vector<ReportArg> args;
};

// Frames a wait of `seconds` lasts: round(seconds x 60).
int framesFor(double seconds);

// Expands commands into steps for a window of `width` x `height` points (percentages resolve
// against it).
std::vector<Step> expandCommands(const std::vector<Command>& commands, double width, double height);

class ScriptPlayer {
public:
    ScriptPlayer() = default;
    explicit ScriptPlayer(std::vector<Step> steps) { append(std::move(steps)); }

    void append(std::vector<Step> steps);

    // Delivers every event due before the next frame. True when a frame should follow; false
    // when the steps have run out (or a quit was delivered) and nothing more is due.
    bool beforeFrame(InputSink& sink);

    // No steps left to deliver.
    bool empty() const { return steps_.empty(); }
    bool quitDelivered() const { return quit_; }

private:
    std::deque<Step> steps_;
    bool quit_ = false;
};

}  // namespace desktop
