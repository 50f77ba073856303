// What a warrior's code did to the core during a battle: ten bit sets over
// the core addresses, seventeen counters and their weighted sum, the
// detailed score. Owned by its warrior; used by one thread at a time (the
// simulator while the battle runs, the driver when it reports).
//
// Pairing rule: each of the first nine counters is raised only by Record(),
// at the moment its paired bit goes from clear to set. Bit sets are cleared
// every round, counters every battle, so a counter sums the distinct
// positions of each round.
//
// Counters and the detailed score are 64-bit, so that a long battle never
// wraps them; the console and Results.bin, whose fields are 32-bit, show
// them through Saturated32.
#ifndef VELDERAN_CORE_UNIT_TSIMULATORWARRIORSTATISTICS_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TSIMULATORWARRIORSTATISTICS_VERSION_001_H_

#include <cstdint>

#include "core/unit_TBitSet_version_001.h"

constexpr int kStatisticsCounterCount = 17;

// A counter or a detailed score.
using TstatisticsCount = int64_t;

// n, or the nearest end of the 32-bit range when n lies outside it: a
// counter too large for a 32-bit field stops at the largest value.
constexpr int32_t Saturated32(int64_t n) {
  return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int32_t>(n);
}

// ORDER COUNTER: the order in which counters are printed and saved.
extern const char* const StatisticsCounterLabels[kStatisticsCounterCount];
extern const int32_t StatisticsCounterWeights[kStatisticsCounterCount];

class TSimulatorWarriorStatistics {
 public:
  TSimulatorWarriorStatistics() = default;
  TSimulatorWarriorStatistics(const TSimulatorWarriorStatistics&) = delete;
  TSimulatorWarriorStatistics& operator=(const TSimulatorWarriorStatistics&) = delete;

  // CoreSize := n; every bit set resized to n bits, gained bits clear.
  void SetCoreSize(int32_t n);
  // Clears every bit of the ten bit sets; counters and DetailedScore stay.
  void ClearBitSets();
  // Sets the seventeen counters to 0; bit sets and DetailedScore stay.
  void ClearCounters();
  // DetailedScore := sum of counter * weight (64-bit arithmetic).
  void ComputeDetailedScore();

  // Sets bit c of `set` and raises `counter` when the bit was clear.
  static void Record(TBitSet& set, TstatisticsCount& counter, int32_t c) {
    if (set.SetIfClear(c)) ++counter;
  }

  // Counter k in the printed order (0 .. 16).
  TstatisticsCount Counter(int k) const;
  TstatisticsCount& Counter(int k);

  int32_t CoreSize = 0;

  // ORDER BITSET
  TBitSet PositionsOwned;
  TBitSet PositionsExecuted;
  TBitSet PositionsBombed;
  TBitSet PositionsStunned;
  TBitSet PositionsJumpInjected;
  TBitSet PositionsCopiedTo;
  TBitSet PositionsSpawned;
  TBitSet PositionsInternalDecisions;
  TBitSet PositionsExternalDecisions;
  TBitSet CurrentOwners;

  // ORDER COUNTER
  TstatisticsCount UniqueCorePositionsOwned = 0;
  TstatisticsCount UniqueCorePositionsExecuted = 0;
  TstatisticsCount UniqueCorePositionsBombed = 0;
  TstatisticsCount UniqueCorePositionsStunned = 0;
  TstatisticsCount UniqueCorePositionsJumpInjected = 0;
  TstatisticsCount UniqueCorePositionsCopiedTo = 0;
  TstatisticsCount UniqueCorePositionsSpawned = 0;
  TstatisticsCount UniqueCorePositionsInternalDecisions = 0;
  TstatisticsCount UniqueCorePositionsExternalDecisions = 0;
  TstatisticsCount FriendlyProcessesSpawned = 0;
  TstatisticsCount EnemyProcessesSpawned = 0;
  TstatisticsCount EnemyProcessesKilled = 0;
  TstatisticsCount EnemyPositionsBombed = 0;
  TstatisticsCount EnemyPositionsStunned = 0;
  TstatisticsCount EnemyPositionsJumpInjected = 0;
  TstatisticsCount EnemyPositionsInjected = 0;
  TstatisticsCount EnemyPositionsDecisions = 0;

  TstatisticsCount DetailedScore = 0;

 private:
  TBitSet* BitSets[10] = {&PositionsOwned,        &PositionsExecuted,         &PositionsBombed,
                          &PositionsStunned,      &PositionsJumpInjected,     &PositionsCopiedTo,
                          &PositionsSpawned,      &PositionsInternalDecisions, &PositionsExternalDecisions,
                          &CurrentOwners};
};

#endif  // VELDERAN_CORE_UNIT_TSIMULATORWARRIORSTATISTICS_VERSION_001_H_
