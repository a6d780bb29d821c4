// Monkey: seeded random input for `dokkly --monkey N`.
//
// Each event is one of: a tap on a button of the running screen, a tap or a long press
// anywhere, a drag, the back key, the menu key, a trip to the background and back, a renderer
// re-init (context lost), or an ad report; each is followed by a random pause of frames. The
// same seed and the same screens give the same events. Depends on desktop/ScriptPlayer.h.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "desktop/ScriptPlayer.h"

namespace desktop {

class Monkey {
public:
    // `events` events on a frame of `width` x `height` points.
    Monkey(uint64_t seed, int events, double width, double height);

    int remaining() const { return remaining_; }

    // The steps of the next event and its pause; empty once every event has been made.
    // `buttons` are the centres (frame points) of the buttons the running screen shows.
    std::vector<Step> next(const std::vector<std::pair<double, double>>& buttons);

private:
    double uniform(double lo, double hi);
    int between(int lo, int hi);  // inclusive

    std::mt19937_64 rng_;
    int remaining_;
    double width_, height_;
};

}  // namespace desktop
