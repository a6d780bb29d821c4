// The item picker: where the panel, its view and its cells stand on every window shape, the
// pitch that the bandage cell fixes for every kind, the drop-in and the fly-out, the tap that
// picks once and the tap on a cell scrolled out of view that picks nothing, and the touches
// beside the cells that reach the screen beneath.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/DataProvider.h"
#include "content/PopupLayer.h"
#include "engine/action/Easing.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/GameFixture.h"

namespace {

using dokkly::BaseItem;
using dokkly::ItemList;
using dokkly::PopupLayer;
using eng::Ref;
using eng::Size;
using eng::TouchPhase;
using eng::Vec2;
using gametest::centreOf;
using gametest::GameFixture;

// The screen beneath the panel: it takes every touch that reaches it.
class Beneath : public eng::Layer {
public:
    static Ref<Beneath> create() { return eng::makeObject<Beneath>(); }
    bool init() {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    void touchesBegan(const eng::TouchSet& touches) override {
        began.push_back(touches.front()->getLocation());
    }
    std::vector<Vec2> began;
};

// An item whose grid picture is much larger than the bandage cell.
class LargeItem : public BaseItem {
public:
    static Ref<LargeItem> create(const std::string& key) {
        return eng::makeObject<LargeItem>(key);
    }
    bool init(const std::string& key) { return BaseItem::init(key, "Large", key, 10, 10); }
    std::string getGridImageName() const override {
        return "2_Checkup/1_tempratureScene/Thermometer.png";
    }
};

class Picker : public GameFixture {
protected:
    // Runs a scene holding the screen beneath and, at z-order 25, a picker on `items`.
    PopupLayer* open(ItemList items) {
        Ref<eng::Scene> scene = eng::Scene::create();
        Ref<Beneath> layer = Beneath::create();
        beneath = layer.get();
        scene->addChild(beneath);
        Ref<PopupLayer> panel =
            PopupLayer::create([this](BaseItem* item) { picked.push_back(item); }, std::move(items));
        EXPECT_TRUE(panel);
        if (!panel) return nullptr;
        beneath->addChild(panel.get(), 25);
        runScene(scene);
        return panel.get();
    }
    PopupLayer* openSettled(ItemList items) {
        PopupLayer* panel = open(std::move(items));
        step(3);
        return panel;
    }

    Beneath* beneath = nullptr;
    std::vector<BaseItem*> picked;
};

// The reference cell is 140 pixels square, the panel picture 640 x 720, both for a 1024-high
// window; the cell pitch is 1.125 cells, cut to whole points.
TEST_F(Picker, ThePanelHangsFromTheTopAndItsGridStandsOnWholePointsFromTheTopLeft) {
    struct Shape {
        int width, height;
        float pitch;  // whole points
        int x0, y0;   // first cell, before the menu's half-cell shift
    };
    // 768x1024: 157.5 -> 157, x0 45, y0 504 - 160; 600x800: 123.05 -> 123, x0 35.2 -> 35,
    // y0 393.75 - 125 -> 268; 720x1280: 196.9 -> 196, x0 42.2 -> 42, y0 630 - 200.
    for (Shape s : {Shape{768, 1024, 157, 45, 344}, Shape{600, 800, 123, 35, 268},
                    Shape{720, 1280, 196, 42, 430}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        openWindow(s.width, s.height);
        PopupLayer* panel = openSettled(dokkly::DataProvider::getStethData());
        ASSERT_TRUE(panel && panel->gridMenu);
        const float w = float(s.width), h = float(s.height), k = h / 1024;
        EXPECT_EQ(panel->getPosition(), Vec2(0, 0));

        Size bg = panel->background->getContentSize();
        EXPECT_FLOAT_EQ(bg.width, 640 * k);
        EXPECT_EQ(panel->background->getPosition(), Vec2(0.5f * w, h - 0.5f * bg.height));
        eng::ScrollView* view = panel->scrollView;
        EXPECT_EQ(view->getParent(), panel->background);
        EXPECT_EQ(view->getViewSize(), Size(0.8f * bg.width, 0.8f * bg.height));
        EXPECT_EQ(view->getPosition(), Vec2(60 * w / 768, 90 * h / 1024));
        EXPECT_EQ(view->getContentSize(), Size(bg.width, 0.7f * bg.height));
        EXPECT_EQ(view->getDirection(), eng::ScrollView::Direction::Vertical);
        EXPECT_TRUE(view->isBounceable());
        // The content is shorter than the view: it rests with its top at the view's top.
        EXPECT_EQ(view->getContentOffset(), Vec2(0, view->minContainerOffset().y));

        EXPECT_EQ(panel->getCellWidth(), s.pitch);
        EXPECT_EQ(panel->getCellHeight(), s.pitch);
        const float half = std::floor(s.pitch / 2);
        EXPECT_EQ(panel->gridMenu->getPosition(), Vec2(half, half));
        ASSERT_EQ(panel->cellButtons.size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            eng::ImageButton* cell = panel->cellButtons[i];
            EXPECT_EQ(cell->getParent(), panel->gridMenu);
            Vec2 p = cell->getPosition();
            EXPECT_EQ(p, Vec2(s.x0 + float(i % 3) * s.pitch, s.y0 - float(i / 3) * s.pitch));
            // Each cell shows in the view, whole, and inside the panel picture.
            Size c = cell->getContentSize();
            EXPECT_FLOAT_EQ(c.width, 140 * k);
            eng::Rect inView = view->viewRectInWindow();
            EXPECT_TRUE(inView.containsPoint(cell->convertToWorldSpace({0, 0})));
            EXPECT_TRUE(inView.containsPoint(cell->convertToWorldSpace({c.width, c.height})));
        }
        eng::Director::shared().reset();
    }
}

TEST_F(Picker, ThePitchIsTheBandageCellsWhateverKindIsShown) {
    ItemList large;
    for (const char* key : {"a", "b", "c", "d"}) large.push_back(LargeItem::create(key));
    PopupLayer* panel = openSettled(large);
    ASSERT_TRUE(panel && panel->gridMenu);
    EXPECT_EQ(panel->getCellWidth(), 157);
    EXPECT_EQ(panel->getCellHeight(), 157);
    ASSERT_EQ(panel->cellButtons.size(), 4u);
    EXPECT_EQ(panel->cellButtons[3]->getPosition(), Vec2(45, 344 - 157));
    EXPECT_EQ(panel->cellButtons[0]->getContentSize(), Size(320, 304));
}

TEST_F(Picker, ItemsWithoutAGridPictureAreLeftOutAndTheCellsStillMatchTheItems) {
    ItemList mixed = dokkly::DataProvider::getBonesData();
    mixed.resize(2);
    ItemList steths = dokkly::DataProvider::getStethData();
    mixed.push_back(steths[4]);
    mixed.push_back(nullptr);
    mixed.push_back(steths[6]);
    PopupLayer* panel = openSettled(mixed);
    ASSERT_TRUE(panel);
    ASSERT_EQ(panel->cellButtons.size(), 2u);
    EXPECT_EQ(panel->cellButtons[0]->getPosition(), Vec2(45, 344));
    tapNode(panel->cellButtons[1]);
    EXPECT_EQ(picked, std::vector<BaseItem*>{steths[6].get()});
}

// The drop-in: from (0, H), an elastic move down by the panel's height over 3 s (period 0.5);
// the fly-out: an elastic move up by 1.5 panel pictures over 1.5 s (period 1.5), then the panel
// is gone. On 3:4 and 9:16 windows.
using PickerOnShapes = gametest::OnShapes<Picker>;

TEST_P(PickerOnShapes, ItDropsInElasticallyAndATapPicksOnceThenFliesOutAndIsRemoved) {
    PopupLayer* panel = open(dokkly::DataProvider::getStethData());
    ASSERT_TRUE(panel);
    Ref<PopupLayer> keep(panel);
    // One frame has run since the drop-in began.
    auto elasticOut = [](double t, float period) { return eng::easing::elasticOut(float(t), period); };
    const double dropStart = H();
    EXPECT_NEAR(panel->getPositionY(), dropStart - H() * elasticOut(1.0 / 180, 0.5), 0.05);
    frames(29);
    EXPECT_NEAR(panel->getPositionY(), dropStart - H() * elasticOut(30.0 / 180, 0.5), 0.05);
    // It overshoots below its place and settles there.
    bool overshot = false;
    for (int f = 30; f < 180; ++f) {
        frames(1);
        overshot = overshot || panel->getPositionY() < -1;
    }
    EXPECT_TRUE(overshot);
    EXPECT_EQ(panel->getPosition(), Vec2(0, 0));

    eng::ImageButton* fifth = panel->cellButtons[4];
    tapNode(fifth);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->getImageName(), "5");
    EXPECT_TRUE(panel->isLeaving());
    const float rise = 1.5f * panel->background->getContentSize().height;
    // The tap's up came one frame ago.
    EXPECT_NEAR(panel->getPositionY(), rise * elasticOut(1.0 / 90, 1.5), 0.05);
    // Taps during the fly-out pick nothing more.
    tapNode(fifth);
    tapNode(panel->cellButtons[0]);
    EXPECT_EQ(picked.size(), 1u);
    EXPECT_EQ(panel->getParent(), beneath);
    frames(84);
    EXPECT_EQ(panel->getParent(), beneath);
    frames(1);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PickerOnShapes, ::testing::ValuesIn(gametest::kLayoutShapes),
                         gametest::shapeName);

TEST_F(Picker, AStationClosingItMidDropSendsItUpFromWhereItIs) {
    PopupLayer* panel = open(dokkly::DataProvider::getBandageData());
    ASSERT_TRUE(panel);
    Ref<PopupLayer> keep(panel);
    step(0.5);
    const float at = panel->getPositionY();
    panel->removeFromParentWithAnimation();
    panel->removeFromParentWithAnimation();
    frames(1);
    // Only the fly-out moves it: the drop-in has stopped.
    const float rise = 1.5f * panel->background->getContentSize().height;
    EXPECT_NEAR(panel->getPositionY(), at + rise * eng::easing::elasticOut(1.0f / 90, 1.5f), 0.05);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 1u);
    frames(89);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_TRUE(picked.empty());
}

TEST_F(Picker, ACellScrolledOutOfViewIsNotPickedWhileOneStillShowingIs) {
    PopupLayer* panel = openSettled(dokkly::DataProvider::getPlasterData());
    ASSERT_TRUE(panel);
    eng::ScrollView* view = panel->scrollView;
    Vec2 rest = view->getContentOffset();
    // The list pushed up past its end, as a bounce leaves it: the top row (cells from 424 to
    // 564 of the 576-point view) leaves the view, the second (267 to 407) straddles its top.
    view->setContentOffset(rest + Vec2(0, 200));
    eng::ImageButton* first = panel->cellButtons[0];
    ASSERT_FALSE(view->isNodeVisible(first));
    panel->menuItemCallback(first);
    EXPECT_TRUE(picked.empty());
    EXPECT_FALSE(panel->isLeaving());

    // The second row now straddles the top edge: still showing, so it is picked.
    eng::ImageButton* fourth = panel->cellButtons[3];
    eng::Rect viewBox = view->viewRectInWindow();
    ASSERT_GT(centreOf(fourth).y + 70, viewBox.maxY());
    ASSERT_TRUE(view->isNodeVisible(fourth));
    tap(centreOf(fourth) - Vec2(0, 50));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->getImageName(), "plaster4");
}

TEST_F(Picker, ATouchBesideACellReachesTheScreenBeneathAndOneOnACellDoesNot) {
    PopupLayer* panel = openSettled(dokkly::DataProvider::getStethData());
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->isTouchEnabled());
    eng::ImageButton* first = panel->cellButtons[0];
    eng::ImageButton* second = panel->cellButtons[1];
    struct Case {
        const char* where;
        Vec2 point;
        bool reachesBeneath;
    } cases[] = {
        {"between two cells, inside the view",
         0.5f * (centreOf(first) + centreOf(second)), true},
        {"on the panel picture outside the view",
         panel->background->convertToWorldSpace({20, 20}), true},
        {"below the panel", {384, 50}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        beneath->began.clear();
        tap(c.point);
        ASSERT_EQ(beneath->began.size(), 1u);
        EXPECT_EQ(beneath->began[0], c.point);
    }
    EXPECT_TRUE(picked.empty());
    EXPECT_FALSE(panel->isLeaving());

    beneath->began.clear();
    tapNode(second);
    EXPECT_TRUE(beneath->began.empty());
    EXPECT_EQ(picked.size(), 1u);
}

}  // namespace
