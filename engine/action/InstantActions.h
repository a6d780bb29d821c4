// Instant actions: steps that take no time (show, hide, toggle, calls, removing the node).
//
// In a sequence they run in order within the frame in which the step before them ends. Each has
// a reverse: hide for show and the other way round; a call, a toggle and a removal are their own.
//
// Depends on: Action, Node.
#pragma once

#include <functional>

#include "engine/action/Action.h"

namespace eng {

// Makes the node visible.
class Show : public ActionInstant {
public:
    static Ref<Show> create();
    bool init() { return true; }
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;
};

// Makes the node invisible.
class Hide : public ActionInstant {
public:
    static Ref<Hide> create();
    bool init() { return true; }
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;
};

// Shows a hidden node, hides a visible one.
class ToggleVisibility : public ActionInstant {
public:
    static Ref<ToggleVisibility> create();
    bool init() { return true; }
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;
};

// Calls a function. Game code binds its member operation in it, typically `[this] { next(); }`:
// that is safe because removing the node with clean-up stops the action before the screen goes.
// The function is kept (with what it captured) as long as the action; clones share nothing but a
// copy of it. An empty function is refused: create returns an empty Ref with a log line.
class CallFunc : public ActionInstant {
public:
    static Ref<CallFunc> create(std::function<void()> function);
    bool init(std::function<void()> function);
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;

private:
    std::function<void()> function_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static Ref<CallFuncN> create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;

private:
    std::function<void(Node*)> function_;
};

// Removes the node from its parent with clean-up (which stops this action and every other
// action of the node). The node stays alive until the current step of the actions is over.
class RemoveSelf : public ActionInstant {
public:
    static Ref<RemoveSelf> create();
    bool init() { return true; }
    Ref<Action> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

protected:
    void execute() override;
};

}  // namespace eng
