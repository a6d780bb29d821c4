#include "content/PopupLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "frame/GameManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "PopupLayer/Background.png";
// Every grid, whatever it shows, is laid out on the bandage cell's size.
constexpr char kReferenceCell[] = "PopupLayer/Bandage_Grid/1.png";

constexpr int kColumns = 3;
// The gap between cells, as a share of the reference cell.
constexpr float kCellGap = 0.125f;
// The view and the content as shares of the panel picture.
constexpr float kViewShare = 0.8f;
constexpr float kContentHeightShare = 0.7f;
// The view's lower-left corner in the picture, and the first cell's offsets, in design points.
constexpr float kViewLeftDesign = 60;
constexpr float kViewBottomDesign = 90;
constexpr float kFirstCellLeftDesign = 45;
constexpr float kFirstRowBelowTopDesign = 160;
constexpr int kGridDepth = 1;

// The drop-in: elastic (period 0.5) over 3 s; the exit: elastic (period 1.5) over 1.5 s, up by
// 1.5 picture heights.
constexpr float kDropSeconds = 3;
constexpr float kDropPeriod = 0.5f;
constexpr float kExitSeconds = 1.5f;
constexpr float kExitPeriod = 1.5f;
constexpr float kExitRise = 1.5f;

int whole(float points) {
    return static_cast<int>(points);
}

}  // namespace

Ref<PopupLayer> PopupLayer::create(Callback callback, ItemList items) {
    return makeObject<PopupLayer>(std::move(callback), std::move(items));
}

bool PopupLayer::init(Callback callback, ItemList items) {
    if (!Layer::init()) return false;
    callback_ = std::move(callback);
    // An item the grid cannot show (none at all, or one without a grid picture, like a bone)
    // cannot be picked either: it is left out, and the cells match the items one to one.
    for (Ref<BaseItem>& item : items) {
        if (item && !item->getGridImageName().empty()) {
            items_.push_back(std::move(item));
        } else {
            log("PopupLayer: an item without a grid picture was left out");
        }
    }
    windowSize = Director::shared().getWinSize();

    Ref<Sprite> panel = Sprite::create(kBackground);
    background = panel.get();
    Size bg = background->getContentSize();
    // Centred across the window, hanging from its top edge.
    background->setPosition(0.5f * windowSize.width, windowSize.height - 0.5f * bg.height);
    addChild(background);

    Ref<ScrollView> view = ScrollView::create({kViewShare * bg.width, kViewShare * bg.height});
    scrollView = view.get();
    scrollView->setPosition(GameManager::getWidthAdjustedPoint(kViewLeftDesign),
                            GameManager::getHeightAdjustedPoint(kViewBottomDesign));
    scrollView->setDirection(ScrollView::Direction::Vertical);
    scrollView->setBounceable(true);
    scrollView->setContentSize({bg.width, kContentHeightShare * bg.height});
    background->addChild(scrollView);
    return true;
}

void PopupLayer::onEnter() {
    Layer::onEnter();
    if (gridMenu) return;
    populateScrollView();
    setPosition(0, windowSize.height);
    runAction(EaseElasticOut::create(
        MoveBy::create(kDropSeconds, {0, -getContentSize().height}), kDropPeriod));
}

void PopupLayer::populateScrollView() {
    if (gridMenu) return;
    Size cell = TextureCache::shared().addImage(kReferenceCell)->sizeInPoints();
    const int cellW = whole(cell.width + kCellGap * cell.width);
    const int cellH = whole(cell.height + kCellGap * cell.height);
    cellWidth_ = float(cellW);
    cellHeight_ = float(cellH);
    const int x0 = whole(GameManager::getWidthAdjustedPoint(kFirstCellLeftDesign));
    const int y0 = whole(scrollView->getContentSize().height -
                         GameManager::getHeightAdjustedPoint(kFirstRowBelowTopDesign));

    // The buttons live in the menu; cellButtons keeps them in item order.
    std::vector<Ref<ImageButton>> made;
    for (size_t i = 0; i < items_.size(); ++i) {
        std::string picture = items_[i]->getGridImageName();
        Ref<ImageButton> button = ImageButton::create(
            picture, picture, [this](ImageButton* tapped) { menuItemCallback(tapped); });
        if (!button) {
            log("PopupLayer: a cell button could not be made; the panel shows no items");
            return;
        }
        const int column = int(i) % kColumns;
        const int row = int(i) / kColumns;
        button->setPosition(float(x0 + column * cellW), float(y0 - row * cellH));
        made.push_back(button);
    }
    cellButtons.clear();
    for (const Ref<ImageButton>& button : made) cellButtons.push_back(button.get());
    Ref<Menu> menu = Menu::createWithItems({cellButtons.begin(), cellButtons.end()});
    gridMenu = menu.get();
    gridMenu->setPosition(float(cellW / 2), float(cellH / 2));
    scrollView->getContainer()->addChild(gridMenu, kGridDepth);
    // The first row shows at the top of the view.
    scrollView->setContentOffset({0, scrollView->minContainerOffset().y}, false);
}

void PopupLayer::menuItemCallback(ImageButton* button) {
    if (leaving_) return;
    // A cell scrolled out of the view cannot be picked; one that shows at all can, even while
    // the list bounces.
    if (!scrollView->isNodeVisible(button)) return;
    auto it = std::find(cellButtons.begin(), cellButtons.end(), button);
    if (it == cellButtons.end()) return;
    BaseItem* item = items_[size_t(it - cellButtons.begin())].get();
    // The station may drop its reference to the panel inside the callback.
    Ref<PopupLayer> keep(this);
    if (callback_) callback_(item);
    removeFromParentWithAnimation();
}

void PopupLayer::removeFromParentWithAnimation() {
    if (leaving_) return;
    leaving_ = true;
    // A drop-in still under way gives way: the panel rises from where it is.
    stopAllActions();
    float rise = kExitRise * background->getContentSize().height;
    runAction(Sequence::create({EaseElasticOut::create(MoveBy::create(kExitSeconds, {0, rise}),
                                                       kExitPeriod),
                                CallFunc::create([this] { removeFromParent(); })}));
}

}  // namespace dokkly
