/*
 * Builds the red bacterium's idle and dead looks from one picture and one aura, so only the aura's
 * source point differs between them.
 */
#include "treatment/RedBacteria.h"

#include <string>

namespace dokkly {

using namespace eng;

namespace {

const std::string kPictures = "4_Treatment/TummyScene/Bacterias/Red/";
constexpr char kAura[] = "Particles/redBacteriaAura.plist";

}  // namespace

Ref<RedBacteria> RedBacteria::create() {
    return makeObject<RedBacteria>();
}

Ref<RedBacteria> RedBacteria::create(Vec2 point) {
    return makeObject<RedBacteria>(point);
}

void RedBacteria::buildIdle() {
    // The aura stays where its definition puts its source.
    addExtraEffect(kAura, nullptr);
    addBody(kPictures + "1.png");
}

void RedBacteria::buildDeadLook() {
    // A named local because addExtraEffect takes the point by address; null would leave the source
    // to the definition.
    Vec2 centre = holderCentre();
    addExtraEffect(kAura, &centre);
    addBody(kPictures + "1.png");
}

}  // namespace dokkly
