/*
 * Rounds are handed out by advancing one atomic counter without a lock; a failed exchange reloads
 * first, so the block is sized again.
 */
#include "core/unit_TroundClaims_version_001.h"

#include <algorithm>

TroundClaims::TroundClaims(int32_t rounds, int64_t after, int32_t simulators)
    : Rounds(std::max(rounds, 0)),
      After(std::max<int64_t>(after, 0)),
      Share(int64_t{kShare} * std::max(simulators, 1)) {}

bool TroundClaims::Claim(TBlock& block) {
  int32_t first = Next.load(std::memory_order_relaxed);
  int32_t length = 0;
  do {
    if (first >= Rounds) return false;
    const int64_t left = Rounds - first;
    // Rounds up: with a Share of 8 and nothing after, 100 rounds left give 13, then 87 give 11.
    length = static_cast<int32_t>(std::clamp<int64_t>((left + After + Share - 1) / Share, 1, left));
  } while (!Next.compare_exchange_weak(first, first + length, std::memory_order_relaxed));
  block = {first, length};
  return true;
}
