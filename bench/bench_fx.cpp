// Effect frames on the 768 x 1024 offscreen software surface: 2,000 live particles (update +
// draw a frame), a full-window render-texture redraw with the dark layer's hole (draw the dark
// picture, cut the hole, show the result), and the two scene transitions that draw through a
// render target (cross-fade, radial wipe). Each is held, as the screens are, against its own
// frame's SDL calls (recorded from the renderer, DrawRecording) issued straight to SDL, and
// against the 16.7 ms of a 60 Hz frame. Runs: "BM_<effect>" and "BM_<effect>_Sdl".
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "BenchRatios.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/RenderTexture.h"
#include "engine/fx/Transitions.h"
#include "engine/platform/Backend.h"
#include "engine/platform/DrawRecording.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/res/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kW = 768, kH = 1024;

eng::Image softDisc(int side, eng::Color3B c) {
    eng::Image img(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float dx = x + 0.5f - side / 2.0f, dy = y + 0.5f - side / 2.0f;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / (side / 2.0f), 0.0f, 1.0f);
            img.set(x, y, {c.r, c.g, c.b, uint8_t(a * 255)});
        }
    }
    return img;
}

// An opaque full-window picture with some variation (a background).
eng::Image backdrop() {
    eng::Image img(kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) img.set(x, y, {uint8_t(x / 3), uint8_t(y / 4), 120, 255});
    }
    return img;
}

struct Fixture {
    std::unique_ptr<eng::Backend> backend;
    Fixture() {
        eng::setLogToStderr(false);
        backend = eng::Backend::createOffscreen(kW, kH);
    }
    eng::Renderer& renderer() { return backend->renderer(); }
    void flush() { SDL_RenderFlush(eng::sdlOf(renderer()).sdlRenderer()); }
};

eng::Ref<eng::Sprite> fullWindowSprite() {
    auto t = eng::Texture::createFromImage(backdrop(), eng::Texture::Units::Pixels);
    auto s = eng::Sprite::createWithTexture(t.get());
    s->setPosition(kW / 2.0f, kH / 2.0f);
    return s;
}

// The yardstick side of an effect: `frame` (which draws one whole frame through the engine) runs
// once with the renderer recording; the loop issues the recorded calls straight to SDL.
void drawList(benchmark::State& state, Fixture& f, const std::function<void()>& frame) {
    eng::DrawRecording recording;
    eng::sdlOf(f.renderer()).setRecording(&recording);
    frame();
    eng::sdlOf(f.renderer()).setRecording(nullptr);
    SDL_Renderer* sdl = eng::sdlOf(f.renderer()).sdlRenderer();
    for (auto _ : state) {
        recording.replay(sdl);
        SDL_RenderFlush(sdl);
    }
    state.counters["calls"] = double(recording.calls.size());
}

// Runs `frame` in the loop (`sdl` false), or its draw list straight to SDL (`sdl` true).
void effect(benchmark::State& state, Fixture& f, bool sdl, const std::function<void()>& frame) {
    if (sdl) {
        drawList(state, f, frame);
        return;
    }
    for (auto _ : state) frame();
}

// `count` particles (2,000 unless given) alive all the time, about 16 points wide, spread over the
// window, additive like sparks; each iteration is one frame of update and draw. `spinning`: each
// turns (the costlier rotated copy) instead of staying upright.
void particles(benchmark::State& state, bool spinning, int count = 2000, bool sdl = false) {
    Fixture f;
    eng::ParticleConfig c;
    c.maxParticles = count;
    c.life = 4;
    c.lifeVariance = 1;
    c.emissionRate = float(count) / 3.0f;
    c.speed = 60;
    c.speedVariance = 40;
    c.angleVariance = 180;
    c.gravity = {0, -20};
    c.sourcePositionVariance = {kW / 2.0f, kH / 2.0f};
    c.startSize = 16;
    c.startSizeVariance = 4;
    c.finishSize = 8;
    c.startSpinVariance = spinning ? 180 : 0;
    c.startColor = {1, 0.8f, 0.4f, 1};
    c.finishColor = {1, 0.2f, 0.1f, 0.3f};
    c.blendSource = eng::ParticleConfig::kGlSrcAlpha;
    c.blendDestination = eng::ParticleConfig::kGlOne;
    auto texture =
        eng::Texture::createFromImage(softDisc(16, {255, 255, 255}), eng::Texture::Units::Pixels);
    auto system = eng::ParticleSystem::createWithConfig(c, texture.get());
    system->setPosition(kW / 2.0f, kH / 2.0f);
    // Fill it up before measuring.
    while (system->getParticleCount() < count) system->update(1 / 60.0f);
    effect(state, f, sdl, [&] {
        system->update(1 / 60.0f);
        f.renderer().beginFrame();
        system->visit(f.renderer(), eng::AffineTransform::identity());
        f.flush();
    });
    state.counters["particles"] = system->getParticleCount();
}

void BM_Particles2000(benchmark::State& s) {
    particles(s, false);
}
void BM_Particles2000Spinning(benchmark::State& s) {
    particles(s, true);
}
void BM_Particles2000_Sdl(benchmark::State& s) {
    particles(s, false, 2000, true);
}
void BM_Particles2000Spinning_Sdl(benchmark::State& s) {
    particles(s, true, 2000, true);
}
// Growth with the number of particles.
void BM_Particles(benchmark::State& s) {
    particles(s, false, int(s.range(0)));
}

// The stomach hunt's dark layer, redrawn as on every finger move: the dark picture over the
// whole target, the hole cut with ("zero", "source alpha"), then the frame: background and the
// render texture's sprite.
void renderTextureRedraw(benchmark::State& state, bool sdl) {
    Fixture f;
    auto background = fullWindowSprite();
    auto rt = eng::RenderTexture::create(kW, kH);
    rt->setPosition(kW / 2.0f, kH / 2.0f);
    auto darkTexture = eng::Texture::createFromImage(eng::Image(kW, kH, {10, 10, 30, 240}),
                                                     eng::Texture::Units::Pixels);
    auto dark = eng::Sprite::createWithTexture(darkTexture.get());
    dark->setPosition(kW / 2.0f, kH / 2.0f);
    eng::Image holeImage = softDisc(256, {0, 0, 0});
    // Opaque rim, see-through middle: invert the disc's alpha.
    for (size_t i = 3; i < holeImage.rgba.size(); i += 4)
        holeImage.rgba[i] = uint8_t(255 - holeImage.rgba[i]);
    auto holeTexture = eng::Texture::createFromImage(holeImage, eng::Texture::Units::Pixels);
    auto hole = eng::Sprite::createWithTexture(holeTexture.get());
    hole->setBlendFunc({eng::BlendFactor::Zero, eng::BlendFactor::SrcAlpha});
    float x = 200;
    effect(state, f, sdl, [&] {
        x = x > 560 ? 200 : x + 7;
        hole->setPosition(x, 500);
        rt->begin();
        rt->visitNode(dark);
        rt->visitNode(hole);
        rt->end();
        f.renderer().beginFrame();
        background->visit(f.renderer(), eng::AffineTransform::identity());
        rt->visit(f.renderer(), eng::AffineTransform::identity());
        f.flush();
    });
}

void BM_RenderTextureRedraw(benchmark::State& s) {
    renderTextureRedraw(s, false);
}
void BM_RenderTextureRedraw_Sdl(benchmark::State& s) {
    renderTextureRedraw(s, true);
}

// One frame of a transition between two full-window scenes, `at` of the way through.
template <class T>
void transitionFrame(benchmark::State& state, bool sdl, float at) {
    Fixture f;
    eng::Director& director = eng::Director::shared();
    director.reset();
    director.setBackend(f.backend.get());
    auto scene = [] {
        auto s = eng::Scene::create();
        s->addChild(fullWindowSprite());
        return s;
    };
    director.runWithScene(scene());
    director.stepFrames(1);
    director.replaceScene(T::create(1000.0f, scene()));
    director.stepFrames(1);
    auto* transition = director.getRunningScene();
    transition->update(1000.0f * at);
    effect(state, f, sdl, [&] {
        f.renderer().beginFrame();
        transition->visit(f.renderer(), eng::AffineTransform::identity());
        f.flush();
    });
    director.reset();
    director.setBackend(nullptr);
}

// The cross-fade costs the same all the way: half-way.
void BM_CrossFadeFrame(benchmark::State& s) {
    transitionFrame<eng::TransitionCrossFade>(s, false, 0.5f);
}
void BM_CrossFadeFrame_Sdl(benchmark::State& s) {
    transitionFrame<eng::TransitionCrossFade>(s, true, 0.5f);
}
// The radial wipe with 74 % of the outgoing scene left: two quadrants of it are plain copies
// and the third is nearly all triangles, its dearest frame.
void BM_RadialWipeFrame(benchmark::State& s) {
    transitionFrame<eng::TransitionProgressRadialCCW>(s, false, 0.26f);
}
void BM_RadialWipeFrame_Sdl(benchmark::State& s) {
    transitionFrame<eng::TransitionProgressRadialCCW>(s, true, 0.26f);
}

BENCHMARK(BM_Particles2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles2000_Sdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles2000Spinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles2000Spinning_Sdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTextureRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTextureRedraw_Sdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossFadeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossFadeFrame_Sdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadialWipeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadialWipeFrame_Sdl)->Unit(benchmark::kMillisecond);

// Each effect frame against its own draw list straight to SDL (what the engine adds); the two
// transitions, which are whole frames of the game, also against a 60 Hz frame. The particles
// are a stress count (the game's emitters hold 4 to 120) and the hole's redraw is part of the
// stomach's screens, which the screen table holds against 16.7 ms.
bool registerEffectRatios() {
    using dokkly::bench::budget;
    using dokkly::bench::kFrameBudget;
    using dokkly::bench::ratio;
    struct Effect {
        const char* run;
        const char* what;
        bool wholeFrame;
    };
    const Effect effects[] = {
        {"BM_Particles2000", "2,000 particles (update + draw)", false},
        {"BM_Particles2000Spinning", "2,000 spinning particles (update + draw)", false},
        {"BM_RenderTextureRedraw", "render-texture redraw with the hole", false},
        {"BM_CrossFadeFrame", "cross-fade frame", true},
        {"BM_RadialWipeFrame", "radial wipe frame", true},
    };
    for (const Effect& e : effects) {
        ratio(e.run, std::string(e.run) + "_Sdl", 1.15,
              std::string(e.what) + ": frame / its draw list straight to SDL");
        if (e.wholeFrame) budget(e.run, kFrameBudget, 0.25, std::string(e.what) + " / 16.7 ms");
    }
    return ratio("BM_Particles/20000", "BM_Particles2000", 11,
                 "particles (update + draw): 20,000 / 2,000") &&
           ratio("BM_Particles2000", "BM_Particles/200", 11,
                 "particles (update + draw): 2,000 / 200");
}

const bool kRatios = registerEffectRatios();

}  // namespace
