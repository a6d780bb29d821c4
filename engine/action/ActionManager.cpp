#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager& ActionManager::shared() {
    static ActionManager* manager = new ActionManager();
    return *manager;
}

void ActionManager::addAction(Ref<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, inserted] = elements_.try_emplace(target);
    Element& element = it->second;
    if (inserted) {
        element.paused = paused;
        element.generation = nextGeneration_++;
        order_.push_back(target);
    }
    if (std::any_of(element.actions.begin(), element.actions.end(),
                    [&](const Ref<Action>& a) { return a.get() == action.get(); })) {
        log("ActionManager: the action is already running on this node");
        return;
    }
    action->startWithTarget(target);
    element.actions.push_back(std::move(action));
}

void ActionManager::stopAndRemove(Element& element, size_t index) {
    Ref<Action> action = element.actions[index];
    element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getTarget();
    auto it = elements_.find(target);
    if (it == elements_.end()) return;
    auto& actions = it->second.actions;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].get() == action) {
            stopAndRemove(it->second, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    auto it = elements_.find(target);
    if (it == elements_.end()) return;
    auto& actions = it->second.actions;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]->getTag() == tag) {
            stopAndRemove(it->second, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = elements_.find(target);
    if (it == elements_.end()) return;
    std::vector<Ref<Action>> actions;
    actions.swap(it->second.actions);
    elements_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
    for (auto& a : actions) a->stop();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = elements_.find(target);
    if (it == elements_.end()) return nullptr;
    for (const auto& a : it->second.actions) {
        if (a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? 0 : it->second.actions.size();
}

void ActionManager::pauseTarget(const Node* target) {
    auto it = elements_.find(target);
    if (it != elements_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    auto it = elements_.find(target);
    if (it != elements_.end()) it->second.paused = false;
}

void ActionManager::update(float dt) {
    struct Slot {
        const Node* target;
        uint64_t generation;
    };
    std::vector<Slot> slots;
    slots.reserve(order_.size());
    for (const Node* t : order_) slots.push_back({t, elements_[t].generation});

    std::vector<Ref<Action>> snapshot;
    for (const Slot& slot : slots) {
        auto it = elements_.find(slot.target);
        if (it == elements_.end() || it->second.generation != slot.generation || it->second.paused) continue;
        // The node may be removed from the tree by one of its own actions: keep it alive.
        Ref<Node> keep(const_cast<Node*>(slot.target));
        snapshot = it->second.actions;
        for (auto& action : snapshot) {
            // Re-find: an earlier action may have stopped this one or all of the target's.
            it = elements_.find(slot.target);
            if (it == elements_.end() || it->second.generation != slot.generation) break;
            if (it->second.paused) break;
            auto& actions = it->second.actions;
            auto pos = std::find_if(actions.begin(), actions.end(),
                                    [&](const Ref<Action>& a) { return a.get() == action.get(); });
            if (pos == actions.end()) continue;
            action->step(dt);
            if (!action->isDone()) continue;
            it = elements_.find(slot.target);
            if (it == elements_.end()) continue;
            auto& now = it->second.actions;
            pos = std::find_if(now.begin(), now.end(),
                               [&](const Ref<Action>& a) { return a.get() == action.get(); });
            if (pos != now.end()) stopAndRemove(it->second, static_cast<size_t>(pos - now.begin()));
        }
        snapshot.clear();
    }
    // Forget targets that have no actions left.
    for (auto it = elements_.begin(); it != elements_.end();) {
        if (it->second.actions.empty()) {
            order_.erase(std::remove(order_.begin(), order_.end(), it->first), order_.end());
            it = elements_.erase(it);
        } else {
            ++it;
        }
    }
}

void ActionManager::reset() {
    std::unordered_map<const Node*, Element> old;
    old.swap(elements_);
    order_.clear();
    for (auto& [target, element] : old) {
        for (auto& a : element.actions) a->stop();
    }
}

size_t ActionManager::size() const {
    size_t n = 0;
    for (const auto& [target, element] : elements_) n += element.actions.size();
    return n;
}

}  // namespace eng
