// Monkey: seeded random input for `dokkly --monkey N`, played as a curious child plays.
//
// Before each event the program shows the monkey the running screen as a ScreenView (read off
// the scene tree by desktop/Survey.h): its buttons, the things it shows, what can be dragged and
// where the screen's pointing arrow is. Each event is one of:
//   - a press on a button;
//   - a tap on a thing shown, often the one the pointing arrow shows or showed last on this
//     screen (a pump, an x-ray button);
//   - a carry: a drag that picks up something draggable and brings it where its screen aims it
//     (the thermometer into the mouth, the stethoscope's chest piece onto the heart, a bone into
//     place, the torch onto a bacterium), or one of its points onto any thing shown; where any
//     drag steers or flicks (a maze, a throw) a drag from a thing through one to three others;
//   - a tap, a long press, a drag or a touch cancelled half-way, anywhere;
//   - the back key, the menu key (the game ends; the program starts it again), a trip to the
//     background and back, a renderer re-init (context lost), or an ad network's report.
// Each is followed by a random pause of frames. While a screen changes (a transition, when no
// touch reaches anything) the monkey waits without spending an event, up to ten seconds.
//
// It plays forward by remembering where things led: for every screen it notes the screen each
// button and the back key led to, and every change of screen it has seen. A screen's depth is
// the fewest changes it has seen from the first screen (the title) to it; what leads deeper is
// preferred, then what leads to screens entered fewer times than the one it is on; a button not
// tried yet is tried soon, what leads back is pressed rarely (the further back, the more rarely;
// less rarely the longer a screen holds it), and where every button leads back, buttons are
// pressed rarely. So it leaves the title for the visit, goes on through the stations, from the
// board into the treatments, from a finished one back to the board (one step back, where the
// home button is many) and on to the end of the visit.
//
// The same seed and the same screens give the same events. Depends on desktop/ScriptPlayer.h.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "desktop/ScriptPlayer.h"

namespace desktop {

struct Point {
    double x = 0, y = 0;
};

// What the running screen offers a finger, in the frame's points (lower-left origin).
struct ScreenView {
    // A drag as its screen means it: down at `from`, moved to `to` (eng::DragAim).
    struct Aim {
        Point from, to;
    };
    // Something that can be dragged: where a finger picks it up, points on it (its centre, the
    // centres of its parts) that a drag may bring onto a target, and the screen's own aims.
    struct Draggable {
        Point from;
        std::vector<Point> handles;
        std::vector<Aim> aims;
    };
    // The screen running or coming in (its class name); empty when there is none.
    std::string screen;
    // A transition runs: no touch or key reaches either screen.
    bool changing = false;
    // Centres of the buttons that take a press.
    std::vector<Point> buttons;
    // Centres of the pictures and touch boxes shown, backgrounds and buttons aside: what a child
    // taps, and where carried things go.
    std::vector<Point> things;
    std::vector<Draggable> draggables;
    // A drag that begins anywhere steers or flicks something (a pill, a torch).
    bool dragAnywhere = false;
    // Where the screen's pointing arrow stands, when it shows one.
    std::optional<Point> arrow;
};

class Monkey {
public:
    // `events` events on a frame of `width` x `height` points.
    Monkey(uint64_t seed, int events, double width, double height);

    int remaining() const { return remaining_; }
    // Events made so far.
    int sent() const { return sent_; }

    // The steps of the next event and its pause (or, while the screen changes, of a short wait
    // that spends no event); empty once every event has been made.
    std::vector<Step> next(const ScreenView& view);

private:
    enum class Kind {
        Button,
        Thing,
        Carry,
        Tap,
        Drag,
        LongPress,
        Back,
        Menu,
        Background,
        ContextLost,
        Report,
        Cancel,
        Count
    };

    double uniform(double lo, double hi);
    int between(int lo, int hi);  // inclusive
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(between(0, static_cast<int>(v.size()) - 1))];
    }
    Point anywhere();
    Point inside(Point p) const;

    // Learning where things lead: the screen now shown, what the last event was, and how the
    // outcome of an action weighs it.
    void notice(const std::string& screen);
    std::string buttonKey(Point p) const;
    double leadWeight(const std::string& key, double untried) const;
    // The weight of each of the view's buttons (leadWeight).
    std::vector<double> buttonWeights(const ScreenView& view) const;
    // A change of screen seen: `from` led to `to`; the depths follow.
    void addWay(const std::string& from, const std::string& to);
    int depth(const std::string& screen) const;  // -1: not known yet

    Kind chooseKind(const ScreenView& view);
    Point chooseButton(const ScreenView& view);
    Point chooseThing(const ScreenView& view);
    // A touch down at `path[0]`, moves along the path over `frames` frames, up at its end.
    void addDrag(std::vector<Step>& steps, const std::vector<Point>& path, int moves, int frames);
    void addCarry(std::vector<Step>& steps, const ScreenView& view);

    std::mt19937_64 rng_;
    int remaining_;
    int sent_ = 0;
    int waited_ = 0;                  // frames waited in a row for a screen change
    int eventsHere_ = 0;              // events since the screen last changed
    std::optional<Point> shownHere_;  // where the pointing arrow last stood on this screen
    double width_, height_;

    std::string screen_;                                 // the screen of the last view
    std::string lastAction_;                             // key of the last button press or back key
    std::map<std::string, std::string> ledTo_;           // action key -> the screen it led to
    std::map<std::string, int> entries_;                 // screen -> times entered
    std::string first_;                                  // the first screen seen: depth 0
    std::map<std::string, std::set<std::string>> ways_;  // screen -> screens it has led to
    std::map<std::string, int> depth_;                   // screen -> changes from the first one
};

}  // namespace desktop
