// The game as the benchmarks run it: headless on an offscreen surface of a chosen size, content
// from the built pack, the director stepping 1/60 s frames, the in-process Java stand-in with the
// desktop platform side (so the game's platform calls succeed as on a device), audio muted.
// Game-wide state (the game manager, the ad mediation) starts afresh with each world.
#pragma once

#include <memory>
#include <string>

#include "engine/java/LocalJvm.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"

namespace desktop {
class PlatformSide;
}

namespace dokkly::bench {

// The content pack: DOKKLY_RESOURCES, or the one this build generated.
std::string resourcesDir();

class GameWorld {
public:
    // Opens a `width` x `height` offscreen window drawn with `kind` (SDL's software surface, or
    // OpenGL ES 2 on an EGL surfaceless context) with the launch's display settings. ok() tells
    // whether it could.
    GameWorld(int width, int height, eng::Renderer::Kind kind = eng::Renderer::Kind::Sdl);
    // Drops every scene and closes the window.
    ~GameWorld();
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    bool ok() const { return backend_ != nullptr; }
    eng::Renderer& renderer() { return backend_->renderer(); }

    // Runs `scene` as the first scene and steps `seconds` of frames.
    void run(eng::Ref<eng::Scene> scene, double seconds);
    // `seconds` of 1/60 s frames (rounded).
    void step(double seconds);
    // A tap at a fraction of the window's width and height (from the lower-left corner): down,
    // one frame, up, one frame.
    void tap(float fx, float fy);
    // A drag between two fractions of the window: down, `moves` moves one a frame, up.
    void drag(float fx1, float fy1, float fx2, float fy2, int moves);
    // The key, delivered at the next frame (which this runs).
    void key(eng::Key key);

private:
    eng::java::LocalJvm jvm_;
    std::unique_ptr<desktop::PlatformSide> platform_;
    std::unique_ptr<eng::Backend> backend_;
    int width_ = 0, height_ = 0;
};

}  // namespace dokkly::bench
