// A battle played once as the simulator's worker plays it, on the calling
// thread, and what it left to compare between engines.
#ifndef VELDERAN_TESTS_SUPPORT_TPLAYONTHISTHREAD_H_
#define VELDERAN_TESTS_SUPPORT_TPLAYONTHISTHREAD_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "system/unit_TRandomSource_version_001.h"

// Plays `battle` in `simulator` (made by the caller with the engine it
// chose, on no thread of its own) with the random source seeded by `seed`:
// the simulator prepared, the warriors reset, then the duel or the multi
// battle its settings name.
inline void PlayOnThisThread(TSimulator& simulator, TSimulatorBattle& battle, uint64_t seed) {
  RandomSeed(seed);
  simulator.PrepareForBattle();
  battle.ResetWarriors();
  if (simulator.Settings().BattleType == 0) {
    simulator.RunDuel(battle);
  } else {
    simulator.RunMulti(battle);
  }
}

// Per warrior of `battle`: its score, wins, losses and ties, then its
// p-space cells.
inline std::vector<std::vector<int32_t>> WarriorOutcomes(const TSimulatorBattle& battle) {
  std::vector<std::vector<int32_t>> outcomes;
  for (int32_t i = 0; i < battle.Count; ++i) {
    const TSimulatorWarrior& warrior = *battle.Warriors[static_cast<size_t>(i)];
    std::vector<int32_t> row{warrior.Score, warrior.Wins, warrior.Losses, warrior.Ties};
    row.insert(row.end(), warrior.PSpace.begin(), warrior.PSpace.end());
    outcomes.push_back(row);
  }
  return outcomes;
}

#endif  // VELDERAN_TESTS_SUPPORT_TPLAYONTHISTHREAD_H_
