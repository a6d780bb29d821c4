#include "checkup/tempratureScene.h"

#include <algorithm>
#include <string>

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "1_DocTable/Background.png";
constexpr char kThermometer[] = "2_Checkup/1_tempratureScene/Thermometer.png";
constexpr char kInMouth[] = "2_Checkup/1_tempratureScene/Thermometer_In_Mouth.png";
constexpr char kReadingI[] = "2_Checkup/1_tempratureScene/Thermometer_In_Mouth_I.png";
constexpr char kReadingII[] = "2_Checkup/1_tempratureScene/Thermometer_In_Mouth_II.png";
constexpr char kReadingIII[] = "2_Checkup/1_tempratureScene/Thermometer_In_Mouth_III.png";

// The sob: a jump in place, 10 small hops over 5 s.
constexpr float kSobSeconds = 5;
constexpr float kSobHeight = 2;
constexpr int kSobHops = 10;
// The snap: 1 s to the mouth target's corner moved by (-20, 85) design points of the face
// picture, then a push of 25 design points (window-scaled) to the right in 0.2 s.
constexpr float kSnapSeconds = 1;
constexpr Vec2 kSnapFromMouthCorner{-20, 85};
constexpr float kPushDesign = 25;
constexpr float kPushSeconds = 0.2f;
// The reading rises a step every 0.5 s; 2 s after the last one the station moves on.
constexpr float kReadingSeconds = 0.5f;
constexpr float kLastLookSeconds = 2;

}  // namespace

Ref<tempratureScene> tempratureScene::create() {
    return makeObject<tempratureScene>();
}

Ref<Scene> tempratureScene::scene() {
    return sceneWith<tempratureScene>();
}

bool tempratureScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Temperature Screen");
    setBackground(kBackground);
    setTouchEnabled(true);
    initGirl();
    addBaseButtons();
    return true;
}

void tempratureScene::initGirl() {
    Size bg = background->getContentSize();
    Ref<PatientFace> patient = PatientFace::create();
    face = patient.get();
    face->setPosition(0.5f * bg.width, 0.5f * bg.height);
    background->addChild(face, 0);
    Size f = face->getContentSize();

    Ref<ParticleSystem> left = ParticleSystem::create("Particles/BigTearDropsLeft.plist");
    Ref<ParticleSystem> right = ParticleSystem::create("Particles/BigTearDropsRight.plist");
    left->setPosition(0.85f * f.width, 0.47f * f.height);
    right->setPosition(0.15f * f.width, 0.47f * f.height);
    face->addChild(left.get(), 0);
    face->addChild(right.get(), 0);
    tearsLeft = left.get();
    tearsRight = right.get();

    SoundManager::sharedSoundManager()->playKidCrying();
    face->runAction(Sequence::create({JumpBy::create(kSobSeconds, Vec2(0, 0), kSobHeight, kSobHops),
                                      CallFunc::create([this] { showThermo(); })}));
}

void tempratureScene::showThermo() {
    if (thermometer) return;
    Ref<Sprite> sprite = Sprite::create(kThermometer);
    thermometer = sprite.get();
    thermometer->setPosition(0.5f * windowSize.width, 0.8f * windowSize.height);
    addChild(thermometer, 0);
    thermoDrag = face->bringToMouth(
        thermometer, [this] { hidePointingArrow(); }, [this] { snapIntoMouth(); });
    if (thermoDrag) thermoDrag->setEnabled(isTouchEnabled());

    // The arrow lives in the background, which a tall window shifts against the screen.
    Vec2 above = thermometer->getPosition() + Vec2(0, 0.25f * thermometer->getContentSize().height);
    showPointingArrow(convertToSpace(above, background));
}

void tempratureScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (thermoDrag) thermoDrag->setEnabled(enabled);
}

Rect tempratureScene::mouthBoxOnScreen() const {
    return face ? face->mouthBoxIn(this) : Rect();
}

Vec2 tempratureScene::snapPointOnScreen() const {
    if (!face) return {};
    Vec2 snap = face->mouthPointIn(this, kSnapFromMouthCorner);
    // A tall window crops the face's sides; the thermometer, pushed on after the snap, stays
    // whole inside the window (it then reaches a little further into the lips).
    if (thermometer) {
        float half = 0.5f * thermometer->getContentSize().width * thermometer->getScaleX();
        float push = GameManager::getWidthAdjustedPoint(kPushDesign);
        snap.x = std::max(snap.x, half - push);
    }
    return snap;
}

// The snap happens during the move: the thermometer leaves the finger at once and touches stay
// off for the rest of the station.
void tempratureScene::snapIntoMouth() {
    thermoFace();
    setTouchEnabled(false);
    thermometer->runAction(Sequence::create({MoveTo::create(kSnapSeconds, snapPointOnScreen()),
                                             CallFunc::create([this] { thermoTransitions(); })}));
}

void tempratureScene::thermoFace() {
    face->showExpression("thermometer_expression.png", 0.55f);
    // Drops already falling finish their way down.
    tearsLeft->stop();
    tearsRight->stop();
}

void tempratureScene::thermoTransitions() {
    thermometer->setTexture(kInMouth);
    Vec2 push(GameManager::getWidthAdjustedPoint(kPushDesign), 0);
    thermometer->runAction(Sequence::create({
        MoveBy::create(kPushSeconds, push),
        DelayTime::create(kReadingSeconds),
        CallFunc::create([this] { thermoTransition_1(); }),
        DelayTime::create(kReadingSeconds),
        CallFunc::create([this] { thermoTransition_2(); }),
        DelayTime::create(kReadingSeconds),
        CallFunc::create([this] { thermoTransition_3(); }),
        DelayTime::create(kReadingSeconds),
    }));
}

void tempratureScene::thermoTransition_1() {
    SoundManager::sharedSoundManager()->playThermoWhistle();
    thermometer->setTexture(kReadingI);
}

void tempratureScene::thermoTransition_2() {
    thermometer->setTexture(kReadingII);
}

void tempratureScene::thermoTransition_3() {
    thermometer->setTexture(kReadingIII);
    thermometer->runAction(Sequence::create(
        {DelayTime::create(kLastLookSeconds), CallFunc::create([this] { gotoNextScene(); })}));
}

void tempratureScene::gotoNextScene() {
    goTo(Route::ThermometerDone);
}

void tempratureScene::keyBackClicked() {
    // Back leads forward as well.
    goTo(Route::ThermometerBack);
}

}  // namespace dokkly
