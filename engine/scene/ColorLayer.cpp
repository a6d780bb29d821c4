// ColorLayer; see ColorLayer.h.
#include "engine/scene/ColorLayer.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

Ref<ColorLayer> ColorLayer::create(Color4B color) {
    Ref<ColorLayer> l(new ColorLayer());
    if (!l->initWithColor(color)) return {};
    return l;
}

Ref<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    Ref<ColorLayer> l(new ColorLayer());
    if (!l->initWithColor(color, width, height)) return {};
    return l;
}

bool ColorLayer::initWithColor(Color4B color) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    // The alpha lives on as node opacity, and draw() joins it with the colour again, so later
    // fades and tints show in the fill.
    setOpacity(color.a);
    return true;
}

bool ColorLayer::initWithColor(Color4B color, float width, float height) {
    if (!initWithColor(color)) return false;
    // The negated comparisons also catch NaN. The layer is still created, only with nothing to
    // fill.
    if (!(width > 0) || !(height > 0)) {
        log("color layer: size %gx%g is not positive; it fills nothing", double(width),
            double(height));
    }
    // Zero must be the first argument: std::max returns it when the comparison with NaN fails, so
    // a NaN side becomes 0.
    setContentSize({std::max(0.0f, width), std::max(0.0f, height)});
    return true;
}

void ColorLayer::changeWidth(float width) {
    // Passed on as given; the clamp to zero is applied only in initWithColor.
    setContentSize({width, getContentSize().height});
}
void ColorLayer::changeHeight(float height) {
    setContentSize({getContentSize().width, height});
}
void ColorLayer::changeWidthAndHeight(float width, float height) {
    setContentSize({width, height});
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    renderer.fillRect(getContentSize(), nodeToWorld, Color4B(getColor(), getOpacity()), blend_);
}

}  // namespace eng
