// Replaying recorded SDL drawing calls; see DrawRecording.h.
#include "engine/platform/DrawRecording.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

namespace eng {

// Recorded vertices are handed to SDL as they are.
static_assert(sizeof(DrawRecording::Vertex) == sizeof(SDL_Vertex));
// Equal sizes alone would not catch members in a different order, so the start of each group is
// checked too: position at x, colour at r, texture coordinates at u.
static_assert(offsetof(DrawRecording::Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawRecording::Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawRecording::Vertex, u) == offsetof(SDL_Vertex, tex_coord));

int DrawRecording::count(Call::Kind kind) const {
    return int(std::count_if(calls.begin(), calls.end(),
                             [kind](const Call& c) { return c.kind == kind; }));
}

namespace {

// Colour, alpha and blend mode are state kept on the SDL texture, not arguments of a draw. They
// are set again before each textured draw because one texture may appear in several calls with
// different values.
void setTexture(SDL_Texture* t, const DrawRecording::Call& c) {
    SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(t, c.color.a);
    SDL_SetTextureBlendMode(t, SDL_BlendMode(c.blendMode));
}

}  // namespace

// Walks the calls in recorded order, which matters because a target, viewport or clip call governs
// the draws after it.
void DrawRecording::replay(SDL_Renderer* sdl) const {
    using Kind = Call::Kind;
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    for (const Call& c : calls) {
        switch (c.kind) {
            case Kind::Target:
                SDL_SetRenderTarget(sdl, c.texture);
                break;
            case Kind::Viewport:
                // Only a negative width means no rectangle; a width of 0 is still passed on as
                // one.
                if (c.rect[2] < 0) {
                    SDL_RenderSetViewport(sdl, nullptr);
                } else {
                    SDL_Rect r{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
                    SDL_RenderSetViewport(sdl, &r);
                }
                break;
            case Kind::Clip:
                if (c.rect[2] < 0) {
                    SDL_RenderSetClipRect(sdl, nullptr);
                } else {
                    SDL_Rect r{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
                    SDL_RenderSetClipRect(sdl, &r);
                }
                break;
            case Kind::Clear:
                // SDL_RenderClear takes its colour from the renderer's draw colour, so that is set
                // first.
                SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(sdl);
                break;
            case Kind::Copy:
            case Kind::CopyEx: {
                setTexture(c.texture, c);
                SDL_SetTextureScaleMode(c.texture,
                                        c.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
                SDL_Rect src{c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
                SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
                if (c.kind == Kind::Copy) {
                    SDL_RenderCopyF(sdl, c.texture, &src, &dst);
                } else {
                    // The null centre makes SDL turn the quad about the middle of dst.
                    SDL_RenderCopyExF(sdl, c.texture, &src, &dst, c.angle, nullptr,
                                      SDL_RendererFlip(c.flip));
                }
                break;
            }
            case Kind::Fill: {
                // A fill has no texture, so its blend mode and colour go on the renderer itself.
                SDL_SetRenderDrawBlendMode(sdl, SDL_BlendMode(c.blendMode));
                SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_FRect r{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
                SDL_RenderFillRectF(sdl, &r);
                break;
            }
            case Kind::Geometry:
                if (c.texture) {
                    setTexture(c.texture, c);
                } else {
                    SDL_SetRenderDrawBlendMode(sdl, SDL_BlendMode(c.blendMode));
                }
                // With no index list, SDL takes the vertices in threes. A quad kept with
                // firstVertex 12 and vertexCount 6 draws vertices 12 to 17 as two triangles.
                SDL_RenderGeometry(sdl, c.texture, sdlVertices + c.firstVertex, c.vertexCount,
                                   nullptr, 0);
                break;
        }
    }
}

}  // namespace eng
