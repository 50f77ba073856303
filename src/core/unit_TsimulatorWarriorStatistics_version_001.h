// What a warrior's code did to the core during a battle: ten bit sets over
// the core addresses, seventeen counters and their weighted sum, the
// detailed score. Owned by its warrior; used by one thread at a time (the
// simulator while the battle runs, the driver when it reports).
//
// Pairing rule: each of the first nine counters is raised only by Record(),
// at the moment its paired bit goes from clear to set. Bit sets are cleared
// every round, counters every battle, so a counter sums the distinct
// positions of each round.
#ifndef VELDERAN_CORE_UNIT_TSIMULATORWARRIORSTATISTICS_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TSIMULATORWARRIORSTATISTICS_VERSION_001_H_

#include <cstdint>

#include "core/unit_TBitSet_version_001.h"

constexpr int kStatisticsCounterCount = 17;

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
  // DetailedScore := sum of counter * weight (signed 32-bit arithmetic).
  void ComputeDetailedScore();

  // Sets bit c of `set` and raises `counter` when the bit was clear.
  static void Record(TBitSet& set, int32_t& counter, int32_t c) {
    if (set.SetIfClear(c)) ++counter;
  }

  // Counter k in the printed order (0 .. 16).
  int32_t Counter(int k) const;
  int32_t& Counter(int k);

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
  int32_t UniqueCorePositionsOwned = 0;
  int32_t UniqueCorePositionsExecuted = 0;
  int32_t UniqueCorePositionsBombed = 0;
  int32_t UniqueCorePositionsStunned = 0;
  int32_t UniqueCorePositionsJumpInjected = 0;
  int32_t UniqueCorePositionsCopiedTo = 0;
  int32_t UniqueCorePositionsSpawned = 0;
  int32_t UniqueCorePositionsInternalDecisions = 0;
  int32_t UniqueCorePositionsExternalDecisions = 0;
  int32_t FriendlyProcessesSpawned = 0;
  int32_t EnemyProcessesSpawned = 0;
  int32_t EnemyProcessesKilled = 0;
  int32_t EnemyPositionsBombed = 0;
  int32_t EnemyPositionsStunned = 0;
  int32_t EnemyPositionsJumpInjected = 0;
  int32_t EnemyPositionsInjected = 0;
  int32_t EnemyPositionsDecisions = 0;

  int32_t DetailedScore = 0;

 private:
  TBitSet* BitSets[10] = {&PositionsOwned,        &PositionsExecuted,         &PositionsBombed,
                          &PositionsStunned,      &PositionsJumpInjected,     &PositionsCopiedTo,
                          &PositionsSpawned,      &PositionsInternalDecisions, &PositionsExternalDecisions,
                          &CurrentOwners};
};

#endif  // VELDERAN_CORE_UNIT_TSIMULATORWARRIORSTATISTICS_VERSION_001_H_
