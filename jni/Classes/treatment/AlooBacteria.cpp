/*
 * Supplies the idle and dead pictures that HeldBacteria's idle and death steps ask for.
 */
#include "treatment/AlooBacteria.h"

#include <string>

#include "engine/action/Actions.h"

namespace dokkly {

using namespace eng;

namespace {

const std::string kPictures = "4_Treatment/TummyScene/Bacterias/Aloo/";
// The sprouts pulse between 0.8 and 1.1, half a second each way.
constexpr float kPulseSeconds = 0.5f;

}  // namespace

Ref<AlooBacteria> AlooBacteria::create() {
    return makeObject<AlooBacteria>();
}

Ref<AlooBacteria> AlooBacteria::create(Vec2 point) {
    return makeObject<AlooBacteria>(point);
}

void AlooBacteria::buildIdle() {
    // Both pictures share z-order 0, so the body must come first to lie under the sprouts.
    addBody(kPictures + "1.png");
    addExtraPicture(kPictures + "2.png");
    extraNode->setRotation(-90);
    // ScaleTo targets are absolute: the first stroke runs from 1 to 0.8, later ones between 1.1
    // and 0.8.
    extraNode->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(kPulseSeconds, 0.8f), ScaleTo::create(kPulseSeconds, 1.1f)})));
}

void AlooBacteria::buildDeadLook() {
    addBody(kPictures + "3.png");
}

}  // namespace dokkly
