// What both renderer forms share: the target and clip stacks, quad placement and culling; see
// Renderer.h.
#include "engine/platform/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/res/Texture.h"

namespace eng {

namespace {

// Set by the constructor to the newest renderer and cleared by the destructor of that same one.
Renderer* g_current = nullptr;

// Rectangles that are apart or merely touch give a zero size, never a negative one.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Leaves `out` untouched when it returns false.
bool BlendFunc::factorFromGl(int v, BlendFactor& out) {
    static constexpr BlendFactor kColourFactors[] = {
        BlendFactor::SrcColor,         BlendFactor::OneMinusSrcColor, BlendFactor::SrcAlpha,
        BlendFactor::OneMinusSrcAlpha, BlendFactor::DstAlpha,         BlendFactor::OneMinusDstAlpha,
        BlendFactor::DstColor,         BlendFactor::OneMinusDstColor};
    if (v == 0 || v == 1) {
        out = v == 0 ? BlendFactor::Zero : BlendFactor::One;
        return true;
    }
    if (v >= 0x300 && v <= 0x307) {
        // The table follows the order of the GL values, so 0x302 picks entry 2, SrcAlpha.
        out = kColourFactors[v - 0x300];
        return true;
    }
    return false;
}

Renderer::Renderer(int width, int height) : area_(GameArea::of(width, height)) {
    // The window's entry stays at the bottom of the stack, so top() is valid for the renderer's
    // whole life.
    targets_.push_back({nullptr, area_.width, area_.height, {}});
    if (g_current && g_current != this) log("renderer: a second renderer replaces the first");
    g_current = this;
}

Renderer::~Renderer() {
    Texture::releaseAllGpu();
    // An older renderer destroyed after its replacement must not unregister the newer one.
    if (g_current == this) g_current = nullptr;
}

Renderer* Renderer::current() {
    return g_current;
}

float Renderer::contentScaleFactor() const {
    return Texture::contentScaleFactor();
}

Size Renderer::targetSize() const {
    return {float(top().width), float(top().height)};
}

void Renderer::pushRenderTarget(Texture* target) {
    if (!target || !target->isRenderTarget() || !target->gpuObject(*this)) {
        log("renderer: refused a render target that is not one");
        // Repeating the current entry, clips included, gives the caller's later pop something to
        // remove without losing the real target.
        targets_.push_back(top());
        return;
    }
    endRun();
    // The stack changes before applyTarget(), which relies on the new top. The new target starts
    // without clips.
    targets_.push_back({target, target->pixelWidth(), target->pixelHeight(), {}});
    applyTarget();
}

void Renderer::popRenderTarget() {
    if (targets_.size() <= 1) {
        log("renderer: popRenderTarget without a matching push");
        return;
    }
    endRun();
    targets_.pop_back();
    applyTarget();
}

void Renderer::pushClip(const Rect& rect) {
    const float H = float(top().height);
    // Turns y up into y down: on a target 100 high, a rectangle from y 10 to 30 has its top edge
    // at 100 - 30 = 70.
    Rect pixels{rect.minX(), H - rect.maxY(), std::max(0.0f, rect.size.width),
                std::max(0.0f, rect.size.height)};
    auto& clips = top().clips;
    Rect combined = clips.empty() ? pixels : intersect(clips.back(), pixels);
    // Each entry is already cut to the one below, so popClip() restores the outer clip just by
    // dropping the last.
    clips.push_back(combined);
    endRun();
    applyClip();
}

void Renderer::popClip() {
    auto& clips = top().clips;
    if (clips.empty()) {
        log("renderer: popClip without a matching push");
        return;
    }
    clips.pop_back();
    endRun();
    applyClip();
}

bool Renderer::clipPixels(int& x, int& y, int& w, int& h) const {
    const auto& clips = top().clips;
    if (clips.empty()) return false;
    const Rect& c = clips.back();
    // Rounds the edges rather than the size, so clips that share an edge still meet. From 0.4 to
    // 10.6 becomes 0 to 11, a width of 11, though the width 10.2 would round to 10.
    int x0 = int(std::lround(c.minX())), y0 = int(std::lround(c.minY()));
    int x1 = int(std::lround(c.maxX())), y1 = int(std::lround(c.maxY()));
    x = x0;
    y = y0;
    w = std::max(0, x1 - x0);
    h = std::max(0, y1 - y0);
    return true;
}

Rect Renderer::visibleRect() const {
    Rect full{0, 0, float(top().width), float(top().height)};
    int x, y, w, h;
    if (!clipPixels(x, y, w, h)) return full;
    // A clip may reach past the target, so it is cut to the target's bounds here.
    return intersect(full, Rect{float(x), float(y), float(w), float(h)});
}

bool Renderer::readPixels(Image& out) {
    return readPixels(0, 0, top().width, top().height, out);
}

Renderer::Placement Renderer::place(float w, float h, const AffineTransform& m, bool flipX,
                                    bool flipY) const {
    const float H = float(top().height);
    Placement p;
    // The picture's axes in target pixels per node point: u runs right along its rows, v down
    // its columns; its top-left corner is node (0, h).
    float ux = m.a, uy = -m.b;
    float vx = -m.c, vy = m.d;
    p.ox = m.c * h + m.tx;
    // With no rotation or scale, h 20, ty 30 and H 100, the top edge lands at 100 - 50 = 50 and
    // the bottom at 70.
    p.oy = H - (m.d * h + m.ty);
    // A flip moves the origin to the opposite end of the edge and reverses the edge, so the quad
    // covers the same area with its picture mirrored.
    if (flipX) {
        p.ox += ux * w;
        p.oy += uy * w;
        ux = -ux;
        uy = -uy;
    }
    if (flipY) {
        p.ox += vx * h;
        p.oy += vy * h;
        vx = -vx;
        vy = -vy;
    }
    p.ux = ux;
    p.uy = uy;
    p.vx = vx;
    p.vy = vy;
    p.Ux = ux * w;
    p.Uy = uy * w;
    p.Vx = vx * h;
    p.Vy = vy * h;
    // Rotation or skew can make any of the four corners the outermost, so all of them enter the
    // bounding box.
    p.x0 = std::min({p.ox, p.ox + p.Ux, p.ox + p.Vx, p.ox + p.Ux + p.Vx});
    p.x1 = std::max({p.ox, p.ox + p.Ux, p.ox + p.Vx, p.ox + p.Ux + p.Vx});
    p.y0 = std::min({p.oy, p.oy + p.Uy, p.oy + p.Vy, p.oy + p.Uy + p.Vy});
    p.y1 = std::max({p.oy, p.oy + p.Uy, p.oy + p.Vy, p.oy + p.Uy + p.Vy});
    return p;
}

bool Renderer::shows(const Placement& p) const {
    Rect vis = visibleRect();
    // One NaN or infinite bound makes the sum non-finite, so a single test covers all four. The
    // strict comparisons leave out quads that only touch the visible edge.
    return std::isfinite(p.x0 + p.x1 + p.y0 + p.y1) && p.x1 > vis.minX() && p.x0 < vis.maxX() &&
           p.y1 > vis.minY() && p.y0 < vis.maxY() && vis.size.width > 0 && vis.size.height > 0;
}

}  // namespace eng
