// Node: the tree rules, drawing order, tags, geometry and conversions, removal with clean-up and
// the safety of a node that removes itself from inside its own action or callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "support/LogCapture.h"
#include "support/Probes.h"

using namespace eng;
using testsupport::CountSteps;

namespace {

// Checks the scene tree through its public calls: small trees are built, changed, then read back
// as tags, boxes, converted points, counts or log lines. The fixture resets the director before
// and after each test, because the director, the action manager and the scheduler are shared
// objects that would carry leftovers into the next test. The tree and geometry tests step no
// frames, while the removal tests put a scene on the director and step it by hand, so actions and
// callbacks run at known moments. Coordinates are compared within a thousandth, as rotation and
// scaling leave rounding errors.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Hands the origin to the overload for points and checks the sides one by one, so a failure shows
// which number is off.
void expectNear(const Rect& actual, const Rect& expected) {
    expectNear(actual.origin, expected.origin);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
    // A running scene to put nodes into.
    Scene* runningScene() {
        // The director's reference is what keeps the scene alive after this statement, so the raw
        // pointer returned below is good until the director is reset or moves to another scene.
        Director::shared().runWithScene(Scene::create());
        Director::shared().stepFrames(1);
        return Director::shared().getRunningScene();
    }
    testsupport::LogCapture logs;
};

// Sorts before reading, so the result is the drawing order, back to front, whatever order the list
// was in after the last add or reorder.
std::vector<int> tagsInOrder(Node& parent) {
    parent.sortAllChildren();
    std::vector<int> tags;
    for (const auto& c : parent.getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrivalAndAReorderCountsAsANewArrival) {
    Ref<Node> parent = Node::create();
    const int z[] = {0, -1, 2, 0, -1, 2, 0};
    // The tag is the arrival number, so the expected lists read directly as "who came when": z -1
    // holds 1 and 4, z 0 holds 0, 3 and 6, z 2 holds 2 and 5.
    for (int i = 0; i < 7; ++i) parent->addChild(Node::create(), z[i], i);
    EXPECT_EQ(tagsInOrder(*parent), (std::vector<int>{1, 4, 0, 3, 6, 2, 5}));
    // The z stays 0, yet the child moves behind 3 and 6, its equals, because a reorder counts as
    // arriving last. Child 5 likewise lands after 1 and 4 at its new z of -1.
    parent->reorderChild(parent->getChildByTag(0), 0);
    parent->reorderChild(parent->getChildByTag(5), -1);
    EXPECT_EQ(tagsInOrder(*parent), (std::vector<int>{1, 4, 5, 3, 6, 0, 2}));
}

TEST_F(NodeTest, BadTreeOperationsAreRefusedWithALogLine) {
    Ref<Node> a = Node::create();
    Ref<Node> b = Node::create();
    Ref<Node> child = Node::create();
    a->addChild(child);
    // The first of four refusals, each with one log line: a child that already has a parent, a
    // node added to itself, a null child, and a tag that no child has. The removal from the wrong
    // parent is silent, which is why four lines are expected and not five.
    b->addChild(child);
    a->addChild(a);
    a->addChild(nullptr);
    a->removeChildByTag(42);
    b->removeChild(child);  // not b's child: nothing happens
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(logs.lines.size(), 4u);
    // One negative side is enough to lose the whole size: the height of 5 is not kept either, and
    // a fifth line is logged.
    child->setContentSize({-1, 5});
    EXPECT_EQ(child->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(logs.lines.size(), 5u);
    // A root added below its own grandchild would make a loop.
    Ref<Node> grandchild = Node::create();
    child->addChild(grandchild);
    // At this point the chain is a, child, grandchild, and a has no parent, so the check for an
    // existing parent cannot catch this. The refusal has to come from looking up the ancestors.
    // Both attempts, from two levels down and from one, add a line each, making seven.
    grandchild->addChild(a);
    child->addChild(a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 1u);
    EXPECT_EQ(logs.lines.size(), 7u);
}

TEST_F(NodeTest, TagsFindAndRemoveTheFirstChildWithTheTag) {
    Ref<Node> parent = Node::create();
    Ref<Node> first = Node::create();
    Ref<Node> second = Node::create();
    parent->addChild(first, 0, 7);
    parent->addChild(second, 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), first.get());
    // Both children carry tag 7, so one call must take out the earlier one and leave the other to
    // be found by the same tag.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), second.get());
    EXPECT_EQ(first->getParent(), nullptr);
    // The second child is still in the tree here, so the null result is not just that of an empty
    // parent.
    EXPECT_EQ(parent->getChildByTag(Node::kNoTag), nullptr);
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentRectInTheParentsSpace) {
    struct Case {
        Vec2 anchor;
        bool anchorCounts;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // The node is 100 x 50 at (200, 300). With a centred anchor the corner is (200 - 50, 300 - 25)
    // = (150, 275). Doubling x widens the box about the anchor, from 100 to 300. A quarter turn
    // swaps the sides, giving (200 - 25, 300 - 50). The mirrored case hangs below its position,
    // from y 250 to 300, and still has a positive height.
    const Case cases[] = {
        {{0.5f, 0.5f}, true, 1, 1, 0, {150, 275, 100, 50}},
        {{0.5f, 0.5f}, true, 2, 1, 0, {100, 275, 200, 50}},
        {{0.5f, 0.5f}, true, 1, 1, 90, {175, 250, 50, 100}},
        {{0, 0}, true, 1, -1, 0, {200, 250, 100, 50}},
        // A layer's anchor does not count: its position is its lower-left corner.
        {{0.5f, 0.5f}, false, 1, 1, 0, {200, 300, 100, 50}},
    };
    for (const Case& c : cases) {
        Ref<Node> n = Node::create();
        n->setContentSize({100, 50});
        n->setPosition({200, 300});
        n->setAnchorPoint(c.anchor);
        n->setAnchorCounts(c.anchorCounts);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        expectNear(n->boundingBox(), c.expected);
    }
}

TEST_F(NodeTest, ConvertsBetweenTheWindowAndANestedNodesSpace) {
    Ref<Layer> layer = Layer::create();
    layer->setPosition({100, 0});
    Ref<Node> parent = Node::create();
    parent->setContentSize({200, 100});
    parent->setAnchorPoint({0.5f, 0.5f});
    parent->setPosition({300, 400});
    parent->setScale(2);
    // Clockwise 90 degrees: the node's +x points down the window.
    parent->setRotation(90);
    layer->addChild(parent);
    Ref<Node> child = Node::create();
    parent->addChild(child);
    // The parent's centre (100, 50) sits at the layer's (300, 400), window (400, 400).
    expectNear(parent->convertToWorldSpace({100, 50}), {400, 400});
    // One point along the parent's x is two window points downward.
    expectNear(parent->convertToWorldSpace({101, 50}), {400, 398});
    // The parent's +y points to the right in the window after the turn, so one point up inside it
    // becomes two points to the right.
    expectNear(parent->convertToWorldSpace({100, 51}), {402, 400});
    expectNear(parent->convertToNodeSpace({400, 398}), {101, 50});
    Vec2 p{123.5f, -40};
    // The child has no transform of its own, so going there and back runs the whole chain of
    // layer, parent and child forwards and then inverted. A point outside the nodes must survive
    // it too.
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
}

TEST_F(NodeTest, ConvertsPointsAndBoxesBetweenTheSpacesOfTwoNodes) {
    // A face on a background that a wide window shifts left and scales, and a screen layer.
    Ref<Layer> screen = Layer::create();
    Ref<Node> background = Node::create();
    background->setContentSize({768, 1024});
    // Scaled by 1.25 the background covers 960 x 1280 about (360, 640), which puts its corner at
    // (360 - 480, 640 - 640) = (-120, 0). The face has the same size and sits at the background's
    // centre, so both share one space. The point (230, 102) then lands at (-120 + 287.5, 127.5) =
    // (167.5, 127.5).
    background->setPosition({360, 640});
    background->setAnchorPoint({0.5f, 0.5f});
    background->setScale(1.25f);
    screen->addChild(background);
    Ref<Node> face = Node::create();
    face->setContentSize({768, 1024});
    face->setAnchorPoint({0.5f, 0.5f});
    face->setPosition({384, 512});
    background->addChild(face);
    Ref<Node> mouth = Node::create();
    mouth->setContentSize({350, 100});
    mouth->setAnchorPoint({0, 0});
    mouth->setPosition({230, 102});
    face->addChild(mouth);
    // Background's lower-left corner at window (-120, 0), 1.25 screen points a picture point.
    expectNear(face->convertToSpace({230, 102}, screen), {167.5f, 127.5f});
    // A null target means the window. The screen layer is not moved or scaled, so both give the
    // same point.
    expectNear(face->convertToSpace({230, 102}, nullptr), {167.5f, 127.5f});
    expectNear(screen->convertToSpace({167.5f, 127.5f}, face), {230, 102});
    expectNear(mouth->boundingBoxIn(screen), {167.5f, 127.5f, 437.5f, 125});
    expectNear(mouth->boundingBoxIn(face), mouth->boundingBox());
    // In its own space a node's box starts at the origin and has the content size, whatever its
    // position.
    expectNear(mouth->boundingBoxIn(mouth), {0, 0, 350, 100});
    // Turned a quarter clockwise about its corner, its box in the screen stands upright.
    mouth->setRotation(90);
    // The mouth's +x now points down, so its scaled length of 437.5 hangs below the corner and its
    // scaled height of 100 x 1.25 = 125 becomes the width.
    expectNear(mouth->boundingBoxIn(screen), {167.5f, 127.5f - 437.5f, 125, 437.5f});
}

// An action that removes its node from the tree at its first step and then keeps using it.
class RemoveSelf : public Action {
public:
    void step(float) override {
        // The target is fetched before the removal and kept in a local, so the read further down
        // does not depend on what the action still knows about its node by then.
        Node* self = getTarget();
        self->removeFromParent();
        // Still alive here: reading it must be safe.
        positionAfterRemoval = self->getPosition();
        done_ = true;
    }
    bool isDone() const override { return done_; }
    Ref<Action> clone() const override { return Ref<Action>(new RemoveSelf()); }
    Vec2 positionAfterRemoval;
    bool done_ = false;
};

TEST_F(NodeTest, ANodeRemovedByItsOwnActionOrCallbackLivesUntilTheStepReturns) {
    Scene* scene = runningScene();
    bool destroyed = false;
    struct Watched : Node {
        bool* flag = nullptr;
        // Writes through the flag without a check, so each test node must have it set before its
        // last reference goes.
        ~Watched() override { *flag = true; }
    };
    {
        Ref<Watched> n(new Watched());
        n->flag = &destroyed;
        n->setPosition({3, 4});
        scene->addChild(n);
        Ref<RemoveSelf> action(new RemoveSelf());
        n->runAction(action);
        Director::shared().stepFrames(1);
        // The local reference still holds the node here, so it is after the closing brace that the
        // flag can show whether the tree or the finished action kept a reference too.
        EXPECT_EQ(action->positionAfterRemoval, (Vec2{3, 4}));
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(ActionManager::shared().size(), 0u);

    destroyed = false;
    Ref<Watched> n(new Watched());
    n->flag = &destroyed;
    Watched* raw = n.get();
    scene->addChild(n);
    // From here the scene holds the last known reference, and the callback's removal drops it. The
    // read of the position that follows in the callback works only if the node is kept alive until
    // the callback returns.
    n = nullptr;
    // A value the node never has, so a callback that did not run cannot pass for one that did.
    Vec2 seen{-1, -1};
    raw->setPosition({5, 6});
    raw->scheduleOnce(
        [raw, &seen](float) {
            raw->removeFromParent();
            seen = raw->getPosition();
        },
        0, "leave");
    Director::shared().stepFrames(1);
    EXPECT_EQ(seen, (Vec2{5, 6}));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Scheduler::shared().size(), 0u);
}

TEST_F(NodeTest, RemovalWithCleanUpStopsActionsAndCallbacksOfTheWholeSubtreeForGood) {
    Scene* scene = runningScene();
    int steps = 0, calls = 0;
    Ref<Node> parent = Node::create();
    Ref<Node> child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // Both the action and the callback belong to the child, while the removals below act on its
    // parent, so the effects must reach down the subtree.
    child->runAction(Ref<Action>(new CountSteps(&steps)));
    child->schedule([&](float) { ++calls; }, 0, "tick");

    // Without clean-up the node only pauses, and carries on when it comes back.
    scene->removeChild(parent, false);
    Director::shared().stepFrames(2);
    EXPECT_EQ(steps + calls, 0);
    scene->addChild(parent);
    Director::shared().stepFrames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(calls, 2);

    // Removal cleans up by default. Adding the parent back therefore revives nothing, and the
    // counts stay at the 2 reached before.
    scene->removeChild(parent);
    scene->addChild(parent);
    Director::shared().stepFrames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
}

TEST_F(NodeTest, ANodeDestroyedWithActionsAndCallbacksLeavesNothingBehind) {
    int steps = 0;
    {
        // This node never enters a tree and the action and the callback are left unfinished, so
        // its destruction at the closing brace is the one thing that can take both entries out of
        // the shared managers.
        Ref<Node> orphan = Node::create();
        orphan->runAction(Ref<Action>(new CountSteps(&steps)));
        orphan->schedule([](float) {}, 1, "never");
    }
    EXPECT_EQ(ActionManager::shared().size(), 0u);
    EXPECT_EQ(Scheduler::shared().size(), 0u);
    Director::shared().stepFrames(1);
    EXPECT_EQ(steps, 0);
}

}  // namespace
