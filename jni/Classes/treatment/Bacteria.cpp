/*
 * Marks a bacterium alive only after its plain init succeeds; one made without a point stays not
 * alive.
 */
#include "treatment/Bacteria.h"

namespace dokkly {

eng::Ref<Bacteria> Bacteria::create() {
    return eng::makeObject<Bacteria>();
}

eng::Ref<Bacteria> Bacteria::create(eng::Vec2 point) {
    return eng::makeObject<Bacteria>(point);
}

bool Bacteria::init(eng::Vec2 point) {
    if (!init()) return false;
    location = point;
    alive = true;
    return true;
}

}  // namespace dokkly
