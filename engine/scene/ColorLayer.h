// ColorLayer: a layer filled with one colour.
//
// Colour and opacity are the node's own (setColor, setOpacity; actions fade and tint them);
// the fill covers the content size, from the lower-left corner of node space. Like every layer
// its position names its lower-left corner unless the anchor is told to count. A size that is
// not positive fills nothing (refused with a log line when given to create).
//
// Depends on: Layer, engine/platform/Renderer. Engine thread only.
#pragma once

#include "engine/platform/Renderer.h"
#include "engine/scene/Layer.h"

namespace eng {

class ColorLayer : public Layer {
public:
    // A window-sized layer of `color` (its alpha is the opacity).
    static Ref<ColorLayer> create(Color4B color);
    // A layer of `color` and `width` x `height` points.
    static Ref<ColorLayer> create(Color4B color, float width, float height);

    bool initWithColor(Color4B color);
    bool initWithColor(Color4B color, float width, float height);

    // Width and height alone (content size).
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace eng
