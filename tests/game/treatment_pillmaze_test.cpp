// The pill maze: the maze the strong random source picks, the world it builds (walls in table
// order, the pill with its radius, friction and mass), the pill that lies still without a touch
// and drifts when the finger lifts, the steering gains from a drag anywhere, both mazes solved by
// drags alone on three window shapes with the pill never leaving the corridors (the e2e scripts'
// own drags), the completion that happens once with one happy sound, and a world that dies with
// its screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "desktop/Script.h"
#include "desktop/ScriptPlayer.h"
#include "engine/base/Random.h"
#include "engine/fx/TransitionScene.h"
#include "engine/res/TextureCache.h"
#include "frame/GameManager.h"
#include "support/GameFixture.h"
#include "treatment/PillMazeScene.h"

namespace {

using dokkly::GameManager;
using dokkly::PillMazeScene;
using eng::TouchPhase;
using eng::Vec2;
using gametest::GameFixture;

constexpr char kHappy[] = "effect Sounds/stomach_happy.wav";

// A seed under which the maze's draw of the strong source picks maze `index` (0 or 1).
uint64_t seedForMaze(int index) {
    for (uint64_t seed = 1;; ++seed) {
        eng::random::lockSeeds(seed);
        if (PillMazeScene::mazeIndexFor(eng::random::strong32()) == index) return seed;
    }
}

// Distance from p to the segment a-b.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.lengthSquared();
    float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return p.distance(a + ab * t);
}

class PillMaze : public GameFixture {
protected:
    void TearDown() override {
        eng::random::lockSeeds(0);
        GameFixture::TearDown();
    }
    PillMazeScene* start(int mazeIndex) {
        eng::random::lockSeeds(seedForMaze(mazeIndex));
        runScene(PillMazeScene::scene());
        PillMazeScene* screen = runningScreen<PillMazeScene>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // One touch event of finger `id`, dispatched in the frame this runs.
    void touch(TouchPhase phase, Vec2 p, int id = 0) {
        eng::Director::shared().queueTouch(phase, id, p);
        frames(1);
    }
    // The pill's centre's distance to the nearest wall, in screen points.
    static float clearance(const PillMazeScene* screen) {
        Vec2 centre = screen->mazePicture->getPosition();
        Vec2 p = screen->pill->getPosition();
        float nearest = 1e9f;
        for (const auto& edge : screen->maze->getEdges()) {
            Vec2 a(screen->mazeSize.width * edge->getStart().x,
                   screen->mazeSize.height * edge->getStart().y);
            Vec2 b(screen->mazeSize.width * edge->getEnd().x,
                   screen->mazeSize.height * edge->getEnd().y);
            nearest = std::min(nearest, segmentDistance(p, centre + a, centre + b));
        }
        return nearest;
    }
    static int count(const std::vector<std::string>& sounds, const char* sound) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
};

TEST_F(PillMaze, TheStrongSourcesRemainderPicksTheMaze) {
    struct Case {
        uint32_t r;
        int index;
    } cases[] = {{0, 0},   {50, 0},  {51, 1},          {99, 1},
                 {150, 0}, {151, 1}, {4294967250u, 0}, {4294967251u, 1}};
    for (const auto& c : cases) EXPECT_EQ(PillMazeScene::mazeIndexFor(c.r), c.index) << c.r;
}

TEST_F(PillMaze, ItBuildsTheFaintMazeTheWorldThePillAndTheStomachWithItsGoal) {
    struct Case {
        int w, h, maze;
        int walls;
    } cases[] = {{768, 1024, 0, 52}, {600, 800, 1, 97}, {720, 1280, 0, 52}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " maze " << c.maze + 1);
        eng::Director::shared().reset();
        openWindow(c.w, c.h);
        forgetAll();
        PillMazeScene* screen = start(c.maze);
        ASSERT_TRUE(screen && screen->maze && screen->pill && screen->cleanStomach &&
                    screen->goalArea && screen->backButton);
        EXPECT_EQ(takeCalls(),
                  std::vector<std::string>{"AdsHandler.GASendScreenMeasure(MG- Tablet Maze)"});
        EXPECT_EQ(screen->maze, GameManager::sharedGameManager()->mazesList[c.maze].get());
        float unit = c.h / 1024.0f;  // points per picture pixel
        Vec2 centre(c.w / 2.0f, c.h / 2.0f);

        EXPECT_EQ(screen->background->getOpacity(), 60);
        EXPECT_EQ(screen->getBaseMenu(), nullptr);
        EXPECT_EQ(screen->mazePicture->getParent(), screen);
        EXPECT_EQ(screen->mazePicture->getOpacity(), 60);
        EXPECT_EQ(screen->mazePicture->getPosition(), centre);
        EXPECT_TRUE(screen->mazePicture->getTexture() ==
                    eng::TextureCache::shared().addImage(screen->maze->getInGameImageName()));

        // The world: no gravity, sleeping allowed, forces kept, continuous collision.
        eng::PhysicsWorld* world = screen->world.get();
        EXPECT_EQ(world->getGravity(), Vec2(0, 0));
        EXPECT_TRUE(world->getAllowSleeping());
        EXPECT_FALSE(world->getAutoClearForces());
        EXPECT_TRUE(world->getContinuousPhysics());
        ASSERT_EQ(world->getBodies().size(), 2u);
        EXPECT_EQ(screen->wallBody->getType(), eng::BodyType::Static);
        EXPECT_EQ(screen->wallBody->getPosition(), centre / 32);
        EXPECT_EQ(screen->wallBody->getNode(), nullptr);
        EXPECT_EQ(screen->wallBody->getFixtureCount(), c.walls);

        // The pill: 0.4 m on a 1024 high window, density 1, carried by its body.
        EXPECT_EQ(screen->pillBody->getType(), eng::BodyType::Dynamic);
        EXPECT_EQ(screen->pillBody->getNode(), screen->pill);
        EXPECT_EQ(screen->pill->getParent(), screen);
        float radius = 0.4f * unit;
        EXPECT_FLOAT_EQ(screen->pillRadius(), radius);
        EXPECT_NEAR(screen->pillBody->getMass(), eng::kPi * radius * radius, 1e-5f);
        bool pillPicture = false;
        for (int n = 0; n < 8; ++n) {
            std::string file = "PillMaze/pill-" + std::to_string(n) + ".png";
            pillPicture |=
                screen->pill->getTexture() == eng::TextureCache::shared().addImage(file);
        }
        EXPECT_TRUE(pillPicture);

        // The stomach rests on the background's bottom edge; its goal area sticks out 5 % above.
        eng::Size bg = screen->backgroundSize;
        eng::Size s = screen->cleanStomach->getContentSize();
        EXPECT_EQ(screen->cleanStomach->getParent(), screen->background);
        EXPECT_EQ(screen->cleanStomach->getPosition(), Vec2(0.574f * bg.width, 0.5f * s.height));
        EXPECT_EQ(screen->goalArea->getParent(), screen->cleanStomach);
        EXPECT_EQ(screen->goalArea->getOpacity(), 0);
        EXPECT_EQ(screen->goalArea->getPosition(), Vec2(0.85f * s.width, 0.85f * s.height));
        EXPECT_EQ(screen->goalArea->getContentSize(), eng::Size(0.15f * s.width, 0.2f * s.height));
        EXPECT_NEAR(screen->goalArea->boundingBox().maxY(), 1.05f * s.height, 1e-3f);

        // Only the back arrow, turned round; the next one comes with the pill in the stomach.
        EXPECT_EQ(screen->nextButton, nullptr);
        EXPECT_TRUE(screen->backButton->isVisible());
        EXPECT_EQ(screen->backButton->getRotation(), 180);
        if (c.w * 4 == c.h * 3) {
            EXPECT_EQ(screen->backButton->getPosition(), Vec2(0.235f * c.w, 0.17f * c.h));
        } else {
            // A taller window crops the background: the arrow is kept whole inside it.
            EXPECT_GE(screen->backButton->boundingBoxIn(nullptr).minX(), -0.01f);
        }
        EXPECT_FALSE(screen->isCompleted());
        eng::Director::shared().reset();
    }
}

TEST_F(PillMaze, WithoutATouchThePillLiesStillAndAfterTheFingerLiftsItDrifts) {
    // On a 9:16 window the pill starts clear of every wall.
    openWindow(720, 1280);
    PillMazeScene* screen = start(0);
    ASSERT_TRUE(screen);
    Vec2 start(0.14f * 720, 0.8f * 1280);
    EXPECT_EQ(screen->pill->getPosition(), start);
    step(2);
    EXPECT_EQ(screen->pill->getPosition(), start);
    EXPECT_EQ(screen->pillBody->getLinearVelocity(), Vec2(0, 0));

    // A short drag to the right, far from the pill; then the finger is lifted.
    touch(TouchPhase::Began, {400, 600});
    touch(TouchPhase::Moved, {408, 600});
    Vec2 v = screen->pillBody->getLinearVelocity();
    EXPECT_GT(v.x, 0);
    touch(TouchPhase::Ended, {408, 600});
    Vec2 lifted = screen->pill->getPosition();
    step(0.25);
    EXPECT_EQ(screen->pillBody->getLinearVelocity(), v);
    EXPECT_NEAR(screen->pill->getPositionX(), lifted.x + 32 * v.x * 0.25f, 0.05f);
}

TEST_F(PillMaze, ADragAnywhereSteersWithGainTwoAcrossAndThreeUpAndDown) {
    openWindow(720, 1280);
    PillMazeScene* screen = start(1);
    ASSERT_TRUE(screen);
    Vec2 pill = screen->pill->getPosition();
    // The finger goes down far from the pill: the pill keeps its place relative to it.
    Vec2 down(500, 300);
    touch(TouchPhase::Began, down);
    EXPECT_EQ(screen->touchOffset, pill - down);
    // 2 m right and 1 m down of where the finger began: 2 x 2 and 3 x -1 metres per second.
    touch(TouchPhase::Moved, down + Vec2(64, -32));
    Vec2 v = screen->pillBody->getLinearVelocity();
    EXPECT_NEAR(v.x, 4, 1e-4f);
    EXPECT_NEAR(v.y, -3, 1e-4f);
    // Each move sets the velocity afresh from where the pill is now.
    Vec2 now = screen->pillBody->getPosition();
    touch(TouchPhase::Moved, down);
    v = screen->pillBody->getLinearVelocity();
    EXPECT_NEAR(v.x, 2 * (pill.x / 32 - now.x), 1e-4f);
    EXPECT_NEAR(v.y, 3 * (pill.y / 32 - now.y), 1e-4f);
    touch(TouchPhase::Ended, down);
}

TEST_F(PillMaze, ASecondFingerNeitherSteersNorEndsTheSteering) {
    openWindow(720, 1280);
    PillMazeScene* screen = start(0);
    ASSERT_TRUE(screen);
    touch(TouchPhase::Began, {300, 300});
    touch(TouchPhase::Began, {500, 500}, 1);
    touch(TouchPhase::Moved, {560, 400}, 1);
    touch(TouchPhase::Ended, {560, 400}, 1);
    EXPECT_EQ(screen->pillBody->getLinearVelocity(), Vec2(0, 0));
    touch(TouchPhase::Moved, {332, 300});
    EXPECT_NEAR(screen->pillBody->getLinearVelocity().x, 2, 1e-4f);
    touch(TouchPhase::Ended, {332, 300});
}

TEST_F(PillMaze, ItsArrowsLeadBackToTheBoardThroughTheWipeAndTheBackKeyThroughAFade) {
    struct Case {
        const char* what;
        bool solved;
        bool byKey;
        float seconds;
    } cases[] = {
        {"back arrow", false, false, 2.0f},
        {"back key", false, true, 0.5f},
        {"next arrow", true, false, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Director::shared().reset();
        GameManager::sharedGameManager()->treatmentFlags = {};
        PillMazeScene* screen = start(1);
        ASSERT_TRUE(screen);
        if (c.solved) {
            // Straight into the goal area: the goal test runs on the next frame.
            Vec2 goal = screen->goalArea->boundingBoxIn(nullptr).center();
            screen->pillBody->setTransform(goal / 32, 0);
            frames(1);
            ASSERT_TRUE(screen->isCompleted());
        }
        forgetAll();
        if (c.byKey) {
            key(eng::Key::Back);
        } else {
            tapNode(c.solved ? screen->nextButton : screen->backButton);
        }
        frames(1);
        auto* t = dynamic_cast<eng::TransitionScene*>(eng::Director::shared().getRunningScene());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name(), "StatusScene");
        EXPECT_EQ(t->getDuration(), c.seconds);
        EXPECT_EQ(count(takeSounds(), "effect Sounds/btn_click.wav"), 1);
        EXPECT_EQ(GameManager::sharedGameManager()->treatmentFlags[dokkly::kTreatmentPillMaze],
                  c.solved);
    }
}

struct Solve {
    int w, h;
    int maze;
    const char* script;
};

class PillMazeSolved : public PillMaze, public testing::WithParamInterface<Solve> {};

// The drags of the e2e visits' maze parts, delivered as the desktop program delivers them, frame
// by frame.
TEST_P(PillMazeSolved, ByTheScriptsDragsThroughTheCorridorsIntoTheStomachOnce) {
    const Solve& p = GetParam();
    openWindow(p.w, p.h);
    desktop::ScriptResult script =
        desktop::loadScript(std::string(DOKKLY_E2E_PARTS) + "/" + p.script);
    ASSERT_TRUE(script.error.empty()) << script.error;
    PillMazeScene* screen = start(p.maze);
    ASSERT_TRUE(screen);
    forgetAll();

    float radius = screen->pillRadius() * 32;
    float closest = 1e9f;
    eng::Director& director = eng::Director::shared();
    for (const desktop::Step& s : desktop::expandCommands(script.commands, p.w, p.h)) {
        if (s.kind == desktop::Step::Kind::Touch) {
            static constexpr TouchPhase kPhases[] = {TouchPhase::Began, TouchPhase::Moved,
                                                     TouchPhase::Ended, TouchPhase::Cancelled};
            director.queueTouch(kPhases[s.action], 0, Vec2(float(s.x), float(s.y)));
        } else if (s.kind == desktop::Step::Kind::Frames) {
            for (int f = 0; f < s.frames; ++f) {
                director.drawFrame(1.0 / 60, false);
                // Inside the maze the pill keeps clear of every wall by its radius (less the
                // physics' contact slop).
                if (!screen->isCompleted()) closest = std::min(closest, clearance(screen));
            }
        }
    }
    EXPECT_TRUE(screen->isCompleted());
    EXPECT_GT(closest, radius - 0.5f);

    EXPECT_TRUE(GameManager::sharedGameManager()->treatmentFlags[dokkly::kTreatmentPillMaze]);
    // The next arrow on the background at (0.8, 0.17) of it, kept whole inside a tall window.
    ASSERT_NE(screen->nextButton, nullptr);
    EXPECT_TRUE(screen->nextButton->isVisible());
    EXPECT_FALSE(screen->backButton->isVisible());
    eng::Rect next = screen->nextButton->boundingBoxIn(nullptr);
    EXPECT_LE(next.maxX(), p.w + 0.01f);
    if (p.w * 4 == p.h * 3) {
        eng::Size bg = screen->backgroundSize;
        EXPECT_EQ(screen->nextButton->getPosition(), Vec2(0.8f * bg.width, 0.17f * bg.height));
    }

    // The pill keeps overlapping the goal: nothing happens again, and moves no longer steer.
    Vec2 v = screen->pillBody->getLinearVelocity();
    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Moved, {300, 500});
    EXPECT_EQ(screen->pillBody->getLinearVelocity(), v);
    touch(TouchPhase::Ended, {300, 500});
    step(1);
    EXPECT_EQ(count(takeSounds(), kHappy), 1);
    EXPECT_EQ(screen->pill->getOpacity(), 0);
    EXPECT_EQ(screen->mazePicture->getOpacity(), 0);
    EXPECT_EQ(screen->cleanStomach->getOpacity(), 255);
}

INSTANTIATE_TEST_SUITE_P(BothMazesOnThreeShapes, PillMazeSolved,
                         testing::Values(Solve{768, 1024, 0, "pill_maze_1.dks"},
                                         Solve{600, 800, 0, "pill_maze_1.dks"},
                                         Solve{720, 1280, 0, "pill_maze_1_tall.dks"},
                                         Solve{768, 1024, 1, "pill_maze_2.dks"},
                                         Solve{600, 800, 1, "pill_maze_2.dks"},
                                         Solve{720, 1280, 1, "pill_maze_2_tall.dks"}),
                         [](const testing::TestParamInfo<Solve>& info) {
                             return "maze_" + std::to_string(info.param.maze + 1) + "_" +
                                    std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

TEST_F(PillMaze, TheWorldIsSteppedOnlyWhileTheScreenRunsAndDiesWithIt) {
    PillMazeScene* screen = start(0);
    ASSERT_TRUE(screen);
    eng::Ref<eng::PhysicsWorld> world(screen->world);
    int steps = world->getStepCount();
    frames(3);
    EXPECT_EQ(world->getStepCount(), steps + 3);
    eng::Director::shared().replaceScene(eng::Scene::create());
    frames(3);
    EXPECT_EQ(world->getStepCount(), steps + 3);
    world = nullptr;

    screen = start(1);
    ASSERT_TRUE(screen);
    eng::Ref<eng::Sprite> pill(screen->pill);
    eng::Director::shared().replaceScene(eng::Scene::create());
    frames(3);
    // Only this test holds the pill now: the tree and the world's body have let go of it.
    EXPECT_EQ(pill->refCount(), 1);
}

}  // namespace
