// RenderTexture: drawing nodes that are not in the scene into a window-sized target, keeping
// what is there between begins, clearing, showing the result as a sprite, the pixels of the
// normal blend and of the "zero, source-alpha" hole, and the content drawn again after a lost
// rendering context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/fx/RenderTexture.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/Offscreen.h"

using namespace eng;
using testsupport::solidSprite;

namespace {

constexpr int kW = 64, kH = 48;
// The frame: as wide as kW, tall enough to be all window (2:3).
constexpr int kFrameH = 96;

::testing::AssertionResult near(Color4B actual, Color4B expected, int tolerance = 2) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
               << int(actual.a) << ") expected (" << int(expected.r) << "," << int(expected.g)
               << "," << int(expected.b) << "," << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

class RenderTextureTest : public ::testing::TestWithParam<Renderer::Kind> {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.ok());
        scene = Scene::create();
        // A green backdrop, so holes in the target show as green in the frame.
        scene->addChild(solidSprite(kW, kH, {0, 200, 0, 255}, {kW / 2.0f, kH / 2.0f}));
        director.runWithScene(scene);
        director.stepFrames(1);
        rt = RenderTexture::create(kW, kH);
        ASSERT_TRUE(rt);
        rt->setPosition(kW / 2.0f, kH / 2.0f);
        scene->addChild(rt, 1);
    }
    Image target() {
        Image out;
        EXPECT_TRUE(rt->getTexture()->readPixels(out));
        return out;
    }

    Director& director = Director::shared();
    testsupport::OffscreenView view{kW, kFrameH, GetParam()};
    Ref<Scene> scene;
    Ref<RenderTexture> rt;
};

TEST_P(RenderTextureTest, DrawsNodesOutsideTheSceneAndShowsThemAsASprite) {
    EXPECT_EQ(rt->getContentSize(), (Size{kW, kH}));
    Ref<Sprite> red = solidSprite(10, 10, {255, 0, 0, 255}, {10, 10});  // x 5-15, y 5-15
    rt->begin();
    rt->visitNode(red);
    rt->end();
    EXPECT_EQ(red->getParent(), nullptr);
    Image t = target();
    EXPECT_EQ(t.atPoint(10, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(t.atPoint(30, 30), (Color4B{0, 0, 0, 0}));
    Image f = view.frame();
    EXPECT_EQ(f.atPoint(10, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(f.atPoint(30, 30), (Color4B{0, 200, 0, 255})) << "transparent parts show the scene";
    EXPECT_EQ(f.atPoint(14, 14), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(f.atPoint(16, 16), (Color4B{0, 200, 0, 255}));
}

TEST_P(RenderTextureTest, BeginKeepsWhatIsThereAndClearReplacesIt) {
    rt->begin();
    Ref<Sprite> drawn1 = solidSprite(10, 10, {255, 0, 0, 255}, {10, 10});
    rt->visitNode(drawn1);
    rt->end();
    rt->begin();
    Ref<Sprite> drawn2 = solidSprite(10, 10, {0, 0, 255, 255}, {40, 30});
    rt->visitNode(drawn2);
    rt->end();
    Image t = target();
    EXPECT_EQ(t.atPoint(10, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(t.atPoint(40, 30), (Color4B{0, 0, 255, 255}));

    rt->clear({1, 2, 3, 4});
    t = target();
    EXPECT_EQ(t.atPoint(10, 10), (Color4B{1, 2, 3, 4}));
    rt->beginWithClear({0, 0, 0, 0});
    Ref<Sprite> drawn3 = solidSprite(4, 4, {9, 9, 9, 255}, {2, 2});
    rt->visitNode(drawn3);
    rt->end();
    t = target();
    EXPECT_EQ(t.atPoint(40, 30), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(t.atPoint(1, 1), (Color4B{9, 9, 9, 255}));
}

TEST_P(RenderTextureTest, NormalBlendMixesByTheSourceAlpha) {
    rt->beginWithClear({0, 0, 200, 255});
    Ref<Sprite> drawn4 = solidSprite(kW, kH, {200, 100, 0, 128}, {kW / 2.0f, kH / 2.0f});
    rt->visitNode(drawn4);
    rt->end();
    // dst = src * a + dst * (1 - a), a = 128 / 255.
    const float a = 128 / 255.0f;
    Color4B expected{uint8_t(200 * a + 0.5f), uint8_t(100 * a + 0.5f),
                     uint8_t(200 * (1 - a) + 0.5f), 255};
    EXPECT_TRUE(near(target().atPoint(20, 20), expected));
    // SDL blends in 8-bit steps: a few units of slack.
    EXPECT_TRUE(near(view.frame().atPoint(20, 20), expected, 4));
}

TEST_P(RenderTextureTest, HoleBlendMultipliesTheTargetByTheHoleAlpha) {
    // The dark layer: an opaque dark picture over the whole target.
    Ref<Sprite> dark = solidSprite(kW, kH, {20, 20, 40, 255}, {kW / 2.0f, kH / 2.0f});
    // The hole: 20 x 20, opaque rim (alpha 255), half-transparent ring, see-through middle.
    Image hole(20, 20, {0, 0, 0, 255});
    for (int y = 4; y < 16; ++y) {
        for (int x = 4; x < 16; ++x) hole.set(x, y, {0, 0, 0, 128});
    }
    for (int y = 7; y < 13; ++y) {
        for (int x = 7; x < 13; ++x) hole.set(x, y, {0, 0, 0, 0});
    }
    Ref<Sprite> holeSprite =
        Sprite::createWithTexture(Texture::createFromImage(hole, Texture::Units::Pixels));
    holeSprite->setBlendFunc({BlendFactor::Zero, BlendFactor::SrcAlpha});
    holeSprite->setPosition(30, 24);  // covers x 20-40, y 14-34

    rt->begin();
    rt->visitNode(dark);
    rt->visitNode(holeSprite);
    rt->end();

    struct Case {
        const char* where;
        Vec2 at;
        Color4B inTarget;
        Color4B inFrame;
    };
    const float h = 128 / 255.0f;
    const Color4B halfDark{uint8_t(20 * h + 0.5f), uint8_t(20 * h + 0.5f), uint8_t(40 * h + 0.5f),
                           128};
    // The frame shows the half-dark target over green: colour + green * (1 - alpha), where the
    // target's colour was already multiplied by its alpha.
    const Color4B halfFrame{uint8_t(20 * h * h + 0.5f), uint8_t(20 * h * h + 200 * (1 - h) + 0.5f),
                            uint8_t(40 * h * h + 0.5f), 255};
    const Case cases[] = {
        {"outside the hole", {5, 5}, {20, 20, 40, 255}, {20, 20, 40, 255}},
        {"opaque rim", {21, 15}, {20, 20, 40, 255}, {20, 20, 40, 255}},
        {"see-through middle", {30, 24}, {0, 0, 0, 0}, {0, 200, 0, 255}},
        {"half-transparent ring", {25, 19}, halfDark, halfFrame},
    };
    Image t = target();
    Image f = view.frame();
    for (const Case& c : cases) {
        EXPECT_TRUE(near(t.atPoint(c.at.x, c.at.y), c.inTarget, 3)) << c.where << " (target)";
        EXPECT_TRUE(near(f.atPoint(c.at.x, c.at.y), c.inFrame, 4)) << c.where << " (frame)";
    }

    // Drawing again without clearing: the redrawn dark picture fills the hole once more.
    holeSprite->setPosition(50, 24);
    rt->begin();
    rt->visitNode(dark);
    rt->visitNode(holeSprite);
    rt->end();
    t = target();
    EXPECT_EQ(t.atPoint(30, 24), (Color4B{20, 20, 40, 255}));
    EXPECT_EQ(t.atPoint(50, 24), (Color4B{0, 0, 0, 0}));
}

TEST_P(RenderTextureTest, ALostContextIsDrawnAgainByTheRedrawCallbackBeforeItIsShown) {
    // A dark layer with a see-through hole at (30, 24), as a screen keeps it.
    Ref<Sprite> dark = solidSprite(kW, kH, {20, 20, 40, 255}, {kW / 2.0f, kH / 2.0f});
    Ref<Sprite> hole = solidSprite(12, 12, {0, 0, 0, 0}, {30, 24});
    hole->setBlendFunc({BlendFactor::Zero, BlendFactor::SrcAlpha});
    int redraws = 0;
    auto drawDarkness = [&] {
        rt->begin();
        rt->visitNode(dark);
        rt->visitNode(hole);
        rt->end();
    };
    drawDarkness();
    const Image targetBefore = target();
    const Image frameBefore = view.frame();
    ASSERT_EQ(targetBefore.atPoint(5, 5), (Color4B{20, 20, 40, 255}));
    ASSERT_EQ(targetBefore.atPoint(30, 24), (Color4B{0, 0, 0, 0}));
    ASSERT_EQ(frameBefore.atPoint(30, 24), (Color4B{0, 200, 0, 255}));

    // What a renderer re-init does: every GPU object goes (with GLES, the whole context). Without a
    // callback the target comes back cleared, and the whole scene beneath shows through.
    view.loseContext();
    EXPECT_EQ(view.frame().atPoint(5, 5), (Color4B{0, 200, 0, 255}));
    EXPECT_EQ(target().atPoint(5, 5), (Color4B{0, 0, 0, 0}));

    // With the callback, the first frame after a loss already shows the content as it was,
    // pixel for pixel, and the callback runs once per loss.
    drawDarkness();
    rt->setRedrawCallback([&] {
        ++redraws;
        drawDarkness();
    });
    for (int loss = 1; loss <= 2; ++loss) {
        SCOPED_TRACE(loss);
        view.loseContext();
        Image frame = view.frame();
        EXPECT_EQ(redraws, loss);
        EXPECT_TRUE(frame.rgba == frameBefore.rgba) << "the frame after the loss differs";
        EXPECT_TRUE(target().rgba == targetBefore.rgba) << "the target after the loss differs";
        view.frame();
        EXPECT_EQ(redraws, loss) << "no redraw without a loss";
    }
}

TEST_P(RenderTextureTest, MisuseIsLoggedAndHarmless) {
    testsupport::LogCapture logs;
    EXPECT_FALSE(RenderTexture::create(0, 10));
    EXPECT_FALSE(RenderTexture::create(10, -1));
    rt->end();
    Ref<Sprite> drawn5 = solidSprite(2, 2, {255, 255, 255, 255}, {1, 1});
    rt->visitNode(drawn5);
    rt->begin();
    rt->begin();
    rt->end();
    EXPECT_FALSE(rt->isDrawing());
    EXPECT_GE(logs.lines.size(), 5u);
    // The frame still draws (the target is not left pushed).
    EXPECT_EQ(view.frame().atPoint(30, 30), (Color4B{0, 200, 0, 255}));
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Forms, RenderTextureTest, testsupport::bothForms(), testsupport::formName);
