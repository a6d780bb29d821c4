// SdlRenderer: the renderer on SDL2's renderer (a window's, or the software renderer of an
// offscreen surface); see Renderer.h for what every form does.
//
// Coordinates are flipped to SDL's top-left pixel space; SDL's viewport places the window (the
// game area) in the frame.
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
// Blend functions SDL's software renderer can express map to its blend modes (normal, additive,
// replace, modulate, and the straight-alpha readings of (One, OneMinusSrcAlpha) and (One, One));
// any other function is composited on the CPU, exactly by the blend equation, over the quad's
// bounding box of the current target (reading the target back and writing it again): fine for
// an occasional draw into a render texture (the dark layer's (Zero, SrcAlpha) hole), too slow
// for many quads a frame. Triangles with such a blend use the nearest SDL mode (logged once).
//
// Depends on: Renderer, DrawRecording, engine/res/Texture, SDL2 (inside the .cpp only). Engine
// thread only.
#pragma once

#include <vector>

#include "engine/platform/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace eng {

struct DrawRecording;

class SdlRenderer final : public Renderer {
public:
    // Draws on `renderer`, whose default target is a frame of `width` x `height` pixels. Not
    // owned.
    SdlRenderer(SDL_Renderer* renderer, int width, int height);
    ~SdlRenderer() override;

    Kind kind() const override { return Kind::Sdl; }

    void drawTexture(Texture* texture, const Rect& srcPixels, Size sizePoints,
                     const AffineTransform& nodeToWorld, Color4B tint,
                     BlendFunc blend = BlendFunc::normal(), bool flipX = false,
                     bool flipY = false) override;
    void fillRect(Size size, const AffineTransform& nodeToWorld, Color4B color,
                  BlendFunc blend = BlendFunc::normal()) override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count,
                       BlendFunc blend = BlendFunc::normal()) override;
    void clear(Color4B color) override;
    using Renderer::readPixels;
    bool readPixels(int x, int y, int w, int h, Image& out) override;
    bool readFrame(Image& out) override;
    void beginFrame(Color4B color = {0, 0, 0, 255}) override;

    std::unique_ptr<TextureObject> createTexture(const Image& pixels) override;
    std::unique_ptr<TextureObject> createTarget(int width, int height) override;
    bool readTexture(TextureObject& object, Image& out) override;
    bool writeTexture(TextureObject& object, const Image& image) override;

    // Appends every SDL drawing call issued from now on to `out` (not owned; it must outlive the
    // recording), or stops recording with null. See DrawRecording (the bench).
    void setRecording(DrawRecording* out) { recording_ = out; }

    SDL_Renderer* sdlRenderer() const { return sdl_; }
    // The SDL texture of `texture` on this renderer, made on first use; null when empty.
    SDL_Texture* sdlTexture(Texture* texture);
    // The texture the window is drawn into when the window cannot be read back after present
    // (set by the windowed backend); null when the window target itself is read.
    void setWindowTexture(SDL_Texture* texture) { windowTexture_ = texture; }

private:
    // An SDL texture, and the tint, blend and sampling last set on it, so that unchanged state
    // is not set again.
    struct Object;

    void applyTarget() override;
    void applyClip() override;
    // The window's place in the frame as SDL's viewport; nothing for render targets, which SDL
    // gives a viewport of their own size.
    void applyViewport();
    Object* objectOf(Texture* texture);
    bool setBlend(Object& object, int sdlBlendMode, Color4B tint);
    void recordClear(Color4B color);
    // Linear or nearest sampling on `object`, skipping it when already set.
    void setScaleMode(Object& object, bool linear);
    void cpuBlendQuad(Texture* texture, const Rect& srcPixels, const AffineTransform& imageToSdl,
                      Color4B tint, BlendFunc blend);
    // Reads w x h pixels at (x, y) of the current target in the SDL pixel format `format` (four
    // bytes a pixel) into `out`; false (logged) when SDL cannot.
    bool readRect(int x, int y, int w, int h, uint32_t format, uint8_t* out);

    // drawTexture, step by step: where the quad lands and what it shows (false: nothing to
    // draw), which SDL call draws it, the blend mode and source rectangle of the SDL calls
    // (`overBlack`: the first draw on a target cleared to opaque black), and one drawing per path.
    struct Quad;
    enum class QuadPath;
    bool placeQuad(Texture* texture, const Rect& src, Size sizePoints, const AffineTransform& m,
                   Color4B tint, BlendFunc blend, bool flipX, bool flipY, Quad& out);
    QuadPath pathFor(const Quad& q) const;
    void prepareSdlQuad(Quad& q, bool overBlack);
    void drawCpuBlendedQuad(const Quad& q);
    void drawCopy(const Quad& q);
    void drawFlippedCopy(const Quad& q);
    void drawRotatedCopy(const Quad& q);
    void drawQuadGeometry(const Quad& q);
    // Hands triangles to SDL_RenderGeometry (and the recording): `count` vertices, or with
    // `indices` `count` indices into `vertices`, three a triangle. Large triangles go in pieces
    // (see kLongestTriangleEdge in the source).
    void renderGeometry(SDL_Texture* texture, int sdlBlendMode, Color4B tint,
                        const SDL_Vertex* vertices, int count, const int* indices = nullptr);
    // Clears a new render target to transparent; reads a render target (null: the frame) back.
    // Both leave the current target and clip as they were.
    void clearSdlTexture(SDL_Texture* texture);
    bool readSdlTexture(SDL_Texture* texture, int width, int height, Image& out);

    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* windowTexture_ = nullptr;
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    // cpuBlendQuad's pixels, kept from one blend to the next.
    std::vector<uint8_t> blendPixels_;
    std::vector<SDL_Vertex> scratchVertices_;
    std::vector<SDL_Vertex> pieceVertices_;
    DrawRecording* recording_ = nullptr;
};

// `renderer` as the SDL form it must be (tests and benchmarks that go straight to SDL).
inline SdlRenderer& sdlOf(Renderer& renderer) {
    return static_cast<SdlRenderer&>(renderer);
}

}  // namespace eng
