// The stand-in picture; see StandIn.h.
#include "engine/res/StandIn.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Paints a translucent rounded box with a darker rim, working out each pixel from its signed
// distance to the outline.
constexpr Color4B kFill{218, 222, 228, 190};
constexpr Color4B kRim{150, 158, 170, 230};

uint8_t mix(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t));
}

}  // namespace

Image standInPicture(int width, int height) {
    Image out(width, height);
    if (out.empty()) return out;
    const float shortSide = float(std::min(width, height));
    // A 100x50 picture gets a radius of 6 and a rim of 1 pixel; the clamps keep both visible on
    // tiny pictures and modest on large ones.
    const float radius = std::clamp(shortSide * 0.12f, 2.0f, 24.0f);
    const float rim = std::clamp(std::round(shortSide / 48.0f), 1.0f, 4.0f);
    const float halfW = float(width) * 0.5f, halfH = float(height) * 0.5f;
    for (int y = 0; y < height; ++y) {
        // Distance beyond the straight part of the box, per axis (negative: inside it).
        float qy = std::fabs(float(y) + 0.5f - halfH) - (halfH - radius);
        for (int x = 0; x < width; ++x) {
            float qx = std::fabs(float(x) + 0.5f - halfW) - (halfW - radius);
            // Signed distance to the rounded outline: negative inside.
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            // Fades over one pixel across the outline, which smooths the corners. Pixels with no
            // coverage keep the transparent fill.
            float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // In the 100x50 picture, the middle of the top row has d = -0.5 and is all rim; one
            // row down, d = -1.5 gives plain fill.
            float onRim = std::clamp(d + rim + 0.5f, 0.0f, 1.0f);
            out.set(x, y,
                    {mix(kFill.r, kRim.r, onRim), mix(kFill.g, kRim.g, onRim),
                     mix(kFill.b, kRim.b, onRim),
                     uint8_t(std::lround(float(mix(kFill.a, kRim.a, onRim)) * coverage))});
        }
    }
    return out;
}

}  // namespace eng
