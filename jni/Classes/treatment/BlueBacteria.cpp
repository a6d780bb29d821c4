/*
 * Supplies the pictures, rocking and giggle that HeldBacteria asks for when the bacterium is first
 * shown, and the picture that replaces them at death.
 */
#include "treatment/BlueBacteria.h"

#include <string>

#include "engine/action/Actions.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

const std::string kPictures = "4_Treatment/TummyScene/Bacterias/Blue/";
// The rock: 15 degrees one way in 0.25 s, 30 back in 0.5 s, 15 again in 0.25 s.
constexpr float kRockDegrees = 15;
constexpr float kQuarterRock = 0.25f;

}  // namespace

Ref<BlueBacteria> BlueBacteria::create() {
    return makeObject<BlueBacteria>();
}

Ref<BlueBacteria> BlueBacteria::create(Vec2 point) {
    return makeObject<BlueBacteria>(point);
}

void BlueBacteria::buildIdle() {
    addBody(kPictures + "1.png");
    addExtraPicture(kPictures + "2.png");
    // The relative turns add up to 15 - 30 + 15 = 0, so the endless loop does not drift. The face
    // stays still because it is the body's sibling in the holder, not its child.
    bodySprite->runAction(RepeatForever::create(Sequence::create({
        RotateBy::create(kQuarterRock, kRockDegrees),
        RotateBy::create(2 * kQuarterRock, -2 * kRockDegrees),
        RotateBy::create(kQuarterRock, kRockDegrees),
    })));
    // playIdleAnimation gets here at most once, so the giggle does not repeat.
    SoundManager::sharedSoundManager()->playLaugh_1();
}

void BlueBacteria::buildDeadLook() {
    addBody(kPictures + "3.png");
}

}  // namespace dokkly
