// ParticleSystem: emission counts and lifetimes over stepped time, start/stop/reset, run-time
// changes, both emitter modes, drawing (position types), loading definitions (embedded picture,
// missing and malformed files give inert emitters) and repeatable randomness.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/res/FileUtils.h"
#include "engine/res/Image.h"
#include "engine/res/Texture.h"
#include "engine/res/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/Offscreen.h"
#include "support/SceneFixture.h"

using namespace eng;

namespace {

// Drives particle systems with a fixed time step and compares counts, positions and colours with
// values worked out by hand. A test fills in a config, add() seeds a system and hangs it in the
// fixture's scene, and stepped frames then emit, move and end the particles. The drawing tests
// read pixels from the last offscreen frame; the file tests write definitions and pictures into a
// folder of their own, load them by relative name and look at the log. This constant is the step:
// 60 frames make a second, so 50 particles a second give 25 after 30 frames.
constexpr double kFrame = 1.0 / 60.0;

// A plain gravity emitter: no variance anywhere, so every particle is predictable.
ParticleConfig steadyConfig(int maxParticles, float life) {
    ParticleConfig c;
    c.maxParticles = maxParticles;
    c.life = life;
    // Births balance deaths at this rate: 100 particles living 2 s need 50 a second, so the system
    // fills after exactly one lifetime and then stays full. A test that wants its particle at once
    // must raise the rate, as one particle of 10 s would give 0.1 a second.
    c.emissionRate = maxParticles / life;
    c.startSize = 4;
    c.finishSize = -1;
    return c;
}

class ParticleTest : public testsupport::SceneFixture {
protected:
    // Adds a system to the running scene.
    ParticleSystem* add(const ParticleConfig& c, Texture* texture = nullptr) {
        // Without a texture the system still emits and moves, which is all the tests of counts and
        // motion need.
        Ref<ParticleSystem> s = ParticleSystem::createWithConfig(c, texture);
        EXPECT_TRUE(s);
        // Every system added here gets the same seed before its first frame, so runs repeat and
        // two systems with equal configs behave alike until one is seeded anew.
        s->setRandomSeed(7);
        scene->addChild(s);
        // The scene holds the system after the local reference ends, so the pointer is good until
        // the system is removed or the scene goes.
        return s.get();
    }
};

TEST_F(ParticleTest, EmitsAtTheRateUntilFullAndReplacesTheDead) {
    // 100 particles of 2 s: 50 a second.
    ParticleSystem* s = add(steadyConfig(100, 2));
    struct Step {
        int frames;
        int expected;
    };
    // Cumulative frames: 0.5 s, 1 s, 2 s, then long after (steady at the maximum).
    const std::vector<Step> steps = {{30, 25}, {30, 50}, {60, 100}, {300, 100}};
    for (const Step& st : steps) {
        // The frames add up over the loop to 30, 60, 120 and 420. By the last check, at 7 s, the
        // first particles have long died and been replaced, so a count of 100 shows both the cap
        // and the refilling.
        director.stepFrames(st.frames, kFrame);
        EXPECT_EQ(s->getParticleCount(), st.expected) << "after " << st.frames << " more frames";
    }
    EXPECT_TRUE(s->isActive());
}

TEST_F(ParticleTest, DurationEndsEmissionAndTheParticlesLiveOut) {
    ParticleConfig c = steadyConfig(100, 2);
    c.duration = 0.5f;
    ParticleSystem* s = add(c);
    director.stepFrames(30, kFrame);
    EXPECT_EQ(s->getParticleCount(), 25);
    EXPECT_FALSE(s->isActive());
    // Now at 1.5 s: the oldest particle is just under its 2 s.
    director.stepFrames(60, kFrame);
    EXPECT_EQ(s->getParticleCount(), 25) << "no more are emitted, none has died yet";
    // Now at 2.5 s: the last particle was born at 0.5 s and has had its 2 s as well.
    director.stepFrames(60, kFrame);
    EXPECT_EQ(s->getParticleCount(), 0);
    EXPECT_TRUE(s->isFinished());
}

TEST_F(ParticleTest, StopLetsTheParticlesInTheAirFinishAndResetStartsOver) {
    ParticleSystem* s = add(steadyConfig(100, 2));
    director.stepFrames(60, kFrame);
    ASSERT_EQ(s->getParticleCount(), 50);
    // Stopping ends emission and leaves the 50 living particles to age, unlike reset(), which
    // drops them on the spot.
    s->stop();
    EXPECT_FALSE(s->isActive());
    director.stepFrames(30, kFrame);
    // The first 25 (born in the first half second) have lived their 2 s... not yet: 1.5 s at
    // most. None has died and none was added.
    EXPECT_EQ(s->getParticleCount(), 50);
    // Now at 2.5 s: those born in the first half second are gone and the later ones remain. The
    // exact number hangs on which frame a death falls in, so the check asks only for fewer than
    // 50.
    director.stepFrames(60, kFrame);
    EXPECT_LT(s->getParticleCount(), 50);
    // Now at 3 s, a full lifetime after the last birth at 1 s.
    director.stepFrames(30, kFrame);
    EXPECT_EQ(s->getParticleCount(), 0);

    s->reset();
    EXPECT_TRUE(s->isActive());
    director.stepFrames(30, kFrame);
    EXPECT_EQ(s->getParticleCount(), 25);
    s->reset();
    // No frame is stepped between the reset and this check, so the particles must go within the
    // call itself.
    EXPECT_EQ(s->getParticleCount(), 0) << "reset drops every particle";
}

TEST_F(ParticleTest, EmissionRateAndSpeedChangeAtRunTime) {
    ParticleConfig c = steadyConfig(1000, 10);  // 100 a second
    c.speed = 100;
    c.angle = 90;
    ParticleSystem* s = add(c);
    director.stepFrames(60, kFrame);
    EXPECT_EQ(s->getParticleCount(), 100);
    // The new rate counts from now on: one second at 10 adds 10 to the 100 already there. Nothing
    // dies during this test, as each particle lives 10 s and about 3 s are stepped.
    s->setEmissionRate(10);
    director.stepFrames(60, kFrame);
    EXPECT_EQ(s->getParticleCount(), 110);
    s->setEmissionRate(0);
    director.stepFrames(60, kFrame);
    EXPECT_EQ(s->getParticleCount(), 110);

    // Particles emitted after a speed change move at the new speed; the old ones keep theirs.
    s->setSpeed(10);
    // At 60 a second a single frame gives exactly one new particle, the 111th, which makes the
    // last entry the one emitted at the new speed.
    s->setEmissionRate(60);
    director.stepFrames(1, kFrame);
    const auto& ps = s->particles();
    ASSERT_EQ(ps.size(), 111u);
    // New particles are appended, so the back is the newest and the front the oldest. With no
    // gravity set here, the length of the direction stays at the speed given at birth.
    EXPECT_NEAR(ps.back().dir.length(), 10, 1e-3);
    EXPECT_NEAR(ps.front().dir.length(), 100, 1e-3);
    // Lowering the maximum cuts the living particles from 111 to 20 at once, without waiting for a
    // frame.
    s->setTotalParticles(20);
    EXPECT_EQ(s->getParticleCount(), 20);
}

TEST_F(ParticleTest, GravityModeMovesAlongTheAngleAndFalls) {
    ParticleConfig c = steadyConfig(1, 10);
    c.emissionRate = 60;  // the only particle is born on the first frame
    c.speed = 120;
    c.angle = 0;  // to the right
    c.gravity = {0, -100};
    ParticleSystem* s = add(c);
    director.stepFrames(1, kFrame);
    ASSERT_EQ(s->getParticleCount(), 1);
    director.stepFrames(60, kFrame);
    const auto& p = s->particles().front();
    // 120 points in the 60 frames after birth means that the birth frame does not move the
    // particle: one extra frame would add 2 points and miss the tolerance.
    EXPECT_NEAR(p.pos.x, 120, 0.01);
    // Falls about g t^2 / 2 = 50 points in a second (stepped integration: within a frame's worth).
    EXPECT_NEAR(p.pos.y, -50, 1.0);
    EXPECT_LT(p.pos.y, -49);
}

TEST_F(ParticleTest, RadiusModeCirclesFromTheStartToTheEndRadius) {
    ParticleConfig c = steadyConfig(1, 2);
    c.mode = ParticleConfig::EmitterMode::Radius;
    c.emissionRate = 60;
    c.angle = 90;
    c.startRadius = 100;
    c.endRadius = 20;
    c.rotatePerSecond = -90;  // clockwise a quarter turn a second
    ParticleSystem* s = add(c);
    director.stepFrames(1, kFrame);
    ASSERT_EQ(s->getParticleCount(), 1);
    // At birth the particle stands on the start radius at angle 90, straight above the emitter.
    EXPECT_NEAR(s->particles()[0].pos.x, 0, 1e-3);
    EXPECT_NEAR(s->particles()[0].pos.y, 100, 1e-3);
    director.stepFrames(60, kFrame);  // half its life
    const auto& p = s->particles()[0];
    // Half of the 2 s life brings the radius halfway from 100 to 20, which is 60. In the same
    // second the angle goes from 90 to 0 degrees, so the particle lies on the x axis at (60, 0).
    EXPECT_NEAR(p.pos.length(), 60, 0.01);
    EXPECT_NEAR(p.pos.x, 60, 0.01);  // a quarter turn clockwise from straight up
    EXPECT_NEAR(p.pos.y, 0, 0.01);
}

TEST_F(ParticleTest, ColourSizeAndSpinGoFromStartToFinishOverTheLife) {
    ParticleConfig c = steadyConfig(1, 1);
    c.emissionRate = 60;
    c.startColor = {1, 0, 0, 1};
    c.finishColor = {0, 0, 1, 0};
    c.startSize = 10;
    c.finishSize = 30;
    c.startSpin = 0;
    c.finishSpin = 180;
    ParticleSystem* s = add(c);
    // The birth frame is stepped apart from the rest because ageing starts after it. The 30 frames
    // that follow are then exactly half of the 1 s life, and each value is the mean of its two
    // ends: size (10 + 30) / 2 = 20, spin 90.
    director.stepFrames(1, kFrame);
    director.stepFrames(30, kFrame);
    const auto& p = s->particles()[0];
    EXPECT_NEAR(p.color.r, 0.5, 1e-3);
    EXPECT_NEAR(p.color.b, 0.5, 1e-3);
    EXPECT_NEAR(p.color.a, 0.5, 1e-3);
    EXPECT_NEAR(p.size, 20, 1e-3);
    EXPECT_NEAR(p.spin, 90, 1e-3);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ParticleConfig c = steadyConfig(50, 1);
    c.speed = 50;
    c.speedVariance = 40;
    c.angleVariance = 180;
    c.sourcePositionVariance = {30, 30};
    c.startColorVariance = {0.5f, 0.5f, 0.5f, 0};
    ParticleSystem* a = add(c);
    ParticleSystem* b = add(c);
    ParticleSystem* other = add(c);
    // Replaces the seed set by add() before any frame has run, so this system differs from its
    // very first particle.
    other->setRandomSeed(8);
    director.stepFrames(30, kFrame);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    // With no particles the loop below would not run and the comparison of a and b would pass
    // without having compared anything.
    ASSERT_GT(a->getParticleCount(), 0);
    bool allSame = true, otherDiffers = false;
    for (size_t i = 0; i < a->particles().size(); ++i) {
        // Exact comparison is meant here: equal seeds must give the same bits, not merely close
        // values.
        allSame = allSame && a->particles()[i].pos == b->particles()[i].pos &&
                  a->particles()[i].dir == b->particles()[i].dir;
        otherDiffers = otherDiffers || !(a->particles()[i].pos == other->particles()[i].pos);
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(otherDiffers);
}

TEST_F(ParticleTest, AutoRemoveOnFinishTakesTheSystemOutOfTheTree) {
    ParticleConfig c = steadyConfig(10, 0.25f);
    c.duration = 0.1f;
    // Built without add() because the test needs its own reference: the system takes itself out of
    // the tree, and the pointer must outlive that for the last checks.
    Ref<ParticleSystem> s = ParticleSystem::createWithConfig(c, nullptr);
    s->setAutoRemoveOnFinish(true);
    scene->addChild(s);
    // At about 0.17 s emission has ended, but the particles live 0.25 s, so the system must still
    // be in the tree.
    director.stepFrames(10, kFrame);
    EXPECT_EQ(s->getParent(), scene.get());
    // At 0.5 s even a particle born at 0.1 s is dead, and the system has left by itself.
    director.stepFrames(20, kFrame);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// --- drawing ------------------------------------------------------------------------------

class ParticleDrawTest : public ParticleTest {
protected:
    void SetUp() override {
        // The offscreen view comes first: if it could not be made, the fatal check leaves SetUp
        // before a texture is created.
        ASSERT_TRUE(view.ok());
        ParticleTest::SetUp();
        // White lets a particle's own colour come through unchanged in the pixels.
        white = Texture::createFromImage(Image(8, 8, {255, 255, 255, 255}), Texture::Units::Pixels);
    }
    // Declared before the texture, so it is built earlier and destroyed later than the fixture's
    // reference to the picture.
    testsupport::OffscreenView view{100, 150};
    Ref<Texture> white;
};

TEST_F(ParticleDrawTest, ParticlesDrawAtTheirPlaceWithTheirColour) {
    ParticleConfig c = steadyConfig(1, 100);
    // The config's own rate would be one particle in 100 s, too slow to see. The long life in turn
    // keeps colour and size practically at their start values for the frames drawn.
    c.emissionRate = 60;
    c.startSize = 10;
    c.startColor = {1, 0, 0, 1};
    ParticleSystem* s = add(c, white.get());
    s->setPosition(30, 40);
    director.stepFrames(2, kFrame);
    Image f = view.lastFrame();
    EXPECT_EQ(f.atPoint(30, 40), (Color4B{255, 0, 0, 255}));
    // The particle is 10 points wide around (30, 40), so it covers 25 to 35 and 35 to 45. This
    // point lies just inside its corner.
    EXPECT_EQ(f.atPoint(34, 44), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(f.atPoint(37, 40), (Color4B{0, 0, 0, 255})) << "a 10-point particle ends at 35";
}

TEST_F(ParticleDrawTest, FreeParticlesStayWhereTheyWereEmittedGroupedOnesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        Vec2 expectedAfterMove;
    };
    const std::vector<Case> cases = {
        {ParticleSystem::PositionType::Free, {20, 20}},
        {ParticleSystem::PositionType::Relative, {20, 20}},
        {ParticleSystem::PositionType::Grouped, {70, 20}},
    };
    for (const Case& k : cases) {
        // One particle at most, living far longer than the test: none can be emitted at the new
        // place after the move and be mistaken for one that followed.
        ParticleConfig c = steadyConfig(1, 100);
        c.emissionRate = 60;
        c.startSize = 6;
        ParticleSystem* s = add(c, white.get());
        s->setPositionType(k.type);
        s->setPosition(20, 20);
        director.stepFrames(2, kFrame);
        // The particle was born at (20, 20). Moving the system afterwards tells the types apart:
        // only a grouped particle is drawn at (70, 20) in the next frame.
        s->setPosition(70, 20);
        director.stepFrames(1, kFrame);
        Image f = view.lastFrame();
        // The place where the particle must not be, so that one drawn at both spots fails too.
        Vec2 other = k.expectedAfterMove.x == 20 ? Vec2{70, 20} : Vec2{20, 20};
        EXPECT_EQ(f.atPoint(k.expectedAfterMove.x, k.expectedAfterMove.y),
                  (Color4B{255, 255, 255, 255}))
            << static_cast<int>(k.type);
        EXPECT_EQ(f.atPoint(other.x, other.y), (Color4B{0, 0, 0, 255})) << static_cast<int>(k.type);
        // Clears the scene for the next case, whose frame would otherwise show this particle as
        // well.
        s->removeFromParent();
    }
}

// --- loading definitions ------------------------------------------------------------------

std::string base64(const std::vector<uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Adding 2 to the index avoids subtracting from the unsigned size, which would wrap around for
    // inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int k = 3; k >= 0; --k) out += table[(v >> (6 * k)) & 63];
    }
    if (bytes.size() - i == 1) {
        uint32_t v = bytes[i] << 16;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += "==";
    } else if (bytes.size() - i == 2) {
        uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& in) {
    z_stream zs{};
    // Window bits of 15 plus 16 make zlib write a gzip header and trailer in place of its own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized for the worst case beforehand, so a single call with Z_FINISH can write
    // the whole stream. It is cut to the bytes really written afterwards.
    std::vector<uint8_t> out(deflateBound(&zs, in.size()) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Returns the raw bytes; a file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ParticleFileTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        // The test's name is part of the path, so tests of this fixture do not write into each
        // other's files.
        root = std::filesystem::temp_directory_path() /
               ("dokkly_particles_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Particles");
        FileUtils::shared().setContentRoot(root.string());
        // Tests reuse names such as "Particles/spark.png" with different contents, and a picture
        // cached by an earlier test would be used in place of the file just written.
        TextureCache::shared().removeAllTextures();
    }
    void TearDown() override {
        // The scene and its systems go first, then the cached textures, and the folder last.
        ParticleTest::TearDown();
        TextureCache::shared().removeAllTextures();
        std::filesystem::remove_all(root);
    }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the whole text is
        // on disk before the test loads it.
        std::ofstream(root / name, std::ios::binary) << text;
    }
    // Gives a valid definition of 30 particles living 1 s, with the extra key and value pairs
    // placed inside its dictionary. It names no emission rate, and the tests expect the 30 a
    // second that follows from the two numbers, so 15 after half a second.
    std::string definition(const std::string& extra) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><real>30</real><key>particleLifespan</key><real>1</real>"
               "<key>sourcePositionx</key><real>12</real><key>sourcePositiony</key><real>34</real>"
               "<key>blendFuncSource</key><integer>770</integer>"
               "<key>blendFuncDestination</key><integer>1</integer>" +
               extra + "</dict></plist>";
    }
    std::filesystem::path root;
    testsupport::LogCapture logs;
};

TEST_F(ParticleFileTest, LoadsADefinitionWithAnEmbeddedGzipPicture) {
    ASSERT_TRUE(savePng(Image(6, 3, {10, 200, 30, 255}), (root / "pic.png").string()));
    std::string data = base64(gzipBytes(readAll(root / "pic.png")));
    // The named file does not exist, so the picture has to come from the embedded data: base64
    // around gzip around the PNG bytes. Its 6 x 3 size also shows up a swap of width and height.
    write("Particles/embedded.plist",
          definition("<key>textureFileName</key><string>nowhere.png</string>"
                     "<key>textureImageData</key><string>" +
                     data + "</string>"));
    Ref<ParticleSystem> s = ParticleSystem::create("Particles/embedded.plist");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->isInert());
    ASSERT_TRUE(s->getTexture());
    EXPECT_EQ(s->getTexture()->pixelWidth(), 6);
    EXPECT_EQ(s->getTexture()->pixelHeight(), 3);
    EXPECT_EQ(s->getPosition(), (Vec2{12, 34}));
    // The two blend numbers in the definition must come back as the additive mode, and the source
    // position as the node's own position.
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::additive());
    EXPECT_EQ(s->getTotalParticles(), 30);
    scene->addChild(s);
    director.stepFrames(30, kFrame);
    EXPECT_EQ(s->getParticleCount(), 15);
}

TEST_F(ParticleFileTest, TextureFileNextToTheDefinitionIsUsed) {
    ASSERT_TRUE(savePng(Image(5, 5, {255, 0, 0, 255}), (root / "Particles/spark.png").string()));
    // The definition names the picture without its folder, so the name must be resolved against
    // the folder of the definition, not the content root.
    write("Particles/named.plist",
          definition("<key>textureFileName</key><string>spark.png</string>"));
    Ref<ParticleSystem> s = ParticleSystem::create("Particles/named.plist");
    ASSERT_TRUE(s && s->getTexture());
    EXPECT_EQ(s->getTexture()->pixelWidth(), 5);
    EXPECT_TRUE(logs.lines.empty());
}

TEST_F(ParticleFileTest, ABrokenTextureFileGivesWayToTheEmbeddedPictureNotAStandIn) {
    ASSERT_TRUE(savePng(Image(6, 3, {10, 200, 30, 255}), (root / "pic.png").string()));
    write("Particles/spark.png", "not a picture");
    // The index lists the unreadable file as 32 x 32. The size of 6 x 3 checked below therefore
    // proves that the embedded picture was taken and nothing was made from the index.
    write(PictureIndex::kFileName, "Particles/spark.png | 32x32\n");
    write("Particles/named.plist",
          definition("<key>textureFileName</key><string>spark.png</string>"
                     "<key>textureImageData</key><string>" +
                     base64(gzipBytes(readAll(root / "pic.png"))) + "</string>"));
    Ref<ParticleSystem> s = ParticleSystem::create("Particles/named.plist");
    ASSERT_TRUE(s && s->getTexture());
    EXPECT_EQ(s->getTexture()->pixelWidth(), 6);
    EXPECT_EQ(s->getTexture()->pixelHeight(), 3);
    // Falling back still reports the broken file, once and by its path.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("Particles/spark.png"), std::string::npos) << logs.lines[0];
}

TEST_F(ParticleFileTest, MissingOrMalformedDefinitionsGiveInertEmittersAndALogLine) {
    // The four bad cases differ in kind: no file at all, text that breaks off, well-formed text
    // whose root is not a dictionary, and a readable definition that allows zero particles.
    write("Particles/broken.plist", "<plist><dict><key>maxParticles</key>");
    write("Particles/nodict.plist", "<plist><array/></plist>");
    write("Particles/zero.plist",
          "<plist><dict><key>maxParticles</key><real>0</real></dict></plist>");
    for (const char* name : {"Particles/missing.plist", "Particles/broken.plist",
                             "Particles/nodict.plist", "Particles/zero.plist"}) {
        // Cleared for each name, so the single line expected below belongs to this load.
        logs.lines.clear();
        Ref<ParticleSystem> s = ParticleSystem::create(name);
        // Even a failed load gives an object, so callers can add and start it without a null
        // check.
        ASSERT_TRUE(s) << name;
        EXPECT_TRUE(s->isInert()) << name;
        EXPECT_EQ(logs.lines.size(), 1u) << name;
        // The count above is a non-fatal check, so the loop goes on after a failure and the first
        // line must not be read from an empty list.
        if (!logs.lines.empty()) {
            EXPECT_NE(logs.lines[0].find(name), std::string::npos) << logs.lines[0];
        }
        scene->addChild(s);
        // Starting an inert emitter must not bring it to life: no particle appears in half a
        // second.
        s->start();
        director.stepFrames(30, kFrame);
        EXPECT_EQ(s->getParticleCount(), 0) << name;
    }
}

TEST_F(ParticleFileTest, ABrokenDefinitionLeavesTheGamesLaterRandomChoicesAsTheyWere) {
    write("Particles/good.plist", definition(""));
    write("Particles/broken.plist", "<plist><dict>");
    std::vector<uint32_t> next;
    for (const char* name : {"Particles/good.plist", "Particles/broken.plist",
                             "Particles/missing.plist"}) {
        // Seeding anew for each file gives all three loads the same starting point. The number
        // drawn after a load then shows how far that load moved the shared generator, and the good
        // file sets the measure.
        random::seedStrong(42);
        Ref<ParticleSystem> s = ParticleSystem::create(name);
        next.push_back(random::strong32());
    }
    // Equal values mean that a failed load uses up as many random numbers as a successful one, so
    // a bad file does not shift later results.
    EXPECT_EQ(next[1], next[0]);
    EXPECT_EQ(next[2], next[0]);
}

TEST_F(ParticleFileTest, ADefinitionWithoutAUsablePictureStillEmits) {
    // "@" is not a base64 character, so the picture cannot be decoded. This costs one log line and
    // the texture but not the emitter, which still reaches 15 particles after half a second.
    write("Particles/bare.plist", definition("<key>textureImageData</key><string>@@@</string>"));
    Ref<ParticleSystem> s = ParticleSystem::create("Particles/bare.plist");
    EXPECT_FALSE(s->isInert());
    EXPECT_EQ(logs.lines.size(), 1u);
    scene->addChild(s);
    director.stepFrames(30, kFrame);
    EXPECT_EQ(s->getParticleCount(), 15);
}

}  // namespace
