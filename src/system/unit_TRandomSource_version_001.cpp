/*
 * Keeps one lock-guarded generator for the whole process and shares its unbiased draw with callers
 * that bring their own generator.
 */
#include "system/unit_TRandomSource_version_001.h"

#include <chrono>
#include <mutex>
#include <random>

namespace {

std::mutex& GeneratorLock() {
  static std::mutex lock;
  return lock;
}

std::mt19937_64& Generator() {  // guarded by GeneratorLock()
  static std::mt19937_64 generator(0x5eed);
  return generator;
}

}  // namespace

void RandomSeed(uint64_t seed) {
  std::lock_guard<std::mutex> lock(GeneratorLock());
  Generator().seed(seed);
}

void RandomSeedFromClock() {
  RandomSeed(static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

namespace {

// Rejects the top partial block of 2^64 so every value is equally likely.
int32_t UniformDraw(std::mt19937_64& generator, int32_t n) {
  if (n <= 1) return 0;
  const uint64_t range = static_cast<uint64_t>(n);
  // For n = 10, UINT64_MAX % 10 is 5, so the six highest values are redrawn and each remainder 0
  // to 9 stays equally frequent.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t x;
  do {
    x = generator();
  } while (x >= limit);
  return static_cast<int32_t>(x % range);
}

}  // namespace

int32_t RandomInteger(int32_t n) {
  // With a single possible result the generator does not advance, so such calls leave a seeded
  // sequence unchanged.
  if (n <= 1) return 0;
  std::lock_guard<std::mutex> lock(GeneratorLock());
  return UniformDraw(Generator(), n);
}

int32_t RandomIntegerFrom(std::mt19937_64& generator, int32_t n) { return UniformDraw(generator, n); }
