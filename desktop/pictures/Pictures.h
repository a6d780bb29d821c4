// Pictures of the game for people and tests: screenshots shrunk to a small size, compared with
// reference pictures within a tolerance, and put side by side into a strip.
//
// Used by the `dokkly_pictures` tool (the reference pictures' and the README strip's build
// targets) and by the e2e test that compares the game's screens with the reference pictures, so
// that both shrink a screenshot the same way. Depends on engine/res/Image.h only.
#pragma once

#include <string>
#include <vector>

#include "engine/res/Image.h"

namespace dokkly::pictures {

// The picture `factor` times smaller on each side: every factor x factor block of pixels
// becomes their average (a part block at the right or bottom edge is dropped). A factor below 1
// is taken as 1.
eng::Image shrink(const eng::Image& picture, int factor);

// How two pictures of the same size differ. A pixel differs when one of its channels (red,
// green, blue, opacity) differs by more than the tolerance.
struct Difference {
    long pixels = 0;  // pixels that differ
    long total = 0;   // pixels compared
    int largest = 0;  // the largest difference of a channel, 0-255
    // The expected picture, dimmed, with every differing pixel in bright magenta.
    eng::Image picture;
    double share() const { return total > 0 ? double(pixels) / double(total) : 1.0; }
};
// Compares `actual` with `expected` within `tolerance` levels a channel. Pictures of different
// sizes differ in every pixel (and give no picture).
Difference compare(const eng::Image& actual, const eng::Image& expected, int tolerance);

// The README's strip: `shots` (of one size) in rows of at most `perRow`, each a rounded card
// with a white frame and a soft shadow on a light background, the last row centred.
eng::Image strip(const std::vector<eng::Image>& shots, int perRow);

// The names of a list file: one a line; blank lines and lines starting with '#' are skipped,
// and so is the space around a name. Empty when the file cannot be read (`error` says why).
std::vector<std::string> readNames(const std::string& path, std::string* error);

}  // namespace dokkly::pictures
