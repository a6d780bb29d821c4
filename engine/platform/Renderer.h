// Renderer: the one thing nodes draw through, with two forms behind it.
//
// Coordinates are points with the origin at the lower-left corner of the current target, y up:
// the window (whose size in points is its size in pixels) or a render-target texture (one point
// per pixel). Each form turns them into its own pixel space and nowhere else.
//
// The window is the frame's game area (see GameArea): drawing, clipping and reading back the
// window never reach the bands. beginFrame paints the bands; readFrame reads the whole frame,
// bands included.
//
// Blending. Pictures have straight (not premultiplied) alpha. BlendFunc::normal() is
// (SrcAlpha, OneMinusSrcAlpha) on colour and (One, OneMinusSrcAlpha) on alpha, so drawing into a
// transparent target keeps the picture's own alpha; additive() is (SrcAlpha, One) and leaves the
// destination's alpha; (One, OneMinusSrcAlpha) — the premultiplied normal — is drawn as normal
// and (One, One) as additive, which is what those mean for straight-alpha pictures; replace()
// and the modulate pair (DstColor, Zero) / (Zero, SrcColor) keep the destination's alpha too.
// Every other function applies to all four channels as written (the dark layer's (Zero,
// SrcAlpha) hole multiplies the target by the hole's alpha).
//
// The forms:
//   - SdlRenderer (sdl/): SDL2's renderer, on a window or an offscreen software surface. Each
//     quad goes to SDL's cheapest call that draws it; blends SDL lacks are composited on the CPU.
//   - GlesRenderer (gles/): OpenGL ES 2.0, in the host's context (the phone's surface, an SDL
//     window's GL context, or an EGL surfaceless context on a desktop). Quads that share a
//     texture and a blend are batched into one draw call; every blend is glBlendFuncSeparate.
// Both draw the same pixels within a small tolerance (sampling and rounding).
//
// Textures hold the renderer's object for their pixels (TextureObject), made on first use by the
// renderer that is current; see Texture.
//
// Depends on: engine/base, engine/res/Texture. Engine thread only; one renderer at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/GameArea.h"
#include "engine/platform/TextureObject.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"

namespace eng {

class Texture;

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
    enum class Kind { Sdl, Gles };

    // Releases every texture's object (they come back on the next renderer; see Texture).
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The live renderer, or null.
    static Renderer* current();
    virtual Kind kind() const = 0;

    // --- drawing ----------------------------------------------------------------------------
    // Draws the part `srcPixels` of `texture` (pixels, origin top-left) as a quad of `sizePoints`
    // in node space, mapped to the target by `nodeToWorld`. `tint` multiplies the colour and
    // its alpha is the opacity. flipX/flipY mirror the picture inside the quad. A null or empty
    // texture, a zero-size quad or a zero alpha draws nothing.
    virtual void drawTexture(Texture* texture, const Rect& srcPixels, Size sizePoints,
                             const AffineTransform& nodeToWorld, Color4B tint,
                             BlendFunc blend = BlendFunc::normal(), bool flipX = false,
                             bool flipY = false) = 0;
    // Fills the rectangle (0, 0)-(size) of node space with `color` (alpha = opacity).
    virtual void fillRect(Size size, const AffineTransform& nodeToWorld, Color4B color,
                          BlendFunc blend = BlendFunc::normal()) = 0;
    // Draws `count` vertices as count / 3 triangles (positions in target points). A null texture
    // draws the vertex colours alone.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count,
                               BlendFunc blend = BlendFunc::normal()) = 0;

    // --- targets and clipping ---------------------------------------------------------------
    // Draws into `target` (a render-target texture) until the matching pop. A null or non-target
    // texture is refused (logged) and the current target stays; the pop must still follow.
    void pushRenderTarget(Texture* target);
    void popRenderTarget();
    // Fills the whole current target (inside the clip) with `color`, replacing what was there.
    virtual void clear(Color4B color) = 0;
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
    virtual bool readPixels(int x, int y, int w, int h, Image& out) = 0;
    // The whole frame, bands included (screenshots of what the device shows). Leaves the
    // current target and clip as they were.
    virtual bool readFrame(Image& out) = 0;

    // --- frame ------------------------------------------------------------------------------
    // Starts a frame on the window: clears it to `color`, paints the bands (GameArea::kBandColour)
    // and resets clips and targets.
    virtual void beginFrame(Color4B color = {0, 0, 0, 255}) = 0;
    // Hands everything drawn so far to the device (the GLES form's pending batch); the SDL form
    // draws at once.
    virtual void flush() {}
    // Waits until the device has drawn everything handed to it (benchmarks: a GPU, or Mesa's
    // llvmpipe, works on after the calls return).
    virtual void finish() {}

    // Counts of what was drawn since the last beginFrame, by path (tests, the bench).
    struct Stats {
        int copies = 0;     // SDL: plain copies
        int copiesEx = 0;   // SDL: rotated / flipped / scaled copies
        int geometry = 0;   // SDL: triangle geometry
        int cpuBlends = 0;  // SDL: CPU-composited quads
        int culled = 0;     // skipped: invisible or off the target
        int fills = 0;
        int quads = 0;  // textured quads and fills that were drawn (both forms)
        // Runs of consecutive draws that share a texture (none for fills) and a blend, between
        // target, clip and clear changes: the fewest draw calls a batching renderer can make.
        int runs = 0;
        int drawCalls = 0;  // GLES: glDrawElements calls
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

    // --- texture objects (for Texture) ------------------------------------------------------
    // An object holding `pixels` (already at the size it is to have). Null (logged) on failure.
    virtual std::unique_ptr<TextureObject> createTexture(const Image& pixels) = 0;
    // A render target of `width` x `height` pixels, cleared to transparent black. Null (logged)
    // on failure.
    virtual std::unique_ptr<TextureObject> createTarget(int width, int height) = 0;
    // Reads a render target's pixels, top row first. Leaves the current target and clip as they
    // were.
    virtual bool readTexture(TextureObject& object, Image& out) = 0;
    // Replaces a render target's or picture's pixels with `image` (its size).
    virtual bool writeTexture(TextureObject& object, const Image& image) = 0;

protected:
    // A renderer whose default target is a frame of `width` x `height` pixels; the window is the
    // frame's game area. Makes this the current renderer (textures are created on it).
    Renderer(int width, int height);

    struct TargetState {
        Ref<Texture> texture;  // null: the window (held while pushed)
        int width = 0, height = 0;
        std::vector<Rect> clips;  // in target pixels (top-left, y down), already intersected
        // Nothing drawn since the whole target was cleared to `clearedTo`.
        bool blank = false;
        Color4B clearedTo{};
    };
    TargetState& top() { return targets_.back(); }
    const TargetState& top() const { return targets_.back(); }

    // Something is drawn into the current target now.
    void touchTarget() {
        if (top().texture) top().texture->markDrawnInto();
        top().blank = false;
    }
    // The whole current target was cleared to `color` (nothing drawn on it since).
    void clearedTarget(Color4B color) {
        top().blank = true;
        top().clearedTo = color;
    }
    // The form's share of a target switch and a clip change (the stacks are set already).
    virtual void applyTarget() = 0;
    virtual void applyClip() = 0;
    // The visible pixel rectangle of the current target (clip applied, rounded as the clip is
    // applied), top-left origin.
    Rect visibleRect() const;
    // The clip rounded to whole pixels (x, y, w, h; top-left origin); false without one.
    bool clipPixels(int& x, int& y, int& w, int& h) const;

    // A quad of `w` x `h` node points under `m`, in pixels of the current target (top-left
    // origin, y down): its top-left corner (ox, oy) and its edges U (along the picture's rows)
    // and V (down its columns), flips applied, and its bounding box.
    struct Placement {
        float ox = 0, oy = 0;
        float ux = 0, uy = 0, vx = 0, vy = 0;  // the edges per node point
        float Ux = 0, Uy = 0, Vx = 0, Vy = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    Placement place(float w, float h, const AffineTransform& m, bool flipX, bool flipY) const;
    // Whether a placed quad shows on the current target (finite and overlapping what is visible).
    bool shows(const Placement& p) const;

    // Counts a draw with `texture` (null: a fill) and `blend` towards Stats::runs.
    void noteDraw(const void* texture, BlendFunc blend) {
        ++stats_.quads;
        if (!runOpen_ || texture != runTexture_ || !(blend == runBlend_)) {
            ++stats_.runs;
            runOpen_ = true;
            runTexture_ = texture;
            runBlend_ = blend;
        }
    }
    // A state change that ends the current run (target, clip, clear).
    void endRun() { runOpen_ = false; }

    GameArea area_;
    std::vector<TargetState> targets_;
    Stats stats_;

private:
    bool runOpen_ = false;
    const void* runTexture_ = nullptr;
    BlendFunc runBlend_;
};

}  // namespace eng
