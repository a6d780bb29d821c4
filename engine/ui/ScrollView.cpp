/*
 * Moves a container node inside a fixed view, by finger or by program. A touch claimed in
 * touchBegan becomes a drag in touchMoved, which also measures the speed; touchEnded then starts
 * either a glide or a spring back. update() steps both, and a running animation goes before a
 * glide. Whatever starts one kind of motion ends the other, and clampOffset defines the resting
 * range for them all.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"

namespace eng {

namespace {

// The glide after a drag loses this share of its speed every second ...
constexpr float kGlideDecayPerSecond = 4.0f;
// ... and ends below this speed (points a second); slower releases do not glide at all.
constexpr float kGlideMinSpeed = 20.0f;

// The comparisons are strict, so rectangles that only share an edge do not overlap: 0 to 100 and
// 100 to 200 are apart.
bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

Ref<ScrollView> ScrollView::create(Size viewSize, Node* container) {
    return makeObject<ScrollView>(viewSize, container);
}

bool ScrollView::init(Size viewSize, Node* container) {
    setAnchorCounts(false);
    setViewSize(viewSize);
    Ref<Node> content = container ? Ref<Node>(container) : Node::create();
    if (content->getParent()) {
        log("ScrollView: the container already has a parent; using a new one");
        content = Node::create();
    }
    // A plain pointer: the container stays alive as a child of this view, which addChild below
    // arranges.
    container_ = content.get();
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
    // The base version is called because the size comes from the container and need not be passed
    // back to it.
    Node::setContentSize(container_->getContentSize());
    return true;
}

void ScrollView::setViewSize(Size size) {
    if (size.width < 0 || size.height < 0) {
        log("ScrollView: negative view size %.1f x %.1f ignored", size.width, size.height);
        return;
    }
    viewSize_ = size;
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    // The container is null until init has set it.
    if (container_) container_->setContentSize(getContentSize());
}

void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled && touchId_ >= 0) letGoOfTouch();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

// A view 300 high over content 1000 high at scale 1 gives -700. Content 200 high gives +100, which
// is above the maximum of 0 and tells clampOffset that there is nothing to scroll.
Vec2 ScrollView::minContainerOffset() const {
    Size c = container_->getContentSize();
    return {viewSize_.width - c.width * container_->getScaleX(),
            viewSize_.height - c.height * container_->getScaleY()};
}

Vec2 ScrollView::clampOffset(Vec2 o) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Narrower content rests at the left, shorter content at the top.
    float x = lo.x > hi.x ? hi.x : std::clamp(o.x, lo.x, hi.x);
    // For content 200 high in a view of 300, lo is 100 and hi is 0, so y rests at 100 with the
    // tops level. The check must come first, as std::clamp is undefined when lo is above hi.
    float y = lo.y > hi.y ? lo.y : std::clamp(o.y, lo.y, hi.y);
    return {x, y};
}

Vec2 ScrollView::allowedDelta(Vec2 d) const {
    switch (direction_) {
        case Direction::Horizontal:
            return {d.x, 0};
        case Direction::Vertical:
            return {0, d.y};
        case Direction::Both:
            break;
    }
    return d;
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    animating_ = false;
    gliding_ = false;
    // With bouncing on, an offset outside the range is taken as given and does not spring back by
    // itself.
    container_->setPosition(bounceable_ ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    gliding_ = false;
    Vec2 to = bounceable_ ? offset : clampOffset(offset);
    if (!(seconds > 0)) {
        animating_ = false;
        container_->setPosition(to);
        return;
    }
    startAnimation(to, seconds);
}

// Starts from the present position, so replacing a running animation causes no jump.
void ScrollView::startAnimation(Vec2 to, float seconds) {
    animating_ = true;
    animFrom_ = container_->getPosition();
    animTo_ = to;
    animElapsed_ = 0;
    animDuration_ = seconds;
}

Rect ScrollView::viewRectInWindow() const {
    return nodeToWorldTransform().apply(Rect{0, 0, viewSize_.width, viewSize_.height});
}

std::optional<Rect> ScrollView::clipRectInWindow() const {
    if (!clipping_) return std::nullopt;
    return viewRectInWindow();
}

// Compares window rectangles only; whether the node or its ancestors are hidden plays no part.
bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    Size s = node->getContentSize();
    Rect box = node->nodeToWorldTransform().apply(Rect{0, 0, s.width, s.height});
    return overlaps(box, viewRectInWindow());
}

bool ScrollView::ancestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

void ScrollView::onEnter() {
    Node::onEnter();
    Director::shared().getInputDispatcher().addTargetedHandler(this, this, kPriority, false);
    scheduleUpdate();
}

void ScrollView::onExit() {
    Director::shared().getInputDispatcher().removeTargetedHandler(this);
    // A leftover id would make touchBegan refuse touches after the view enters again.
    touchId_ = -1;
    dragging_ = false;
    Node::onExit();
}

void ScrollView::update(float dt) {
    // touchMoved divides by this time to get the speed, then sets it back to zero.
    sinceLastMove_ += dt;
    if (animating_) {
        animElapsed_ += dt;
        double t = animDuration_ > 0 ? std::min(1.0, animElapsed_ / animDuration_) : 1.0;
        // Quadratic ease-out.
        float e = static_cast<float>(1 - (1 - t) * (1 - t));
        container_->setPosition(animFrom_.lerp(animTo_, e));
        if (t >= 1) {
            // Ends exactly on the target, free of rounding from the interpolation.
            container_->setPosition(animTo_);
            animating_ = false;
        }
        return;
    }
    if (!gliding_) return;
    Vec2 next = container_->getPosition() + velocity_ * dt;
    // The exponential makes the slowdown independent of the frame rate. A release at 1000 points a
    // second drops below the minimum speed after about one second, having moved some 245 points.
    velocity_ *= std::exp(-kGlideDecayPerSecond * dt);
    Vec2 inRange = clampOffset(next);
    // At an end, a bouncing view oversteps by this one step and springs back; otherwise the
    // content stops at the end.
    if (!(inRange == next)) {
        gliding_ = false;
        if (bounceable_) {
            container_->setPosition(next);
            startAnimation(inRange, kBounceDuration);
        } else {
            container_->setPosition(inRange);
        }
        return;
    }
    container_->setPosition(next);
    if (velocity_.length() < kGlideMinSpeed) gliding_ = false;
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    Rect clip = nodeToParentTransform()
                    .then(parentToWorld)
                    .apply(Rect{0, 0, viewSize_.width, viewSize_.height});
    // Pushed before the visit so that the whole subtree is clipped; each push needs its pop.
    renderer.pushClip(clip);
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

bool ScrollView::touchBegan(Touch* touch) {
    // A second finger is refused while one is being followed.
    if (!touchEnabled_ || !isRunning() || touchId_ >= 0 || !ancestorsVisible()) return false;
    if (!viewRectInWindow().containsPoint(touch->getLocation())) return false;
    touchId_ = touch->getId();
    dragging_ = false;
    velocity_ = {};
    sinceLastMove_ = 0;
    // A finger on the content stops it where it is.
    animating_ = false;
    gliding_ = false;
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (touch->getId() != touchId_) return;
    if (!dragging_) {
        // Only travel along the allowed direction counts. A finger that moved 3 across and 12 up
        // starts a drag in a vertical view but not in a horizontal one.
        Vec2 travelled = allowedDelta(convertToNodeSpace(touch->getLocation()) -
                                      convertToNodeSpace(touch->getStartLocation()));
        if (travelled.length() <= kDragThreshold) return;
        dragging_ = true;
        // From here on the touch is a drag: the button under the finger must not fire.
        Director::shared().getInputDispatcher().cancelOtherClaims(touch, this);
    }
    // Only the step since the last event is applied, so the content does not jump by the threshold
    // when a drag starts.
    Vec2 delta = allowedDelta(convertToNodeSpace(touch->getLocation()) -
                              convertToNodeSpace(touch->getPreviousLocation()));
    Vec2 now = container_->getPosition();
    Vec2 next = now + delta;
    Vec2 inRange = clampOffset(next);
    // Each axis is treated alone. From y 0, a step of 8 past the end moves the content by 4.
    if (bounceable_) {
        // Past an end the content follows the finger at half speed.
        if (inRange.x != next.x) next.x = now.x + delta.x * 0.5f;
        if (inRange.y != next.y) next.y = now.y + delta.y * 0.5f;
    } else {
        next = inRange;
    }
    container_->setPosition(next);
    // Several moves can arrive between two updates with no time counted. The floor of 1/60 second
    // avoids a division by zero: a step of 5 then gives 300 points a second.
    double elapsed = std::max(sinceLastMove_, 1.0 / 60.0);
    velocity_ = delta / static_cast<float>(elapsed);
    sinceLastMove_ = 0;
}

void ScrollView::touchEnded(Touch* touch) {
    if (touch->getId() != touchId_) return;
    // Read before letGoOfTouch() clears it.
    bool wasDragging = dragging_;
    letGoOfTouch();
    // Content already past an end does not glide, however fast the release; it springs back below.
    if (wasDragging && velocity_.length() >= kGlideMinSpeed &&
        clampOffset(getContentOffset()) == getContentOffset()) {
        gliding_ = true;
        return;
    }
    Vec2 o = getContentOffset(), inRange = clampOffset(o);
    if (!(inRange == o)) startAnimation(inRange, kBounceDuration);
}

// Like touchEnded but without a glide: content past an end still springs back.
void ScrollView::touchCancelled(Touch* touch) {
    if (touch->getId() != touchId_) return;
    letGoOfTouch();
    Vec2 o = getContentOffset(), inRange = clampOffset(o);
    if (!(inRange == o)) startAnimation(inRange, kBounceDuration);
}

// The velocity is left alone, because touchEnded reads it after this call.
void ScrollView::letGoOfTouch() {
    touchId_ = -1;
    dragging_ = false;
}

}  // namespace eng
