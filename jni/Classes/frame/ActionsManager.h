// ActionsManager: the recurring idle motions that screens put on their sprites. Each operation
// returns a new action for the caller to run at once; moves are straight (no easing).
#pragma once

#include "engine/action/Action.h"

namespace dokkly {

class ActionsManager {
public:
    // Scale to b in t seconds, then to a in t, forever (the node first goes to b).
    static eng::Ref<eng::Action> getRepeatingScaleAction(float t, float a, float b);
    // Move to (b, y) in 0.5 s, then to (a, y) in 0.5 s, ten times; ends at (a, y).
    static eng::Ref<eng::Action> getRepeatedToFroAction(float a, float b, float y);
    // Move to (x, b) in 0.5 s, then to (x, a) in 0.5 s, forever.
    static eng::Ref<eng::Action> getRepeatingUpDownAction(float a, float b, float x);
    // The wobble of a button asking to be pressed (the next arrow, the end of the visit's replay
    // and share): scale to (1.03, 0.95) in 0.48 s, then to (0.97, 1.05) in 0.5 s, forever.
    static eng::Ref<eng::Action> getSquashAndStretchAction();
};

}  // namespace dokkly
