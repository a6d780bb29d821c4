// ActionManager: runs the actions of every node, once a frame, from the director's update.
//
// Actions of a paused target (a node that is not in the running scene) wait. A target is kept
// alive while its actions step, so an action may remove its own node from the tree. Actions may
// add and remove actions of any target while they step; an action added during the update
// starts stepping in the next frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class Node;

class ActionManager {
public:
    static ActionManager& shared();

    // Starts `action` on `target` (both must be non-null). `paused` holds it until the target is
    // resumed. Adding an action that is already running is refused with a log line.
    void addAction(Ref<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    // Steps every action of every running target by `dt` seconds.
    void update(float dt);

    // Drops every action (tests, and the director when it ends).
    void reset();
    size_t size() const;

private:
    struct Element {
        std::vector<Ref<Action>> actions;
        bool paused = false;
        uint64_t generation = 0;
    };
    static void stopAndRemove(Element& element, size_t index);

    std::unordered_map<const Node*, Element> elements_;
    std::vector<const Node*> order_;  // targets in the order they got their first action
    uint64_t nextGeneration_ = 1;
};

}  // namespace eng
