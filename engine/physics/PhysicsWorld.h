// PhysicsWorld: the Box2D world of a scene. The game reaches Box2D only through this module.
//
// A screen owns its world (a Ref member), so the world, its bodies and their fixtures die with
// the screen; it steps the world from its own update, which stops when the screen leaves the
// tree, so a world is never stepped after its screen has ended. After every step each body that
// carries a node puts that node where the body is: position = body position x kPointsPerMetre
// in the node's parent's space, rotation = -angle in degrees.
//
// Nothing is destroyed inside a step: the world calls out to nobody while Box2D steps (no
// contact callbacks), bodies are destroyed only with the world, and step() keeps the world alive
// until it returns. Creating a body while the world steps is refused (logged).
//
// Depends on: base, Node (carried nodes), PhysicsBody; Box2D 2.4 (only in the sources).
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/physics/PhysicsBody.h"

class b2World;

namespace eng {

class PhysicsWorld : public Object {
public:
    // A world with `gravity` (metres per second squared). Box2D's defaults otherwise: sleeping
    // allowed, forces cleared after each step, continuous collision on.
    static Ref<PhysicsWorld> create(Vec2 gravity);
    bool init(Vec2 gravity);
    ~PhysicsWorld() override;

    void setAllowSleeping(bool allow);
    bool getAllowSleeping() const;
    void setAutoClearForces(bool clear);
    bool getAutoClearForces() const;
    void setContinuousPhysics(bool on);
    bool getContinuousPhysics() const;
    Vec2 getGravity() const;

    // Makes a body of this world, owned by it (valid until the world dies). Null while the world
    // steps (logged).
    PhysicsBody* createBody(const BodyDef& def);
    const std::vector<std::unique_ptr<PhysicsBody>>& getBodies() const { return bodies_; }

    // Advances the world by `dt` seconds with the given solver iterations, then keeps every
    // carried node in step. A dt that is not positive steps nothing (the nodes are still synced).
    void step(float dt, int velocityIterations, int positionIterations);
    // True while step() runs.
    bool isStepping() const { return stepping_; }
    // Steps taken so far.
    int getStepCount() const { return stepCount_; }

private:
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    bool stepping_ = false;
    int stepCount_ = 0;
};

}  // namespace eng
