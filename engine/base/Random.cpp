#include "engine/base/Random.h"

#include <random>

namespace eng::random {
namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kIncrement = 0xB;
constexpr uint64_t kMask = (1ull << 48) - 1;
uint64_t state48 = 0x1234ABCD330Eull;

uint64_t next48() {
    state48 = (state48 * kMultiplier + kIncrement) & kMask;
    return state48;
}

bool strongSeeded = false;
bool seedsLocked = false;
std::mt19937_64& seededStrong() {
    static std::mt19937_64 g;
    return g;
}

}  // namespace

void seed48(long seed) {
    if (seedsLocked) return;
    // As srand48: the seed's low 32 bits become the high bits, the low 16 bits are 0x330E.
    state48 = ((static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330Eull) & kMask;
}

double drand48() { return static_cast<double>(next48()) / static_cast<double>(1ull << 48); }

long lrand48() { return static_cast<long>(next48() >> 17); }

uint32_t strong32() {
    if (strongSeeded) return static_cast<uint32_t>(seededStrong()() >> 32);
    static std::random_device device;
    return device();
}

uint32_t strongUniform(uint32_t upperBound) {
    if (upperBound < 2) return 0;
    // Reject the values below 2^32 mod upperBound so every result is equally likely.
    uint32_t threshold = (0u - upperBound) % upperBound;
    for (;;) {
        uint32_t r = strong32();
        if (r >= threshold) return r % upperBound;
    }
}

void seedStrong(uint64_t seed) {
    if (seedsLocked) return;
    seededStrong().seed(seed);
    strongSeeded = true;
}

void lockSeeds(uint64_t seed) {
    seedsLocked = false;
    seed48(static_cast<long>(seed));
    seedStrong(seed);
    seedsLocked = true;
}

}  // namespace eng::random
