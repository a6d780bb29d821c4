#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {

// How far ahead the update asks for the memory it will need: entries (their targets and
// action lists) and actions (their running steps).
constexpr size_t kPrefetchEntries = 8;
constexpr size_t kPrefetchActions = 8;

// Asks for the memory of an object at `p` whose busy fields lie in its first 64 bytes: objects
// are only 16-byte aligned, so those may reach into the next cache line.
inline void prefetchObject(const void* p) {
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 63);
}

}  // namespace

ActionManager& ActionManager::shared() {
    static ActionManager* manager = new ActionManager();
    return *manager;
}

void ActionManager::Element::push(Ref<Action> action) {
    if (slots == 0) {
        first = std::move(action);
    } else {
        more.push_back(std::move(action));
    }
    ++slots;
}

void ActionManager::Element::compact() {
    uint32_t kept = 0;
    for (uint32_t i = 0; i < slots; ++i) {
        if (!slot(i)) continue;
        if (kept != i) slot(kept) = std::move(slot(i));
        ++kept;
    }
    slots = kept;
    more.resize(kept > 0 ? kept - 1 : 0);
}

ActionManager::Hint ActionManager::hintFor(const Action* action) {
    Hint hint{};
    for (const void*& at : hint.at) {
        at = action;
        if (const Action* next = action->stepsInto()) action = next;
    }
    return hint;
}

uint32_t ActionManager::find(const Node* target) const {
    // The node notes its entry when it gets one; an entry that was swept since (or handed to
    // another node) no longer names it.
    const uint32_t index = target->actionEntry_;
    if (index < elements_.size() && elements_[index].target == target &&
        elements_[index].generation != 0) {
        return index;
    }
    return kNone;
}

uint32_t ActionManager::allocate(const Node* target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(elements_.size());
        elements_.emplace_back();
    }
    elements_[index].target = target;
    target->actionEntry_ = index;
    return index;
}

Action* ActionManager::addAction(Ref<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return nullptr;
    }
    uint32_t index = find(target);
    const bool inserted = index == kNone;
    if (inserted) index = allocate(target);
    {
        const Element& element = elements_[index];
        for (uint32_t i = 0; i < element.slots; ++i) {
            if (element.slot(i).get() == action.get()) {
                log("ActionManager: the action is already running on this node");
                return nullptr;
            }
        }
    }
    if (action->getTarget()) {
        // Running elsewhere (on another node, or as a step of a running composite): the
        // instance is busy, so this node gets a copy of the template.
        int tag = action->getTag();
        action = action->clone();
        if (!action) return nullptr;
        action->setTag(tag);
    }
    Element& element = elements_[index];
    if (inserted || element.live == 0) {
        // A new target, or one whose actions have all stopped (its entry waits for the sweep):
        // it starts afresh and takes its place at the end of the order.
        element.paused = paused;
        element.generation = nextGeneration_++;
        order_.push_back({index, element.generation});
        // The entry's old slot is stale now.
        if (!inserted) ++deadSlots_;
    }
    if (updating_ && element.firstAdded == kNone) {
        element.firstAdded = element.slots;
        addedDuringUpdate_.push_back(index);
    }
    action->startWithTarget(target);
    // The start may have run code of the action's own, which may have grown the pool.
    Element& started = elements_[index];
    Action* running = action.get();
    started.push(std::move(action));
    ++started.live;
    // Keep the order list from growing without bound while no update sweeps it.
    if (!updating_ && dirty_.size() + deadSlots_ > order_.size() / 2 + 32) sweepAll();
    return running;
}

void ActionManager::stopSlot(uint32_t index, uint32_t slot) {
    Element& element = elements_[index];
    Ref<Action> action = std::move(element.slot(slot));
    element.slot(slot) = nullptr;
    --element.live;
    if (!element.dirty) {
        element.dirty = true;
        dirty_.push_back(index);
    }
    // Last: the action's own stop may start actions and so grow the pool.
    action->stop();
    // During the update the action may be the one stepping (it stopped itself, or removed its
    // node): it lives until its step is over.
    if (updating_) retired_.push_back(std::move(action));
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    uint32_t index = find(action->getTarget());
    if (index == kNone) return;
    const Element& element = elements_[index];
    for (uint32_t i = 0; i < element.slots; ++i) {
        if (element.slot(i).get() == action) {
            stopSlot(index, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    uint32_t index = find(target);
    if (index == kNone) return;
    const Element& element = elements_[index];
    for (uint32_t i = 0; i < element.slots; ++i) {
        if (element.slot(i) && element.slot(i)->getTag() == tag) {
            stopSlot(index, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    uint32_t index = find(target);
    if (index == kNone) return;
    for (uint32_t i = 0; i < elements_[index].slots; ++i) {
        if (elements_[index].slot(i)) stopSlot(index, i);
    }
    // The entry stays (the update may be walking it, an order slot points at it); the sweep
    // takes it away. A node destroyed meanwhile leaves its address in the entry; a new node at
    // the same address has no entry of its own yet and gets a fresh one.
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    uint32_t index = find(target);
    if (index == kNone) return nullptr;
    const Element& element = elements_[index];
    for (uint32_t i = 0; i < element.slots; ++i) {
        const Ref<Action>& a = element.slot(i);
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    uint32_t index = find(target);
    return index == kNone ? 0 : elements_[index].live;
}

void ActionManager::pauseTarget(const Node* target) {
    if (uint32_t index = find(target); index != kNone) elements_[index].paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (uint32_t index = find(target); index != kNone) elements_[index].paused = false;
}

void ActionManager::update(float dt) {
    if (updating_) {
        log("ActionManager: update called from inside the update ignored");
        return;
    }
    updating_ = true;
    // Targets that get their first action during the update wait for the next frame.
    const size_t targets = order_.size();
    // Each action has a position in the walk, its hint's index. An entry takes as many
    // positions as it had slots when its turn came (at least one, even when it is skipped), so
    // the positions stay where they were as long as the list of targets does: actions that end
    // and are replaced, and new targets at the end of the order, leave the others' unmoved.
    size_t position = 0;
    for (size_t i = 0; i < targets; ++i) {
        // The objects of the actions to come lie anywhere in memory, and each running step is
        // found only through the one holding it: ask for them now (where they lay in the last
        // frame), so that they have arrived when their turn comes.
        if (i + kPrefetchEntries < targets) {
            const Element& ahead = elements_[order_[i + kPrefetchEntries].element];
            prefetchObject(ahead.target);
            if (!ahead.more.empty()) __builtin_prefetch(ahead.more.data());
        }
        const Slot slot = order_[i];
        const Element* element = &elements_[slot.element];
        const size_t first = position;
        if (element->generation != slot.generation) {
            ++position;
            continue;
        }
        position += std::max<uint32_t>(1, element->slots);
        if (element->paused || element->live == 0) continue;
        // The node may be removed from the tree by one of its own actions: keep it alive.
        Ref<Node> keep(const_cast<Node*>(element->target));
        const uint32_t count = std::min(element->slots, element->firstAdded);
        for (uint32_t j = 0; j < count; ++j) {
            // An earlier action may have paused the target, or stopped all its actions and
            // started new ones (which wait for the next frame); and any of them may have grown
            // the pool, so the entry is looked up again.
            element = &elements_[slot.element];
            if (element->generation != slot.generation || element->paused) break;
            if (!element->slot(j)) continue;
            if (first + j + kPrefetchActions < hints_.size()) {
                for (const void* at : hints_[first + j + kPrefetchActions].at) prefetchObject(at);
            }
            // Not retained: an action stopped during its step waits in retired_ until the step
            // is over.
            Action* action = element->slot(j).get();
            action->step(dt);
            if (!action->isDone()) {
                if (first + j >= hints_.size()) hints_.resize(first + j + 1);
                // Written only when it changed: a line that stays clean need not go back to
                // memory when the cache lets it go.
                const Hint hint = hintFor(action);
                if (hints_[first + j] != hint) hints_[first + j] = hint;
            } else {
                element = &elements_[slot.element];
                if (element->generation == slot.generation && element->slot(j).get() == action) {
                    stopSlot(slot.element, j);
                }
            }
            // Freed at once, so that the actions that replace them (often started by the very
            // step that ended them) take the memory that was just in use.
            if (!retired_.empty()) releaseRetired();
        }
    }
    // Hints past the last position belong to nothing now; the vector keeps its memory.
    hints_.resize(std::min(hints_.size(), position));
    updating_ = false;
    for (uint32_t index : addedDuringUpdate_) elements_[index].firstAdded = kNone;
    addedDuringUpdate_.clear();
    sweep();
}

void ActionManager::releaseRetired() {
    // One at a time: a destructor may stop more actions, which join the list meanwhile.
    while (!retired_.empty()) {
        Ref<Action> action = std::move(retired_.back());
        retired_.pop_back();
    }
}

void ActionManager::compactDirty() {
    for (uint32_t index : dirty_) {
        Element& element = elements_[index];
        element.compact();
        element.dirty = false;
        if (element.slots == 0) ++deadSlots_;
    }
    dirty_.clear();
}

void ActionManager::sweep() {
    compactDirty();
    if (deadSlots_ > order_.size() / 2 + 32) sweepAll();
}

void ActionManager::sweepAll() {
    compactDirty();
    // Slots first, while every entry they name is still held.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](const Slot& slot) {
                                    const Element& element = elements_[slot.element];
                                    return element.generation != slot.generation ||
                                           element.slots == 0;
                                }),
                 order_.end());
    for (uint32_t index = 0; index < elements_.size(); ++index) {
        Element& element = elements_[index];
        if (element.generation == 0 || element.slots != 0) continue;
        element = Element();
        free_.push_back(index);
    }
    deadSlots_ = 0;
}

void ActionManager::reset() {
    // Stopping an action may start others (and grow the pool): walk by index.
    for (uint32_t index = 0; index < elements_.size(); ++index) {
        for (uint32_t i = 0; i < elements_[index].slots; ++i) {
            if (elements_[index].slot(i)) stopSlot(index, i);
        }
    }
    if (!updating_) {
        elements_.clear();
        free_.clear();
        order_.clear();
        dirty_.clear();
        deadSlots_ = 0;
    }
}

size_t ActionManager::size() const {
    size_t n = 0;
    for (const Element& element : elements_) n += element.live;
    return n;
}

}  // namespace eng
