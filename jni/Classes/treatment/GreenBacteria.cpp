/*
 * Supplies the pictures and the swelling motion HeldBacteria asks for, and the dead picture that
 * takes their place.
 */
#include "treatment/GreenBacteria.h"

#include <string>

#include "engine/action/Actions.h"

namespace dokkly {

using namespace eng;

namespace {

const std::string kPictures = "4_Treatment/TummyScene/Bacterias/Green/";
// The swell: scale by 1.1 and tint green by +200 over 1 s, then the reverse of both.
constexpr float kSwellSeconds = 1;
constexpr float kSwellScale = 1.1f;
constexpr int kSwellGreen = 200;

}  // namespace

Ref<GreenBacteria> GreenBacteria::create() {
    return makeObject<GreenBacteria>();
}

Ref<GreenBacteria> GreenBacteria::create(Vec2 point) {
    return makeObject<GreenBacteria>(point);
}

void GreenBacteria::buildIdle() {
    addBody(kPictures + "1.png");
    addExtraPicture(kPictures + "2.png");
    // Spawn runs both together, so one swell lasts 1 s and not 2.
    Ref<Spawn> swell = Spawn::create({ScaleBy::create(kSwellSeconds, kSwellScale),
                                      TintBy::create(kSwellSeconds, 0, kSwellGreen, 0)});
    // The reverse divides the scale by 1.1 again, so each 2 s round ends at its starting size and
    // the growth does not build up over the loop.
    bodySprite->runAction(RepeatForever::create(Sequence::create({swell, swell->reverse()})));
}

void GreenBacteria::buildDeadLook() {
    addBody(kPictures + "3.png");
}

}  // namespace dokkly
