// ProgressBar: shows part of a sprite's picture according to a percentage (0-100).
//
// Bar type: a rectangle of the picture grows from the midpoint (a fraction of the picture, y up)
// along the axes whose bar change rate is 1; along an axis whose rate is 0 the picture is shown
// whole. Midpoint (0, 0) with rate (1, 0) reveals from left to right, midpoint (0, 0) with rate
// (0, 1) from bottom to top, midpoint (0, 1) with rate (0, 1) from the top down.
// Radial type: a sector around the midpoint, starting straight up from it and sweeping clockwise
// as the percentage grows (counter-clockwise when the direction is reversed).
//
// The bar draws the sprite's texture, texture rectangle, colour, opacity and blend function (not
// its flip flags); the sprite is retained but not part of the tree (its own position and
// transform are not used).
// The bar's content size is the sprite's and its anchor (0.5, 0.5), like a sprite's.
//
// Depends on: Node, Sprite, Renderer, Texture.
#pragma once

#include <vector>

#include "engine/platform/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;

class ProgressBar : public Node {
public:
    enum class Type { Radial, Bar };

    // A bar of type Radial at 0 % showing `sprite` (retained). A null sprite gives an empty Ref.
    static Ref<ProgressBar> create(Ref<Sprite> sprite);
    bool init(Ref<Sprite> sprite);
    ~ProgressBar() override;

    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    // Clamped to 0-100; NaN counts as 0.
    void setPercentage(float percent);
    float getPercentage() const { return percentage_; }
    // Components clamped to 0-1.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // Radial type: sweep counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }

    Sprite* getSprite() const { return sprite_.get(); }
    // Replaces the sprite (retained); the content size follows it. Null is refused (logged).
    void setSprite(Ref<Sprite> sprite);

    // Opacity and colour are the sprite's.
    void setOpacity(uint8_t opacity) override;
    void setColor(Color3B color) override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The part of the picture shown by the bar type, as fractions of the content size (y up).
    Rect barFraction() const;
    // The outline of the radial type's sector in content space, the midpoint first (empty at
    // 0 %).
    std::vector<Vec2> radialOutline() const;

private:
    // Draws the part `box` (content space) of the picture where it lies in the bar.
    void drawPart(Renderer& renderer, const AffineTransform& nodeToWorld, const Rect& box) const;

    Ref<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    std::vector<Vertex> vertices_;
};

}  // namespace eng
