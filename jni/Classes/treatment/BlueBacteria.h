// BlueBacteria: the spiky blue bacterium: it giggles when it appears and rocks its body 15 degrees
// each way under its face; its dead picture is only hidden by the blast, which bursts blue.
//
// Depends on: HeldBacteria.
#pragma once

#include "treatment/HeldBacteria.h"

namespace dokkly {

class BlueBacteria : public HeldBacteria {
public:
    // No location, not alive, no holder.
    static eng::Ref<BlueBacteria> create();
    // With its holder, at `point` (window points), alive.
    static eng::Ref<BlueBacteria> create(eng::Vec2 point);

protected:
    void buildIdle() override;
    void buildDeadLook() override;
    Remains blastRemains() const override { return Remains::BodyHidden; }
    const char* blastEffect() const override { return "Particles/blueBlast.plist"; }
};

}  // namespace dokkly
