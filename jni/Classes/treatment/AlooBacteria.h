// AlooBacteria: the brown potato-shaped bacterium: its sprouts pulse over its body; dies into a
// grey lump and bursts brown.
//
// Depends on: HeldBacteria.
#pragma once

#include "treatment/HeldBacteria.h"

namespace dokkly {

class AlooBacteria : public HeldBacteria {
public:
    // No location, not alive, no holder.
    static eng::Ref<AlooBacteria> create();
    // With its holder, at `point` (window points), alive.
    static eng::Ref<AlooBacteria> create(eng::Vec2 point);

protected:
    void buildIdle() override;
    void buildDeadLook() override;
    Remains blastRemains() const override { return Remains::BodyRemoved; }
    const char* blastEffect() const override { return "Particles/brownBlast.plist"; }
};

}  // namespace dokkly
