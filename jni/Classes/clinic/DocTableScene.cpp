/*
 * Plays a patient's arrival as a chain of actions. init calls buildClinic, which places four
 * sprites outside the window, and then moveTable; each move ends in a CallFunc that starts the
 * next, through moveDoc, moveStool and moveKid to decreaseSpeed. buildClinic must come first,
 * since the moves use the sprites and take their distances from the sprite sizes. The patient's
 * picture follows the characterPrefix held by GameManager.
 */
#include "clinic/DocTableScene.h"

#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr int kClinicDepth = 12;
constexpr float kStepSeconds = 0.5f;
constexpr float kHopSeconds = 2;
constexpr float kHopHeight = 5;
// Ten hops spread over kHopSeconds make 0.2 s for each hop.
constexpr int kHops = 10;
// Particle speed of the tears once the patient has arrived.
constexpr float kSlowTearSpeed = 10;

}  // namespace

Ref<DocTableScene> DocTableScene::create() {
    return makeObject<DocTableScene>();
}

Ref<Scene> DocTableScene::scene() {
    return sceneWith<DocTableScene>();
}

bool DocTableScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Reception Screen");
    setBackground("1_DocTable/Background.png");
    SoundManager::sharedSoundManager()->playBackgroundMusic();
    buildClinic();
    moveTable();
    addBaseButtons();
    return true;
}

void DocTableScene::buildClinic() {
    const float ww = windowSize.width;
    const float wh = windowSize.height;
    // The prefix must be set before this screen is built; with "ben_" the name becomes
    // Character/ben_crying.png.
    std::string crying =
        "Character/" + GameManager::sharedGameManager()->characterPrefix + "crying.png";
    Ref<Sprite> patientSprite = Sprite::create(crying);
    Ref<Sprite> doctorSprite = Sprite::create("1_DocTable/Doctor.png");
    Ref<Sprite> tableSprite = Sprite::create("1_DocTable/Table.png");
    Ref<Sprite> stoolSprite = Sprite::create("1_DocTable/Stool.png");
    patient = patientSprite.get();
    doctor = doctorSprite.get();
    table = tableSprite.get();
    stool = stoolSprite.get();

    // Everything starts just outside the window and comes in.
    Size d = doctor->getContentSize();
    doctor->setPosition(ww + 0.5f * d.width, 0.5f * wh);
    Size s = stool->getContentSize();
    stool->setPosition(0.5f * ww - s.width, wh + 0.5f * s.height);
    Size t = table->getContentSize();
    // Half a width beyond the right edge hides the table exactly, and moveTable shifts it by one
    // full width. In a window 800 wide, a table 300 wide starts at 950 and ends at 650, its right
    // edge flush with the window. The doctor works the same way.
    table->setPosition(ww + 0.5f * t.width, 0.25f * wh);
    Size p = patient->getContentSize();
    patient->setPosition(-0.5f * p.width, 0.3f * wh);
    for (Sprite* sprite : {doctor, stool, table, patient}) addChild(sprite, kClinicDepth);

    Ref<ParticleSystem> right = ParticleSystem::create("Particles/tearDropsRight.plist");
    Ref<ParticleSystem> left = ParticleSystem::create("Particles/tearDropsLeft.plist");
    // The tears are children of the patient, so these points are fractions of the patient's
    // picture and the streams travel along with the hops.
    right->setPosition(0.3f * p.width, 0.77f * p.height);
    left->setPosition(0.75f * p.width, 0.77f * p.height);
    for (ParticleSystem* tears : {right.get(), left.get()}) {
        // Held back here, so that nothing streams until moveKid calls reset on both systems.
        tears->stop();
        patient->addChild(tears);
    }
    tearsRight = right.get();
    tearsLeft = left.get();
}

void DocTableScene::moveTable() {
    Vec2 by(-table->getContentSize().width, 0);
    table->runAction(Sequence::create({EaseBackOut::create(MoveBy::create(kStepSeconds, by)),
                                       CallFunc::create([this] { moveDoc(); })}));
}

// Each later step of the chain starts only while the screen stays: a screen leaving through a
// transition still runs its actions, and nothing of the arrival may carry over.
void DocTableScene::moveDoc() {
    if (isLeaving()) return;
    Vec2 by(-doctor->getContentSize().width, 0);
    doctor->runAction(Sequence::create({EaseBounceOut::create(MoveBy::create(kStepSeconds, by)),
                                        CallFunc::create([this] { moveStool(); })}));
}

void DocTableScene::moveStool() {
    if (isLeaving()) return;
    // Cancels the starting offset and leaves the stool's centre one stool height above the bottom.
    // With a window 600 high and a stool 100 high, it starts at 650, moves by -550 and ends at
    // 100.
    Vec2 by(0, 0.5f * stool->getContentSize().height - windowSize.height);
    stool->runAction(Sequence::create({EaseOut::create(MoveBy::create(kStepSeconds, by), 0.5f),
                                       CallFunc::create([this] { moveKid(); })}));
}

void DocTableScene::moveKid() {
    if (isLeaving()) return;
    SoundManager::sharedSoundManager()->playKidCrying();
    tearsLeft->reset();
    tearsRight->reset();
    // From a centre at minus half a width, this brings the patient to one full width from the left
    // edge: 200 wide, it goes from -100 to 200.
    Vec2 by(1.5f * patient->getContentSize().width, 0);
    patient->runAction(Sequence::create({JumpBy::create(kHopSeconds, by, kHopHeight, kHops),
                                         CallFunc::create([this] { decreaseSpeed(); })}));
}

void DocTableScene::decreaseSpeed() {
    if (isLeaving()) return;
    enableNextButton();
    tearsLeft->setSpeed(kSlowTearSpeed);
    tearsRight->setSpeed(kSlowTearSpeed);
}

void DocTableScene::enableNextButton() {
    // A repeated call keeps the first arrow instead of stacking a second one on it.
    if (nextButton) return;
    nextButton =
        addNextArrow(0.2f * background->getContentSize().height, [this] { onNextClicked(); });
}

void DocTableScene::onNextClicked() {
    goTo(Route::ReceptionNext);
}

void DocTableScene::keyBackClicked() {
    goTo(Route::ReceptionBack);
}

}  // namespace dokkly
