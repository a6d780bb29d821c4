// PopupLayer: the item picker. A panel that drops in from above the window, shows the items of
// one table (stethoscopes, plasters or bandages) as a vertically scrolling grid of three
// columns, and when a cell is tapped hands that item to the station's callback and flies out
// again, removing itself when it is gone.
//
// The panel has no touch handler of its own: a tap on a cell is taken by the cell's button (its
// menu swallows it), every other touch, on the panel's picture or beside it, also reaches the
// screen beneath, whose own rules decide what it does. The scroll view sees touches in its view
// without swallowing them.
//
// Spaces: the panel is window-sized at the window's origin (it moves as a whole); its picture
// hangs from the window's top edge; the scroll view is a child of the picture and the grid's
// menu a child of the scroll view's content. The cell pitch comes from the bandage reference
// cell "PopupLayer/Bandage_Grid/1.png" whatever kind is shown, and the grid sits on whole
// points.
//
// A station creates the panel, adds it to its own layer and keeps a Ref to it; to replace an open
// panel it sends the old one removeFromParentWithAnimation and drops its Ref (the tree keeps the
// panel until its exit ends).
//
// Depends on: Layer, Sprite, ScrollView, Menu, ImageButton, the elastic ease, GameManager
// (design-point conversions), BaseItem (grid pictures).
#pragma once

#include <functional>
#include <vector>

#include "content/BaseItem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"

namespace dokkly {

class PopupLayer : public eng::Layer {
public:
    // Called with the picked item (an entry of the panel's items). It is the station's member
    // operation bound to the station, which owns the panel through its tree.
    using Callback = std::function<void(BaseItem* item)>;

    // A panel showing `items` (kept, retained, for the panel's life) that calls `callback`
    // (may be empty: then a tap only closes the panel). The grid is built and the drop-in starts
    // when the panel enters the running scene.
    static eng::Ref<PopupLayer> create(Callback callback, ItemList items);
    bool init(Callback callback, ItemList items);

    // Builds the grid (once): one cell button per item, rows of three from the top left, and
    // shows the first row at the top of the view.
    void populateScrollView();
    // The exit: flies up and out in 1.5 s, then removes the panel from its parent (with clean-up
    // of its actions). Once started, further calls and taps on cells do nothing.
    void removeFromParentWithAnimation();
    // A tap on `button`: ignored when the scroll view reports the cell clipped away; otherwise
    // the callback with the button's item, then the exit.
    void menuItemCallback(eng::ImageButton* button);
    // Builds the grid and starts the drop-in from above the window.
    void onEnter() override;

    // True once the exit has begun.
    bool isLeaving() const { return leaving_; }
    // The cell pitch in points (whole numbers; 0 until the grid is built).
    float getCellWidth() const { return cellWidth_; }
    float getCellHeight() const { return cellHeight_; }

    // Parts of the panel, owned by its tree (the grid exists once the panel has entered).
    eng::Size windowSize;
    eng::Sprite* background = nullptr;
    eng::ScrollView* scrollView = nullptr;
    eng::Menu* gridMenu = nullptr;
    // One button per item, in item order.
    std::vector<eng::ImageButton*> cellButtons;
    const ItemList& getItems() const { return items_; }

private:
    Callback callback_;
    ItemList items_;
    float cellWidth_ = 0;
    float cellHeight_ = 0;
    bool leaving_ = false;
};

}  // namespace dokkly
