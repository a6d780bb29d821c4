// Drawing with OpenGL ES 2.0; see GlesRenderer.h.
#include "engine/platform/gles/GlesRenderer.h"

// The GLES 2.0 header alone: a call or enum of a later version or an extension does not compile.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/res/Texture.h"

namespace eng {

namespace {

// Vertices 0 to 65534, so that each index and each count returned by batchFor fits uint16_t.
constexpr int kMaxBatchVertices = 65535;  // 16-bit indices

// Positions come in target pixels with y down. bindTarget sets u_transform, and its sign alone
// decides which way up the target is drawn, so the vertices are the same for each target.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
// Target pixels to clip space: scale x, y, then offset x, y.
uniform vec4 u_transform;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_position * u_transform.xy + u_transform.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// High precision is optional in ES 2 fragment shaders. Medium precision may keep just 10 bits, too
// few to tell the texels of a texture wider than 1024 apart, so it is the fallback.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// The slots are tied to the shader's names in restoreContext and filled in setState; both must use
// the same numbers.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColour = 2 };

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a value outside the enumerators.
    return GL_ONE;
}

// The four factors of glBlendFuncSeparate for a blend function (see Renderer.h), and whether a
// source of alpha zero leaves the destination as it is.
struct GlBlend {
    GLenum srcRgb, dstRgb, srcAlpha, dstAlpha;
    bool zeroAlphaInvisible = false;
};

// Chooses the colour and alpha factors separately, so that blending colours does not spoil the
// alpha stored in a target. The first match wins; whatever is not listed falls through to a plain
// translation.
GlBlend glBlendOf(BlendFunc f) {
    using F = BlendFactor;
    // Alpha adds up as coverage: half-transparent over opaque gives 0.5 * 1 + 1 * (1 - 0.5) = 1.
    // With GL_SRC_ALPHA for alpha too it would be 0.75, and the target would turn translucent. The
    // form with One as source is treated alike, so colours are multiplied by their alpha here.
    if (f == BlendFunc::normal() || f == BlendFunc{F::One, F::OneMinusSrcAlpha}) {
        return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, true};
    }
    // Adds light weighted by the source's alpha and leaves the destination's alpha alone.
    if (f == BlendFunc::additive() || f == BlendFunc{F::One, F::One}) {
        return {GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE, true};
    }
    if (f == BlendFunc::replace()) return {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    // Two spellings of one product, source times destination colour. Alpha zero does not make it
    // invisible, since the colour still multiplies.
    if (f == BlendFunc{F::DstColor, F::Zero} || f == BlendFunc{F::Zero, F::SrcColor}) {
        return {GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE};
    }
    // Here zeroAlphaInvisible stays false, so a draw with alpha zero is sent and not culled.
    return {glFactor(f.src), glFactor(f.dst), glFactor(f.src), glFactor(f.dst)};
}

// Returns 0 on failure, with the log written and the shader deleted; the caller deletes a shader
// that did compile.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log("gles: shader does not compile: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// The destructor calls back into the renderer, so an Object must not outlive its owner;
// releaseObjects and abandonContext see to that through Texture::releaseAllGpu. `linear` starts
// true because both create functions set GL_LINEAR.
struct GlesRenderer::Object final : TextureObject {
    explicit Object(GlesRenderer* o) : owner(o) {}
    ~Object() override { owner->deleteObject(texture, framebuffer); }
    GlesRenderer* owner;
    GLuint texture = 0;
    GLuint framebuffer = 0;  // render targets only
    bool linear = true;      // the sampling set on the texture
};

// Needs a current context. A failed set-up shows in ok_, and the drawing calls then do nothing.
GlesRenderer::GlesRenderer(int width, int height, Frame frame)
    : Renderer(width, height), frame_(frame) {
    restoreContext();
}

GlesRenderer::~GlesRenderer() {
    releaseObjects();
}

// Deletes everything GL holds for this renderer, whose context must be current. The batch is
// emptied first: deleteObject would otherwise flush it and draw while things are being torn down.
void GlesRenderer::releaseObjects() {
    // The textures' GL objects go while this renderer can still delete them.
    vertices_.clear();
    indices_.clear();
    Texture::releaseAllGpu();
    if (!alive_) return;
    // GL ignores the name 0 in its delete calls, so a set-up that stopped half-way is released the
    // same way.
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &white_);
    glDeleteFramebuffers(1, &frameFbo_);
    glDeleteTextures(1, &frameTexture_);
    program_ = vertexBuffer_ = indexBuffer_ = white_ = frameTexture_ = frameFbo_ = 0;
    ok_ = false;
}

// Three cases: the context is still there (delete, then rebuild), it was replaced without notice
// (forget, then rebuild), or abandonContext has already run (just rebuild). A new context must be
// current in the last two.
bool GlesRenderer::recreate() {
    // A context that is still there knows the program: then everything is deleted properly
    // before it is made again (a host that called init twice on one context leaks nothing).
    if (alive_ && program_ && glIsProgram(program_) == GL_TRUE) {
        releaseObjects();
    } else if (alive_) {
        abandonContext();
    }
    return restoreContext();
}

void GlesRenderer::abandonContext() {
    // The context and every name in it are gone: nothing is deleted, everything is forgotten.
    alive_ = false;
    ok_ = false;
    vertices_.clear();
    indices_.clear();
    // Has to follow alive_ = false: the objects destroyed here call deleteObject, which then
    // returns before any GL call.
    Texture::releaseAllGpu();
    program_ = vertexBuffer_ = indexBuffer_ = white_ = frameTexture_ = frameFbo_ = 0;
    // GL ignores a uniform call for location -1.
    uTransform_ = -1;
}

// Builds program, buffers, white texture and, for Frame::Own, the frame's texture and framebuffer.
// On failure ok_ stays false but alive_ stays true, so that releaseObjects still deletes what was
// made.
bool GlesRenderer::restoreContext() {
    alive_ = true;
    ok_ = false;
    // No object has this name in practice, so the first comparison with the cache fails and a real
    // bind follows.
    boundTexture_ = boundFramebuffer_ = ~0u;
    blendSet_ = false;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Attribute slots take effect at link time, so they are bound before glLinkProgram.
    glBindAttribLocation(program_, kPosition, "a_position");
    glBindAttribLocation(program_, kTexCoord, "a_texCoord");
    glBindAttribLocation(program_, kColour, "a_color");
    glLinkProgram(program_);
    // The program keeps its attached shaders; GL frees them when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char info[512] = {};
        glGetProgramInfoLog(program_, sizeof info, nullptr, info);
        log("gles: program does not link: %s", info);
        return false;
    }
    uTransform_ = glGetUniformLocation(program_, "u_transform");
    glUseProgram(program_);
    // The sampler reads texture unit 0, the one setState makes active.
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);

    // Plain fills and untextured triangles sample this one white texel: multiplied by the vertex
    // colour it gives that colour, so they share the program with textured draws.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    // Without mipmaps the default minifying filter does not suit most textures, so each texture
    // made here sets its own filters.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    boundTexture_ = white_;

    if (frame_ == Frame::Own) {
        GLint maxSide = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
        if (area_.frameWidth > maxSide || area_.frameHeight > maxSide) {
            log("gles: a frame of %d x %d is larger than the %d pixels a texture may have",
                area_.frameWidth, area_.frameHeight, int(maxSide));
            return false;
        }
        glGenTextures(1, &frameTexture_);
        glBindTexture(GL_TEXTURE_2D, frameTexture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // ES 2 can sample a texture whose sides are not powers of two only when it is clamped to
        // the edge and has no mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, area_.frameWidth, area_.frameHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        boundTexture_ = frameTexture_;
        glGenFramebuffers(1, &frameFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_,
                               0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log("gles: the frame's framebuffer is incomplete");
            return false;
        }
        boundFramebuffer_ = frameFbo_;
    }
    // GL keeps an error until it is asked for, so one test here covers the calls above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        log("gles: setting up failed with GL error 0x%x", unsigned(e));
        return false;
    }
    // Must be set before bindTarget, which does nothing while ok_ is false.
    ok_ = true;
    setState();
    // Only the frame itself remains as target, without clips.
    targets_.resize(1);
    targets_[0].clips.clear();
    bindTarget();
    return true;
}

// Called by Object's destructor. With the context gone there is nothing to delete.
void GlesRenderer::deleteObject(uint32_t texture, uint32_t framebuffer) {
    if (!alive_) return;
    // What is batched with it is drawn first.
    if (texture == batchTexture_ && !indices_.empty()) flush();
    if (framebuffer) {
        // GL falls back to framebuffer 0 when the bound one is deleted, and may give the freed
        // name to the next object. A cache still holding the name would then skip a bind that is
        // needed; the same goes for the texture below.
        if (framebuffer == boundFramebuffer_) boundFramebuffer_ = ~0u;
        glDeleteFramebuffers(1, &framebuffer);
    }
    if (texture) {
        if (texture == boundTexture_) boundTexture_ = ~0u;
        glDeleteTextures(1, &texture);
    }
}

// May be null, which the drawing calls treat as nothing to draw. The cast holds because this
// renderer's create functions make nothing but Object.
GlesRenderer::Object* GlesRenderer::objectOf(Texture* texture) {
    return static_cast<Object*>(texture->gpuObject(*this));
}

// The batch may stay pending: flush compares with boundTexture_ and binds its own texture again.
// Rows of four-byte pixels fit GL's default alignment of 4.
std::unique_ptr<TextureObject> GlesRenderer::createTexture(const Image& image) {
    if (!alive_ || image.empty()) return nullptr;
    auto o = std::make_unique<Object>(this);
    glGenTextures(1, &o->texture);
    glBindTexture(GL_TEXTURE_2D, o->texture);
    boundTexture_ = o->texture;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        log("texture: cannot create %dx%d: GL error 0x%x", image.width, image.height, unsigned(e));
        // Dropping `o` deletes the texture through deleteObject.
        return nullptr;
    }
    o->width = image.width;
    o->height = image.height;
    return o;
}

// Flushes first, since the batch belongs to the framebuffer that is about to be unbound.
std::unique_ptr<TextureObject> GlesRenderer::createTarget(int width, int height) {
    if (!alive_) return nullptr;
    flush();
    auto o = std::make_unique<Object>(this);
    glGenTextures(1, &o->texture);
    glBindTexture(GL_TEXTURE_2D, o->texture);
    boundTexture_ = o->texture;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &o->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, o->framebuffer);
    boundFramebuffer_ = o->framebuffer;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o->texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE ||
        glGetError() != GL_NO_ERROR) {
        log("texture: cannot create render target %dx%d", width, height);
        return nullptr;
    }
    // New storage has undefined contents. The scissor still belongs to the previous target and
    // would limit the clear, so it is off for this one call.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    o->width = width;
    o->height = height;
    // Returns to the target in use, with its viewport, transform and clip.
    bindTarget();
    return o;
}

// Works for render targets only, because ES 2 reads pixels from a framebuffer and a plain texture
// has none here.
bool GlesRenderer::readTexture(TextureObject& object, Image& out) {
    auto& o = static_cast<Object&>(object);
    if (!alive_ || !o.framebuffer) return false;
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, o.framebuffer);
    boundFramebuffer_ = o.framebuffer;
    // No flip: targets are drawn with the picture's top in GL's row 0, so the rows already arrive
    // top first.
    bool ok = readBound(0, 0, o.width, o.height, false, out);
    bindTarget();
    return ok;
}

// Replaces all pixels of an object of exactly the same size. The flush lets quads already batched
// still sample the old ones.
bool GlesRenderer::writeTexture(TextureObject& object, const Image& image) {
    auto& o = static_cast<Object&>(object);
    if (!alive_ || image.width != o.width || image.height != o.height) return false;
    flush();
    glBindTexture(GL_TEXTURE_2D, o.texture);
    boundTexture_ = o.texture;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.rgba.data());
    return glGetError() == GL_NO_ERROR;
}

// Name 0 is the default framebuffer of the context.
uint32_t GlesRenderer::frameFramebuffer() const {
    return frame_ == Frame::Own ? frameFbo_ : 0;
}

// GL counts rows from the bottom. Textures and the renderer's own frame are stored with the top in
// row 0, but the default framebuffer is shown as it is, so there y must be turned round.
bool GlesRenderer::targetFlipped() const {
    return !top().texture && frame_ == Frame::Default;
}

// The frame is drawn on inside the game area, so its corner is added; a texture is drawn on from
// its own corner.
void GlesRenderer::targetOrigin(int& x, int& y) const {
    x = top().texture ? 0 : area_.x;
    y = top().texture ? 0 : area_.y;
}

void GlesRenderer::applyTarget() {
    bindTarget();
}

// Brings GL in line with top(): framebuffer, viewport, transform, then clip. Called after the
// target has changed as well as after another framebuffer was bound for a while.
void GlesRenderer::bindTarget() {
    if (!ok_) return;
    // Must precede every change below: the batch was made for the framebuffer, viewport and
    // transform still set in GL.
    flush();
    GLuint fbo = frameFramebuffer();
    if (Texture* t = top().texture.get()) {
        Object* o = objectOf(t);
        fbo = o ? o->framebuffer : 0;
    }
    if (fbo != boundFramebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        boundFramebuffer_ = fbo;
    }
    int ox, oy;
    targetOrigin(ox, oy);
    const int w = top().width, h = top().height;
    const bool flipped = targetFlipped();
    const int framebufferH = top().texture ? h : area_.frameHeight;
    // GL wants the lower edge. In a flipped frame 1000 high, a target 800 high that starts 50 from
    // the top gets 1000 - 50 - 800 = 150.
    glViewport(ox, flipped ? framebufferH - oy - h : oy, w, h);
    // Maps x from 0..w to -1..1. For y, flipped sends 0 to 1, the top of clip space, and h to -1;
    // otherwise 0 goes to -1 and h to 1.
    if (flipped) {
        glUniform4f(uTransform_, 2.0f / float(w), -2.0f / float(h), -1.0f, 1.0f);
    } else {
        glUniform4f(uTransform_, 2.0f / float(w), 2.0f / float(h), -1.0f, -1.0f);
    }
    // The scissor is counted in the framebuffer's pixels, so a new target needs it set again.
    applyClip();
}

void GlesRenderer::applyClip() {
    if (!ok_) return;
    // Batched quads belong under the old scissor.
    flush();
    int x = 0, y = 0, w = top().width, h = top().height;
    clipPixels(x, y, w, h);
    // Within the target (a clip may reach past it).
    int x1 = std::min(x + w, top().width), y1 = std::min(y + h, top().height);
    // The far edge was taken before the start is moved, so a clip from -10 with width 50 ends at
    // 40 and becomes 0 with width 40. An empty overlap gives 0, as glScissor refuses negative
    // sizes.
    x = std::clamp(x, 0, top().width);
    y = std::clamp(y, 0, top().height);
    w = std::max(0, x1 - x);
    h = std::max(0, y1 - y);
    int ox, oy;
    targetOrigin(ox, oy);
    const int framebufferH = top().texture ? top().height : area_.frameHeight;
    if (targetFlipped()) {
        glScissor(ox + x, framebufferH - (oy + y + h), w, h);
    } else {
        glScissor(ox + x, oy + y, w, h);
    }
}

// Starts the counters and the target stack afresh, clears the whole frame and then paints the
// bands outside the game area. Drawing left over from before is dropped, not drawn.
void GlesRenderer::beginFrame(Color4B color) {
    stats_ = {};
    endRun();
    if (!ok_) return;
    vertices_.clear();
    indices_.clear();
    // Nothing but this renderer should touch the context, but a frame starts from what it
    // knows.
    setState();
    targets_.resize(1);
    targets_[0].clips.clear();
    bindTarget();
    // The whole frame in `color`, then the bands.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor but not the viewport, so with the scissor off it reaches the whole
    // frame and not just the game area.
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    Rect bands[2];
    const int count = area_.bands(bands);
    const Color4B c = GameArea::kBandColour;
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    for (int i = 0; i < count; ++i) {
        const Rect& b = bands[i];
        if (b.size.empty()) continue;
        int bx = int(b.minX()), by = int(b.minY()), bw = int(b.size.width), bh = int(b.size.height);
        // Each band is cleared through the scissor. On the default framebuffer its lower edge is
        // counted from the bottom, as in applyClip.
        glScissor(bx, frame_ == Frame::Default ? area_.frameHeight - by - bh : by, bw, bh);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The scissor still holds the last band; without this the game would draw into that band
    // alone.
    applyClip();
}

// Sets all the GL state flush relies on without setting it itself. The buffers are bound before
// the attribute pointers, because a pointer records the buffer bound at that moment.
void GlesRenderer::setState() {
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex),
                          reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // What is bound is unknown after outside calls; forgetting it makes the next flush and
    // bindTarget set it for real.
    boundTexture_ = boundFramebuffer_ = ~0u;
    blendSet_ = false;
}

// Opens or continues a batch; draws share one while texture, filter and blend stay the same and
// the vertices fit. The caller must push its vertices straight afterwards: the returned index is
// where they begin.
uint16_t GlesRenderer::batchFor(uint32_t texture, Object* object, bool linear, BlendFunc blend,
                                int vertices) {
    if (!indices_.empty() &&
        (texture != batchTexture_ || !(blend == batchBlend_) || linear != batchLinear_ ||
         int(vertices_.size()) + vertices > kMaxBatchVertices)) {
        flush();
    }
    batchTexture_ = texture;
    batchObject_ = object;
    batchLinear_ = linear;
    batchBlend_ = blend;
    return uint16_t(vertices_.size());
}

// Corners run left to right, then top to bottom in the texture: (s0,t0), (s1,t0), (s0,t1),
// (s1,t1). The two triangles share the edge 1-2; with 8 vertices present the indices are 8, 9, 10,
// 10, 9, 11.
void GlesRenderer::pushQuad(const float (&x)[4], const float (&y)[4], float s0, float t0, float s1,
                            float t1, Color4B c) {
    const uint16_t first = uint16_t(vertices_.size());
    vertices_.push_back({x[0], y[0], s0, t0, c.r, c.g, c.b, c.a});
    vertices_.push_back({x[1], y[1], s1, t0, c.r, c.g, c.b, c.a});
    vertices_.push_back({x[2], y[2], s0, t1, c.r, c.g, c.b, c.a});
    vertices_.push_back({x[3], y[3], s1, t1, c.r, c.g, c.b, c.a});
    const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    for (uint16_t i : quad) indices_.push_back(uint16_t(first + i));
}

// Sends the batch as one draw call into whatever framebuffer is bound. Anything that changes
// target, clip or pixels has to call it first.
void GlesRenderer::flush() {
    if (indices_.empty()) return;
    if (!ok_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (batchTexture_ != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
        boundTexture_ = batchTexture_;
    }
    // GL keeps the filter with the texture, so it is changed only when it differs and after the
    // bind above. The white and frame textures pass no object and stay at GL_NEAREST.
    if (batchObject_ && batchObject_->linear != batchLinear_) {
        const GLint filter = batchLinear_ ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        batchObject_->linear = batchLinear_;
    }
    if (!blendSet_ || !(batchBlend_ == boundBlend_)) {
        GlBlend b = glBlendOf(batchBlend_);
        glBlendFuncSeparate(b.srcRgb, b.dstRgb, b.srcAlpha, b.dstAlpha);
        boundBlend_ = batchBlend_;
        blendSet_ = true;
    }
    // glBufferData gives the buffer new storage, so the driver need not wait for a draw that still
    // reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint16_t)),
                 indices_.data(), GL_STREAM_DRAW);
    // With an index buffer bound the last argument is an offset, so null means its start.
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

// Also waits until GL has carried out everything, where flush merely hands it over.
void GlesRenderer::finish() {
    flush();
    if (ok_) glFinish();
}

// Culls what cannot show, finds the texels, then picks one of three ways to place the quad:
// unscaled, scaled upright, or anything else. They differ in rounding and filter.
void GlesRenderer::drawTexture(Texture* texture, const Rect& src, Size sizePoints,
                               const AffineTransform& m, Color4B tint, BlendFunc blend, bool flipX,
                               bool flipY) {
    const float w = sizePoints.width, h = sizePoints.height;
    // Written as !(w > 0) so that NaN is refused along with zero and negative sizes. The blend
    // Zero, One leaves the destination as it is, so it is culled too.
    if (!ok_ || !texture || texture->empty() || !(w > 0) || !(h > 0) || !(src.size.width > 0) ||
        !(src.size.height > 0) || (tint.a == 0 && glBlendOf(blend).zeroAlphaInvisible) ||
        blend == BlendFunc{BlendFactor::Zero, BlendFactor::One}) {
        ++stats_.culled;
        return;
    }
    const Placement p = place(w, h, m, flipX, flipY);
    if (!shows(p)) {
        ++stats_.culled;
        return;
    }
    Object* obj = objectOf(texture);
    if (!obj) {
        ++stats_.culled;
        return;
    }
    // Tells the target's texture that its contents change, here and in the other drawing calls.
    if (top().texture) top().texture->markDrawnInto();
    noteDraw(texture, blend);
    // The texel rectangle of the GPU texture (which may hold the picture at another size), on
    // whole texels as the SDL form takes it.
    const float kx = float(obj->width) / float(texture->pixelWidth());
    const float ky = float(obj->height) / float(texture->pixelHeight());
    // If the GPU texture has half the picture's size, a source from 10 to 31 runs from 5 to 15.5,
    // rounded to 16: sx0 is 5 and sw is 11.
    const int sx0 = int(std::lround(src.minX() * kx)), sy0 = int(std::lround(src.minY() * ky));
    // Rounds the two edges and not the width, so that neighbouring source rectangles meet. A
    // sliver that rounds to nothing still takes one texel.
    const int sw = std::max(1, int(std::lround(src.maxX() * kx)) - sx0);
    const int sh = std::max(1, int(std::lround(src.maxY() * ky)) - sy0);
    const float s0 = float(sx0) / float(obj->width), s1 = float(sx0 + sw) / float(obj->width);
    const float t0 = float(sy0) / float(obj->height), t1 = float(sy0 + sh) / float(obj->height);

    const bool upright = p.uy == 0 && p.vx == 0 && p.ux > 0 && p.vy > 0;
    if (upright && std::fabs((p.x1 - p.x0) - float(sw)) <= 0.5f &&
        std::fabs((p.y1 - p.y0) - float(sh)) <= 0.5f) {
        // The picture unscaled: texel for texel on whole pixels.
        batchFor(obj->texture, obj, false, blend, 4);
        // The size comes from the texels: where p.x1 - p.x0 is 100.4 and sw is 100, the quad is
        // exactly 100 wide and begins at the rounded p.x0.
        const float x = std::round(p.x0), y = std::round(p.y0);
        const float xs[4] = {x, x + float(sw), x, x + float(sw)};
        const float ys[4] = {y, y, y + float(sh), y + float(sh)};
        pushQuad(xs, ys, s0, t0, s1, t1, tint);
        return;
    }
    if (upright) {
        // Scaled: sampled linearly, on whole pixels as the SDL form's copies are.
        batchFor(obj->texture, obj, true, blend, 4);
        // Start and size are cut separately: from 10.7 to 20.9 the start is 10 and the width 10.2
        // becomes 10, giving 10 to 20.
        const float x0 = std::trunc(p.x0), y0 = std::trunc(p.y0);
        const float x1 = x0 + std::trunc(p.x1 - p.x0), y1 = y0 + std::trunc(p.y1 - p.y0);
        const float xs[4] = {x0, x1, x0, x1};
        const float ys[4] = {y0, y0, y1, y1};
        pushQuad(xs, ys, s0, t0, s1, t1, tint);
        return;
    }
    // Rotated, mirrored or skewed: nearest sampling, as the SDL form's rotated copies and
    // geometry have it (and cheaper on a phone's GPU too).
    batchFor(obj->texture, obj, false, blend, 4);
    const float xs[4] = {p.ox, p.ox + p.Ux, p.ox + p.Vx, p.ox + p.Ux + p.Vx};
    const float ys[4] = {p.oy, p.oy + p.Uy, p.oy + p.Vy, p.oy + p.Uy + p.Vy};
    pushQuad(xs, ys, s0, t0, s1, t1, tint);
}

// A quad of the white texel tinted with `color`. It batches with other fills of the same blend,
// not with textured draws.
void GlesRenderer::fillRect(Size size, const AffineTransform& m, Color4B color, BlendFunc blend) {
    if (!ok_ || !(size.width > 0) || !(size.height > 0) ||
        (color.a == 0 && glBlendOf(blend).zeroAlphaInvisible)) {
        ++stats_.culled;
        return;
    }
    const Placement p = place(size.width, size.height, m, false, false);
    if (!shows(p)) {
        ++stats_.culled;
        return;
    }
    if (top().texture) top().texture->markDrawnInto();
    ++stats_.fills;
    noteDraw(nullptr, blend);
    batchFor(white_, nullptr, false, blend, 4);
    if (p.Uy == 0 && p.Vx == 0) {
        // On whole pixels, as the SDL form's rectangle fills are.
        const float x0 = std::trunc(p.x0), y0 = std::trunc(p.y0);
        const float x1 = x0 + std::trunc(p.x1 - p.x0), y1 = y0 + std::trunc(p.y1 - p.y0);
        const float xs[4] = {x0, x1, x0, x1};
        const float ys[4] = {y0, y0, y1, y1};
        // All corners sample the middle of the one white texel.
        pushQuad(xs, ys, 0.5f, 0.5f, 0.5f, 0.5f, color);
        return;
    }
    const float xs[4] = {p.ox, p.ox + p.Ux, p.ox + p.Vx, p.ox + p.Ux + p.Vx};
    const float ys[4] = {p.oy, p.oy + p.Uy, p.oy + p.Vy, p.oy + p.Uy + p.Vy};
    pushQuad(xs, ys, 0.5f, 0.5f, 0.5f, 0.5f, color);
}

// Takes separate triangles, three vertices each, with y up; a null texture means plain colours.
// They are culled as a whole, by the box round all vertices.
void GlesRenderer::drawTriangles(Texture* texture, const Vertex* in, int count, BlendFunc blend) {
    if (!ok_ || !in || count < 3) return;
    // An incomplete last triangle is dropped: 8 vertices draw as 6.
    count -= count % 3;
    GLuint name = white_;
    Object* obj = nullptr;
    if (texture) {
        obj = objectOf(texture);
        if (!obj) {
            ++stats_.culled;
            return;
        }
        name = obj->texture;
    }
    // Turns y round: in a target 600 high, y 150 becomes 450.
    const float H = float(top().height);
    const bool invisibleAtZero = glBlendOf(blend).zeroAlphaInvisible;
    Placement box;
    box.x0 = box.x1 = in[0].position.x;
    box.y0 = box.y1 = H - in[0].position.y;
    bool anyVisible = false;
    for (int i = 0; i < count; ++i) {
        const float x = in[i].position.x, y = H - in[i].position.y;
        // One infinite or NaN position drops the whole call, since no box could be formed for the
        // test below.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            ++stats_.culled;
            return;
        }
        box.x0 = std::min(box.x0, x);
        box.x1 = std::max(box.x1, x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
        // One vertex with alpha is enough to show something; all at zero is invisible only under
        // blends that say so.
        anyVisible = anyVisible || in[i].color.a != 0 || !invisibleAtZero;
    }
    if (!anyVisible || !shows(box)) {
        ++stats_.culled;
        return;
    }
    if (top().texture) top().texture->markDrawnInto();
    noteDraw(texture, blend);
    // In pieces of whole triangles that fit a batch.
    constexpr int kPiece = kMaxBatchVertices / 3 * 3;
    for (int start = 0; start < count; start += kPiece) {
        // 69999 vertices go as 65535 and then 4464, and no triangle is split between pieces.
        const int n = std::min(kPiece, count - start);
        const uint16_t first = batchFor(name, obj, false, blend, n);
        for (int i = 0; i < n; ++i) {
            const Vertex& v = in[start + i];
            vertices_.push_back({v.position.x, H - v.position.y, v.texCoord.x, v.texCoord.y,
                                 v.color.r, v.color.g, v.color.b, v.color.a});
            indices_.push_back(uint16_t(first + i));
        }
    }
}

// Flushes first so that what was batched before is drawn before, and then covered by, the clear.
void GlesRenderer::clear(Color4B color) {
    if (!ok_) return;
    flush();
    endRun();
    if (top().texture) top().texture->markDrawnInto();
    // The scissor holds the clear to the visible part of the target.
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Reads the framebuffer that is bound now, so callers flush and bind beforehand. `out` changes
// only on success.
bool GlesRenderer::readBound(int x, int y, int w, int h, bool flip, Image& out) {
    Image img(w, h);
    // Rows of w * 4 bytes are multiples of 4, so GL adds no padding and the image's buffer fits
    // exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        log("renderer: cannot read pixels: GL error 0x%x", unsigned(e));
        return false;
    }
    if (flip) {
        const size_t row = size_t(w) * 4;
        // Swaps rows from the outside in: for 5 rows, 0 with 4 and 1 with 3, while row 2 stays.
        for (int r = 0; r < h / 2; ++r) {
            std::swap_ranges(img.rgba.begin() + ptrdiff_t(size_t(r) * row),
                             img.rgba.begin() + ptrdiff_t(size_t(r + 1) * row),
                             img.rgba.begin() + ptrdiff_t(size_t(h - 1 - r) * row));
        }
    }
    out = std::move(img);
    return true;
}

// x and y count from the target's top left corner. `out` is emptied first, so a failure leaves no
// old picture in it.
bool GlesRenderer::readPixels(int x, int y, int w, int h, Image& out) {
    out = {};
    if (!ok_ || w <= 0 || h <= 0) return false;
    flush();
    int ox, oy;
    targetOrigin(ox, oy);
    const bool flipped = targetFlipped();
    const int framebufferH = top().texture ? top().height : area_.frameHeight;
    // In a flipped frame 1000 high with oy 50, rows 100 to 299 are read from GL row 1000 - (50 +
    // 100 + 200) = 650 upwards, and then turned top first.
    return readBound(ox + x, flipped ? framebufferH - (oy + y + h) : oy + y, w, h, flipped, out);
}

// Reads the whole frame, bands included, whatever target is in use, and then returns to that
// target.
bool GlesRenderer::readFrame(Image& out) {
    if (!ok_) return false;
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFramebuffer());
    boundFramebuffer_ = frameFramebuffer();
    bool ok = readBound(0, 0, area_.frameWidth, area_.frameHeight, frame_ == Frame::Default, out);
    bindTarget();
    return ok;
}

// Draws the frame texture as one quad over the default framebuffer, as ES 2 has no framebuffer
// blit. Does nothing for Frame::Default, where the frame is there already.
void GlesRenderer::copyFrameToDefault(int width, int height) {
    if (!ok_ || frame_ != Frame::Own) return;
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    boundFramebuffer_ = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // The flipped transform puts the frame's row 0, its top, at the top of the window.
    glUniform4f(uTransform_, 2.0f / float(width), -2.0f / float(height), -1.0f, 1.0f);
    // Replacing, so that the frame's alpha does not mix it with old window contents.
    batchFor(frameTexture_, nullptr, false, BlendFunc::replace(), 4);
    const float w = float(width), h = float(height);
    const float xs[4] = {0, w, 0, w};
    const float ys[4] = {0, 0, h, h};
    pushQuad(xs, ys, 0, 0, 1, 1, {255, 255, 255, 255});
    // Must be drawn before the scissor is on again, as that still holds the clip of the previous
    // target.
    flush();
    glEnable(GL_SCISSOR_TEST);
    // Restores framebuffer, viewport, transform and scissor, all of which this copy changed.
    bindTarget();
}

}  // namespace eng
