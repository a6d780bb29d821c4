// Easing curves: pure functions of the progress t (0 at the start, 1 at the end) that give the
// eased progress. Every curve passes through (0, 0) and (1, 1); back and elastic curves leave
// 0-1 on the way. "In" curves start slowly, "out" curves end slowly, "in-out" do both.
//
// Depends on: nothing but <cmath>.
#pragma once

#include <cmath>

namespace eng::easing {

inline constexpr float kHalfPi = 1.57079632679489661923f;
inline constexpr float kTwoPi = 6.28318530717958647692f;
// How far back curves overshoot (10 % of the distance for backIn/backOut).
inline constexpr float kBackOvershoot = 1.70158f;
// The period of elastic curves when none is given.
inline constexpr float kDefaultElasticPeriod = 0.3f;

inline float linear(float t) {
    return t;
}

// t^rate (0 for t <= 0, where a power of a negative number has no real value).
inline float in(float t, float rate) {
    return t <= 0 ? 0.0f : std::pow(t, rate);
}
// t^(1/rate) (0 for t <= 0).
inline float out(float t, float rate) {
    return t <= 0 ? 0.0f : std::pow(t, 1.0f / rate);
}
// t^rate over the first half, mirrored over the second (0 for t <= 0, 1 for t >= 1).
inline float inOut(float t, float rate) {
    if (t <= 0) return 0.0f;
    if (t >= 1) return 1.0f;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

inline float sineIn(float t) {
    return 1.0f - std::cos(t * kHalfPi);
}
inline float sineOut(float t) {
    return std::sin(t * kHalfPi);
}
inline float sineInOut(float t) {
    return -0.5f * (std::cos(t * 2.0f * kHalfPi) - 1.0f);
}

// 2^(10 (t - 1)), exactly 0 at t = 0.
inline float exponentialIn(float t) {
    return t == 0 ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}
// 1 - 2^(-10 t), exactly 1 at t = 1.
inline float exponentialOut(float t) {
    return t == 1 ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

// Pulls back before moving: t^2 ((s + 1) t - s).
inline float backIn(float t) {
    const float s = kBackOvershoot;
    return t * t * ((s + 1) * t - s);
}
// Overshoots and comes back: u^2 ((s + 1) u + s) + 1 with u = t - 1.
inline float backOut(float t) {
    const float s = kBackOvershoot;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
// Both, with the overshoot scaled by 1.525 as each half covers half the distance.
inline float backInOut(float t) {
    const float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// Falls and bounces three times, each bounce a parabola 7.5625 u^2 + c.
inline float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
inline float bounceIn(float t) {
    return 1.0f - bounceOut(1.0f - t);
}
inline float bounceInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceIn(t * 2);
    return 0.5f * bounceOut(t * 2 - 1) + 0.5f;
}

// A spring winding up: -2^(10 u) sin((u - p/4) 2 pi / p) with u = t - 1, period p.
inline float elasticIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    const float s = period / 4;
    t -= 1;
    return -std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / period);
}
// A spring settling: 2^(-10 t) sin((t - p/4) 2 pi / p) + 1, period p.
inline float elasticOut(float t, float period) {
    if (t == 0 || t == 1) return t;
    const float s = period / 4;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

}  // namespace eng::easing
