/*
 * Wraps one Box2D body, turning engine vectors and fixture descriptions into Box2D's types on the
 * way in and back on the way out. Values stay in metres and radians except in syncNode, which
 * converts them for the carried node. A shape is checked before it reaches Box2D, and one that is
 * refused is logged and adds no fixture.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include "engine/base/Log.h"

namespace eng {
namespace {

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

b2FixtureDef toB2(const FixtureDef& f, const b2Shape* shape) {
    b2FixtureDef def;
    // Only the pointer is stored, so the shape must live until CreateFixture has cloned it; the
    // callers' stack shapes do.
    def.shape = shape;
    def.friction = f.friction;
    def.restitution = f.restitution;
    def.density = f.density;
    def.isSensor = f.sensor;
    def.filter.categoryBits = f.categoryBits;
    def.filter.maskBits = f.maskBits;
    def.filter.groupIndex = f.groupIndex;
    return def;
}

}  // namespace

void PhysicsBody::addEdge(Vec2 start, Vec2 end, const FixtureDef& fixture) {
    // Comparing squared lengths saves a square root; a segment exactly as long as the slop is
    // refused too.
    if (b2DistanceSquared(toB2(start), toB2(end)) <= b2_linearSlop * b2_linearSlop) {
        log("PhysicsBody: an edge from (%g, %g) to (%g, %g) is too short and is left out", start.x,
            start.y, end.x, end.y);
        return;
    }
    b2EdgeShape edge;
    edge.SetTwoSided(toB2(start), toB2(end));
    b2FixtureDef def = toB2(fixture, &edge);
    body_->CreateFixture(&def);
}

void PhysicsBody::addCircle(float radius, const FixtureDef& fixture, Vec2 centre) {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0)) {
        log("PhysicsBody: a circle of radius %g is left out", radius);
        return;
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    circle.m_p = toB2(centre);
    b2FixtureDef def = toB2(fixture, &circle);
    body_->CreateFixture(&def);
}

int PhysicsBody::getFixtureCount() const {
    int count = 0;
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) ++count;
    return count;
}

Vec2 PhysicsBody::getPosition() const {
    return fromB2(body_->GetPosition());
}
float PhysicsBody::getAngle() const {
    return body_->GetAngle();
}
void PhysicsBody::setTransform(Vec2 position, float angle) {
    // The carried node is not moved here; it catches up at the end of the world's next step.
    body_->SetTransform(toB2(position), angle);
}

Vec2 PhysicsBody::getLinearVelocity() const {
    return fromB2(body_->GetLinearVelocity());
}
void PhysicsBody::setLinearVelocity(Vec2 velocity) {
    body_->SetLinearVelocity(toB2(velocity));
}
float PhysicsBody::getAngularVelocity() const {
    return body_->GetAngularVelocity();
}
bool PhysicsBody::isAwake() const {
    return body_->IsAwake();
}
void PhysicsBody::setAwake(bool awake) {
    // Box2D zeroes the velocities and pending forces of a body put to sleep, so waking it does not
    // resume the old motion.
    body_->SetAwake(awake);
}
float PhysicsBody::getMass() const {
    return body_->GetMass();
}

BodyType PhysicsBody::getType() const {
    switch (body_->GetType()) {
        case b2_staticBody:
            return BodyType::Static;
        case b2_kinematicBody:
            return BodyType::Kinematic;
        case b2_dynamicBody:
            break;
    }
    return BodyType::Dynamic;
}

void PhysicsBody::syncNode() const {
    if (!node_) return;
    // A body at (2, 3) metres puts its node at (64, 96) points; a quarter turn counter-clockwise,
    // +90 degrees, becomes a rotation of -90.
    node_->setPosition(metresToPoints(getPosition()));
    node_->setRotation(-radiansToDegrees(getAngle()));
}

}  // namespace eng
