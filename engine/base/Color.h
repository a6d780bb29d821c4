// Colours: Color3B (a node's tint), Color4B (with alpha), Color4F (0-1 floats, particles).
#pragma once

#include <algorithm>
#include <cstdint>

namespace eng {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;

    // Declared because the constructors below would otherwise suppress it; it keeps a default
    // Color4B opaque white.
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;

    Color4B toBytes() const {
        // Clamps before the cast, since converting a float outside the byte's range is undefined.
        // Adding 0.5 turns the cast's truncation into rounding to nearest: 0.5 gives 127.5 + 0.5 =
        // 128, and 1.0 gives 255.5, which truncates to 255.
        auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return {q(r), q(g), q(b), q(a)};
    }
};

// Clamps an integer colour channel into 0-255.
constexpr uint8_t clampChannel(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace eng
