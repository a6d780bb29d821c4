// Director: runs the scenes, steps the frames and owns the input dispatch.
//
// One frame (drawFrame) is, in this order:
//   1. drain the engine-thread queue (closures posted by other threads);
//   2. switch to the scene given to runWithScene/replaceScene, if any;
//   3. dispatch the input queued since the last frame (see InputDispatcher);
//   4. unless paused, step the action manager and then the scheduler by dt;
//   5. draw the running scene through the renderer and present it, when there is one.
//
// Switching scenes (step 2; replaceScene never switches at once, so the running scene outlives
// the touch handler, button or action that replaced it):
//   - the old scene gets onExit and cleanup and is released (destroyed unless someone else holds
//     it) — except when the new scene is a transition: a transition takes over the scene it
//     replaces (getPreviousScene() names it while the transition's onEnter runs) and exits and
//     cleans it up itself when it finishes;
//   - the new scene gets onEnter, unless it is running already (the incoming scene of a
//     transition that has just finished), and then, unless it is itself a transition,
//     onEnterTransitionDidFinish. Its actions and callbacks start with onEnter.
//   - the scene-started hook is called for every scene that gets onEnter here, with
//     Scene::name() (a transition names itself after its incoming scene).
//
// Pause (the application in the background): no actions, scheduled callbacks or updates run,
// and no input is delivered — touches in progress are cancelled when the pause begins and fingers
// that go down while paused are ignored until lifted. The engine-thread queue is still drained
// (resume arrives through it) and frames are still drawn. Game time runs on while paused.
//
// Sizes: the frame size is the whole surface in pixels. The game plays in the frame's game area
// (see GameArea): the window is the game area, its size in points equals its size in pixels, and
// platform touches are measured from its corner. The content scale factor (set by the game,
// 1024 / window height) turns texture pixels into points.
//
// Depends on: Node, Scene, Layer, Scheduler, ActionManager, InputDispatcher, EngineThreadQueue,
// Renderer and Backend (drawing). Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/platform/GameArea.h"
#include "engine/scene/InputDispatcher.h"
#include "engine/scene/Scene.h"

namespace eng {

class Renderer;
class Backend;

class Director {
public:
    using SceneStartedHook = std::function<void(const std::string& name, Scene* scene)>;

    static Director& shared();

    // --- view -------------------------------------------------------------------------------
    // The backend that the director draws through and presents to; not owned, may be null
    // (frames then step without drawing). Setting one also takes its frame size. Whoever
    // destroys the backend sets null here first.
    void setBackend(Backend* backend);
    Backend* getBackend() const { return backend_; }
    // The renderer the director draws with (the backend's); null without a backend.
    Renderer* getRenderer() const;
    // True once a frame size has been given: the first renderer init is told from a later one
    // by this.
    bool hasView() const { return hasView_; }
    // Frame size in pixels, the whole surface; the window is its game area. Sizes that are not
    // positive are refused with a log line.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    // The window size in points: the game area's size in pixels.
    Size getWinSize() const { return gameArea_.size(); }
    // Where the window lies in the frame.
    const GameArea& getGameArea() const { return gameArea_; }
    // Texture pixels per point (1 by default; the factor textures use, see Texture). Values
    // that are not positive are refused with a log line.
    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const;
    // Seconds between frames that the windowed host aims for (1/60 by default).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool shown) { displayStats_ = shown; }
    bool isDisplayStats() const { return displayStats_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool isDepthTest() const { return depthTest_; }

    // --- scenes -----------------------------------------------------------------------------
    // Runs the first scene (no transition); it starts at the next frame. With a scene already
    // running it acts as replaceScene.
    void runWithScene(Ref<Scene> scene);
    // Makes `scene` (a plain scene or a transition) the running scene at the next frame. Of
    // several calls before that frame the last wins. Null, or the running scene itself, is
    // refused with a log line. The director keeps the scene.
    void replaceScene(Ref<Scene> scene);
    // The scene that is running (null before the first frame after runWithScene).
    Scene* getRunningScene() const { return running_.get(); }
    // The scene waiting to start at the next frame, or null.
    Scene* getNextScene() const { return next_.get(); }
    // The scene being replaced, while the new scene's onEnter runs; null at any other time.
    Scene* getPreviousScene() const { return previous_.get(); }
    // Called for every scene that starts running (see above). Replaces the previous hook.
    void setSceneStartedHook(SceneStartedHook hook) { sceneStarted_ = std::move(hook); }

    // --- run state --------------------------------------------------------------------------
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Asks the program to close: the host loop reads hasEnded() and stops. The running scene is
    // left alone; frames after this still run if the host steps them.
    void end();
    bool hasEnded() const { return ended_; }

    // --- frames -----------------------------------------------------------------------------
    // One frame of `dt` seconds (see above). With `draw` false the scene is not drawn (the
    // headless runner's --draw-every).
    void drawFrame(double dt, bool draw = true);
    // Draws the running scene and presents it without stepping anything: no queue, input,
    // actions or callbacks run, and game time stays. For reading a frame back after frames that
    // were not drawn (the headless runner's captures). Does nothing without a backend.
    void drawScene();
    // `count` frames of `dt` seconds each (tests and the headless runner).
    void stepFrames(int count, double dt = 1.0 / 60.0);
    // Seconds of stepped time since the start (or the last reset), paused frames included.
    double getGameTime() const { return gameTime_; }
    uint64_t getFrameCount() const { return frames_; }

    // --- input ------------------------------------------------------------------------------
    // Queue input for the next frame's dispatch; locations in window points (y up).
    void queueTouch(TouchPhase phase, int id, Vec2 location) {
        input_.queueTouch(phase, id, location);
    }
    // Queues a touch from the platform, located in pixels from the frame's top-left corner. A
    // touch that goes down in a band reaches nothing, neither its moves nor its end; one that
    // went down in the game area is followed into the bands (window points beyond the window).
    void queueFrameTouch(TouchPhase phase, int id, Vec2 topLeftPixels);
    void queueKey(Key key) { input_.queueKey(key); }
    // A platform location (pixels from the frame's top-left corner) as window points (y up).
    Vec2 windowPointFromTopLeftPixels(Vec2 pixels) const {
        return gameArea_.windowPointFromFramePixels(pixels);
    }
    InputDispatcher& getInputDispatcher() { return input_; }

    // Drops the running and the next scene (the running one gets onExit and cleanup), every
    // scheduled callback and action, queued input, touch handlers, the pause and the end flag,
    // and sets game time and the frame count to zero. The view settings stay. Tests.
    void reset();

private:
    Director() = default;
    void switchScene();
    bool inputBlocked() const;

    Backend* backend_ = nullptr;
    bool hasView_ = false;
    Size frameSize_{768, 1024};
    GameArea gameArea_ = GameArea::of(768, 1024);
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    bool depthTest_ = false;

    Ref<Scene> running_;
    Ref<Scene> next_;
    Ref<Scene> previous_;
    // Changes whenever the running scene does; touches remember the one they began in.
    uint64_t sceneEpoch_ = 0;
    SceneStartedHook sceneStarted_;

    bool paused_ = false;
    bool ended_ = false;
    double gameTime_ = 0;
    uint64_t frames_ = 0;
    InputDispatcher input_;
};

}  // namespace eng
