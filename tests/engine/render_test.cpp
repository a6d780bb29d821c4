// Drawing through the renderer offscreen, on both forms (SDL's software surface, OpenGL ES 2 on an
// EGL surfaceless context): real pixels read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/res/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "support/Offscreen.h"

using namespace eng;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// A picture of four quadrants as it is stored (rows from the top): top-left red, top-right
// green, bottom-left blue, bottom-right white.
Image quadrants(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool right = x >= w / 2, bottom = y >= h / 2;
            img.set(x, y, bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed));
        }
    }
    return img;
}

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 3) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance && d(actual.a, expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
}

// The frame of these tests: 2:3, inside the range played whole, so the window is all of it.
constexpr int kW = 64, kH = 96;

class RenderTest : public ::testing::TestWithParam<Renderer::Kind> {
protected:
    void SetUp() override {
        backend_ = open(kW, kH);
        ASSERT_TRUE(backend_);
        // One texture pixel per point keeps the arithmetic of these tests plain.
        Texture::setContentScaleFactor(1);
        r().beginFrame(kBlack);
    }
    void TearDown() override {
        // A failed picture test leaves the frame it looked at behind, for a look.
        if (HasFailure() && !lastFrame_.empty()) {
            auto path = std::filesystem::temp_directory_path() /
                        (std::string("render_test_") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
            if (savePng(lastFrame_, path.string()))
                std::printf("frame written to %s\n", path.c_str());
        }
        backend_.reset();
        setLogSink({});
        setLogToStderr(true);
    }

    Renderer& r() { return backend_->renderer(); }
    bool sdl() const { return GetParam() == Renderer::Kind::Sdl; }
    std::unique_ptr<Backend> open(int w, int h) {
        return Backend::createOffscreen(w, h, GetParam());
    }
    // Draws `node` as the root of the frame and reads the frame back.
    Image drawFrame(Node* node) {
        r().beginFrame(kBlack);
        node->visit(r(), AffineTransform::identity());
        backend_->present();
        Image frame;
        EXPECT_TRUE(backend_->readFrame(frame));
        lastFrame_ = frame;
        return frame;
    }
    // Where the quadrant colours land in the window around (cx, cy), `d` points away.
    void expectQuadrants(const Image& f, float cx, float cy, float d, Color4B topLeft,
                         Color4B topRight, Color4B bottomLeft, Color4B bottomRight) {
        EXPECT_TRUE(near(f.atPoint(cx - d, cy + d), topLeft)) << "top-left";
        EXPECT_TRUE(near(f.atPoint(cx + d, cy + d), topRight)) << "top-right";
        EXPECT_TRUE(near(f.atPoint(cx - d, cy - d), bottomLeft)) << "bottom-left";
        EXPECT_TRUE(near(f.atPoint(cx + d, cy - d), bottomRight)) << "bottom-right";
    }

    std::unique_ptr<Backend> backend_;
    Image lastFrame_;
};

TEST_P(RenderTest, SpriteShowsThePictureUprightAtItsCentre) {
    auto s = Sprite::createWithTexture(Texture::createFromImage(quadrants(20, 20)));
    s->setPosition(30, 20);
    Image f = drawFrame(s);
    expectQuadrants(f, 30, 20, 5, kRed, kGreen, kBlue, kWhite);
    // Just outside the 20 x 20 square around (30, 20).
    EXPECT_TRUE(near(f.atPoint(30, 31), kBlack));
    EXPECT_TRUE(near(f.atPoint(41, 20), kBlack));
    EXPECT_EQ(r().stats().quads, 1);
    if (sdl()) {
        EXPECT_EQ(r().stats().copies, 1);
    }
}

TEST_P(RenderTest, RotationTurnsClockwiseAndFlipsMirror) {
    struct Case {
        const char* what;
        float rotation;
        bool flipX, flipY;
        Color4B tl, tr, bl, br;
    } cases[] = {
        {"90 clockwise", 90, false, false, kBlue, kRed, kWhite, kGreen},
        {"-90 (counter-clockwise)", -90, false, false, kGreen, kWhite, kRed, kBlue},
        {"180", 180, false, false, kWhite, kBlue, kGreen, kRed},
        {"flip x", 0, true, false, kGreen, kRed, kWhite, kBlue},
        {"flip y", 0, false, true, kBlue, kWhite, kRed, kGreen},
        {"flip x, 90 clockwise", 90, true, false, kWhite, kGreen, kBlue, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Sprite::createWithTexture(Texture::createFromImage(quadrants(20, 20)));
        s->setPosition(32, 32);
        s->setRotation(c.rotation);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        Image f = drawFrame(s);
        expectQuadrants(f, 32, 32, 5, c.tl, c.tr, c.bl, c.br);
        if (sdl()) {
            EXPECT_EQ(r().stats().geometry, 0) << "a rotation or flip is a copy, not geometry";
        }
    }
}

TEST_P(RenderTest, RotatedRectangleCoversTheTurnedExtent) {
    // 30 wide, 10 high; turned by 90 degrees it is 10 wide and 30 high.
    auto s = Sprite::createWithTexture(Texture::createFromImage(Image(30, 10, kRed)));
    s->setPosition(32, 32);
    s->setRotation(90);
    Image f = drawFrame(s);
    EXPECT_TRUE(near(f.atPoint(32, 45), kRed));
    EXPECT_TRUE(near(f.atPoint(32, 19), kRed));
    EXPECT_TRUE(near(f.atPoint(40, 32), kBlack));
    EXPECT_TRUE(near(f.atPoint(24, 32), kBlack));
    if (sdl()) {
        EXPECT_EQ(r().stats().copiesEx, 1);
    }
}

TEST_P(RenderTest, ScaleOfARotatedParentSkewsThroughGeometry) {
    // A non-uniform scale applied after a rotation cannot be a rotated rectangle.
    auto parent = Node::create();
    parent->setPosition(32, 32);
    parent->setScale(2.0f, 1.0f);
    auto s = Sprite::createWithTexture(Texture::createFromImage(Image(10, 10, kGreen)));
    s->setRotation(45);
    parent->addChild(s);
    Image f = drawFrame(parent);
    if (sdl()) {
        EXPECT_EQ(r().stats().geometry, 1);
    }
    EXPECT_TRUE(near(f.atPoint(32, 32), kGreen));
    // The diamond is stretched sideways: 2 x 7.07 points to each side, 7.07 up and down.
    EXPECT_TRUE(near(f.atPoint(44, 32), kGreen));
    EXPECT_TRUE(near(f.atPoint(32, 42), kBlack));
}

TEST_P(RenderTest, OpacityAndColourTintThePicture) {
    auto s = Sprite::createWithTexture(Texture::createFromImage(Image(10, 10, kWhite)));
    s->setPosition(32, 32);
    s->setOpacity(128);
    s->setColor({255, 0, 0});
    Image f = drawFrame(s);
    EXPECT_TRUE(near(f.atPoint(32, 32), {128, 0, 0, 255}));

    s->setOpacity(0);
    f = drawFrame(s);
    EXPECT_TRUE(near(f.atPoint(32, 32), kBlack));
    EXPECT_EQ(r().stats().culled, 1) << "a fully transparent sprite is not drawn at all";
}

TEST_P(RenderTest, ChildrenDrawInZOrderThenArrival) {
    auto root = Node::create();
    auto add = [&](Color4B c, int z, float x, int height = 20) {
        auto s = Sprite::createWithTexture(Texture::createFromImage(Image(20, height, c)));
        s->setPosition(x, 32);
        root->addChild(s, z);
    };
    add(kRed, 1, 28);  // above, though added first
    add(kBlue, 0, 36);
    add(kGreen, -1, 32, 40);  // below the parent and everything
    add(kWhite, 1, 40);       // same z as red, added later: on top of it
    Image f = drawFrame(root);
    EXPECT_TRUE(near(f.atPoint(27, 32), kRed)) << "z 1 over z 0 added later";
    EXPECT_TRUE(near(f.atPoint(37, 32), kWhite)) << "same z: the later one on top";
    EXPECT_TRUE(near(f.atPoint(45, 32), kWhite));
    EXPECT_TRUE(near(f.atPoint(32, 15), kGreen)) << "only green reaches this low";
}

TEST_P(RenderTest, NothingIsIssuedForQuadsOffTheWindowOrEmpty) {
    auto root = Node::create();
    auto off = Sprite::createWithTexture(Texture::createFromImage(Image(10, 10, kRed)));
    off->setPosition(200, 32);
    root->addChild(off);
    auto none = Sprite::createWithTexture(Texture::createEmpty());
    root->addChild(none);
    drawFrame(root);
    EXPECT_EQ(r().stats().quads, 0);
    EXPECT_EQ(r().stats().culled, 1);
}

TEST_P(RenderTest, ColorLayerFillsItsRectangleFromTheLowerLeft) {
    auto layer = ColorLayer::create({0, 0, 255, 255}, 10, 20);
    layer->setPosition(5, 5);
    Image f = drawFrame(layer);
    EXPECT_TRUE(near(f.atPoint(6, 6), kBlue));
    EXPECT_TRUE(near(f.atPoint(14, 24), kBlue));
    EXPECT_TRUE(near(f.atPoint(16, 6), kBlack));
    EXPECT_TRUE(near(f.atPoint(6, 26), kBlack));

    layer->setOpacity(128);
    f = drawFrame(layer);
    EXPECT_TRUE(near(f.atPoint(6, 6), {0, 0, 128, 255}));
}

TEST_P(RenderTest, ZeroOrNegativeSizesDrawNothingAndAreLogged) {
    std::vector<std::string> lines;
    setLogToStderr(false);
    setLogSink([&](const std::string& l) { lines.push_back(l); });

    EXPECT_FALSE(open(0, 10));
    EXPECT_FALSE(open(10, -5));
    EXPECT_FALSE(Texture::createRenderTarget(-1, 5));
    auto layer = ColorLayer::create(kRed, -10, 10);
    ASSERT_TRUE(layer);
    auto s = Sprite::createWithTexture(Texture::createFromImage(Image(10, 10, kRed)));
    s->setTextureRect({0, 0, -4, 4});
    EXPECT_EQ(s->getContentSize(), Size(10, 10)) << "a refused rect leaves the old one";
    EXPECT_EQ(lines.size(), 5u);

    auto root = Node::create();
    root->addChild(layer);
    Image f = drawFrame(root);
    EXPECT_TRUE(near(f.atPoint(1, 5), kBlack));
    r().drawTexture(s->getTexture(), {0, 0, 10, 10}, {0, 5}, {}, kWhite);
    r().fillRect({5, 0}, {}, kWhite);
    EXPECT_EQ(r().stats().quads + r().stats().fills, 0);
}

TEST_P(RenderTest, ContentScaleFactorTurnsTexturePixelsIntoPoints) {
    backend_.reset();
    // 1024 / 512: two texture pixels make one point.
    backend_ = open(300, 512);
    ASSERT_TRUE(backend_);
    EXPECT_FLOAT_EQ(r().contentScaleFactor(), 2.0f);
    auto tex = Texture::createFromImage(Image(40, 20, kRed));
    EXPECT_EQ(tex->sizeInPoints(), Size(20, 10));
    auto s = Sprite::createWithTexture(tex);
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    s->setPosition(50, 50);
    Image f = drawFrame(s);
    EXPECT_TRUE(near(f.atPoint(59, 54), kRed));
    EXPECT_TRUE(near(f.atPoint(61, 50), kBlack));
    EXPECT_TRUE(near(f.atPoint(50, 56), kBlack));
    // The picture is held at the size it is shown at: an unscaled sprite is a plain copy.
    if (sdl()) {
        EXPECT_EQ(r().stats().copies, 1);
    }
    EXPECT_EQ(tex->gpuObject(r())->width, 20);
    // A picture with detail keeps it: the quadrants of a 40 x 40 picture, shown 20 x 20.
    auto q = Sprite::createWithTexture(Texture::createFromImage(quadrants(40, 40)));
    q->setPosition(50, 50);
    f = drawFrame(q);
    expectQuadrants(f, 50, 50, 5, kRed, kGreen, kBlue, kWhite);
    // A texture rect (picture pixels) shows the part it names: the top-right quadrant.
    q->setTextureRect({20, 0, 20, 20});
    EXPECT_EQ(q->getContentSize(), Size(10, 10));
    f = drawFrame(q);
    EXPECT_TRUE(near(f.atPoint(50, 50), kGreen));
    EXPECT_TRUE(near(f.atPoint(46, 46), kGreen));
    EXPECT_TRUE(near(f.atPoint(54, 54), kGreen));
    // Render targets and text count pixels as points.
    EXPECT_EQ(Texture::createRenderTarget(40, 20)->sizeInPoints(), Size(40, 20));
    EXPECT_EQ(Texture::createFromImage(Image(40, 20), Texture::Units::Pixels)->sizeInPoints(),
              Size(40, 20));
}

TEST_P(RenderTest, RenderTargetKeepsWhatWasDrawnIntoIt) {
    auto target = Texture::createRenderTarget(16, 16);
    ASSERT_TRUE(target);
    r().pushRenderTarget(target);
    EXPECT_EQ(r().targetSize(), Size(16, 16));
    r().clear({0, 0, 0, 0});
    // The lower half, in the target's own points (y up).
    r().fillRect({16, 8}, {}, kGreen);
    r().popRenderTarget();
    EXPECT_EQ(r().targetSize(), Size(kW, kH));

    Image px;
    ASSERT_TRUE(target->readPixels(px));
    EXPECT_TRUE(near(px.atPoint(4, 2), kGreen));
    EXPECT_TRUE(near(px.atPoint(4, 12), {0, 0, 0, 0}));

    // Shown as a sprite, the target is upright too.
    auto s = Sprite::createWithTexture(target);
    s->setPosition(32, 32);
    Image f = drawFrame(s);
    EXPECT_TRUE(near(f.atPoint(32, 26), kGreen));
    EXPECT_TRUE(near(f.atPoint(32, 38), kBlack));
}

TEST_P(RenderTest, TheHoleBlendKeepsTheDestinationByTheSourceAlpha) {
    // The dark layer's hole: (zero, source alpha) keeps the destination only where the hole
    // picture is opaque.
    auto target = Texture::createRenderTarget(16, 16);
    r().pushRenderTarget(target);
    r().clear({10, 20, 30, 200});
    Image hole(8, 8, kWhite);
    for (int y = 2; y < 6; ++y) {
        for (int x = 2; x < 6; ++x) hole.set(x, y, {255, 255, 255, 0});
    }
    hole.set(0, 0, {255, 255, 255, 128});
    auto holeTex = Texture::createFromImage(hole);
    // The hole picture's lower-left corner at target point (4, 4).
    r().drawTexture(holeTex, {0, 0, 8, 8}, {8, 8}, AffineTransform::translation(4, 4), kWhite,
                    {BlendFactor::Zero, BlendFactor::SrcAlpha});
    r().popRenderTarget();
    // SDL lacks the blend: it is composited on the CPU there, and natively on GLES.
    EXPECT_EQ(r().stats().cpuBlends, sdl() ? 1 : 0);

    Image px;
    ASSERT_TRUE(target->readPixels(px));
    EXPECT_TRUE(near(px.atPoint(8, 8), {0, 0, 0, 0})) << "inside the hole";
    EXPECT_TRUE(near(px.atPoint(5, 6), {10, 20, 30, 200})) << "hole picture opaque";
    EXPECT_TRUE(near(px.atPoint(1, 1), {10, 20, 30, 200})) << "outside the hole picture";
    // Picture pixel (0, 0) is its top-left: target point (4, 11); half alpha halves everything.
    EXPECT_TRUE(near(px.atPoint(4, 11), {5, 10, 15, 100}, 2));
}

TEST_P(RenderTest, BlendFunctionsFollowTheBlendEquation) {
    using F = BlendFactor;
    // Source (200, 50, 0) at alpha 128 over grey 100; colour channels only.
    struct Case {
        const char* what;
        BlendFunc blend;
        Color4B expected;
    } cases[] = {
        {"normal", BlendFunc::normal(), {150, 75, 50, 0}},
        {"premultiplied normal reads as normal", {F::One, F::OneMinusSrcAlpha}, {150, 75, 50, 0}},
        {"additive", BlendFunc::additive(), {200, 125, 100, 0}},
        {"replace", BlendFunc::replace(), {200, 50, 0, 0}},
        {"modulate", {F::DstColor, F::Zero}, {78, 20, 0, 0}},
        {"on the cpu", {F::OneMinusDstColor, F::Zero}, {122, 30, 0, 0}},
    };
    auto tex = Texture::createFromImage(Image(10, 10, {200, 50, 0, 128}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r().beginFrame({100, 100, 100, 255});
        r().drawTexture(tex, {0, 0, 10, 10}, {10, 10}, AffineTransform::translation(20, 20), kWhite,
                        c.blend);
        Image f;
        ASSERT_TRUE(backend_->readFrame(f));
        Color4B got = f.atPoint(25, 25);
        got.a = 0;
        EXPECT_TRUE(near(got, c.expected));
        Color4B outside = f.atPoint(35, 25);
        outside.a = 0;
        EXPECT_TRUE(near(outside, {100, 100, 100, 0}));
    }
}

TEST_P(RenderTest, ClipLimitsDrawingAndNests) {
    r().beginFrame(kBlack);
    r().pushClip({10, 10, 20, 20});
    r().pushClip({20, 0, 40, 40});  // leaves x 20-30, y 10-30
    r().fillRect({kW, kH}, {}, kRed);
    r().popClip();
    r().fillRect({15, 15}, {}, kBlue);  // clip 10-30: only x, y 10-15
    r().popClip();
    Image f;
    ASSERT_TRUE(backend_->readFrame(f));
    EXPECT_TRUE(near(f.atPoint(25, 25), kRed));
    EXPECT_TRUE(near(f.atPoint(15, 25), kBlack));
    EXPECT_TRUE(near(f.atPoint(35, 25), kBlack));
    EXPECT_TRUE(near(f.atPoint(12, 12), kBlue));
    EXPECT_TRUE(near(f.atPoint(5, 5), kBlack));
    EXPECT_TRUE(near(f.atPoint(25, 5), kBlack));
}

TEST_P(RenderTest, TrianglesTakeVertexColoursInWindowPoints) {
    r().beginFrame(kBlack);
    Vertex v[3] = {{{0, 0}, kGreen, {}}, {{40, 0}, kGreen, {}}, {{0, 40}, kGreen, {}}};
    r().drawTriangles(nullptr, v, 3);
    Image f;
    ASSERT_TRUE(backend_->readFrame(f));
    EXPECT_TRUE(near(f.atPoint(5, 5), kGreen));
    EXPECT_TRUE(near(f.atPoint(35, 35), kBlack));
}

TEST_P(RenderTest, FramesSaveAsPngThatReadsBack) {
    auto s = Sprite::createWithTexture(Texture::createFromImage(quadrants(kW, kH)));
    s->setPosition(kW / 2, kH / 2);
    drawFrame(s);
    auto path = std::filesystem::temp_directory_path() /
                ("render_test_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(backend_->saveFramePng(path.string()));
    Image back = loadImageFile(path.string());
    std::filesystem::remove(path);
    ASSERT_EQ(back.width, kW);
    ASSERT_EQ(back.height, kH);
    EXPECT_TRUE(near(back.at(5, 5), kRed));
    EXPECT_TRUE(near(back.at(kW - 4, kH - 4), kWhite));
}

TEST_P(RenderTest, TexturesOutliveTheirRendererAndDrawOnTheNext) {
    auto tex = Texture::createFromImage(Image(10, 10, kRed));
    auto target = Texture::createRenderTarget(8, 8);
    backend_.reset();
    backend_ = open(kW, kH);
    Texture::setContentScaleFactor(1);
    auto s = Sprite::createWithTexture(tex);
    s->setPosition(32, 32);
    Image f = drawFrame(s);
    EXPECT_TRUE(near(f.atPoint(32, 32), kRed));
    Image px;
    ASSERT_TRUE(target->readPixels(px));
    EXPECT_TRUE(near(px.at(0, 0), {0, 0, 0, 0})) << "a target comes back cleared";
}

// Frames outside 9:16 to 3:4 get bands: 96 x 64 plays in the 48 x 64 pixels from x 24, 36 x 96 in
// the 36 x 64 pixels from y 16. Whatever is drawn, cleared, clipped or composited on the window
// stays in the game area, the bands keep their colour, the window reads back as the area alone
// and the frame as all of it.
TEST_P(RenderTest, BandsFrameTheGameAreaAndNothingDrawnOnTheWindowReachesThem) {
    struct Case {
        int frameW, frameH;
        int x, y, w, h;
    } cases[] = {{96, 64, 24, 0, 48, 64}, {36, 96, 0, 16, 36, 64}};
    auto tex = Texture::createFromImage(quadrants(40, 40));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH));
        backend_.reset();
        backend_ = open(c.frameW, c.frameH);
        ASSERT_TRUE(backend_);
        Texture::setContentScaleFactor(1);
        EXPECT_EQ(r().windowSize(), Size(float(c.w), float(c.h)));
        EXPECT_EQ(r().targetSize(), Size(float(c.w), float(c.h)));
        auto bandsIntact = [&](const Image& frame) {
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    bool inArea = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                    if (!inArea && frame.at(x, y) != GameArea::kBandColour) {
                        return ::testing::AssertionFailure() << "band pixel " << x << "," << y;
                    }
                }
            }
            return ::testing::AssertionSuccess();
        };

        // Fills, pictures (plain, rotated, skewed, scaled), triangles and a clear, all far larger
        // than the window.
        r().beginFrame(kBlack);
        r().fillRect({1000, 1000}, AffineTransform::translation(-500, -500), kGreen);
        r().drawTexture(tex, {0, 0, 40, 40}, {40, 40},
                        AffineTransform::rotation(30).then(AffineTransform::translation(0, 0)),
                        kWhite);
        r().drawTexture(tex, {0, 0, 40, 40}, {400, 40}, AffineTransform::translation(-100, 30),
                        kWhite);
        r().drawTexture(tex, {0, 0, 40, 40}, {40, 40}, AffineTransform{2, 0.5f, 0.3f, 2, -20, -20},
                        kWhite);
        Vertex v[3] = {
            {{-200, -200}, kBlue, {}}, {{400, -200}, kBlue, {}}, {{-200, 400}, kBlue, {}}};
        r().drawTriangles(nullptr, v, 3);
        Image f;
        ASSERT_TRUE(backend_->readFrame(f));
        EXPECT_EQ(f.width, c.frameW);
        EXPECT_EQ(f.height, c.frameH);
        EXPECT_TRUE(bandsIntact(f));
        r().clear(kRed);
        ASSERT_TRUE(backend_->readFrame(f));
        EXPECT_TRUE(bandsIntact(f));
        EXPECT_EQ(f.at(c.x, c.y), kRed);
        EXPECT_EQ(f.at(c.x + c.w - 1, c.y + c.h - 1), kRed);

        // Window points start at the area's lower-left corner; a clip beyond the window stays
        // inside it; a blend SDL lacks is composited in the right place.
        r().beginFrame(kBlack);
        r().fillRect({4, 4}, {}, kRed);
        r().pushClip({-50, -50, 500, 20 + 50});
        r().fillRect({1000, 1000}, AffineTransform::translation(-500, 10), kGreen);
        r().popClip();
        r().fillRect({6, 6}, AffineTransform::translation(float(c.w) - 6, float(c.h) - 6), kBlue,
                     {BlendFactor::OneMinusDstColor, BlendFactor::Zero});
        ASSERT_TRUE(backend_->readFrame(f));
        EXPECT_TRUE(bandsIntact(f));
        EXPECT_EQ(f.at(c.x, c.y + c.h - 1), kRed) << "the window's lower-left corner";
        EXPECT_EQ(f.at(c.x + 5, c.y + c.h - 15), kGreen) << "inside the clip";
        EXPECT_EQ(f.at(c.x + 5, c.y + c.h - 25), kBlack) << "above the clip";
        // (1 - dst, 0) of blue over black: blue, alpha 1 - 1.
        const Color4B composited{0, 0, 255, 0};
        EXPECT_EQ(f.at(c.x + c.w - 1, c.y), composited) << "composited at the upper-right corner";
        EXPECT_EQ(f.at(c.x + c.w - 7, c.y), kBlack);

        // The window and the game area read back as the area alone.
        Image window, area;
        ASSERT_TRUE(r().readPixels(window));
        ASSERT_TRUE(backend_->readGameArea(area));
        EXPECT_EQ(window.width, c.w);
        EXPECT_EQ(window.height, c.h);
        EXPECT_EQ(window.rgba, area.rgba);
        EXPECT_EQ(window.atPoint(1, 1), kRed);
        EXPECT_EQ(window.at(c.w - 1, 0), composited);
        lastFrame_ = f;
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Forms, RenderTest, testsupport::bothForms(), testsupport::formName);
