#include "engine/ui/MenuItem.h"

namespace eng {

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool MenuItem::containsWindowPoint(Vec2 windowPoint) const {
    Size size = getContentSize();
    return Rect{0, 0, size.width, size.height}.containsPoint(convertToNodeSpace(windowPoint));
}

bool MenuItem::isTouchable() const {
    if (!enabled_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

}  // namespace eng
