// Texture: a picture the renderer can draw, or a render target it can draw into.
//
// A texture knows its size in pixels and its size in points. Pictures from files and from
// decoded image data are made for the 768 x 1024 design space: their size in points is the pixel
// size divided by the content scale factor (1024 / frame height), so they fill any window height.
// Render targets and textures made from pixels already measured in points (text) are 1:1.
//
// An empty texture (a missing or broken file) has size zero and draws nothing.
//
// On the GPU side a Design picture is kept at the size it is shown at — its pixel size divided
// by the content scale factor — so that an unscaled sprite is a plain 1:1 copy (several times
// cheaper in SDL's software renderer than a scaled one). Texture rects stay in the picture's own
// pixels; the renderer maps them.
//
// The GPU-side object (Renderer::TextureObject: an SDL texture, or a GL texture with its
// framebuffer) belongs to the renderer that is current (Renderer::current()); it is made when
// the texture is first needed there. A texture made before any renderer exists keeps its pixels
// until then. When the renderer or its rendering context goes away, a file texture reloads its
// file the next time it is drawn, a pixel texture re-uploads its pixels and a render target
// comes back cleared (contentLosses() counts those times, so its RenderTexture knows to draw it
// again).
//
// Depends on: engine/base, engine/res/Image.h, the Renderer interface, SDL2 (resampling, inside
// the .cpp only). Engine thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"
#include "engine/platform/TextureObject.h"
#include "engine/res/Image.h"

namespace eng {

class Renderer;

class Texture : public Object {
public:
    // How pixels turn into points.
    enum class Units {
        Design,  // pixels / content scale factor (pictures from files and image data)
        Pixels,  // one pixel is one point (render targets, rendered text)
    };

    Texture();
    ~Texture() override;

    // A texture with nothing in it: size zero, draws nothing.
    static Ref<Texture> createEmpty();
    // Decodes the picture file at `path` (a full path; TextureCache does the lookup). A missing or
    // broken file gives an empty texture (never null); the reason goes to `error` when given,
    // to the log otherwise. The path is kept for reloading.
    static Ref<Texture> createFromFile(const std::string& path, std::string* error = nullptr);
    // A texture holding a copy of `image`. An empty image gives an empty texture.
    static Ref<Texture> createFromImage(const Image& image, Units units = Units::Design);
    // A render target of the given size in pixels, cleared to transparent black. Sizes that are
    // not positive (or absurdly large) are refused with a log line: empty Ref.
    static Ref<Texture> createRenderTarget(int widthPixels, int heightPixels);

    bool init() { return true; }

    bool empty() const { return width_ <= 0 || height_ <= 0; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size pixelSize() const { return {float(width_), float(height_)}; }
    // Pixel size / pixelsPerPoint().
    Size sizeInPoints() const;
    // Content scale factor for Design textures, 1 for Pixels textures.
    float pixelsPerPoint() const;
    Units units() const { return units_; }
    bool isRenderTarget() const { return kind_ == Kind::Target; }
    // The full path the texture was loaded from (empty for other kinds).
    const std::string& path() const { return path_; }

    // Reads the texture's current pixels (for a render target: what was drawn into it). Returns
    // false for an empty texture or when no renderer can read it.
    bool readPixels(Image& out);
    // Replaces the whole content with `image`, which must have the texture's pixel size. Render
    // targets and pixel textures only (a file texture would lose it on reload); returns false
    // (logged) otherwise.
    bool writePixels(const Image& image);

    // Re-reads a file texture from its file (the rendering context was lost). A file that has
    // gone missing leaves the texture empty. Other kinds are left alone. Returns false when the
    // file could not be decoded.
    bool reload();

    // The process-wide content scale factor: texture pixels per point for Design textures
    // (1024 / frame height; 1 until set). Values that are not positive are refused (logged).
    static void setContentScaleFactor(float factor);
    static float contentScaleFactor();

    // --- for the renderer -------------------------------------------------------------------
    // The renderer's object for this texture, made on first use; null for an empty texture or on
    // failure.
    TextureObject* gpuObject(Renderer& renderer);
    // Drops the GPU object (its renderer or rendering context is going away); see the class
    // comment.
    void releaseGpu();
    // releaseGpu on every live texture.
    static void releaseAllGpu();
    // The pixels as the CPU blend path reads them (cached until the texture changes); null for
    // an empty texture or when they cannot be read.
    const Image* cpuPixels();
    // True when every pixel of the uploaded picture is fully opaque (render targets: never), so
    // a normal blend at full opacity can be a plain copy.
    bool isOpaque() const { return opaque_; }
    // Raised on every draw into a render target; the CPU copy of its pixels is stale then.
    void markDrawnInto() { ++generation_; }
    // Render targets: how many times what was drawn into them was lost with their SDL object
    // (the rendering context or the renderer went away). 0 for other kinds.
    uint64_t contentLosses() const { return contentLosses_; }

private:
    enum class Kind { Empty, File, Pixels, Target };

    bool makeGpu(Renderer& renderer);
    // The SDL texture size for a content scale factor.
    void gpuSizeFor(float factor, int& w, int& h) const;

    Kind kind_ = Kind::Empty;
    Units units_ = Units::Design;
    int width_ = 0;
    int height_ = 0;
    std::string path_;
    // Pixels waiting for a renderer (File and Pixels kinds), or kept for re-upload (Pixels).
    Image pending_;
    std::unique_ptr<TextureObject> gpu_;
    Renderer* gpuOwner_ = nullptr;
    float gpuFactor_ = 0;
    bool opaque_ = false;
    uint64_t generation_ = 0;
    uint64_t contentLosses_ = 0;
    // A CPU copy of the pixels for the CPU blend path, valid while cpuGeneration_ == generation_.
    Image cpuCopy_;
    uint64_t cpuGeneration_ = ~uint64_t{0};

    friend class Renderer;
};

}  // namespace eng
