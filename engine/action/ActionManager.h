// ActionManager: runs the actions of every node, once a frame, from the director's update.
//
// Actions of a paused target (a node that is not in the running scene) wait. A target is kept
// alive while its actions step, so an action may remove its own node from the tree. Actions may
// add and remove actions of any target while they step; an action added during the update
// starts stepping in the next frame. Targets step in the order they got their first action,
// and a target's actions in the order they were added.
//
// Cost: one virtual step per action a frame, no lookups. The update walks one array of entries
// (a target's first action held inline), and as it steps each action it notes where that
// action's running steps lie (Action::stepsInto); in the next frame it asks the memory for them
// a few actions ahead of their turn. So the objects of the actions to come are on their way
// while the current one steps, and the cost per action stays the same however many run.
// Removals leave holes (and targets without actions leave empty entries) that are swept at the
// end of the next update.
//
// Depends on: Action, Node (kept alive through Ref while stepping). Engine thread only.
#pragma once

#include <cstddef>
#include <cstdint>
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
    static constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    // A target's actions. Stopped actions become empty slots until the sweep, so slot numbers
    // stay valid while the update walks them. The first slot is held in the entry itself: most
    // targets run one action, and the update then finds it without another pointer to follow.
    struct Element {
        const Node* target = nullptr;
        Ref<Action> first;
        std::vector<Ref<Action>> more;  // slots 1 and up
        uint32_t slots = 0;             // slots in use: 0, or 1 + more.size()
        uint32_t live = 0;              // slots holding an action
        // Slots from this one on were filled during the current update and wait for the next.
        uint32_t firstAdded = kNone;
        bool paused = false;
        // Has empty slots and is listed in dirty_.
        bool dirty = false;
        // 0 for an entry of the pool that no target holds.
        uint64_t generation = 0;
        Ref<Action>& slot(uint32_t i) { return i == 0 ? first : more[i - 1]; }
        const Ref<Action>& slot(uint32_t i) const { return i == 0 ? first : more[i - 1]; }
        void push(Ref<Action> action);
        // Closes the empty slots, keeping the actions' order.
        void compact();
    };
    struct Slot {
        uint32_t element;  // index into elements_
        uint64_t generation;
    };
    // Where an action and the first steps of its chain lay after its last step. Only ever
    // prefetched, never read: a stale address costs nothing.
    struct Hint {
        const void* at[4];
        bool operator==(const Hint&) const = default;
    };
    // `action` and the steps it runs, as far as a hint reaches. A chain that ends sooner repeats
    // its last step: asking for a null address is not free (the processor walks the page tables
    // for it every time), while asking twice for one line costs nothing.
    static Hint hintFor(const Action* action);

    // The entry of `target`, or kNone.
    uint32_t find(const Node* target) const;
    // A fresh entry for `target` (from the free list, or a new one at the end of the pool).
    uint32_t allocate(const Node* target);
    void stopSlot(uint32_t element, uint32_t index);
    void releaseRetired();
    // Closes the holes of the entries that have some. Entries left without actions stay (the
    // update skips them) until they make up half of the order list; then sweepAll drops them
    // and their order slots. Both cost O(what changed), amortised.
    void sweep();
    void sweepAll();
    void compactDirty();

    // Every entry lives in one array, in the order the entries were first needed, so the update
    // walks memory forward instead of chasing map nodes; a target finds its entry through the
    // index it keeps (Node::actionEntry_), checked against the entry's target. The array may
    // grow while actions step (they can start actions on new targets): entries are named by
    // index, never by address, across any call into an action. An entry's index stays while a
    // target holds it; sweepAll hands the indices of entries left without actions to the free
    // list.
    std::vector<Element> elements_;
    std::vector<uint32_t> free_;
    std::vector<Slot> order_;  // targets in the order they got their first action
    std::vector<uint32_t> addedDuringUpdate_;
    std::vector<uint32_t> dirty_;
    // The hints of the last update, by position in its walk (see update()).
    std::vector<Hint> hints_;
    // Actions stopped during a step of the update: one of them may be the action that is
    // stepping. Released when that step is over.
    std::vector<Ref<Action>> retired_;
    // Order slots that are stale or whose entry has no actions (an estimate; sweepAll recounts).
    size_t deadSlots_ = 0;
    uint64_t nextGeneration_ = 1;
    bool updating_ = false;
};

}  // namespace eng
