// Drawing in tests: an offscreen surface for the director to draw into, and one-colour sprites
// to draw. Depends on engine/platform/Backend, engine/scene/Director, engine/scene/Sprite.
#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/platform/Backend.h"
#include "engine/res/Image.h"
#include "engine/scene/Sprite.h"

namespace testsupport {

// Gives the director an offscreen software surface of `width` x `height` pixels (the frame
// size follows) for as long as it lives. Creating one resets the director first; close() or
// the destructor resets it again, takes the surface away and puts the frame size back to the
// default 768 x 1024, so a test that stops half-way leaves no backend behind.
class OffscreenView {
public:
    OffscreenView(int width, int height);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    // False when the surface could not be made (logged by the backend); the director then has
    // none. Tests assert this before drawing.
    bool ok() const { return backend_ != nullptr; }
    // The surface; only while ok().
    eng::Backend& backend() const { return *backend_; }
    // Steps the director one frame and reads the frame back (a failed expectation and an empty
    // image when it cannot be read).
    eng::Image frame() const;
    // Reads back the last frame drawn, without stepping.
    eng::Image lastFrame() const;
    // Ends the view early (see above); later calls and the destructor do nothing.
    void close();

private:
    std::unique_ptr<eng::Backend> backend_;
};

// A sprite of a `width` x `height` picture of one colour, one point per pixel, positioned at
// `at` (anchor in the middle).
eng::Ref<eng::Sprite> solidSprite(int width, int height, eng::Color4B colour, eng::Vec2 at = {});

}  // namespace testsupport
