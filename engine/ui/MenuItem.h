// MenuItem: the base of the things a Menu holds and activates (ImageButton).
//
// An item is a node anchored at its centre. The menu selects it while a touch that began on it
// is over it, unselects it otherwise, and activates it when that touch ends over it. A disabled
// item is never selected or activated.
//
// Depends on: Node.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class MenuItem : public Node {
public:
    bool init();

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    // The touch is over the item (it shows its pressed look) / has left it or ended.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // The item was tapped: runs its action. Does nothing when disabled.
    virtual void activate() {}

    // Whether the window point lies on the item's content rectangle (in the item's own space,
    // so scale and rotation count). Never, while the item or an ancestor is scaled to zero.
    bool containsWindowPoint(Vec2 windowPoint) const;
    // Enabled, visible, and every ancestor visible: the item can take a touch.
    bool isTouchable() const;
    // Touchable, and the window point lies on the item where it can be seen: inside the clip of
    // every clipping ancestor (a cell scrolled out of its scroll view is hit nowhere).
    bool isHitAt(Vec2 windowPoint) const;

private:
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace eng
