// Drag: follows the one finger that began on a node and reports where it goes. Every station
// that lets the child move something (a thermometer, a bone, a pill) uses one.
//
// A drag is a node that draws nothing. It claims touches in one of three regions:
// - Parent (the default): the bounding box of the node it is added to, the target, taken in the
//   drag's space. Add the drag to the thing to be dragged and it goes with it: removing the
//   target removes its drag.
// - Box: a rectangle in the drag's space (setBox), for a target that is not in the tree.
// - Anywhere: the whole window (a pill that any drag steers).
//
// While it is running and enabled, the drag is a targeted touch handler (InputDispatcher) with
// priority kPriority: after the menus and scroll views, so a button over the target still takes
// its taps. A touch that begins inside the region, while the drag and its ancestors are visible
// and it follows no other touch, goes to `began`; unless that returns false, the drag claims the
// touch and swallows it (no layer sees any of it). From then on it follows that touch alone:
// `moved` for each of its moves, `dropped` when it is lifted or cancelled. Other fingers are
// never claimed while it follows one, and nothing they do reaches it: a second finger can
// neither take the drag over nor end it. A touch that `began` declines goes on to the layers as
// if the drag were not there.
//
// Points are reported in the drag's space, the node named in DragDef::space: the drag itself or
// one of its ancestors (the screen, the background, a tray), or the window when none is named.
// A space that is not an ancestor could go away before the drag; the drag then claims nothing
// and says so in the log.
//
// Inside its callbacks a drag may be ended (end), disabled, given a new box, or removed from the
// tree (it stays alive until the callback returns). Ending or disabling reports no drop: the
// caller knows. Neither does removal from the tree.
//
//     // The thermometer follows the finger that took it, centre on the finger.
//     Ref<Drag> drag = Drag::create({
//         .space = this,
//         .began = [this](const DragEvent&) { hideArrow(); return true; },
//         .moved = [this](const DragEvent& e) { thermometer->setPosition(e.point); },
//         .dropped = [](const DragEvent&) {},
//     });
//     thermometer->addChild(drag);
//
// How the stations' drags are built on it:
// - Grab offset (stethoscope, maze pill, torch hole): keep `node->getPosition() - e.point` in
//   `began`, put the node at `e.point + offset` in `moved`.
// - Snap on contact (thermometer, spatula, bones): test the contact in `moved`; on contact call
//   end() (and setEnabled(false) when the station is done with dragging).
// - Flick (pill throw): `e.moves` counts the touch's moves; decide at the fifth and end().
// - Picked by condition (a bone not placed yet, a pill waiting): let `began` return false.
// - Follows a finger that moves over it wherever it began (bandage): claim Anywhere and test the
//   target's box in `moved`.
// - Aims: `aims` answers where a finger should go down and move to for the drag to do its job
//   now; a station that has a target gives them, so automated players can play it.
//
// Depends on: Node, InputDispatcher, Director. Engine thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

// Where a drag claims the touches that begin.
enum class DragClaim { Parent, Box, Anywhere };

// One report of a drag; every point is in the drag's space.
struct DragEvent {
    // Where the finger is now, where it was at its event before, and where it went down.
    Vec2 point;
    Vec2 previous;
    Vec2 start;
    // Move events of the touch so far: 0 at the begin, 1 at the first move.
    int moves = 0;
    // Drop only: the touch was cancelled (the game went to the background, a transition began)
    // rather than lifted.
    bool cancelled = false;
    // The platform's id of the finger.
    int touchId = -1;
};

// A way to use a drag as its station means it: a finger that goes down at `from` and moves to
// `to` (points in the drag's space) brings what it carries where it belongs (the thermometer to
// the mouth, a bone to its place, the torch's cross-hair onto a bacterium).
struct DragAim {
    Vec2 from;
    Vec2 to;
};

// Describes a drag before Drag::create makes it.
struct DragDef {
    // The space of every reported point: the drag or one of its ancestors; null: the window.
    // Not retained (an ancestor outlives the drag in the tree).
    Node* space = nullptr;
    DragClaim claim = DragClaim::Parent;
    // DragClaim::Box: the box in the drag's space.
    Rect box{};
    // A touch began in the region. Return false to leave it alone. May be empty (claim always).
    std::function<bool(const DragEvent&)> began{};
    // The followed touch moved; may be empty.
    std::function<void(const DragEvent&)> moved{};
    // The followed touch was lifted or cancelled; may be empty.
    std::function<void(const DragEvent&)> dropped{};
    // The aims as things stand now; may be empty. The drag itself never asks: automated players
    // (the desktop program's monkey) and guides do.
    std::function<std::vector<DragAim>()> aims{};
};

class Drag : public Node, public TouchHandler {
public:
    // After the menus and scroll views; drags at the same priority are asked top-most first.
    static constexpr int kPriority = 0;

    static Ref<Drag> create(DragDef def);
    bool init(DragDef def);

    // A disabled drag claims nothing; disabling it lets go of the touch it follows (no drop).
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Lets go of the followed touch now, without a drop: nothing more of it is reported, and the
    // rest of that touch goes nowhere (it was swallowed). The drag may take a new touch at once.
    void end();
    // True while the drag follows a touch.
    bool isDragging() const { return touchId_ >= 0; }
    // The followed touch's moves so far (0 when not dragging).
    int getMoves() const { return moves_; }

    void setClaim(DragClaim claim) { def_.claim = claim; }
    DragClaim getClaim() const { return def_.claim; }
    // The claim box of DragClaim::Box, in the drag's space.
    void setBox(Rect box) { def_.box = box; }
    Rect getBox() const { return def_.box; }
    Node* getSpace() const { return def_.space; }
    // The station's aims as things stand (none when it gave no way to ask).
    std::vector<DragAim> aims() const { return def_.aims ? def_.aims() : std::vector<DragAim>{}; }

    void onEnter() override;
    void onExit() override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

private:
    // The window point in the drag's space.
    Vec2 toSpace(Vec2 windowPoint) const;
    bool inRegion(Vec2 pointInSpace) const;
    bool spaceIsAnAncestor() const;
    DragEvent eventFor(const Touch* touch) const;
    void drop(Touch* touch, bool cancelled);

    DragDef def_;
    bool enabled_ = true;
    int touchId_ = -1;
    int moves_ = 0;
    bool warnedAboutSpace_ = false;
};

}  // namespace eng
