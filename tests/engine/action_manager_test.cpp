// The action manager's rules: order, pausing, actions that add and stop actions while the
// update runs, tags and counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"
#include "support/ActionFixture.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

class ActionManagerRules : public testsupport::ActionFixture {};

Ref<RepeatForever> noteEveryFrame(std::vector<std::string>& seen, std::string what) {
    return RepeatForever::create(CallFunc::create([&seen, what] { seen.push_back(what); }));
}

}  // namespace

TEST_F(ActionManagerRules, TargetsStepInTheOrderTheyGotTheirFirstActionAndActionsInTheirOrder) {
    std::vector<std::string> seen;
    Node* a = addNode();
    Node* b = addNode();
    b->runAction(noteEveryFrame(seen, "b1"));
    a->runAction(noteEveryFrame(seen, "a1"));
    b->runAction(noteEveryFrame(seen, "b2"));
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"b1", "b2", "a1"}));
}

TEST_F(ActionManagerRules, AnActionAddedDuringTheUpdateStartsInTheNextFrame) {
    Node* a = addNode();
    Node* b = addNode();
    Node* fresh = addNode();
    b->setPosition(0, 0);
    fresh->setPosition(0, 0);
    // Adds to a target that steps later in this frame, and to one that has no entry yet.
    a->runAction(CallFunc::create([&] {
        b->runAction(MoveBy::create(1, {60, 0}));
        fresh->runAction(MoveBy::create(1, {60, 0}));
    }));
    b->runAction(RepeatForever::create(DelayTime::create(1)));
    frames(1);
    EXPECT_EQ(b->getPositionX(), 0.0f);
    EXPECT_EQ(fresh->getPositionX(), 0.0f);
    frames(1);
    EXPECT_NEAR(b->getPositionX(), 1, 1e-4);
    EXPECT_NEAR(fresh->getPositionX(), 1, 1e-4);
}

TEST_F(ActionManagerRules, ActionsStoppedByAnotherActionDoNotStepAgain) {
    Node* node = addNode();
    int second = 0, third = 0;
    Action* victim = nullptr;
    node->runAction(CallFunc::create([&] { node->stopAction(victim); }));
    victim = node->runAction(RepeatForever::create(CallFunc::create([&] { ++second; })));
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++third; })));
    frames(3);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Stopping everything from inside, then starting something new: the old ones stop at once,
    // the new one waits for the next frame.
    Node* other = addNode();
    int old = 0, fresh = 0;
    other->runAction(CallFuncN::create([&](Node* n) {
        n->stopAllActions();
        n->runAction(RepeatForever::create(CallFunc::create([&] { ++fresh; })));
    }));
    other->runAction(RepeatForever::create(CallFunc::create([&] { ++old; })));
    frames(1);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 0);
    frames(2);
    EXPECT_EQ(fresh, 2);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerRules, PausedTargetsWaitAndResumeWhereTheyWere) {
    Node* node = addNode();
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    ActionManager::shared().pauseTarget(node);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    ActionManager::shared().resumeTarget(node);
    frames(30);
    EXPECT_EQ(node->getPositionX(), 60.0f);

    // A node that is not in the running scene holds its actions until it enters.
    Ref<Node> offstage = Node::create();
    offstage->setPosition(0, 0);
    offstage->runAction(MoveBy::create(1, {60, 0}));
    frames(30);
    EXPECT_EQ(offstage->getPositionX(), 0.0f);
    root_->addChild(offstage);
    frames(60);
    EXPECT_EQ(offstage->getPositionX(), 60.0f);
}

TEST_F(ActionManagerRules, TagsFindAndStopActionsAndCountsFollow) {
    Node* node = addNode();
    Ref<Action> spin = RepeatForever::create(RotateBy::create(1, 360));
    spin->setTag(3);
    node->runAction(spin);
    node->runAction(MoveBy::create(1, {1, 0}));
    EXPECT_EQ(node->getActionByTag(3), spin.get());
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(ActionManager::shared().size(), 2u);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(spin->getTarget(), nullptr) << "stopped";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(60);
    EXPECT_EQ(ActionManager::shared().size(), 0u);
}

TEST_F(ActionManagerRules, RunningAnActionTwiceOnOneNodeIsRefused) {
    testsupport::LogCapture logs;
    Node* node = addNode();
    Ref<Action> move = MoveBy::create(1, {10, 0});
    EXPECT_EQ(node->runAction(move), move.get());
    EXPECT_EQ(node->runAction(move), nullptr);
    logs.stop();
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("already running on this node"), std::string::npos);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerRules, ManyTargetsComeAndGoWithoutLeftovers) {
    // Nodes that get actions, finish them, are destroyed and replaced: nothing is left behind
    // and later nodes (often at the same addresses) start clean.
    for (int round = 0; round < 20; ++round) {
        std::vector<Node*> nodes;
        for (int i = 0; i < 50; ++i) {
            Node* n = addNode();
            n->setPosition(0, 0);
            n->runAction(MoveBy::create(0.1f * (i % 3), {10, 0}));
            nodes.push_back(n);
        }
        frames(12);
        for (Node* n : nodes) EXPECT_EQ(n->getPositionX(), 10.0f);
        root_->removeAllChildren();
        EXPECT_EQ(ActionManager::shared().size(), 0u);
    }
}

TEST_F(ActionManagerRules, ANewNodeAtADestroyedNodesAddressStartsClean) {
    // Destroyed nodes leave entries that wait for a sweep; the allocator hands their addresses
    // to new nodes, which must not inherit the old entries' pause state or actions.
    for (int i = 0; i < 500; ++i) {
        Ref<Node> offstage = Node::create();  // not running: its actions are paused
        offstage->runAction(RepeatForever::create(RotateBy::create(1, 10)));
        offstage->runAction(MoveBy::create(1, {5, 0}));
        Node* running = addNode();
        running->setPosition(0, 0);
        running->runAction(MoveBy::create(0.1f, {6, 0}));
        offstage = nullptr;
        frames(6);
        EXPECT_EQ(running->getPosition(), Vec2(6, 0)) << "round " << i;
        EXPECT_EQ(running->getNumberOfRunningActions(), 0u);
        root_->removeAllChildren();
    }
    EXPECT_EQ(ActionManager::shared().size(), 0u);
}

TEST_F(ActionManagerRules, ANodeWhoseEntryWentToAnotherNodeFindsNoneOfItsActions) {
    // A node keeps the index of its entry. Once its actions are over, the sweep hands the entry
    // back and the next node that needs one gets it: the first node must then see an entry
    // that is no longer its own, and neither count, stop nor add to the new owner's actions.
    for (int i = 0; i < 80; ++i) addNode()->runAction(DelayTime::create(0));
    Node* first = addNode();
    first->runAction(DelayTime::create(0));
    frames(2);
    Node* next = addNode();
    next->runAction(RepeatForever::create(RotateBy::create(1, 60)));
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    first->stopAllActions();
    first->stopActionByTag(Action::kNoTag);
    EXPECT_EQ(next->getNumberOfRunningActions(), 1u);
    first->setPosition(0, 0);
    first->runAction(MoveBy::create(0.5f, {30, 0}));
    frames(30);
    EXPECT_EQ(first->getPosition(), Vec2(30, 0));
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(next->getNumberOfRunningActions(), 1u);
    EXPECT_FLOAT_EQ(next->getRotation(), 30);
}

TEST_F(ActionManagerRules, AStoppedActionThatHoldsANodesLastHandleTakesThatNodesActionsWithIt) {
    // Freeing a stopped action may free what it holds: here the last handle of a node whose
    // own actions then stop as well, all in the middle of the update.
    Ref<Node> held = Node::create();
    held->runAction(RepeatForever::create(RotateBy::create(1, 10)));
    held->runAction(RepeatForever::create(RotateBy::create(1, 20)));
    Node* keeper = addNode();
    keeper->runAction(RepeatForever::create(CallFunc::create([held] {})));
    held = nullptr;
    int stops = 0;
    addNode()->runAction(CallFunc::create([keeper, &stops] {
        keeper->stopAllActions();
        ++stops;
    }));
    frames(2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(ActionManager::shared().size(), 0u);
}
