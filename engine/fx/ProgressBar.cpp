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

    // The point of the rectangle's edge straight out from the midpoint at `angle` (radians,
    // clockwise from up; counter-clockwise when reversed).
    auto edgePoint = [&](float angle) {
        Vec2 d{side * std::sin(angle), std::cos(angle)};
        float inf = std::numeric_limits<float>::infinity();
        float tx = d.x > 1e-7f ? (w - c.x) / d.x : d.x < -1e-7f ? -c.x / d.x : inf;
        float ty = d.y > 1e-7f ? (h - c.y) / d.y : d.y < -1e-7f ? -c.y / d.y : inf;
        float t = std::min(tx, ty);
        Vec2 p = c + d * t;
        return Vec2{std::clamp(p.x, 0.0f, w), std::clamp(p.y, 0.0f, h)};
    };
    // The corners in the order the sweep meets them.
    struct Corner {
        float angle;
        Vec2 point;
    };
    Corner corners[4] = {{0, {w, h}}, {0, {w, 0}}, {0, {0, 0}}, {0, {0, h}}};
    for (Corner& k : corners) {
        Vec2 v = k.point - c;
        float a = std::atan2(side * v.x, v.y);
        k.angle = a < 0 ? a + kTwoPi : a;
    }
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
        // Texture rows run downward, the fraction upward.
        Rect src{tr.origin.x + f.minX() * tr.size.width,
                 tr.origin.y + (1 - f.maxY()) * tr.size.height, f.size.width * tr.size.width,
                 f.size.height * tr.size.height};
        AffineTransform toWorld =
            AffineTransform::translation(f.minX() * size.width, f.minY() * size.height)
                .then(nodeToWorld);
        renderer.drawTexture(texture, src, {f.size.width * size.width, f.size.height * size.height},
                             toWorld, tint, sprite_->getBlendFunc());
        return;
    }

    std::vector<Vec2> outline = radialOutline();
    if (outline.size() < 3) return;
    const float texW = static_cast<float>(texture->pixelWidth());
    const float texH = static_cast<float>(texture->pixelHeight());
    auto vertexAt = [&](Vec2 p) {
        Vec2 uv{(tr.origin.x + p.x / size.width * tr.size.width) / texW,
                (tr.origin.y + (1 - p.y / size.height) * tr.size.height) / texH};
        return Vertex{nodeToWorld.apply(p), tint, uv};
    };
    vertices_.clear();
    const Vertex centre = vertexAt(outline[0]);
    for (size_t i = 1; i + 1 < outline.size(); ++i) {
        vertices_.push_back(centre);
        vertices_.push_back(vertexAt(outline[i]));
        vertices_.push_back(vertexAt(outline[i + 1]));
    }
    renderer.drawTriangles(texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           sprite_->getBlendFunc());
}

}  // namespace eng
