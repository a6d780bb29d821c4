// PhysicsBody: a rigid body of a PhysicsWorld, and the Def structs that describe a body and its
// fixtures before the world makes them.
//
// Units are Box2D's: metres, seconds, radians counter-clockwise. A node's position is in points
// (kPointsPerMetre of them a metre) and its rotation in degrees clockwise; the world converts
// when it keeps a carried node in step.
//
// Ownership: the world owns its bodies and destroys them when it dies; a body pointer is valid
// as long as its world. A body retains the node it carries, so the node outlives neither the
// body nor its place in the tree by surprise.
//
// Depends on: base (Vec2, Object), Node; Box2D (only in the source).
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"

class b2Body;

namespace eng {

// Points in one metre of the physics world, on both axes.
inline constexpr float kPointsPerMetre = 32;

inline Vec2 pointsToMetres(Vec2 points) {
    return points / kPointsPerMetre;
}
inline Vec2 metresToPoints(Vec2 metres) {
    return metres * kPointsPerMetre;
}

enum class BodyType { Static, Kinematic, Dynamic };

// A body before the world makes it; the defaults are Box2D's.
struct BodyDef {
    BodyType type = BodyType::Static;
    Vec2 position;              // metres
    float angle = 0;            // radians, counter-clockwise
    Vec2 linearVelocity;        // metres per second
    float angularVelocity = 0;  // radians per second
    float linearDamping = 0;
    float angularDamping = 0;
    bool allowSleep = true;
    bool awake = true;
    bool fixedRotation = false;
    bool bullet = false;
    bool enabled = true;
    float gravityScale = 1;
    // The node the body keeps in step after every world step (retained by the body); may be null.
    Node* node = nullptr;
};

// A fixture's material and filter; the defaults are Box2D's.
struct FixtureDef {
    float friction = 0.2f;
    float restitution = 0;
    float density = 0;  // kilograms per square metre
    bool sensor = false;
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

class PhysicsBody {
public:
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Adds a two-sided straight segment from `start` to `end` (body-local metres). A segment
    // shorter than Box2D's linear slop is refused (logged): the solver cannot use it.
    void addEdge(Vec2 start, Vec2 end, const FixtureDef& fixture = {});
    // Adds a circle of `radius` metres centred at `centre` (body-local metres). A radius that is
    // not positive is refused (logged).
    void addCircle(float radius, const FixtureDef& fixture = {}, Vec2 centre = {});
    int getFixtureCount() const;

    // Position of the body's origin (metres) and its angle (radians, counter-clockwise).
    Vec2 getPosition() const;
    float getAngle() const;
    void setTransform(Vec2 position, float angle);

    Vec2 getLinearVelocity() const;
    // Sets the velocity (metres per second); a non-zero velocity wakes the body.
    void setLinearVelocity(Vec2 velocity);
    float getAngularVelocity() const;
    bool isAwake() const;
    void setAwake(bool awake);
    // Total mass of the fixtures (kilograms); 0 for static bodies.
    float getMass() const;
    BodyType getType() const;

    // The carried node (null if none). The world sets its position to the body's position in
    // points and its rotation to minus the angle in degrees after each step.
    Node* getNode() const { return node_.get(); }

private:
    friend class PhysicsWorld;
    PhysicsBody(b2Body* body, Node* node) : body_(body), node_(node) {}
    // Puts the carried node where the body is.
    void syncNode() const;

    b2Body* body_;
    Ref<Node> node_;
};

}  // namespace eng
