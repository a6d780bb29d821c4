// GreenBacteria: the green blob: its body swells by 1.1 and tints over a second and back, under its
// face; bursts green.
//
// Depends on: HeldBacteria.
#pragma once

#include "treatment/HeldBacteria.h"

namespace dokkly {

class GreenBacteria : public HeldBacteria {
public:
    // No location, not alive, no holder.
    static eng::Ref<GreenBacteria> create();
    // With its holder, at `point` (window points), alive.
    static eng::Ref<GreenBacteria> create(eng::Vec2 point);

protected:
    void buildIdle() override;
    void buildDeadLook() override;
    Remains blastRemains() const override { return Remains::BodyRemoved; }
    const char* blastEffect() const override { return "Particles/greenBlast.plist"; }
};

}  // namespace dokkly
