// The two renderer forms draw the same scene alike: a tree that goes down every drawing path —
// plain, scaled, rotated, flipped, skewed and tinted pictures, additive glows, colour layers
// (plain, rotated, half transparent), a radial progress wipe (triangles), a clip, and a render
// target with the dark layer's "zero, source-alpha" hole — drawn by SDL's software renderer and
// by OpenGL ES 2, on a whole frame and on one with bands. Within the tolerance of
// support/ImageCompare.h; a failure writes both pictures and their difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/fx/ProgressBar.h"
#include "engine/fx/RenderTexture.h"
#include "engine/platform/Backend.h"
#include "engine/res/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "support/ImageCompare.h"
#include "support/Offscreen.h"

using namespace eng;

namespace {

// The tolerance the forms are held to, per channel, and the distance an edge may move (as on the
// game's screens). The scene packs some twenty pictures into 144 x 192 pixels, so its edges are
// a far larger share of the frame than on a screen: stray edge pixels may be 1 in 100 here.
constexpr int kTolerance = 6;
constexpr int kShift = 1;
constexpr int kStrayPixelsPer = 100;

// A picture as the game's are drawn: flat colour fields inside a dark outline, with a soft alpha
// edge, so that blending, sampling and edges all show.
Image flatArt(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            bool outline = x == 1 || y == 1 || x == w - 2 || y == h - 2;
            Color4B c =
                x < w / 2 ? (y < h / 2 ? Color4B{240, 90, 80, 255} : Color4B{90, 200, 120, 255})
                          : (y < h / 2 ? Color4B{250, 210, 80, 255} : Color4B{110, 140, 240, 255});
            if (outline) c = {40, 30, 60, 255};
            if (edge) c.a = 90;
            img.set(x, y, c);
        }
    }
    return img;
}

Ref<Scene> everyPath(Size win) {
    Ref<Scene> scene = Scene::create();
    scene->addChild(ColorLayer::create({230, 220, 200, 255}));
    Ref<Texture> picture = Texture::createFromImage(flatArt(24, 18), Texture::Units::Pixels);
    auto sprite = [&](Vec2 at, float rotation, Vec2 scale, Color4B tint = {255, 255, 255, 255}) {
        Ref<Sprite> s = Sprite::createWithTexture(picture.get());
        s->setPosition(at);
        s->setRotation(rotation);
        s->setScale(scale.x, scale.y);
        s->setColor({tint.r, tint.g, tint.b});
        s->setOpacity(tint.a);
        scene->addChild(s);
        return s;
    };
    sprite({20, 20}, 0, {1, 1});
    sprite({60, 20}, 0, {1.7f, 1.3f});
    sprite({20, 60}, 30, {1, 1});
    sprite({60, 60}, 0, {1, 1}, {255, 120, 60, 160})->setFlipX(true);
    sprite({100, 20}, 90, {1, 1})->setFlipY(true);
    Ref<Sprite> glow = sprite({100, 60}, 0, {1.2f, 1.2f}, {120, 200, 255, 200});
    glow->setBlendFunc(BlendFunc::additive());
    Ref<Node> skewed = Node::create();
    skewed->setPosition(40, 110);
    skewed->setScale(2.0f, 1.0f);
    scene->addChild(skewed);
    Ref<Sprite> turned = Sprite::createWithTexture(picture.get());
    turned->setRotation(40);
    skewed->addChild(turned);

    Ref<ColorLayer> half = ColorLayer::create({20, 90, 200, 120}, 50, 30);
    half->setPosition(80, 90);
    scene->addChild(half);
    Ref<ColorLayer> tilted = ColorLayer::create({200, 40, 90, 255}, 20, 12);
    tilted->setPosition(110, 120);
    tilted->setRotation(25);
    scene->addChild(tilted);

    Ref<ProgressBar> wipe = ProgressBar::create(Sprite::createWithTexture(picture));
    wipe->setType(ProgressBar::Type::Radial);
    wipe->setMidpoint({0.5f, 0.5f});
    wipe->setPercentage(62);
    wipe->setScale(1.5f);
    wipe->setPosition(win.width - 30, 30);
    scene->addChild(wipe);

    Ref<Node> content = Node::create();
    for (int i = 0; i < 4; ++i) {
        Ref<Sprite> s = Sprite::createWithTexture(picture.get());
        s->setPosition(10.0f + 26.0f * float(i), 12);
        content->addChild(s);
    }
    Ref<ScrollView> scroll = ScrollView::create({60, 24}, content.get());
    scroll->setPosition(win.width - 70, 70);
    scene->addChild(scroll);

    // The dark layer with a soft hole, drawn into a target shown over the scene.
    Ref<RenderTexture> dark = RenderTexture::create(60, 40);
    Ref<Sprite> cover = testsupport::solidSprite(60, 40, {10, 10, 30, 230}, {30, 20});
    Image holePixels(20, 20, {0, 0, 0, 255});
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            int dx = x - 10, dy = y - 10;
            holePixels.set(x, y, {0, 0, 0, uint8_t(std::min(255, (dx * dx + dy * dy) * 3))});
        }
    }
    Ref<Sprite> hole =
        Sprite::createWithTexture(Texture::createFromImage(holePixels, Texture::Units::Pixels));
    hole->setBlendFunc({BlendFactor::Zero, BlendFactor::SrcAlpha});
    hole->setPosition(25, 18);
    dark->beginWithClear({0, 0, 0, 0});
    dark->visitNode(cover);
    dark->visitNode(hole);
    dark->end();
    dark->setPosition(win.width / 2, win.height - 30);
    scene->addChild(dark);
    return scene;
}

Image drawOn(Renderer::Kind kind, int w, int h) {
    testsupport::OffscreenView view(w, h, kind);
    EXPECT_TRUE(view.ok());
    if (!view.ok()) return {};
    Texture::setContentScaleFactor(1);
    Ref<Scene> scene = everyPath(Director::shared().getWinSize());
    Director::shared().runWithScene(scene);
    return view.frame();
}

class RenderParity : public ::testing::TestWithParam<int> {};

TEST_P(RenderParity, BothFormsDrawEveryPathAlikeWithinTheTolerance) {
    const int w = GetParam(), h = 192;
    Image sdl = drawOn(Renderer::Kind::Sdl, w, h);
    Image gles = drawOn(Renderer::Kind::Gles, w, h);
    testsupport::ImageComparison c =
        testsupport::compareImages(sdl, gles, kTolerance, kShift, kStrayPixelsPer);
    EXPECT_TRUE(c.matches()) << c.mismatched << " pixels without a match (" << c.inPatches
                             << " in patches); largest difference " << c.largestDifference;
    // Not the same picture twice: the forms differ somewhere, if only by rounding.
    EXPECT_GT(c.largestDifference, 0);
    if (!c.matches()) {
        auto stem = std::filesystem::temp_directory_path() /
                    ("render_parity_" + std::to_string(w) + "x" + std::to_string(h));
        std::string diff =
            testsupport::writeComparison(sdl, gles, kTolerance, kShift, stem.string());
        std::printf("SDL, GLES and difference written to %s-{a,b,diff}.png\n", stem.c_str());
        (void)diff;
    }
}

// 144 x 192 is 3:4, played whole; 240 x 192 plays in its middle 144 x 192 with bands.
INSTANTIATE_TEST_SUITE_P(WholeAndBanded, RenderParity, ::testing::Values(144, 240));

}  // namespace
