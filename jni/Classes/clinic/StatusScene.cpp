/*
 * Lays out the treatment board from one table and marks on it what has already been done. Each
 * table row ties an ailment to its place, its treatment flag and its route, and the Ailment value
 * indexes the table and both node arrays alike. setStatusMenu builds all buttons and rings first,
 * then reads the flags and turns the done ones into check marks, adding the next arrow if it found
 * any. Buttons, arrow and back key all leave through goTo.
 */
#include "clinic/StatusScene.h"

#include <string>

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "frame/GameManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kInner[] = "3_Status/crosshair_inner.png";
constexpr char kOuter[] = "3_Status/crosshair_outer.png";
constexpr char kCheck[] = "3_Status/Target_Check.png";

// The inner cross-hair turns 90 degrees a second; the outer ring grows by 1.2 in 1 s and back.
constexpr float kTurnDegrees = 90;
// At 90 degrees per step a full turn takes 4 s, while the ring's pulse repeats every 2 s.
constexpr float kTurnSeconds = 1;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 1;
// A check mark is the ring's picture swapped for the check, shown at half size.
constexpr float kCheckScale = 0.5f;

// Rows are matched to Ailment by position alone. A new ailment needs its row at the same index; a
// row left out at the end would compile and be filled with zeros.
struct Crosshair {
    Vec2 windowFraction;
    int flag;
    Route route;
};

// In the order of StatusScene::Ailment (arm, leg, tummy, pill maze, pill throw).
constexpr Crosshair kCrosshairs[StatusScene::kAilments] = {
    {{0.35f, 0.5f}, kTreatmentInjection, Route::BoardToInjection},
    {{0.45f, 0.25f}, kTreatmentXray, Route::BoardToXray},
    {{0.55f, 0.57f}, kTreatmentStomach, Route::BoardToStomach},
    {{0.52f, 0.44f}, kTreatmentPillMaze, Route::BoardToPillMaze},
    {{0.49f, 0.77f}, kTreatmentPillThrow, Route::BoardToPillThrow},
};

// The order in which done treatments are marked.
constexpr StatusScene::Ailment kMarkingOrder[] = {StatusScene::kTummy, StatusScene::kLeg,
                                                  StatusScene::kArm, StatusScene::kPillMaze,
                                                  StatusScene::kPillThrow};

}  // namespace

Ref<StatusScene> StatusScene::create() {
    return makeObject<StatusScene>();
}

Ref<Scene> StatusScene::scene() {
    return sceneWith<StatusScene>();
}

// Valid for the real ailments only; kAilments is the count and lies one past the table's end.
int StatusScene::flagOf(Ailment ailment) {
    return kCrosshairs[ailment].flag;
}

bool StatusScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Status Screen");
    setBackground("Character/" + GameManager::sharedGameManager()->characterPrefix +
                  "status_background.png");
    // The background must be set by now, because the next arrow takes its height from it.
    setStatusMenu();
    addBaseButtons();
    return true;
}

void StatusScene::setStatusMenu() {
    std::array<Ref<ImageButton>, kAilments> inner;
    std::array<Ref<Sprite>, kAilments> outer;
    for (int i = 0; i < kAilments; ++i) {
        const Crosshair& c = kCrosshairs[i];
        // On a window of 768 by 1024 the arm's cross-hair lands at (268.8, 512).
        Vec2 at(c.windowFraction.x * windowSize.width, c.windowFraction.y * windowSize.height);
        auto ailment = static_cast<Ailment>(i);
        inner[i] = ImageButton::create(kInner, kInner, [this, ailment](ImageButton*) {
            openTreatment(ailment);
        });
        // Until the menu and the scene take the nodes, the local Refs hold them. The pointers
        // stored by earlier rounds are therefore cleared before returning, and init still goes on
        // to add the base buttons.
        if (!inner[i]) {
            log("StatusScene: a cross-hair could not be made; the board stays empty");
            innerCrosshairs = {};
            outerCrosshairs = {};
            return;
        }
        inner[i]->setPosition(at);
        inner[i]->runAction(RepeatForever::create(RotateBy::create(kTurnSeconds, kTurnDegrees)));
        innerCrosshairs[i] = inner[i].get();

        outer[i] = Sprite::create(kOuter);
        outer[i]->setPosition(at);
        Ref<ScaleBy> grow = ScaleBy::create(kPulseSeconds, kPulseScale);
        // The reverse step scales by 1/1.2, so each round ends at the size it began with.
        outer[i]->runAction(RepeatForever::create(Sequence::create({grow, grow->reverse()})));
        outerCrosshairs[i] = outer[i].get();
    }
    Ref<Menu> menu =
        Menu::createWithItems(std::vector<MenuItem*>(innerCrosshairs.begin(), innerCrosshairs.end()));
    // With the menu at the origin, its buttons share the scene's coordinates and line up with
    // their rings.
    menu->setPosition(0, 0);
    addChild(menu.get());
    statusMenu = menu.get();
    // The rings draw over the buttons.
    for (const Ref<Sprite>& ring : outer) addChild(ring.get());

    const auto& flags = GameManager::sharedGameManager()->treatmentFlags;
    bool anyDone = false;
    for (Ailment ailment : kMarkingOrder) {
        if (!flags[size_t(flagOf(ailment))]) continue;
        anyDone = true;
        innerCrosshairs[ailment]->setVisible(false);
        Sprite* ring = outerCrosshairs[ailment];
        // The pulse must stop before the scale is set, or it would go on changing the check mark's
        // size.
        ring->stopAllActions();
        ring->setTexture(kCheck);
        ring->setScale(kCheckScale);
    }
    if (anyDone) addNextButton();
}

void StatusScene::addNextButton() {
    // A second call keeps the existing arrow instead of stacking another on top.
    if (nextButton) return;
    nextButton = addNextArrow(0.2f * background->getContentSize().height,
                              [this] { onNextClicked(); });
}

void StatusScene::openTreatment(Ailment ailment) {
    goTo(kCrosshairs[ailment].route);
}

void StatusScene::onNextClicked() {
    goTo(Route::BoardNext);
}

void StatusScene::keyBackClicked() {
    goTo(Route::BoardBack);
}

}  // namespace dokkly
