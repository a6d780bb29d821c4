#include "treatment/PillMazeScene.h"

#include <string>

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "PillMaze/pill_maze_background.png";
constexpr char kCleanStomach[] = "PillMaze/clean_stomach.png";
constexpr char kArrow[] = "4_Treatment/BoneScene/Arrow.png";
constexpr int kPillPictures = 8;

// Background and maze are drawn faintly (of 255).
constexpr uint8_t kFaintOpacity = 60;
// The pill starts at this fraction of the window.
constexpr Vec2 kPillStart{0.14f, 0.8f};
// The pill: radius in metres on a 1024 point high window, friction, density (kg per m²).
constexpr float kPillRadiusMetres = 0.4f;
constexpr float kPillFriction = 20;
constexpr float kPillDensity = 1;
// Steering gains: metres per second per metre of distance to the finger.
constexpr float kGainX = 2;
constexpr float kGainY = 3;
// One world step a frame.
constexpr int kVelocityIterations = 10;
constexpr int kPositionIterations = 10;
// The stomach sits at this fraction of the background's width, on its bottom edge; the goal
// area is 0.15 x 0.2 of the stomach with its lower-left corner at 0.85 of it (it sticks out 5 %
// above the picture).
constexpr float kStomachX = 0.574f;
constexpr Vec2 kGoalCorner{0.85f, 0.85f};
constexpr Size kGoalSize{0.15f, 0.2f};
// The arrows, both in the background's space: the next one (added at the end) at a fraction of
// the background, the back one at a fraction of the window, in a menu at depth 15.
constexpr Vec2 kNextArrow{0.8f, 0.17f};
constexpr Vec2 kBackArrow{0.235f, 0.17f};
constexpr int kArrowMenuDepth = 15;
// Completion: the stomach fades in, the maze and the pill fade out.
constexpr float kStomachFadeSeconds = 0.5f;
constexpr float kMazeFadeSeconds = 0.5f;
constexpr float kPillFadeSeconds = 0.2f;

}  // namespace

Ref<PillMazeScene> PillMazeScene::create() {
    return makeObject<PillMazeScene>();
}

Ref<Scene> PillMazeScene::scene() {
    return sceneWith<PillMazeScene>();
}

int PillMazeScene::mazeIndexFor(uint32_t r) {
    return r % 100 > 50 ? 1 : 0;
}

bool PillMazeScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("MG- Tablet Maze");
    completed_ = false;
    const ItemList& mazes = GameManager::sharedGameManager()->mazesList;
    size_t index = static_cast<size_t>(mazeIndexFor(random::strong32()));
    maze = index < mazes.size() ? dynamic_cast<Maze*>(mazes[index].get()) : nullptr;
    if (!maze) log("PillMazeScene: maze %zu is missing; the pill rolls free", index + 1);
    // Any drag anywhere steers the pill; a second finger is not followed.
    Ref<Drag> drag = Drag::create({
        .space = this,
        .claim = DragClaim::Anywhere,
        .began =
            [this](const DragEvent& e) {
                grabAt(e.point);
                return true;
            },
        .moved = [this](const DragEvent& e) { steerTowards(e.point); },
    });
    steering = drag.get();
    addChild(steering);
    setTouchEnabled(true);

    setBackground(kBackground);
    backgroundSize = background->getContentSize();
    background->setOpacity(kFaintOpacity);
    setMaze();
    scheduleUpdate();
    addNavButtons();
    return true;
}

float PillMazeScene::pillRadius() const {
    return kPillRadiusMetres / Director::shared().getContentScaleFactor();
}

void PillMazeScene::setMaze() {
    Vec2 centre(0.5f * windowSize.width, 0.5f * windowSize.height);
    Ref<Sprite> picture = Sprite::create(maze ? maze->getInGameImageName() : std::string());
    mazePicture = picture.get();
    mazePicture->setPosition(centre);
    mazePicture->setOpacity(kFaintOpacity);
    addChild(mazePicture, 0);
    mazeSize = mazePicture->getContentSize();

    world = PhysicsWorld::create({0, 0});
    world->setAllowSleeping(true);
    world->setAutoClearForces(false);
    world->setContinuousPhysics(true);

    BodyDef walls;
    walls.type = BodyType::Static;
    walls.position = pointsToMetres(centre);
    wallBody = world->createBody(walls);
    if (maze) {
        for (const Ref<Edge>& edge : maze->getEdges()) {
            Vec2 start(mazeSize.width * edge->getStart().x, mazeSize.height * edge->getStart().y);
            Vec2 end(mazeSize.width * edge->getEnd().x, mazeSize.height * edge->getEnd().y);
            wallBody->addEdge(pointsToMetres(start), pointsToMetres(end), {.density = 0});
        }
    }

    std::string file =
        "PillMaze/pill-" + std::to_string(random::lrand48() % kPillPictures) + ".png";
    Ref<Sprite> pillSprite = Sprite::create(file);
    pill = pillSprite.get();
    Vec2 start(kPillStart.x * windowSize.width, kPillStart.y * windowSize.height);
    pill->setPosition(start);
    addChild(pill, 0);

    BodyDef pillDef;
    pillDef.type = BodyType::Dynamic;
    pillDef.position = pointsToMetres(start);
    pillDef.allowSleep = false;
    pillDef.node = pill;
    pillBody = world->createBody(pillDef);
    pillBody->addCircle(pillRadius(),
                        {.friction = kPillFriction, .restitution = 0, .density = kPillDensity});

    Ref<Sprite> stomach = Sprite::create(kCleanStomach);
    cleanStomach = stomach.get();
    Size s = cleanStomach->getContentSize();
    cleanStomach->setPosition(kStomachX * backgroundSize.width, 0.5f * s.height);
    background->addChild(cleanStomach);
    Ref<ColorLayer> goal = ColorLayer::create(Color4B(200, 200, 2, 0), kGoalSize.width * s.width,
                                              kGoalSize.height * s.height);
    if (goal) {
        goalArea = goal.get();
        goalArea->setPosition(kGoalCorner.x * s.width, kGoalCorner.y * s.height);
        cleanStomach->addChild(goalArea);
    } else {
        log("PillMazeScene: the goal area could not be made; the maze cannot be finished");
    }
}

void PillMazeScene::addNavButtons() {
    Ref<ImageButton> back =
        ImageButton::create(kArrow, kArrow, [this](ImageButton*) { nextButtonCallback(); });
    Ref<Menu> menu = back ? Menu::create({back.get()}) : Ref<Menu>();
    if (!menu) {
        log("PillMazeScene: the back arrow could not be made; the back key still leads back");
        return;
    }
    backButton = back.get();
    backButton->setPosition(kBackArrow.x * windowSize.width, kBackArrow.y * windowSize.height);
    backButton->setRotation(180);
    menu->setPosition(0, 0);
    background->addChild(menu.get(), kArrowMenuDepth);
    // A window narrower than 3:4 crops the background's sides; the arrow stays whole.
    keepInsideWindow(backButton);
}

void PillMazeScene::showNextArrow() {
    Vec2 at(kNextArrow.x * backgroundSize.width, kNextArrow.y * backgroundSize.height);
    nextButton = addNextArrowAt(background, at, [this] { nextButtonCallback(); });
}

void PillMazeScene::nextButtonCallback() {
    goTo(Route::TreatmentDone);
}

void PillMazeScene::keyBackClicked() {
    goTo(Route::TreatmentBack);
}

void PillMazeScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (steering) steering->setEnabled(enabled);
}

void PillMazeScene::grabAt(Vec2 point) {
    touchOffset = pill->getPosition() - point;
}

void PillMazeScene::steerTowards(Vec2 point) {
    Vec2 target = point + touchOffset;
    if (completed_) return;
    pillBody->setLinearVelocity({0, 0});
    Vec2 position = pillBody->getPosition();
    Vec2 metres = pointsToMetres(target);
    Vec2 v(kGainX * (metres.x - position.x), kGainY * (metres.y - position.y));
    pillBody->setLinearVelocity(v);
}

void PillMazeScene::update(float dt) {
    world->step(dt, kVelocityIterations, kPositionIterations);
    if (!completed_ && pillInGoal()) complete();
}

bool PillMazeScene::pillInGoal() const {
    if (!goalArea) return false;
    return pill->boundingBoxIn(nullptr).intersects(goalArea->boundingBoxIn(nullptr));
}

void PillMazeScene::complete() {
    GameManager::sharedGameManager()->treatmentFlags[kTreatmentPillMaze] = true;
    cleanStomach->runAction(FadeIn::create(kStomachFadeSeconds));
    mazePicture->runAction(FadeOut::create(kMazeFadeSeconds));
    pill->runAction(FadeOut::create(kPillFadeSeconds));
    showNextArrow();
    if (backButton) backButton->setVisible(false);
    SoundManager::sharedSoundManager()->playStomachHappySound();
    completed_ = true;
}

}  // namespace dokkly
