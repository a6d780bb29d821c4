// DrawRecording: the SDL drawing calls a renderer issued (Renderer::setRecording), kept so that
// they can be issued again straight to SDL. Replaying a frame's list costs what SDL alone costs
// for that frame, without the node tree, the actions and the renderer's choices above it (the
// bench compares the two), and gives the same pixels.
//
// What is kept: target switches, viewport and clip changes, clears, plain and rotated/flipped
// copies with their texture's colour, alpha, blend mode and sampling, rectangle fills and triangle
// geometry (indexed quads are kept as six plain vertices). A quad composited on the CPU is kept as
// the copy of the composited pixels that the renderer issued; the compositing itself is not
// replayed. Calls made by Renderer::clearSdlTexture and readSdlTexture (not drawing) are not kept.
//
// Depends on: engine/base (Color). SDL2 inside the .cpp only. Engine thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

struct DrawRecording {
    struct Call {
        enum class Kind : uint8_t { Target, Viewport, Clip, Clear, Copy, CopyEx, Fill, Geometry };
        Kind kind = Kind::Clear;
        // Copy/CopyEx/Geometry: the SDL texture (null for untextured geometry); Target: the new
        // target (null: the window).
        SDL_Texture* texture = nullptr;
        // SDL_BlendMode of the texture (Copy, CopyEx, textured Geometry) or of the draw (Fill,
        // untextured Geometry).
        int blendMode = 0;
        // The texture's colour and alpha modulation, or the draw colour of Clear and Fill.
        Color4B color;
        // Copy/CopyEx: the source rectangle in texture pixels; Viewport, Clip: the rectangle, or
        // w < 0 for none (the whole target). x, y, w, h.
        int rect[4] = {0, 0, 0, 0};
        // Copy/CopyEx/Fill: the destination rectangle in target pixels. x, y, w, h.
        float dst[4] = {0, 0, 0, 0};
        // CopyEx: degrees clockwise about the destination's centre, and the SDL flip flags.
        double angle = 0;
        int flip = 0;
        // Geometry: the triangles' vertices in `vertices`.
        int firstVertex = 0, vertexCount = 0;
        // A Copy of pixels the renderer composited on the CPU (a blend SDL lacks).
        bool cpuBlend = false;
        // Copy/CopyEx: sampled linearly (the renderer's scaled copies) rather than nearest.
        bool linear = false;
    };
    // A triangle vertex in target pixels (top-left origin), as SDL takes it.
    struct Vertex {
        float x = 0, y = 0;
        uint8_t r = 255, g = 255, b = 255, a = 255;
        float u = 0, v = 0;
    };

    std::vector<Call> calls;
    std::vector<Vertex> vertices;

    void clear() {
        calls.clear();
        vertices.clear();
    }
    // How many calls of `kind` were kept.
    int count(Call::Kind kind) const;
    // Issues every call again, in order, on `renderer` (its textures must still be alive). Leaves
    // the SDL state the calls set (target, clip, texture modulation) as the last call left it;
    // call Renderer::beginFrame before drawing through the engine again.
    void replay(SDL_Renderer* renderer) const;
};

}  // namespace eng
