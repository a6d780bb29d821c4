// The bacteria of the stomach hunt: the base kind that can never be hit, each kind's holder, idle
// pictures, motion and sound, and each kind's death, run once: the scream, the dead look, the
// collision rectangle shrinking about the holder's centre while it shakes, and the blast that
// leaves the full box, a poof and the kind's burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/res/TextureCache.h"
#include "support/GameFixture.h"
#include "treatment/AlooBacteria.h"
#include "treatment/BlueBacteria.h"
#include "treatment/GreenBacteria.h"
#include "treatment/RedBacteria.h"
#include "treatment/SleepyBacteria.h"

namespace {

using dokkly::Bacteria;
using dokkly::HeldBacteria;
using eng::Node;
using eng::Ref;
using eng::Vec2;
using gametest::GameFixture;

constexpr char kScream[] = "effect Sounds/scream.wav";
constexpr char kPoof[] = "effect Sounds/poof.wav";
constexpr char kLaugh[] = "effect Sounds/laugh1.wav";
const std::string kPictures = "4_Treatment/TummyScene/Bacterias/";

// A child of a holder as the kind describes it: a picture or a particle effect, and where it
// stands (the holder's centre, 0.7 of its height for the z's, or the definition's own source).
struct Part {
    enum class Where { Centre, Above, Source };
    std::string file;
    Where where = Where::Centre;
};

Part picture(const std::string& file) {
    return {kPictures + file, Part::Where::Centre};
}
Part effect(const std::string& file, Part::Where where) {
    return {"Particles/" + file, where};
}

struct Kind {
    const char* name;
    std::function<Ref<HeldBacteria>(Vec2)> make;
    std::vector<Part> idle;
    std::vector<Part> dead;
    float shakeStep;
    // The dead look's parts still children after the blast (Blue's, hidden), then the burst.
    std::vector<Part> afterBlast;
    bool bodyHiddenAfterBlast;
};

template <class T>
std::function<Ref<HeldBacteria>(Vec2)> maker() {
    return [](Vec2 p) { return Ref<HeldBacteria>(T::create(p)); };
}

const std::vector<Kind>& kinds() {
    using W = Part::Where;
    static const std::vector<Kind> all = {
        {"Aloo",
         maker<dokkly::AlooBacteria>(),
         {picture("Aloo/1.png"), picture("Aloo/2.png")},
         {picture("Aloo/3.png")},
         5,
         {effect("brownBlast.plist", W::Centre)},
         false},
        {"Blue",
         maker<dokkly::BlueBacteria>(),
         {picture("Blue/1.png"), picture("Blue/2.png")},
         {picture("Blue/3.png")},
         5,
         {picture("Blue/3.png"), effect("blueBlast.plist", W::Centre)},
         true},
        {"Green",
         maker<dokkly::GreenBacteria>(),
         {picture("Green/1.png"), picture("Green/2.png")},
         {picture("Green/3.png")},
         5,
         {effect("greenBlast.plist", W::Centre)},
         false},
        // Red keeps its living picture when it dies; its aura comes back centred.
        {"Red",
         maker<dokkly::RedBacteria>(),
         {effect("redBacteriaAura.plist", W::Source), picture("Red/1.png")},
         {effect("redBacteriaAura.plist", W::Centre), picture("Red/1.png")},
         5,
         {effect("redBlast.plist", W::Centre)},
         false},
        {"Sleepy",
         maker<dokkly::SleepyBacteria>(),
         {picture("Sleepy/1.png"), effect("sleepParticle.plist", W::Above)},
         {picture("Sleepy/2.png"), effect("sleepParticle.plist", W::Source)},
         8,
         {effect("beigeBlast.plist", W::Centre)},
         false},
    };
    return all;
}

// Whether `node` is `part` of `holder`: its picture or its particle definition, and its place.
::testing::AssertionResult isPart(const Node* node, const Part& part, const Node* holder) {
    eng::Size s = holder->getContentSize();
    Vec2 expected;
    bool isEffect = part.file.rfind("Particles/", 0) == 0;
    if (isEffect) {
        auto* system = dynamic_cast<const eng::ParticleSystem*>(node);
        if (!system) return ::testing::AssertionFailure() << "not an effect: " << part.file;
        Ref<eng::ParticleSystem> fresh = eng::ParticleSystem::create(part.file);
        const eng::ParticleConfig& a = system->getConfig();
        const eng::ParticleConfig& b = fresh->getConfig();
        if (fresh->isInert() || a.startColor != b.startColor || a.maxParticles != b.maxParticles ||
            a.textureFileName != b.textureFileName) {
            return ::testing::AssertionFailure() << "another effect than " << part.file;
        }
        expected = b.sourcePosition;
    } else {
        auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        if (!sprite || sprite->getTexture() != eng::TextureCache::shared().addImage(part.file)) {
            return ::testing::AssertionFailure() << "not a sprite of " << part.file;
        }
    }
    if (part.where == Part::Where::Centre) expected = {0.5f * s.width, 0.5f * s.height};
    if (part.where == Part::Where::Above) expected = {0.5f * s.width, 0.7f * s.height};
    if (node->getPosition() != expected || node->getZOrder() != 0) {
        return ::testing::AssertionFailure()
               << part.file << " at (" << node->getPosition().x << ", " << node->getPosition().y
               << ") z " << node->getZOrder() << ", expected (" << expected.x << ", " << expected.y
               << ") z 0";
    }
    return ::testing::AssertionSuccess();
}

// The holder's children are exactly `parts`, in drawing order.
void expectChildren(const HeldBacteria& b, const std::vector<Part>& parts) {
    const auto& children = b.holder->getChildren();
    ASSERT_EQ(children.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(isPart(children[i].get(), parts[i], b.holder.get())) << "child " << i;
    }
}

::testing::AssertionResult near(const eng::Rect& a, const eng::Rect& b, float tolerance = 0.01f) {
    auto off = [&](float x, float y) { return std::fabs(x - y) > tolerance; };
    if (off(a.origin.x, b.origin.x) || off(a.origin.y, b.origin.y) ||
        off(a.size.width, b.size.width) || off(a.size.height, b.size.height)) {
        return ::testing::AssertionFailure()
               << "(" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << " x "
               << a.size.height << ") expected (" << b.origin.x << ", " << b.origin.y << ", "
               << b.size.width << " x " << b.size.height << ")";
    }
    return ::testing::AssertionSuccess();
}

// A square of side `side` centred on `centre`.
eng::Rect square(Vec2 centre, float side) {
    return {centre.x - side / 2, centre.y - side / 2, side, side};
}

size_t count(const std::vector<std::string>& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

class BacteriaFamily : public GameFixture {
protected:
    // A running scene showing `b`'s holder, idle.
    void show(HeldBacteria& b) {
        scene = eng::Scene::create();
        b.playIdleAnimation();
        scene->addChild(b.holder.get(), 0);
        runScene(scene);
    }
    Ref<eng::Scene> scene;
};

TEST_F(BacteriaFamily, TheBaseKindShowsNothingAndCanNeverBeHit) {
    Ref<Bacteria> nowhere = Bacteria::create();
    ASSERT_TRUE(nowhere);
    EXPECT_FALSE(nowhere->alive);
    EXPECT_EQ(nowhere->location, Vec2());

    Ref<Bacteria> placed = Bacteria::create({300, 400});
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->alive);
    EXPECT_EQ(placed->location, Vec2(300, 400));
    placed->playIdleAnimation();
    placed->playDeathAnimation();
    EXPECT_TRUE(placed->alive) << "the base kind has no death";
    EXPECT_EQ(placed->returnCollisionRect(), eng::Rect());
    EXPECT_FALSE(placed->returnCollisionRect().containsPoint({300, 400}));

    // A kind made without a point has no holder: nothing to show, nothing to hit.
    Ref<dokkly::SleepyBacteria> bare = dokkly::SleepyBacteria::create();
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->alive);
    EXPECT_FALSE(bare->holder);
    bare->playIdleAnimation();
    bare->playDeathAnimation();
    bare->playBlast();
    EXPECT_EQ(bare->returnCollisionRect(), eng::Rect());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(BacteriaFamily, EachKindIdlesInItsInvisibleHolderWithItsPicturesMotionAndSound) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        eng::Director::shared().reset();
        forgetAll();
        const Vec2 at(0.6f * 768, 0.6f * 1024);
        Ref<HeldBacteria> b = kind.make(at);
        ASSERT_TRUE(b && b->holder);
        EXPECT_TRUE(b->alive);
        EXPECT_EQ(b->location, at);
        EXPECT_TRUE(b->holder->getChildren().empty()) << "pictures come with the idle";

        show(*b);
        b->playIdleAnimation();  // a second idle adds nothing
        expectChildren(*b, kind.idle);
        EXPECT_EQ(b->holder->getColor(), (eng::Color3B{100, 100, 100}));
        EXPECT_EQ(b->holder->getOpacity(), 0);
        EXPECT_EQ(b->holder->getPosition(), at);
        EXPECT_TRUE(near(b->returnCollisionRect(), square(at, 100)));
        EXPECT_EQ(count(takeSounds(), kLaugh), std::string(kind.name) == "Blue" ? 1u : 0u);

        // A quarter second of idling, with the frame that started the scene.
        frames(14);
        const std::string name = kind.name;
        if (name == "Aloo") {
            EXPECT_EQ(b->extraNode->getRotation(), -90);
            EXPECT_LT(b->extraNode->getScale(), 0.92f);  // on its way to 0.8 in 0.5 s
            step(0.25);
            EXPECT_NEAR(b->extraNode->getScale(), 0.8f, 0.01f);
            step(0.5);
            EXPECT_NEAR(b->extraNode->getScale(), 1.1f, 0.01f);
        } else if (name == "Blue") {
            EXPECT_NEAR(b->bodySprite->getRotation(), 15, 0.5f);
            step(0.5);
            EXPECT_NEAR(b->bodySprite->getRotation(), -15, 0.5f);
            step(0.25);
            EXPECT_NEAR(b->bodySprite->getRotation(), 0, 0.5f);
        } else if (name == "Green") {
            step(0.75);
            EXPECT_NEAR(b->bodySprite->getScale(), 1.1f, 0.01f);
            step(1);
            EXPECT_NEAR(b->bodySprite->getScale(), 1, 0.01f);
            // White tinted by +200 green stays white; the reverse takes 200 off.
            EXPECT_EQ(b->bodySprite->getColor(), (eng::Color3B{255, 55, 255}));
        } else {
            auto* system = dynamic_cast<eng::ParticleSystem*>(b->extraNode);
            ASSERT_NE(system, nullptr);
            EXPECT_TRUE(system->isActive() && !system->isInert());
        }
        // The holder itself stays where it was put.
        EXPECT_EQ(b->holder->getPosition(), at);
    }
}

TEST_F(BacteriaFamily, TheHolderIsAHundredDesignPointsOnAnyWindow) {
    openWindow(600, 800);
    Ref<dokkly::GreenBacteria> b = dokkly::GreenBacteria::create({100, 200});
    show(*b);
    EXPECT_EQ(b->holder->getContentSize(), eng::Size(100 * 600 / 768.0f, 100 * 800 / 1024.0f));
    EXPECT_TRUE(near(b->returnCollisionRect(), {100 - 50 * 600 / 768.0f, 200 - 50 * 800 / 1024.0f,
                                                100 * 600 / 768.0f, 100 * 800 / 1024.0f}));
}

TEST_F(BacteriaFamily, EachKindDiesOnceHoppingShrinkingAndShakingThenBursts) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        eng::Director::shared().reset();
        const Vec2 at(300, 500);
        Ref<HeldBacteria> b = kind.make(at);
        ASSERT_TRUE(b);
        show(*b);
        step(0.4);
        forgetAll();

        b->playDeathAnimation();
        EXPECT_FALSE(b->alive);
        expectChildren(*b, kind.dead);
        EXPECT_EQ(b->holder->getPosition(), at);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{kScream});
        // Asked again while dying: nothing (no second scream, no second sequence).
        b->playDeathAnimation();
        EXPECT_TRUE(takeSounds().empty());
        EXPECT_EQ(b->holder->getNumberOfRunningActions(), 1u);

        // The hop: 10 points up and back in 0.2 s, the box full size.
        frames(6);
        EXPECT_GT(b->holder->getPositionY(), at.y + 5);
        EXPECT_TRUE(near(b->returnCollisionRect(), square(b->holder->getPosition(), 100)));
        frames(6);
        EXPECT_TRUE(near(b->returnCollisionRect(), square(at, 100 * b->holder->getScale())));
        EXPECT_NEAR(b->holder->getScale(), 1, 0.002f);

        // Shrinking while shaking: the box stays centred on the holder, which never strays
        // further than one step sideways, and ends up a point.
        float widest = 0;
        float previousSide = 100;
        for (int frame = 0; frame < 119; ++frame) {
            frames(1);
            Vec2 p = b->holder->getPosition();
            widest = std::max(widest, std::fabs(p.x - at.x));
            EXPECT_NEAR(p.y, at.y, 0.01f);
            eng::Rect box = b->returnCollisionRect();
            EXPECT_TRUE(near(box, square(p, 100 * b->holder->getScale())));
            if (frame >= 90) {
                EXPECT_LT(box.size.width, previousSide + 0.01f) << "frame " << frame;
            }
            previousSide = box.size.width;
        }
        EXPECT_NEAR(widest, kind.shakeStep, 0.01f);
        EXPECT_LT(previousSide, 10) << "nearly nothing left just before the blast";
        EXPECT_TRUE(takeSounds().empty());

        // 2.2 s after the death began: the blast.
        frames(1);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{kPoof});
        EXPECT_EQ(b->holder->getScale(), 1);
        expectChildren(*b, kind.afterBlast);
        if (kind.bodyHiddenAfterBlast) {
            ASSERT_NE(b->bodySprite, nullptr);
            EXPECT_FALSE(b->bodySprite->isVisible());
        }
        EXPECT_TRUE(near(b->returnCollisionRect(), square(at, 100), 0.05f));
        EXPECT_EQ(b->holder->getParent(), scene.get()) << "the holder stays in the scene";

        // Nothing more happens, and a dead bacterium never dies again.
        step(3);
        b->playDeathAnimation();
        b->playIdleAnimation();
        EXPECT_TRUE(takeSounds().empty());
        EXPECT_EQ(b->holder->getScale(), 1);
        EXPECT_TRUE(near(b->returnCollisionRect(), square(at, 100), 0.05f));
    }
}

TEST_F(BacteriaFamily, ABacteriumLeftBeforeItsBlastTakesItsCallbackWithIt) {
    Ref<dokkly::BlueBacteria> b = dokkly::BlueBacteria::create({200, 200});
    show(*b);
    b->playDeathAnimation();
    step(1);
    // The hunt's bacterium goes while its holder is still in the scene.
    Ref<eng::ColorLayer> holder = b->holder;
    b = nullptr;
    step(2);
    EXPECT_EQ(holder->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(count(takeSounds(), kPoof), 0u);
}

}  // namespace
