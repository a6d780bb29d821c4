// Renderer: the one thing nodes draw through.
//
// Coordinates are points with the origin at the lower-left corner of the current target, y up:
// the window (whose size in points is its size in pixels) or a render-target texture (one point
// per pixel). They are flipped to SDL's top-left pixel space here and nowhere else.
//
// The window is the frame's game area (see GameArea): SDL's viewport places it in the frame, so
// drawing, clipping and reading back the window never reach the bands. beginFrame paints the
// bands; readFrame reads the whole frame, bands included.
//
// Each textured quad goes to the cheapest SDL call that can draw it: a plain copy when it is
// axis-aligned and unflipped (1:1 when unscaled, a linear stretch when scaled — in SDL's software
// renderer about twice as fast as its nearest scaled blit), a rotated/flipped copy (nearest) when
// it is a rotation or flip of the picture, and triangle geometry only when nothing else can (a
// skew, e.g. a non-uniform scale of a rotated parent). An opaque picture at full opacity is
// copied without blending; so is one at partial opacity drawn first on a target cleared to opaque
// black (a faint background), as a copy tinted that much darker. Triangles go to SDL in pieces
// small enough for its software renderer. Quads that are fully transparent, empty or off the
// target are not drawn.
//
// Blending. Pictures have straight (not premultiplied) alpha. BlendFunc::normal() is
// (SrcAlpha, OneMinusSrcAlpha); additive() is (SrcAlpha, One). Blend functions SDL's software
// renderer can express map to its blend modes: normal, additive, (One, Zero) = replace,
// (DstColor, Zero) / (Zero, SrcColor) = modulate; (One, OneMinusSrcAlpha) — the premultiplied
// normal — is drawn as normal and (One, One) as additive, which is what those mean for
// straight-alpha pictures. Any other function is composited on the CPU, exactly by the blend
// equation, over the quad's bounding box of the current target (reading the target back and
// writing it again): fine for an occasional draw into a render texture (the dark layer's
// (Zero, SrcAlpha) hole), too slow for many quads a frame.
//
// Depends on: engine/base, engine/res/Texture, SDL2 (inside the .cpp only). Engine thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/GameArea.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

class Texture;
struct DrawRecording;

enum class BlendFactor {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
    SrcColor,
    OneMinusSrcColor,
    DstColor,
    OneMinusDstColor,
};

struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    // Straight-alpha "over": the default of every node.
    static constexpr BlendFunc normal() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
    // Adds the picture, weighted by its alpha (glows, sparks).
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    // Replaces the destination, alpha included.
    static constexpr BlendFunc replace() { return {BlendFactor::One, BlendFactor::Zero}; }
    // The blend factor of a GL constant as particle definitions write it (0 zero, 1 one,
    // 0x300-0x307 the colour/alpha factors); false for any other value.
    static bool factorFromGl(int glValue, BlendFactor& out);
};

// A vertex of drawTriangles: position in points of the current target, colour (multiplies the
// texture; alpha included) and texture coordinates from 0 to 1, (0, 0) the picture's top-left.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

class Renderer {
public:
    // Draws on `renderer`, whose default target is a frame of `width` x `height` pixels; the
    // window is the frame's game area. Not owned. Makes this the current renderer (textures are
    // created on it).
    Renderer(SDL_Renderer* renderer, int width, int height);
    // Releases every texture's SDL object (they come back on the next renderer; see Texture).
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The live renderer, or null.
    static Renderer* current();

    // --- drawing ----------------------------------------------------------------------------
    // Draws the part `srcPixels` of `texture` (pixels, origin top-left) as a quad of `sizePoints`
    // in node space, mapped to the target by `nodeToWorld`. `tint` multiplies the colour and
    // its alpha is the opacity. flipX/flipY mirror the picture inside the quad. A null or empty
    // texture, a zero-size quad or a zero alpha draws nothing.
    void drawTexture(Texture* texture, const Rect& srcPixels, Size sizePoints,
                     const AffineTransform& nodeToWorld, Color4B tint,
                     BlendFunc blend = BlendFunc::normal(), bool flipX = false, bool flipY = false);
    // Fills the rectangle (0, 0)-(size) of node space with `color` (alpha = opacity).
    void fillRect(Size size, const AffineTransform& nodeToWorld, Color4B color,
                  BlendFunc blend = BlendFunc::normal());
    // Draws `count` vertices as count / 3 triangles (positions in target points). A null texture
    // draws the vertex colours alone. Blend functions without an SDL mode use the nearest one
    // (logged once).
    void drawTriangles(Texture* texture, const Vertex* vertices, int count,
                       BlendFunc blend = BlendFunc::normal());

    // --- targets and clipping ---------------------------------------------------------------
    // Draws into `target` (a render-target texture) until the matching pop. A null or non-target
    // texture is refused (logged) and the current target stays; the pop must still follow.
    void pushRenderTarget(Texture* target);
    void popRenderTarget();
    // Fills the whole current target (inside the clip) with `color`, replacing what was there.
    void clear(Color4B color);
    // Limits drawing to `rect` (points of the current target), within any clip already set.
    void pushClip(const Rect& rect);
    void popClip();

    // --- sizes ------------------------------------------------------------------------------
    // The window's size in points (= its pixel size): the game area's.
    Size windowSize() const { return area_.size(); }
    // Where the window lies in the frame.
    const GameArea& gameArea() const { return area_; }
    // The size of the current target in points.
    Size targetSize() const;
    // Texture pixels per point for pictures (Texture::contentScaleFactor()).
    float contentScaleFactor() const;

    // --- readback ---------------------------------------------------------------------------
    // The current target's pixels (the window: the game area drawn so far or last drawn).
    bool readPixels(Image& out);
    // Pixels of `rectPixels` (top-left origin) of the current target.
    bool readPixels(int x, int y, int w, int h, Image& out);
    // The whole frame, bands included (screenshots of what the device shows). Leaves the
    // current target and clip as they were.
    bool readFrame(Image& out);

    // --- frame ------------------------------------------------------------------------------
    // Starts a frame on the window: clears it to `color`, paints the bands (GameArea::kBandColour)
    // and resets clips and targets.
    void beginFrame(Color4B color = {0, 0, 0, 255});

    // Counts of what was drawn since the last beginFrame, by path (tests, the bench).
    struct Stats {
        int copies = 0;     // plain copies
        int copiesEx = 0;   // rotated / flipped / scaled copies
        int geometry = 0;   // triangle geometry
        int cpuBlends = 0;  // CPU-composited quads
        int culled = 0;     // skipped: invisible or off the target
        int fills = 0;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }
    // Appends every SDL drawing call issued from now on to `out` (not owned; it must outlive the
    // recording), or stops recording with null. See DrawRecording (the bench).
    void setRecording(DrawRecording* out) { recording_ = out; }

    SDL_Renderer* sdlRenderer() const { return sdl_; }
    // Texture helpers: clear a new render target to transparent, read one back (null: the
    // frame). Both leave the current target and clip as they were.
    void clearSdlTexture(SDL_Texture* texture);
    bool readSdlTexture(SDL_Texture* texture, int width, int height, Image& out);
    // The texture the window is drawn into when the window cannot be read back after present
    // (set by the windowed backend); null when the window target itself is read.
    void setWindowTexture(SDL_Texture* texture) { windowTexture_ = texture; }

private:
    struct TargetState {
        Ref<Texture> texture;  // null: the window (held while pushed)
        int width = 0, height = 0;
        std::vector<Rect> clips;  // in SDL pixels (top-left), already intersected
        // Nothing drawn since the whole target was cleared to `clearedTo`.
        bool blank = false;
        Color4B clearedTo{};
    };

    TargetState& top() { return targets_.back(); }
    const TargetState& top() const { return targets_.back(); }
    // Something is drawn into the current target now.
    void touchTarget();
    void applyTarget();
    // The window's place in the frame as SDL's viewport; nothing for render targets, which SDL
    // gives a viewport of their own size.
    void applyViewport();
    void applyClip();
    // The visible pixel rectangle of the current target (clip applied), SDL space.
    Rect visibleRect() const;
    // Sets tint and SDL blend mode on `texture`, skipping what is already set.
    bool setBlend(SDL_Texture* texture, Texture* owner, int sdlBlendMode, Color4B tint);
    void recordClear(Color4B color);
    // Linear or nearest sampling on `texture`, skipping it when already set.
    void setScaleMode(SDL_Texture* texture, Texture* owner, bool linear);
    void cpuBlendQuad(Texture* texture, const Rect& srcPixels, const AffineTransform& imageToSdl,
                      Color4B tint, BlendFunc blend);
    // Hands triangles to SDL_RenderGeometry (and the recording): `count` vertices, or with
    // `indices` `count` indices into `vertices`, three a triangle. Large triangles go in pieces
    // (see kLongestTriangleEdge in the source).
    void renderGeometry(SDL_Texture* texture, int sdlBlendMode, Color4B tint,
                        const SDL_Vertex* vertices, int count, const int* indices = nullptr);

    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* windowTexture_ = nullptr;
    GameArea area_;
    std::vector<TargetState> targets_;
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    std::vector<SDL_Vertex> scratchVertices_;
    std::vector<SDL_Vertex> pieceVertices_;
    Stats stats_;
    DrawRecording* recording_ = nullptr;
};

}  // namespace eng
