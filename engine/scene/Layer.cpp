/*
 * Builds a node of the window's size, which init() reads from the director.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace eng {

Ref<Layer> Layer::create() {
    return makeObject<Layer>();
}

bool Layer::init() {
    setAnchorPoint({0.5f, 0.5f});
    setAnchorCounts(false);
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace eng
