/*
 * Turns the input dispatcher's touch calls into reports in a chosen space, for one touch at a
 * time. The followed id is the state everything turns on: touchBegan sets it, the other touch
 * handlers ignore touches that don't match it, and end() puts it back to -1. Touches arrive
 * between onEnter, which registers the handler, and onExit, which removes it.
 */
#include "engine/ui/Drag.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"

namespace eng {

Ref<Drag> Drag::create(DragDef def) {
    return makeObject<Drag>(std::move(def));
}

bool Drag::init(DragDef def) {
    def_ = std::move(def);
    return true;
}

void Drag::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) end();
}

void Drag::end() {
    touchId_ = -1;
    moves_ = 0;
}

void Drag::onEnter() {
    Node::onEnter();
    Director::shared().getInputDispatcher().addTargetedHandler(this, this, kPriority, true);
}

void Drag::onExit() {
    Director::shared().getInputDispatcher().removeTargetedHandler(this);
    // A leftover id would make isDragging() stay true, and the drag would refuse every touch after
    // entering the tree again.
    end();
    Node::onExit();
}

Vec2 Drag::toSpace(Vec2 windowPoint) const {
    return def_.space ? def_.space->convertToNodeSpace(windowPoint) : windowPoint;
}

bool Drag::spaceIsAnAncestor() const {
    if (!def_.space) return true;
    // Compares pointers without following def_.space, so the walk is sound even if that node is
    // gone. It starts at the drag itself, which is a valid space.
    for (const Node* n = this; n; n = n->getParent()) {
        if (n == def_.space) return true;
    }
    return false;
}

bool Drag::inRegion(Vec2 p) const {
    switch (def_.claim) {
        case DragClaim::Parent:
            // A drag without a parent claims nothing in this mode.
            return getParent() && getParent()->boundingBoxIn(def_.space).containsPoint(p);
        case DragClaim::Box:
            return def_.box.containsPoint(p);
        case DragClaim::Anywhere:
            return true;
    }
    return false;
}

DragEvent Drag::eventFor(const Touch* touch) const {
    DragEvent e;
    e.point = toSpace(touch->getLocation());
    e.previous = toSpace(touch->getPreviousLocation());
    e.start = toSpace(touch->getStartLocation());
    e.moves = moves_;
    e.touchId = touch->getId();
    return e;
}

bool Drag::touchBegan(Touch* touch) {
    if (!enabled_ || isDragging() || !isRunning()) return false;
    // A node's own flag says nothing about a hidden ancestor, so the whole chain is checked.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    // Has to come before inRegion and eventFor, which both convert points through the space.
    if (!spaceIsAnAncestor()) {
        if (!warnedAboutSpace_) {
            log("Drag: its space is not the drag or one of its ancestors; it claims nothing");
            warnedAboutSpace_ = true;
        }
        return false;
    }
    if (!inRegion(toSpace(touch->getLocation()))) return false;
    // Set before `began` runs, so the callback sees an active drag and may call end(); returning
    // true after that still claims the touch, but its moves are then ignored.
    touchId_ = touch->getId();
    moves_ = 0;
    if (def_.began && !def_.began(eventFor(touch))) {
        touchId_ = -1;
        return false;
    }
    return true;
}

void Drag::touchMoved(Touch* touch) {
    if (touch->getId() != touchId_) return;
    // Counted before the report, so the first move arrives with moves equal to 1.
    ++moves_;
    if (def_.moved) def_.moved(eventFor(touch));
}

void Drag::touchEnded(Touch* touch) {
    drop(touch, false);
}

void Drag::touchCancelled(Touch* touch) {
    drop(touch, true);
}

void Drag::drop(Touch* touch, bool cancelled) {
    if (touch->getId() != touchId_) return;
    // Built before end() clears the count: after three moves the event says 3 while getMoves()
    // already gives 0. Ending before the callback leaves the drag idle, so its changes to the drag
    // are not undone afterwards.
    DragEvent e = eventFor(touch);
    e.cancelled = cancelled;
    end();
    if (def_.dropped) def_.dropped(e);
}

}  // namespace eng
