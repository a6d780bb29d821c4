// RenderTexture: a picture the game draws into, shown in the scene through a sprite.
//
// The target is a texture of its own size in pixels (one point per pixel; window-sized targets
// line up with the window's points). Between begin() and end() the game visits nodes into it
// (nodes that are not in the scene, drawn with their own position, transform and blend
// function, in the target's points). Drawing keeps what is already there unless the target is
// cleared. The sprite that shows the picture is this node's child; the node's anchor is its
// centre, so the picture is centred on the node's position.
//
// Drawing goes through the current renderer (Renderer::current()). Without one (no window, no
// offscreen surface) begin/visit/end/clear log once and do nothing; the sprite then shows a
// transparent picture.
//
// The content lives on the GPU side, so a lost rendering context takes it (the target comes
// back cleared; see Texture). A target whose owner can draw it again registers a redraw
// callback: it runs once after each loss, when the node is next drawn and before its picture
// is shown, so the frame never shows the cleared target.
//
// Depends on: Node, Sprite, Renderer, Texture.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Color.h"
#include "engine/platform/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite;
class Texture;

class RenderTexture : public Node {
public:
    // A transparent target of `widthPixels` x `heightPixels`. Sizes that are not positive give
    // an empty Ref (logged).
    static Ref<RenderTexture> create(int widthPixels, int heightPixels);
    bool init(int widthPixels, int heightPixels);
    ~RenderTexture() override;

    // Starts drawing into the target, keeping its content. Must be paired with end(); nested
    // begins are refused (logged).
    void begin();
    // begin() after filling the target with `color`.
    void beginWithClear(Color4B color);
    // Draws `node` and its subtree into the target (between begin and end). The node's own
    // transform places it; it need not (and usually does not) belong to any tree.
    void visitNode(Node* node);
    // Ends drawing; the sprite shows the new content from the next frame on.
    void end();
    // Fills the whole target with `color` (inside or outside begin/end).
    void clear(Color4B color);
    bool isDrawing() const { return drawing_; }

    // Draws the content again after it was lost, with begin/visitNode/end as anywhere else.
    // Kept until replaced; an empty function leaves a lost target cleared. It runs inside a
    // frame's drawing: it must not change the tree.
    void setRedrawCallback(std::function<void()> redraw) { redraw_ = std::move(redraw); }

    // Redraws a lost content (see setRedrawCallback), then draws the node as usual.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    Texture* getTexture() const { return texture_.get(); }
    Sprite* getSprite() const { return sprite_; }

private:
    Ref<Texture> texture_;
    Sprite* sprite_ = nullptr;      // child of this node
    Renderer* renderer_ = nullptr;  // the renderer between begin and end
    bool drawing_ = false;
    std::function<void()> redraw_;
    // The texture's contentLosses() that the content is drawn for.
    uint64_t lossesSeen_ = 0;
};

}  // namespace eng
