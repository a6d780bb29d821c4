// The frame's fixed part on the offscreen surface — clear it and copy an opaque full-window
// picture — on the backend's own surface against an SDL surface whose rows start on 64-byte
// boundaries (pixels allocated aligned, pitch rounded up to 64 bytes). At 600 x 800 a row is
// 2,400 bytes, so on the backend's surface most rows start inside a cache line, and SDL's fills
// and copies slow down; at 768 x 1024 (3,072-byte rows) the two should cost the same.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchRatios.h"
#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/sdl/SdlRenderer.h"

namespace {

// Clear, then the opaque picture over the whole target, as every screen's frame begins.
void frameStart(benchmark::State& state, SDL_Renderer* sdl, int w, int h) {
    SDL_Texture* picture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xff5ac878u);
    SDL_UpdateTexture(picture, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, picture, nullptr, nullptr);
        SDL_RenderFlush(sdl);
    }
    SDL_DestroyTexture(picture);
}

void BM_FrameStart_Backend(benchmark::State& state) {
    eng::setLogToStderr(false);
    int w = int(state.range(0)), h = int(state.range(1));
    auto backend = eng::Backend::createOffscreen(w, h);
    if (!backend) {
        state.SkipWithError("no offscreen surface");
        return;
    }
    frameStart(state, eng::sdlOf(backend->renderer()).sdlRenderer(), w, h);
}

void BM_FrameStart_AlignedRows(benchmark::State& state) {
    int w = int(state.range(0)), h = int(state.range(1));
    int pitch = (w * 4 + 63) / 64 * 64;
    std::unique_ptr<void, decltype(&std::free)> memory(
        std::aligned_alloc(64, size_t(pitch) * size_t(h)), &std::free);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(memory.get(), w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError("no surface");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    frameStart(state, sdl, w, h);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

BENCHMARK(BM_FrameStart_Backend)
    ->Args({600, 800})
    ->Args({768, 1024})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameStart_AlignedRows)
    ->Args({600, 800})
    ->Args({768, 1024})
    ->Unit(benchmark::kMillisecond);

using dokkly::bench::ratio;
const bool kRatios = ratio("BM_FrameStart_Backend/600/800", "BM_FrameStart_AlignedRows/600/800",
                           1.1, "600x800 clear + opaque copy: backend surface / 64-byte rows") &&
                     ratio("BM_FrameStart_Backend/768/1024", "BM_FrameStart_AlignedRows/768/1024",
                           1.1, "768x1024 clear + opaque copy: backend surface / 64-byte rows");

}  // namespace
