/*
 * Shrinks and compares RGBA pictures byte by byte, and draws card strips by measuring how far each
 * pixel centre lies from a rounded rectangle. In strip, the background gradient is painted first,
 * then drawCard lays shadow, white card and shot over it through blend, each layer mixing with
 * what is already on the canvas. readNames is separate and only parses text.
 */
#include "desktop/pictures/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace dokkly::pictures {

using eng::Color4B;
using eng::Image;

eng::Image shrink(const Image& picture, int factor) {
    factor = std::max(factor, 1);
    Image out(picture.width / factor, picture.height / factor);
    // Adding n / 2 before dividing rounds to nearest: with factor 2, n is 4, and a channel sum of
    // 10 gives (10 + 2) / 4 = 3, where plain division would give 2.
    const int n = factor * factor;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const uint8_t* row =
                    &picture.rgba[(size_t(y * factor + dy) * size_t(picture.width) +
                                   size_t(x * factor)) *
                                  4];
                // The bytes run red, green, blue, opacity, so i % 4 picks the channel.
                for (int i = 0; i < factor * 4; ++i) sum[i % 4] += row[i];
            }
            // Rounded to the nearest level.
            out.set(x, y,
                    {uint8_t((sum[0] + n / 2) / n), uint8_t((sum[1] + n / 2) / n),
                     uint8_t((sum[2] + n / 2) / n), uint8_t((sum[3] + n / 2) / n)});
        }
    }
    return out;
}

Difference compare(const Image& actual, const Image& expected, int tolerance) {
    Difference d;
    d.total = long(expected.width) * long(expected.height);
    if (actual.width != expected.width || actual.height != expected.height) {
        // At least one pixel is reported even when the expected picture is empty, so a size
        // mismatch never looks like a match.
        d.pixels = std::max(d.total, 1L);
        d.largest = 255;
        return d;
    }
    d.picture = Image(expected.width, expected.height);
    for (size_t i = 0; i < expected.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) {
            worst = std::max(worst, std::abs(int(actual.rgba[i + c]) - int(expected.rgba[i + c])));
        }
        // Taken before the tolerance test, so it also records differences small enough to be
        // accepted.
        d.largest = std::max(d.largest, worst);
        uint8_t* out = &d.picture.rgba[i];
        if (worst > tolerance) {
            ++d.pixels;
            out[0] = 255, out[1] = 0, out[2] = 255;
        } else {
            // Squeezes each channel into 64-127, which keeps the picture recognisable while the
            // magenta pixels stand out.
            for (size_t c = 0; c < 3; ++c) out[c] = uint8_t(64 + expected.rgba[i + c] / 4);
        }
        out[3] = 255;
    }
    return d;
}

namespace {

// Signed distance from (x, y) to a rounded rectangle (negative inside).
float roundedBoxDistance(float x, float y, float left, float top, float width, float height,
                         float radius) {
    // qx and qy measure from the centre of the corner arc. For a 20 x 20 box at 0, 0 with radius
    // 5, the point (20, 10) gives qx = 5 and qy = -5, so outside is 5 and the result 5 + 0 - 5 =
    // 0, on the edge; the box's centre gives -10.
    float qx = std::abs(x - (left + 0.5f * width)) - (0.5f * width - radius);
    float qy = std::abs(y - (top + 0.5f * height)) - (0.5f * height - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Lays `colour` over the canvas pixel with `amount` (0-1) of coverage.
void blend(Image& canvas, int x, int y, Color4B colour, float amount) {
    // Callers pass raw distances: negative amounts lie outside the shape and leave the pixel
    // alone, amounts above 1 lie well inside and count as full cover.
    if (amount <= 0) return;
    amount = std::min(amount, 1.0f);
    Color4B under = canvas.at(x, y);
    auto mix = [amount](uint8_t a, uint8_t b) {
        return uint8_t(std::lround(float(a) + (float(b) - float(a)) * amount));
    };
    // The result is opaque whatever the opacity of either colour.
    canvas.set(x, y, {mix(under.r, colour.r), mix(under.g, colour.g), mix(under.b, colour.b), 255});
}

constexpr int kFrame = 5;      // the card's white frame, pixels
constexpr float kRadius = 16;  // the card's corner radius
constexpr int kGap = 22;       // between cards
constexpr int kMargin = 30;    // around the cards
constexpr float kShadowDrop = 5;
constexpr float kShadowSoftness = 10;
constexpr float kShadowStrength = 0.22f;
constexpr Color4B kTop{255, 246, 228, 255};     // warm cream
constexpr Color4B kBottom{226, 242, 255, 255};  // pale sky
constexpr Color4B kShadow{70, 60, 110, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

void drawCard(Image& canvas, const Image& shot, int left, int top) {
    const float w = float(shot.width + 2 * kFrame), h = float(shot.height + 2 * kFrame);
    // The shadow reaches 10 + 5 = 15 pixels below the card; two more leave room for the soft edge.
    // The loops clip this area to the canvas.
    const int reach = int(kShadowSoftness + kShadowDrop) + 2;
    for (int y = std::max(top - reach, 0); y < std::min(top + int(h) + reach, canvas.height); ++y) {
        for (int x = std::max(left - reach, 0); x < std::min(left + int(w) + reach, canvas.width);
             ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float shadow =
                roundedBoxDistance(px, py - kShadowDrop, float(left), float(top), w, h, kRadius);
            // Full strength under the card, fading in a straight line to nothing 10 pixels out: at
            // distance 5 the amount is 0.22 * 0.5 = 0.11.
            blend(canvas, x, y, kShadow,
                  kShadowStrength * std::clamp(1 - shadow / kShadowSoftness, 0.0f, 1.0f));
            float card = roundedBoxDistance(px, py, float(left), float(top), w, h, kRadius);
            // Smooths the edge over one pixel: distance -0.5 gives full cover, 0 gives half, 0.5
            // gives none.
            blend(canvas, x, y, kWhite, 0.5f - card);
            // The inner radius is smaller by the frame's width, 16 - 5 = 11, so the frame stays
            // equally wide round the corners.
            float inner =
                roundedBoxDistance(px, py, float(left + kFrame), float(top + kFrame),
                                   float(shot.width), float(shot.height), kRadius - float(kFrame));
            int sx = x - left - kFrame, sy = y - top - kFrame;
            // The loops also cover the shadow and the frame, where the shot has no pixel to read.
            if (sx >= 0 && sy >= 0 && sx < shot.width && sy < shot.height) {
                blend(canvas, x, y, shot.at(sx, sy), 0.5f - inner);
            }
        }
    }
}

}  // namespace

eng::Image strip(const std::vector<Image>& shots, int perRow) {
    if (shots.empty()) return {};
    // With fewer shots than perRow the canvas shrinks to fit them instead of leaving empty
    // columns.
    perRow = std::clamp(perRow, 1, int(shots.size()));
    // Rounds up: 7 shots at 3 a row give (7 + 2) / 3 = 3 rows.
    const int rows = (int(shots.size()) + perRow - 1) / perRow;
    // The first shot sets the grid for the whole strip, which is why the shots must share one
    // size.
    const int cardW = shots.front().width + 2 * kFrame, cardH = shots.front().height + 2 * kFrame;
    Image canvas(2 * kMargin + perRow * cardW + (perRow - 1) * kGap,
                 2 * kMargin + rows * cardH + (rows - 1) * kGap);
    for (int y = 0; y < canvas.height; ++y) {
        float t = float(y) / float(std::max(canvas.height - 1, 1));
        auto mix = [t](uint8_t a, uint8_t b) {
            return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t));
        };
        Color4B c{mix(kTop.r, kBottom.r), mix(kTop.g, kBottom.g), mix(kTop.b, kBottom.b), 255};
        for (int x = 0; x < canvas.width; ++x) canvas.set(x, y, c);
    }
    for (size_t i = 0; i < shots.size(); ++i) {
        int row = int(i) / perRow, column = int(i) % perRow;
        // Only the last row can be shorter. For 7 shots 100 wide at 3 a row, cards are 110 and the
        // canvas 434 wide; the last row holds one card, at (434 - 110) / 2 = 162, while full rows
        // start at the margin, 30.
        int inRow = std::min(perRow, int(shots.size()) - row * perRow);
        int rowWidth = inRow * cardW + (inRow - 1) * kGap;
        int left = (canvas.width - rowWidth) / 2 + column * (cardW + kGap);
        drawCard(canvas, shots[i], left, kMargin + row * (cardH + kGap));
    }
    return canvas;
}

std::vector<std::string> readNames(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return {};
    }
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        // Counting '\r' as space lets files with Windows line ends work.
        size_t first = line.find_first_not_of(" \t\r");
        // Only a leading '#' marks a comment; one later in the line stays in the name.
        if (first == std::string::npos || line[first] == '#') continue;
        size_t last = line.find_last_not_of(" \t\r");
        names.push_back(line.substr(first, last - first + 1));
    }
    // A readable file without names still gets a message, so an empty result can be explained
    // either way.
    if (names.empty() && error) *error = path + " names nothing";
    return names;
}

}  // namespace dokkly::pictures
