// Random numbers for the game: the 48-bit generator (seeded at launch) and the "strong" 32-bit
// source. Both are deterministic once seedStrong() has been called, so `dokkly --seed N` repeats
// every random choice; unseeded, the strong source reads the system's random device.
#pragma once

#include <cstdint>

namespace eng::random {

// The 48-bit linear congruential generator of POSIX drand48, kept in-process.
void seed48(long seed);
double drand48();  // uniform in [0, 1)
long lrand48();    // uniform in [0, 2^31)

// Uniform 32-bit values from the system's random device, or from a seeded generator once
// seedStrong has been called.
uint32_t strong32();
// Uniform in [0, upperBound) without modulo bias; 0 when upperBound is 0.
uint32_t strongUniform(uint32_t upperBound);
void seedStrong(uint64_t seed);

// Seeds both generators with `seed` and ignores every later seed48 and seedStrong call, so a
// whole run repeats whatever the game seeds at launch (the desktop program's --seed).
void lockSeeds(uint64_t seed);

}  // namespace eng::random
