// The renderer's recording of the SDL calls it issues: replaying a recorded frame straight to SDL
// draws the same pixels (also on a frame with bands, whose viewport is part of the list), every
// drawing path is in the list, and nothing is kept once recording stops. Through it, the calls the
// renderer picks: a picture half a pixel off its size copied 1:1, a faint opaque picture first on
// black copied darker.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Backend.h"
#include "engine/platform/DrawRecording.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/res/Texture.h"

using namespace eng;
using Kind = DrawRecording::Call::Kind;

namespace {

// A 3:4 frame, all window; the wide one has bands at the sides of a window of the same size.
constexpr int kW = 96, kH = 128, kWideW = 160;

// A picture with a colour ramp and a soft alpha edge, so blending and sampling both show.
Image ramp(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t a = uint8_t(x == 0 || y == 0 ? 90 : 255);
            img.set(x, y, {uint8_t(x * 255 / w), uint8_t(y * 255 / h), 140, a});
        }
    }
    return img;
}

class RenderRecording : public ::testing::Test {
protected:
    void SetUp() override { open(kW, kH); }
    void open(int width, int height) {
        setLogToStderr(false);
        backend.reset();
        backend = Backend::createOffscreen(width, height);
        ASSERT_TRUE(backend);
        Texture::setContentScaleFactor(1);
        picture = Texture::createFromImage(ramp(16, 12));
        target = Texture::createRenderTarget(40, 40);
        ASSERT_TRUE(picture && target);
    }
    void TearDown() override { setLogToStderr(true); }

    SdlRenderer& r() { return static_cast<SdlRenderer&>(backend->renderer()); }

    // A frame that goes down every path: plain, flipped, rotated and skewed copies, tinted and
    // additive ones, fills (plain and rotated), triangles, a clip, and a render target with a
    // CPU-composited hole that is then drawn on the window.
    void drawFrame() {
        r().beginFrame({20, 30, 40, 255});
        const Rect all{0, 0, 16, 12};
        r().drawTexture(picture.get(), all, {16, 12}, AffineTransform::translation(4, 4),
                        {255, 255, 255, 255});
        r().drawTexture(picture.get(), all, {16, 12}, AffineTransform::translation(24, 4),
                        {200, 120, 255, 180}, BlendFunc::additive(), true, false);
        r().drawTexture(picture.get(), all, {16, 12},
                        AffineTransform::rotation(30).then(AffineTransform::translation(50, 10)),
                        {255, 255, 255, 255});
        AffineTransform skew{1, 0.4f, 0.2f, 1, 70, 6};
        r().drawTexture(picture.get(), all, {16, 12}, skew, {255, 255, 255, 220});
        r().fillRect({20, 10}, AffineTransform::translation(4, 30), {250, 200, 0, 160});
        r().fillRect({12, 12},
                     AffineTransform::rotation(20).then(AffineTransform::translation(40, 30)),
                     {0, 250, 120, 200});
        Vertex tri[3] = {{{60, 30}, {255, 0, 0, 255}, {0, 0}},
                         {{90, 30}, {0, 255, 0, 200}, {1, 0}},
                         {{75, 50}, {0, 0, 255, 255}, {0, 1}}};
        r().drawTriangles(nullptr, tri, 3);
        r().pushClip({0, 56, 30, 10});
        r().drawTexture(picture.get(), all, {32, 24}, AffineTransform::translation(2, 50),
                        {255, 255, 255, 255});
        r().popClip();

        r().pushRenderTarget(target.get());
        r().clear({0, 0, 0, 200});
        r().drawTexture(picture.get(), all, {16, 12}, AffineTransform::translation(10, 10),
                        {255, 255, 255, 255}, {BlendFactor::Zero, BlendFactor::SrcAlpha});
        r().popRenderTarget();
        r().drawTexture(target.get(), {0, 0, 40, 40}, {40, 40},
                        AffineTransform::translation(50, 52), {255, 255, 255, 255});
    }

    std::unique_ptr<Backend> backend;
    Ref<Texture> picture, target;
};

class RenderRecordingFrames : public RenderRecording, public ::testing::WithParamInterface<int> {};

TEST_P(RenderRecordingFrames, ReplayingARecordedFrameStraightToSdlDrawsTheSamePixels) {
    open(GetParam(), kH);
    ASSERT_TRUE(backend);
    const bool bands = !backend->gameArea().isWholeFrame();
    DrawRecording rec;
    r().setRecording(&rec);
    drawFrame();
    r().setRecording(nullptr);
    Renderer::Stats drawn = r().stats();
    Image engine;
    ASSERT_TRUE(backend->readFrame(engine));

    // Every path the frame took is in the list, as often as the renderer counted it.
    EXPECT_EQ(rec.count(Kind::Copy), drawn.copies + drawn.cpuBlends);
    EXPECT_EQ(rec.count(Kind::CopyEx), drawn.copiesEx);
    // The rotated fill is geometry too, but the renderer counts it among the fills.
    EXPECT_EQ(rec.count(Kind::Geometry), drawn.geometry + 1);
    // The two bands are plain fills as well.
    EXPECT_EQ(rec.count(Kind::Fill), drawn.fills - 1 + (bands ? 2 : 0));
    EXPECT_GE(drawn.copies, 2);
    EXPECT_GE(drawn.copiesEx, 2);
    EXPECT_EQ(drawn.geometry, 2);
    EXPECT_EQ(drawn.cpuBlends, 1);
    // Each target switch sets its clip: the frame, the render target and back; plus push, pop
    // (and once more after the bands are painted).
    EXPECT_EQ(rec.count(Kind::Clip), bands ? 6 : 5);
    EXPECT_EQ(rec.count(Kind::Viewport) > 0, bands);
    EXPECT_EQ(rec.count(Kind::Target), 3);
    EXPECT_EQ(rec.count(Kind::Clear), 2);
    int composited = 0;
    for (const auto& c : rec.calls) composited += c.cpuBlend ? 1 : 0;
    EXPECT_EQ(composited, 1);

    // Something else on the window, then the list again straight to SDL.
    r().beginFrame({255, 0, 255, 255});
    rec.replay(r().sdlRenderer());
    Image replayed;
    ASSERT_TRUE(backend->readFrame(replayed));
    ASSERT_EQ(replayed.width, engine.width);
    ASSERT_EQ(replayed.height, engine.height);
    int differing = 0;
    for (size_t i = 0; i < engine.rgba.size(); ++i) differing += engine.rgba[i] != replayed.rgba[i];
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(WholeAndBanded, RenderRecordingFrames, ::testing::Values(kW, kWideW));

TEST_F(RenderRecording, NothingIsKeptWhileNotRecording) {
    DrawRecording rec;
    r().setRecording(&rec);
    r().beginFrame();
    r().fillRect({10, 10}, AffineTransform::identity(), {255, 0, 0, 255});
    r().setRecording(nullptr);
    size_t kept = rec.calls.size();
    EXPECT_GT(kept, 0u);
    drawFrame();
    EXPECT_EQ(rec.calls.size(), kept);
    EXPECT_TRUE(rec.vertices.empty());
}

}  // namespace

// A picture held at a whole number of pixels for a size half a pixel off (437.5 points shown by
// a 438-pixel picture) is still drawn 1:1, not as a scaled copy.
TEST_F(RenderRecording, APictureHalfAPixelOffItsSizeIsCopiedOneToOne) {
    Ref<Texture> wide = Texture::createFromImage(ramp(20, 12));
    ASSERT_TRUE(wide);
    DrawRecording rec;
    r().setRecording(&rec);
    r().beginFrame({0, 0, 0, 255});
    r().drawTexture(wide.get(), {0, 0, 20, 12}, {19.5f, 12}, AffineTransform::translation(10, 10),
                    {255, 255, 255, 255});
    r().setRecording(nullptr);
    ASSERT_EQ(rec.count(Kind::Copy), 1);
    for (const auto& call : rec.calls) {
        if (call.kind != Kind::Copy) continue;
        EXPECT_FALSE(call.linear);
        EXPECT_FLOAT_EQ(call.dst[2], 20);
        EXPECT_FLOAT_EQ(call.dst[3], 12);
    }
}

// The first picture of a frame cleared to opaque black, opaque and drawn at partial opacity,
// blends with black alone: it goes to SDL as a copy tinted that much darker, with the same
// pixels. Anything drawn after it, a frame cleared to another colour, or a picture with alpha
// blends as before.
TEST_F(RenderRecording, AFaintOpaquePictureFirstOnBlackIsCopiedDarkerAndWhatFollowsBlends) {
    // SDL's blend modes as the recording holds them (kCopy, kBlend).
    constexpr int kCopy = 0, kBlend = 1;
    Image solid(16, 12, {200, 100, 40, 255});
    Ref<Texture> opaque = Texture::createFromImage(solid);
    ASSERT_TRUE(opaque && opaque->isOpaque());
    const Rect all{0, 0, 16, 12};
    const Color4B faint{255, 255, 255, 60};
    struct Case {
        const char* what;
        Color4B clearedTo;
        Texture* first;
        int firstMode;
        Color4B firstColour;
    } cases[] = {
        {"opaque on black", {0, 0, 0, 255}, opaque.get(), kCopy, {60, 60, 60, 255}},
        {"opaque on grey", {20, 30, 40, 255}, opaque.get(), kBlend, faint},
        {"with alpha on black", {0, 0, 0, 255}, picture.get(), kBlend, faint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DrawRecording rec;
        r().setRecording(&rec);
        r().beginFrame(c.clearedTo);
        r().drawTexture(c.first, all, {16, 12}, AffineTransform::translation(4, 4), faint);
        r().drawTexture(opaque.get(), all, {16, 12}, AffineTransform::translation(30, 4), faint);
        r().setRecording(nullptr);
        std::vector<const DrawRecording::Call*> copies;
        for (const auto& call : rec.calls) {
            if (call.kind == Kind::Copy) copies.push_back(&call);
        }
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_EQ(copies[0]->blendMode, c.firstMode);
        EXPECT_EQ(copies[0]->color, c.firstColour);
        EXPECT_EQ(copies[1]->blendMode, kBlend);
        EXPECT_EQ(copies[1]->color, faint);
    }
    // The pixels: 60 / 255 of the colour, as blending over black gives them (within rounding).
    r().beginFrame({0, 0, 0, 255});
    r().drawTexture(opaque.get(), all, {16, 12}, AffineTransform::translation(4, 4), faint);
    backend->present();
    Image frame;
    ASSERT_TRUE(backend->readFrame(frame));
    Color4B shown = frame.at(10, kH - 10);
    EXPECT_NEAR(shown.r, 47, 1);
    EXPECT_NEAR(shown.g, 24, 1);
    EXPECT_NEAR(shown.b, 9, 1);
}
