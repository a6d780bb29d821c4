/*
 * Keeps an off-screen texture and shows it through a child sprite. begin() pushes the texture as
 * the current renderer's target and remembers that renderer; visitNode() and clear() draw through
 * it until end() pops the target. drawing_ is true just while renderer_ is set, so it is tested
 * before renderer_ is used.
 */
#include "engine/fx/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/res/Texture.h"
#include "engine/scene/Sprite.h"

namespace eng {

Ref<RenderTexture> RenderTexture::create(int widthPixels, int heightPixels) {
    return makeObject<RenderTexture>(widthPixels, heightPixels);
}

RenderTexture::~RenderTexture() {
    // A node that dies between begin and end must not leave the target pushed.
    if (drawing_ && renderer_ && Renderer::current() == renderer_) renderer_->popRenderTarget();
}

bool RenderTexture::init(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        log("RenderTexture: size %d x %d refused", widthPixels, heightPixels);
        return false;
    }
    texture_ = Texture::createRenderTarget(widthPixels, heightPixels);
    if (!texture_) return false;
    Ref<Sprite> sprite = Sprite::createWithTexture(texture_.get());
    if (!sprite) return false;
    sprite_ = sprite.get();
    const Size size = texture_->sizeInPoints();
    setContentSize(size);
    // The node is placed by its centre, where the picture's centre is.
    setAnchorPoint({0.5f, 0.5f});
    sprite_->setPosition(size.width / 2, size.height / 2);
    addChild(sprite_);
    lossesSeen_ = texture_->contentLosses();
    return true;
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // A loss noticed while drawing is on stays unrecorded, because the callback's own begin()
    // would be refused then; a later visit picks it up. Several losses between two visits lead to
    // one redraw.
    if (texture_->contentLosses() != lossesSeen_ && !drawing_) {
        lossesSeen_ = texture_->contentLosses();
        if (redraw_) redraw_();
    }
    Node::visit(renderer, parentToWorld);
}

void RenderTexture::begin() {
    if (drawing_) {
        log("RenderTexture: begin while already drawing ignored");
        return;
    }
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        logOnce("rendertexture-no-renderer", "RenderTexture: no renderer; drawing skipped");
        return;
    }
    renderer->pushRenderTarget(texture_.get());
    renderer_ = renderer;
    drawing_ = true;
}

void RenderTexture::beginWithClear(Color4B color) {
    begin();
    if (drawing_) renderer_->clear(color);
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!drawing_) {
        log("RenderTexture: visit outside begin/end ignored");
        return;
    }
    node->visit(*renderer_, AffineTransform::identity());
}

void RenderTexture::end() {
    if (!drawing_) {
        // Without a renderer, begin() has already logged and left drawing_ false, so the matching
        // end() stays quiet.
        if (Renderer::current()) log("RenderTexture: end without begin ignored");
        return;
    }
    // If the current renderer has changed since begin(), the remembered pointer is only compared,
    // not followed.
    if (Renderer::current() == renderer_) renderer_->popRenderTarget();
    renderer_ = nullptr;
    drawing_ = false;
}

void RenderTexture::clear(Color4B color) {
    if (drawing_) {
        renderer_->clear(color);
        return;
    }
    begin();
    if (drawing_) {
        renderer_->clear(color);
        end();
    }
}

}  // namespace eng
