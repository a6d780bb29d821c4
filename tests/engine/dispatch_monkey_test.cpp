// Random input against screens whose handlers change the tree, the touch switches and the
// running scene while they are being called: nothing crashes or leaks (ASan), no touch is left
// behind, and every scene is gone once the director lets go.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/fx/TransitionScene.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/Menu.h"

using namespace eng;

namespace {

// Runs six seeds of 3000 frames each, feeding random touches, keys, pauses and scene changes to
// screens that answer by removing, hiding, disabling or replacing things, themselves included.
// makeScreen builds the screens, and their handlers come back to it through replaceRandomly, so a
// scene can be replaced while its own input is being delivered. Random choices are drawn through
// roll from the generator behind rng, which must be set before the first screen is built. At the
// end of each seed the touches, live scenes, scheduled callbacks and actions must all be down to
// zero.
int liveScenes = 0;
// Points at a generator that lives for one seed's pass of the loop, so nothing may roll outside
// such a pass.
std::mt19937* rng = nullptr;

// Gives 0 to n - 1 with equal chance. n must be at least 1, since n = 0 would ask for the invalid
// range 0 to -1.
int roll(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(*rng);
}

// Counts itself in and out, so a scene that something still holds after the director's reset shows
// up as a count above zero. Transitions are not counted, only the screens they carry.
class CountedScene : public Scene {
public:
    CountedScene() { ++liveScenes; }
    ~CountedScene() override { --liveScenes; }
};

// Declared early because screens and their handlers need each other: a handler can replace the
// scene, which builds a new screen full of such handlers.
Ref<Scene> makeScreen();

// A transition that draws nothing: only its timing and hand-over matter here.
class PlainTransition : public TransitionScene {
public:
    void drawScenes(Renderer&, const AffineTransform&, float, Scene*, Scene*) override {}
};

// Replaces the running scene, now and then through a short transition.
void replaceRandomly() {
    Ref<Scene> next = makeScreen();
    if (roll(2) == 0) {
        Ref<PlainTransition> t(new PlainTransition());
        // The duration is 0 to 19 frames, at most about 0.32 s, so zero is tried too. If the
        // transition refuses to start, the same scene is used in the plain replacement below.
        if (t->initWithDuration(static_cast<float>(roll(20)) / 60.0f, next)) {
            Director::shared().replaceScene(t);
            return;
        }
    }
    Director::shared().replaceScene(next);
}

// A layer whose handlers do something random to itself, its siblings or the scene.
class ChaosLayer : public Layer {
public:
    void touchesBegan(const TouchSet& t) override { act(t); }
    void touchesMoved(const TouchSet& t) override { act(t); }
    void touchesEnded(const TouchSet& t) override { act(t); }
    void touchesCancelled(const TouchSet& t) override { act(t); }
    // The back key brings no touches, so act must cope with an empty set.
    void keyBackClicked() override { act({}); }

private:
    void act(const TouchSet& touches) {
        for (Touch* touch : touches) {
            // Touches must be valid for the call.
            (void)touch->getLocation();
        }
        // Only 6 of the 40 outcomes change anything, so a screen usually lasts through a number of
        // events before it is altered.
        switch (roll(40)) {
            case 0:
                setTouchEnabled(false);
                break;
            case 1:
                // An earlier event may have removed this layer from its scene, so the parent can
                // be null.
                if (getParent()) {
                    for (const auto& sibling : getParent()->getChildren()) {
                        if (auto* layer = dynamic_cast<Layer*>(sibling.get()))
                            layer->setTouchEnabled(roll(2));
                    }
                }
                break;
            case 2:
                // The layer leaves the tree inside its own handler, so the dispatcher has to cope
                // with a target that goes away during the call.
                removeFromParent();
                break;
            case 3:
                replaceRandomly();
                break;
            case 4:
                // The depth runs from -2 to 2, so the new layer may land before or behind the one
                // being called.
                if (getParent()) getParent()->addChild(makeLayer(), roll(5) - 2);
                break;
            case 5:
                Director::shared().getInputDispatcher().cancelOtherClaims(
                    touches.empty() ? nullptr : touches[0], nullptr);
                break;
            default:
                break;
        }
    }

public:
    static Ref<Layer> makeLayer();
};

Ref<Node> picture() {
    Ref<Node> n = Node::create();
    // Nothing is drawn, but the size gives the button an area that touches can hit.
    n->setContentSize({120, 120});
    return n;
}

Ref<Layer> ChaosLayer::makeLayer() {
    Ref<ChaosLayer> layer = makeObject<ChaosLayer>();
    layer->setTouchEnabled(roll(4) != 0);
    layer->setKeypadEnabled(roll(2));
    std::vector<MenuItem*> items;
    // Keeps the buttons alive until the menu has them: items holds plain pointers, and without
    // these handles each button would die at the end of its loop turn.
    std::vector<Ref<ImageButton>> buttons;
    for (int i = 0; i < 3; ++i) {
        Ref<ImageButton> b =
            ImageButton::createWithNodes(picture(), picture(), {}, [](ImageButton* self) {
                switch (roll(5)) {
                    case 0:
                        self->removeFromParent();
                        break;
                    case 1:
                        // The cast also covers a button without a parent, since casting a null
                        // pointer gives null.
                        if (auto* menu = dynamic_cast<Menu*>(self->getParent()))
                            menu->setEnabled(false);
                        break;
                    case 2:
                        replaceRandomly();
                        break;
                    case 3:
                        self->setVisible(false);
                        break;
                    default:
                        break;
                }
            });
        // Corners fall within 0 to 399 and the pictures are 120 wide, so buttons often overlap and
        // compete for a touch.
        b->setPosition({static_cast<float>(roll(400)), static_cast<float>(roll(400))});
        buttons.push_back(b);
        items.push_back(b.get());
    }
    layer->addChild(Menu::createWithItems(items), roll(3) - 1);
    return layer;
}

Ref<Scene> makeScreen() {
    Ref<CountedScene> scene = makeObject<CountedScene>();
    // One to three layers at depths 0 to 2, so several can share a depth. The count is rolled
    // once, in the loop's initializer.
    for (int i = roll(3) + 1; i > 0; --i) scene->addChild(ChaosLayer::makeLayer(), roll(3));
    return scene;
}

TEST(DispatchMonkeyTest, RandomInputAgainstSelfChangingScreensLeavesNothingBehind) {
    setLogToStderr(false);
    Director& director = Director::shared();
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 generator(seed);
        rng = &generator;
        director.reset();
        director.runWithScene(makeScreen());
        // Fingers that are down and where they are.
        std::vector<std::pair<int, Vec2>> down;
        for (int frame = 0; frame < 3000; ++frame) {
            // Forces a new scene at frames 199, 399 and so on, so a screen whose layers have all
            // removed themselves does not idle for the rest of the run.
            if (frame % 200 == 199) replaceRandomly();
            int events = roll(3);
            for (int e = 0; e < events; ++e) {
                int kind = roll(20);
                // With no finger down this branch is always taken, which also keeps the rolls over
                // down.size() below from getting 0.
                if (kind < 3 || down.empty()) {
                    // The id may belong to a finger that is already down, so the same id can begin
                    // twice and be listed twice.
                    int id = roll(4);
                    Vec2 at{static_cast<float>(roll(450)), static_cast<float>(roll(450))};
                    director.queueTouch(TouchPhase::Began, id, at);
                    down.emplace_back(id, at);
                } else if (kind < 14) {
                    // Bound by reference, so the step of -20 to 20 is added to the stored position
                    // and the finger's later events start from there.
                    auto& [id, at] = down[static_cast<size_t>(roll(static_cast<int>(down.size())))];
                    at +=
                        Vec2{static_cast<float>(roll(41) - 20), static_cast<float>(roll(41) - 20)};
                    director.queueTouch(TouchPhase::Moved, id, at);
                } else if (kind < 18) {
                    size_t i = static_cast<size_t>(roll(static_cast<int>(down.size())));
                    director.queueTouch(roll(5) == 0 ? TouchPhase::Cancelled : TouchPhase::Ended,
                                        down[i].first, down[i].second);
                    down.erase(down.begin() + static_cast<long>(i));
                } else if (kind == 18) {
                    director.queueKey(roll(2) ? Key::Back : Key::Menu);
                } else if (roll(4) == 0) {
                    director.isPaused() ? director.resume() : director.pause();
                }
            }
            director.stepFrames(1);
        }
        // The run may end paused, so the closing frames are stepped with the director resumed.
        director.resume();
        // Covers every id that roll(4) can give, down or not, so no finger is left waiting for its
        // end.
        for (int id = 0; id < 4; ++id) director.queueTouch(TouchPhase::Cancelled, id, {0, 0});
        director.stepFrames(2);
        EXPECT_EQ(director.getInputDispatcher().touchesDown(), 0u) << "seed " << seed;
        director.reset();
        EXPECT_EQ(liveScenes, 0) << "seed " << seed;
        EXPECT_EQ(Scheduler::shared().size(), 0u);
        EXPECT_EQ(ActionManager::shared().size(), 0u);
    }
    // The last generator went out of scope with the loop, so the pointer must not keep its
    // address.
    rng = nullptr;
    setLogToStderr(true);
}

}  // namespace
