// InputDispatcher: delivers touches and keys to the running scene.
//
// Hosts queue raw events (queueTouch, queueKey); the director dispatches the queue once a frame,
// after the engine-thread queue and before the update. The rules:
//
// - Targeted handlers (menus, scroll views) see single touches first. When a touch begins, each
//   handler whose owner node is running is asked in turn, in order of priority (lower value
//   first; at equal priority the owner drawn on top first). A handler that claims the touch gets
//   its moves, its end or its cancel; one that also swallows it takes it away from the handlers
//   after it and from the layers.
// - Every other touch goes, as a set of the touches of one phase, to every touch-enabled layer
//   of the running scene, the layer drawn on top first. Visibility does not matter to layers.
//   A layer is checked right before each call, so one that switches touches off (itself or
//   another layer, even during the same event) receives nothing more; one that switches them on
//   receives the touches in progress from their next event on.
// - A touch belongs to the scene in which it began: when the running scene changes, the layers
//   of the new scene never see the rest of a touch that began before.
// - While a transition runs, and while the director is paused, no touch or key reaches any
//   scene; a touch that began then stays ignored until it is lifted. Pausing cancels the
//   touches in progress (handlers and layers get a cancel), as going to the background does.
// - Modal nodes (ModalLayer) shut the rest of the scene off. While a registered modal node is
//   running in the running scene with it and its ancestors visible, a touch that begins reaches
//   only the handlers whose owner lies inside it (the node or its subtree) and the layers inside
//   it: nothing outside sees it. With several such nodes the one drawn on top rules. A touch in
//   progress outside the modal node when it becomes shown is cancelled (to its handlers and
//   layers) at its next event and ignored from then on.
// - A touch that goes down outside the window (in a band of the frame) reaches nothing until it
//   is lifted; one that went down inside is followed wherever it moves.
// - The back and menu keys go to every key-enabled layer of the running scene, top first; modal
//   nodes do not change that.
//
// Bad input (a move or end for a finger that is not down, a second down for the same finger)
// is logged and repaired: a stray move or end is dropped, a repeated down first cancels the
// old touch.
//
// Depends on: Node, Layer, Scene, Touch, base. Engine thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace eng {

class Node;
class Scene;

// A single-touch handler with priority: the menu's and the scroll view's way of getting touches.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    // Return true to claim the touch: its moves and its end or cancel then come here.
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* touch) { (void)touch; }
    virtual void touchEnded(Touch* touch) { (void)touch; }
    virtual void touchCancelled(Touch* touch) { (void)touch; }
};

class InputDispatcher {
public:
    // Priority of menus: ahead of handlers at the default priority 0.
    static constexpr int kMenuPriority = -128;

    // Registers `handler` for touches while `owner` is running. Neither is retained: the owner
    // must remove the handler before it goes (a menu does so in onExit). Registering a handler
    // twice updates its priority and swallowing.
    void addTargetedHandler(TouchHandler* handler, Node* owner, int priority, bool swallows);
    // Removes the handler; a touch it claimed is forgotten for it (it gets no cancel).
    void removeTargetedHandler(TouchHandler* handler);
    bool hasTargetedHandler(const TouchHandler* handler) const;
    // Takes `touch` away from every handler but `keeper` that claimed it: each gets
    // touchCancelled and nothing more of it. A scroll view does this once a drag begins, so the
    // button under the finger does not fire. The layers' view of the touch does not change.
    void cancelOtherClaims(Touch* touch, TouchHandler* keeper);

    // Registers `node` as modal (see above). Not retained: the node must remove itself before it
    // goes (ModalLayer does so in onExit). Registering twice changes nothing.
    void addModal(Node* node);
    void removeModal(Node* node);

    // Queues one touch event; `location` in window points (y up). A touch that goes down
    // outside the window (in a band of the frame) is ignored until it is lifted.
    void queueTouch(TouchPhase phase, int id, Vec2 location, bool inWindow = true);
    void queueKey(Key key);
    size_t queuedEvents() const { return queue_.size(); }

    // Delivers the queued events in order. `running` may be null; `sceneEpoch` changes whenever
    // the running scene does. With `blocked` (transition or pause) nothing is delivered.
    void dispatch(Scene* running, uint64_t sceneEpoch, bool blocked);

    // Cancels every touch in progress (to its handlers and, in its own running scene, to the
    // layers); the fingers stay ignored until they are lifted. Used when the director pauses.
    void cancelAllTouches(Scene* running, uint64_t sceneEpoch);

    // Drops queued events, touches in progress and every handler (Director::reset).
    void reset();
    size_t touchesDown() const { return touches_.size(); }

private:
    struct Event {
        bool isKey;
        TouchPhase phase;
        int id;
        Vec2 location;
        Key key;
        bool inWindow = true;
    };
    struct Handler {
        TouchHandler* handler;
        Node* owner;
        int priority;
        bool swallows;
        bool removed = false;
    };
    struct TouchState {
        Ref<Touch> touch;
        uint64_t sceneEpoch = 0;
        // Ignored for its whole life (began while input was blocked or outside the window, or
        // was cancelled).
        bool ignored = false;
        // Swallowed by a handler: layers never see it.
        bool swallowed = false;
        std::vector<TouchHandler*> claimedBy;
        // The modal node shown when the touch began: only what lies inside it sees the touch.
        Ref<Node> scope;
    };

    void dispatchTouches(TouchPhase phase, const std::vector<const Event*>& events, Scene* running,
                         uint64_t sceneEpoch, bool blocked);
    void dispatchKey(Key key, Scene* running);
    // Runs the targeted handlers for one touch; returns false when the layers must not see it.
    bool runHandlers(TouchPhase phase, TouchState& state, Scene* running);
    // `scopes` (empty, or one per touch) limits each touch to the layers inside its modal node.
    void deliverToLayers(TouchPhase phase, const TouchSet& touches, Scene* running,
                         const std::vector<Node*>& scopes = {});
    // The modal node that rules the running scene now, or null.
    Node* shownModal(Scene* running) const;
    // Cancels a touch that began outside the modal node shown now; true when it did.
    bool cancelIfShutOut(TouchState& state, Scene* running, uint64_t sceneEpoch);
    Handler* findHandler(const TouchHandler* handler);
    void compactHandlers();

    std::vector<Event> queue_;
    std::vector<Handler> handlers_;
    std::map<int, TouchState> touches_;
    std::vector<Node*> modals_;
    int dispatching_ = 0;
};

}  // namespace eng
