#include "desktop/Monkey.h"

#include <iterator>

namespace desktop {
namespace {

Step touch(int action, double x, double y) {
    Step s;
    s.kind = Step::Kind::Touch;
    s.action = action;
    s.x = x;
    s.y = y;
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

}  // namespace

Monkey::Monkey(uint64_t seed, int events, double width, double height)
    : rng_(seed), remaining_(events), width_(width), height_(height) {}

double Monkey::uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng_);
}

int Monkey::between(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

std::vector<Step> Monkey::next(const std::vector<std::pair<double, double>>& buttons) {
    std::vector<Step> steps;
    if (remaining_ <= 0) return steps;
    --remaining_;

    // Relative weights of the kinds of event, in the order of the cases below.
    static constexpr int kWeights[] = {36, 16, 14, 4, 8, 2, 4, 3, 9, 4};
    int total = 0;
    for (int w : kWeights) total += w;
    int pick = between(0, total - 1), kind = 0;
    while (pick >= kWeights[kind]) pick -= kWeights[kind++];

    auto anywhere = [&] { return std::pair{uniform(0, width_), uniform(0, height_)}; };
    switch (kind) {
        case 0: {  // a button of the screen (or anywhere when it shows none)
            auto [x, y] =
                buttons.empty() ? anywhere() : buttons[between(0, int(buttons.size()) - 1)];
            steps = {touch(0, x, y), frames(1), touch(2, x, y)};
            break;
        }
        case 1: {  // a tap anywhere
            auto [x, y] = anywhere();
            steps = {touch(0, x, y), frames(1), touch(2, x, y)};
            break;
        }
        case 2: {  // a drag, often starting on a button (things to pick up sit where buttons are)
            auto [x1, y1] = anywhere();
            if (!buttons.empty() && between(0, 1) == 0) {
                std::tie(x1, y1) = buttons[between(0, int(buttons.size()) - 1)];
            }
            auto [x2, y2] = anywhere();
            int moves = between(3, 15), span = between(moves, 90);
            steps.push_back(touch(0, x1, y1));
            int done = 0;
            for (int i = 1; i <= moves; ++i) {
                int due = (2 * i * span + moves) / (2 * moves);
                steps.push_back(frames(due - done));
                done = due;
                double f = double(i) / moves;
                steps.push_back(touch(1, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f));
            }
            steps.push_back(touch(2, x2, y2));
            break;
        }
        case 3: {  // a long press
            auto [x, y] = anywhere();
            steps = {touch(0, x, y), frames(between(20, 120)), touch(2, x, y)};
            break;
        }
        case 4: {  // the back key
            Step s = simple(Step::Kind::Key);
            s.keyCode = 4;
            steps = {s};
            break;
        }
        case 5: {  // the menu key (closes the game; the program starts it again)
            Step s = simple(Step::Kind::Key);
            s.keyCode = 82;
            steps = {s};
            break;
        }
        case 6:  // the application goes to the background and comes back
            steps = {simple(Step::Kind::Background), frames(between(1, 30)),
                     simple(Step::Kind::Foreground)};
            break;
        case 7:
            steps = {simple(Step::Kind::ContextLost)};
            break;
        case 8: {  // an ad network's report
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
        default: {  // a touch cancelled by the system half-way
            auto [x, y] = anywhere();
            steps = {touch(0, x, y), frames(between(1, 10)), touch(3, x, y)};
            break;
        }
    }
    // A pause to let the screen react: mostly short, sometimes long enough for animations.
    steps.push_back(frames(between(0, 3) == 0 ? between(60, 240) : between(2, 40)));
    return steps;
}

}  // namespace desktop
