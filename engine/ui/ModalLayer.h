// ModalLayer: a colour layer that, while it is shown, shuts the rest of the scene off from
// touches. A popup that asks something (the quit dialog) is one.
//
// While the layer is blocking (the default), running in the running scene, and it and its
// ancestors are visible, every touch that begins goes only to what lies inside the layer: its
// own menus, scroll views and drags, and itself and the layers below it in the tree. Every other
// touch is swallowed: no menu, drag or layer outside sees it. A touch that was already going on
// outside when the layer became shown is cancelled at its next event. Size and scale do not
// matter: a modal layer shrunk to nothing still blocks until it stops blocking, is hidden or
// leaves the tree. The back and menu keys are not touches and go where they always go.
//
// Depends on: ColorLayer, InputDispatcher, Director. Engine thread only.
#pragma once

#include "engine/scene/ColorLayer.h"

namespace eng {

class ModalLayer : public ColorLayer {
public:
    // A window-sized modal layer of `color` (its alpha is the opacity).
    static Ref<ModalLayer> create(Color4B color);

    bool isBlocking() const { return blocking_; }
    // A layer that stops blocking is an ordinary colour layer; one that starts again blocks
    // touches from their next event on.
    void setBlocking(bool blocking);

    void onEnter() override;
    void onExit() override;

private:
    bool blocking_ = true;
};

}  // namespace eng
