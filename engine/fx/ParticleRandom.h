// ParticleRandom: the small deterministic generator each particle system owns, so that one
// system's draws never disturb another's and a seeded run (`--seed`) repeats exactly.
//
// Depends on: nothing.
#pragma once

#include <cstdint>

namespace eng {

class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 0) { reseed(seed); }
    void reseed(uint64_t seed) { state_ = seed; }

    // splitmix64: uniform 64-bit values.
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [-1, 1).
    float minusOneToOne() { return static_cast<float>(next() >> 40) * (2.0f / 16777216.0f) - 1.0f; }

private:
    uint64_t state_;
};

}  // namespace eng
