// Comparing two pictures of the same screen drawn by the two renderer forms (or a picture with
// its expected form), within a stated tolerance, and the difference image a failed comparison
// writes.
//
// Two rasterisers never agree on every pixel: they round colour products differently (a unit or
// two), sample scaled and rotated pictures at slightly different places, and put the edge of a
// sloped or fractional quad on one pixel or its neighbour; sampling a turned picture nearest,
// they pick a different texel here and there along its outline. So a pixel of one picture
// matches when a pixel of the other within `shift` pixels of the same place differs from it by at
// most `tolerance` in every channel; the comparison goes both ways. Pictures match when every
// pixel does, apart from stray ones along edges: at most 1 in `strayPixelsPer` pixels (500 for a
// game screen: a board with five turning cross-hairs has about 1 in 900), in lines and dots —
// none of them with all eight neighbours also without a match, unless `patchPixelsPer` allows a
// few (whole screens, kScreenPatchPixelsPer). A real fault (a missing sprite, a wrong blend or
// colour, a layer shifted by more than `shift` pixels) leaves a patch of such pixels or a long
// double edge.
//
// Header only; depends on engine/res/Image.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/res/Image.h"

namespace testsupport {

constexpr int kScreenStrayPixelsPer = 500;
// Whole game screens (a visit's every capture) may also hold a few pixels in patches, at most 1
// in this many: where an edge moved by two pixels crosses another edge (a scaled arrow under a
// translucent panel, a turning cross-hair over a check mark). A missing or wrongly blended
// picture leaves patches of hundreds of pixels.
constexpr int kScreenPatchPixelsPer = 20000;

struct ImageComparison {
    bool sameSize = false;
    int pixels = 0;
    int strayPixelsPer = kScreenStrayPixelsPer;
    int patchPixelsPer = 0;  // 0: no pixel in a patch
    // Pixels without a match within the tolerance (either way).
    int mismatched = 0;
    // Of those, the ones inside a patch (all eight neighbours without a match too).
    int inPatches = 0;
    // The largest channel difference between pixels at the same place (for the report).
    int largestDifference = 0;
    bool matches() const {
        const bool patchesOk = patchPixelsPer > 0
                                   ? int64_t(inPatches) * patchPixelsPer <= pixels
                                   : inPatches == 0;
        return sameSize && patchesOk && int64_t(mismatched) * strayPixelsPer <= pixels;
    }
};

namespace detail {

inline bool close(const eng::Image& a, int ax, int ay, const eng::Image& b, int bx, int by,
                  int tolerance) {
    const uint8_t* p = &a.rgba[(size_t(ay) * size_t(a.width) + size_t(ax)) * 4];
    const uint8_t* q = &b.rgba[(size_t(by) * size_t(b.width) + size_t(bx)) * 4];
    for (int c = 0; c < 4; ++c) {
        if (std::abs(int(p[c]) - int(q[c])) > tolerance) return false;
    }
    return true;
}

// Whether pixel (x, y) of `a` has a match in `b` (see above).
inline bool hasMatch(const eng::Image& a, const eng::Image& b, int x, int y, int tolerance,
                     int shift) {
    for (int dy = -shift; dy <= shift; ++dy) {
        for (int dx = -shift; dx <= shift; ++dx) {
            int bx = x + dx, by = y + dy;
            if (bx < 0 || by < 0 || bx >= b.width || by >= b.height) continue;
            if (close(a, x, y, b, bx, by, tolerance)) return true;
        }
    }
    return false;
}

}  // namespace detail

// Which pixels have no match either way (1) and which do (0), row by row.
inline std::vector<uint8_t> unmatchedPixels(const eng::Image& a, const eng::Image& b, int tolerance,
                                            int shift) {
    std::vector<uint8_t> out(size_t(a.width) * size_t(a.height), 0);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            out[size_t(y) * size_t(a.width) + size_t(x)] =
                !detail::hasMatch(a, b, x, y, tolerance, shift) ||
                !detail::hasMatch(b, a, x, y, tolerance, shift);
        }
    }
    return out;
}

inline ImageComparison compareImages(const eng::Image& a, const eng::Image& b, int tolerance,
                                     int shift, int strayPixelsPer = kScreenStrayPixelsPer,
                                     int patchPixelsPer = 0) {
    ImageComparison out;
    out.strayPixelsPer = strayPixelsPer;
    out.patchPixelsPer = patchPixelsPer;
    out.sameSize = a.width == b.width && a.height == b.height && !a.empty();
    if (!out.sameSize) return out;
    out.pixels = a.width * a.height;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        out.largestDifference =
            std::max(out.largestDifference, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    }
    if (out.largestDifference <= tolerance) return out;
    const std::vector<uint8_t> bad = unmatchedPixels(a, b, tolerance, shift);
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < a.width && y < a.height &&
               bad[size_t(y) * size_t(a.width) + size_t(x)];
    };
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (!at(x, y)) continue;
            ++out.mismatched;
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && at(x + dx, y + dy);
            }
            out.inPatches += neighbours == 8;
        }
    }
    return out;
}

// `a` dimmed to grey, with every pixel that has no match (either way) in bright red.
inline eng::Image differenceImage(const eng::Image& a, const eng::Image& b, int tolerance,
                                  int shift) {
    eng::Image out(a.width, a.height);
    if (a.width != b.width || a.height != b.height) return out;
    const std::vector<uint8_t> bad = unmatchedPixels(a, b, tolerance, shift);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            eng::Color4B p = a.at(x, y);
            auto grey = uint8_t((p.r + p.g + p.b) / 6 + 40);
            out.set(x, y,
                    bad[size_t(y) * size_t(a.width) + size_t(x)]
                        ? eng::Color4B{255, 0, 0, 255}
                        : eng::Color4B{grey, grey, grey, 255});
        }
    }
    return out;
}

// Writes `a`, `b` and their difference image as PNGs next to each other: `stem`-a.png, -b.png,
// -diff.png. Returns the difference image's path.
inline std::string writeComparison(const eng::Image& a, const eng::Image& b, int tolerance,
                                   int shift, const std::string& stem) {
    eng::savePng(a, stem + "-a.png");
    eng::savePng(b, stem + "-b.png");
    std::string diff = stem + "-diff.png";
    eng::savePng(differenceImage(a, b, tolerance, shift), diff);
    return diff;
}

}  // namespace testsupport
