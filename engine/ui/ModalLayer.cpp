/*
 * Keeps the input dispatcher's record of modal layers in step with whether this layer is running
 * and blocking.
 */
#include "engine/ui/ModalLayer.h"

#include "engine/scene/Director.h"

namespace eng {

Ref<ModalLayer> ModalLayer::create(Color4B color) {
    Ref<ModalLayer> layer(new ModalLayer());
    if (!layer->initWithColor(color)) return {};
    return layer;
}

void ModalLayer::setBlocking(bool blocking) {
    blocking_ = blocking;
    // Outside a running scene only the flag is stored; onEnter reads it and registers the layer
    // then.
    if (!isRunning()) return;
    InputDispatcher& input = Director::shared().getInputDispatcher();
    if (blocking) {
        input.addModal(this);
    } else {
        input.removeModal(this);
    }
}

void ModalLayer::onEnter() {
    ColorLayer::onEnter();
    if (blocking_) Director::shared().getInputDispatcher().addModal(this);
}

void ModalLayer::onExit() {
    Director::shared().getInputDispatcher().removeModal(this);
    ColorLayer::onExit();
}

}  // namespace eng
