#include "checkup/BloodPressureScene.h"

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

constexpr char kBackground[] = "2_Checkup/4_bloodPressureScene/Background.png";
constexpr char kNeedle[] = "2_Checkup/4_bloodPressureScene/Needle.png";
constexpr char kPump[] = "2_Checkup/4_bloodPressureScene/Pump.png";

// The opening zoom: from twice the size to the resting size in 1 s.
constexpr float kZoomFromScale = 2;
constexpr float kZoomSeconds = 1;
// The needle turns about the dial's centre, which is this point of its picture.
constexpr Vec2 kNeedlePivot{0.65f, 0.67f};
// A squeeze: up to 1.3 in 0.15 s, the needle's turn at its height, back in 0.15 s.
constexpr float kSqueezeScale = 1.3f;
constexpr float kSqueezeSeconds = 0.15f;
// Each squeeze turns the needle 30 degrees in 0.2 s, up to the end of the dial at 300; from
// 290 degrees on a squeeze lets the air out instead.
constexpr float kTurnDegrees = 30;
constexpr float kTurnSeconds = 0.2f;
constexpr float kDialEndDegrees = 300;
constexpr float kLeakFromDegrees = 290;
// The air out: 2 s back to rest, 2 s of rest, then the status board.
constexpr float kLeakSeconds = 2;
constexpr float kRestSeconds = 2;

std::string patientPicture(const char* what) {
    return "Character/" + GameManager::sharedGameManager()->characterPrefix + what;
}

}  // namespace

Ref<BloodPressureScene> BloodPressureScene::create() {
    return makeObject<BloodPressureScene>();
}

Ref<Scene> BloodPressureScene::scene() {
    return sceneWith<BloodPressureScene>();
}

bool BloodPressureScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Blood Pressure Screen");
    // The arm, the leg and the tummy are to be treated again; the pill games stay done.
    auto& flags = GameManager::sharedGameManager()->treatmentFlags;
    for (int t : {0, int(kTreatmentInjection), int(kTreatmentXray), int(kTreatmentStomach)}) {
        flags[t] = false;
    }
    setBackground(kBackground);
    setTouchEnabled(true);
    initGirl();
    return true;
}

void BloodPressureScene::initGirl() {
    Size bg = background->getContentSize();
    Ref<Sprite> bodySprite = Sprite::create(patientPicture("blood_pressure_body.png"));
    body = bodySprite.get();
    Size b = body->getContentSize();
    // The body's left edge on the background's.
    body->setPosition(0.5f * b.width, 0.45f * bg.height);
    background->addChild(body);

    Ref<Sprite> needleSprite = Sprite::create(kNeedle);
    needle = needleSprite.get();
    needle->setAnchorPoint(kNeedlePivot);
    needle->setPosition(0.85f * b.width, 0.35f * b.height);
    needle->setRotation(0);
    body->addChild(needle);

    Ref<Sprite> pumpSprite = Sprite::create(kPump);
    pump = pumpSprite.get();
    pump->setPosition(0.79f * b.width, 0.65f * b.height);
    body->addChild(pump);

    // Where the arrow stands above the pump once the zoom is over: the body's space carried into
    // the background's at the body's resting scale (1, upright).
    Vec2 abovePump = pump->getPosition() + Vec2(0, 0.75f * pump->getContentSize().height);
    showPointingArrow(body->getPosition() - body->getAnchorPointInPoints() + abovePump);

    body->setScale(kZoomFromScale);
    body->runAction(EaseSineIn::create(ScaleTo::create(kZoomSeconds, 1)));
}

void BloodPressureScene::touchesBegan(const TouchSet& touches) {
    if (!pump || touches.empty()) return;
    Vec2 p = body->convertToNodeSpace(touches.front()->getLocation());
    if (!pump->boundingBox().containsPoint(p)) return;
    onPumpPressed();
    hidePointingArrow();
}

void BloodPressureScene::onPumpPressed() {
    pump->runAction(Sequence::create({ScaleTo::create(kSqueezeSeconds, kSqueezeScale),
                                      CallFunc::create([this] { playPumpSound(); }),
                                      ScaleTo::create(kSqueezeSeconds, 1)}));
}

void BloodPressureScene::playPumpSound() {
    // Quick taps leave squeezes on their way after the air has begun to leak: they do nothing.
    if (leaking_) return;
    SoundManager* sounds = SoundManager::sharedSoundManager();
    float angle = needle->getRotation();
    if (angle < kLeakFromDegrees) {
        sounds->playBloodPressure();
        // A quick tap starts its turn where the last one has got to; only the new turn runs.
        float turn = std::min(kTurnDegrees, kDialEndDegrees - angle);
        needle->stopAllActions();
        needle->runAction(EaseBackOut::create(RotateBy::create(kTurnSeconds, turn)));
        return;
    }
    leaking_ = true;
    setTouchEnabled(false);
    sounds->playLeak();
    // From wherever the needle stands back to rest: from the dial's end the full -300.
    needle->stopAllActions();
    needle->runAction(Sequence::create({EaseSineIn::create(RotateBy::create(kLeakSeconds, -angle)),
                                        DelayTime::create(kRestSeconds),
                                        CallFunc::create([this] { gotoStatus(); })}));
}

void BloodPressureScene::gotoStatus() {
    goTo(Route::BloodPressureDone);
}

void BloodPressureScene::keyBackClicked() {
    goTo(Route::BloodPressureBack);
}

}  // namespace dokkly
