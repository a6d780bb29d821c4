// Edge: one straight wall of a maze, its ends as fractions of the maze picture measured from the
// picture's centre (-0.5 to +0.5 on both axes, y upward).
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace dokkly {

class Edge : public eng::Object {
public:
    // An edge with both ends at (0, 0).
    static eng::Ref<Edge> create() { return create({}, {}); }
    static eng::Ref<Edge> create(eng::Vec2 start, eng::Vec2 end) {
        return eng::makeObject<Edge>(start, end);
    }
    bool init(eng::Vec2 start, eng::Vec2 end) {
        start_ = start;
        end_ = end;
        return true;
    }

    eng::Vec2 getStart() const { return start_; }
    eng::Vec2 getEnd() const { return end_; }

private:
    eng::Vec2 start_;
    eng::Vec2 end_;
};

}  // namespace dokkly
