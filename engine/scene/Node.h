// Node: the element of the scene graph.
//
// A node has a position in its parent's space, an anchor point (a fraction of its content size
// that the position names), a content size, scale, rotation (degrees, clockwise), visibility,
// opacity, colour, a z-order and a tag. It owns its children. Children draw in z order and, at
// equal z, in the order they were added; children with negative z draw before their parent.
// Opacity and colour belong to the node alone: they do not cascade to children (Menu is the
// exception and does so itself).
//
// Lifetime: a node is "running" while it is in the tree of the running scene. Actions and
// scheduled callbacks of a node run only while it is running; removing it with clean-up (the
// default) stops them for good, which is what lets game code capture `this` in its callbacks.
// A node removed from inside its own action or callback is kept alive until that step returns.
//
// Depends on: base, Scheduler, ActionManager. All calls belong to the engine thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {

class Action;
class Renderer;

class Node : public Object {
public:
    // Tag of a node that has none.
    static constexpr int kNoTag = -1;

    Node();
    static Ref<Node> create();
    bool init() { return true; }
    ~Node() override;

    // --- geometry -------------------------------------------------------------------------
    Vec2 getPosition() const { return position_; }
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    // Whether the anchor point moves the node (true for sprites). Layers start with it false:
    // their position names their lower-left corner and they scale and turn about it.
    bool isAnchorCounting() const { return anchorCounts_; }
    void setAnchorCounts(bool counts);
    // The anchor in points, as it is used for the node's transform (zero when it does not count).
    Vec2 getAnchorPointInPoints() const;

    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s);

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The uniform scale; with different x and y scales, the x scale.
    float getScale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }

    // Degrees, clockwise positive.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }

    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }

    // The content rectangle, transformed into the parent's space, as an axis-aligned box.
    Rect boundingBox() const;

    // Transforms: node space to the parent's space, to the window and back.
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    // Window point (a "screen coordinate") to this node's space and back.
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Between this node's space and another node's (`space`; null: the window). `space` need not
    // be related to this node, but both must stand in the same tree for the result to mean
    // anything on the screen.
    AffineTransform nodeToSpaceTransform(const Node* space) const;
    Vec2 convertToSpace(Vec2 nodePoint, const Node* space) const;
    // The content rectangle in `space`'s coordinates (null: the window), as an axis-aligned box.
    // boundingBoxIn(getParent()) is boundingBox().
    Rect boundingBoxIn(const Node* space) const;

    // Whether a window point lies inside the clip of every ancestor that clips its subtree's
    // drawing (ScrollView): where the node can be seen at all. A node without clipping
    // ancestors is seen everywhere.
    bool isSeenThroughClipsAt(Vec2 worldPoint) const;
    // The window rectangle to which this node limits the drawing of its subtree, if it clips.
    virtual std::optional<Rect> clipRectInWindow() const { return std::nullopt; }

    // --- tree -----------------------------------------------------------------------------
    // Adds `child` (retained: a handle, or a plain pointer to a node someone keeps). A child
    // that already has a parent is refused with a log line.
    void addChild(Ref<Node> child);
    void addChild(Ref<Node> child, int zOrder);
    void addChild(Ref<Node> child, int zOrder, int tag);
    // Removes `child`; with cleanup its actions and callbacks (and its subtree's) stop for good.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // Removes this node from its parent, if it has one.
    void removeFromParent(bool cleanup = true);
    // The first child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    // Moves `child` to another z-order; it then counts as the latest arrival at that z.
    void reorderChild(Node* child, int zOrder);

    Node* getParent() const { return parent_; }
    const std::vector<Ref<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    int getZOrder() const { return zOrder_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Order of arrival among all nodes ever added to a parent (higher: later).
    uint64_t getArrival() const { return arrival_; }
    // Puts the children into drawing order now (z, then arrival), as the next draw would.
    void sortAllChildren() { sortChildrenIfNeeded(); }

    // --- lifecycle --------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Entering the running scene: actions and callbacks of the node start or resume.
    virtual void onEnter();
    // Called on the incoming scene when its transition has finished (right after onEnter when
    // there is none).
    virtual void onEnterTransitionDidFinish();
    // Leaving the running scene: actions and callbacks pause.
    virtual void onExit();
    // Stops the node's actions and callbacks for good (its subtree's too).
    virtual void cleanup();

    // --- actions ----------------------------------------------------------------------------
    // Runs `action` on this node (retained until it ends or is stopped). Returns the action that
    // runs: `action` itself, or a clone of it when it is already running on another node (an
    // action used as a template); null when it is refused. On a node that is not running, the
    // action waits until the node enters the running scene.
    Action* runAction(Ref<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduled callbacks ----------------------------------------------------------------
    // Calls update(dt) every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Calls `callback` every `interval` seconds (every frame for 0), `repeat` times after the
    // first call (-1: forever), starting after `delay`. The key names it for unschedule; a new
    // schedule under an existing key replaces the interval of the old one.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key,
                  int repeat = -1, float delay = 0);
    // Calls `callback` once, `delay` seconds from now.
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- drawing ----------------------------------------------------------------------------
    // Draws the node and its subtree, given the transform from the parent's space to the window.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws the node itself; `nodeToWorld` maps its content space to the window.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
        (void)renderer;
        (void)nodeToWorld;
    }

protected:
    // Keeps children in drawing order: z, then arrival.
    void sortChildrenIfNeeded();
    static uint64_t nextArrival();

private:
    // What the actions change every frame (position, scale, turn, opacity) and the flag they
    // set come first, so that a node's changes stay within its first cache line.
    Vec2 position_;
    Vec2 anchor_;
    bool anchorCounts_ = true;
    mutable bool transformDirty_ = true;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int zOrder_ = 0;
    int tag_ = kNoTag;
    uint64_t arrival_ = 0;

    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    bool childrenSorted_ = true;
    bool running_ = false;
    // This node's entry in the action manager (the manager checks that it is still this
    // node's), so that starting and stopping actions needs no search.
    mutable uint32_t actionEntry_ = static_cast<uint32_t>(-1);
    friend class ActionManager;

    mutable AffineTransform toParent_;
};

}  // namespace eng
