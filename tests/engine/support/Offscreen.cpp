/*
 * Lends an offscreen backend to the shared director and takes it back on close. The director gets
 * only a raw pointer while the view owns the backend, so detaching must come before destruction.
 */
#include "support/Offscreen.h"

#include <gtest/gtest.h>

#include "engine/res/Texture.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Director.h"

namespace testsupport {

OffscreenView::OffscreenView(int width, int height, eng::Renderer::Kind kind)
    : backend_(eng::Backend::createOffscreen(width, height, kind)) {
    eng::Director& director = eng::Director::shared();
    director.reset();
    if (backend_) director.setBackend(backend_.get());
}

OffscreenView::~OffscreenView() {
    close();
}

void OffscreenView::close() {
    // A null backend marks a view that failed or was already closed, which makes a repeated close
    // harmless.
    if (!backend_) return;
    eng::Director& director = eng::Director::shared();
    director.reset();
    director.setBackend(nullptr);
    director.setFrameSize({768, 1024});
    backend_.reset();
}

void OffscreenView::loseContext() const {
    if (!backend_) return;
    // The context is recreated only if loseContext() reports true; the textures are reloaded
    // either way.
    if (backend_->loseContext()) backend_->contextRecreated();
    eng::TextureCache::shared().reloadAllTextures();
}

eng::Image OffscreenView::frame() const {
    eng::Director::shared().stepFrames(1);
    return lastFrame();
}

eng::Image OffscreenView::lastFrame() const {
    eng::Image out;
    // The null test comes first, so a missing backend fails the expectation instead of being
    // dereferenced.
    EXPECT_TRUE(backend_ && backend_->readFrame(out));
    return out;
}

eng::Ref<eng::Sprite> solidSprite(int width, int height, eng::Color4B colour, eng::Vec2 at) {
    eng::Ref<eng::Texture> texture = eng::Texture::createFromImage(
        eng::Image(width, height, colour), eng::Texture::Units::Pixels);
    eng::Ref<eng::Sprite> sprite = eng::Sprite::createWithTexture(texture.get());
    if (sprite) sprite->setPosition(at);
    return sprite;
}

}  // namespace testsupport
