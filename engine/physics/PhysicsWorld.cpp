/*
 * Owns a Box2D world together with the wrappers of its bodies, and advances both in step.
 * createBody makes a Box2D body, wraps it and links the two; step runs the solver first and then
 * copies each body's new place to its node. The stepping_ flag ties them together: while it is
 * set, createBody and a nested step are refused and logged.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include "engine/base/Log.h"

namespace eng {
namespace {

b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

Ref<PhysicsWorld> PhysicsWorld::create(Vec2 gravity) {
    return makeObject<PhysicsWorld>(gravity);
}

// Must run before the setters, createBody and step, which use world_ without checking it.
bool PhysicsWorld::init(Vec2 gravity) {
    world_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
    return true;
}

// Bodies go before the b2World that holds their Box2D halves; the b2World frees those itself.
PhysicsWorld::~PhysicsWorld() {
    bodies_.clear();
    world_.reset();
}

void PhysicsWorld::setAllowSleeping(bool allow) {
    world_->SetAllowSleeping(allow);
}
bool PhysicsWorld::getAllowSleeping() const {
    return world_->GetAllowSleeping();
}
void PhysicsWorld::setAutoClearForces(bool clear) {
    world_->SetAutoClearForces(clear);
}
bool PhysicsWorld::getAutoClearForces() const {
    return world_->GetAutoClearForces();
}
void PhysicsWorld::setContinuousPhysics(bool on) {
    world_->SetContinuousPhysics(on);
}
bool PhysicsWorld::getContinuousPhysics() const {
    return world_->GetContinuousPhysics();
}
Vec2 PhysicsWorld::getGravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

PhysicsBody* PhysicsWorld::createBody(const BodyDef& def) {
    // stepping_ covers the solver call made by step, and IsLocked is Box2D's own word on the same
    // thing; callers must be ready for null.
    if (stepping_ || world_->IsLocked()) {
        log("PhysicsWorld: a body cannot be made while the world steps");
        return nullptr;
    }
    // Both sides use metres and radians, so the values are copied without conversion. The node is
    // not placed here: it keeps its position until the first step.
    b2BodyDef d;
    d.type = toB2(def.type);
    d.position.Set(def.position.x, def.position.y);
    d.angle = def.angle;
    d.linearVelocity.Set(def.linearVelocity.x, def.linearVelocity.y);
    d.angularVelocity = def.angularVelocity;
    d.linearDamping = def.linearDamping;
    d.angularDamping = def.angularDamping;
    d.allowSleep = def.allowSleep;
    d.awake = def.awake;
    d.fixedRotation = def.fixedRotation;
    d.bullet = def.bullet;
    d.enabled = def.enabled;
    d.gravityScale = def.gravityScale;
    b2Body* body = world_->CreateBody(&d);
    if (!body) return nullptr;
    // PhysicsBody's constructor is private to the world, so make_unique cannot reach it.
    bodies_.push_back(std::unique_ptr<PhysicsBody>(new PhysicsBody(body, def.node)));
    // Lets code that holds the Box2D body find its wrapper. The wrapper is a heap object of its
    // own, so the address stays good when bodies_ grows and moves its pointers.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(bodies_.back().get());
    return bodies_.back().get();
}

void PhysicsWorld::step(float dt, int velocityIterations, int positionIterations) {
    if (stepping_) {
        log("PhysicsWorld: step called inside a step; ignored");
        return;
    }
    // A carried node's setter could drop the last reference to this world.
    Ref<PhysicsWorld> keepAlive(this);
    stepping_ = true;
    // A zero, negative or NaN dt skips both the solver and the count: calls with 0.02, 0 and 0.02
    // raise stepCount_ by 2, yet all three sync the nodes.
    if (dt > 0) {
        world_->Step(dt, velocityIterations, positionIterations);
        ++stepCount_;
    }
    stepping_ = false;
    for (const auto& body : bodies_) body->syncNode();
}

}  // namespace eng
