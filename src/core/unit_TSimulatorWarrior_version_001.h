// One warrior of a battle: its loaded code and start offset, its processes,
// its p-space, its score in the current battle, its display name and its
// activity statistics. Owned by a TSimulatorBattle, which reuses it; used by
// one thread at a time (see TSimulatorBattle).
#ifndef VELDERAN_CORE_UNIT_TSIMULATORWARRIOR_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TSIMULATORWARRIOR_VERSION_001_H_

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/unit_TSimulatorProcessQueue_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"

class TSimulatorWarrior {
 public:
  TSimulatorWarrior() = default;
  TSimulatorWarrior(const TSimulatorWarrior&) = delete;
  TSimulatorWarrior& operator=(const TSimulatorWarrior&) = delete;

  // Score, the round outcomes and the statistics' counters := 0; nothing
  // else changes.
  void Reset() {
    Score = 0;
    Wins = Losses = Ties = 0;
    Statistics.ClearCounters();
  }
  // Counts the outcome of a round that ended with `survivors` warriors
  // alive: a win when this warrior is the only one, a tie when it shares the
  // end with others, a loss when it has no process left.
  void RecordRoundOutcome(int32_t survivors) {
    if (!IsAlive())
      ++Losses;
    else if (survivors == 1)
      ++Wins;
    else
      ++Ties;
  }
  // Every p-space cell := 0.
  void ClearPSpace() { std::fill(PSpace.begin(), PSpace.end(), int16_t{0}); }
  // True while the warrior has at least one process.
  bool IsAlive() const { return ProcessQueue.ProcessCount > 0; }

  TinstructionArray Instructions;
  int32_t StartOffset = 0;  // may be negative or past the code
  TSimulatorProcessQueue ProcessQueue;
  TPSpaceArray PSpace;
  int32_t Score = 0;
  // Rounds of the current battle won, lost and tied (RecordRoundOutcome),
  // whatever the scoring rule; not part of the reports or results file.
  int32_t Wins = 0;
  int32_t Losses = 0;
  int32_t Ties = 0;
  std::string Name;
  TSimulatorWarriorStatistics Statistics;
};

#endif  // VELDERAN_CORE_UNIT_TSIMULATORWARRIOR_VERSION_001_H_
