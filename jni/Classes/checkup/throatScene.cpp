#include "checkup/throatScene.h"

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr char kBackground[] = "1_DocTable/Background.png";
constexpr char kSpatula[] = "2_Checkup/3_spatulaScene/Spatula.png";
constexpr char kBacteriumI[] = "2_Checkup/3_spatulaScene/Bacteria_Mouth_I.png";
constexpr char kBacteriumII[] = "2_Checkup/3_spatulaScene/Bacteria_Mouth_II.png";

// Into the mouth: 1 s to the mouth target's corner moved by (-50, 40) design points of the face
// picture, tilting down to -15 degrees over 1.5 s meanwhile.
constexpr float kIntoMouthSeconds = 1;
constexpr Vec2 kRestFromMouthCorner{-50, 40};
constexpr float kTiltSeconds = 1.5f;
constexpr float kTiltDegrees = -15;
// Bacterium I hops 20 design points to and fro (4 hops of 10 points a second), blinking twice
// a second; bacterium II swells by 1.3 and turns green (+200) in 1 s, and back.
constexpr float kWriggleSeconds = 1;
constexpr float kHopDesign = 20;
constexpr float kHopHeight = 10;
constexpr int kHops = 4;
constexpr int kBlinks = 2;
constexpr float kSwell = 1.3f;
constexpr int kGreenTint = 200;
// Colours add up to 255 at most, so bacterium II starts with room for the green: blue at
// rest, green when swollen (its picture is white).
constexpr Color3B kBacteriumIIRest{60, 55, 170};

}  // namespace

Ref<throatScene> throatScene::create() {
    return makeObject<throatScene>();
}

Ref<Scene> throatScene::scene() {
    return sceneWith<throatScene>();
}

bool throatScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Mouth Stick Screen");
    setBackground(kBackground);
    setTouchEnabled(true);
    initGirl();
    addBaseButtons();
    return true;
}

void throatScene::initGirl() {
    Size bg = background->getContentSize();
    Ref<PatientFace> patient = PatientFace::create();
    face = patient.get();
    face->setPosition(0.5f * bg.width, 0.5f * bg.height);
    background->addChild(face, 0);
    showSpatula();
}

void throatScene::showSpatula() {
    if (spatula) return;
    Ref<Sprite> sprite = Sprite::create(kSpatula);
    spatula = sprite.get();
    spatula->setPosition(0.5f * windowSize.width, 0.8f * windowSize.height);
    addChild(spatula, 0);
    spatulaDrag = face->bringToMouth(
        spatula, [this] { hidePointingArrow(); }, [this] { spatulaArrived(); });
    if (spatulaDrag) spatulaDrag->setEnabled(isTouchEnabled());
    Size bg = background->getContentSize();
    showPointingArrow({0.45f * bg.width, 0.9f * bg.height});
}

void throatScene::setTouchEnabled(bool enabled) {
    BaseScene::setTouchEnabled(enabled);
    if (spatulaDrag) spatulaDrag->setEnabled(enabled);
}

Vec2 throatScene::spatulaRestOnScreen() const {
    return face ? face->mouthPointIn(this, kRestFromMouthCorner) : Vec2();
}

// The contact happens during the move: the spatula leaves the finger at once and touches stay
// off for the rest of the station (the next arrow and the column still work).
void throatScene::spatulaArrived() {
    spatulaFace();
    setTouchEnabled(false);
    spatula->runAction(Spawn::create({MoveTo::create(kIntoMouthSeconds, spatulaRestOnScreen()),
                                      RotateTo::create(kTiltSeconds, kTiltDegrees)}));
}

void throatScene::spatulaFace() {
    SoundManager::sharedSoundManager()->playAah();
    face->showExpression("throat_check_expression.png", 0.5f);

    Ref<Sprite> hopper = Sprite::create(kBacteriumI);
    Ref<Sprite> swell = Sprite::create(kBacteriumII);
    bacteriumI = hopper.get();
    bacteriumII = swell.get();
    bacteriumI->setPosition(0.4f * windowSize.width, 0.3f * windowSize.height);
    bacteriumII->setPosition(0.6f * windowSize.width, 0.3f * windowSize.height);
    bacteriumII->setColor(kBacteriumIIRest);
    addChild(bacteriumI, 0);
    addChild(bacteriumII, 0);

    Ref<JumpBy> hop =
        JumpBy::create(kWriggleSeconds, Vec2(GameManager::getWidthAdjustedPoint(kHopDesign), 0),
                       kHopHeight, kHops);
    bacteriumI->runAction(RepeatForever::create(
        Sequence::create({Spawn::create({hop->reverse(), Blink::create(kWriggleSeconds, kBlinks)}),
                          Spawn::create({hop, Blink::create(kWriggleSeconds, kBlinks)})})));

    Ref<ScaleBy> grow = ScaleBy::create(kWriggleSeconds, kSwell);
    Ref<TintBy> green = TintBy::create(kWriggleSeconds, 0, kGreenTint, 0);
    bacteriumII->runAction(RepeatForever::create(Sequence::create(
        {Spawn::create({grow, green}), Spawn::create({grow->reverse(), green->reverse()})})));

    enableNextButton();
}

void throatScene::enableNextButton() {
    if (nextButton) return;
    nextButton = addNextArrow(0.2f * windowSize.height, [this] { nextButtonPressed(); });
}

void throatScene::nextButtonPressed() {
    goTo(Route::ThroatDone);
}

void throatScene::keyBackClicked() {
    goTo(Route::ThroatBack);
}

}  // namespace dokkly
