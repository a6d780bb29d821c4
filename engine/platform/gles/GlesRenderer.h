// GlesRenderer: the renderer on OpenGL ES 2.0, in the context that is current when it is made
// (the phone's surface, an SDL window's GL context, or an EGL surfaceless one); see Renderer.h
// for what every form does.
//
// One shader program draws everything: textured, coloured triangles (colour fills use a white
// 1 x 1 texture). Draws are batched: quads and triangles that share a texture and a blend
// function go into one vertex and index list, issued as one glDrawElements when the texture,
// the blend, the target or the clip changes, when pixels are read back and at the end of the
// frame (flush). Every blend function is the hardware's (glBlendFuncSeparate); the alpha channel
// follows the rules of Renderer.h.
//
// Pixel spaces. Render targets are textures with a framebuffer each, their rows stored top row
// first, like uploaded pictures, so a target shown as a sprite is upright and reads back as it
// is. The frame is either the context's default framebuffer (the phone: rows bottom first, read
// back flipped), or a frame framebuffer of the renderer's own (no surface, or one that must be
// read back after it was shown: an SDL window), stored like a render target. The window is the
// game area of the frame: viewport and scissor keep every draw, clear and clip inside it.
//
// Sampling follows the SDL form, so that both draw alike: axis-aligned quads whose size is within
// half a pixel of their picture's are put on whole pixels and show it texel for texel; scaled
// axis-aligned quads are sampled linearly on whole pixels; rotated, mirrored and skewed quads and
// textured triangles are sampled nearest. The sampling is part of a batch's key.
//
// A lost context. abandonContext() forgets every GL object (textures, framebuffers, the program,
// buffers) without a GL call, since the context they lived in is gone; restoreContext() makes
// the renderer's own objects again in the context now current. Pictures and render targets come
// back as Texture describes.
//
// Only OpenGL ES 2.0 entry points and enums are used (GLES2/gl2.h, no extensions).
//
// Depends on: Renderer, engine/res/Texture, OpenGL ES 2 (inside the .cpp only). Engine thread
// only, with the context current.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/Renderer.h"

namespace eng {

class GlesRenderer final : public Renderer {
public:
    // Where the frame is drawn.
    enum class Frame {
        Default,  // the context's default framebuffer (a surface to draw on)
        Own,      // a framebuffer of the renderer's own, of the frame's size
    };
    // A renderer in the current context for a frame of `width` x `height` pixels. ok() tells
    // whether its program and buffers could be made.
    GlesRenderer(int width, int height, Frame frame);
    ~GlesRenderer() override;

    bool ok() const { return ok_; }
    Kind kind() const override { return Kind::Gles; }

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
    void flush() override;
    void finish() override;

    std::unique_ptr<TextureObject> createTexture(const Image& pixels) override;
    std::unique_ptr<TextureObject> createTarget(int width, int height) override;
    bool readTexture(TextureObject& object, Image& out) override;
    bool writeTexture(TextureObject& object, const Image& image) override;

    // Copies the own frame onto the default framebuffer of `width` x `height` pixels, for the
    // window to show (Frame::Own only).
    void copyFrameToDefault(int width, int height);

    // See the class comment.
    void abandonContext();
    bool restoreContext();
    // The host says the context was recreated: abandons the old one's objects, or deletes them
    // when the context turns out to be the same one still, and restores. False when the renderer
    // cannot be set up again.
    bool recreate();
    bool contextAlive() const { return alive_; }
    // Deletes GL names of a texture object while the context they were made in is alive.
    void deleteObject(uint32_t texture, uint32_t framebuffer);

private:
    struct Object;
    struct GlVertex {
        float x, y, u, v;
        uint8_t r, g, b, a;
    };

    void applyTarget() override;
    void applyClip() override;
    Object* objectOf(Texture* texture);
    // The program, buffers, vertex layout and fixed state every draw relies on.
    void setState();
    // Starts or continues the batch of `texture` (GL name) and `blend` with room for
    // `vertices` more vertices; returns the index of the first.
    uint16_t batchFor(uint32_t texture, Object* object, bool linear, BlendFunc blend, int vertices);
    void pushQuad(const float (&x)[4], const float (&y)[4], float s0, float t0, float s1, float t1,
                  Color4B color);
    // Binds the framebuffer of the current target and sets the viewport and scissor.
    void bindTarget();
    // The current target's framebuffer rows: true when stored bottom row first.
    bool targetFlipped() const;
    // The current target's place in its framebuffer (x, y from the framebuffer's top-left row
    // order of storage, see the class comment).
    void targetOrigin(int& x, int& y) const;
    // Reads `w` x `h` pixels at framebuffer position (x, y) (GL's bottom-left origin) of the
    // bound framebuffer, flipping the rows into top-first order when `flip`.
    bool readBound(int x, int y, int w, int h, bool flip, Image& out);
    // Deletes every GL object of this renderer and its textures (nothing while the context is
    // lost).
    void releaseObjects();
    uint32_t frameFramebuffer() const;

    Frame frame_;
    bool ok_ = false;
    bool alive_ = true;
    uint32_t program_ = 0;
    uint32_t vertexBuffer_ = 0, indexBuffer_ = 0;
    uint32_t white_ = 0;
    int uTransform_ = -1;
    uint32_t frameTexture_ = 0, frameFbo_ = 0;

    std::vector<GlVertex> vertices_;
    std::vector<uint16_t> indices_;
    uint32_t batchTexture_ = 0;
    Object* batchObject_ = nullptr;  // null for the renderer's own textures
    bool batchLinear_ = false;
    BlendFunc batchBlend_;
    // GL state as last set, so that unchanged state is not set again.
    uint32_t boundTexture_ = ~0u;
    uint32_t boundFramebuffer_ = ~0u;
    BlendFunc boundBlend_{BlendFactor::Zero, BlendFactor::Zero};
    bool blendSet_ = false;
};

}  // namespace eng
