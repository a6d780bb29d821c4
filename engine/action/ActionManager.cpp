#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager& ActionManager::shared() {
    static ActionManager* manager = new ActionManager();
    return *manager;
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = elements_.find(target);
    return it == elements_.end() ? nullptr : &it->second;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? nullptr : &it->second;
}

Action* ActionManager::addAction(Ref<Action> action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return nullptr;
    }
    auto [it, inserted] = elements_.try_emplace(target);
    Element& element = it->second;
    if (std::any_of(element.actions.begin(), element.actions.end(),
                    [&](const Ref<Action>& a) { return a.get() == action.get(); })) {
        log("ActionManager: the action is already running on this node");
        return nullptr;
    }
    if (action->getTarget()) {
        // Running elsewhere (on another node, or as a step of a running composite): the
        // instance is busy, so this node gets a copy of the template.
        int tag = action->getTag();
        action = action->clone();
        if (!action) return nullptr;
        action->setTag(tag);
    }
    if (inserted || element.live == 0) {
        // A new target, or one whose actions have all stopped (its entry waits for the sweep):
        // it starts afresh and takes its place at the end of the order.
        element.paused = paused;
        element.generation = nextGeneration_++;
        order_.push_back({target, &element, element.generation});
        // The entry's old slot is stale now.
        if (!inserted) ++deadSlots_;
    }
    if (updating_ && element.firstAdded == kNone) {
        element.firstAdded = element.actions.size();
        addedDuringUpdate_.push_back(&element);
    }
    action->startWithTarget(target);
    Action* running = action.get();
    element.actions.push_back(std::move(action));
    ++element.live;
    // Keep the order list from growing without bound while no update sweeps it.
    if (!updating_ && dirty_.size() + deadSlots_ > order_.size() / 2 + 32) sweepAll();
    return running;
}

void ActionManager::stopSlot(Element& element, size_t index) {
    Ref<Action> action = std::move(element.actions[index]);
    element.actions[index] = nullptr;
    --element.live;
    if (!element.dirty) {
        element.dirty = true;
        dirty_.push_back(&element);
    }
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getTarget());
    if (!element) return;
    auto& actions = element->actions;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].get() == action) {
            stopSlot(*element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    auto& actions = element->actions;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i] && actions[i]->getTag() == tag) {
            stopSlot(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]) stopSlot(*element, i);
    }
    // The entry stays (the update may be walking it, an order slot points at it); the sweep
    // takes it away. A node destroyed meanwhile leaves its address as the key: a new node at the
    // same address finds the entry empty and starts afresh.
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const auto& a : element->actions) {
        if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    return element ? element->live : 0;
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    if (updating_) {
        log("ActionManager: update called from inside the update ignored");
        return;
    }
    updating_ = true;
    // Targets that get their first action during the update wait for the next frame.
    const size_t targets = order_.size();
    for (size_t i = 0; i < targets; ++i) {
        const Slot slot = order_[i];
        Element* element = slot.element;
        if (element->generation != slot.generation || element->paused || element->live == 0) {
            continue;
        }
        // The node may be removed from the tree by one of its own actions: keep it alive.
        Ref<Node> keep(const_cast<Node*>(slot.target));
        const size_t count = std::min(element->actions.size(), element->firstAdded);
        for (size_t j = 0; j < count; ++j) {
            // An earlier action may have paused the target, or stopped all its actions and
            // started new ones (which wait for the next frame).
            if (element->generation != slot.generation || element->paused) break;
            if (!element->actions[j]) continue;
            Ref<Action> action = element->actions[j];
            action->step(dt);
            if (!action->isDone()) continue;
            if (element->generation == slot.generation &&
                element->actions[j].get() == action.get()) {
                stopSlot(*element, j);
            }
        }
    }
    updating_ = false;
    for (Element* element : addedDuringUpdate_) element->firstAdded = kNone;
    addedDuringUpdate_.clear();
    sweep();
}

void ActionManager::compactDirty() {
    for (Element* element : dirty_) {
        auto& actions = element->actions;
        actions.erase(
            std::remove_if(actions.begin(), actions.end(), [](const Ref<Action>& a) { return !a; }),
            actions.end());
        element->dirty = false;
        if (actions.empty()) ++deadSlots_;
    }
    dirty_.clear();
}

void ActionManager::sweep() {
    compactDirty();
    if (deadSlots_ > order_.size() / 2 + 32) sweepAll();
}

void ActionManager::sweepAll() {
    compactDirty();
    // Slots first, while every element they point at still exists.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [](const Slot& slot) {
                                    return slot.element->generation != slot.generation ||
                                           slot.element->actions.empty();
                                }),
                 order_.end());
    for (auto it = elements_.begin(); it != elements_.end();) {
        if (it->second.actions.empty()) {
            it = elements_.erase(it);
        } else {
            ++it;
        }
    }
    deadSlots_ = 0;
}

void ActionManager::reset() {
    for (auto& [target, element] : elements_) {
        for (size_t i = 0; i < element.actions.size(); ++i) {
            if (element.actions[i]) stopSlot(element, i);
        }
    }
    if (!updating_) {
        elements_.clear();
        order_.clear();
        dirty_.clear();
        deadSlots_ = 0;
    }
}

size_t ActionManager::size() const {
    size_t n = 0;
    for (const auto& [target, element] : elements_) n += element.live;
    return n;
}

}  // namespace eng
