// Sprite: a node that shows a rectangle of a texture.
//
// The displayed rectangle (the texture rect, in texture pixels, origin top-left) fixes the
// sprite's content size: the rect's size in the texture's points. The anchor is the centre.
// setTexture swaps the picture "in place": the rect and the content size stay, so a picture of
// the same size replaces the old one exactly (the game's texture changes rely on it). Only a
// sprite that shows nothing yet (no texture, or an empty one) takes the new texture's full rect.
// Where a rect reaches past its texture, only the part inside is drawn, at its place.
//
// The sprite draws with its own opacity and colour (they do not reach its children), its flip
// flags and its blend function (BlendFunc::normal() unless set).
//
// Depends on: Node, engine/res (Texture, TextureCache), engine/platform/Renderer. Engine thread.
#pragma once

#include <string>

#include "engine/platform/Renderer.h"
#include "engine/res/Texture.h"
#include "engine/scene/Node.h"

namespace eng {

// A texture and the rectangle of it to show (pixels, origin top-left): one frame of a frame
// animation.
struct SpriteFrame {
    Ref<Texture> texture;
    Rect rectPixels;
    // The whole of `texture` (an empty rect for a null or empty texture).
    static SpriteFrame whole(Ref<Texture> texture);
};

class Sprite : public Node {
public:
    // A sprite with no picture (draws nothing until it gets a texture).
    static Ref<Sprite> create();
    // The picture file `file` (looked up through TextureCache). A missing or broken file gives
    // a sprite that draws nothing and has size zero (logged once by the cache); never null.
    static Ref<Sprite> create(const std::string& file);
    // The whole of `texture`; null texture: as create().
    static Ref<Sprite> createWithTexture(Ref<Texture> texture);
    // The part `rectPixels` of `texture`.
    static Ref<Sprite> createWithTexture(Ref<Texture> texture, const Rect& rectPixels);

    bool init();
    bool initWithFile(const std::string& file);
    bool initWithTexture(Ref<Texture> texture, const Rect& rectPixels);

    Texture* getTexture() const { return texture_.get(); }
    // Changes the picture, keeping the texture rect and content size (see the class comment).
    void setTexture(Ref<Texture> texture);
    // The same with a picture file name (through TextureCache).
    void setTexture(const std::string& file);
    // Shows `rectPixels` of the current texture; the content size becomes its size in points.
    // A negative size is refused with a log line.
    void setTextureRect(const Rect& rectPixels);
    const Rect& getTextureRect() const { return rect_; }
    // Shows the frame: its texture and its rect (the content size follows the rect).
    void setDisplayFrame(const SpriteFrame& frame);
    SpriteFrame getDisplayFrame() const { return {texture_, rect_}; }
    bool isFrameDisplayed(const SpriteFrame& frame) const;

    // Mirrors the picture left-right / top-bottom inside the content rectangle.
    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipY() const { return flipY_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    Ref<Texture> texture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace eng
