/*
 * Turns a touch on a menu item into a press, a release and possibly an activation. touchBegan
 * picks the item and stores it with the touch's id; the later touch methods ignore other ids, and
 * letGo ends the press whichever way it finishes. The menu is registered with the input dispatcher
 * only between onEnter and onExit.
 */
#include "engine/ui/Menu.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace eng {

Ref<Menu> Menu::create() {
    return makeObject<Menu>();
}

Ref<Menu> Menu::create(std::initializer_list<MenuItem*> items) {
    return makeObject<Menu>(std::vector<MenuItem*>(items));
}

Ref<Menu> Menu::createWithItems(const std::vector<MenuItem*>& items) {
    return makeObject<Menu>(items);
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    setAnchorPoint({0.5f, 0.5f});
    setAnchorCounts(false);
    setContentSize(Director::shared().getWinSize());
    for (MenuItem* item : items) {
        if (!item) {
            log("Menu: a missing item was left out");
            continue;
        }
        addChild(item);
    }
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) letGo();
}

void Menu::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // Reaches the children present now; one added later keeps its own opacity until the next call.
    for (const auto& child : getChildren()) child->setOpacity(opacity);
}

void Menu::setColor(Color3B color) {
    Node::setColor(color);
    for (const auto& child : getChildren()) child->setColor(color);
}

void Menu::onEnter() {
    Node::onEnter();
    Director::shared().getInputDispatcher().addTargetedHandler(
        this, this, InputDispatcher::kMenuPriority, true);
}

void Menu::onExit() {
    Director::shared().getInputDispatcher().removeTargetedHandler(this);
    // Leaving in mid-press must release the item, or it would keep its pressed look and touchBegan
    // would refuse new touches.
    letGo();
    Node::onExit();
}

MenuItem* Menu::itemAt(Vec2 windowPoint) {
    // The reverse walk below finds the top-most item only if the children are in drawing order.
    sortAllChildren();
    const auto& children = getChildren();
    // Top-most first: the reverse of drawing order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isHitAt(windowPoint)) return item;
    }
    return nullptr;
}

void Menu::letGo() {
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    trackedTouch_ = -1;
}

bool Menu::touchBegan(Touch* touch) {
    if (!enabled_ || tracked_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracked_ = item;
    trackedTouch_ = touch->getId();
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracked_ || touch->getId() != trackedTouch_) return;
    bool over = tracked_->isHitAt(touch->getLocation());
    if (over && !tracked_->isSelected()) {
        tracked_->selected();
    } else if (!over && tracked_->isSelected()) {
        tracked_->unselected();
    }
}

void Menu::touchEnded(Touch* touch) {
    if (!tracked_ || touch->getId() != trackedTouch_) return;
    // This reference keeps the item alive after letGo() drops the menu's own, and while its action
    // runs.
    Ref<MenuItem> item = tracked_;
    bool over = item->isHitAt(touch->getLocation());
    letGo();
    // The parent check stops an item that was taken out of the menu during the touch from firing.
    if (over && enabled_ && item->getParent() == this) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (touch->getId() == trackedTouch_) letGo();
}

}  // namespace eng
