// ScrollView: offsets and their range, animated offsets, isNodeVisible, taps and drags on a menu
// inside it, bouncing, gliding and clipping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Backend.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "support/Offscreen.h"

using namespace eng;

namespace {

Ref<Node> box(float w, float h, Vec2 at) {
    Ref<Node> n = Node::create();
    n->setContentSize({w, h});
    n->setAnchorPoint({0, 0});
    n->setPosition(at);
    return n;
}

// The screen under the scroll view: counts the touches that reach it.
class Counter : public Layer {
public:
    static Ref<Counter> create() {
        Ref<Counter> c = makeObject<Counter>();
        c->setTouchEnabled(true);
        return c;
    }
    void touchesBegan(const TouchSet&) override { ++began; }
    int began = 0;
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        scene = Scene::create();
        screen = Counter::create();
        scene->addChild(screen);
        // View x 20-80, y 30-70, onto content 60 x 120 that scrolls vertically.
        view = ScrollView::create({60, 40});
        view->setPosition(20, 30);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setContentSize({60, 120});
        screen->addChild(view);
        // A 20 x 20 button at content (20, 90)-(40, 110).
        button = ImageButton::createWithNodes(box(20, 20, {0, 0}), box(20, 20, {0, 0}), {},
                                              [this](ImageButton*) { ++fired; });
        button->setAnchorPoint({0, 0});
        button->setPosition(20, 90);
        Ref<Menu> menu = Menu::create({button.get()});
        menu->setPosition(0, 0);
        view->getContainer()->addChild(menu, 1);
        director.runWithScene(scene);
        director.stepFrames(1);
        // The top of the content shows.
        view->setContentOffset({0, view->minContainerOffset().y});
    }
    void TearDown() override { director.reset(); }
    void touch(TouchPhase phase, Vec2 at) {
        director.queueTouch(phase, 0, at);
        director.stepFrames(1);
    }
    // A drag from `from` to `to` in `steps` moves, one a frame.
    void drag(Vec2 from, Vec2 to, int steps, bool lift = true) {
        touch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) touch(TouchPhase::Moved, from.lerp(to, float(i) / steps));
        if (lift) touch(TouchPhase::Ended, to);
    }

    Director& director = Director::shared();
    Ref<Scene> scene;
    Ref<Counter> screen;
    Ref<ScrollView> view;
    Ref<ImageButton> button;
    int fired = 0;
};

TEST_F(ScrollViewTest, OffsetRangeRunsFromTheMinimumToZero) {
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0, -80}));
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -80}));
    EXPECT_EQ(view->getContainer()->getContentSize(), (Size{60, 120}));
    // Bouncing on: any offset may be set; off: it is held in range.
    view->setContentOffset({0, 30});
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 30}));
    view->setBounceable(false);
    struct Case {
        Vec2 asked, got;
    };
    for (const Case& c : {Case{{0, 30}, {0, 0}}, Case{{0, -200}, {0, -80}},
                          Case{{0, -40}, {0, -40}}, Case{{25, -10}, {0, -10}}}) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.got) << c.asked.x << ", " << c.asked.y;
    }
    // Content shorter than the view rests at its top.
    view->setContentSize({60, 30});
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0, 10}));
    view->setContentOffset({0, -5});
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 10}));
}

TEST_F(ScrollViewTest, AnimatedOffsetGlidesThereInStepsOfTime) {
    view->setContentOffset({0, 0}, true);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -80}));
    director.stepFrames(6);  // half of 0.2 s
    float y = view->getContentOffset().y;
    EXPECT_GT(y, -80 + 40) << "eased out: more than half-way at half time";
    EXPECT_LT(y, 0);
    director.stepFrames(6);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, 0}));
    EXPECT_FALSE(view->isMoving());
    view->setContentOffsetInDuration({0, -50}, 1);
    director.stepFrames(60);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -50}));
}

TEST_F(ScrollViewTest, NodeVisibilityFollowsTheOffset) {
    // With the top showing, content y 80-120 is in the view.
    Node* c = view->getContainer();
    struct Case {
        const char* what;
        Rect rect;  // in content space
        bool visible;
    };
    const std::vector<Case> cases = {
        {"wholly inside", {10, 95, 10, 10}, true},
        {"below the view", {10, 10, 10, 10}, false},
        {"partly inside", {10, 75, 10, 10}, true},
        {"touching the bottom edge only", {10, 70, 10, 10}, false},
        {"beside the view", {70, 95, 10, 10}, false},
    };
    std::vector<Ref<Node>> nodes;
    for (const Case& k : cases) {
        nodes.push_back(box(k.rect.size.width, k.rect.size.height, k.rect.origin));
        c->addChild(nodes.back());
        EXPECT_EQ(view->isNodeVisible(nodes.back()), k.visible) << k.what;
    }
    // Scrolled to the bottom, the first node is out and the second in.
    view->setContentOffset({0, 0});
    EXPECT_FALSE(view->isNodeVisible(nodes[0]));
    EXPECT_TRUE(view->isNodeVisible(nodes[1]));
    EXPECT_FALSE(view->isNodeVisible(button));
    EXPECT_FALSE(view->isNodeVisible(nullptr));
}

TEST_F(ScrollViewTest, ATapOnAButtonFiresItAndTheScreenDoesNotSeeIt) {
    // The button shows at window (40-60, 40-60) with the top of the content showing.
    touch(TouchPhase::Began, {50, 50});
    touch(TouchPhase::Ended, {50, 50});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(screen->began, 0);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -80}));
    // A small wobble below the drag threshold is still a tap.
    touch(TouchPhase::Began, {50, 50});
    touch(TouchPhase::Moved, {52, 45});
    touch(TouchPhase::Ended, {52, 45});
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -80}));
}

TEST_F(ScrollViewTest, ADragScrollsAndTheButtonUnderTheFingerDoesNotFire) {
    view->setBounceable(false);
    // Up by 30 points, starting on the button; the sideways part is ignored (vertical view).
    drag({50, 50}, {58, 80}, 10, false);
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(button->isSelected(), false) << "the drag took the touch from the menu";
    Vec2 o = view->getContentOffset();
    EXPECT_EQ(o.x, 0);
    // Moves of 3 points: the first three stay within the threshold and are not applied, the
    // other seven are.
    EXPECT_NEAR(o.y, -80 + 21, 0.01);
    touch(TouchPhase::Ended, {58, 80});
    EXPECT_EQ(fired, 0);
    director.stepFrames(120);  // let the glide settle
    o = view->getContentOffset();
    // Touches in the view that miss the buttons also reach the screen (not swallowed).
    EXPECT_EQ(screen->began, 0);
    touch(TouchPhase::Began, {25, 35});
    touch(TouchPhase::Ended, {25, 35});
    EXPECT_EQ(screen->began, 1);
    // Outside the view nothing scrolls.
    drag({10, 10}, {10, 60}, 5);
    EXPECT_NEAR(view->getContentOffset().y, o.y, 0.01);
    EXPECT_EQ(screen->began, 2);
}

TEST_F(ScrollViewTest, PastTheEndItFollowsAtHalfSpeedAndSpringsBack) {
    // Down by 40 from the top-of-content offset: past the minimum.
    drag({30, 60}, {30, 20}, 8, false);
    float y = view->getContentOffset().y;
    EXPECT_LT(y, -80);
    EXPECT_GT(y, -80 - 40 + 10) << "at half speed past the end";
    touch(TouchPhase::Ended, {30, 20});
    director.stepFrames(13);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -80}));
    EXPECT_FALSE(view->isMoving());

    // Without bouncing the offset never leaves the range.
    view->setBounceable(false);
    drag({30, 60}, {30, 20}, 8);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -80}));
}

TEST_F(ScrollViewTest, AFlickGlidesOnAndStopsInRange) {
    view->setContentOffset({0, -80});
    drag({30, 35}, {30, 55}, 2);  // 10 points a frame upward: 600 points a second
    float released = view->getContentOffset().y;
    director.stepFrames(5);
    EXPECT_GT(view->getContentOffset().y, released) << "it keeps moving after the finger left";
    director.stepFrames(120);
    EXPECT_FALSE(view->isMoving());
    float y = view->getContentOffset().y;
    EXPECT_GE(y, -80);
    EXPECT_LE(y, 0);
}

TEST_F(ScrollViewTest, TouchesOffOrInvisibleMeansNoScrolling) {
    view->setTouchEnabled(false);
    drag({30, 60}, {30, 40}, 5);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -80}));
    view->setTouchEnabled(true);
    screen->setVisible(false);  // an invisible ancestor
    drag({30, 60}, {30, 40}, 5);
    EXPECT_EQ(view->getContentOffset(), (Vec2{0, -80}));
}

TEST_F(ScrollViewTest, AButtonIsHitOnlyWhereItShowsInTheView) {
    struct Case {
        const char* what;
        float offsetY;
        Vec2 tap;
        bool fires;
    };
    // The view is window y 30-70; the button, content y 90-110, shows at y 120 + offset.
    const Case cases[] = {
        {"wholly in view", -80, {50, 50}, true},
        {"scrolled out above the view", 0, {50, 130}, false},
        {"half out: the part that shows", -55, {50, 68}, true},
        {"half out: the hidden part", -55, {50, 80}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->setContentOffset({0, c.offsetY});
        fired = 0;
        screen->began = 0;
        touch(TouchPhase::Began, c.tap);
        touch(TouchPhase::Ended, c.tap);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        // A hidden button takes nothing: the screen gets the tap.
        EXPECT_EQ(screen->began, c.fires ? 0 : 1);
    }
    // Without clipping the whole button shows, and is hit.
    view->setClippingToBounds(false);
    view->setContentOffset({0, 0});
    fired = 0;
    touch(TouchPhase::Began, {50, 130});
    touch(TouchPhase::Ended, {50, 130});
    EXPECT_EQ(fired, 1);
}

TEST(ScrollViewDraw, DrawingIsClippedToTheView) {
    Director& director = Director::shared();
    testsupport::OffscreenView screen(100, 150);
    ASSERT_TRUE(screen.ok());
    Ref<Scene> scene = Scene::create();
    Ref<ScrollView> view = ScrollView::create({40, 30});
    view->setPosition(30, 30);  // x 30-70, y 30-60
    // Far beyond the view on every side.
    Ref<Sprite> big = testsupport::solidSprite(100, 100, {255, 0, 0, 255}, {20, 15});
    view->getContainer()->addChild(big);
    scene->addChild(view);
    director.runWithScene(scene);
    director.stepFrames(1);
    Image f;
    ASSERT_TRUE(screen.backend().readFrame(f));
    EXPECT_EQ(f.atPoint(50, 45), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(f.atPoint(31, 31), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(f.atPoint(29, 45), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(f.atPoint(50, 61), (Color4B{0, 0, 0, 255}));
    view->setClippingToBounds(false);
    director.stepFrames(1);
    ASSERT_TRUE(screen.backend().readFrame(f));
    EXPECT_EQ(f.atPoint(29, 45), (Color4B{255, 0, 0, 255}));
}

}  // namespace
