/*
 * Draws two scenes as one picture for a progress t that the base class works out from elapsed time
 * and passes to drawScenes. The picture follows from t alone, so a skipped frame does no harm. The
 * base class calls drawScenes only with an incoming scene present, while the outgoing one may be
 * null and is tested here. Cross-fade and radial wipe first draw the outgoing scene into a texture
 * kept between frames, then lay that over the incoming scene.
 */
#include "engine/fx/Transitions.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/ProgressBar.h"
#include "engine/platform/Renderer.h"
#include "engine/res/Texture.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {

// A render target the size of the window, made again when the window size changed.
Texture* windowTarget(Ref<Texture>& target, Renderer& renderer) {
    Size size = renderer.windowSize();
    int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    // Sizes are compared as whole pixels, after the fraction is cut off, so a fractional window
    // size does not rebuild the target each frame. If creation fails the result is null and the
    // next call tries again; callers must test for it.
    if (!target || target->pixelWidth() != w || target->pixelHeight() != h) {
        target = Texture::createRenderTarget(w, h);
    }
    return target.get();
}

// Draws `scene` into `target`, which is cleared to transparent first.
void drawInto(Renderer& renderer, Texture* target, Scene* scene, const AffineTransform& toWorld) {
    renderer.pushRenderTarget(target);
    // The target is reused, so without this the last frame's picture would remain wherever the
    // scene draws nothing.
    renderer.clear({0, 0, 0, 0});
    if (scene) scene->visit(renderer, toWorld);
    renderer.popRenderTarget();
}

// Rounds to the nearest step: 0.5 gives 127.5 and so 128, and anything below about 0.002 gives 0,
// which callers take as nothing to draw.
uint8_t byteOf(float fraction) {
    return static_cast<uint8_t>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// --- fade ---------------------------------------------------------------------------------

Ref<TransitionFade> TransitionFade::create(float duration, Ref<Scene> incoming) {
    return create(duration, std::move(incoming), Color3B::black());
}

Ref<TransitionFade> TransitionFade::create(float duration, Ref<Scene> incoming, Color3B color) {
    return makeObject<TransitionFade>(duration, std::move(incoming), color);
}

bool TransitionFade::init(float duration, Ref<Scene> incoming, Color3B color) {
    color_ = color;
    return initWithDuration(duration, std::move(incoming));
}

void TransitionFade::drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t,
                                Scene* out, Scene* in) {
    // First half: the outgoing scene under a colour growing opaque; second half: the incoming
    // scene under the colour clearing away.
    float cover;
    // At t = 0.25 the cover is 0.5; at exactly 0.5 the second branch runs with cover 1, so the
    // scenes are swapped behind an opaque colour.
    if (t < 0.5f) {
        if (out) out->visit(renderer, toWorld);
        cover = t * 2;
    } else {
        in->visit(renderer, toWorld);
        cover = (1 - t) * 2;
    }
    uint8_t alpha = byteOf(cover);
    if (alpha > 0) renderer.fillRect(renderer.windowSize(), toWorld, Color4B{color_, alpha});
}

// --- cross-fade ---------------------------------------------------------------------------

Ref<TransitionCrossFade> TransitionCrossFade::create(float duration, Ref<Scene> incoming) {
    return makeObject<TransitionCrossFade>(duration, std::move(incoming));
}

TransitionCrossFade::~TransitionCrossFade() = default;

void TransitionCrossFade::drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t,
                                     Scene* out, Scene* in) {
    in->visit(renderer, toWorld);
    uint8_t alpha = byteOf(1 - t);
    // The outgoing scene lies on top with opacity 1 - t: at t = 0.25 that is 191 of 255.
    if (!out || alpha == 0) return;
    Texture* target = windowTarget(target_, renderer);
    // With no target the outgoing scene cannot be faded as a whole, so it covers the incoming one
    // at full strength until the transition finishes.
    if (!target) {
        out->visit(renderer, toWorld);
        return;
    }
    // Flattening the scene first lets one alpha fade it as a single picture; fading node by node
    // would let overlapped nodes show through.
    drawInto(renderer, target, out, toWorld);
    Size size = target->sizeInPoints();
    renderer.drawTexture(target, Rect{0, 0, size.width, size.height}, size, toWorld,
                         Color4B{255, 255, 255, alpha});
}

// --- move in ------------------------------------------------------------------------------

Ref<TransitionMoveInL> TransitionMoveInL::create(float duration, Ref<Scene> incoming) {
    return makeObject<TransitionMoveInL>(duration, std::move(incoming));
}

Ref<TransitionMoveInR> TransitionMoveInR::create(float duration, Ref<Scene> incoming) {
    return makeObject<TransitionMoveInR>(duration, std::move(incoming));
}

void TransitionMoveInL::drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t,
                                   Scene* out, Scene* in) {
    if (out) out->visit(renderer, toWorld);
    // Quadratic ease-out: fast at first, settling into place.
    float eased = 1 - (1 - t) * (1 - t);
    // The offset shrinks to 0 as t reaches 1. Half-way, eased is 0.75, so on a window 1000 wide
    // the scene coming from the left stands at x = -250.
    float x = startSide() * renderer.windowSize().width * (1 - eased);
    in->visit(renderer, AffineTransform::translation(x, 0).then(toWorld));
}

// --- zoom-flip ----------------------------------------------------------------------------

Ref<TransitionFlipX> TransitionFlipX::create(float duration, Ref<Scene> incoming) {
    return makeObject<TransitionFlipX>(duration, std::move(incoming));
}

// The two halves mirror each other. At t = 0.25, u is 0.5, the turn 45 degrees and the zoom 0.75,
// giving about (0.53, 0.75); at t = 0.5 the result is about (0, 0.5).
Vec2 TransitionFlipX::scaleAt(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The turn is seen edge-on at the half-way point; the zoom bottoms out at half size there.
    float u = t < 0.5f ? t * 2 : (1 - t) * 2;
    float turn = degreesToRadians(90 * u);
    float zoom = 1 - 0.5f * u;
    return {std::cos(turn) * zoom, zoom};
}

void TransitionFlipX::drawScenes(Renderer& renderer, const AffineTransform& toWorld, float t,
                                 Scene* out, Scene* in) {
    Scene* shown = t < 0.5f ? out : in;
    if (!shown) return;
    Vec2 s = scaleAt(t);
    // Seen edge-on the scene has no width, so nothing is drawn for that frame.
    if (s.x <= 1e-4f) return;
    Size w = renderer.windowSize();
    Vec2 c{w.width / 2, w.height / 2};
    // Moves the window centre to the origin, scales there and moves it back; scaling alone would
    // pull the scene towards the origin.
    AffineTransform about = AffineTransform::translation(-c.x, -c.y)
                                .then(AffineTransform::scaling(s.x, s.y))
                                .then(AffineTransform::translation(c.x, c.y));
    shown->visit(renderer, about.then(toWorld));
}

// --- radial wipe --------------------------------------------------------------------------

Ref<TransitionProgressRadialCCW> TransitionProgressRadialCCW::create(float duration,
                                                                     Ref<Scene> incoming) {
    return makeObject<TransitionProgressRadialCCW>(duration, std::move(incoming));
}

TransitionProgressRadialCCW::~TransitionProgressRadialCCW() = default;

void TransitionProgressRadialCCW::drawScenes(Renderer& renderer, const AffineTransform& toWorld,
                                             float t, Scene* out, Scene* in) {
    in->visit(renderer, toWorld);
    if (!out || t >= 1) return;
    Texture* before = target_.get();
    Texture* target = windowTarget(target_, renderer);
    if (!target) return;
    // The bar's sprite holds one particular texture, so a target remade after a window size change
    // needs a new bar. Comparing pointers is enough, since the new texture is made before the old
    // one is let go.
    if (!wipe_ || target != before) {
        Ref<Sprite> sprite = Sprite::createWithTexture(target);
        wipe_ = sprite ? ProgressBar::create(sprite.get()) : nullptr;
        if (!wipe_) return;
        wipe_->setType(ProgressBar::Type::Radial);
        wipe_->setMidpoint({0.5f, 0.5f});
        Size size = target->sizeInPoints();
        // The bar is anchored at its centre, so this makes it cover the window exactly.
        wipe_->setPosition(size.width / 2, size.height / 2);
    }
    drawInto(renderer, target, out, toWorld);
    // What is left of the outgoing scene: a clockwise sector from twelve o'clock that shrinks,
    // so its edge turns counter-clockwise.
    wipe_->setPercentage((1 - t) * 100);
    // The bar belongs to no tree, so it is visited by hand, which applies its position. At t =
    // 0.25 it shows 75 %, from twelve round to nine o'clock; at t = 0.75 the edge has turned back
    // to three.
    wipe_->visit(renderer, toWorld);
}

}  // namespace eng
