/*
 * Handles a warrior's counters and bit sets in bulk. Counter(k) maps an index to its field, and
 * clearing and scoring both loop over it, so its switch, the labels and the weights must list the
 * counters in one order. The detailed score is a stored result that goes stale when a counter
 * changes until ComputeDetailedScore runs again.
 */
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"


// ORDER COUNTER
const char* const StatisticsCounterLabels[kStatisticsCounterCount] = {
    "UniqueCorePositionsOwned----------->: ", "UniqueCorePositionsExecuted-------->: ",
    "UniqueCorePositionsBombed---------->: ", "UniqueCorePositionsStunned--------->: ",
    "UniqueCorePositionsJumpInjected---->: ", "UniqueCorePositionsCopiedTo-------->: ",
    "UniqueCorePositionsSpawned--------->: ", "UniqueCorePositionsInternalDecisions: ",
    "UniqueCorePositionsExternalDecisions: ", "FriendlyProcessesSpawned->: ",
    "EnemyProcessesSpawned---->: ",           "EnemyProcessesKilled----->: ",
    "EnemyPositionsBombed----->: ",           "EnemyPositionsStunned---->: ",
    "EnemyPositionsJumpInjected: ",           "EnemyPositionsInjected--->: ",
    "EnemyPositionsDecisions-->: "};

// ORDER COUNTER
const int32_t StatisticsCounterWeights[kStatisticsCounterCount] = {7, 10, 50, 9, 3, 20, 1, 6, 5,
                                                                   0, 1,  100, 20, 9, 3, 2, 4};

void TSimulatorWarriorStatistics::SetCoreSize(int32_t n) {
  CoreSize = n;
  for (TBitSet* set : BitSets) set->Resize(n);
}

void TSimulatorWarriorStatistics::ClearBitSets() {
  for (TBitSet* set : BitSets) set->ClearAll();
}

void TSimulatorWarriorStatistics::ClearCounters() {
  for (int k = 0; k < kStatisticsCounterCount; ++k) Counter(k) = 0;
}

// For example, 3 positions executed (weight 10) and 2 enemy processes killed (weight 100) add 30 +
// 200 = 230. Friendly processes spawned have weight 0 and add nothing.
void TSimulatorWarriorStatistics::ComputeDetailedScore() {
  TstatisticsCount sum = 0;  // counters are below 2^56 and weights at most 100
  for (int k = 0; k < kStatisticsCounterCount; ++k) sum += Counter(k) * StatisticsCounterWeights[k];
  DetailedScore = sum;
}

TstatisticsCount TSimulatorWarriorStatistics::Counter(int k) const {
  // The cast selects the non-const overload, so the switch exists once; without it this would call
  // itself forever. The value is returned as a copy, so a const object is not changed.
  return const_cast<TSimulatorWarriorStatistics*>(this)->Counter(k);
}

TstatisticsCount& TSimulatorWarriorStatistics::Counter(int k) {
  switch (k) {  // ORDER COUNTER
    case 0: return UniqueCorePositionsOwned;
    case 1: return UniqueCorePositionsExecuted;
    case 2: return UniqueCorePositionsBombed;
    case 3: return UniqueCorePositionsStunned;
    case 4: return UniqueCorePositionsJumpInjected;
    case 5: return UniqueCorePositionsCopiedTo;
    case 6: return UniqueCorePositionsSpawned;
    case 7: return UniqueCorePositionsInternalDecisions;
    case 8: return UniqueCorePositionsExternalDecisions;
    case 9: return FriendlyProcessesSpawned;
    case 10: return EnemyProcessesSpawned;
    case 11: return EnemyProcessesKilled;
    case 12: return EnemyPositionsBombed;
    case 13: return EnemyPositionsStunned;
    case 14: return EnemyPositionsJumpInjected;
    case 15: return EnemyPositionsInjected;
    // Index 16, and also any index outside the range, ends here, so a new counter needs its own
    // case.
    default: return EnemyPositionsDecisions;
  }
}
