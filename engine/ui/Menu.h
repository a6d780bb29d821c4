// Menu: a node that holds menu items (buttons) and takes the touches that begin on them.
//
// A menu sits at the origin with the window's size; its anchor does not count. Its items are
// its MenuItem children, placed in its space. While it is running it is a targeted touch
// handler of the director's input dispatcher (priority InputDispatcher::kMenuPriority): a touch
// that begins on one of its items that can take it (enabled, visible, every ancestor visible,
// and the point inside every clipping ancestor such as a scroll view, so an item is hit only
// where it can be seen; the top-most such item when several overlap) is claimed and swallowed —
// no layer sees it.
// The item shows its pressed look while the touch is over it and is activated when the touch
// ends over it, if it and the menu are still enabled and it is still visible. A menu follows one
// touch at a time; other fingers go on to the layers. A disabled menu claims nothing.
//
// Unlike other nodes, a menu passes its opacity and colour on to its items, so fading the menu
// fades its buttons.
//
// Depends on: Node, MenuItem, InputDispatcher, Director. Engine thread only.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/InputDispatcher.h"
#include "engine/ui/MenuItem.h"

namespace eng {

class Menu : public Node, public TouchHandler {
public:
    static Ref<Menu> create();
    // A menu holding `items` in that order (null entries are skipped with a log line).
    static Ref<Menu> create(std::initializer_list<MenuItem*> items);
    static Ref<Menu> createWithItems(const std::vector<MenuItem*>& items);
    bool init(const std::vector<MenuItem*>& items = {});

    bool isEnabled() const { return enabled_; }
    // Disabling the menu also lets go of a touch it is following (its item does not fire).
    void setEnabled(bool enabled);

    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    void onEnter() override;
    void onExit() override;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    // The item the followed touch began on, or null.
    MenuItem* getSelectedItem() const { return tracked_.get(); }

private:
    // The top-most item hit at the window point (MenuItem::isHitAt), or null.
    MenuItem* itemAt(Vec2 windowPoint);
    void letGo();

    bool enabled_ = true;
    Ref<MenuItem> tracked_;
    int trackedTouch_ = -1;
};

}  // namespace eng
