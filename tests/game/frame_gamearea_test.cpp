// Every screen built so far, on the phone and tablet shapes of today: the screen plays in the
// frame's game area, and every button it shows is there to be pressed — its centre inside the
// window and nearly all of it on screen, none in a band.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "checkup/tempratureScene.h"
#include "clinic/CharacterSelection.h"
#include "clinic/DocTableScene.h"
#include "clinic/MainMenuScene.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"

namespace {

using eng::Vec2;

struct Shape {
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

// 20:9 phones, a 9:16 and a 3:4 one, a nearly square foldable, a landscape tablet.
const Shape kShapes[] = {{1080, 2400}, {1440, 3200}, {720, 1280},
                         {768, 1024},  {1768, 2208}, {2048, 1536}};

// A button shown on the running screen: its name and its box in window points.
struct Shown {
    std::string name;
    eng::Rect box;
};

bool shownWithAncestors(const eng::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void collect(eng::Node* node, std::vector<Shown>& out) {
    auto* item = dynamic_cast<eng::MenuItem*>(node);
    auto* menu = item ? dynamic_cast<eng::Menu*>(item->getParent()) : nullptr;
    if (item && item->isTouchable() && (!menu || menu->isEnabled()) && shownWithAncestors(item)) {
        eng::Size s = item->getContentSize();
        Vec2 a = item->convertToWorldSpace({0, 0}),
             b = item->convertToWorldSpace({s.width, s.height});
        out.push_back(
            {typeid(*item).name(),
             {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}});
    }
    for (const auto& child : node->getChildren()) collect(child.get(), out);
}

class GameAreaScreens : public gametest::GameFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // Every button of the running screen has its centre in the window and at least 80 % of its
    // box on screen (a 9:16 window cuts the sides of the 3:4 backgrounds a little, as it always
    // did); returns how many there are.
    size_t expectButtonsInside(const char* screen) {
        SCOPED_TRACE(screen);
        std::vector<Shown> buttons;
        collect(eng::Director::shared().getRunningScene(), buttons);
        eng::Size win = eng::Director::shared().getWinSize();
        for (const Shown& b : buttons) {
            Vec2 c = b.box.center();
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height)
                << b.name << " centred at " << c.x << ", " << c.y;
            float w = std::min(b.box.maxX(), win.width) - std::max(b.box.minX(), 0.0f);
            float h = std::min(b.box.maxY(), win.height) - std::max(b.box.minY(), 0.0f);
            float shown =
                std::max(w, 0.0f) * std::max(h, 0.0f) / (b.box.size.width * b.box.size.height);
            EXPECT_GE(shown, 0.8f) << b.name << " at " << b.box.minX() << ", " << b.box.minY();
        }
        return buttons.size();
    }
};

TEST_P(GameAreaScreens, EveryButtonOfEveryScreenIsInsideTheGameArea) {
    {
        const Shape shape = GetParam();
        openWindow(shape.width, shape.height);
        eng::Size win = eng::Director::shared().getWinSize();
        EXPECT_LE(win.width / win.height, 0.75f + 1e-3f);
        EXPECT_GE(win.width / win.height, 9.0f / 16.0f - 1e-3f);

        runScene(dokkly::MainMenuScene::scene());
        step(1);
        EXPECT_EQ(expectButtonsInside("title"), 3u);
        key(eng::Key::Back);
        step(1);
        // Its "yes" and "no" (the title's own buttons may still count, but cannot be pressed).
        EXPECT_GE(expectButtonsInside("quit dialog"), 2u);
        eng::Director::shared().reset();

        runScene(dokkly::CharacterSelection::scene());
        step(1);
        EXPECT_EQ(expectButtonsInside("patient selection"), 3u);
        auto* selection = runningScreen<dokkly::CharacterSelection>();
        ASSERT_NE(selection, nullptr);
        tapNode(selection->getMenuButton());
        step(0.5);
        EXPECT_EQ(expectButtonsInside("the column open"), 6u);
        eng::Director::shared().reset();

        dokkly::GameManager::sharedGameManager()->characterPrefix = "fiona_";
        runScene(dokkly::DocTableScene::scene());
        step(6);
        EXPECT_EQ(expectButtonsInside("reception, arrived"), 2u);
        eng::Director::shared().reset();

        runScene(dokkly::tempratureScene::scene());
        step(5.5);
        EXPECT_GE(expectButtonsInside("thermometer"), 1u);
        eng::Director::shared().reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameAreaScreens, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             return "size_" + std::to_string(info.param.width) + "_" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
