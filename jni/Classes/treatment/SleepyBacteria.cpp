/*
 * Builds the sleepy bacterium's two looks: the first picture with z's placed by the holder's size,
 * then the second with z's left to their definition.
 */
#include "treatment/SleepyBacteria.h"

#include <string>

namespace dokkly {

using namespace eng;

namespace {

const std::string kPictures = "4_Treatment/TummyScene/Bacterias/Sleepy/";
constexpr char kSleep[] = "Particles/sleepParticle.plist";

}  // namespace

Ref<SleepyBacteria> SleepyBacteria::create() {
    return makeObject<SleepyBacteria>();
}

Ref<SleepyBacteria> SleepyBacteria::create(Vec2 point) {
    return makeObject<SleepyBacteria>(point);
}

void SleepyBacteria::buildIdle() {
    addBody(kPictures + "1.png");
    // The holder must exist by now; one of 100 by 200 puts the z's at (50, 140).
    Size s = holder->getContentSize();
    Vec2 above(0.5f * s.width, 0.7f * s.height);
    addExtraEffect(kSleep, &above);
}

void SleepyBacteria::buildDeadLook() {
    addBody(kPictures + "2.png");
    // The z's stay where their definition puts their source.
    addExtraEffect(kSleep, nullptr);
}

}  // namespace dokkly
