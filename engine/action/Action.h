// Action: something a node does over time (move, fade, a sequence of steps ...).
//
// An action runs on one target. The action manager calls startWithTarget once, then step(dt)
// every frame until isDone(), then stop(). Actions are templates as well as running objects:
// clone() gives a fresh copy that can run on another node.
#pragma once

#include "engine/base/Object.h"

namespace eng {

class Node;

class Action : public Object {
public:
    static constexpr int kNoTag = -1;

    // Binds the action to `target` and resets its progress. The target is not retained: the
    // action manager keeps the target alive while the action steps.
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Ends the action; it no longer touches its target.
    virtual void stop() { target_ = nullptr; }
    // Advances the action by `dt` seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // A new, unstarted copy.
    virtual Ref<Action> clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kNoTag;
};

}  // namespace eng
