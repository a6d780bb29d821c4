// TextureObject: a renderer form's own object for a texture's pixels (an SDL texture; a GL
// texture with its framebuffer). Made by Renderer::createTexture / createTarget, owned by the
// Texture it belongs to, and gone with its renderer or rendering context (see Texture).
// Depends on nothing.
#pragma once

namespace eng {

class TextureObject {
public:
    virtual ~TextureObject() = default;
    // The object's size in pixels.
    int width = 0, height = 0;
};

}  // namespace eng
