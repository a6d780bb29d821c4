// Drag: the one touch that begins in its region is followed and reported in the drag's space;
// other fingers are neither claimed nor able to end it; drops on lift and on cancel; ending,
// disabling, declining and the three claim regions; buttons over the target keep their taps.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Drag.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/Menu.h"
#include "support/LogCapture.h"
#include "support/Probes.h"

using namespace eng;
using P = TouchPhase;

namespace {

// The screen under the drag: writes "screen:<phase>:<id>" for every touch that reaches it.
class Screen : public Layer {
public:
    static Ref<Screen> create(std::vector<std::string>* out) {
        Ref<Screen> s = makeObject<Screen>();
        s->out_ = out;
        s->setTouchEnabled(true);
        return s;
    }
    void touchesBegan(const TouchSet& t) override { note("began", t); }
    void touchesMoved(const TouchSet& t) override { note("moved", t); }
    void touchesEnded(const TouchSet& t) override { note("ended", t); }
    void touchesCancelled(const TouchSet& t) override { note("cancelled", t); }

private:
    void note(const char* phase, const TouchSet& touches) {
        for (Touch* t : touches)
            out_->push_back(std::string("screen:") + phase + ":" + std::to_string(t->getId()));
    }
    std::vector<std::string>* out_ = nullptr;
};

std::string at(Vec2 p) {
    char text[48];
    std::snprintf(text, sizeof text, "%g,%g", p.x, p.y);
    return text;
}

// A screen holding a "tray" at window (100, 50), scaled 2, and on the tray a 50 x 50 target
// at tray (25, 25): window (150, 100)-(250, 200). The drag sits on the target and reports in
// the tray's space, writing "began|moved|dropped <point> m<moves> [start <p>] [cancelled]".
class DragTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        scene = Scene::create();
        Ref<Screen> s = Screen::create(&events);
        screen = s;
        scene->addChild(s);
        Ref<Node> t = Node::create();
        tray = t;
        tray->setAnchorPoint({0, 0});
        tray->setPosition(100, 50);
        tray->setScale(2);
        screen->addChild(t);
        Ref<Node> g = Node::create();
        target = g;
        target->setContentSize({50, 50});
        target->setAnchorPoint({0, 0});
        target->setPosition(25, 25);
        tray->addChild(g);
        director.runWithScene(scene);
        director.stepFrames(1);
    }
    void TearDown() override { director.reset(); }

    // A drag on `parent` (the target by default) reporting in the tray's space.
    Drag* addDrag(DragDef def = {}, Node* parent = nullptr) {
        if (!def.space) def.space = tray;
        def.began = [this, decline = def.began](const DragEvent& e) {
            events.push_back("began " + at(e.point) + " m" + std::to_string(e.moves));
            return decline ? decline(e) : true;
        };
        auto then = def.moved;
        def.moved = [this, then](const DragEvent& e) {
            events.push_back("moved " + at(e.point) + " m" + std::to_string(e.moves) + " start " +
                             at(e.start));
            if (then) then(e);
        };
        def.dropped = [this](const DragEvent& e) {
            events.push_back("dropped " + at(e.point) + " m" + std::to_string(e.moves) +
                             (e.cancelled ? " cancelled" : ""));
        };
        Ref<Drag> drag = Drag::create(std::move(def));
        (parent ? parent : target)->addChild(drag);
        return drag.get();
    }
    // Each touch event in a frame of its own.
    void touch(P phase, int id, Vec2 p) {
        director.queueTouch(phase, id, p);
        director.stepFrames(1);
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    Director& director = Director::shared();
    std::vector<std::string> events;
    Ref<Scene> scene;
    Screen* screen = nullptr;
    Node* tray = nullptr;
    Node* target = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(DragTest, FollowsTheTouchThatBeganOnItsTargetAndReportsInItsSpace) {
    Drag* drag = addDrag();
    touch(P::Began, 0, {160, 110});
    EXPECT_TRUE(drag->isDragging());
    touch(P::Moved, 0, {300, 400});
    touch(P::Moved, 0, {100, 50});
    touch(P::Ended, 0, {102, 54});
    EXPECT_FALSE(drag->isDragging());
    // Window (160, 110) is tray (30, 30); the screen never sees the claimed touch.
    EXPECT_EQ(take(), (Events{"began 30,30 m0", "moved 100,175 m1 start 30,30",
                              "moved 0,0 m2 start 30,30", "dropped 1,2 m2"}));

    // Beginning beside the target and moving over it: the screen's touch, not the drag's.
    touch(P::Began, 0, {260, 150});
    touch(P::Moved, 0, {200, 150});
    touch(P::Ended, 0, {200, 150});
    EXPECT_EQ(take(), (Events{"screen:began:0", "screen:moved:0", "screen:ended:0"}));
}

TEST_F(DragTest, ASecondFingerNeitherTakesTheDragOverNorEndsIt) {
    Drag* drag = addDrag();
    touch(P::Began, 0, {160, 110});
    touch(P::Began, 1, {200, 150});
    touch(P::Moved, 1, {400, 400});
    touch(P::Ended, 1, {400, 400});
    EXPECT_TRUE(drag->isDragging());
    touch(P::Moved, 0, {180, 110});
    // Both fingers move in one frame: only the first is reported.
    touch(P::Began, 2, {200, 150});
    director.queueTouch(P::Moved, 2, {110, 60});
    director.queueTouch(P::Moved, 0, {190, 110});
    director.stepFrames(1);
    touch(P::Ended, 0, {190, 110});
    touch(P::Ended, 2, {110, 60});
    EXPECT_EQ(take(),
              (Events{"began 30,30 m0", "screen:began:1", "screen:moved:1", "screen:ended:1",
                      "moved 40,30 m1 start 30,30", "screen:began:2", "moved 45,30 m2 start 30,30",
                      "screen:moved:2", "dropped 45,30 m2", "screen:ended:2"}));
    // Once the first has gone, a new finger on the target takes the drag, counting afresh.
    touch(P::Began, 3, {240, 190});
    touch(P::Moved, 3, {240, 180});
    EXPECT_EQ(take(), (Events{"began 70,70 m0", "moved 70,65 m1 start 70,70"}));
}

TEST_F(DragTest, EndsOnCancelFromTheCallbackAndWhenDisabled) {
    struct Case {
        const char* what;
        // Runs after the first move has been reported.
        std::function<void(Drag*)> afterFirstMove;
        P last;
        Events expected;
    };
    const Case cases[] = {
        {"a cancel drops the drag as cancelled",
         {},
         P::Cancelled,
         {"began 30,30 m0", "moved 35,30 m1 start 30,30", "moved 40,30 m2 start 30,30",
          "dropped 40,30 m2 cancelled"}},
        {"ended from its own callback: no more moves, no drop, the rest of the touch goes nowhere",
         [](Drag* d) { d->end(); },
         P::Ended,
         {"began 30,30 m0", "moved 35,30 m1 start 30,30"}},
        {"disabled: let go without a drop",
         [](Drag* d) { d->setEnabled(false); },
         P::Ended,
         {"began 30,30 m0", "moved 35,30 m1 start 30,30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set right below, before any touch arrives.
        Drag* drag = nullptr;
        drag = addDrag({.moved = [&c, &drag](const DragEvent& e) {
            if (e.moves == 1 && c.afterFirstMove) c.afterFirstMove(drag);
        }});
        touch(P::Began, 0, {160, 110});
        touch(P::Moved, 0, {170, 110});
        touch(P::Moved, 0, {180, 110});
        touch(c.last, 0, {180, 110});
        EXPECT_EQ(take(), c.expected);
        EXPECT_FALSE(drag->isDragging());
        drag->removeFromParent();
    }
}

TEST_F(DragTest, ADisabledOrDecliningDragLeavesTheTouchToTheScreen) {
    bool accept = false;
    Drag* drag = addDrag({.began = [&](const DragEvent&) { return accept; }});
    touch(P::Began, 0, {160, 110});
    touch(P::Moved, 0, {170, 110});
    touch(P::Ended, 0, {170, 110});
    EXPECT_EQ(take(),
              (Events{"began 30,30 m0", "screen:began:0", "screen:moved:0", "screen:ended:0"}));

    accept = true;
    drag->setEnabled(false);
    touch(P::Began, 0, {160, 110});
    touch(P::Ended, 0, {160, 110});
    // Hidden, it is not taken either.
    drag->setEnabled(true);
    target->setVisible(false);
    touch(P::Began, 1, {160, 110});
    touch(P::Ended, 1, {160, 110});
    EXPECT_EQ(take(),
              (Events{"screen:began:0", "screen:ended:0", "screen:began:1", "screen:ended:1"}));
    target->setVisible(true);
    touch(P::Began, 0, {160, 110});
    EXPECT_EQ(take(), (Events{"began 30,30 m0"}));
}

TEST_F(DragTest, ClaimsTheBoxOfItsParentAGivenBoxOrTheWholeWindow) {
    struct Case {
        const char* what;
        DragClaim claim;
        Rect box;  // in the tray's space
        bool rotated;
        Vec2 down;
        bool claimed;
    };
    const Case cases[] = {
        {"on the target", DragClaim::Parent, {}, false, {249, 199}, true},
        {"beside the target", DragClaim::Parent, {}, false, {252, 150}, false},
        // Turned 45 degrees about its lower-left corner, the target's box widens.
        {"in the box of the turned target", DragClaim::Parent, {}, true, {160, 80}, true},
        {"in a given box", DragClaim::Box, {-50, -25, 10, 10}, false, {5, 5}, true},
        {"off a given box", DragClaim::Box, {-50, -25, 10, 10}, false, {160, 110}, false},
        {"anywhere", DragClaim::Anywhere, {}, false, {700, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->setRotation(c.rotated ? 45 : 0);
        Drag* drag = addDrag({.claim = c.claim, .box = c.box});
        touch(P::Began, 0, c.down);
        EXPECT_EQ(drag->isDragging(), c.claimed);
        touch(P::Ended, 0, c.down);
        std::vector<std::string> seen = take();
        EXPECT_EQ(seen.front() == "screen:began:0", !c.claimed);
        drag->removeFromParent();
    }
}

TEST_F(DragTest, AButtonOverTheTargetKeepsItsTaps) {
    Drag* drag = addDrag();
    int fired = 0;
    Ref<ImageButton> b = ImageButton::createWithNodes(testsupport::picture(20, 20), {}, {},
                                                      [&](ImageButton*) { ++fired; });
    b->setPosition(200, 150);
    Ref<Menu> menu = Menu::create({b.get()});
    menu->setPosition(0, 0);
    // Below the target in the tree, but menus come before drags.
    screen->addChild(menu, -1);
    touch(P::Began, 0, {200, 150});
    touch(P::Ended, 0, {200, 150});
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(take().empty());
    touch(P::Began, 0, {160, 110});
    EXPECT_TRUE(drag->isDragging());
}

TEST_F(DragTest, ASpaceOutsideItsAncestorsIsRefusedWithALogLine) {
    testsupport::LogCapture log;
    Ref<Node> stranger = Node::create();
    screen->addChild(stranger);
    Drag* drag = addDrag({.space = stranger.get()});
    touch(P::Began, 0, {160, 110});
    touch(P::Ended, 0, {160, 110});
    touch(P::Began, 0, {160, 110});
    EXPECT_FALSE(drag->isDragging());
    EXPECT_EQ(log.count("Drag: its space is not the drag or one of its ancestors"), 1u);
    // Reporting in window points needs no ancestor.
    drag->removeFromParent();
    take();
    Ref<Drag> inWindow =
        Drag::create({.moved = [&](const DragEvent& e) { events.push_back(at(e.point)); }});
    target->addChild(inWindow);
    touch(P::Began, 1, {161, 111});
    touch(P::Moved, 1, {170, 120});
    EXPECT_EQ(take(), (Events{"170,120"}));
}

}  // namespace
