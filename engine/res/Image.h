// Image: a picture in memory as 8-bit RGBA rows, top row first, and its PNG decode and encode.
//
// The common currency between the renderer's readback, textures made from pixels, the CPU
// compositing path and the tests' fixtures. Depends on SDL2_image (decode, IMG_SavePNG) and
// engine/base/Log.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    // width * height * 4 bytes: R, G, B, A per pixel, rows from the top.
    std::vector<uint8_t> rgba;

    Image() = default;
    // A width x height picture filled with `fill` (an empty picture for sizes that are not
    // positive).
    Image(int w, int h, Color4B fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel in column x, row y counted from the top; (0, 0, 0, 0) outside the picture.
    Color4B at(int x, int yFromTop) const;
    void set(int x, int yFromTop, Color4B c);
    // The pixel under a point given with the origin at the lower-left corner, y up (window
    // points, as the engine counts them): row height - 1 - floor(y).
    Color4B atPoint(float x, float y) const;
};

// Largest picture side decoded, in pixels (the content pack's pictures are at most 1024).
inline constexpr int kMaxPictureSide = 4096;

// Decodes a PNG picture file. Only PNG is read (the content pack's one picture format), and its
// header is checked first: anything else, or a picture larger than kMaxPictureSide on a side,
// is refused before any decoder runs. Returns an empty Image when the file cannot be read,
// is refused or does not decode: the reason goes to `error` when given, to the log otherwise.
Image loadImageFile(const std::string& path, std::string* error = nullptr);
// Decodes a PNG picture held in memory, as loadImageFile does. Empty Image on failure, reported
// as above.
Image decodeImage(const uint8_t* data, size_t size, std::string* error = nullptr);
// Writes `image` as a PNG file. Returns false (logged) on failure or for an empty image.
bool savePng(const Image& image, const std::string& path);

}  // namespace eng
