// How a frame's cost grows with the number of nodes: 100, 1,000 and 10,000 sprites in a tree
// (ten children a node, breadth first) on the 768 x 1024 offscreen surface, every tenth node
// moving to and fro (so whole subtrees move), one director frame (actions + draw) per iteration;
// and the same frame's draw list straight to SDL (DrawRecording), for the engine's share.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatios.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/DrawRecording.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/res/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// kSide is both the texture's side in pixels and the margin that tree() keeps between a sprite's
// point and the window's edge.
constexpr int kW = 768, kH = 1024, kSide = 16, kBranching = 10;

// A round spot whose alpha falls linearly from the centre to the rim. Distances are taken from
// pixel centres: the corner pixel (0, 0) lies about 10.6 from the middle, beyond the radius of 8,
// so the clamp makes it 0; pixel (7, 7) lies about 0.71 away and gets alpha 232.
eng::Image disc() {
    eng::Image img(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            float dx = x + 0.5f - kSide / 2.0f, dy = y + 0.5f - kSide / 2.0f;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / (kSide / 2.0f), 0.0f, 1.0f);
            // The colour ramps stay within a byte for a side of 16: at most 80 + 150 = 230 and
            // 225. A larger kSide could wrap them.
            img.set(x, y, {uint8_t(80 + x * 10), 200, uint8_t(y * 15), uint8_t(a * 255)});
        }
    }
    return img;
}

// The tree in a scene: `count` sprites, each placed at a pseudo-random point of the window (its
// position relative to its parent's), every tenth with a to-and-fro motion.
eng::Ref<eng::Scene> tree(int count, eng::Texture* texture) {
    auto scene = eng::Scene::create();
    uint32_t s = 4242;
    // The fixed start value gives the same layout on every run, so timings compare. The shift
    // drops the low bits, which repeat soonest in a generator of this kind.
    auto next = [&s] { return (s = s * 1664525u + 1013904223u) >> 8; };
    struct Placed {
        eng::Node* node;
        eng::Vec2 world;
    };
    std::vector<Placed> placed{{scene.get(), {0, 0}}};
    for (int i = 0; i < count; ++i) {
        // Sprites 0 to 9 hang on the scene, 10 to 19 on sprite 0, and so on. The index is at most
        // i, and placed already holds i + 1 entries, so the parent is there.
        const Placed& parent = placed[size_t(i / kBranching)];
        // Gives x from 16 to 751 and y from 16 to 1007. The braces fix the order of the two next()
        // calls, x first.
        eng::Vec2 world{float(kSide + next() % (kW - 2 * kSide)),
                        float(kSide + next() % (kH - 2 * kSide))};
        auto sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(world.x - parent.world.x, world.y - parent.world.y);
        // The first child of each parent moves: 6 units right and back within one second, so it
        // does not drift.
        if (i % 10 == 0) {
            sprite->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::MoveBy::create(0.5f, {6, 0}), eng::MoveBy::create(0.5f, {-6, 0})})));
        }
        parent.node->addChild(sprite);
        // This may reallocate the vector, so the reference parent must not be used after it.
        placed.push_back({sprite.get(), world});
    }
    return scene;
}

// The setup both benchmarks share. Members are destroyed in reverse order, so the texture
// reference goes before the backend.
struct World {
    std::unique_ptr<eng::Backend> backend;
    eng::Ref<eng::Texture> texture;
    explicit World(int count) {
        eng::setLogToStderr(false);
        backend = eng::Backend::createOffscreen(kW, kH);
        eng::Texture::setContentScaleFactor(1);
        texture = eng::Texture::createFromImage(disc(), eng::Texture::Units::Pixels);
        eng::Director& d = eng::Director::shared();
        d.reset();
        d.setBackend(backend.get());
        d.runWithScene(tree(count, texture.get()));
        // These frames run before the timed loop, which keeps the cost of the first ones out of
        // the result.
        d.stepFrames(30);
    }
    // The shared director outlives this object, so it is reset and its backend pointer cleared
    // before the members go.
    ~World() {
        eng::Director& d = eng::Director::shared();
        d.reset();
        d.setBackend(nullptr);
    }
};

void BM_SpriteTree_Engine(benchmark::State& state) {
    World w(int(state.range(0)));
    eng::Director& d = eng::Director::shared();
    for (auto _ : state) d.drawFrame(1.0 / 60.0);
    state.counters["drawn"] = w.backend->renderer().stats().copies;
}

// Captures the draw list of one frame, then times only its replay, with no actions and no walk
// through the tree.
void BM_SpriteTree_Sdl(benchmark::State& state) {
    World w(int(state.range(0)));
    eng::DrawRecording recording;
    eng::Renderer& r = w.backend->renderer();
    eng::sdlOf(r).setRecording(&recording);
    eng::Director::shared().drawFrame(1.0 / 60.0);
    // Recording has to stop before the replay, and before the local recording goes out of scope.
    eng::sdlOf(r).setRecording(nullptr);
    for (auto _ : state) {
        recording.replay(eng::sdlOf(r).sdlRenderer());
        // SDL batches render commands; without the flush the loop could time their queueing alone.
        SDL_RenderFlush(eng::sdlOf(r).sdlRenderer());
    }
    state.counters["calls"] = double(recording.calls.size());
}

BENCHMARK(BM_SpriteTree_Engine)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteTree_Sdl)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

using dokkly::bench::ratio;
// Registers the rows during static initialisation, before main() runs. Ten times the nodes may
// take up to 11 times as long, a tenth above linear, and the engine may add 15 percent to the bare
// draw list. ratio() returns true, so the && chain reaches its last call.
const bool kRatios = ratio("BM_SpriteTree_Engine/1000", "BM_SpriteTree_Engine/100", 11,
                           "sprite tree frame: 1,000 / 100") &&
                     ratio("BM_SpriteTree_Engine/10000", "BM_SpriteTree_Engine/1000", 11,
                           "sprite tree frame: 10,000 / 1,000") &&
                     ratio("BM_SpriteTree_Engine/100", "BM_SpriteTree_Sdl/100", 1.15,
                           "sprite tree frame / its draw list straight to SDL, 100") &&
                     ratio("BM_SpriteTree_Engine/1000", "BM_SpriteTree_Sdl/1000", 1.15,
                           "sprite tree frame / its draw list straight to SDL, 1,000") &&
                     ratio("BM_SpriteTree_Engine/10000", "BM_SpriteTree_Sdl/10000", 1.15,
                           "sprite tree frame / its draw list straight to SDL, 10,000");

}  // namespace
