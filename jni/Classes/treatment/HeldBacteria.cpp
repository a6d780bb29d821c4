/*
 * Drives a bacterium's life by hanging pictures and actions on one holder node. init makes the
 * holder, playIdleAnimation fills it through buildIdle, and playDeathAnimation swaps in
 * buildDeadLook and starts a timed sequence whose last step calls playBlast. The flags alive and
 * idleShown_ let the idle and death stages start only once. bodySprite and extraNode are plain
 * pointers into the holder's tree, so removeBody and removeExtra clear them along with the node.
 */
#include "treatment/HeldBacteria.h"

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

// The holder: 100 x 100 design points of an invisible grey.
constexpr float kHolderDesign = 100;
const Color4B kHolderColour{100, 100, 100, 0};
// The death: a hop of 10 points in 0.2 s, then 2 s of shrinking (elastic in, period 2) while
// shaking 20 times, 0.05 s each way.
constexpr float kHopSeconds = 0.2f;
constexpr float kHopHeight = 10;
constexpr float kShrinkSeconds = 2;
constexpr float kShrinkPeriod = 2;
// Twenty shakes of 0.05 s out and 0.05 s back last 2 s, the same as kShrinkSeconds; change one
// alone and shaking and shrinking no longer end together.
constexpr int kShakes = 20;
constexpr float kShakeSeconds = 0.05f;

}  // namespace

HeldBacteria::~HeldBacteria() {
    // The death sequence calls back into this object; the holder may outlive it in a scene.
    if (holder) holder->stopAllActions();
}

// Bacteria::init comes last, so a bacterium whose holder could not be made is not marked alive.
bool HeldBacteria::init(Vec2 point) {
    // Each axis scales by itself: on a 768 x 1280 window the holder is 100 x 125 points.
    holder = ColorLayer::create(kHolderColour, GameManager::getWidthAdjustedPoint(kHolderDesign),
                                GameManager::getHeightAdjustedPoint(kHolderDesign));
    if (!holder) return false;
    holder->setAnchorPoint({0.5f, 0.5f});
    holder->setAnchorCounts(true);
    return Bacteria::init(point);
}

Vec2 HeldBacteria::holderCentre() const {
    Size s = holder->getContentSize();
    return {0.5f * s.width, 0.5f * s.height};
}

void HeldBacteria::addBody(const std::string& file) {
    Ref<Sprite> sprite = Sprite::create(file);
    bodySprite = sprite.get();
    bodySprite->setPosition(holderCentre());
    holder->addChild(bodySprite, 0);
}

void HeldBacteria::addExtraPicture(const std::string& file) {
    Ref<Sprite> sprite = Sprite::create(file);
    extraNode = sprite.get();
    extraNode->setPosition(holderCentre());
    holder->addChild(extraNode, 0);
}

void HeldBacteria::addExtraEffect(const std::string& file, const Vec2* at) {
    Ref<ParticleSystem> effect = ParticleSystem::create(file);
    extraNode = effect.get();
    if (at) extraNode->setPosition(*at);
    holder->addChild(extraNode, 0);
}

void HeldBacteria::removeBody() {
    if (!bodySprite) return;
    bodySprite->removeFromParent();
    bodySprite = nullptr;
}

void HeldBacteria::removeExtra() {
    if (!extraNode) return;
    extraNode->removeFromParent();
    extraNode = nullptr;
}

void HeldBacteria::playIdleAnimation() {
    if (!holder || !alive || idleShown_) return;
    idleShown_ = true;
    buildIdle();
    holder->setPosition(location);
}

void HeldBacteria::playDeathAnimation() {
    if (!alive) return;
    // Cleared before the sequence starts, so a second hit while it runs stops at the check above.
    alive = false;
    if (!holder) return;
    // The living pictures must go first: addBody overwrites bodySprite, and the old sprite would
    // stay in the holder with nothing pointing to it.
    removeBody();
    removeExtra();
    SoundManager::sharedSoundManager()->playScream();
    buildDeadLook();
    holder->setPosition(location);

    Ref<MoveBy> shake = MoveBy::create(kShakeSeconds, Vec2(shakeStep(), 0));
    holder->runAction(Sequence::create({
        JumpBy::create(kHopSeconds, Vec2(0, 0), kHopHeight, 1),
        Spawn::create({EaseElasticIn::create(ScaleTo::create(kShrinkSeconds, 0), kShrinkPeriod),
                       Repeat::create(Sequence::create({shake, shake->reverse()}), kShakes)}),
        CallFunc::create([this] { playBlast(); }),
    }));
}

void HeldBacteria::playBlast() {
    if (!holder) return;
    SoundManager::sharedSoundManager()->playPoof();
    switch (blastRemains()) {
        case Remains::BodyRemoved:
            removeBody();
            break;
        case Remains::BodyHidden:
            if (bodySprite) bodySprite->setVisible(false);
            break;
        case Remains::BodyAndExtraRemoved:
            removeExtra();
            removeBody();
            break;
    }
    // The shrinking left the scale at 0, which would keep the burst, a child of the holder, from
    // showing.
    holder->setScale(1);
    Ref<ParticleSystem> burst = ParticleSystem::create(blastEffect());
    burst->setPosition(holderCentre());
    holder->addChild(burst.get(), 0);
}

// init does not place the holder, so the box matches location only once playIdleAnimation or
// playDeathAnimation has run.
Rect HeldBacteria::returnCollisionRect() const {
    return holder ? holder->boundingBox() : Rect{};
}

}  // namespace dokkly
