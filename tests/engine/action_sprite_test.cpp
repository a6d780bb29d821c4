// Actions on sprites: mirroring and frame animation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/ActionFixture.h"
#include "support/LogCapture.h"

using namespace eng;

namespace {

// Puts sprites into the scene, runs flips and frame animations on them, and checks after single
// frames which way they face and which texture they show. Most timings are 0.1 s, which is six
// frames, so integer division of the frame number by 6 tells which stage is due. Textures are
// compared by pointer, and the log is captured to count the messages about bad input.
class SpriteActions : public testsupport::ActionFixture {
protected:
    // The local handle ends with the call, and the sprite lives on as a child of the root. The
    // returned pointer is good only until the sprite is removed.
    Sprite* addSprite(Texture* texture) {
        Ref<Sprite> s = Sprite::createWithTexture(texture);
        root_->addChild(s);
        return s.get();
    }
    // Each call makes a new texture, so even two of the same shade differ by pointer.
    static Ref<Texture> picture(uint8_t shade, int size = 8) {
        return Texture::createFromImage(Image(size, size, {shade, shade, shade, 255}));
    }

    // A member, so it captures from before the test body starts, and the counts cover the whole
    // test.
    testsupport::LogCapture logs_;
};

}  // namespace

TEST_F(SpriteActions, FlipXMirrorsTheSpriteAndItsReverseMirrorsBack) {
    Ref<Texture> tex = picture(200);
    Sprite* sprite = addSprite(tex);
    Ref<FlipX> flip = FlipX::create(true);
    // The flips take no time, so the reverse is due when the wait ends, on frame 6 counted from
    // the start.
    sprite->runAction(Sequence::create({flip, DelayTime::create(0.1f), flip->reverse()}));
    frames(1);
    EXPECT_TRUE(sprite->isFlipX());
    frames(5);
    EXPECT_FALSE(sprite->isFlipX()) << "the reverse of a flip to true flips to false";

    // A tumbling pill: mirror, wait 0.1 s, unmirror, wait 0.1 s, forever.
    sprite->runAction(
        RepeatForever::create(Sequence::create({FlipX::create(true), DelayTime::create(0.1f),
                                                FlipX::create(false), DelayTime::create(0.1f)})));
    // 24 frames make two full rounds of 12. Frames 1 to 5 are mirrored, 6 to 11 not, 12 to 17
    // mirrored again.
    std::vector<bool> seen;
    for (int i = 0; i < 24; ++i) {
        frames(1);
        seen.push_back(sprite->isFlipX());
    }
    // Each wait ends on its sixth frame, and the flip after it comes in that same frame.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(seen[i], ((i + 1) / 6) % 2 == 0) << "frame " << i + 1;
}

TEST_F(SpriteActions, AnimateShowsEachFrameForItsDelayAndKeepsTheSpriteSize) {
    // Twice the size of the animation's pictures, so a sprite that took on a picture's size would
    // fail the size check.
    Ref<Texture> original = picture(10, 16);
    std::vector<Ref<Texture>> pictures = {picture(50), picture(100), picture(150)};
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
        Sprite* sprite = addSprite(original);
        Size size = sprite->getContentSize();
        Ref<Animate> walk = Animate::createWithTextures(pictures, 0.1f, restore);
        ASSERT_TRUE(walk);
        EXPECT_FLOAT_EQ(walk->getDuration(), 0.3f);
        sprite->runAction(walk);
        // Stops at 17, where 17 / 6 still picks the last picture; step 18 ends the animation and
        // depends on restore, so it is checked after the loop.
        for (int frame = 1; frame < 18; ++frame) {
            frames(1);
            // Frame k shows from k x 0.1 s on (6 steps each).
            EXPECT_EQ(sprite->getTexture(), pictures[frame / 6].get()) << "step " << frame;
        }
        frames(1);
        EXPECT_EQ(sprite->getTexture(), restore ? original.get() : pictures.back().get());
        EXPECT_EQ(sprite->getContentSize(), size);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        sprite->removeFromParent();
    }
}

// Ten runs of 18 steps. The first picture is also the sprite's own, so restoring it and starting
// the next run give the same texture: step 18 expects index (18 / 6) % 3 = 0.
TEST_F(SpriteActions, RepeatedAnimationStartsEachRunOnItsFirstFrame) {
    Ref<Texture> original = picture(10);
    std::vector<Ref<Texture>> pictures = {original, picture(100), picture(150)};
    Sprite* sprite = addSprite(original);
    sprite->runAction(RepeatForever::create(Animate::createWithTextures(pictures, 0.1f, true)));
    for (int frame = 1; frame <= 180; ++frame) {
        frames(1);
        EXPECT_EQ(sprite->getTexture(), pictures[(frame / 6) % 3].get()) << "step " << frame;
    }
}

TEST_F(SpriteActions, AnimateReversedShowsTheFramesBackwards) {
    std::vector<Ref<Texture>> pictures = {picture(50), picture(100), picture(150)};
    Ref<Animate> forward = Animate::createWithTextures(pictures, 0.1f);
    Ref<FiniteTimeAction> backward = forward->reverse();
    // Reversing twice must give the first order back, which sprite b checks beside the reversed
    // run on sprite a.
    Ref<FiniteTimeAction> again = backward->reverse();
    Sprite* a = addSprite(pictures[0]);
    Sprite* b = addSprite(pictures[0]);
    a->runAction(backward);
    b->runAction(again);
    for (int frame = 1; frame <= 18; ++frame) {
        frames(1);
        // Step 18 would give 3, past the last picture; the animation is over by then and its last
        // frame stays up.
        int k = std::min(frame / 6, 2);
        EXPECT_EQ(a->getTexture(), pictures[2 - k].get()) << "step " << frame;
        EXPECT_EQ(b->getTexture(), pictures[k].get()) << "step " << frame;
    }
}

TEST_F(SpriteActions, BadFramesAndNonSpriteTargetsAreLoggedAndHarmless) {
    EXPECT_FALSE(Animate::createWithTextures({}, 0.1f));
    EXPECT_EQ(logs_.count("Animate: no frames"), 1u);

    // A missing picture takes its turn but leaves the previous one up, at the sprite's size.
    Ref<Texture> first = picture(10), third = picture(30);
    Ref<Animate> gap = Animate::createWithTextures(
        {first, TextureCache::shared().addImage("no/such/frame.png"), third}, 0.1f);
    ASSERT_TRUE(gap);
    Sprite* sprite = addSprite(first);
    Size size = sprite->getContentSize();
    sprite->runAction(gap);
    // Step 6 begins the missing picture's turn, and step 12 the third one's.
    frames(6);
    EXPECT_EQ(sprite->getTexture(), first.get());
    EXPECT_EQ(sprite->getContentSize(), size);
    frames(6);
    EXPECT_EQ(sprite->getTexture(), third.get());
    // Names that cannot be loaded still give an action; only an empty list, as above, gives none.
    EXPECT_TRUE(Animate::create({"no/such/a.png", "no/such/b.png"}, 0.1f));

    Ref<Node> plain = Node::create();
    root_->addChild(plain);
    // Three rounds of both actions, yet each message is expected once, so a mistake repeated in a
    // game does not flood the log.
    for (int i = 0; i < 3; ++i) {
        plain->runAction(FlipX::create(true));
        plain->runAction(Animate::createWithTextures({picture(1)}, 0.1f));
    }
    // Longer than the 0.1 s of the animations, so they must have ended even though they had
    // nothing to draw on.
    frames(10);
    EXPECT_EQ(logs_.count("FlipX: the node is not a sprite"), 1u);
    EXPECT_EQ(logs_.count("Animate: the node is not a sprite"), 1u);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}
