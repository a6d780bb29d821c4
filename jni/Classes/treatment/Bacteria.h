// Bacteria: a cartoon bacterium of the stomach hunt, the common base of its five kinds.
//
// A bacterium is an actor, not a node: it keeps where it sits and whether it is still alive,
// builds its own pictures and idle motion when placed, answers the rectangle the hunt's hit test
// uses and plays its death when the hunt locks onto it. It never reads touches or the clock; all
// timing is carried by actions on the node that shows it (see HeldBacteria).
//
// The base kind shows nothing and can never be hit: its collision rectangle is empty.
//
// Depends on: engine base (Object, geometry).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace dokkly {

class Bacteria : public eng::Object {
public:
    // A bacterium with no location, not alive.
    static eng::Ref<Bacteria> create();
    // A bacterium at `point` (window points), alive.
    static eng::Ref<Bacteria> create(eng::Vec2 point);
    virtual bool init() { return true; }
    bool init(eng::Vec2 point);

    // Builds the kind's pictures and motion and moves them to `location`. Nothing for the base.
    virtual void playIdleAnimation() {}
    // The death sequence, once: nothing when not alive. Nothing for the base.
    virtual void playDeathAnimation() {}
    // The rectangle the hunt tests, in the space of the scene that shows the bacterium; the
    // empty rectangle at the origin for the base.
    virtual eng::Rect returnCollisionRect() const { return {}; }

    // Where the bacterium sits, in the scene's space (window points).
    eng::Vec2 location;
    // True from create(point) until the death sequence starts; never set back.
    bool alive = false;
};

}  // namespace dokkly
