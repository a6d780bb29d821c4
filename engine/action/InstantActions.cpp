/*
 * Performs one-off changes and calls on a node. Each action does its work in execute(), acting on
 * target_ as it is at that moment, and keeps no record of the earlier state. Clones and reverses
 * are therefore fresh objects made through the same create functions, and a reverse performs a
 * fixed opposite or the same deed again instead of restoring what was there before.
 */
#include "engine/action/InstantActions.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

Ref<Show> Show::create() {
    return makeObject<Show>();
}
Ref<Action> Show::clone() const {
    return create();
}
// Hides the node even if it was already visible before Show ran.
Ref<FiniteTimeAction> Show::reverse() const {
    return Hide::create();
}
void Show::execute() {
    if (target_) target_->setVisible(true);
}

Ref<Hide> Hide::create() {
    return makeObject<Hide>();
}
Ref<Action> Hide::clone() const {
    return create();
}
Ref<FiniteTimeAction> Hide::reverse() const {
    return Show::create();
}
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

Ref<ToggleVisibility> ToggleVisibility::create() {
    return makeObject<ToggleVisibility>();
}
Ref<Action> ToggleVisibility::clone() const {
    return create();
}
Ref<FiniteTimeAction> ToggleVisibility::reverse() const {
    return create();
}
// Reads the visibility when it runs, so two toggles in a row cancel out.
void ToggleVisibility::execute() {
    if (target_) target_->setVisible(!target_->isVisible());
}

Ref<CallFunc> CallFunc::create(std::function<void()> function) {
    return makeObject<CallFunc>(std::move(function));
}

// Refusing an empty function here lets execute() call function_ unchecked; calling an empty
// std::function throws.
bool CallFunc::init(std::function<void()> function) {
    if (!function) {
        log("CallFunc: no function to call");
        return false;
    }
    function_ = std::move(function);
    return true;
}

// Copies the function object, so values it captured by copy are separate in each clone, while
// captured pointers still lead to the same objects.
Ref<Action> CallFunc::clone() const {
    return create(function_);
}
Ref<FiniteTimeAction> CallFunc::reverse() const {
    return create(function_);
}

void CallFunc::execute() {
    // Keep the action alive through the call: the function may stop it and drop the last
    // holder of its sequence.
    Ref<CallFunc> keep(this);
    function_();
}

Ref<CallFuncN> CallFuncN::create(std::function<void(Node*)> function) {
    return makeObject<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    if (!function) {
        log("CallFuncN: no function to call");
        return false;
    }
    function_ = std::move(function);
    return true;
}

Ref<Action> CallFuncN::clone() const {
    return create(function_);
}
Ref<FiniteTimeAction> CallFuncN::reverse() const {
    return create(function_);
}

void CallFuncN::execute() {
    // function_ is a member of this action, so the action must outlive the call even if the call
    // drops its last other holder.
    Ref<CallFuncN> keep(this);
    function_(target_);
}

Ref<RemoveSelf> RemoveSelf::create() {
    return makeObject<RemoveSelf>();
}
Ref<Action> RemoveSelf::clone() const {
    return create();
}
Ref<FiniteTimeAction> RemoveSelf::reverse() const {
    return create();
}
// Keep the removal as the last statement, since its clean-up stops this very action.
void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(true);
}

}  // namespace eng
