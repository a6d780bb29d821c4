// Director: scene switching and its timing, pause and resume, the frame's order of work, the
// view settings and reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/java/EngineThreadQueue.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/res/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "support/LogCapture.h"
#include "support/Offscreen.h"
#include "support/Probes.h"

using namespace eng;
using testsupport::CountSteps;
using testsupport::OffscreenView;
using testsupport::ProbeLayer;

namespace {

// Drives the shared Director frame by frame with stepFrames and checks what scenes, actions,
// callbacks and input experienced. Probe layers append lines such as "A enter" to this journal, so
// a test can compare the exact order of events across several scenes. The usual path is to hand a
// scene to the director, step one frame so that it starts, clear the journal and then provoke the
// change under test. The director, the engine-thread queue and the journal outlive a single test,
// so the DirectorTest fixture empties them before each one.
std::vector<std::string> journal;

// A scene whose screen writes its lifecycle into the journal.
Ref<Scene> sceneWith(const std::string& name) {
    Ref<Scene> scene = Scene::create();
    // The probe is the scene's first child, which is why tests reach it through getChildren()[0].
    // The label goes only into journal lines; the scene itself stays unnamed and reports
    // "ProbeLayer" as its name.
    scene->addChild(ProbeLayer::create(&journal, name));
    return scene;
}

// A stand-in transition: enters the incoming scene with itself, keeps the outgoing one running,
// and hands over when told to.
class FakeTransition : public Scene {
public:
    static Ref<FakeTransition> create(Scene* incoming) {
        Ref<FakeTransition> t = makeObject<FakeTransition>();
        t->incoming_ = incoming;
        return t;
    }
    bool isTransition() const override { return true; }
    // Answers with the incoming scene's name, so whoever asks during the transition already hears
    // of the screen being shown next.
    std::string name() const override { return incoming_->name(); }
    void onEnter() override {
        Scene::onEnter();
        // Held by a Ref because the outgoing scene must stay alive and running until finish()
        // takes it down.
        outgoing_ = Director::shared().getPreviousScene();
        // The incoming scene is entered here, not by the director. The later hand-over must
        // therefore not enter it a second time, which the transition test checks through a single
        // "B enter".
        incoming_->onEnter();
    }
    // The transition must have entered first, since outgoing_ is null before that. The outgoing
    // scene is exited before it is cleaned up, the same order the director uses for a plain
    // replacement.
    void finish() {
        outgoing_->onExit();
        outgoing_->cleanup();
        outgoing_ = nullptr;
        // This only requests the change: the transition stays the running scene until the next
        // frame is stepped.
        Director::shared().replaceScene(incoming_);
    }
    Ref<Scene> incoming_;
    Ref<Scene> outgoing_;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::shared().reset();
        Director::shared().setSceneStartedHook({});
        EngineThreadQueue::shared().clear();
        // Cleared after the director's reset, because resetting can exit and destroy a leftover
        // scene whose probes still write here.
        journal.clear();
    }
    void TearDown() override {
        Director::shared().reset();
        // Hooks set by the tests capture locals of the test body by reference, so an empty one has
        // to be in place before another scene starts.
        Director::shared().setSceneStartedHook({});
    }
    Director& director = Director::shared();
};

TEST_F(DirectorTest, RunWithSceneStartsTheFirstSceneAtTheNextFrame) {
    Ref<Scene> first = sceneWith("A");
    director.runWithScene(first);
    // runWithScene only makes the scene the next one. The switch is made by a frame, so before the
    // first step there is neither a running scene nor an enter line.
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_TRUE(journal.empty());
    director.stepFrames(1);
    EXPECT_EQ(director.getRunningScene(), first.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"A enter", "A finish"}));
}

TEST_F(DirectorTest, ReplacedSceneOutlivesTheCallAndIsCleanedUpAndDestroyedAtTheNextFrame) {
    director.runWithScene(sceneWith("A"));
    director.stepFrames(1);
    // A plain pointer, good only while the director still holds A. It is compared until the second
    // step below, which destroys the scene.
    Scene* a = director.getRunningScene();
    // Replace from inside one of A's own callbacks, as a button or an action would.
    bool stillRunningAfterReplace = false;
    // With a delay of 0 the callback fires in the next stepped frame, so the replacement is
    // requested in the middle of A's own update.
    a->getChildren()[0]->scheduleOnce(
        [&](float) {
            director.replaceScene(sceneWith("B"));
            stillRunningAfterReplace = director.getRunningScene() == a && a->isRunning();
        },
        0, "go");
    journal.clear();
    director.stepFrames(1);
    EXPECT_TRUE(stillRunningAfterReplace);
    EXPECT_EQ(director.getRunningScene(), a);
    EXPECT_TRUE(journal.empty());
    director.stepFrames(1);
    // A is exited and cleaned up before B enters, yet it is destroyed last: a handle on it is kept
    // until B has finished entering.
    EXPECT_EQ(journal, (std::vector<std::string>{"A exit", "A cleanup", "B enter", "B finish",
                                                 "A destroyed"}));
    EXPECT_EQ(director.getRunningScene()->name(), "ProbeLayer");
}

TEST_F(DirectorTest, OfSeveralReplacementsBeforeAFrameTheLastWinsAndTheOthersNeverStart) {
    director.runWithScene(sceneWith("A"));
    director.stepFrames(1);
    journal.clear();
    director.replaceScene(sceneWith("B"));
    director.replaceScene(sceneWith("C"));
    director.stepFrames(1);
    // The pending request held the only handle on B, so C taking its place destroys B. B has no
    // exit or cleanup line because it was not entered, and A leaves only once, for C.
    EXPECT_EQ(journal, (std::vector<std::string>{"B destroyed", "A exit", "A cleanup", "C enter",
                                                 "C finish", "A destroyed"}));
}

TEST_F(DirectorTest, RefusesNoSceneAndTheRunningSceneWithALogLine) {
    testsupport::LogCapture logs;
    director.runWithScene(sceneWith("A"));
    director.stepFrames(1);
    journal.clear();
    director.replaceScene(nullptr);
    director.replaceScene(director.getRunningScene());
    director.stepFrames(1);
    EXPECT_TRUE(journal.empty());
    // One line for the null scene and one for the running scene. The capture opened before A was
    // started, so a count of two also means that starting and stepping logged nothing.
    EXPECT_EQ(logs.lines.size(), 2u);
}

TEST_F(DirectorTest, ActionsAndCallbacksOfANewSceneStartWhenItStartsRunning) {
    int steps = 0, calls = 0;
    Ref<Scene> scene = sceneWith("A");
    Node* layer = scene->getChildren()[0];
    layer->runAction(Ref<Action>(new CountSteps(&steps)));
    layer->schedule([&](float) { ++calls; }, 0, "tick");
    // Built but not running: nothing moves yet.
    director.stepFrames(3);
    // Both counters only grow, so a sum of zero proves that each is zero.
    EXPECT_EQ(steps + calls, 0);
    director.runWithScene(scene);
    director.stepFrames(3);
    // Three frames give three steps: the frame that starts the scene already runs its actions and
    // callbacks, so the switch comes before the update.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(calls, 3);
}

TEST_F(DirectorTest, TransitionKeepsTheOutgoingSceneRunningAndHandsOverWithoutASecondEnter) {
    std::vector<std::string> started;
    director.setSceneStartedHook([&](const std::string& name, Scene*) { started.push_back(name); });
    Ref<Scene> a = Scene::create();
    a->addChild(ProbeLayer::create(&journal, "A"));
    director.runWithScene(a);
    director.stepFrames(1);
    int outgoingSteps = 0;
    a->getChildren()[0]->runAction(Ref<Action>(new CountSteps(&outgoingSteps)));

    Ref<Scene> b = sceneWith("B");
    Ref<FakeTransition> transition = FakeTransition::create(b);
    director.replaceScene(transition);
    journal.clear();
    // The first of these frames starts the transition, whose onEnter enters B. Both frames go on
    // stepping the action on A, hence at least 2 outgoing steps.
    director.stepFrames(2);
    EXPECT_EQ(director.getRunningScene(), transition.get());
    EXPECT_EQ(transition->outgoing_.get(), a.get());
    EXPECT_TRUE(a->isRunning());
    EXPECT_GE(outgoingSteps, 2);
    // There is no "B finish" while the transition runs, and no "A exit", because the director
    // leaves the outgoing scene to the transition.
    EXPECT_EQ(journal, (std::vector<std::string>{"B enter"}));

    transition->finish();
    director.stepFrames(1);
    EXPECT_EQ(director.getRunningScene(), b.get());
    // The journal was not cleared since the transition began, so this is the whole trip. A has no
    // "destroyed" line because the test's own handle still keeps it.
    EXPECT_EQ(journal, (std::vector<std::string>{"B enter", "A exit", "A cleanup", "B finish"}));
    // One entry is for A and one for the move to B. The transition and its hand-over are two
    // switches but are reported as a single start.
    EXPECT_EQ(started, (std::vector<std::string>{"ProbeLayer", "ProbeLayer"}));
    EXPECT_FALSE(transition->isRunning());
}

TEST_F(DirectorTest, SceneStartedHookNamesTheScreen) {
    std::vector<std::string> started;
    director.setSceneStartedHook([&](const std::string& name, Scene*) { started.push_back(name); });
    Ref<Scene> named = Scene::create();
    named->setName("StatusScene");
    director.runWithScene(Scene::create());
    director.stepFrames(1);
    director.replaceScene(named);
    director.stepFrames(1);
    director.replaceScene(sceneWith("X"));
    director.stepFrames(1);
    // An empty unnamed scene reports "Scene", a name that was set is reported as it is, and an
    // unnamed scene with a probe reports "ProbeLayer", not the label X.
    EXPECT_EQ(started, (std::vector<std::string>{"Scene", "StatusScene", "ProbeLayer"}));
}

TEST_F(DirectorTest, PauseStopsActionsAndCallbacksButNotTheQueueOrGameTime) {
    int steps = 0, calls = 0, queued = 0;
    director.runWithScene(sceneWith("A"));
    director.stepFrames(1);
    Node* layer = director.getRunningScene()->getChildren()[0];
    layer->runAction(Ref<Action>(new CountSteps(&steps)));
    layer->schedule([&](float) { ++calls; }, 0, "tick");
    director.pause();
    EngineThreadQueue::shared().post([&] { ++queued; });
    director.stepFrames(10);
    EXPECT_EQ(steps + calls, 0);
    EXPECT_EQ(queued, 1);
    // One frame before the pause and ten during it, each 1/60 s, make 11/60: paused frames count
    // as game time.
    EXPECT_NEAR(director.getGameTime(), 11.0 / 60.0, 1e-9);
    // Resume arrives through the queue, as the platform's resume does.
    EngineThreadQueue::shared().post([&] { director.resume(); });
    director.stepFrames(2);
    // The queued resume runs at the start of the first of the two frames, ahead of the update, so
    // both frames count.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(DirectorTest, EngineThreadQueueIsDrainedBeforeInputAndUpdate) {
    std::vector<std::string> order;
    class Probe : public Layer {
    public:
        // A local class cannot use the test's local variables directly, so the list reaches it
        // through this pointer. It must be set before the first touch arrives.
        std::vector<std::string>* order = nullptr;
        void touchesBegan(const TouchSet&) override { order->push_back("touch"); }
    };
    Ref<Probe> probe = makeObject<Probe>();
    probe->order = &order;
    probe->setTouchEnabled(true);
    Ref<Scene> scene = Scene::create();
    scene->addChild(probe);
    director.runWithScene(scene);
    director.stepFrames(1);
    // Scheduled only after the scene's first frame, so that frame leaves no early "update" in the
    // list.
    probe->schedule([&](float) { order.push_back("update"); }, 0, "tick");
    director.queueTouch(TouchPhase::Began, 0, {10, 10});
    // Posted after the touch was queued and still expected first, which shows that the order is
    // fixed by the frame and not by arrival.
    EngineThreadQueue::shared().post([&] { order.push_back("queued"); });
    director.stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "touch", "update"}));
}

TEST_F(DirectorTest, EndRaisesTheFlagTheHostReads) {
    EXPECT_FALSE(director.hasEnded());
    director.end();
    EXPECT_TRUE(director.hasEnded());
    director.reset();
    EXPECT_FALSE(director.hasEnded());
}

TEST_F(DirectorTest, ViewSettingsRefuseValuesThatAreNotPositive) {
    testsupport::LogCapture logs;
    director.setFrameSize({600, 800});
    director.setContentScaleFactor(1024.0f / 800.0f);
    director.setAnimationInterval(1.0 / 60.0);
    director.setFrameSize({0, 800});
    director.setFrameSize({600, -1});
    director.setContentScaleFactor(0);
    director.setAnimationInterval(-1);
    logs.stop();
    // Each of the four refused calls logs one line, and the three accepted ones log nothing. The
    // checks below then find the accepted values unchanged.
    EXPECT_EQ(logs.lines.size(), 4u);
    EXPECT_TRUE(director.hasView());
    EXPECT_EQ(director.getWinSize(), (Size{600, 800}));
    EXPECT_FLOAT_EQ(director.getContentScaleFactor(), 1.28f);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(Layer::create()->getContentSize(), (Size{600, 800}));
    // Input counts y down from the top and the engine counts it up from the bottom: 800 - 0 = 800.
    // The scale of 1.28 plays no part in it.
    EXPECT_EQ(director.windowPointFromTopLeftPixels({10, 0}), (Vec2{10, 800}));
    director.setFrameSize({768, 1024});
    director.setContentScaleFactor(1);
}

TEST_F(DirectorTest, ResetDropsScenesCallbacksAndActions) {
    int calls = 0;
    director.runWithScene(sceneWith("A"));
    director.stepFrames(1);
    director.getRunningScene()->getChildren()[0]->schedule([&](float) { ++calls; }, 0, "tick");
    // B stays pending because no frame follows, so reset has both a running and a waiting scene to
    // drop.
    director.replaceScene(sceneWith("B"));
    journal.clear();
    director.reset();
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_EQ(director.getNextScene(), nullptr);
    EXPECT_EQ(Scheduler::shared().size(), 0u);
    EXPECT_EQ(director.getGameTime(), 0);
    // The running scene gets its full exit and cleanup, while B, which was not entered, is simply
    // destroyed.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A exit", "A cleanup", "A destroyed", "B destroyed"}));
    director.stepFrames(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(DirectorTest, NotificationObserversHearPostsUntilRemoved) {
    auto& center = NotificationCenter::shared();
    // The fixture does not reset this shared center, so the test does it itself.
    center.reset();
    int a = 0, b = 0;
    // Only the addresses of these two matter: they are the identities under which observers are
    // added and removed.
    int ownerA = 0, ownerB = 0;
    center.addObserver(&ownerA, "event_come_to_foreground", [&](Object*) {
        ++a;
        // Removing another observer during the post keeps it from being called.
        center.removeAllObservers(&ownerB);
    });
    // The test depends on this observer being called after the first one, which removes it before
    // its turn comes.
    center.addObserver(&ownerB, "event_come_to_foreground", [&](Object*) { ++b; });
    center.post("event_come_to_foreground");
    center.post("other");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    center.removeObserver(&ownerA, "event_come_to_foreground");
    center.post("event_come_to_foreground");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(center.observerCount("event_come_to_foreground"), 0u);
}

// A node that fills its content rectangle with its colour.
class Fill : public Node {
public:
    static Ref<Fill> create(Color3B color, Size size, Vec2 at) {
        Ref<Fill> f = makeObject<Fill>();
        f->setColor(color);
        f->setContentSize(size);
        // Without the anchor the position is the lower left corner of the rectangle, so the areas
        // in the drawing test can be read straight from its numbers.
        f->setAnchorCounts(false);
        f->setPosition(at);
        return f;
    }
    void draw(Renderer& renderer, const AffineTransform& toWorld) override {
        renderer.fillRect(getContentSize(), toWorld, Color4B(getColor(), getOpacity()));
    }
};

TEST_F(DirectorTest, FrameDrawsTheRunningSceneInZOrderThroughTheBackend) {
    // 2:3, inside the range played whole: the window is the whole frame.
    OffscreenView view(40, 60);
    ASSERT_TRUE(view.ok());
    EXPECT_EQ(director.getWinSize(), (Size{40, 60}));
    EXPECT_EQ(director.getRenderer(), &view.backend().renderer());

    // The parent (green) covers x 0-20; a red child at z -1 draws under it, a blue child at
    // z 1 over it; both children cover x 10-30.
    Ref<Scene> scene = Scene::create();
    Ref<Fill> parent = Fill::create({0, 255, 0}, {20, 30}, {0, 0});
    // Child positions are relative to the parent, which sits at the origin, so they are window
    // positions too: blue covers x 10-30, y 0-15, and red the same x at y 15-30.
    parent->addChild(Fill::create({0, 0, 255}, {20, 15}, {10, 0}), 1);
    parent->addChild(Fill::create({255, 0, 0}, {20, 15}, {10, 15}), -1);
    scene->addChild(parent);
    director.runWithScene(scene);
    director.stepFrames(1);

    Image frame;
    ASSERT_TRUE(view.backend().readFrame(frame));
    EXPECT_EQ(frame.atPoint(5, 5), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(frame.atPoint(15, 5), (Color4B{0, 0, 255, 255}));   // above the parent
    EXPECT_EQ(frame.atPoint(15, 25), (Color4B{0, 255, 0, 255}));  // the parent hides it
    // x 25 lies beyond the parent's right edge at 20, so the red child shows although it is drawn
    // first.
    EXPECT_EQ(frame.atPoint(25, 25), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(frame.atPoint(35, 5), (Color4B{0, 0, 0, 255}));

    // A frame that is not drawn leaves the last picture alone.
    parent->setVisible(false);
    // The parent is already hidden, yet reading the frame back still gives green, because passing
    // false skips the drawing. The next stepped frame draws again and leaves black there.
    director.drawFrame(1.0 / 60.0, false);
    ASSERT_TRUE(view.backend().readFrame(frame));
    EXPECT_EQ(frame.atPoint(5, 5), (Color4B{0, 255, 0, 255}));
    director.stepFrames(1);
    ASSERT_TRUE(view.backend().readFrame(frame));
    EXPECT_EQ(frame.atPoint(5, 5), (Color4B{0, 0, 0, 255}));
}

}  // namespace
