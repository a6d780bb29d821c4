// Menu and ImageButton: the picture each state shows, opacity and colour passing from a menu to
// its buttons' pictures, the button's size, and the factories' failures.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/res/FileUtils.h"
#include "engine/res/Image.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/Menu.h"
#include "support/LogCapture.h"
#include "support/Offscreen.h"
#include "support/Probes.h"

using namespace eng;
using testsupport::picture;

namespace {

// The Director is shared by the whole process, so it is reset on both sides of a test to keep
// scenes and touch handlers from passing between tests.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
};

TEST_F(MenuTest, ButtonShowsThePictureOfItsState) {
    Ref<ImageButton> b =
        ImageButton::createWithNodes(picture(80, 40), picture(80, 40), picture(80, 40));
    Node* normal = b->getNormalImage();
    Node* pressed = b->getPressedImage();
    Node* disabled = b->getDisabledImage();
    // One digit per picture, in the order normal, pressed, disabled. Exactly one may be 1.
    auto shown = [&] {
        std::string s;
        for (Node* n : {normal, pressed, disabled}) s += n->isVisible() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(shown(), "100");
    b->selected();
    EXPECT_EQ(shown(), "010");
    b->unselected();
    EXPECT_EQ(shown(), "100");
    b->setEnabled(false);
    EXPECT_EQ(shown(), "001");
    // Disabled wins over pressed, but the press is still remembered: enabling the button again
    // shows the pressed picture and not the normal one.
    b->selected();
    EXPECT_EQ(shown(), "001");
    b->setEnabled(true);
    EXPECT_EQ(shown(), "010");
}

TEST_F(MenuTest, MissingPressedOrDisabledPictureFallsBackToTheNormalOne) {
    // An empty reference means that there is no picture for that state, which is allowed for all
    // but the normal one.
    Ref<ImageButton> b = ImageButton::createWithNodes(picture(80, 40), {}, {});
    b->selected();
    EXPECT_EQ(b->getShownImage(), b->getNormalImage());
    b->setEnabled(false);
    EXPECT_EQ(b->getShownImage(), b->getNormalImage());
    EXPECT_TRUE(b->getNormalImage()->isVisible());
}

TEST_F(MenuTest, OneNodeMayStandForBothStates) {
    Ref<Node> sprite = picture(64, 64);
    // A node can have only one parent, so the button must add the shared picture once. It must
    // also not hide it as the normal picture after showing it as the pressed one.
    Ref<ImageButton> b = ImageButton::createWithNodes(sprite, sprite);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getChildrenCount(), 1u);
    b->selected();
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(b->getContentSize(), (Size{64, 64}));
}

TEST_F(MenuTest, ButtonIsTheSizeOfItsNormalPictureAndHitsInItsOwnSpace) {
    // The pressed picture is much smaller, to show that it has no say in the button's size.
    Ref<ImageButton> b = ImageButton::createWithNodes(picture(100, 50), picture(10, 10));
    b->setPosition({300, 300});
    b->setScale(2);
    EXPECT_EQ(b->getContentSize(), (Size{100, 50}));
    // Centred at (300, 300), twice its size: x 200-400, y 250-350.
    EXPECT_TRUE(b->containsWindowPoint({201, 251}));
    EXPECT_TRUE(b->containsWindowPoint({399, 349}));
    // Ten points above the upper edge at 350. After the quarter turn below, the same point would
    // be inside.
    EXPECT_FALSE(b->containsWindowPoint({300, 360}));
    b->setRotation(90);
    // Turned: x 250-350, y 200-400.
    EXPECT_TRUE(b->containsWindowPoint({300, 390}));
    // This point was inside before the turn, so the test has to go through the rotation and not an
    // unturned box.
    EXPECT_FALSE(b->containsWindowPoint({380, 300}));
}

// A panel shrunk to nothing (the quit dialog after "no" stays in the scene at scale 0) has no
// area: its buttons must not be hit anywhere, also not where the window's lower-left corner
// would fall inside the button if the point were taken as it is.
TEST_F(MenuTest, AButtonScaledToNothingIsHitNowhere) {
    Ref<Node> panel = Node::create();
    panel->setPosition({384, 512});
    Ref<ImageButton> b = ImageButton::createWithNodes(picture(120, 120), {});
    b->setPosition({60, 60});
    panel->addChild(b);
    // The first two points lie inside the button if taken as its own coordinates. The third is the
    // panel's position, and the last is the button's centre at full size: 384 + 60 and 512 + 60.
    const Vec2 points[] = {{10, 10}, {60, 60}, {384, 512}, {444, 572}};
    // One zero factor is enough to leave no area and no way back from window to button
    // coordinates, so each axis is also tried alone.
    for (Vec2 scale : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 0}}) {
        panel->setScale(scale.x, scale.y);
        for (Vec2 p : points) {
            EXPECT_FALSE(b->containsWindowPoint(p))
                << "scale " << scale.x << "x" << scale.y << " at " << p.x << "," << p.y;
        }
    }
    // The full size brings the hit back, so the misses above came from the scale and not from the
    // placement.
    panel->setScale(1);
    EXPECT_TRUE(b->containsWindowPoint({444, 572}));
    // The same must hold when the zero scale is the button's own and not its parent's.
    b->setScale(0);
    EXPECT_FALSE(b->containsWindowPoint({444, 572}));
    EXPECT_FALSE(b->containsWindowPoint({10, 10}));
}

TEST_F(MenuTest, MenuPassesOpacityAndColourToItsButtonsPictures) {
    Ref<ImageButton> a = ImageButton::createWithNodes(picture(10, 10), picture(10, 10));
    Ref<ImageButton> b = ImageButton::createWithNodes(picture(10, 10), {});
    Ref<Menu> menu = Menu::create({a.get(), b.get()});
    // Set after the buttons were added, so the values have to travel down through each button to
    // its pictures.
    menu->setOpacity(77);
    menu->setColor({10, 20, 30});
    for (ImageButton* button : {a.get(), b.get()}) {
        EXPECT_EQ(button->getOpacity(), 77);
        EXPECT_EQ(button->getNormalImage()->getOpacity(), 77);
        EXPECT_EQ(button->getNormalImage()->getColor(), (Color3B{10, 20, 30}));
    }
    // The pressed picture is hidden at this moment but takes the opacity too, so a press does not
    // make the button jump to full opacity.
    EXPECT_EQ(a->getPressedImage()->getOpacity(), 77);
    // An ordinary node keeps its opacity to itself.
    Ref<Node> plain = Node::create();
    Ref<Node> child = Node::create();
    plain->addChild(child);
    plain->setOpacity(10);
    EXPECT_EQ(child->getOpacity(), 255);
}

TEST_F(MenuTest, MenuSitsAtTheOriginWithTheWindowsSize) {
    Ref<Menu> menu = Menu::create();
    EXPECT_EQ(menu->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(menu->getContentSize(), Director::shared().getWinSize());
    EXPECT_FALSE(menu->isAnchorCounting());
}

TEST_F(MenuTest, MenuIsATouchHandlerOnlyWhileRunning) {
    Ref<Menu> menu = Menu::create();
    auto& input = Director::shared().getInputDispatcher();
    EXPECT_FALSE(input.hasTargetedHandler(menu.get()));
    Director::shared().runWithScene(Scene::create());
    // One frame is stepped so that the scene is running before the menu is added to it.
    Director::shared().stepFrames(1);
    Director::shared().getRunningScene()->addChild(menu);
    // Joining the running scene registers the menu at once, with no further frame; leaving it
    // below works the same way.
    EXPECT_TRUE(input.hasTargetedHandler(menu.get()));
    menu->removeFromParent();
    EXPECT_FALSE(input.hasTargetedHandler(menu.get()));
}

TEST_F(MenuTest, BadButtonsAndItemsAreRefusedWithALogLine) {
    testsupport::LogCapture logs;
    // The normal picture is the one a button cannot do without.
    EXPECT_FALSE(ImageButton::createWithNodes({}, picture(1, 1)));
    Ref<Node> parent = Node::create();
    Ref<Node> taken = picture(1, 1);
    parent->addChild(taken);
    // The picture already belongs to another parent, so the button may not take it.
    EXPECT_FALSE(ImageButton::createWithNodes(taken, {}));
    // A null item is passed over and the menu is still made, unlike the two buttons, which are
    // refused as a whole.
    Ref<Menu> menu = Menu::create({nullptr});
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    // One line for each of the three cases.
    EXPECT_EQ(logs.lines.size(), 3u);
}

TEST_F(MenuTest, ActivatingADisabledButtonDoesNothing) {
    int calls = 0;
    Ref<ImageButton> b =
        ImageButton::createWithNodes(picture(1, 1), {}, {}, [&](ImageButton*) { ++calls; });
    b->activate();
    b->setEnabled(false);
    b->activate();
    b->setEnabled(true);
    // An empty callback must be checked for, because calling an empty std::function throws. Only
    // the first activate reaches the counter.
    b->setCallback({});
    b->activate();
    EXPECT_EQ(calls, 1);
}

// The whole path of a tap, as a screen sees it: pictures from files, a menu in a running scene
// drawn on the offscreen surface, the pressed picture while the finger is down, the callback on
// release.
TEST_F(MenuTest, HelloButtonShowsItsPressedPictureAndFiresOnRelease) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("menu_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "Cross");
    // The two pictures differ only in colour, so a single pixel in the middle tells which one is
    // shown. They are stored under "Cross", yet the button asks for the bare names, so the lookup
    // has to search that folder.
    ASSERT_TRUE(savePng(Image(40, 20, {255, 0, 0, 255}), (root / "Cross" / "up.png").string()));
    ASSERT_TRUE(savePng(Image(40, 20, {0, 0, 255, 255}), (root / "Cross" / "down.png").string()));
    FileUtils::shared().setContentRoot(root.string());

    testsupport::OffscreenView view(100, 150);
    ASSERT_TRUE(view.ok());
    Director& director = Director::shared();
    // One picture pixel per point (the backend sets 1024 / frame height).
    director.setContentScaleFactor(1);
    int taps = 0;
    {
        // The local references end with this block. From then on the scene and its menu alone keep
        // the button alive.
        Ref<ImageButton> button =
            ImageButton::create("up.png", "down.png", [&](ImageButton*) { ++taps; });
        EXPECT_EQ(button->getContentSize(), (Size{40, 20}));
        button->setPosition({50, 50});
        Ref<Scene> scene = Scene::create();
        scene->addChild(Menu::create({button.get()}));
        director.runWithScene(scene);
    }
    Image frame;
    // Reads the frame back and takes the pixel at the button's centre.
    auto centre = [&] {
        EXPECT_TRUE(view.backend().readFrame(frame));
        return frame.atPoint(50, 50);
    };
    director.stepFrames(1);
    EXPECT_EQ(centre(), (Color4B{255, 0, 0, 255}));
    // The button covers x 30-70 and y 40-60, so (60, 55) hits it away from its centre. The touch
    // is only queued, and the next step delivers it and draws the result.
    director.queueTouch(TouchPhase::Began, 0, {60, 55});
    director.stepFrames(1);
    EXPECT_EQ(centre(), (Color4B{0, 0, 255, 255}));
    // Pressing alone must not fire; the callback belongs to the release.
    EXPECT_EQ(taps, 0);
    // The finger lifts where it went down, still inside the button, so this counts as a tap.
    director.queueTouch(TouchPhase::Ended, 0, {60, 55});
    director.stepFrames(1);
    EXPECT_EQ(centre(), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(taps, 1);

    view.close();
    // The texture cache is shared by the process, so the pictures loaded here are dropped before
    // their files are deleted.
    TextureCache::shared().removeAllTextures();
    fs::remove_all(root);
}

}  // namespace
