// Sprite; see Sprite.h.
#include "engine/scene/Sprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/res/TextureCache.h"

namespace eng {

namespace {

Rect wholeRect(const Texture* t) {
    return t ? Rect{0, 0, float(t->pixelWidth()), float(t->pixelHeight())} : Rect{};
}

// A texture that exists but is empty counts the same as none, so setTexture and draw agree on when
// a sprite has no picture.
bool showsNothing(const Texture* t) {
    return !t || t->empty();
}

}  // namespace

SpriteFrame SpriteFrame::whole(Ref<Texture> texture) {
    // Measured before the move, because the reference handed over can no longer be counted on to
    // name the texture.
    Rect rect = wholeRect(texture);
    return {std::move(texture), rect};
}

Ref<Sprite> Sprite::create() {
    return makeObject<Sprite>();
}

Ref<Sprite> Sprite::create(const std::string& file) {
    Ref<Sprite> s(new Sprite());
    if (!s->initWithFile(file)) return {};
    return s;
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture> texture) {
    Rect rect = wholeRect(texture);
    return createWithTexture(std::move(texture), rect);
}

Ref<Sprite> Sprite::createWithTexture(Ref<Texture> texture, const Rect& rectPixels) {
    Ref<Sprite> s(new Sprite());
    if (!s->initWithTexture(std::move(texture), rectPixels)) return {};
    return s;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Ref<Texture> t = TextureCache::shared().addImage(file);
    // When the cache gives null, wholeRect yields an empty rect and initialisation still succeeds,
    // so the caller gets a sprite that draws nothing.
    return initWithTexture(t, wholeRect(t));
}

bool Sprite::initWithTexture(Ref<Texture> texture, const Rect& rectPixels) {
    init();
    // The texture has to be in place before the rect, since setTextureRect reads its pixels per
    // point to work out the content size.
    texture_ = std::move(texture);
    setTextureRect(rectPixels);
    return true;
}

void Sprite::setTexture(Ref<Texture> texture) {
    // Decided while the old texture is still held; after the assignment below the test would look
    // at the new picture. A sprite whose rect is empty adopts the new size even if it already has
    // a texture.
    bool adopt = showsNothing(texture_) || rect_.size.empty();
    texture_ = std::move(texture);
    if (adopt) setTextureRect(wholeRect(texture_));
}

void Sprite::setTexture(const std::string& file) {
    setTexture(TextureCache::shared().addImage(file));
}

void Sprite::setTextureRect(const Rect& rectPixels) {
    if (rectPixels.size.width < 0 || rectPixels.size.height < 0) {
        log("sprite: refused texture rect with negative size %gx%g", double(rectPixels.size.width),
            double(rectPixels.size.height));
        return;
    }
    rect_ = rectPixels;
    // Converts pixels to points: a 200x100 pixel rect at 2 pixels per point gives a content size
    // of 100x50. Without a texture the global scale factor stands in.
    float ppp = texture_ ? texture_->pixelsPerPoint() : Texture::contentScaleFactor();
    setContentSize(Size{rect_.size.width / ppp, rect_.size.height / ppp});
}

void Sprite::setDisplayFrame(const SpriteFrame& frame) {
    // Assigned directly instead of through setTexture, as the frame brings its own rect, and
    // first, so that the size is computed with the new texture's scale.
    texture_ = frame.texture;
    setTextureRect(frame.rectPixels);
}

bool Sprite::isFrameDisplayed(const SpriteFrame& frame) const {
    // Textures are compared by identity, so two separate textures with equal pixels count as
    // different frames.
    return frame.texture.get() == texture_.get() && frame.rectPixels == rect_;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture* t = texture_.get();
    if (showsNothing(t) || rect_.size.empty()) return;
    Color4B tint(getColor(), getOpacity());
    Rect whole = wholeRect(t);
    if (rect_.minX() >= 0 && rect_.minY() >= 0 && rect_.maxX() <= whole.maxX() &&
        rect_.maxY() <= whole.maxY()) {
        renderer.drawTexture(t, rect_, getContentSize(), nodeToWorld, tint, blend_, flipX_, flipY_);
        return;
    }
    // The rect reaches past the texture (a smaller picture swapped in): draw the part inside, at
    // its place in the content rectangle.
    float x0 = std::max(rect_.minX(), 0.0f), y0 = std::max(rect_.minY(), 0.0f);
    float x1 = std::min(rect_.maxX(), whole.maxX()), y1 = std::min(rect_.maxY(), whole.maxY());
    // The rect lies wholly outside the texture, so there is no part left to draw.
    if (x1 <= x0 || y1 <= y0) return;
    float ppp = t->pixelsPerPoint();
    Size content = getContentSize();
    Size part{(x1 - x0) / ppp, (y1 - y0) / ppp};
    float left = (x0 - rect_.minX()) / ppp;
    float top = (y0 - rect_.minY()) / ppp;
    // Rects count from the top but nodes from the bottom, hence the subtraction for y. With a
    // 100x80 rect at the origin of a 60x50 texture and 1 pixel per point, the part sits at (0,
    // 30); flipped in x it moves to 40, flipped in y to 0, so the gap is mirrored along with the
    // picture.
    float offX = flipX_ ? content.width - left - part.width : left;
    float offY = flipY_ ? top : content.height - top - part.height;
    // The shift is in the sprite's own points, so it must apply before the node's transform, which
    // then scales and rotates it too.
    AffineTransform m = AffineTransform::translation(offX, offY).then(nodeToWorld);
    renderer.drawTexture(t, Rect{x0, y0, x1 - x0, y1 - y0}, part, m, tint, blend_, flipX_, flipY_);
}

}  // namespace eng
