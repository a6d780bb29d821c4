// Drawing N sprites through the engine (node tree, Sprite::draw, Renderer) against issuing the
// same quads straight to SDL, on the same 768 x 1024 offscreen software surface.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatios.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/res/Texture.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kW = 768, kH = 1024, kSide = 32;

// A soft disc: real alpha, so every quad is blended as the game's pictures are.
eng::Image discPicture() {
    eng::Image img(kSide, kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Distances are taken from pixel centres, which keeps the disc symmetric: columns 15
            // and 16 lie at -0.5 and +0.5.
            float dx = x + 0.5f - kSide / 2.0f, dy = y + 0.5f - kSide / 2.0f;
            // Alpha falls linearly from the middle to the edge. A corner pixel is about 21.9 from
            // the middle, which gives -0.37, so the clamp is needed before the conversion to a
            // byte.
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / (kSide / 2.0f), 0.0f, 1.0f);
            // The colour ramps stay within a byte: at 31 they reach 221 and 217.
            img.set(x, y, {255, uint8_t(128 + x * 3), uint8_t(y * 7), uint8_t(a * 255)});
        }
    }
    return img;
}

// Chooses how the quads are drawn. Both sides of a comparison must be given the same kind, as it
// also affects the layout.
enum class Kind { Plain, Rotated, Scaled };
// The scale of Kind::Scaled sprites (the game's squash-and-stretch pulses are of this order).
constexpr float kScale = 1.25f;

// Centre of a quad, with y counted upwards from the bottom of the window, and its clockwise turn
// in degrees.
struct Quad {
    float x, y, angle;
};

// N quads spread over the window (fully inside), the same for both sides.
std::vector<Quad> layout(int n, Kind kind) {
    std::vector<Quad> q(static_cast<size_t>(n));
    // The fixed seed gives the engine and the SDL side identical quads in every run, so their
    // times can be divided.
    uint32_t s = 12345;
    // A linear congruential generator that wraps at 32 bits. The low 8 bits are dropped because
    // they repeat after short periods.
    auto next = [&s] { return (s = s * 1664525u + 1013904223u) >> 8; };
    for (auto& e : q) {
        // Centres fall in 32..735 across and 32..991 up. The widest reach from a centre is about
        // 22.6 (half the diagonal of a rotated quad) or 20 (half a scaled one), so no quad is
        // clipped.
        e.x = float(kSide + next() % (kW - 2 * kSide));
        e.y = float(kSide + next() % (kH - 2 * kSide));
        // Only rotated quads draw a third number, so their positions differ from those of the
        // other kinds.
        e.angle = kind == Kind::Rotated ? float(next() % 360) : 0.0f;
    }
    return q;
}

// The texture is declared after the backend and is therefore released before it.
struct Fixture {
    std::unique_ptr<eng::Backend> backend;
    eng::Ref<eng::Texture> texture;
    Fixture() {
        eng::setLogToStderr(false);
        backend = eng::Backend::createOffscreen(kW, kH);
        texture = eng::Texture::createFromImage(discPicture());
    }
};

// Builds the tree once, outside the timing. The loop visits the root directly, without the
// director, so no scene stepping is counted.
void drawEngine(benchmark::State& state, Kind kind) {
    Fixture f;
    auto root = eng::Node::create();
    for (const Quad& q : layout(int(state.range(0)), kind)) {
        auto s = eng::Sprite::createWithTexture(f.texture);
        s->setPosition(q.x, q.y);
        s->setRotation(q.angle);
        if (kind == Kind::Scaled) s->setScale(kScale);
        root->addChild(s);
    }
    eng::Renderer& r = f.backend->renderer();
    SDL_Renderer* sdl = eng::sdlOf(r).sdlRenderer();
    for (auto _ : state) {
        r.beginFrame();
        root->visit(r, eng::AffineTransform::identity());
        // SDL batches its draw calls. Without the flush the loop would time the queueing and leave
        // out the drawing.
        SDL_RenderFlush(sdl);
    }
    state.counters["sprites"] = double(state.range(0));
}

// Straight SDL with its defaults: nearest sampling.
void drawSdl(benchmark::State& state, Kind kind) {
    Fixture f;
    std::vector<Quad> quads = layout(int(state.range(0)), kind);
    eng::Renderer& r = f.backend->renderer();
    SDL_Renderer* sdl = eng::sdlOf(r).sdlRenderer();
    // Draws from the SDL texture behind the same engine texture, so both sides read the same
    // pixels.
    SDL_Texture* tex = eng::sdlOf(r).sdlTexture(f.texture.get());
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    std::vector<SDL_FRect> dst;
    for (const Quad& q : quads) {
        float side = kind == Kind::Scaled ? kSide * kScale : float(kSide);
        // SDL wants the top-left corner with y counted downwards: a 32-pixel quad centred at y =
        // 100 starts at 1024 - 100 - 16 = 908. The rectangles are computed ahead so that the loop
        // holds only SDL calls.
        dst.push_back({q.x - side / 2.0f, kH - q.y - side / 2.0f, side, side});
    }
    SDL_Rect src{0, 0, kSide, kSide};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (size_t i = 0; i < quads.size(); ++i) {
            // Only rotated quads take the Ex call, so the plain yardstick doesn't pay for it. The
            // null centre turns a quad about its own middle, which is where its position lies.
            if (kind == Kind::Rotated) {
                SDL_RenderCopyExF(sdl, tex, &src, &dst[i], quads[i].angle, nullptr, SDL_FLIP_NONE);
            } else {
                SDL_RenderCopyF(sdl, tex, &src, &dst[i]);
            }
        }
        SDL_RenderFlush(sdl);
    }
    state.counters["sprites"] = double(state.range(0));
}

// A full-window opaque background on a 600 x 800 window (the program's default size): through the
// engine (the picture held at window size, copied without blending) against the naive straight
// SDL draw of the 768 x 1024 design picture, scaled and blended every frame.
void BM_Background_Engine(benchmark::State& state) {
    eng::setLogToStderr(false);
    auto backend = eng::Backend::createOffscreen(600, 800);
    auto bg = eng::Sprite::createWithTexture(
        eng::Texture::createFromImage(eng::Image(768, 1024, {90, 200, 120, 255})));
    // The middle of the 600 x 800 window.
    bg->setPosition(300, 400);
    eng::Renderer& r = backend->renderer();
    for (auto _ : state) {
        r.beginFrame();
        bg->visit(r, eng::AffineTransform::identity());
        SDL_RenderFlush(eng::sdlOf(r).sdlRenderer());
    }
}

void BM_Background_Sdl(benchmark::State& state) {
    eng::setLogToStderr(false);
    auto backend = eng::Backend::createOffscreen(600, 800);
    SDL_Renderer* sdl = eng::sdlOf(backend->renderer()).sdlRenderer();
    SDL_Texture* tex =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 768, 1024);
    // The same opaque colour as the engine's picture, (90, 200, 120), packed as ARGB.
    std::vector<uint32_t> px(768 * 1024, 0xff5ac878u);
    SDL_UpdateTexture(tex, nullptr, px.data(), 768 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Shrinks the picture by 0.78125 in both directions, as the two sizes share the 3:4 shape.
    SDL_FRect dst{0, 0, 600, 800};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderCopyF(sdl, tex, nullptr, &dst);
        SDL_RenderFlush(sdl);
    }
    // Nothing else owns this texture, and it must go before the backend, whose renderer it belongs
    // to, is destroyed on return.
    SDL_DestroyTexture(tex);
}

// The dark layer's hole: a 320-pixel picture drawn with (zero, source alpha) into a window-sized
// render target — the blend SDL lacks, composited on the CPU.
void BM_HoleCpuBlend(benchmark::State& state) {
    eng::setLogToStderr(false);
    auto backend = eng::Backend::createOffscreen(kW, kH);
    eng::Renderer& r = backend->renderer();
    auto target = eng::Texture::createRenderTarget(kW, kH);
    eng::Image hole(320, 320, {0, 0, 0, 255});
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 320; ++x) {
            // Distance from the middle of the picture. Below 100 alpha is 0, then it rises by 12 a
            // pixel (120 at distance 110), and from 120 outwards the initial 255 stays. The clamp
            // keeps the negative values of the inner part from reaching the byte conversion.
            float d = std::hypot(x - 160.0f, y - 160.0f);
            if (d < 120)
                hole.set(x, y, {0, 0, 0, uint8_t(std::clamp((d - 100) * 12.0f, 0.0f, 255.0f))});
        }
    }
    auto holeTex = eng::Texture::createFromImage(hole);
    // The result is the target multiplied by the source's alpha: a target alpha of 220 becomes 0
    // under the middle, about 104 where the picture has 120, and stays 220 under the rim.
    eng::BlendFunc blend{eng::BlendFactor::Zero, eng::BlendFactor::SrcAlpha};
    for (auto _ : state) {
        r.pushRenderTarget(target);
        // Refilled each time, otherwise later iterations would blend over a hole already cut.
        r.clear({0, 0, 0, 220});
        // The picture spans 200..520 by 300..620, wholly inside the target, so all of its pixels
        // are blended.
        r.drawTexture(holeTex, {0, 0, 320, 320}, {320, 320},
                      eng::AffineTransform::translation(200, 300), {255, 255, 255, 255}, blend);
        r.popRenderTarget();
        SDL_RenderFlush(eng::sdlOf(r).sdlRenderer());
    }
}

// The function names, with the argument appended, are the keys that the ratios below look up, so a
// rename has to be made in both places.
void BM_Sprites_Engine(benchmark::State& s) {
    drawEngine(s, Kind::Plain);
}
void BM_Sprites_Sdl(benchmark::State& s) {
    drawSdl(s, Kind::Plain);
}
void BM_RotatedSprites_Engine(benchmark::State& s) {
    drawEngine(s, Kind::Rotated);
}
void BM_RotatedSprites_Sdl(benchmark::State& s) {
    drawSdl(s, Kind::Rotated);
}
void BM_ScaledSprites_Engine(benchmark::State& s) {
    drawEngine(s, Kind::Scaled);
}
void BM_ScaledSprites_Sdl(benchmark::State& s) {
    drawSdl(s, Kind::Scaled);
}

// The hole has no SDL counterpart here and enters no ratio; its time is only reported.
BENCHMARK(BM_HoleCpuBlend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Background_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Background_Sdl)->Unit(benchmark::kMillisecond);
// Each argument becomes the "/1000" or "/10000" of the run's name.
BENCHMARK(BM_Sprites_Engine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_Sdl)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedSprites_Engine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotatedSprites_Sdl)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledSprites_Engine)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaledSprites_Sdl)->Arg(1000)->Unit(benchmark::kMillisecond);

using dokkly::bench::ratio;
// Registration happens during static initialisation. The chain goes on only while ratio() returns
// true, which it does by contract. A goal of 1.15 lets the engine take 5.75 ms where SDL takes 5;
// 11 lets ten times the sprites cost a tenth more than proportional; 1.0 asks the background to be
// no slower than the naive copy.
const bool kRatios = ratio("BM_Sprites_Engine/1000", "BM_Sprites_Sdl/1000", 1.15,
                           "sprites: engine / straight SDL, 1,000") &&
                     ratio("BM_Sprites_Engine/10000", "BM_Sprites_Sdl/10000", 1.15,
                           "sprites: engine / straight SDL, 10,000") &&
                     ratio("BM_Sprites_Engine/10000", "BM_Sprites_Engine/1000", 11,
                           "sprites: engine 10,000 / 1,000") &&
                     ratio("BM_RotatedSprites_Engine/1000", "BM_RotatedSprites_Sdl/1000", 1.15,
                           "rotated sprites: engine / straight SDL, 1,000") &&
                     ratio("BM_RotatedSprites_Engine/10000", "BM_RotatedSprites_Sdl/10000", 1.15,
                           "rotated sprites: engine / straight SDL, 10,000") &&
                     ratio("BM_RotatedSprites_Engine/10000", "BM_RotatedSprites_Engine/1000", 11,
                           "rotated sprites: engine 10,000 / 1,000") &&
                     ratio("BM_ScaledSprites_Engine/1000", "BM_ScaledSprites_Sdl/1000", 1.15,
                           "scaled sprites: engine (linear) / straight SDL (nearest), 1,000") &&
                     ratio("BM_Background_Engine", "BM_Background_Sdl", 1.0,
                           "600x800 background: engine / naive scaled SDL copy");

}  // namespace
