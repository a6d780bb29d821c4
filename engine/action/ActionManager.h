// ActionManager: runs the actions of every node, once a frame, from the director's update.
//
// Actions of a paused target (a node that is not in the running scene) wait. A target is kept
// alive while its actions step, so an action may remove its own node from the tree. Actions may
// add and remove actions of any target while they step; an action added during the update
// starts stepping in the next frame. Targets step in the order they got their first action,
// and a target's actions in the order they were added.
//
// Cost: one virtual step per action a frame, no lookups; removals leave holes (and targets
// without actions leave empty entries) that are swept once at the end of the next update.
//
// Depends on: Action, Node (kept alive through Ref while stepping). Engine thread only.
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

    // Starts `action` on `target` (both must be non-null) and returns the action that runs.
    // `paused` holds it until the target is resumed. Adding an action that is already running on
    // this target is refused with a log line (returns null). An action that is running on
    // another target is a template in use: a clone of it (with its tag) runs instead, and that
    // clone is returned.
    Action* addAction(Ref<Action> action, Node* target, bool paused);
    // Stops `action` and forgets it; nothing happens for an action that is not running here.
    void removeAction(Action* action);
    // Stops the first action of `target` with `tag`.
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
    // Running actions, all targets.
    size_t size() const;

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct Element {
        // Stopped actions become empty slots until the sweep, so indices stay valid while
        // the update walks the list.
        std::vector<Ref<Action>> actions;
        size_t live = 0;
        // Actions from this index on were added during the current update and wait for the next.
        size_t firstAdded = kNone;
        bool paused = false;
        // Has empty slots and is listed in dirty_.
        bool dirty = false;
        uint64_t generation = 0;
    };
    struct Slot {
        const Node* target;
        Element* element;
        uint64_t generation;
    };

    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void stopSlot(Element& element, size_t index);
    // Closes the holes of the entries that have some. Entries left without actions stay (the
    // update skips them) until they make up half of the order list; then sweepAll drops them
    // and their order slots. Both cost O(what changed), amortised.
    void sweep();
    void sweepAll();
    void compactDirty();

    // Elements keep their addresses while others are added (unordered_map nodes are stable) and
    // are erased only by sweepAll, which drops their order slots first: a slot can point at its
    // element directly, and the update holds one while actions add targets.
    std::unordered_map<const Node*, Element> elements_;
    std::vector<Slot> order_;  // targets in the order they got their first action
    std::vector<Element*> addedDuringUpdate_;
    std::vector<Element*> dirty_;
    // Order slots that are stale or whose entry has no actions (an estimate; sweepAll recounts).
    size_t deadSlots_ = 0;
    uint64_t nextGeneration_ = 1;
    bool updating_ = false;
};

}  // namespace eng
