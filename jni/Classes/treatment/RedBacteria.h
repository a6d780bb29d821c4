// RedBacteria: the horned red bacterium in its glowing aura. It keeps its living picture when it
// dies: only the aura is built again, centred this time; bursts red.
//
// Depends on: HeldBacteria.
#pragma once

#include "treatment/HeldBacteria.h"

namespace dokkly {

class RedBacteria : public HeldBacteria {
public:
    // No location, not alive, no holder.
    static eng::Ref<RedBacteria> create();
    // With its holder, at `point` (window points), alive.
    static eng::Ref<RedBacteria> create(eng::Vec2 point);

protected:
    void buildIdle() override;
    void buildDeadLook() override;
    Remains blastRemains() const override { return Remains::BodyAndExtraRemoved; }
    const char* blastEffect() const override { return "Particles/redBlast.plist"; }
};

}  // namespace dokkly
