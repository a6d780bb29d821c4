// ModalLayer: while shown, touches reach only what lies inside it (its buttons, its drags,
// itself); touches going on outside when it appears are cancelled; hidden, not blocking or gone,
// it blocks nothing; the top-most of two rules; keys are not touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Drag.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ModalLayer.h"
#include "support/Probes.h"

using namespace eng;
using P = TouchPhase;
using Events = std::vector<std::string>;

namespace {

// Writes "<name>:<phase>" for every touch set and "<name>:back" for the back key.
template <class Base>
class Recording : public Base {
public:
    void touchesBegan(const TouchSet&) override { note("began"); }
    void touchesMoved(const TouchSet&) override { note("moved"); }
    void touchesEnded(const TouchSet&) override { note("ended"); }
    void touchesCancelled(const TouchSet&) override { note("cancelled"); }
    void keyBackClicked() override { note("back"); }
    void note(const char* what) { out->push_back(name + ":" + what); }
    std::string name;
    Events* out = nullptr;
};

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        director.reset();
        scene = Scene::create();
        Ref<Recording<Layer>> s = makeObject<Recording<Layer>>();
        screen = s;
        screen->name = "screen";
        screen->out = &events;
        screen->setTouchEnabled(true);
        screen->setKeypadEnabled(true);
        scene->addChild(s);
        screen->addChild(button("play", {200, 200}));
        // A 100 x 100 thing at (350, 150)-(450, 250) that the finger can drag.
        Ref<Node> thing = Node::create();
        thing->setContentSize({100, 100});
        thing->setPosition(400, 200);
        thing->setAnchorPoint({0.5f, 0.5f});
        thing->addChild(Drag::create({.began = [this](const DragEvent&) {
            events.push_back("drag:began");
            return true;
        }}));
        screen->addChild(thing);
        director.runWithScene(scene);
        director.stepFrames(1);
    }
    void TearDown() override { director.reset(); }

    // A menu holding one 100 x 100 button centred at `at` that writes "<name>:fired".
    Ref<Menu> button(const std::string& name, Vec2 at) {
        Ref<ImageButton> b = ImageButton::createWithNodes(
            testsupport::picture(100, 100), {}, {},
            [this, name](ImageButton*) { events.push_back(name + ":fired"); });
        b->setPosition(at);
        return Menu::create({b.get()});
    }
    // A touch-enabled modal layer named `name` with a "<name>-yes" button at `yes`.
    Recording<ModalLayer>* addModal(const std::string& name, Node* parent, Vec2 yes = {600, 600}) {
        Ref<Recording<ModalLayer>> m = makeObject<Recording<ModalLayer>>();
        m->initWithColor({0, 0, 0, 0});
        m->name = name;
        m->out = &events;
        m->setTouchEnabled(true);
        m->addChild(button(name + "-yes", yes));
        parent->addChild(m);
        return m.get();
    }
    void tap(Vec2 at, int finger = 0) {
        director.queueTouch(P::Began, finger, at);
        director.stepFrames(1);
        director.queueTouch(P::Ended, finger, at);
        director.stepFrames(1);
    }
    // Taps play, the draggable thing, an empty spot and the modal's button.
    Events tapEverything() {
        events.clear();
        for (Vec2 at : {Vec2{200, 200}, Vec2{400, 200}, Vec2{700, 100}, Vec2{600, 600}}) tap(at);
        return events;
    }

    Director& director = Director::shared();
    Events events;
    Ref<Scene> scene;
    Recording<Layer>* screen = nullptr;
};

TEST_F(ModalTest, WhileShownOnlyWhatLiesInsideItSeesTouches) {
    // Play, the thing and the empty spot reach only the modal layer; its own button works.
    const Events blocked = {"modal:began", "modal:ended", "modal:began",    "modal:ended",
                            "modal:began", "modal:ended", "modal-yes:fired"};
    Recording<ModalLayer>* modal = addModal("modal", screen);
    EXPECT_EQ(tapEverything(), blocked);
    // Shrunk to nothing it still blocks (its own button is hit nowhere then).
    modal->setScale(0);
    EXPECT_EQ(tapEverything(),
              (Events{"modal:began", "modal:ended", "modal:began", "modal:ended", "modal:began",
                      "modal:ended", "modal:began", "modal:ended"}));
    modal->setScale(1);
    // Not blocking, hidden, or gone: the screen is free again.
    modal->setBlocking(false);
    EXPECT_EQ(tapEverything(), (Events{"play:fired", "drag:began", "modal:began", "screen:began",
                                       "modal:ended", "screen:ended", "modal-yes:fired"}));
    modal->setBlocking(true);
    EXPECT_EQ(tapEverything(), blocked);
    modal->setVisible(false);
    EXPECT_EQ(tapEverything(), (Events{"play:fired", "drag:began", "modal:began", "screen:began",
                                       "modal:ended", "screen:ended", "modal:began", "screen:began",
                                       "modal:ended", "screen:ended"}));
    modal->removeFromParent();
    EXPECT_EQ(tapEverything(), (Events{"play:fired", "drag:began", "screen:began", "screen:ended",
                                       "screen:began", "screen:ended"}));
}

TEST_F(ModalTest, ATouchGoingOnOutsideWhenItAppearsIsCancelled) {
    // A press on play and a finger on the screen, then the modal opens.
    director.queueTouch(P::Began, 0, {200, 200});
    director.queueTouch(P::Began, 1, {700, 100});
    director.stepFrames(1);
    addModal("modal", screen);
    events.clear();
    director.queueTouch(P::Moved, 1, {710, 110});
    director.stepFrames(1);
    director.queueTouch(P::Ended, 0, {200, 200});
    director.queueTouch(P::Ended, 1, {710, 110});
    director.stepFrames(1);
    // Play does not fire; the layers learn that the screen's touch was cancelled, then nothing.
    EXPECT_EQ(events, (Events{"modal:cancelled", "screen:cancelled"}));
}

TEST_F(ModalTest, OfTwoTheOneDrawnOnTopRulesAndKeysAreNotTouches) {
    addModal("lower", screen);
    // Added to the scene after the screen: drawn above everything.
    Recording<ModalLayer>* upper = addModal("upper", scene, {100, 700});
    events.clear();
    tap({600, 600});
    tap({100, 700});
    EXPECT_EQ(events, (Events{"upper:began", "upper:ended", "upper-yes:fired"}));
    // The upper one stops blocking: the lower one rules, and the upper one is outside it.
    upper->setBlocking(false);
    events.clear();
    tap({100, 700});
    tap({600, 600});
    EXPECT_EQ(events, (Events{"lower:began", "lower:ended", "lower-yes:fired"}));
    events.clear();
    director.queueKey(Key::Back);
    director.stepFrames(1);
    EXPECT_EQ(events, (Events{"screen:back"}));
}

}  // namespace
