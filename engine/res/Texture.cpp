// Textures and their renderer objects; see Texture.h.
#include "engine/res/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/platform/Renderer.h"

namespace eng {

namespace {

// Larger targets are refused: no phone screen or picture of the game comes near.
constexpr int kMaxTextureSide = 8192;

float g_contentScale = 1.0f;

// Every live texture, so a renderer that goes away can take their SDL objects with it.
std::unordered_set<Texture*>& registry() {
    // Built on the first call, so a Texture constructed during another file's static
    // initialisation still finds a usable set. It holds bare pointers and keeps no texture alive.
    static std::unordered_set<Texture*> all;
    return all;
}

bool allOpaque(const Image& image) {
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) return false;
    }
    // An empty image never enters the loop, so it has to be turned down here or it would count as
    // opaque.
    return !image.empty();
}

// `image` resampled to w x h (bilinear, on premultiplied colour so that transparent pixels do
// not darken the edges).
Image resample(const Image& image, int w, int h) {
    Image pre = image;
    for (size_t i = 0; i < pre.rgba.size(); i += 4) {
        unsigned a = pre.rgba[i + 3];
        // Adding 127 rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
        for (int c = 0; c < 3; ++c) pre.rgba[i + c] = uint8_t((pre.rgba[i + c] * a + 127) / 255);
    }
    Image out(w, h);
    // Both surfaces wrap the vectors' memory without copying it, so the stretch writes straight
    // into `out`, and `pre` and `out` must not be resized before the surfaces are freed.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(
        pre.rgba.data(), pre.width, pre.height, 32, pre.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(out.rgba.data(), w, h, 32, w * 4,
                                                          SDL_PIXELFORMAT_RGBA32);
    bool ok = src && dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0;
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    if (!ok) return {};
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        unsigned a = out.rgba[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Undoes the premultiplication. Rounding can leave a colour slightly above its alpha:
            // 130 at alpha 128 gives 259, which would wrap to 3 in a byte without the clamp to
            // 255. Alpha 0 would divide by zero, so such pixels become black.
            out.rgba[i + c] = a ? uint8_t(std::min(255u, (out.rgba[i + c] * 255 + a / 2) / a)) : 0;
        }
    }
    return out;
}

// `image` at w x h, resampled when that differs from its size.
Image atSize(const Image& image, int w, int h) {
    if (w == image.width && h == image.height) return image;
    Image scaled = resample(image, w, h);
    // When resampling fails the picture goes up at its own size instead of being lost.
    return scaled.empty() ? image : scaled;
}

}  // namespace

Texture::Texture() {
    registry().insert(this);
}

Texture::~Texture() {
    // The registry would otherwise keep a dangling pointer for the next releaseAllGpu to follow.
    registry().erase(this);
    releaseGpu();
}

void Texture::releaseAllGpu() {
    for (Texture* t : registry()) t->releaseGpu();
}

Ref<Texture> Texture::createEmpty() {
    return makeObject<Texture>();
}

Ref<Texture> Texture::createFromFile(const std::string& path, std::string* error) {
    Ref<Texture> t = makeObject<Texture>();
    // Stored before decoding, so even a texture whose file fails keeps its path and reload() can
    // try it again.
    t->path_ = path;
    Image img = loadImageFile(path, error);
    if (img.empty()) return t;
    t->kind_ = Kind::File;
    t->width_ = img.width;
    t->height_ = img.height;
    t->pending_ = std::move(img);
    // The kind, size and pixels must be set by now, because gpuObject gives up on an empty texture
    // and makeGpu uploads from pending_.
    if (Renderer* r = Renderer::current()) t->gpuObject(*r);
    return t;
}

Ref<Texture> Texture::createFromImage(const Image& image, Units units) {
    Ref<Texture> t = makeObject<Texture>();
    t->units_ = units;
    // The product is taken in size_t so that it cannot overflow int. A buffer that does not match
    // its stated size gives an empty texture, as no pixel should be read past its end.
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        return t;
    }
    t->kind_ = Kind::Pixels;
    t->width_ = image.width;
    t->height_ = image.height;
    t->pending_ = image;
    if (Renderer* r = Renderer::current()) t->gpuObject(*r);
    return t;
}

Ref<Texture> Texture::createRenderTarget(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0 || widthPixels > kMaxTextureSide ||
        heightPixels > kMaxTextureSide) {
        log("texture: refused render target of %dx%d pixels", widthPixels, heightPixels);
        return {};
    }
    Ref<Texture> t = makeObject<Texture>();
    t->kind_ = Kind::Target;
    t->units_ = Units::Pixels;
    t->width_ = widthPixels;
    t->height_ = heightPixels;
    // The result may be null here; the next gpuObject call then tries again.
    if (Renderer* r = Renderer::current()) t->gpuObject(*r);
    return t;
}

float Texture::pixelsPerPoint() const {
    return units_ == Units::Design ? g_contentScale : 1.0f;
}

Size Texture::sizeInPoints() const {
    float f = pixelsPerPoint();
    // At a factor of 0.5, a Design picture 100 pixels wide measures 200 points; a Pixels texture
    // stays at 100.
    return {float(width_) / f, float(height_) / f};
}

void Texture::setContentScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too; isfinite catches infinity.
    if (!(factor > 0) || !std::isfinite(factor)) {
        log("texture: refused content scale factor %g", double(factor));
        return;
    }
    // Existing GPU objects are left alone; gpuObject compares gpuFactor_ with this value and
    // re-makes Design pictures when they are next asked for.
    g_contentScale = factor;
}

float Texture::contentScaleFactor() {
    return g_contentScale;
}

TextureObject* Texture::gpuObject(Renderer& renderer) {
    if (empty()) return nullptr;
    // A Design picture is kept at the resolution it is shown at (see gpuSizeFor), which depends
    // on the content scale factor: a new factor re-makes it.
    if (gpu_ && gpuOwner_ == &renderer &&
        (units_ != Units::Design || gpuFactor_ == g_contentScale)) {
        return gpu_.get();
    }
    // Reached with no object, with another renderer's, or with one sized for an old factor.
    // Dropping an existing render target here counts as a content loss.
    releaseGpu();
    if (!makeGpu(renderer)) return nullptr;
    return gpu_.get();
}

void Texture::gpuSizeFor(float factor, int& w, int& h) const {
    w = width_;
    h = height_;
    if (units_ != Units::Design || factor == 1.0f) return;
    // 300 pixels at a factor of 0.5 become 600. 3 pixels at a factor of 8 round to 0 and are
    // raised to 1, so a tiny picture never gets a side of zero.
    w = std::clamp(int(std::lround(width_ / factor)), 1, kMaxTextureSide);
    h = std::clamp(int(std::lround(height_ / factor)), 1, kMaxTextureSide);
}

bool Texture::makeGpu(Renderer& renderer) {
    // Cleared first, so a failure or a render target leaves the texture marked as not opaque.
    opaque_ = false;
    int gpuW = width_, gpuH = height_;
    gpuSizeFor(g_contentScale, gpuW, gpuH);
    switch (kind_) {
        case Kind::Empty:
            return false;
        case Kind::File:
            if (pending_.empty()) {
                std::string why;
                pending_ = loadImageFile(path_, &why);
                // A file that now has another size is refused, because width_ and height_ are
                // already in use by holders of the texture. Only reload() takes on a new size.
                if (pending_.width != width_ || pending_.height != height_) {
                    logOnce("texture-reload:" + path_, "texture: cannot reload %s: %s",
                            path_.c_str(), pending_.empty() ? why.c_str() : "size changed");
                    pending_ = {};
                    return false;
                }
            }
            gpu_ = renderer.createTexture(atSize(pending_, gpuW, gpuH));
            // Must run before pending_ is emptied below; an empty image would always report false.
            opaque_ = allOpaque(pending_);
            // The GPU object holds the pixels now; the file can give them again.
            pending_ = {};
            break;
        case Kind::Pixels:
            // Unlike the File case, pending_ is kept, being the only source for a later upload.
            gpu_ = renderer.createTexture(atSize(pending_, gpuW, gpuH));
            opaque_ = allOpaque(pending_);
            break;
        case Kind::Target:
            gpu_ = renderer.createTarget(width_, height_);
            break;
    }
    if (!gpu_) return false;
    // Recorded only on success; gpuObject checks both before handing the object out again.
    gpuOwner_ = &renderer;
    gpuFactor_ = g_contentScale;
    return true;
}

void Texture::releaseGpu() {
    // Counted only if an object existed, so the first creation of a target is not taken for a
    // loss.
    if (gpu_ && kind_ == Kind::Target) ++contentLosses_;
    gpu_.reset();
    gpuOwner_ = nullptr;
    // Makes the copy held by cpuPixels stale.
    ++generation_;
}

bool Texture::readPixels(Image& out) {
    out = {};
    if (empty()) return false;
    switch (kind_) {
        case Kind::Empty:
            return false;
        case Kind::Pixels:
            out = pending_;
            return true;
        case Kind::File:
            if (!pending_.empty()) {
                out = pending_;
                return true;
            }
            // Decoded afresh from the file, so the caller gets full-resolution pixels and not the
            // resampled ones on the GPU. If the size has changed, `out` is filled although the
            // result is false.
            out = loadImageFile(path_);
            return out.width == width_ && out.height == height_;
        case Kind::Target: {
            Renderer* r = Renderer::current();
            TextureObject* t = r ? gpuObject(*r) : nullptr;
            return t && r->readTexture(*t, out);
        }
    }
    return false;
}

bool Texture::writePixels(const Image& image) {
    if (image.width != width_ || image.height != height_ ||
        image.rgba.size() != size_t(width_) * size_t(height_) * 4 || empty()) {
        log("texture: refused %dx%d pixels for a %dx%d texture", image.width, image.height, width_,
            height_);
        return false;
    }
    if (kind_ == Kind::Pixels) {
        // Uploaded again (and resampled, for a Design picture) when next drawn.
        pending_ = image;
        releaseGpu();
        return true;
    }
    if (kind_ != Kind::Target) {
        log("texture: %s cannot be written", path_.c_str());
        return false;
    }
    Renderer* r = Renderer::current();
    TextureObject* t = r ? gpuObject(*r) : nullptr;
    if (!t || !r->writeTexture(*t, image)) return false;
    // The target is rewritten in place without releaseGpu, so the generation has to be raised by
    // hand.
    ++generation_;
    return true;
}

bool Texture::reload() {
    // An Empty texture with a path is a file that failed earlier; it is tried again and can become
    // a File texture.
    if (kind_ != Kind::File && !(kind_ == Kind::Empty && !path_.empty())) return true;
    releaseGpu();
    std::string why;
    Image img = loadImageFile(path_, &why);
    if (img.empty()) {
        logOnce("texture-reload:" + path_, "texture: cannot reload %s: %s", path_.c_str(),
                why.c_str());
        // The path stays, so a later reload() can still bring the picture back.
        kind_ = Kind::Empty;
        width_ = height_ = 0;
        pending_ = {};
        return false;
    }
    kind_ = Kind::File;
    width_ = img.width;
    height_ = img.height;
    pending_ = std::move(img);
    if (Renderer* r = Renderer::current()) gpuObject(*r);
    return true;
}

const Image* Texture::cpuPixels() {
    if (empty()) return nullptr;
    if (kind_ == Kind::Pixels) return &pending_;
    if (kind_ == Kind::File && !pending_.empty()) return &pending_;
    // cpuGeneration_ starts at the largest value and generation_ at 0, so the first call reads the
    // pixels.
    if (cpuGeneration_ != generation_ || cpuCopy_.empty()) {
        if (!readPixels(cpuCopy_)) return nullptr;
        // Taken after the read, because reading a render target may make its GPU object and raise
        // generation_ on the way; an earlier value would look stale at once.
        cpuGeneration_ = generation_;
    }
    return &cpuCopy_;
}

}  // namespace eng
