// Touch: one finger on the window, from the moment it goes down until it is lifted or cancelled.
//
// Locations are window points, origin at the lower-left corner, y upward. The input dispatcher
// owns the touches and updates them in place; handlers receive plain pointers that stay valid
// for the call (keep a Ref to hold one longer).
//
// Depends on: base.
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

class Touch : public Object {
public:
    Touch(int id, Vec2 location)
        : id_(id), location_(location), previous_(location), start_(location) {}

    // The platform's pointer id; unique among the touches that are down at the same time.
    int getId() const { return id_; }
    // Where the finger is now, where it was at the event before, and where it went down.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event.
    Vec2 getDelta() const { return location_ - previous_; }

    // Moves the touch to `location`; the old one becomes the previous location. Dispatcher only.
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

// The touches of one event, handed to layers together: every touch in it is in the same phase.
using TouchSet = std::vector<Touch*>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// The two keys the game handles.
enum class Key { Back, Menu };

}  // namespace eng
