// Drawing in tests: an offscreen surface for the director to draw into, and one-colour sprites
// to draw. Depends on engine/platform/Backend, engine/scene/Director, engine/scene/Sprite.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/platform/Backend.h"
#include "engine/res/Image.h"
#include "engine/scene/Sprite.h"

namespace testsupport {

// Gives the director an offscreen surface of `width` x `height` pixels (the frame size follows)
// drawn with `kind` (SDL's software renderer, or OpenGL ES 2 on an EGL surfaceless context) for
// as long as it lives. Creating one resets the director first; close() or
// the destructor resets it again, takes the surface away and puts the frame size back to the
// default 768 x 1024, so a test that stops half-way leaves no backend behind.
class OffscreenView {
public:
    OffscreenView(int width, int height, eng::Renderer::Kind kind = eng::Renderer::Kind::Sdl);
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
    // What a phone's trip to the background and the renderer's init after it do: the rendering
    // context is lost for real where the form has one of its own (GLES) and made again, then
    // every GPU object comes back (TextureCache::reloadAllTextures); on SDL every GPU object is
    // dropped.
    void loseContext() const;
    // Ends the view early (see above); later calls and the destructor do nothing.
    void close();

private:
    std::unique_ptr<eng::Backend> backend_;
};

// Both renderer forms, for a test suite that runs on each (INSTANTIATE_TEST_SUITE_P(Forms, Suite,
// testsupport::bothForms(), testsupport::formName)).
inline auto bothForms() {
    return ::testing::Values(eng::Renderer::Kind::Sdl, eng::Renderer::Kind::Gles);
}
inline std::string formName(const ::testing::TestParamInfo<eng::Renderer::Kind>& info) {
    return info.param == eng::Renderer::Kind::Sdl ? "Sdl" : "Gles";
}

// A sprite of a `width` x `height` picture of one colour, one point per pixel, positioned at
// `at` (anchor in the middle).
eng::Ref<eng::Sprite> solidSprite(int width, int height, eng::Color4B colour, eng::Vec2 at = {});

}  // namespace testsupport
