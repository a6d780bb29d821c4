// ScrollView: a window onto a larger content node that the finger drags around.
//
// The view is a rectangle of `viewSize` points at the scroll view's position (its lower-left
// corner; the anchor does not count). The content is the container node, a child of the scroll
// view whose position is the content offset: (0, 0) puts the content's lower-left corner at the
// view's. The scrollable range runs from the minimum container offset (view size - content
// size: the content's top-right corner at the view's) to (0, 0). Along an axis where the content
// is smaller than the view there is no range: the content rests at its top (y) or left (x).
//
// Touches: while running and touch-enabled, the scroll view is a targeted handler that sees a
// touch before the menus do (priority kPriority) and claims it when it begins inside the view,
// without swallowing it, so a menu inside still claims a tap on one of its items and fires it.
// Once the finger has moved more than kDragThreshold points the scroll view takes the touch for
// itself (every other claim is cancelled, so the item under the finger does not fire) and drags
// the content along the allowed direction. When bouncing is on, the content can be dragged past
// the ends (it follows the finger at half speed there) and springs back on release; without it,
// the offset stays in range. On release the content glides on with the finger's speed and slows
// down. All motion is stepped by update(dt): no wall clock.
//
// Clipping (on by default) limits the drawing of the scroll view's subtree to the view, and
// with it where the menu items inside can be hit (Node::isSeenThroughClipsAt).
//
// Depends on: Node, InputDispatcher, Director, Renderer. Engine thread only.
#pragma once

#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

class ScrollView : public Node, public TouchHandler {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // Ahead of the menus, so the scroll view learns of every touch in its view.
    static constexpr int kPriority = InputDispatcher::kMenuPriority - 1;
    // Points the finger must travel before a touch becomes a drag.
    static constexpr float kDragThreshold = 10;
    // Seconds of an animated offset change and of the spring back after a drag.
    static constexpr float kBounceDuration = 0.2f;

    // A view of `viewSize` onto `container` (retained and added as the child; a new empty node
    // when null). The content size starts as the container's.
    static Ref<ScrollView> create(Size viewSize, Node* container = nullptr);
    bool init(Size viewSize, Node* container);

    Size getViewSize() const { return viewSize_; }
    void setViewSize(Size size);
    // The content node; children added to it scroll.
    Node* getContainer() const { return container_; }
    // The size of the scrollable content (also the container's content size).
    void setContentSize(Size size) override;

    Direction getDirection() const { return direction_; }
    void setDirection(Direction d) { direction_ = d; }
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool b) { bounceable_ = b; }
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Switching touches off lets go of a touch in progress.
    void setTouchEnabled(bool enabled);

    // The container's position in the scroll view. Without animation the offset is set at once
    // (clamped to the range when bouncing is off); with it, the content glides there over
    // kBounceDuration. Either stops a glide or spring in progress.
    Vec2 getContentOffset() const;
    void setContentOffset(Vec2 offset, bool animated = false);
    // The same, gliding over `seconds`.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    // True while a gliding, spring or animated offset change is under way.
    bool isMoving() const { return animating_ || gliding_; }
    // True while a touch drags the content.
    bool isDragging() const { return dragging_; }

    // Whether any part of `node` (a node anywhere in the window) lies inside the view.
    bool isNodeVisible(const Node* node) const;
    // The view in window points.
    Rect viewRectInWindow() const;
    // The view, while clipping is on: menu items inside are hit only where they show.
    std::optional<Rect> clipRectInWindow() const override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

private:
    // The nearest offset inside the range.
    Vec2 clampOffset(Vec2 offset) const;
    Vec2 allowedDelta(Vec2 delta) const;
    void startAnimation(Vec2 to, float seconds);
    void letGoOfTouch();
    bool ancestorsVisible() const;

    Size viewSize_;
    Node* container_ = nullptr;  // child
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;

    // The touch being followed.
    int touchId_ = -1;
    bool dragging_ = false;
    Vec2 velocity_;  // points a second, of the last moves
    double sinceLastMove_ = 0;

    // Offset animation (animated set and the spring back) and the glide after a drag.
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    double animElapsed_ = 0, animDuration_ = 0;
    bool gliding_ = false;
};

}  // namespace eng
