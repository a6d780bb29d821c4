// The game tests' headless world: an offscreen surface of a chosen size, the director stepping
// 1/60 s frames, the in-process Java stand-in with every platform method the game and the ad
// mediation call (each call recorded with class, method, signature and arguments), the audio
// recorder and the engine log captured. Game-wide state (the game manager, the ad mediation)
// starts afresh in every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/java/LocalJvm.h"
#include "engine/platform/Backend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frame/BaseScene.h"

namespace gametest {

inline constexpr char kAdsHandler[] = "com/vuzorizud/AdNetworks/AdsHandler";
inline constexpr char kActivity[] = "dokkly/engine/GameActivity";
inline constexpr char kChartboost[] = "com/vuzorizud/AdNetworks/ChartboostBridge";

// A platform call as a short sentence: "AdsHandler.GASendEvent(Game_Play, Button, Play)".
std::string describe(const eng::java::JavaCall& call);

class GameFixture : public ::testing::Test {
protected:
    // The window size of the test; 768 x 1024 unless a test sets another before SetUp's end
    // (use openWindow to change it).
    void SetUp() override;
    void TearDown() override;

    // Opens an offscreen frame of w x h pixels drawn with `kind`, with the launch's display
    // settings (content scale factor 1024 / the game area's height, resource directory "Cross").
    // SetUp opens 768 x 1024 on SDL.
    void openWindow(int width, int height, eng::Renderer::Kind kind = eng::Renderer::Kind::Sdl);
    // What a phone's trip to the background and the renderer's init after it do: with GLES the
    // rendering context is destroyed and made anew, then every picture is loaded again; on SDL
    // every GPU object is dropped and comes back.
    void loseRenderingContext();

    // Frames: `seconds` of 1/60 s frames (rounded), or a number of frames.
    void step(double seconds);
    void frames(int count);
    // A tap: down, one frame, up, one frame, at a window point or the centre of a node.
    void tap(eng::Vec2 windowPoint);
    void tapNode(const eng::Node* node);
    // A drag: down at `from`, `moves` evenly spaced moves to `to` (a frame each), up at `to`.
    void drag(eng::Vec2 from, eng::Vec2 to, int moves);
    // One touch event of `finger`, delivered in the frame this runs.
    void touch(eng::TouchPhase phase, eng::Vec2 windowPoint, int finger = 0);
    // The back or menu key, delivered at the next frame (which this runs).
    void key(eng::Key key);

    // Leaves `screen` (the running one) by the back key or, with `home`, by the column's home
    // button, and lets 1 s pass; then `next` must be running, nothing of `screen` may still run
    // and nothing but the Ref handed in may hold it. The Ref is dropped and 3 s more pass, in
    // which nothing may reach the destroyed screen (ASan watches).
    void leaveAndForget(eng::Ref<dokkly::BaseScene> screen, bool home, const std::string& next);

    // Runs `scene` as the first scene and steps one frame, so it is running.
    void runScene(eng::Ref<eng::Scene> scene);
    // The screen (the only child) of the running scene, or of a transition's incoming scene,
    // as T; null when it is something else.
    template <class T>
    T* runningScreen() const {
        eng::Scene* scene = eng::Director::shared().getRunningScene();
        return scene && !scene->getChildren().empty()
                   ? dynamic_cast<T*>(scene->getChildren().front().get())
                   : nullptr;
    }
    // The running scene as a transition of kind T that brings in the screen `name`; null when
    // it is anything else.
    template <class T>
    T* transitionInto(const std::string& name) const {
        auto* transition = dynamic_cast<T*>(eng::Director::shared().getRunningScene());
        return transition && transition->name() == name ? transition : nullptr;
    }
    // The name of the running scene ("MainMenuScene"; a transition names its incoming scene).
    std::string runningName() const;
    // True while a transition runs.
    bool inTransition() const;

    // Platform calls since the last take, described, then forgotten.
    std::vector<std::string> takeCalls();
    // Sounds since the last take ("music Sounds/bg.wav loop", "effect Sounds/btn_click.wav",
    // "pause", ...), then forgotten.
    std::vector<std::string> takeSounds();
    // Log lines since the last take, then forgotten.
    std::vector<std::string> takeLog();
    // Forgets calls, sounds and log lines.
    void forgetAll();

    eng::java::LocalJvm jvm;
    std::unique_ptr<eng::Backend> backend;
    std::vector<std::string> sounds;
    std::vector<std::string> logLines;
};

// A window shape, in pixels.
struct WindowShape {
    int width, height;
};
// The shapes layout tests run on: 3:4, where width and height scale alike, and 9:16, where they
// scale differently, a tall window cuts the background's sides and sprites come to overlap.
inline constexpr WindowShape kLayoutShapes[] = {{768, 1024}, {720, 1280}};
// Prints "768x1024" in test output.
inline void PrintTo(const WindowShape& shape, std::ostream* out) {
    *out << shape.width << "x" << shape.height;
}
// "768x1024": the name of a test on that shape.
std::string shapeName(const ::testing::TestParamInfo<WindowShape>& info);

// A fixture's tests on every shape they are instantiated with (INSTANTIATE_TEST_SUITE_P with
// ::testing::ValuesIn(kLayoutShapes), shapeName): SetUp opens the shape's window.
template <class Fixture>
class OnShapes : public Fixture, public ::testing::WithParamInterface<WindowShape> {
protected:
    void SetUp() override {
        Fixture::SetUp();
        this->openWindow(GetParam().width, GetParam().height);
    }
    float W() const { return float(GetParam().width); }
    float H() const { return float(GetParam().height); }
};

// The window centre of a node's content rectangle.
eng::Vec2 centreOf(const eng::Node* node);
// Whether `sprite` shows the picture of `file` (by texture, as the cache holds it).
bool showing(const eng::Sprite* sprite, const std::string& file);

// Whether the frame drawn last shows `sprite`'s own picture at `at` (a point of its content
// rectangle), within a few levels a channel: nothing covers the sprite there. The point should
// lie in a flat part of the picture, away from its outline.
::testing::AssertionResult seenAt(eng::Backend& backend, const eng::Sprite* sprite, eng::Vec2 at);

// Running actions of `root` and every node beneath it: what a screen that has left must not have.
size_t actionsIn(const eng::Node* root);

}  // namespace gametest
