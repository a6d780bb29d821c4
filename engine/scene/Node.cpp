/*
 * Keeps the tree of nodes and turns it into transforms, lifecycle calls and draw calls. Setters
 * mark a cached local transform stale; it is rebuilt when next read, and world transforms are
 * composed from these caches along the parent chain at every request. Entering and leaving the
 * running scene spreads from a node to its children and resumes or pauses its entries in Scheduler
 * and ActionManager. Parents own their children through Ref, while parent_ is a plain back pointer
 * that is cleared on removal or when the parent dies.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Scheduler.h"

namespace eng {

Ref<Node> Node::create() {
    return makeObject<Node>();
}

Node::Node() = default;

// The children are released after this body, when children_ is destroyed. One that is also held
// elsewhere lives on as a root, so its parent_ must not keep pointing here.
Node::~Node() {
    // The tree is taken down from the top, so children see a parent that is going away.
    for (auto& child : children_) child->parent_ = nullptr;
    // A node that dies while it still has actions or callbacks (one that was never cleaned up)
    // must not leave dangling entries behind.
    ActionManager::shared().removeAllActionsFromTarget(this);
    Scheduler::shared().unscheduleAllForTarget(this);
}

// One counter serves all nodes, so siblings never share an arrival number and sorting by it has no
// ties. Numbers start at 1; 0 marks a node that was never added to a parent.
uint64_t Node::nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

void Node::setPosition(Vec2 p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    transformDirty_ = true;
}

void Node::setAnchorCounts(bool counts) {
    anchorCounts_ = counts;
    transformDirty_ = true;
}

// The anchor is a fraction of the size: (0.5, 0.5) on a 200 x 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    if (!anchorCounts_) return {};
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(Size s) {
    // The old size stays even if just one side is negative; zero is accepted. An accepted size
    // makes the transform stale because the anchor in points depends on it.
    if (s.width < 0 || s.height < 0) {
        log("Node: negative content size %.1f x %.1f ignored", s.width, s.height);
        return;
    }
    contentSize_ = s;
    transformDirty_ = true;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// Rebuilds the matrix only after a setter marked it stale. With size 200 x 100, a counting anchor
// (0.5, 0.5), scale 2, no rotation and position (300, 200), the content corner (0, 0) goes to
// (-100, -50), then (-200, -100), then (100, 100).
AffineTransform Node::nodeToParentTransform() const {
    if (transformDirty_) {
        Vec2 anchor = getAnchorPointInPoints();
        // Content space: move the anchor to the origin, scale, turn, then place at the position.
        toParent_ = AffineTransform::translation(-anchor.x, -anchor.y)
                        .then(AffineTransform::scaling(scaleX_, scaleY_))
                        .then(AffineTransform::rotation(rotation_))
                        .then(AffineTransform::translation(position_.x, position_.y));
        transformDirty_ = false;
    }
    return toParent_;
}

// Applies this node's transform first, then each ancestor's up to the root. The result is not
// cached, so moving an ancestor does not require marking its descendants.
AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// Goes up this node's chain to the window, then down into the other node through its inverse. A
// null space stops at the window.
AffineTransform Node::nodeToSpaceTransform(const Node* space) const {
    AffineTransform toWorld = nodeToWorldTransform();
    return space ? toWorld.then(space->worldToNodeTransform()) : toWorld;
}

Vec2 Node::convertToSpace(Vec2 nodePoint, const Node* space) const {
    return nodeToSpaceTransform(space).apply(nodePoint);
}

Rect Node::boundingBoxIn(const Node* space) const {
    // The parent case needs one local transform instead of two chains and an inversion. It also
    // holds when both are null, because a root's parent space is the window.
    if (space == parent_) return boundingBox();
    return nodeToSpaceTransform(space).apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// Starts at the parent, so a clip of this node itself does not count. One ancestor whose clip
// misses the point is enough to hide it.
bool Node::isSeenThroughClipsAt(Vec2 worldPoint) const {
    for (const Node* up = parent_; up; up = up->parent_) {
        std::optional<Rect> clip = up->clipRectInWindow();
        if (clip && !clip->containsPoint(worldPoint)) return false;
    }
    return true;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{0, 0, contentSize_.width, contentSize_.height});
}

// The shorter overloads keep the z-order or tag the child already carries. They read it before
// std::move gives the handle away, and pass a null child on for the full overload to log.
void Node::addChild(Ref<Node> child) {
    int zOrder = child ? child->zOrder_ : 0;
    addChild(std::move(child), zOrder);
}

void Node::addChild(Ref<Node> child, int zOrder) {
    int tag = child ? child->tag_ : kNoTag;
    addChild(std::move(child), zOrder, tag);
}

void Node::addChild(Ref<Node> child, int zOrder, int tag) {
    if (!child) {
        log("Node: addChild with no child ignored");
        return;
    }
    // To move a node, remove it from its old parent first, without cleanup if its callbacks are to
    // survive.
    if (child->parent_) {
        log("Node: addChild of a node that already has a parent ignored");
        return;
    }
    if (child.get() == this) {
        log("Node: a node cannot be its own child");
        return;
    }
    // The root of a tree has no parent, so the check above lets it through: adding it below one
    // of its own descendants would make a loop that every visit follows for ever.
    for (const Node* up = parent_; up; up = up->parent_) {
        if (up == child.get()) {
            log("Node: a node cannot be added below its own descendant");
            return;
        }
    }
    // The links are set before onEnter() runs below, so the child can already use its parent
    // there.
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->arrival_ = nextArrival();
    // Taken now because the move on the next line empties the handle.
    Node* added = child.get();
    children_.push_back(std::move(child));
    childrenSorted_ = false;
    // In a tree that is not running the child just waits; this node's own onEnter() reaches it
    // later.
    if (running_) {
        added->onEnter();
        added->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    // Keep the child alive until this call is over: it may be the caller's own node.
    Ref<Node> keep(child);
    // The child still has its parent while it exits and cleans up. Without cleanup its scheduled
    // callbacks stay paused and resume when it enters a running tree again.
    if (running_) child->onExit();
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    // Searched only now, because onExit() and cleanup() may have changed children_ and would make
    // an earlier iterator invalid.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ref<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanupChild);
    } else {
        log("Node: removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeAllChildren(bool cleanupChildren) {
    std::vector<Ref<Node>> old;
    // The loop walks a list that handlers cannot change. They see no children here, though their
    // own parent_ is still set.
    old.swap(children_);
    for (auto& child : old) {
        if (running_) child->onExit();
        if (cleanupChildren) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParent(bool cleanupNode) {
    if (parent_) parent_->removeChild(this, cleanupNode);
}

// Looks at direct children only, in the present order of children_. Sorting changes that order, so
// with duplicate tags a different child may be found after a draw.
Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh number even if the z-order is unchanged: with A and B both at z 0, reorderChild(A,
    // 0) changes the drawing order from A, B to B, A.
    child->arrival_ = nextArrival();
    childrenSorted_ = false;
}

// Sorting waits until the order is needed, so adding many children costs one sort at the next
// draw.
void Node::sortChildrenIfNeeded() {
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Ref<Node>& a, const Ref<Node>& b) {
                         if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
                         return a->arrival_ < b->arrival_;
                     });
    childrenSorted_ = true;
}

void Node::onEnter() {
    // Set before the children enter, so that a child added from one of their onEnter() calls is
    // entered by addChild(). The copy below does not contain it, which prevents a second entry.
    running_ = true;
    // Copy: a child's onEnter may change the tree.
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children) child->onEnter();
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
    // Cleared before the children exit, so a node added here from their onExit() is not entered.
    running_ = false;
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children) child->onExit();
}

// Leaves the tree links alone, and the node can be given new actions and callbacks afterwards.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Ref<Node>> children = children_;
    for (auto& child : children) child->cleanup();
}

Action* Node::runAction(Ref<Action> action) {
    if (!action) {
        log("Node: runAction with no action ignored");
        return nullptr;
    }
    // The last argument adds the action paused on a node that is not running; resumeTarget() in
    // onEnter() releases it.
    return ActionManager::shared().addAction(std::move(action), this, !running_);
}

void Node::stopAllActions() {
    ActionManager::shared().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    ActionManager::shared().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    ActionManager::shared().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return ActionManager::shared().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return ActionManager::shared().numberOfRunningActionsInTarget(this);
}

// The stored lambda holds a plain pointer, so being scheduled does not keep the node alive between
// updates; the destructor removes the entry.
void Node::scheduleUpdate() {
    Scheduler::shared().scheduleUpdate(
        this,
        [this](float dt) {
            // The update may remove this node from the tree: keep it alive until it returns.
            Ref<Node> keep(this);
            update(dt);
        },
        !running_);
}

void Node::unscheduleUpdate() {
    Scheduler::shared().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key,
                    int repeat, float delay) {
    // Calling an empty std::function throws, so it is refused here and not at the first tick.
    if (!callback) {
        log("Node: schedule \"%s\" without a callback ignored", key.c_str());
        return;
    }
    // A callback may remove this node from the tree: keep it alive until the callback returns.
    auto guarded = [this, callback = std::move(callback)](float dt) {
        Ref<Node> keep(this);
        callback(dt);
    };
    Scheduler::shared().schedule(this, key, std::move(guarded), interval, repeat, delay, !running_);
}

// Zero repeats makes the first call the last. With a delay of 0 it is due at the scheduler's next
// update.
void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, key, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Scheduler::shared().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Scheduler::shared().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Scheduler::shared().unscheduleAllForTarget(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // A hidden node hides its whole subtree, visible children included.
    if (!visible_) return;
    AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    sortChildrenIfNeeded();
    // The children are walked in place, without holding them: drawing must not change the tree.
    size_t i = 0;
    // Sorting has put negative z first, and i carries over to the second loop: with z -1, 0 and 2,
    // one child draws before this node and two after it.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

}  // namespace eng
