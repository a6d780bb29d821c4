// SleepyBacteria: the sleeping bacterium in its night cap, with z's rising above it; it shakes
// harder than the others when it dies and bursts beige.
//
// Depends on: HeldBacteria.
#pragma once

#include "treatment/HeldBacteria.h"

namespace dokkly {

class SleepyBacteria : public HeldBacteria {
public:
    // No location, not alive, no holder.
    static eng::Ref<SleepyBacteria> create();
    // With its holder, at `point` (window points), alive.
    static eng::Ref<SleepyBacteria> create(eng::Vec2 point);

protected:
    void buildIdle() override;
    void buildDeadLook() override;
    float shakeStep() const override { return 8; }
    Remains blastRemains() const override { return Remains::BodyAndExtraRemoved; }
    const char* blastEffect() const override { return "Particles/beigeBlast.plist"; }
};

}  // namespace dokkly
