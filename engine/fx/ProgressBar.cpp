#include "engine/fx/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/res/Texture.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

constexpr float kTwoPi = 2 * kPi;

// The point of the w x h rectangle's edge straight out from `c` at `angle` (radians, clockwise
// from up; counter-clockwise when `side` is -1).
Vec2 edgePoint(float angle, Vec2 c, float w, float h, float side) {
    Vec2 d{side * std::sin(angle), std::cos(angle)};
    float inf = std::numeric_limits<float>::infinity();
    float tx = d.x > 1e-7f ? (w - c.x) / d.x : d.x < -1e-7f ? -c.x / d.x : inf;
    float ty = d.y > 1e-7f ? (h - c.y) / d.y : d.y < -1e-7f ? -c.y / d.y : inf;
    float t = std::min(tx, ty);
    Vec2 p = c + d * t;
    return Vec2{std::clamp(p.x, 0.0f, w), std::clamp(p.y, 0.0f, h)};
}

// The angle of `v` as edgePoint measures it, in 0 to 2 pi.
float angleOf(Vec2 v, float side) {
    float a = std::atan2(side * v.x, v.y);
    return a < 0 ? a + kTwoPi : a;
}

}  // namespace

Ref<ProgressBar> ProgressBar::create(Ref<Sprite> sprite) {
    if (!sprite) {
        log("ProgressBar: create with no sprite refused");
        return {};
    }
    return makeObject<ProgressBar>(std::move(sprite));
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::init(Ref<Sprite> sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(std::move(sprite));
    return sprite_ != nullptr;
}

void ProgressBar::setSprite(Ref<Sprite> sprite) {
    if (!sprite) {
        log("ProgressBar: setSprite with no sprite ignored");
        return;
    }
    setContentSize(sprite->getContentSize());
    sprite_ = std::move(sprite);
}

void ProgressBar::setPercentage(float percent) {
    percentage_ = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(Vec2 m) {
    midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressBar::setBarChangeRate(Vec2 r) {
    barChangeRate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

void ProgressBar::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressBar::setColor(Color3B color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

Rect ProgressBar::barFraction() const {
    const float alpha = percentage_ / 100.0f;
    // Along each axis the shown fraction grows with the percentage where the rate is 1 and is
    // whole where it is 0; the midpoint says where the growth starts.
    float fx = (1 - barChangeRate_.x) + barChangeRate_.x * alpha;
    float fy = (1 - barChangeRate_.y) + barChangeRate_.y * alpha;
    float x0 = midpoint_.x * (1 - fx), y0 = midpoint_.y * (1 - fy);
    return {x0, y0, fx, fy};
}

std::vector<Vec2> ProgressBar::radialOutline() const {
    std::vector<Vec2> outline;
    const Size size = getContentSize();
    const float sweep = kTwoPi * percentage_ / 100.0f;
    if (sweep <= 0 || size.empty()) return outline;
    const float w = size.width, h = size.height;
    const Vec2 c{midpoint_.x * w, midpoint_.y * h};
    const float side = reverse_ ? -1.0f : 1.0f;
    auto edgePoint = [&](float angle) { return eng::edgePoint(angle, c, w, h, side); };
    // The corners in the order the sweep meets them.
    struct Corner {
        float angle;
        Vec2 point;
    };
    Corner corners[4] = {{0, {w, h}}, {0, {w, 0}}, {0, {0, 0}}, {0, {0, h}}};
    for (Corner& k : corners) k.angle = angleOf(k.point - c, side);
    std::sort(std::begin(corners), std::end(corners),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });

    outline.push_back(c);
    outline.push_back(edgePoint(0));
    for (const Corner& k : corners) {
        if (k.angle > 0 && k.angle < sweep) outline.push_back(k.point);
    }
    outline.push_back(sweep >= kTwoPi ? edgePoint(0) : edgePoint(sweep));
    return outline;
}

void ProgressBar::drawPart(Renderer& renderer, const AffineTransform& nodeToWorld,
                           const Rect& box) const {
    Texture* texture = sprite_->getTexture();
    const Size size = getContentSize();
    const Rect tr = sprite_->getTextureRect();  // pixels, from the picture's top-left
    // Texture rows run downward, content space upward.
    Rect src{tr.origin.x + box.minX() / size.width * tr.size.width,
             tr.origin.y + (1 - box.maxY() / size.height) * tr.size.height,
             box.size.width / size.width * tr.size.width,
             box.size.height / size.height * tr.size.height};
    renderer.drawTexture(texture, src, box.size,
                         AffineTransform::translation(box.minX(), box.minY()).then(nodeToWorld),
                         Color4B{sprite_->getColor(), sprite_->getOpacity()},
                         sprite_->getBlendFunc());
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || percentage_ <= 0) return;
    Texture* texture = sprite_->getTexture();
    if (!texture || texture->empty()) return;
    const Size size = getContentSize();
    if (size.empty()) return;
    const Rect tr = sprite_->getTextureRect();  // pixels, from the picture's top-left
    const Color3B col = sprite_->getColor();
    const Color4B tint{col, sprite_->getOpacity()};
    if (tint.a == 0) return;

    if (type_ == Type::Bar) {
        Rect f = barFraction();
        if (f.size.width <= 0 || f.size.height <= 0) return;
        drawPart(renderer, nodeToWorld,
                 Rect{f.minX() * size.width, f.minY() * size.height, f.size.width * size.width,
                      f.size.height * size.height});
        return;
    }

    // The sector, quadrant by quadrant around the midpoint (the axes through it split the
    // picture into four rectangles the sweep crosses one after the other): a quadrant the sweep
    // has passed is a plain copy of its part of the picture, far cheaper than triangles; only
    // the quadrant the sweep is in is drawn as triangles, the same ones as the outline's.
    const float texW = static_cast<float>(texture->pixelWidth());
    const float texH = static_cast<float>(texture->pixelHeight());
    auto vertexAt = [&](Vec2 p) {
        Vec2 uv{(tr.origin.x + p.x / size.width * tr.size.width) / texW,
                (tr.origin.y + (1 - p.y / size.height) * tr.size.height) / texH};
        return Vertex{nodeToWorld.apply(p), tint, uv};
    };
    const float w = size.width, h = size.height;
    const Vec2 c{midpoint_.x * w, midpoint_.y * h};
    const float side = reverse_ ? -1.0f : 1.0f;
    const float sweep = kTwoPi * percentage_ / 100.0f;
    // Where the axis the sweep meets k quarter turns after twelve o'clock leaves the picture.
    auto axisEnd = [&](int k) {
        switch (k % 4) {
            case 0:
                return Vec2{c.x, h};
            case 2:
                return Vec2{c.x, 0};
            case 1:
                return Vec2{side > 0 ? w : 0, c.y};
            default:
                return Vec2{side > 0 ? 0 : w, c.y};
        }
    };
    vertices_.clear();
    for (int k = 0; k < 4 && sweep > kTwoPi / 4 * static_cast<float>(k); ++k) {
        const Vec2 from = axisEnd(k), to = axisEnd(k + 1);
        const float x0 = std::min({c.x, from.x, to.x}), x1 = std::max({c.x, from.x, to.x});
        const float y0 = std::min({c.y, from.y, to.y}), y1 = std::max({c.y, from.y, to.y});
        if (!(x1 > x0) || !(y1 > y0)) continue;
        if (sweep >= kTwoPi / 4 * static_cast<float>(k + 1)) {
            drawPart(renderer, nodeToWorld, Rect{x0, y0, x1 - x0, y1 - y0});
            continue;
        }
        const Vec2 corner{c.x == x0 ? x1 : x0, c.y == y0 ? y1 : y0};
        const Vec2 end = edgePoint(sweep, c, w, h, side);
        const Vertex centre = vertexAt(c);
        vertices_.push_back(centre);
        vertices_.push_back(vertexAt(from));
        if (angleOf(corner - c, side) < sweep) {
            vertices_.push_back(vertexAt(corner));
            vertices_.push_back(centre);
            vertices_.push_back(vertexAt(corner));
        }
        vertices_.push_back(vertexAt(end));
    }
    if (vertices_.empty()) return;
    renderer.drawTriangles(texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           sprite_->getBlendFunc());
}

}  // namespace eng
