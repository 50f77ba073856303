// The process-wide pseudo-random generator. Seeded once at start-up from a
// clock (tests seed it with a fixed value); placement draws from it. Draws
// are serialised by a lock, so several simulators may draw at once.
#ifndef VELDERAN_SYSTEM_UNIT_TRANDOMSOURCE_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TRANDOMSOURCE_VERSION_001_H_

#include <cstdint>
#include <random>

// Seeds the generator with `seed`.
void RandomSeed(uint64_t seed);
// Seeds the generator from the high-resolution clock.
void RandomSeedFromClock();
// A uniformly distributed integer in 0 .. n-1, without modulo bias.
// REQUIRES: n >= 1.
int32_t RandomInteger(int32_t n);
// The same draw from a generator of the caller's own, without a lock.
// REQUIRES: n >= 1.
int32_t RandomIntegerFrom(std::mt19937_64& generator, int32_t n);

#endif  // VELDERAN_SYSTEM_UNIT_TRANDOMSOURCE_VERSION_001_H_
