// Layer: a window-sized node that can receive touches and the back and menu keys.
//
// A layer's anchor does not count by default: its position names its lower-left corner. Touch
// and key handling start switched off. While touches are on and the layer is in the running
// scene, it receives every touch that no menu swallowed, as sets (see InputDispatcher); while
// keys are on, it receives the back and menu keys. Switching either off takes effect at once,
// also in the middle of a drag or of the dispatch of one event.
//
// Depends on: Node, Touch, Director (for the window size at init).
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace eng {

class Layer : public Node {
public:
    static Ref<Layer> create();
    // Sizes the layer to the window. Derived layers call it first in their own init.
    bool init();

    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }

    // Touch handlers; the set is never empty and its touches share the phase. Touch pointers are
    // valid for the call.
    virtual void touchesBegan(const TouchSet& touches) { (void)touches; }
    virtual void touchesMoved(const TouchSet& touches) { (void)touches; }
    virtual void touchesEnded(const TouchSet& touches) { (void)touches; }
    virtual void touchesCancelled(const TouchSet& touches) { (void)touches; }

    // Key handlers.
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

}  // namespace eng
