// Drawing on SDL2's renderer; see SdlRenderer.h.
#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/DrawRecording.h"
#include "engine/res/Texture.h"

namespace eng {

namespace {

// The SDL blend mode that draws `f` exactly (or as the straight-alpha reading of it); false
// when there is none.
bool sdlModeFor(BlendFunc f, SDL_BlendMode& out) {
    using F = BlendFactor;
    if (f == BlendFunc::normal() || f == BlendFunc{F::One, F::OneMinusSrcAlpha}) {
        out = SDL_BLENDMODE_BLEND;
    } else if (f == BlendFunc::additive() || f == BlendFunc{F::One, F::One}) {
        out = SDL_BLENDMODE_ADD;
    } else if (f == BlendFunc::replace()) {
        out = SDL_BLENDMODE_NONE;
    } else if (f == BlendFunc{F::DstColor, F::Zero} || f == BlendFunc{F::Zero, F::SrcColor}) {
        out = SDL_BLENDMODE_MOD;
    } else {
        return false;
    }
    return true;
}

// The SDL mode nearest to `f`, for paths that cannot composite on the CPU.
SDL_BlendMode nearestMode(BlendFunc f) {
    SDL_BlendMode m;
    if (sdlModeFor(f, m)) return m;
    if (f.dst == BlendFactor::One) return SDL_BLENDMODE_ADD;
    if (f.dst == BlendFactor::Zero && f.src == BlendFactor::One) return SDL_BLENDMODE_NONE;
    return SDL_BLENDMODE_BLEND;
}

// True when a source with alpha zero leaves the destination as it is under `mode`.
bool zeroAlphaIsInvisible(SDL_BlendMode mode) {
    return mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_ADD;
}

// The weight a blend factor gives, for channel `c` (0-2 colour, 3 alpha); s and d in 0-1.
inline int factorValue(BlendFactor f, const int* s, const int* d, int c) {
    switch (f) {
        case BlendFactor::Zero:
            return 0;
        case BlendFactor::One:
            return 255;
        case BlendFactor::SrcAlpha:
            return s[3];
        case BlendFactor::OneMinusSrcAlpha:
            return 255 - s[3];
        case BlendFactor::DstAlpha:
            return d[3];
        case BlendFactor::OneMinusDstAlpha:
            return 255 - d[3];
        case BlendFactor::SrcColor:
            return s[c];
        case BlendFactor::OneMinusSrcColor:
            return 255 - s[c];
        case BlendFactor::DstColor:
            return d[c];
        case BlendFactor::OneMinusDstColor:
            return 255 - d[c];
    }
    return 0;
}

// a * b / 255, rounded, for a and b in 0-255.
inline int mul255(int a, int b) {
    int t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

SDL_FRect toSdl(const Rect& r) {
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

using Call = DrawRecording::Call;

void recordCopy(DrawRecording* rec, Call::Kind kind, SDL_Texture* tex, SDL_BlendMode mode,
                Color4B tint, const SDL_Rect& src, const SDL_FRect& dst, double angle = 0,
                int flip = 0, bool cpuBlend = false, bool linear = false) {
    if (!rec) return;
    Call c;
    c.kind = kind;
    c.texture = tex;
    c.blendMode = int(mode);
    c.color = tint;
    c.rect[0] = src.x;
    c.rect[1] = src.y;
    c.rect[2] = src.w;
    c.rect[3] = src.h;
    c.dst[0] = dst.x;
    c.dst[1] = dst.y;
    c.dst[2] = dst.w;
    c.dst[3] = dst.h;
    c.angle = angle;
    c.flip = flip;
    c.cpuBlend = cpuBlend;
    c.linear = linear;
    rec->calls.push_back(c);
}

void recordFill(DrawRecording* rec, SDL_BlendMode mode, Color4B color, const SDL_FRect& r) {
    if (!rec) return;
    Call c;
    c.kind = Call::Kind::Fill;
    c.blendMode = int(mode);
    c.color = color;
    c.dst[0] = r.x;
    c.dst[1] = r.y;
    c.dst[2] = r.w;
    c.dst[3] = r.h;
    rec->calls.push_back(c);
}

// SDL 2.26's software renderer reads outside the picture it draws from when it fills a large
// textured triangle: a full-window radial wipe on a 720 x 1280 frame (or 1080 x 1920) crashes
// it inside SDL_RenderGeometry. Triangles therefore go to SDL in pieces, none of whose edges is
// longer than this many pixels; SDL's fill rule gives the pieces exactly the pixels of the whole.
constexpr float kLongestTriangleEdge = 256;
// Halvings of one triangle at most (a finite triangle on any accepted frame needs far fewer).
constexpr int kMostHalvings = 32;

SDL_Vertex midway(const SDL_Vertex& p, const SDL_Vertex& q) {
    auto half = [](Uint8 a, Uint8 b) { return Uint8((int(a) + int(b) + 1) / 2); };
    return {{(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2},
            {half(p.color.r, q.color.r), half(p.color.g, q.color.g), half(p.color.b, q.color.b),
             half(p.color.a, q.color.a)},
            {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2}};
}

float squaredLength(const SDL_Vertex& p, const SDL_Vertex& q) {
    float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
    return dx * dx + dy * dy;
}

// Appends triangle (a, b, c) to `out`, halved across its longest edge until no edge is longer
// than kLongestTriangleEdge.
void appendInPieces(std::vector<SDL_Vertex>& out, const SDL_Vertex& a, const SDL_Vertex& b,
                    const SDL_Vertex& c, int halvings = 0) {
    float ab = squaredLength(a, b), bc = squaredLength(b, c), ca = squaredLength(c, a);
    float longest = std::max({ab, bc, ca});
    if (!(longest > kLongestTriangleEdge * kLongestTriangleEdge) || halvings >= kMostHalvings) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (longest == ab) {
        SDL_Vertex m = midway(a, b);
        appendInPieces(out, a, m, c, halvings + 1);
        appendInPieces(out, m, b, c, halvings + 1);
    } else if (longest == bc) {
        SDL_Vertex m = midway(b, c);
        appendInPieces(out, a, b, m, halvings + 1);
        appendInPieces(out, a, m, c, halvings + 1);
    } else {
        SDL_Vertex m = midway(c, a);
        appendInPieces(out, a, b, m, halvings + 1);
        appendInPieces(out, m, b, c, halvings + 1);
    }
}

// `count` vertices, or, with `indices`, `count` indices into `v`.
void recordGeometry(DrawRecording* rec, SDL_Texture* tex, SDL_BlendMode mode, Color4B tint,
                    const SDL_Vertex* v, int count, const int* indices = nullptr) {
    if (!rec) return;
    Call c;
    c.kind = Call::Kind::Geometry;
    c.texture = tex;
    c.blendMode = int(mode);
    c.color = tint;
    c.firstVertex = int(rec->vertices.size());
    c.vertexCount = count;
    for (int i = 0; i < count; ++i) {
        const SDL_Vertex& s = v[indices ? indices[i] : i];
        rec->vertices.push_back({s.position.x, s.position.y, s.color.r, s.color.g, s.color.b,
                                 s.color.a, s.tex_coord.x, s.tex_coord.y});
    }
    rec->calls.push_back(c);
}

}  // namespace

struct SdlRenderer::Object final : TextureObject {
    ~Object() override {
        if (texture) SDL_DestroyTexture(texture);
    }
    SDL_Texture* texture = nullptr;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    int blendMode = -1;
    int linear = 0;  // SDL textures start with nearest sampling
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int width, int height)
    : Renderer(width, height), sdl_(renderer) {}

SdlRenderer::~SdlRenderer() {
    // The textures' SDL objects go before the renderer they belong to.
    Texture::releaseAllGpu();
    if (scratch_) SDL_DestroyTexture(scratch_);
}

SdlRenderer::Object* SdlRenderer::objectOf(Texture* texture) {
    return static_cast<Object*>(texture->gpuObject(*this));
}

SDL_Texture* SdlRenderer::sdlTexture(Texture* texture) {
    Object* o = texture ? objectOf(texture) : nullptr;
    return o ? o->texture : nullptr;
}

std::unique_ptr<TextureObject> SdlRenderer::createTexture(const Image& image) {
    // ARGB8888, the software surface's own format: the fastest blits.
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) {
        log("texture: cannot create %dx%d: %s", image.width, image.height, SDL_GetError());
        return nullptr;
    }
    auto o = std::make_unique<Object>();
    o->texture = t;
    o->width = image.width;
    o->height = image.height;
    writeTexture(*o, image);
    return o;
}

std::unique_ptr<TextureObject> SdlRenderer::createTarget(int width, int height) {
    SDL_Texture* t =
        SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        log("texture: cannot create render target %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    clearSdlTexture(t);
    auto o = std::make_unique<Object>();
    o->texture = t;
    o->width = width;
    o->height = height;
    return o;
}

bool SdlRenderer::readTexture(TextureObject& object, Image& out) {
    return readSdlTexture(static_cast<Object&>(object).texture, object.width, object.height, out);
}

bool SdlRenderer::writeTexture(TextureObject& object, const Image& image) {
    if (image.width != object.width || image.height != object.height) return false;
    std::vector<uint8_t> argb(image.rgba.size());
    SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                      image.width * 4, SDL_PIXELFORMAT_ARGB8888, argb.data(), image.width * 4);
    return SDL_UpdateTexture(static_cast<Object&>(object).texture, nullptr, argb.data(),
                             image.width * 4) == 0;
}

void SdlRenderer::applyTarget() {
    SDL_Texture* t = top().texture ? sdlTexture(top().texture.get()) : windowTexture_;
    SDL_SetRenderTarget(sdl_, t);
    if (recording_) {
        Call c;
        c.kind = Call::Kind::Target;
        c.texture = t;
        recording_->calls.push_back(c);
    }
    applyViewport();
    applyClip();
}

void SdlRenderer::applyViewport() {
    // A whole-frame window needs none: a target switch leaves the full target as viewport.
    if (top().texture || area_.isWholeFrame()) return;
    SDL_Rect r{area_.x, area_.y, area_.width, area_.height};
    SDL_RenderSetViewport(sdl_, &r);
    if (recording_) {
        Call c;
        c.kind = Call::Kind::Viewport;
        c.rect[0] = r.x;
        c.rect[1] = r.y;
        c.rect[2] = r.w;
        c.rect[3] = r.h;
        recording_->calls.push_back(c);
    }
}

void SdlRenderer::applyClip() {
    Call record;
    record.kind = Call::Kind::Clip;
    SDL_Rect r;
    if (!clipPixels(r.x, r.y, r.w, r.h)) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        if (recording_) {
            record.rect[2] = -1;
            recording_->calls.push_back(record);
        }
        return;
    }
    SDL_RenderSetClipRect(sdl_, &r);
    if (recording_) {
        record.rect[0] = r.x;
        record.rect[1] = r.y;
        record.rect[2] = r.w;
        record.rect[3] = r.h;
        recording_->calls.push_back(record);
    }
}

void SdlRenderer::recordClear(Color4B color) {
    if (!recording_) return;
    Call c;
    c.kind = Call::Kind::Clear;
    c.color = color;
    recording_->calls.push_back(c);
}

void SdlRenderer::beginFrame(Color4B color) {
    targets_.resize(1);
    targets_[0].clips.clear();
    applyTarget();
    // Clearing ignores the viewport: it clears the whole frame, and the bands are painted over
    // it with the viewport lifted for a moment.
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(sdl_);
    recordClear(color);
    clearedTarget(color);
    Rect bands[2];
    if (int count = area_.bands(bands); count > 0) {
        SDL_RenderSetViewport(sdl_, nullptr);
        SDL_RenderSetClipRect(sdl_, nullptr);
        const Color4B c = GameArea::kBandColour;
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
        if (recording_) {
            Call full;
            full.kind = Call::Kind::Viewport;
            full.rect[2] = -1;
            recording_->calls.push_back(full);
        }
        for (int i = 0; i < count; ++i) {
            if (bands[i].size.empty()) continue;
            SDL_FRect r = toSdl(bands[i]);
            SDL_RenderFillRectF(sdl_, &r);
            recordFill(recording_, SDL_BLENDMODE_NONE, c, r);
        }
        applyViewport();
        applyClip();
    }
    stats_ = {};
}

void SdlRenderer::setScaleMode(Object& st, bool linear) {
    if (st.linear == int(linear)) return;
    SDL_SetTextureScaleMode(st.texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    st.linear = int(linear);
}

bool SdlRenderer::setBlend(Object& st, int modeValue, Color4B tint) {
    SDL_BlendMode mode = SDL_BlendMode(modeValue);
    SDL_Texture* texture = st.texture;
    if (st.r != tint.r || st.g != tint.g || st.b != tint.b) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        st.r = tint.r;
        st.g = tint.g;
        st.b = tint.b;
    }
    if (st.a != tint.a) {
        SDL_SetTextureAlphaMod(texture, tint.a);
        st.a = tint.a;
    }
    if (st.blendMode != int(mode)) {
        if (SDL_SetTextureBlendMode(texture, mode) != 0) return false;
        st.blendMode = int(mode);
    }
    return true;
}

// A textured quad on its way to SDL: where it lands (see Renderer::Placement), what it shows
// and how it blends.
struct SdlRenderer::Quad {
    Placement at;
    Texture* texture = nullptr;
    Object* object = nullptr;
    Rect src;            // the part of the picture, in its pixels
    float w = 0, h = 0;  // the quad's size in node points
    Color4B tint;
    BlendFunc blend;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    bool sdlCan = true;  // whether an SDL blend mode draws `blend` (else the CPU composites it)
    // The source rectangle in the SDL texture's pixels (the SDL paths).
    SDL_Rect srcRect{0, 0, 0, 0};
};

enum class SdlRenderer::QuadPath {
    CpuBlend,     // a blend SDL lacks
    Copy,         // axis-aligned, unflipped: 1:1 or a linear stretch
    FlippedCopy,  // axis-aligned, mirrored
    RotatedCopy,  // a rotation of the (mirrored, scaled) picture
    Geometry,     // a skew: only triangles can draw it
};

void SdlRenderer::drawTexture(Texture* texture, const Rect& src, Size sizePoints,
                              const AffineTransform& m, Color4B tint, BlendFunc blend, bool flipX,
                              bool flipY) {
    Quad q;
    if (!placeQuad(texture, src, sizePoints, m, tint, blend, flipX, flipY, q)) {
        ++stats_.culled;
        return;
    }
    // The first picture drawn on a target cleared to opaque black blends with black alone.
    const bool overBlack = top().blank && top().clearedTo == Color4B{0, 0, 0, 255};
    touchTarget();
    noteDraw(texture, blend);
    const QuadPath path = pathFor(q);
    if (path != QuadPath::CpuBlend) prepareSdlQuad(q, overBlack);
    switch (path) {
        case QuadPath::CpuBlend:
            drawCpuBlendedQuad(q);
            break;
        case QuadPath::Copy:
            drawCopy(q);
            break;
        case QuadPath::FlippedCopy:
            drawFlippedCopy(q);
            break;
        case QuadPath::RotatedCopy:
            drawRotatedCopy(q);
            break;
        case QuadPath::Geometry:
            drawQuadGeometry(q);
            break;
    }
}

bool SdlRenderer::placeQuad(Texture* texture, const Rect& src, Size sizePoints,
                            const AffineTransform& m, Color4B tint, BlendFunc blend, bool flipX,
                            bool flipY, Quad& q) {
    q.w = sizePoints.width;
    q.h = sizePoints.height;
    q.sdlCan = sdlModeFor(blend, q.mode);
    if (!texture || texture->empty() || !(q.w > 0) || !(q.h > 0) || !(src.size.width > 0) ||
        !(src.size.height > 0) || (tint.a == 0 && q.sdlCan && zeroAlphaIsInvisible(q.mode)) ||
        blend == BlendFunc{BlendFactor::Zero, BlendFactor::One}) {
        return false;
    }
    q.at = place(q.w, q.h, m, flipX, flipY);
    if (!shows(q.at)) return false;
    q.object = objectOf(texture);
    if (!q.object) return false;
    q.texture = texture;
    q.src = src;
    q.tint = tint;
    q.blend = blend;
    return true;
}

SdlRenderer::QuadPath SdlRenderer::pathFor(const Quad& q) const {
    if (!q.sdlCan) return QuadPath::CpuBlend;
    const Placement& p = q.at;
    if (p.uy == 0 && p.vx == 0) {
        return p.ux > 0 && p.vy > 0 ? QuadPath::Copy : QuadPath::FlippedCopy;
    }
    float lu = std::sqrt(p.Ux * p.Ux + p.Uy * p.Uy), lv = std::sqrt(p.Vx * p.Vx + p.Vy * p.Vy);
    float dot = p.Ux * p.Vx + p.Uy * p.Vy;
    bool orthogonal = std::fabs(dot) <= 1e-4f * lu * lv && lu > 0 && lv > 0;
    return orthogonal ? QuadPath::RotatedCopy : QuadPath::Geometry;
}

void SdlRenderer::prepareSdlQuad(Quad& q, bool overBlack) {
    // An opaque picture at full opacity covers what is under it: copying is the same, and
    // cheaper than blending.
    if (q.mode == SDL_BLENDMODE_BLEND && q.tint.a == 255 && q.texture->isOpaque()) {
        q.mode = SDL_BLENDMODE_NONE;
    } else if (q.mode == SDL_BLENDMODE_BLEND && overBlack && q.texture->isOpaque()) {
        // Over black, an opaque picture at opacity a shows its colours times a: a copy tinted
        // that much darker (a faint full-window background costs a plain copy, not a blend).
        auto darker = [a = q.tint.a](uint8_t c) { return uint8_t((int(c) * a + 127) / 255); };
        q.tint = {darker(q.tint.r), darker(q.tint.g), darker(q.tint.b), 255};
        q.mode = SDL_BLENDMODE_NONE;
    }
    // Texture rects are in the picture's pixels; the SDL texture may hold it at another size.
    float kx = float(q.object->width) / float(q.texture->pixelWidth());
    float ky = float(q.object->height) / float(q.texture->pixelHeight());
    int sx0 = int(std::lround(q.src.minX() * kx)), sy0 = int(std::lround(q.src.minY() * ky));
    int sx1 = int(std::lround(q.src.maxX() * kx)), sy1 = int(std::lround(q.src.maxY() * ky));
    q.srcRect = {sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
}

void SdlRenderer::drawCpuBlendedQuad(const Quad& q) {
    const Placement& p = q.at;
    // Picture pixel (px, py) to SDL pixels.
    float sx = q.w / q.src.size.width, sy = q.h / q.src.size.height;
    AffineTransform a{p.ux * sx, p.uy * sx, p.vx * sy, p.vy * sy, 0, 0};
    a.tx = p.ox - (a.a * q.src.origin.x + a.c * q.src.origin.y);
    a.ty = p.oy - (a.b * q.src.origin.x + a.d * q.src.origin.y);
    cpuBlendQuad(q.texture, q.src, a, q.tint, q.blend);
}

void SdlRenderer::drawCopy(const Quad& q) {
    Object& obj = *q.object;
    setBlend(obj, q.mode, q.tint);
    const Placement& p = q.at;
    SDL_FRect dst{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
    // Within half a pixel of the texture's own size it is drawn 1:1 on whole pixels: SDL then
    // blits without scaling. Half a pixel itself counts: a picture held at round(437.5) = 438
    // pixels for a 437.5-point size is that picture unscaled.
    bool unscaled = std::fabs(dst.w - float(q.srcRect.w)) <= 0.5f &&
                    std::fabs(dst.h - float(q.srcRect.h)) <= 0.5f;
    if (unscaled) {
        dst = {std::round(dst.x), std::round(dst.y), float(q.srcRect.w), float(q.srcRect.h)};
    } else {
        // SDL's linear stretch is both smoother and about twice as fast as its nearest scaled
        // blit; rotation stays nearest, where linear costs three times as much.
        setScaleMode(obj, true);
    }
    SDL_RenderCopyF(sdl_, obj.texture, &q.srcRect, &dst);
    recordCopy(recording_, Call::Kind::Copy, obj.texture, q.mode, q.tint, q.srcRect, dst, 0, 0,
               false, obj.linear != 0);
    ++stats_.copies;
}

void SdlRenderer::drawFlippedCopy(const Quad& q) {
    Object& obj = *q.object;
    setBlend(obj, q.mode, q.tint);
    const Placement& p = q.at;
    SDL_FRect dst{p.x0, p.y0, p.x1 - p.x0, p.y1 - p.y0};
    int flip = (p.ux < 0 ? SDL_FLIP_HORIZONTAL : 0) | (p.vy < 0 ? SDL_FLIP_VERTICAL : 0);
    setScaleMode(obj, false);
    SDL_RenderCopyExF(sdl_, obj.texture, &q.srcRect, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
    recordCopy(recording_, Call::Kind::CopyEx, obj.texture, q.mode, q.tint, q.srcRect, dst, 0.0,
               flip);
    ++stats_.copiesEx;
}

void SdlRenderer::drawRotatedCopy(const Quad& q) {
    Object& obj = *q.object;
    setBlend(obj, q.mode, q.tint);
    const Placement& p = q.at;
    // A rotation of the (possibly mirrored, scaled) picture about its centre.
    float lu = std::sqrt(p.Ux * p.Ux + p.Uy * p.Uy), lv = std::sqrt(p.Vx * p.Vx + p.Vy * p.Vy);
    bool mirrored = p.Ux * p.Vy - p.Uy * p.Vx < 0;
    double angle = mirrored ? std::atan2(-p.Uy, -p.Ux) : std::atan2(p.Uy, p.Ux);
    float cx = p.ox + (p.Ux + p.Vx) * 0.5f, cy = p.oy + (p.Uy + p.Vy) * 0.5f;
    SDL_FRect dst{cx - lu * 0.5f, cy - lv * 0.5f, lu, lv};
    double degrees = double(radiansToDegrees(float(angle)));
    int flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    setScaleMode(obj, false);
    SDL_RenderCopyExF(sdl_, obj.texture, &q.srcRect, &dst, degrees, nullptr,
                      SDL_RendererFlip(flip));
    recordCopy(recording_, Call::Kind::CopyEx, obj.texture, q.mode, q.tint, q.srcRect, dst, degrees,
               flip);
    ++stats_.copiesEx;
}

void SdlRenderer::drawQuadGeometry(const Quad& q) {
    const Placement& p = q.at;
    float tw = float(q.texture->pixelWidth()), th = float(q.texture->pixelHeight());
    float s0 = q.src.minX() / tw, s1 = q.src.maxX() / tw;
    float t0 = q.src.minY() / th, t1 = q.src.maxY() / th;
    SDL_Color c{q.tint.r, q.tint.g, q.tint.b, q.tint.a};
    // The geometry path takes its tint from the vertices.
    setBlend(*q.object, q.mode, {255, 255, 255, 255});
    SDL_Vertex v[4] = {
        {{p.ox, p.oy}, c, {s0, t0}},
        {{p.ox + p.Ux, p.oy + p.Uy}, c, {s1, t0}},
        {{p.ox + p.Vx, p.oy + p.Vy}, c, {s0, t1}},
        {{p.ox + p.Ux + p.Vx, p.oy + p.Uy + p.Vy}, c, {s1, t1}},
    };
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderGeometry(q.object->texture, q.mode, {255, 255, 255, 255}, v, 6, kIndices);
    ++stats_.geometry;
}

void SdlRenderer::fillRect(Size size, const AffineTransform& m, Color4B color, BlendFunc blend) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    bool sdlCan = sdlModeFor(blend, mode);
    if (!(size.width > 0) || !(size.height > 0) ||
        (color.a == 0 && sdlCan && zeroAlphaIsInvisible(mode))) {
        ++stats_.culled;
        return;
    }
    float w = size.width, h = size.height;
    const Placement p = place(w, h, m, false, false);
    if (!shows(p)) {
        ++stats_.culled;
        return;
    }
    const float ox = p.ox, oy = p.oy, ux = p.Ux, uy = p.Uy, vx = p.Vx, vy = p.Vy;
    const float x0 = p.x0, y0 = p.y0, x1 = p.x1, y1 = p.y1;
    touchTarget();
    ++stats_.fills;
    noteDraw(nullptr, blend);
    if (!sdlCan) {
        AffineTransform a{ux / w, uy / w, vx / h, vy / h, ox, oy};
        cpuBlendQuad(nullptr, Rect{0, 0, w, h}, a, color, blend);
        return;
    }
    if (uy == 0 && vx == 0) {
        SDL_SetRenderDrawBlendMode(sdl_, mode);
        SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
        SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderFillRectF(sdl_, &r);
        recordFill(recording_, mode, color, r);
        return;
    }
    SDL_SetRenderDrawBlendMode(sdl_, mode);
    SDL_Color c{color.r, color.g, color.b, color.a};
    SDL_Vertex v[4] = {
        {{ox, oy}, c, {0, 0}},
        {{ox + ux, oy + uy}, c, {0, 0}},
        {{ox + vx, oy + vy}, c, {0, 0}},
        {{ox + ux + vx, oy + uy + vy}, c, {0, 0}},
    };
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderGeometry(nullptr, mode, color, v, 6, kIndices);
}

void SdlRenderer::drawTriangles(Texture* texture, const Vertex* vertices, int count,
                                BlendFunc blend) {
    if (!vertices || count < 3) return;
    count -= count % 3;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!sdlModeFor(blend, mode)) {
        logOnce("renderer-triangles-blend",
                "renderer: triangles cannot use blend (%d, %d); drawing the nearest SDL mode",
                int(blend.src), int(blend.dst));
        mode = nearestMode(blend);
    }
    Object* obj = texture ? objectOf(texture) : nullptr;
    SDL_Texture* tex = obj ? obj->texture : nullptr;
    if (texture) {
        if (!tex) {
            ++stats_.culled;
            return;
        }
    }
    const float H = float(top().height);
    scratchVertices_.resize(size_t(count));
    float x0 = vertices[0].position.x, x1 = x0;
    float y0 = H - vertices[0].position.y, y1 = y0;
    bool anyVisible = false;
    for (int i = 0; i < count; ++i) {
        const Vertex& in = vertices[i];
        SDL_Vertex& out = scratchVertices_[size_t(i)];
        out.position = {in.position.x, H - in.position.y};
        out.color = {in.color.r, in.color.g, in.color.b, in.color.a};
        out.tex_coord = {in.texCoord.x, in.texCoord.y};
        x0 = std::min(x0, out.position.x);
        x1 = std::max(x1, out.position.x);
        y0 = std::min(y0, out.position.y);
        y1 = std::max(y1, out.position.y);
        anyVisible = anyVisible || in.color.a != 0 || !zeroAlphaIsInvisible(mode);
        if (!std::isfinite(out.position.x) || !std::isfinite(out.position.y)) {
            ++stats_.culled;
            return;
        }
    }
    Placement box;
    box.x0 = x0;
    box.y0 = y0;
    box.x1 = x1;
    box.y1 = y1;
    if (!anyVisible || !shows(box)) {
        ++stats_.culled;
        return;
    }
    touchTarget();
    noteDraw(texture, blend);
    if (obj) {
        setBlend(*obj, mode, {255, 255, 255, 255});
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, mode);
    }
    renderGeometry(tex, mode, {255, 255, 255, 255}, scratchVertices_.data(), count);
    ++stats_.geometry;
}

void SdlRenderer::renderGeometry(SDL_Texture* texture, int sdlBlendMode, Color4B tint,
                                 const SDL_Vertex* vertices, int count, const int* indices) {
    pieceVertices_.clear();
    for (int i = 0; i + 2 < count; i += 3) {
        auto at = [&](int k) -> const SDL_Vertex& { return vertices[indices ? indices[k] : k]; };
        appendInPieces(pieceVertices_, at(i), at(i + 1), at(i + 2));
    }
    int pieces = int(pieceVertices_.size());
    SDL_RenderGeometry(sdl_, texture, pieceVertices_.data(), pieces, nullptr, 0);
    recordGeometry(recording_, texture, SDL_BlendMode(sdlBlendMode), tint, pieceVertices_.data(),
                   pieces);
}

void SdlRenderer::clear(Color4B color) {
    endRun();
    touchTarget();
    SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
    if (top().clips.empty()) clearedTarget(color);
    // SDL clears the whole target whatever the viewport: a window with bands is filled instead.
    if (top().clips.empty() && (top().texture || area_.isWholeFrame())) {
        SDL_RenderClear(sdl_);
        recordClear(color);
        return;
    }
    Rect vis = visibleRect();
    if (vis.size.width <= 0 || vis.size.height <= 0) return;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_FRect r = toSdl(vis);
    SDL_RenderFillRectF(sdl_, &r);
    recordFill(recording_, SDL_BLENDMODE_NONE, color, r);
}

bool SdlRenderer::readPixels(int x, int y, int w, int h, Image& out) {
    out = {};
    if (w <= 0 || h <= 0) return false;
    Image img(w, h);
    if (!readRect(x, y, w, h, SDL_PIXELFORMAT_RGBA32, img.rgba.data())) return false;
    out = std::move(img);
    return true;
}

bool SdlRenderer::readRect(int x, int y, int w, int h, uint32_t format, uint8_t* out) {
    // SDL reads in the target's own pixels (not the viewport's), within the viewport.
    SDL_Rect r{x, y, w, h};
    if (!top().texture) {
        r.x += area_.x;
        r.y += area_.y;
    }
    if (SDL_RenderReadPixels(sdl_, &r, format, out, w * 4) != 0) {
        log("renderer: cannot read pixels: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlRenderer::readFrame(Image& out) {
    return readSdlTexture(windowTexture_, area_.frameWidth, area_.frameHeight, out);
}

void SdlRenderer::clearSdlTexture(SDL_Texture* texture) {
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, texture);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 0);
    SDL_RenderClear(sdl_);
    SDL_SetRenderTarget(sdl_, previous);
    applyViewport();
    applyClip();
}

bool SdlRenderer::readSdlTexture(SDL_Texture* texture, int w, int h, Image& out) {
    SDL_Texture* previous = SDL_GetRenderTarget(sdl_);
    SDL_SetRenderTarget(sdl_, texture);
    // All of it: the window's viewport stays on while the window is the target already.
    SDL_RenderSetViewport(sdl_, nullptr);
    Image img(w, h);
    bool ok =
        SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) == 0;
    SDL_SetRenderTarget(sdl_, previous);
    applyViewport();
    applyClip();
    if (!ok) {
        log("renderer: cannot read a render target or the frame: %s", SDL_GetError());
        return false;
    }
    out = std::move(img);
    return true;
}

void SdlRenderer::cpuBlendQuad(Texture* texture, const Rect& src, const AffineTransform& toSdl,
                               Color4B tint, BlendFunc blend) {
    const Image* pixels = texture ? texture->cpuPixels() : nullptr;
    if (texture && !pixels) return;
    ++stats_.cpuBlends;
    Rect box = intersect(toSdl.apply(src), visibleRect());
    int x0 = int(std::floor(box.minX())), y0 = int(std::floor(box.minY()));
    int x1 = int(std::ceil(box.maxX())), y1 = int(std::ceil(box.maxY()));
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, top().width);
    y1 = std::min(y1, top().height);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    // Read, blended and copied back in the targets' own format (bytes B, G, R, A), so that SDL
    // neither converts the pixels read nor the copy back.
    blendPixels_.resize(size_t(w) * size_t(h) * 4);
    if (!readRect(x0, y0, w, h, SDL_PIXELFORMAT_ARGB8888, blendPixels_.data())) return;
    endRun();

    // Each target pixel centre maps back into the picture; the mapping steps by (inv.a, inv.b)
    // along a row.
    AffineTransform inv = toSdl.inverted();
    const float sx0 = src.minX(), sx1 = src.maxX(), sy0 = src.minY(), sy1 = src.maxY();
    const int tint4[4] = {tint.b, tint.g, tint.r, tint.a};
    const bool maskByAlpha = blend == BlendFunc{BlendFactor::Zero, BlendFactor::SrcAlpha};
    const bool uprightMask = maskByAlpha && inv.b == 0 && inv.c == 0;
    if (uprightMask) {
        // The dark layer's hole as it is drawn, upright: the same pixels as the loop below
        // gives, a picture row per target row and only the alpha looked at (a fully opaque
        // source pixel leaves the destination as it is, a clear one clears it).
        for (int y = 0; y < h; ++y) {
            Vec2 p = inv.apply(Vec2{float(x0) + 0.5f, float(y0 + y) + 0.5f});
            if (p.y < sy0 || p.y >= sy1) continue;
            const uint8_t* row = nullptr;
            if (pixels) {
                int py = std::clamp(int(p.y), 0, pixels->height - 1);
                row = &pixels->rgba[size_t(py) * size_t(pixels->width) * 4];
            }
            uint8_t* dp = &blendPixels_[size_t(y) * size_t(w) * 4];
            for (int x = 0; x < w; ++x, p.x += inv.a, dp += 4) {
                if (p.x < sx0 || p.x >= sx1) continue;
                int a = tint.a;
                if (row) {
                    a = mul255(a, row[size_t(std::clamp(int(p.x), 0, pixels->width - 1)) * 4 + 3]);
                }
                if (a == 255) continue;
                if (a == 0) {
                    std::memset(dp, 0, 4);
                    continue;
                }
                for (int c = 0; c < 4; ++c) dp[c] = uint8_t(mul255(dp[c], a));
            }
        }
    }
    // Any other quad, pixel by pixel.
    for (int y = 0; y < h && !uprightMask; ++y) {
        Vec2 p = inv.apply(Vec2{float(x0) + 0.5f, float(y0 + y) + 0.5f});
        uint8_t* dp = &blendPixels_[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x, p.x += inv.a, p.y += inv.b, dp += 4) {
            if (p.x < sx0 || p.x >= sx1 || p.y < sy0 || p.y >= sy1) continue;
            int sc[4] = {tint4[0], tint4[1], tint4[2], tint4[3]};
            if (pixels) {
                int px = std::clamp(int(p.x), 0, pixels->width - 1);
                int py = std::clamp(int(p.y), 0, pixels->height - 1);
                const uint8_t* tp =
                    &pixels->rgba[(size_t(py) * size_t(pixels->width) + size_t(px)) * 4];
                // The picture's bytes are R, G, B, A.
                constexpr int kFrom[4] = {2, 1, 0, 3};
                for (int c = 0; c < 4; ++c) sc[c] = mul255(sc[c], tp[kFrom[c]]);
            }
            if (maskByAlpha) {
                // The dark layer's hole: the destination times the source alpha.
                for (int c = 0; c < 4; ++c) dp[c] = uint8_t(mul255(dp[c], sc[3]));
                continue;
            }
            const int dc[4] = {dp[0], dp[1], dp[2], dp[3]};
            for (int c = 0; c < 4; ++c) {
                int v = mul255(sc[c], factorValue(blend.src, sc, dc, c)) +
                        mul255(dc[c], factorValue(blend.dst, sc, dc, c));
                dp[c] = uint8_t(std::min(v, 255));
            }
        }
    }
    if (!scratch_ || scratchW_ < w || scratchH_ < h) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratchW_ = std::max(w, scratchW_);
        scratchH_ = std::max(h, scratchH_);
        scratch_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     scratchW_, scratchH_);
        if (!scratch_) {
            log("renderer: cannot create the blend scratch texture: %s", SDL_GetError());
            scratchW_ = scratchH_ = 0;
            return;
        }
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
    }
    SDL_Rect part{0, 0, w, h};
    SDL_UpdateTexture(scratch_, &part, blendPixels_.data(), w * 4);
    SDL_Rect at{x0, y0, w, h};
    SDL_RenderCopy(sdl_, scratch_, &part, &at);
    recordCopy(recording_, Call::Kind::Copy, scratch_, SDL_BLENDMODE_NONE, {255, 255, 255, 255},
               part, SDL_FRect{float(x0), float(y0), float(w), float(h)}, 0, 0, true);
}

}  // namespace eng
