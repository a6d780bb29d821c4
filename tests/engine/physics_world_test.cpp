// Physics: a world of the engine's physics module as a screen uses it. Bodies coast without
// gravity and carry their node along (points = metres x 32, rotation = minus the angle in
// degrees), static edges stop a circle (also one fast enough to jump a wall between two steps,
// when continuous collision is on), fixtures get their mass from density and radius, bad shapes
// are refused with a log line, and a world lets go of the nodes it carries when it dies.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

constexpr float kDt = 1.0f / 60;

BodyDef dynamicAt(Vec2 position, Vec2 velocity, Node* node = nullptr) {
    BodyDef def;
    def.type = BodyType::Dynamic;
    def.position = position;
    def.linearVelocity = velocity;
    def.node = node;
    return def;
}

TEST(PhysicsWorld, HelloWorldABodyCoastsThroughEmptySpaceAndCarriesItsNode) {
    Ref<PhysicsWorld> world = PhysicsWorld::create({0, 0});
    ASSERT_TRUE(world);
    Ref<Node> node = Node::create();
    BodyDef def = dynamicAt({2, 3}, {1.5f, -0.75f}, node.get());
    def.angularVelocity = 0.5f;
    PhysicsBody* moving = world->createBody(def);
    PhysicsBody* resting = world->createBody(dynamicAt({10, 10}, {}));
    ASSERT_TRUE(moving && resting);
    moving->addCircle(0.4f, {.density = 1});
    resting->addCircle(0.4f, {.density = 1});
    EXPECT_EQ(moving->getNode(), node.get());

    for (int i = 0; i < 60; ++i) world->step(kDt, 10, 10);
    EXPECT_EQ(world->getStepCount(), 60);

    // One second at constant speed: no gravity, no damping.
    EXPECT_NEAR(moving->getPosition().x, 3.5f, 1e-4f);
    EXPECT_NEAR(moving->getPosition().y, 2.25f, 1e-4f);
    EXPECT_NEAR(moving->getAngle(), 0.5f, 1e-4f);
    EXPECT_EQ(resting->getPosition(), Vec2(10, 10));
    // The node stands where the body is, in points, turned clockwise by the body's
    // counter-clockwise angle.
    EXPECT_NEAR(node->getPositionX(), 3.5f * 32, 1e-2f);
    EXPECT_NEAR(node->getPositionY(), 2.25f * 32, 1e-2f);
    EXPECT_NEAR(node->getRotation(), -radiansToDegrees(0.5f), 1e-2f);

    // A step of no time moves nothing but still puts the node where its body was set.
    moving->setTransform({1, 1}, 0);
    world->step(0, 10, 10);
    EXPECT_EQ(world->getStepCount(), 60);
    EXPECT_EQ(node->getPosition(), Vec2(32, 32));
    EXPECT_EQ(node->getRotation(), 0);
}

TEST(PhysicsWorld, GravityAcceleratesBodiesByTheirScale) {
    Ref<PhysicsWorld> world = PhysicsWorld::create({0, -10});
    PhysicsBody* falling = world->createBody(dynamicAt({0, 0}, {}));
    BodyDef floatingDef = dynamicAt({5, 0}, {});
    floatingDef.gravityScale = 0;
    PhysicsBody* floating = world->createBody(floatingDef);
    falling->addCircle(0.5f, {.density = 1});
    floating->addCircle(0.5f, {.density = 1});
    for (int i = 0; i < 30; ++i) world->step(kDt, 8, 3);
    EXPECT_NEAR(falling->getLinearVelocity().y, -5, 1e-3f);
    EXPECT_EQ(floating->getLinearVelocity(), Vec2(0, 0));
}

// A circle of radius 0.4 runs right into a wall at x = 5. At 100 m/s Box2D's translation limit
// lets it move 2 m a step, so between two steps it jumps from x 3.83 to 5.5: clear of the wall
// on both sides. Continuous collision catches it; without it the circle goes through.
TEST(PhysicsWorld, StaticEdgesStopACircleAndContinuousCollisionStopsAFastOne) {
    struct Case {
        float speed;
        bool continuous;
        bool stopped;
    } cases[] = {
        {3, true, true},
        {3, false, true},
        {100, true, true},
        {100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " m/s, continuous " << c.continuous);
        Ref<PhysicsWorld> world = PhysicsWorld::create({0, 0});
        world->setContinuousPhysics(c.continuous);
        PhysicsBody* wall = world->createBody({});
        wall->addEdge({5, -3}, {5, 3});
        wall->addEdge({-10, -3}, {-10, 3});
        EXPECT_EQ(wall->getFixtureCount(), 2);
        EXPECT_EQ(wall->getMass(), 0);
        PhysicsBody* ball = world->createBody(dynamicAt({0.5f, 0}, {c.speed, 0}));
        ball->addCircle(0.4f, {.friction = 20, .density = 1});
        EXPECT_NEAR(ball->getMass(), kPi * 0.16f, 1e-5f);
        for (int i = 0; i < 120; ++i) world->step(kDt, 10, 10);
        if (c.stopped) {
            EXPECT_LT(ball->getPosition().x, 5 - 0.4f + 0.02f);
        } else {
            EXPECT_GT(ball->getPosition().x, 5.4f);
        }
    }
}

TEST(PhysicsWorld, ShapesTheSolverCannotUseAreRefusedWithALogLine) {
    testsupport::LogCapture log;
    Ref<PhysicsWorld> world = PhysicsWorld::create({0, 0});
    PhysicsBody* body = world->createBody(dynamicAt({0, 0}, {}));
    body->addEdge({1, 1}, {1, 1.001f});
    body->addCircle(0);
    body->addCircle(-1);
    EXPECT_EQ(body->getFixtureCount(), 0);
    EXPECT_TRUE(log.has("too short"));
    EXPECT_EQ(log.count("a circle of radius"), 2u);
}

TEST(PhysicsWorld, AWorldLetsGoOfTheNodesItCarriesWhenItDies) {
    Ref<Node> node = Node::create();
    {
        Ref<PhysicsWorld> world = PhysicsWorld::create({0, 0});
        world->createBody(dynamicAt({0, 0}, {1, 0}, node.get()))->addCircle(1, {.density = 1});
        EXPECT_EQ(node->refCount(), 2);
        world->step(kDt, 10, 10);
    }
    EXPECT_EQ(node->refCount(), 1);
}

}  // namespace
