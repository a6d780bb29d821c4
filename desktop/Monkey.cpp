#include "desktop/Monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace desktop {
namespace {

Step touch(int action, Point p) {
    Step s;
    s.kind = Step::Kind::Touch;
    s.action = action;
    s.x = p.x;
    s.y = p.y;
    return s;
}

Step frames(int n) {
    Step s;
    s.kind = Step::Kind::Frames;
    s.frames = n;
    return s;
}

Step simple(Step::Kind kind) {
    Step s;
    s.kind = kind;
    return s;
}

// The longest the monkey waits for a screen change before it acts anyway (ten seconds).
constexpr int kLongestWait = 600;
constexpr int kWaitStep = 6;

// A button not tried yet weighs as much as one known to lead on to a screen seen less often.
constexpr double kUntriedButton = 16;

}  // namespace

Monkey::Monkey(uint64_t seed, int events, double width, double height)
    : rng_(seed), remaining_(events), width_(width), height_(height) {}

double Monkey::uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
}

int Monkey::between(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

Point Monkey::anywhere() {
    return {uniform(0, width_), uniform(0, height_)};
}

Point Monkey::inside(Point p) const {
    return {std::clamp(p.x, 0.0, width_), std::clamp(p.y, 0.0, height_)};
}

void Monkey::notice(const std::string& screen) {
    if (screen.empty()) return;
    if (!lastAction_.empty()) ledTo_[lastAction_] = screen;
    lastAction_.clear();
    if (screen != screen_) {
        addWay(screen_, screen);
        ++entries_[screen];
        screen_ = screen;
        eventsHere_ = 0;
        shownHere_.reset();
    }
}

void Monkey::addWay(const std::string& from, const std::string& to) {
    if (first_.empty()) {
        first_ = to;
        depth_[to] = 0;
        return;
    }
    if (from.empty() || !ways_[from].insert(to).second) return;
    // The depths again, breadth first from the first screen over every way seen (a few dozen).
    depth_.clear();
    depth_[first_] = 0;
    std::vector<std::string> queue{first_};
    for (size_t i = 0; i < queue.size(); ++i) {
        const int d = depth_[queue[i]];
        auto it = ways_.find(queue[i]);
        if (it == ways_.end()) continue;
        for (const std::string& next : it->second) {
            if (depth_.emplace(next, d + 1).second) queue.push_back(next);
        }
    }
}

int Monkey::depth(const std::string& screen) const {
    auto it = depth_.find(screen);
    return it == depth_.end() ? -1 : it->second;
}

std::string Monkey::buttonKey(Point p) const {
    // Buttons that squash, stretch or wobble keep their place within a few points.
    return screen_ + " " + std::to_string(std::lround(p.x / 16)) + "," +
           std::to_string(std::lround(p.y / 16));
}

double Monkey::leadWeight(const std::string& key, double untried) const {
    auto it = ledTo_.find(key);
    if (it == ledTo_.end()) return untried;
    const std::string& there = it->second;
    if (there == screen_) return 1;  // it stays on the screen (a panel, a pick, nothing)
    auto entries = [this](const std::string& s) {
        auto e = entries_.find(s);
        return e == entries_.end() ? 0 : e->second;
    };
    // Deeper: 8; back: less the further back it goes (one step 0.25, two 0.06).
    double w = 1;
    int from = depth(screen_), to = depth(there);
    if (from >= 0 && to >= 0 && from != to) w = to > from ? 8 : std::pow(4.0, to - from);
    // A screen that holds the monkey long (a hunt it cannot finish) bores it: the ways back
    // weigh more, up to as much as staying, after a few hundred events there.
    if (w < 1) w = std::min(1.0, w * (1 + eventsHere_ / 100.0));
    // Among those, toward screens seen less often than this one.
    double novelty = double(1 + entries(screen_)) / (1 + entries(there));
    return w * std::clamp(novelty, 0.5, 2.0);
}

Monkey::Kind Monkey::chooseKind(const ScreenView& view) {
    // Relative weights, per mille of a screen that offers everything; the back key's follows
    // where it led from this screen. The menu key is rare: it ends the visit.
    std::array<double, size_t(Kind::Count)> w{};
    // Buttons as often as the best of them is worth, up to a press that stays or leads on.
    double bestButton = 0;
    for (double b : buttonWeights(view)) bestButton = std::max(bestButton, b);
    w[size_t(Kind::Button)] = 300 * std::min(bestButton, 1.0);
    w[size_t(Kind::Thing)] = view.things.empty() ? 0 : 140;
    w[size_t(Kind::Carry)] =
        view.draggables.empty() && !(view.dragAnywhere && !view.things.empty()) ? 0 : 220;
    w[size_t(Kind::Tap)] = 50;
    w[size_t(Kind::Drag)] = 50;
    w[size_t(Kind::LongPress)] = 20;
    w[size_t(Kind::Back)] = 12.5 * std::min(leadWeight(screen_ + " back", 4), 4.0);
    w[size_t(Kind::Menu)] = 0.5;
    w[size_t(Kind::Background)] = 20;
    w[size_t(Kind::ContextLost)] = 8;
    w[size_t(Kind::Report)] = 50;
    w[size_t(Kind::Cancel)] = 20;
    std::discrete_distribution<int> d(w.begin(), w.end());
    return static_cast<Kind>(d(rng_));
}

std::vector<double> Monkey::buttonWeights(const ScreenView& view) const {
    std::vector<double> w;
    w.reserve(view.buttons.size());
    for (Point b : view.buttons) w.push_back(leadWeight(buttonKey(b), kUntriedButton));
    return w;
}

Point Monkey::chooseButton(const ScreenView& view) {
    std::vector<double> w = buttonWeights(view);
    std::discrete_distribution<size_t> d(w.begin(), w.end());
    Point b = view.buttons[d(rng_)];
    lastAction_ = buttonKey(b);
    return b;
}

Point Monkey::chooseThing(const ScreenView& view) {
    // The pointing arrow shows what to do; once it has gone (at the first press of a pump the
    // arrow showed), what it showed is still what the screen wants.
    if (view.arrow) shownHere_ = view.arrow;
    if (shownHere_ && between(0, 1) == 0) {
        // The thing the pointing arrow shows: the one nearest to it.
        Point a = *shownHere_;
        auto d2 = [a](Point p) { return (p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y); };
        return *std::min_element(view.things.begin(), view.things.end(),
                                 [&](Point p, Point q) { return d2(p) < d2(q); });
    }
    return pick(view.things);
}

void Monkey::addDrag(std::vector<Step>& steps, const std::vector<Point>& path, int moves,
                     int span) {
    steps.push_back(touch(0, path.front()));
    const int legs = static_cast<int>(path.size()) - 1;
    int done = 0;
    for (int i = 1; i <= moves; ++i) {
        int due = (2 * i * span + moves) / (2 * moves);
        steps.push_back(frames(due - done));
        done = due;
        // Along the path, each leg an equal share of the moves.
        double f = double(i) * legs / moves;
        int leg = std::min(static_cast<int>(f), legs - 1);
        double t = f - leg;
        Point a = path[size_t(leg)], b = path[size_t(leg) + 1];
        steps.push_back(touch(1, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}));
    }
    steps.push_back(touch(2, path.back()));
}

void Monkey::addCarry(std::vector<Step>& steps, const ScreenView& view) {
    // Mostly as the screen aims it, when it says.
    std::vector<const ScreenView::Aim*> aims;
    for (const ScreenView::Draggable& d : view.draggables) {
        for (const ScreenView::Aim& a : d.aims) aims.push_back(&a);
    }
    if (!aims.empty() && between(0, 3) != 0) {
        const ScreenView::Aim& a = *pick(aims);
        int moves = between(6, 20);
        addDrag(steps, {inside(a.from), inside(a.to)}, moves, between(moves, 60));
        return;
    }
    std::vector<const ScreenView::Draggable*> held;
    for (const ScreenView::Draggable& d : view.draggables) {
        if (!d.handles.empty()) held.push_back(&d);
    }
    bool steer = view.dragAnywhere && !view.things.empty() && (held.empty() || between(0, 1) == 0);
    if (steer) {
        // From a thing (the pill, the torch) through one to three others: steering and flicks.
        std::vector<Point> path{pick(view.things)};
        for (int legs = between(1, 3); legs > 0; --legs) {
            path.push_back(between(0, 3) == 0 ? anywhere() : pick(view.things));
        }
        int moves = between(5, 30);
        addDrag(steps, path, moves, between(moves, 120));
        return;
    }
    if (held.empty()) {  // only aims, this time not followed: from where one begins, anywhere
        int moves = between(5, 20);
        addDrag(steps, {aims.empty() ? anywhere() : inside(pick(aims)->from), anywhere()}, moves,
                between(moves, 90));
        return;
    }
    // Picks a draggable up and brings one of its points onto a thing shown.
    const ScreenView::Draggable& d = *pick(held);
    Point handle = pick(d.handles);
    Point target = view.things.empty() ? anywhere() : pick(view.things);
    Point to = inside({d.from.x + target.x - handle.x, d.from.y + target.y - handle.y});
    int moves = between(6, 20);
    addDrag(steps, {d.from, to}, moves, between(moves, 60));
}

std::vector<Step> Monkey::next(const ScreenView& view) {
    std::vector<Step> steps;
    if (remaining_ <= 0) return steps;
    notice(view.screen);
    if (view.changing && waited_ < kLongestWait) {
        waited_ += kWaitStep;
        return {frames(kWaitStep)};
    }
    waited_ = 0;
    --remaining_;
    ++sent_;
    ++eventsHere_;

    switch (chooseKind(view)) {
        case Kind::Button: {
            Point b = chooseButton(view);
            steps = {touch(0, b), frames(1), touch(2, b)};
            break;
        }
        case Kind::Thing: {
            Point p = chooseThing(view);
            steps = {touch(0, p), frames(1), touch(2, p)};
            break;
        }
        case Kind::Carry:
            addCarry(steps, view);
            break;
        case Kind::Tap: {
            Point p = anywhere();
            steps = {touch(0, p), frames(1), touch(2, p)};
            break;
        }
        case Kind::Drag: {  // often starting on a button (things to pick up sit where buttons are)
            Point from = anywhere();
            if (!view.buttons.empty() && between(0, 1) == 0) from = pick(view.buttons);
            int moves = between(3, 15);
            addDrag(steps, {from, anywhere()}, moves, between(moves, 90));
            break;
        }
        case Kind::LongPress: {
            Point p = anywhere();
            steps = {touch(0, p), frames(between(20, 120)), touch(2, p)};
            break;
        }
        case Kind::Back: {
            Step s = simple(Step::Kind::Key);
            s.keyCode = 4;
            steps = {s};
            lastAction_ = screen_ + " back";
            break;
        }
        case Kind::Menu: {  // closes the game; the program starts it again
            Step s = simple(Step::Kind::Key);
            s.keyCode = 82;
            steps = {s};
            break;
        }
        case Kind::Background:  // the application goes to the background and comes back
            steps = {simple(Step::Kind::Background), frames(between(1, 30)),
                     simple(Step::Kind::Foreground)};
            break;
        case Kind::ContextLost:
            steps = {simple(Step::Kind::ContextLost)};
            break;
        case Kind::Report: {  // an ad network's report
            static const int kNetworks[] = {1, 2, 4, 5, 6, 8, 10, 17, 99};
            static const char* kPlacements[] = {"game_start", "game_mid", "game_end",
                                                "game_incentive", "nowhere"};
            static const char* kReports[] = {"interstitialReady", "interstitialFailedToLoad",
                                             "bannerLoaded", "bannerFailedToLoad"};
            Step s = simple(Step::Kind::Report);
            s.name = kReports[between(0, 3)];
            s.args.emplace_back(int32_t(kNetworks[between(0, int(std::size(kNetworks)) - 1)]));
            if (s.name.rfind("interstitial", 0) == 0) {
                s.args.emplace_back(
                    std::string(kPlacements[between(0, int(std::size(kPlacements)) - 1)]));
            }
            steps = {s};
            break;
        }
        case Kind::Cancel:
        case Kind::Count: {  // a touch cancelled by the system half-way
            Point p = anywhere();
            steps = {touch(0, p), frames(between(1, 10)), touch(3, p)};
            break;
        }
    }
    // A pause to let the screen react: mostly short, sometimes long enough for animations.
    int r = between(0, 19);
    steps.push_back(frames(r < 14 ? between(2, 20) : r < 19 ? between(20, 60) : between(60, 240)));
    return steps;
}

}  // namespace desktop
