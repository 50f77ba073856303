// A battle: the reusable list of warriors that travels from the driver to a
// simulator thread and back through the battle queues. Entries 0 .. Count-1
// are in use; warrior objects beyond Count wait to be reused. The battle owns
// every warrior it created. Battles themselves are owned by the free queue.
// No locks: one thread at a time uses a battle, handed over by the queues.
#ifndef VELDERAN_CORE_UNIT_TSIMULATORBATTLE_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TSIMULATORBATTLE_VERSION_001_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TroundClaims_version_001.h"

class TsimulatorSettings;

class TSimulatorBattle {
 public:
  TSimulatorBattle() = default;
  ~TSimulatorBattle();
  TSimulatorBattle(const TSimulatorBattle&) = delete;
  TSimulatorBattle& operator=(const TSimulatorBattle&) = delete;

  // Count := 0, and the battle plays as the settings say (RoundCount -1, no
  // Placements, no Claims); the warrior objects stay for reuse.
  void Clear() {
    Count = 0;
    RoundCount = -1;
    Placements.clear();
    Claims = nullptr;
    ClaimedPlacements = nullptr;
  }
  // Hands out the warrior at index Count and raises Count. A new warrior is
  // sized from the settings (MaxProcesses, PSpaceSize, CoreSize); a reused
  // one is handed out as it was left.
  TSimulatorWarrior* AddWarrior(const TsimulatorSettings& settings);
  // Reset of warriors 0 .. Count-1.
  void ResetWarriors();
  // Statistics.ComputeDetailedScore of warriors 0 .. Count-1.
  void ComputeDetailedScores();

  TsimulatorWarriorArray Warriors;
  int32_t Count = 0;

  // Set by the simulator when an error ended the run of this battle; the
  // battle then comes back unscored with the error's message.
  bool Failed = false;
  std::string FailureMessage;

  // Placement: with HasPlacementSeed the simulator draws this battle's
  // warrior positions from a generator of its own seeded with
  // PlacementSeed, so that the battle plays the same on any simulator and
  // at any time; otherwise from the process-wide random source. Set by
  // whoever fills the battle.
  bool HasPlacementSeed = false;
  uint64_t PlacementSeed = 0;

  // One block of a battle's rounds (see tournament/unit_TroundSpread): with
  // RoundCount >= 0 the simulator plays that many rounds instead of the
  // settings' MaxRounds, and with Placements not empty it places the
  // warriors at these cells instead of drawing them: one entry per warrior
  // of the run per round, round after round in the order the warriors are
  // placed, -1 for a warrior that finds no room. Meant for a battle of one
  // run (a duel battle of two warriors, or a multi battle). Set by whoever
  // fills the battle.
  int32_t RoundCount = -1;
  std::vector<int32_t> Placements;

  // Rounds shared with other battles of the same run (see
  // core/unit_TroundClaims): when Claims is set, the simulator claims
  // blocks of rounds from it until none is left and plays each one at the
  // placements of its rounds in ClaimedPlacements (laid out as Placements,
  // for every round of the run), adding up the rounds it played, instead of
  // RoundCount rounds. Both are set by whoever fills the battle and outlive
  // its run; the same one-run battles as Placements.
  TroundClaims* Claims = nullptr;
  const int32_t* ClaimedPlacements = nullptr;
  // Set by the simulator for a battle with Claims: the rounds it played,
  // and whether the run's last round was among them (its last one then).
  int32_t ClaimedRounds = 0;
  bool PlayedLastRound = false;

  // Whether the simulator keeps the warriors' statistics for this battle
  // (the default), or plays it for the scores alone, which is faster: the
  // scores, round outcomes and instruction count are the same, every
  // statistic stays 0. Set by whoever fills the battle.
  bool KeepStatistics = true;

  // Instructions the simulator executed for this battle; set when it is run.
  int64_t ExecutedInstructions = 0;
};

#endif  // VELDERAN_CORE_UNIT_TSIMULATORBATTLE_VERSION_001_H_
