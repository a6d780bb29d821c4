// Geometry: the rectangle tests the game's hit and overlap checks rest on (edges count, touching
// rectangles intersect, empty ones still have a place) and the order in which transforms combine.
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"

using namespace eng;

namespace {

TEST(Geometry, RectanglesContainTheirEdgesAndIntersectWhenTheyTouch) {
    const Rect r{10, 20, 100, 50};
    struct PointCase {
        Vec2 p;
        bool inside;
    } points[] = {
        {{10, 20}, true},    {{110, 70}, true},    {{60, 45}, true},   {{110, 20}, true},
        {{9.9f, 45}, false}, {{60, 70.1f}, false}, {{111, 45}, false}, {{60, 19}, false},
    };
    for (const auto& c : points) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }

    struct RectCase {
        Rect other;
        bool intersects;
        const char* what;
    } rects[] = {
        {{50, 30, 10, 10}, true, "inside"},
        {{0, 0, 500, 500}, true, "around"},
        {{110, 20, 5, 5}, true, "touching the right edge"},
        {{-5, 70, 15, 30}, true, "touching at a corner"},
        {{110.5f, 20, 5, 5}, false, "just right of it"},
        {{10, 70.5f, 100, 5}, false, "just above it"},
        {{60, 45, 0, 0}, true, "an empty rectangle inside"},
        {{200, 45, 0, 0}, false, "an empty rectangle outside"},
    };
    for (const auto& c : rects) {
        EXPECT_EQ(r.intersects(c.other), c.intersects) << c.what;
        EXPECT_EQ(c.other.intersects(r), c.intersects) << c.what << " (the other way round)";
    }
    EXPECT_EQ(r.unionWith({-10, 60, 5, 40}), (Rect{-10, 20, 120, 80}));
}

TEST(Geometry, TransformsApplyInTheOrderTheyAreChainedAndInvertBack) {
    auto near = [](Vec2 a, Vec2 b) {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
    };
    // Clockwise positive with y up: +x turns to -y.
    EXPECT_TRUE(near(AffineTransform::rotation(90).apply(Vec2{1, 0}), {0, -1}));
    // Scale first, then move: (1, 1) -> (2, 3) -> (12, 3).
    AffineTransform scaleThenMove =
        AffineTransform::scaling(2, 3).then(AffineTransform::translation(10, 0));
    EXPECT_TRUE(near(scaleThenMove.apply(Vec2{1, 1}), {12, 3}));
    // Move first, then scale: (1, 1) -> (11, 1) -> (22, 3).
    AffineTransform moveThenScale =
        AffineTransform::translation(10, 0).then(AffineTransform::scaling(2, 3));
    EXPECT_TRUE(near(moveThenScale.apply(Vec2{1, 1}), {22, 3}));

    AffineTransform t = AffineTransform::translation(-5, 7)
                            .then(AffineTransform::scaling(1.5f, -0.5f))
                            .then(AffineTransform::rotation(33))
                            .then(AffineTransform::translation(300, 400));
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, -40}, Vec2{-7, 1000}}) {
        EXPECT_TRUE(near(t.inverted().apply(t.apply(p)), p)) << p.x << "," << p.y;
    }
    // A rotated box is bounded by its turned corners.
    Rect box = AffineTransform::rotation(45).apply(Rect{0, 0, 2, 2});
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(box.size.height, 2 * std::sqrt(2.0f), 1e-4f);
}

}  // namespace
