#include "engine/ui/MenuItem.h"

#include <cmath>

namespace eng {

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool MenuItem::containsWindowPoint(Vec2 windowPoint) const {
    // An item (or an ancestor) scaled to nothing has no area in the window. Its transform has no
    // inverse, and taking the window point as it is would hit the item near the window's corner.
    AffineTransform toWorld = nodeToWorldTransform();
    float area = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    if (!(std::fabs(area) > 0)) return false;
    Size size = getContentSize();
    return Rect{0, 0, size.width, size.height}.containsPoint(toWorld.inverted().apply(windowPoint));
}

bool MenuItem::isTouchable() const {
    if (!enabled_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool MenuItem::isHitAt(Vec2 windowPoint) const {
    return isTouchable() && containsWindowPoint(windowPoint) && isSeenThroughClipsAt(windowPoint);
}

}  // namespace eng
