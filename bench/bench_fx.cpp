// Effects against a plain full-window sprite draw on the 768 x 1024 offscreen software surface:
// 2,000 live particles (update + draw a frame), a full-window render-texture redraw with the
// dark layer's hole (draw the dark picture, cut the hole, show the result), and the two scene
// transitions that draw through a render target (cross-fade, radial wipe).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "BenchRatios.h"
#include "engine/base/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/RenderTexture.h"
#include "engine/fx/Transitions.h"
#include "engine/platform/Backend.h"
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

void BM_FullWindowSprite(benchmark::State& state) {
    Fixture f;
    auto s = fullWindowSprite();
    for (auto _ : state) {
        f.renderer().beginFrame();
        s->visit(f.renderer(), eng::AffineTransform::identity());
        f.flush();
    }
}

// `count` particles (2,000 unless given) alive all the time, about 16 points wide, spread over the
// window, additive like sparks; each iteration is one frame of update and draw. `spinning`: each
// turns (the costlier rotated copy) instead of staying upright.
void particles(benchmark::State& state, bool spinning, int count = 2000) {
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
    for (auto _ : state) {
        system->update(1 / 60.0f);
        f.renderer().beginFrame();
        system->visit(f.renderer(), eng::AffineTransform::identity());
        f.flush();
    }
    state.counters["particles"] = system->getParticleCount();
}

void BM_Particles2000(benchmark::State& s) {
    particles(s, false);
}
void BM_Particles2000Spinning(benchmark::State& s) {
    particles(s, true);
}
// Growth with the number of particles.
void BM_Particles(benchmark::State& s) {
    particles(s, false, int(s.range(0)));
}

// The stomach hunt's dark layer, redrawn as on every finger move: the dark picture over the
// whole target, the hole cut with ("zero", "source alpha"), then the frame: background and the
// render texture's sprite.
void BM_RenderTextureRedraw(benchmark::State& state) {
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
    for (auto _ : state) {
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
    }
}

// One frame of a transition between two full-window scenes, half-way through.
template <class T>
void transitionFrame(benchmark::State& state) {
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
    // Half-way through its 1000 s.
    transition->update(500.0f);
    for (auto _ : state) {
        f.renderer().beginFrame();
        transition->visit(f.renderer(), eng::AffineTransform::identity());
        f.flush();
    }
    director.reset();
    director.setBackend(nullptr);
}

void BM_CrossFadeFrame(benchmark::State& s) {
    transitionFrame<eng::TransitionCrossFade>(s);
}
void BM_RadialWipeFrame(benchmark::State& s) {
    transitionFrame<eng::TransitionProgressRadialCCW>(s);
}

BENCHMARK(BM_FullWindowSprite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles2000Spinning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTextureRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossFadeFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadialWipeFrame)->Unit(benchmark::kMillisecond);

using dokkly::bench::ratio;
const bool kRatios =
    ratio("BM_Particles2000", "BM_FullWindowSprite", 6,
          "2,000 particles (update + draw) / full-window sprite") &&
    ratio("BM_Particles/20000", "BM_Particles2000", 11,
          "particles (update + draw): 20,000 / 2,000") &&
    ratio("BM_Particles2000", "BM_Particles/200", 11, "particles (update + draw): 2,000 / 200") &&
    ratio("BM_Particles2000Spinning", "BM_FullWindowSprite", 10,
          "2,000 spinning particles / full-window sprite") &&
    ratio("BM_RenderTextureRedraw", "BM_FullWindowSprite", 10,
          "render-texture redraw with the hole / full-window sprite") &&
    ratio("BM_CrossFadeFrame", "BM_FullWindowSprite", 12,
          "cross-fade frame / full-window sprite") &&
    ratio("BM_RadialWipeFrame", "BM_FullWindowSprite", 14,
          "radial wipe frame / full-window sprite");

}  // namespace
