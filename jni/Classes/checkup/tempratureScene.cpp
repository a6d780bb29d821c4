#include "checkup/tempratureScene.h"

#include <algorithm>
#include <string>

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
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
// The thermometer's wobble: 5 degrees each way, 0.5 s each.
constexpr float kWobbleDegrees = 5;
constexpr float kWobbleSeconds = 0.5f;
// While dragged it turns back upright this fast.
constexpr float kUprightSeconds = 0.1f;
// The mouth target, in design points.
constexpr float kMouthWidthDesign = 350;
constexpr float kMouthHeightDesign = 100;
// The snap: 1 s to the mouth target's corner moved by (-20, 85) design points, then a push of
// 25 design points to the right in 0.2 s.
constexpr float kSnapSeconds = 1;
constexpr float kSnapLeftDesign = 20;
constexpr float kSnapUpDesign = 85;
constexpr float kPushDesign = 25;
constexpr float kPushSeconds = 0.2f;
// The reading rises a step every 0.5 s; 2 s after the last one the station moves on.
constexpr float kReadingSeconds = 0.5f;
constexpr float kLastLookSeconds = 2;

std::string patientPicture(const char* what) {
    return "Character/" + GameManager::sharedGameManager()->characterPrefix + what;
}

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
    Ref<Sprite> faceSprite = Sprite::create(patientPicture("face.png"));
    face = faceSprite.get();
    face->setPosition(0.5f * bg.width, 0.5f * bg.height);
    background->addChild(face, 0);
    Size f = face->getContentSize();

    Ref<Sprite> look = Sprite::create(patientPicture("default_expression.png"));
    expression = look.get();
    expression->setPosition(0.5f * f.width, 0.4f * f.height);
    face->addChild(expression, 0);

    Ref<ParticleSystem> left = ParticleSystem::create("Particles/BigTearDropsLeft.plist");
    Ref<ParticleSystem> right = ParticleSystem::create("Particles/BigTearDropsRight.plist");
    left->setPosition(0.85f * f.width, 0.47f * f.height);
    right->setPosition(0.15f * f.width, 0.47f * f.height);
    face->addChild(left.get(), 0);
    face->addChild(right.get(), 0);
    tearsLeft = left.get();
    tearsRight = right.get();

    // An invisible box over the lips: the thermometer snaps in when it touches it.
    Ref<ColorLayer> mouth = ColorLayer::create(
        Color4B(0, 255, 0, 0), GameManager::getWidthAdjustedPoint(kMouthWidthDesign),
        GameManager::getHeightAdjustedPoint(kMouthHeightDesign));
    if (mouth) {
        mouthTarget = mouth.get();
        mouthTarget->setPosition(0.3f * f.width, 0.1f * f.height);
        face->addChild(mouthTarget, 0);
    } else {
        log("tempratureScene: the mouth target could not be made; the thermometer cannot snap");
    }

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
    Ref<RotateBy> tilt = RotateBy::create(kWobbleSeconds, kWobbleDegrees);
    thermometer->runAction(RepeatForever::create(Sequence::create({tilt, tilt->reverse()})));
    Ref<Drag> drag = Drag::create({
        .space = this,
        .began = [this](const DragEvent&) { return thermoTaken(); },
        .moved = [this](const DragEvent& e) { thermoMoved(e); },
        // Released or cancelled, the thermometer stays where it is and does not wobble again.
        .dropped = {},
    });
    drag->setEnabled(isTouchEnabled());
    thermometer->addChild(drag);
    thermoDrag = drag.get();

    // The arrow lives in the background, which a tall window shifts against the screen.
    Vec2 above = thermometer->getPosition() + Vec2(0, 0.25f * thermometer->getContentSize().height);
    showPointingArrow(background->convertToNodeSpace(convertToWorldSpace(above)));
}

void tempratureScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (thermoDrag) thermoDrag->setEnabled(enabled);
}

Rect tempratureScene::mouthBoxOnScreen() const {
    if (!mouthTarget) return {};
    return mouthTarget->boundingBoxIn(this);
}

Vec2 tempratureScene::snapPointOnScreen() const {
    if (!mouthTarget || !face) return {};
    // The offset belongs to the face picture, like the target's corner: design points are the
    // picture's pixels, 1 / content scale factor points each in the face's space.
    float perDesignPoint = 1 / Director::shared().getContentScaleFactor();
    Vec2 corner = mouthTarget->getPosition();
    Vec2 snap =
        face->convertToSpace(corner + Vec2(-kSnapLeftDesign, kSnapUpDesign) * perDesignPoint, this);
    // A tall window crops the face's sides; the thermometer, pushed on after the snap, stays
    // whole inside the window (it then reaches a little further into the lips).
    if (thermometer) {
        float half = 0.5f * thermometer->getContentSize().width * thermometer->getScaleX();
        float push = GameManager::getWidthAdjustedPoint(kPushDesign);
        snap.x = std::max(snap.x, half - push);
    }
    return snap;
}

bool tempratureScene::thermoTaken() {
    if (pointingArrow) {
        pointingArrow->stopAllActions();
        pointingArrow->setVisible(false);
    }
    return true;
}

void tempratureScene::thermoMoved(const DragEvent& e) {
    thermometer->stopAllActions();
    thermometer->runAction(RotateTo::create(kUprightSeconds, 0));
    // The centre follows the finger exactly: no grab offset.
    thermometer->setPosition(e.point);
    if (!mouthTarget || !thermometer->boundingBox().intersects(mouthBoxOnScreen())) return;
    snapIntoMouth();
}

// The snap happens during the move: the thermometer leaves the finger at once and touches stay
// off for the rest of the station.
void tempratureScene::snapIntoMouth() {
    thermoFace();
    thermoDrag->end();
    setTouchEnabled(false);
    thermometer->runAction(Sequence::create({MoveTo::create(kSnapSeconds, snapPointOnScreen()),
                                             CallFunc::create([this] { thermoTransitions(); })}));
}

void tempratureScene::thermoFace() {
    Size f = face->getContentSize();
    if (expression) expression->removeFromParent();
    Ref<Sprite> lips = Sprite::create(patientPicture("thermometer_expression.png"));
    expression = lips.get();
    expression->setPosition(0.55f * f.width, 0.4f * f.height);
    face->addChild(expression, 0);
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
