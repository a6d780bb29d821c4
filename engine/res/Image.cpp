// Image decode and encode through SDL_image; see Image.h.
#include "engine/res/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

namespace eng {

// Holds pictures as tightly packed RGBA rows and moves them to and from PNG. Both loaders open an
// SDL stream and pass it to decodePng, which vets the header before decoding, then to
// imageFromSurface, which converts the surface and copies it out. One reason string travels
// through both steps, and the loader hands it to the caller or logs it. Surfaces and streams are
// released by the helper that receives them, so the loaders free nothing.
Image::Image(int w, int h, Color4B fill) {
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    rgba.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = fill.r;
        rgba[i + 1] = fill.g;
        rgba[i + 2] = fill.b;
        rgba[i + 3] = fill.a;
    }
}

Color4B Image::at(int x, int yFromTop) const {
    // Tested before indexing, since a column past the right edge would otherwise land in the next
    // row.
    if (x < 0 || yFromTop < 0 || x >= width || yFromTop >= height) return {0, 0, 0, 0};
    const uint8_t* p = &rgba[(size_t(yFromTop) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int yFromTop, Color4B c) {
    if (x < 0 || yFromTop < 0 || x >= width || yFromTop >= height) return;
    uint8_t* p = &rgba[(size_t(yFromTop) * size_t(width) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Color4B Image::atPoint(float x, float y) const {
    // Floor, not truncation, keeps points just below the picture outside it: with height 10, y =
    // 0.5 gives row 9, while y = -0.2 gives row 10, which at() answers with transparent black.
    return at(int(std::floor(x)), height - 1 - int(std::floor(y)));
}

namespace {

// Copies a decoded SDL surface into an RGBA image and frees the surface; an empty image for
// none.
Image imageFromSurface(SDL_Surface* loaded, std::string* error) {
    Image out;
    // `error` is left alone here, so the reason decodePng already stored survives.
    if (!loaded) return out;
    // RGBA32 names the byte order R, G, B, A in memory on either endianness, which is the layout
    // of Image::rgba.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        if (error) *error = rgba ? "picture has no pixels" : SDL_GetError();
        // Reached with null too when the conversion failed; SDL_FreeSurface ignores null.
        SDL_FreeSurface(rgba);
        return out;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because SDL may pad its rows: pitch can be larger than width * 4, while
    // the image has no gaps.
    for (int y = 0; y < out.height; ++y) {
        std::memcpy(&out.rgba[size_t(y) * size_t(out.width) * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(out.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return out;
}

// Decodes the PNG picture read from `rw` (closed afterwards), after checking its signature and
// the size its header gives, so that no decoder runs on anything else and nothing is allocated
// for an absurd size. Null with `why` on failure.
SDL_Surface* decodePng(SDL_RWops* rw, std::string& why) {
    // A failed open arrives here as null, so the loaders need not check the stream themselves.
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    // The signature, then the IHDR chunk: length, type, width, height (big-endian).
    uint8_t header[24];
    size_t got = SDL_RWread(rw, header, 1, sizeof header);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    SDL_Surface* surface = nullptr;
    // Assembles the value byte by byte, whatever the host's byte order: 00 00 04 00 gives 1024.
    // The width sits at offset 16 (8 signature, 4 length, 4 type) and the height at 20.
    auto be32 = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    // The short-read test comes first, as the bytes after `got` are uninitialised.
    if (got < sizeof header || std::memcmp(header, kSignature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        why = "not a PNG picture";
    } else if (uint32_t w = be32(16), h = be32(20);
               w == 0 || h == 0 || w > uint32_t(kMaxPictureSide) || h > uint32_t(kMaxPictureSide)) {
        why = "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels (at most " +
              std::to_string(kMaxPictureSide) + " a side)";
    } else if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0) {
        why = SDL_GetError();
    } else {
        surface = IMG_LoadPNG_RW(rw);
        if (!surface) why = IMG_GetError();
    }
    // IMG_LoadPNG_RW leaves the stream open, so this one close serves success and every refusal
    // above.
    SDL_RWclose(rw);
    return surface;
}

}  // namespace

Image loadImageFile(const std::string& path, std::string* error) {
    std::string why;
    SDL_Surface* surface = decodePng(SDL_RWFromFile(path.c_str(), "rb"), why);
    Image img = imageFromSurface(surface, &why);
    if (img.empty()) {
        if (error) {
            *error = why;
        } else {
            log("image: cannot load %s: %s", path.c_str(), why.c_str());
        }
    }
    return img;
}

Image decodeImage(const uint8_t* data, size_t size, std::string* error) {
    std::string why = "no data";
    Image img;
    // SDL_RWFromConstMem takes its size as an int, hence the upper bound. It reads `data` in
    // place, so the bytes must stay valid until decoding ends.
    if (data && size > 0 && size < size_t(INT32_MAX)) {
        SDL_Surface* surface = decodePng(SDL_RWFromConstMem(data, int(size)), why);
        img = imageFromSurface(surface, &why);
    }
    if (img.empty()) {
        if (error) {
            *error = why;
        } else {
            log("image: cannot decode picture data: %s", why.c_str());
        }
    }
    return img;
}

bool savePng(const Image& image, const std::string& path) {
    // The fields are public and can disagree; a buffer shorter than width * height * 4 would be
    // read past its end.
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        log("image: nothing to save to %s", path.c_str());
        return false;
    }
    // The surface borrows the image's pixels: freeing it leaves them alone, and the const_cast is
    // there only because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("image: cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        log("image: cannot save %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
