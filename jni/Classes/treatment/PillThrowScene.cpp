#include "treatment/PillThrowScene.h"

#include <algorithm>
#include <string>

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "PillThrow/pill_throw_background.png";
constexpr char kArrow[] = "4_Treatment/BoneScene/Arrow.png";
constexpr int kPillKinds = 6;
constexpr int kPillsToEat = 10;

// The counter: the engine's default font, 56 design points, green, at a fraction of W x H.
constexpr float kCounterDesignSize = 56;
constexpr Vec2 kCounterAt{0.4f, 0.95f};
// Where its text would run into the column's menu button, it keeps this far to its right.
constexpr float kCounterGapDesign = 12;
// The waiting pill at (0.5 W, H / 7) grows in over 0.2 s; a flight starts at (0.5 W, 0.125 H).
constexpr float kWaitingHeightDivisor = 7;
constexpr float kGrowSeconds = 0.2f;
constexpr Vec2 kFlightStart{0.5f, 0.125f};
// The patient walks at H / 1.36 between 0.25 W and 0.75 W: five walks there and back per
// speed, legs 0.2 s shorter each time while longer than 1 s; three frames of 0.1 s each.
constexpr float kPatientHeightDivisor = 1.36f;
constexpr float kWalkLeft = 0.25f;
constexpr float kWalkRight = 0.75f;
constexpr int kWalksPerSpeed = 5;
constexpr float kLegSpeedUp = 0.2f;
constexpr float kShortestLeg = 1;
constexpr float kFrameSeconds = 0.1f;
// A throw is decided at this move of the touch.
constexpr int kDecidingMove = 5;
// The flight: 5 x the flick sideways (f = dx / (W / 5), jump f x W), H / 1.5 up with a jump
// height of H / 3, shrinking to 0.3; 2 - 0.01 x the upward flick seconds, at least 0.5; the
// pill mirrors every 0.1 s.
constexpr float kSidewaysDivisor = 5;
constexpr float kRiseDivisor = 1.5f;
constexpr float kJumpHeightDivisor = 3;
constexpr float kFlightScale = 0.3f;
constexpr float kLongestFlight = 2;
constexpr float kFlightPerPoint = 0.01f;
constexpr float kShortestFlight = 0.5f;
constexpr float kTumbleSeconds = 0.1f;
// The eating face shows this long.
constexpr float kEatingSeconds = 0.3f;
// The arrows, at fractions of W x H: the next one added at the end, the back one in a menu at
// depth 15.
constexpr Vec2 kNextArrow{0.8f, 0.18f};
constexpr Vec2 kBackArrow{0.18f, 0.18f};
constexpr int kArrowMenuDepth = 15;

std::string patientPicture(const char* what) {
    return "Character/" + GameManager::sharedGameManager()->characterPrefix + what;
}

std::string pillPicture(int kind) {
    return "PillThrow/pill_" + std::to_string(kind) + ".png";
}

std::string counterText(int eaten) {
    return "Pills Eaten: " + std::to_string(eaten);
}

}  // namespace

Ref<PillThrowScene> PillThrowScene::create() {
    return makeObject<PillThrowScene>();
}

Ref<Scene> PillThrowScene::scene() {
    return sceneWith<PillThrowScene>();
}

bool PillThrowScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("MG- Pills Screen");
    completed = false;
    swipeStart = swipeEnd = Vec2();
    moveCount = 0;
    pillsToEat = kPillsToEat;
    pillsEaten = 0;
    legDuration = 2.0f;

    setBackground(kBackground);
    windowSize = background->getContentSize();

    Ref<Label> label = Label::create(counterText(pillsEaten), "",
                                     GameManager::getWidthAdjustedPoint(kCounterDesignSize));
    if (label) {
        counterLabel = label.get();
        counterLabel->setColor(Color3B(0, 255, 0));
        counterLabel->setPosition(kCounterAt.x * windowSize.width,
                                  kCounterAt.y * windowSize.height);
        addChild(counterLabel, 0);
    }

    addNewPill();
    setCharacter();
    addNavButtons();
    addBaseButtons();
    keepCounterClearOfColumn();
    // Only a touch that begins on the waiting pill is followed, and only its own finger.
    Ref<Drag> drag = Drag::create({
        .space = background,
        .claim = DragClaim::Anywhere,
        .began = [this](const DragEvent& e) { return holdAt(e.point); },
        .moved = [this](const DragEvent& e) { flickTo(e.point); },
        .dropped = [this](const DragEvent&) { releasePill(); },
    });
    flick = drag.get();
    background->addChild(flick);
    setTouchEnabled(true);
    return true;
}

void PillThrowScene::keepCounterClearOfColumn() {
    ImageButton* column = getMenuButton();
    if (!counterLabel || !column) return;
    Rect button = column->boundingBoxIn(this);
    Rect text = counterLabel->boundingBoxIn(this);
    if (text.intersects(button)) {
        float gap = GameManager::getWidthAdjustedPoint(kCounterGapDesign);
        counterLabel->setPosition(counterLabel->getPosition() +
                                  Vec2(button.maxX() + gap - text.minX(), 0));
    }
    keepInsideWindow(counterLabel);
}

void PillThrowScene::addNewPill() {
    if (waitingPill) {
        waitingPill->stopAllActions();
        waitingPill->removeFromParent();
        waitingPill = nullptr;
    }
    pillKind = static_cast<int>(random::strong32() % kPillKinds);
    Ref<Sprite> pill = Sprite::create(pillPicture(pillKind));
    waitingPill = pill.get();
    waitingPill->setPosition(0.5f * windowSize.width, windowSize.height / kWaitingHeightDivisor);
    waitingPill->setScale(0);
    pillHeld = false;
    background->addChild(waitingPill, 0);
    waitingPill->runAction(ScaleTo::create(kGrowSeconds, 1));
}

void PillThrowScene::setCharacter() {
    Ref<Sprite> walker = Sprite::create(patientPicture("frame_1.png"));
    patient = walker.get();
    patient->setPosition(kWalkLeft * windowSize.width, windowSize.height / kPatientHeightDivisor);
    background->addChild(patient, 0);
    Ref<Sprite> face = Sprite::create(patientPicture("frame_eat.png"));
    eatingFace = face.get();
    Size p = patient->getContentSize();
    eatingFace->setPosition(0.5f * p.width, p.height - 0.5f * eatingFace->getContentSize().height);
    eatingFace->setVisible(false);
    patient->addChild(eatingFace);

    Ref<Animate> frames =
        Animate::create({patientPicture("frame_1.png"), patientPicture("frame_2.png"),
                         patientPicture("frame_3.png")},
                        kFrameSeconds, /*restoreOriginalFrame=*/true);
    if (frames) patient->runAction(RepeatForever::create(frames));
    walk();
    SoundManager::sharedSoundManager()->playKidSobSound();
}

void PillThrowScene::walk() {
    float y = patient->getPositionY();
    Ref<FiniteTimeAction> there = MoveTo::create(legDuration, {kWalkRight * windowSize.width, y});
    Ref<FiniteTimeAction> back = MoveTo::create(legDuration, {kWalkLeft * windowSize.width, y});
    patient->runAction(
        Sequence::create({Repeat::create(Sequence::create({there, back}), kWalksPerSpeed),
                          CallFunc::create([this] { increaseMotionSpeedCallback(); })}));
}

void PillThrowScene::increaseMotionSpeedCallback() {
    if (legDuration > kShortestLeg) legDuration = legDuration - kLegSpeedUp;
    SoundManager::sharedSoundManager()->playKidSobSound();
    walk();
}

void PillThrowScene::addNavButtons() {
    Ref<ImageButton> back =
        ImageButton::create(kArrow, kArrow, [this](ImageButton*) { nextButtonCallback(); });
    Ref<Menu> menu = back ? Menu::create({back.get()}) : Ref<Menu>();
    if (!menu) {
        log("PillThrowScene: the back arrow could not be made; the back key still leads back");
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

void PillThrowScene::showNextArrow() {
    Vec2 at(kNextArrow.x * windowSize.width, kNextArrow.y * windowSize.height);
    nextButton = addNextArrowAt(background, at, [this] { nextButtonCallback(); });
}

void PillThrowScene::nextButtonCallback() {
    goTo(Route::TreatmentDone);
}

void PillThrowScene::keyBackClicked() {
    goTo(Route::TreatmentBack);
}

void PillThrowScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (flick) flick->setEnabled(enabled);
}

bool PillThrowScene::holdAt(Vec2 point) {
    if (completed || !waitingPill || !waitingPill->boundingBox().containsPoint(point)) return false;
    pillHeld = true;
    swipeStart = point;
    return true;
}

void PillThrowScene::flickTo(Vec2 point) {
    if (!waitingPill || !pillHeld) return;
    if (++moveCount != kDecidingMove) return;
    swipeEnd = point;
    // A level or downward flick wastes the touch: its count is past the deciding move now.
    if (!(swipeEnd.y > swipeStart.y)) return;
    throwPill();
}

void PillThrowScene::releasePill() {
    pillHeld = false;
    moveCount = 0;
    swipeStart = swipeEnd = Vec2();
}

Vec2 PillThrowScene::flightFor(Vec2 from, Vec2 to) const {
    float f = (to.x - from.x) / (windowSize.width / kSidewaysDivisor);
    return {f * windowSize.width, windowSize.height / kRiseDivisor};
}

float PillThrowScene::flightSecondsFor(Vec2 from, Vec2 to) const {
    return std::max(kShortestFlight, kLongestFlight - kFlightPerPoint * (to.y - from.y));
}

void PillThrowScene::throwPill() {
    Ref<Sprite> pill = Sprite::create(pillPicture(pillKind));
    pill->setPosition(kFlightStart.x * windowSize.width, kFlightStart.y * windowSize.height);
    background->addChild(pill.get(), 0);
    pill->runAction(RepeatForever::create(
        Sequence::create({FlipX::create(true), DelayTime::create(kTumbleSeconds),
                          FlipX::create(false), DelayTime::create(kTumbleSeconds)})));
    float t = flightSecondsFor(swipeStart, swipeEnd);
    Ref<FiniteTimeAction> flight =
        Spawn::create({JumpBy::create(t, flightFor(swipeStart, swipeEnd),
                                      windowSize.height / kJumpHeightDivisor, 1),
                       ScaleBy::create(t, kFlightScale)});
    pill->runAction(Sequence::create(
        {flight, CallFuncN::create([this](Node* landed) { removePillCallback(landed); })}));
    SoundManager::sharedSoundManager()->playPillThrowSound();
    addNewPill();
}

void PillThrowScene::removePillCallback(Node* pill) {
    if (!pill) return;
    if (pill->boundingBoxIn(nullptr).intersects(eatingFace->boundingBoxIn(nullptr))) {
        SoundManager::sharedSoundManager()->playEatingPill();
        eatingFace->setVisible(true);
        eatingFace->runAction(
            Sequence::create({DelayTime::create(kEatingSeconds),
                              CallFunc::create([this] { disappearEatenFace(); })}));
        --pillsToEat;
        ++pillsEaten;
        if (counterLabel) counterLabel->setString(counterText(pillsEaten));
        if (!completed && pillsToEat < 1) {
            completed = true;
            setTouchEnabled(false);
            showNextArrow();
            if (backButton) backButton->setVisible(false);
            SoundManager::sharedSoundManager()->playLevelCompleteSound();
            GameManager::sharedGameManager()->treatmentFlags[kTreatmentPillThrow] = true;
        }
    }
    pill->stopAllActions();
    pill->removeFromParent();
}

void PillThrowScene::disappearEatenFace() {
    eatingFace->setVisible(false);
}

}  // namespace dokkly
