// Input dispatch: menus claim and swallow, layers get the rest as sets, switching touches off
// takes effect at once, transitions and pauses block everything, keys go to key-enabled layers.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/Menu.h"
#include "support/LogCapture.h"
#include "support/Probes.h"

using namespace eng;
using testsupport::picture;

namespace {

// A layer that writes "name:phase:ids" for every touch set and "name:back"/"name:menu" for keys.
class RecordingLayer : public Layer {
public:
    // The layer keeps `out` as a bare pointer and writes through it in every callback, so the
    // vector has to exist for as long as the layer can receive input. Touches are switched on here
    // but keys are not; a test that expects key lines calls setKeypadEnabled itself.
    static Ref<RecordingLayer> create(std::string name, std::vector<std::string>* out) {
        Ref<RecordingLayer> layer = makeObject<RecordingLayer>();
        layer->name_ = std::move(name);
        layer->out_ = out;
        layer->setTouchEnabled(true);
        return layer;
    }
    void touchesBegan(const TouchSet& t) override { record("began", t); }
    void touchesMoved(const TouchSet& t) override { record("moved", t); }
    void touchesEnded(const TouchSet& t) override { record("ended", t); }
    void touchesCancelled(const TouchSet& t) override { record("cancelled", t); }
    void keyBackClicked() override { out_->push_back(name_ + ":back"); }
    void keyMenuClicked() override { out_->push_back(name_ + ":menu"); }
    // Runs after the layer has recorded a set.
    std::function<void(const std::string& phase)> after;

private:
    // Writes one line per set, not per touch, with the ids in the order of the set. Fingers 3 and
    // 4 arriving together give "base:began:3,4", while two separate sets give two lines, so the
    // log shows how touches were grouped.
    void record(const std::string& phase, const TouchSet& touches) {
        std::string ids;
        for (Touch* t : touches) ids += (ids.empty() ? "" : ",") + std::to_string(t->getId());
        out_->push_back(name_ + ":" + phase + ":" + ids);
        // The hook comes after the push, so a hook that switches touches off still leaves the
        // current event in the log.
        if (after) after(phase);
    }
    std::string name_;
    std::vector<std::string>* out_ = nullptr;
};

// Answers true to isTransition and adds no behaviour of its own, so it does not end itself in the
// middle of a test.
class TestTransition : public Scene {
public:
    bool isTransition() const override { return true; }
};

// The scene every case starts from: a layer "base" (touches and keys on) with, above it, a
// holder node carrying a menu with one 100 x 100 button centred at (200, 200).
struct World {
    // The recording layers point at this vector. It is declared before the scene reference, so it
    // is destroyed after it.
    std::vector<std::string> events;
    int activations = 0;
    Ref<Scene> scene;
    // This and the three pointers below own nothing. The nodes are kept by the tree under the
    // scene, so a pointer is good only while its node stays attached.
    RecordingLayer* base = nullptr;
    Node* holder = nullptr;
    Menu* menu = nullptr;
    ImageButton* button = nullptr;

    World() {
        scene = Scene::create();
        Ref<RecordingLayer> layer = RecordingLayer::create("base", &events);
        layer->setKeypadEnabled(true);
        base = layer;
        scene->addChild(layer);
        Ref<Node> h = Node::create();
        holder = h;
        // The holder sits between the layer and the menu so that a case can hide an ancestor of
        // the button without touching the button or the menu.
        layer->addChild(h, 1);
        // The callback captures this World, so a World must stay where it was built; helpers take
        // it by reference. The button spans 150 to 250 on both axes, which puts (240, 160) inside
        // it and (500, 500) well outside.
        Ref<ImageButton> b = ImageButton::createWithNodes(picture(100, 100), picture(100, 100), {},
                                                          [this](ImageButton*) { ++activations; });
        b->setPosition({200, 200});
        button = b;
        Ref<Menu> m = Menu::create({b.get()});
        menu = m;
        h->addChild(m);
    }
};

// One touch event: what happened, to which finger, and where in the same coordinates as the
// button's position.
struct Step {
    TouchPhase phase;
    int id;
    Vec2 at;
};
constexpr Vec2 kOnButton{200, 200};
constexpr Vec2 kOffButton{500, 500};

struct DispatchCase {
    const char* description;
    // Alters the starting scene before it is handed to the director. May be left empty when the
    // case needs the plain World.
    std::function<void(World&)> arrange;
    std::vector<Step> steps;
    std::vector<std::string> expectedEvents;
    int expectedActivations;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DispatchCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.description;
}

// The director is one shared object for the whole test program, so it is reset on both sides of a
// case: before, against what an earlier test left, and after, so that this case's scene is not
// left installed.
class DispatchTest : public ::testing::TestWithParam<DispatchCase> {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
};

// Each step is queued and dispatched in a frame of its own.
void run(World& world, const std::vector<Step>& steps) {
    Director& director = Director::shared();
    director.runWithScene(world.scene);
    // A frame without input runs first, so the scene's start is not mixed with the first touch.
    // With an empty step list this is all that happens, and tests use that to set the stage and
    // then queue events by hand.
    director.stepFrames(1);
    for (const Step& s : steps) {
        // One event per frame means events are never grouped here; a test about grouping must
        // queue several before it steps.
        director.queueTouch(s.phase, s.id, s.at);
        director.stepFrames(1);
    }
}

TEST_P(DispatchTest, FollowsTheRule) {
    const DispatchCase& c = GetParam();
    World world;
    // Calling an empty std::function throws, hence the check. Arranging comes before run, so added
    // layers are already in the tree when the scene starts.
    if (c.arrange) c.arrange(world);
    run(world, c.steps);
    // The whole list is compared, so a missing, extra or reordered event fails the case, and an
    // empty expected list proves that no layer heard anything.
    EXPECT_EQ(world.events, c.expectedEvents) << c.description;
    EXPECT_EQ(world.activations, c.expectedActivations) << c.description;
}

using P = TouchPhase;
const std::vector<Step> kTapOnButton{{P::Began, 0, kOnButton}, {P::Ended, 0, kOnButton}};
const std::vector<Step> kTapOffButton{{P::Began, 0, kOffButton}, {P::Ended, 0, kOffButton}};
// What the base layer logs when the menu leaves a whole tap of finger 0 alone. Cases where the
// button refuses the touch expect this list with zero activations.
const std::vector<std::string> kBaseSawTap{"base:began:0", "base:ended:0"};

INSTANTIATE_TEST_SUITE_P(
    Rules, DispatchTest,
    ::testing::Values(
        DispatchCase{
            "a menu claims and swallows a touch that begins on its item", {}, kTapOnButton, {}, 1},
        DispatchCase{"a touch beginning off every item goes to the layers",
                     {},
                     kTapOffButton,
                     kBaseSawTap,
                     0},
        DispatchCase{"an invisible item does not claim",
                     [](World& w) { w.button->setVisible(false); }, kTapOnButton, kBaseSawTap, 0},
        DispatchCase{"an item with an invisible ancestor does not claim",
                     [](World& w) { w.holder->setVisible(false); }, kTapOnButton, kBaseSawTap, 0},
        DispatchCase{"a disabled item does not claim",
                     [](World& w) { w.button->setEnabled(false); }, kTapOnButton, kBaseSawTap, 0},
        DispatchCase{"a disabled menu does not claim", [](World& w) { w.menu->setEnabled(false); },
                     kTapOnButton, kBaseSawTap, 0},
        DispatchCase{
            "release outside the item does not activate it, and the layers never see the touch",
            {},
            {{P::Began, 0, kOnButton}, {P::Moved, 0, kOffButton}, {P::Ended, 0, kOffButton}},
            {},
            0},
        DispatchCase{"leaving the item and coming back before release activates it",
                     {},
                     {{P::Began, 0, kOnButton},
                      {P::Moved, 0, kOffButton},
                      {P::Moved, 0, {240, 160}},
                      {P::Ended, 0, {240, 160}}},
                     {},
                     1},
        DispatchCase{
            "a touch that begins off the item and ends on it stays with the layers",
            {},
            {{P::Began, 0, kOffButton}, {P::Moved, 0, kOnButton}, {P::Ended, 0, kOnButton}},
            {"base:began:0", "base:moved:0", "base:ended:0"},
            0},
        DispatchCase{"a cancelled touch does not activate the item",
                     {},
                     {{P::Began, 0, kOnButton}, {P::Cancelled, 0, kOnButton}},
                     {},
                     0},
        DispatchCase{"a layer that switches touches off mid-drag gets nothing more",
                     [](World& w) {
                         // The move to (510, 510) is logged and then the hook switches the layer
                         // off, so the second move and the release leave no line.
                         w.base->after = [&w](const std::string& phase) {
                             if (phase == "moved") w.base->setTouchEnabled(false);
                         };
                     },
                     {{P::Began, 0, kOffButton},
                      {P::Moved, 0, {510, 510}},
                      {P::Moved, 0, {520, 520}},
                      {P::Ended, 0, {520, 520}}},
                     {"base:began:0", "base:moved:0"},
                     0},
        DispatchCase{"a layer drawn above gets each set first and both layers get it",
                     [](World& w) {
                         Ref<RecordingLayer> top = RecordingLayer::create("top", &w.events);
                         // At z 5 this layer lies over the base layer, and sets are handed out
                         // from the top down: top, base, under.
                         w.scene->addChild(top, 5);
                         // Negative z draws below its parent: last of the three.
                         w.base->addChild(RecordingLayer::create("under", &w.events), -1);
                     },
                     kTapOffButton,
                     {"top:began:0", "base:began:0", "under:began:0", "top:ended:0", "base:ended:0",
                      "under:ended:0"},
                     0},
        DispatchCase{"a layer switched off by the layer above during the same event is skipped",
                     [](World& w) {
                         Ref<RecordingLayer> top = RecordingLayer::create("top", &w.events);
                         RecordingLayer* base = w.base;
                         // The top layer hears "ended" first and switches the base layer off
                         // before its turn comes. The base layer has therefore logged the start of
                         // this touch but not its end.
                         top->after = [base](const std::string& phase) {
                             if (phase == "ended") base->setTouchEnabled(false);
                         };
                         w.scene->addChild(top, 5);
                     },
                     kTapOffButton,
                     {"top:began:0", "base:began:0", "top:ended:0"},
                     0},
        DispatchCase{"a second finger is not claimed while the menu follows the first",
                     {},
                     {{P::Began, 0, kOnButton},
                      {P::Began, 1, kOnButton},
                      {P::Ended, 1, kOnButton},
                      {P::Ended, 0, kOnButton}},
                     {"base:began:1", "base:ended:1"},
                     1}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and the
        // descriptions hold spaces and commas, so the index is used. The description still appears
        // through PrintTo and the failure messages.
        return "case" + std::to_string(info.index);
    });

// For rules that need more than one event in a frame, a change between frames, or a look at the
// state halfway; the table above cannot express those.
class DispatchRulesTest : public ::testing::Test {
protected:
    void SetUp() override { Director::shared().reset(); }
    void TearDown() override { Director::shared().reset(); }
    Director& director = Director::shared();
};

TEST_F(DispatchRulesTest, FingersOfOnePhaseInOneFrameArriveAsOneSet) {
    World world;
    run(world, {});
    // All four events wait for the same frame. The two starts belong to different fingers and
    // merge into one set.
    director.queueTouch(P::Began, 3, {10, 10});
    director.queueTouch(P::Began, 4, {20, 20});
    // Two moves of the same finger are not merged: each becomes a set of its own, so the position
    // (11, 11) is not lost.
    director.queueTouch(P::Moved, 3, {11, 11});
    director.queueTouch(P::Moved, 3, {12, 12});
    director.stepFrames(1);
    EXPECT_EQ(world.events,
              (std::vector<std::string>{"base:began:3,4", "base:moved:3", "base:moved:3"}));
}

TEST_F(DispatchRulesTest, TouchKnowsWhereItStartedAndWhereItWasBefore) {
    World world;
    std::vector<Vec2> seen;
    class Locations : public Layer {
    public:
        std::vector<Vec2>* seen = nullptr;
        void touchesMoved(const TouchSet& t) override {
            // Index 0 is enough because run sends one event per frame, so each set holds a single
            // touch.
            seen->push_back(t[0]->getStartLocation());
            seen->push_back(t[0]->getPreviousLocation());
            seen->push_back(t[0]->getLocation());
        }
    };
    Ref<Locations> probe = makeObject<Locations>();
    // Must be set before the first move arrives, since touchesMoved writes through it without a
    // check.
    probe->seen = &seen;
    probe->setTouchEnabled(true);
    world.scene->addChild(probe);
    // The first move reports start (1, 2), previous (1, 2), current (3, 4). The second reports
    // start (1, 2), previous (3, 4), current (5, 6): the start stays fixed while the previous
    // point follows one step behind.
    run(world, {{P::Began, 0, {1, 2}}, {P::Moved, 0, {3, 4}}, {P::Moved, 0, {5, 6}}});
    EXPECT_EQ(seen, (std::vector<Vec2>{{1, 2}, {1, 2}, {3, 4}, {1, 2}, {3, 4}, {5, 6}}));
}

TEST_F(DispatchRulesTest, NoTouchOrKeyReachesAnySceneWhileATransitionRuns) {
    World world;
    run(world, {{P::Began, 0, kOffButton}});
    // The transition holds a touch-enabled layer of its own; neither it nor the old scene hears.
    Ref<TestTransition> transition = makeObject<TestTransition>();
    // Writes to the same list as the old scene's layer, so a delivery to either side would show up
    // in the one comparison below.
    transition->addChild(RecordingLayer::create("inside", &world.events));
    director.replaceScene(transition);
    // A replaced scene takes over at the next frame, so this step is needed before the input that
    // the transition should block.
    director.stepFrames(1);
    // Finger 0 was already down in the old scene and finger 1 is new, so both a continuing touch
    // and a fresh tap on the button's place are covered, along with a key.
    director.queueTouch(P::Moved, 0, {510, 510});
    director.queueTouch(P::Began, 1, kOnButton);
    director.queueKey(Key::Back);
    director.queueTouch(P::Ended, 1, kOnButton);
    director.stepFrames(1);
    // Only the start from before the switch is there. The old layer gets no cancelled line for
    // finger 0 either.
    EXPECT_EQ(world.events, (std::vector<std::string>{"base:began:0"}));
    EXPECT_EQ(world.activations, 0);
}

TEST_F(DispatchRulesTest, ATouchFromTheOldSceneNeverReachesTheNewOne) {
    World first;
    run(first, {{P::Began, 0, kOffButton}});
    // Has its own event list, so it is clear which scene heard what.
    World second;
    director.replaceScene(second.scene);
    director.stepFrames(1);
    director.queueTouch(P::Moved, 0, {1, 1});
    director.queueTouch(P::Ended, 0, {1, 1});
    // The new finger goes through in the very frame in which finger 0 is dropped, which shows that
    // the new scene is listening and only the old touch is ignored.
    director.queueTouch(P::Began, 1, {1, 1});
    director.stepFrames(1);
    EXPECT_EQ(first.events, (std::vector<std::string>{"base:began:0"}));
    EXPECT_EQ(second.events, (std::vector<std::string>{"base:began:1"}));
}

TEST_F(DispatchRulesTest, KeysGoToEveryKeyEnabledLayerOnly) {
    World world;
    // Touch-enabled by create but never key-enabled, so its name must not appear in the list.
    Ref<RecordingLayer> deaf = RecordingLayer::create("deaf", &world.events);
    Ref<RecordingLayer> listener = RecordingLayer::create("listener", &world.events);
    listener->setKeypadEnabled(true);
    world.scene->addChild(deaf, 2);
    world.scene->addChild(listener, 3);
    run(world, {});
    // Two keys in one frame are delivered one after the other: Back reaches the listener at z 3
    // and then the base layer before Menu reaches anyone.
    director.queueKey(Key::Back);
    director.queueKey(Key::Menu);
    director.stepFrames(1);
    // Takes effect for the next key, which only the listener receives.
    world.base->setKeypadEnabled(false);
    director.queueKey(Key::Back);
    director.stepFrames(1);
    EXPECT_EQ(world.events, (std::vector<std::string>{"listener:back", "base:back", "listener:menu",
                                                      "base:menu", "listener:back"}));
}

TEST_F(DispatchRulesTest, PauseCancelsTouchesInProgressAndIgnoresInputUntilResume) {
    World world;
    // One finger of each kind is down: finger 0 belongs to the layers, finger 1 is claimed by the
    // menu.
    run(world, {{P::Began, 0, kOffButton}, {P::Began, 1, kOnButton}});
    EXPECT_TRUE(world.button->isSelected());
    director.pause();
    // No frame has been stepped since the pause, so the menu must have let go within the pause
    // call itself.
    EXPECT_FALSE(world.button->isSelected());
    // The fingers cancelled by the pause are lifted while paused. These releases add no line and
    // do not fire the button.
    director.queueTouch(P::Ended, 0, kOffButton);
    director.queueTouch(P::Ended, 1, kOnButton);
    director.queueTouch(P::Began, 2, kOffButton);
    director.queueKey(Key::Back);
    director.stepFrames(1);
    director.resume();
    // Finger 2 went down while paused: it stays ignored until lifted.
    director.queueTouch(P::Ended, 2, kOffButton);
    // A finger that goes down after the resume is accepted at once, even in the same frame as the
    // ignored lift of finger 2.
    director.queueTouch(P::Began, 3, kOffButton);
    director.stepFrames(1);
    EXPECT_EQ(world.events,
              (std::vector<std::string>{"base:began:0", "base:cancelled:0", "base:began:3"}));
    EXPECT_EQ(world.activations, 0);
}

TEST_F(DispatchRulesTest, StrayEventsAreLoggedAndRepaired) {
    testsupport::LogCapture logs;
    World world;
    // Finger 7 moves and lifts without ever going down: nothing is delivered and each event logs a
    // line. Finger 0 then goes down twice without a lift, so the first touch is cancelled before
    // the second begins, which logs the third line.
    run(world, {{P::Moved, 7, {1, 1}},
                {P::Ended, 7, {1, 1}},
                {P::Began, 0, kOffButton},
                {P::Began, 0, {9, 9}},
                {P::Ended, 0, {9, 9}}});
    EXPECT_EQ(world.events, (std::vector<std::string>{"base:began:0", "base:cancelled:0",
                                                      "base:began:0", "base:ended:0"}));
    EXPECT_EQ(logs.lines.size(), 3u);
    // The repair must not leave a finger counted as down, either the unknown one or the one that
    // began twice.
    EXPECT_EQ(director.getInputDispatcher().touchesDown(), 0u);
}

TEST_F(DispatchRulesTest, AnItemHiddenOrAMenuDisabledWhilePressedDoesNotActivate) {
    for (int variant = 0; variant < 2; ++variant) {
        // SetUp covers only the first pass, so the second variant needs its own reset to drop the
        // scene of the first.
        director.reset();
        World world;
        run(world, {{P::Began, 0, kOnButton}});
        EXPECT_TRUE(world.button->isSelected());
        if (variant == 0) {
            world.button->setVisible(false);
        } else {
            // Disabling the menu releases the pressed button at once, checked on the next line
            // before any frame runs. For the hidden item only the missing activation is checked.
            world.menu->setEnabled(false);
            EXPECT_FALSE(world.button->isSelected());
        }
        director.queueTouch(P::Ended, 0, kOnButton);
        director.stepFrames(1);
        EXPECT_EQ(world.activations, 0) << variant;
        // The touch was claimed when it began, so its release is not passed on to the layers even
        // though the button no longer takes it.
        EXPECT_TRUE(world.events.empty()) << variant;
    }
}

TEST_F(DispatchRulesTest, ReplacingTheSceneFromAButtonTakesEffectAtTheNextFrame) {
    World world;
    World next;
    Scene* runningDuringCallback = nullptr;
    // Replaces the counting callback from World, so activations plays no part in this test.
    world.button->setCallback([&](ImageButton* button) {
        director.replaceScene(next.scene);
        // Read inside the callback, right after the request, to show that the running scene has
        // not changed yet.
        runningDuringCallback = director.getRunningScene();
        // A button may even remove itself: it stays alive until the call returns.
        button->removeFromParent();
        // Folds a second check into the same variable: if the button still had a parent, the
        // pointer would become null and the comparison after run would fail. It also uses the
        // button after its removal.
        runningDuringCallback = button->getParent() == nullptr ? runningDuringCallback : nullptr;
    });
    run(world, kTapOnButton);
    EXPECT_EQ(runningDuringCallback, world.scene.get());
    // The release was handled in the last frame of run, so the old scene is still the running one
    // until another frame is stepped.
    EXPECT_EQ(director.getRunningScene(), world.scene.get());
    director.stepFrames(1);
    EXPECT_EQ(director.getRunningScene(), next.scene.get());
    EXPECT_FALSE(world.scene->isRunning());
}

// A scroll-view-like handler: claims every touch, does not swallow, and once the finger has
// moved far enough takes the touch away from the others.
class DragHandler : public Node, public TouchHandler {
public:
    std::vector<std::string>* out = nullptr;
    void onEnter() override {
        Node::onEnter();
        // Registration is tied to entering and leaving the scene, so the dispatcher holds this
        // handler only while the node is live. Every path that registers must have its matching
        // removal in onExit.
        Director::shared().getInputDispatcher().addTargetedHandler(this, this, -200, false);
    }
    void onExit() override {
        // Undoes onEnter in reverse order: the handler is taken out first, then the node itself
        // leaves.
        Director::shared().getInputDispatcher().removeTargetedHandler(this);
        Node::onExit();
    }
    bool touchBegan(Touch*) override {
        out->push_back("drag:began");
        return true;
    }
    void touchMoved(Touch* t) override {
        out->push_back("drag:moved");
        // Measured from where the touch began, not from the last position, so many small moves add
        // up. A move to (201, 201) is about 1.4 away and leaves the menu its claim; (230, 200) is
        // 30 away and takes it.
        if (t->getLocation().distance(t->getStartLocation()) > 10) {
            // Passing this handler exempts it from the cancelling, so it goes on receiving the
            // moves and the end of the touch.
            Director::shared().getInputDispatcher().cancelOtherClaims(t, this);
        }
    }
    void touchEnded(Touch*) override { out->push_back("drag:ended"); }
};

TEST_F(DispatchRulesTest, AHandlerAheadOfTheMenuSharesATapAndCanTakeADragAway) {
    World world;
    Ref<DragHandler> drag = makeObject<DragHandler>();
    drag->out = &world.events;
    world.scene->addChild(drag);
    // A tap has no move, so the handler never takes the touch away: it logs a start and an end,
    // and the button fires as well.
    run(world, kTapOnButton);
    EXPECT_EQ(world.activations, 1);
    // A drag that starts on the button: the menu lets go, the button does not fire.
    director.queueTouch(P::Began, 1, kOnButton);
    director.queueTouch(P::Moved, 1, {201, 201});
    director.stepFrames(1);
    EXPECT_TRUE(world.button->isSelected());
    director.queueTouch(P::Moved, 1, {230, 200});
    director.stepFrames(1);
    EXPECT_FALSE(world.button->isSelected());
    // The finger returns to the button before lifting. A menu that still followed the touch would
    // fire here, so the unchanged count shows that a lost claim is not given back.
    director.queueTouch(P::Moved, 1, kOnButton);
    director.queueTouch(P::Ended, 1, kOnButton);
    director.stepFrames(1);
    EXPECT_EQ(world.activations, 1);
    EXPECT_FALSE(world.button->isSelected());
    // The menu swallowed the touch when it began: the layers never see it.
    EXPECT_EQ(world.events,
              (std::vector<std::string>{"drag:began", "drag:ended", "drag:began", "drag:moved",
                                        "drag:moved", "drag:moved", "drag:ended"}));
}

TEST_F(DispatchRulesTest, OfTwoOverlappingMenusTheOneDrawnOnTopTakesTheTouch) {
    World world;
    int upper = 0;
    Ref<ImageButton> b =
        ImageButton::createWithNodes(picture(100, 100), {}, {}, [&](ImageButton*) { ++upper; });
    // This button spans 170 to 270 and the first one 150 to 250, so the tap at (200, 200) lies on
    // both and only the drawing order decides.
    b->setPosition({220, 220});
    // Added to the scene after the base layer, so drawn above the first menu.
    world.scene->addChild(Menu::create({b.get()}));
    run(world, kTapOnButton);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(world.activations, 0);
    // Under the first menu alone.
    director.queueTouch(P::Began, 1, {160, 160});
    director.queueTouch(P::Ended, 1, {160, 160});
    director.stepFrames(1);
    EXPECT_EQ(world.activations, 1);
}

}  // namespace
