// One battle of velderan-mars: the rounds that a placer draws (see
// mars/unit_TmarsPlacement_version_001.h) played under the rules of the
// field's standard command line, and their scores.
//
// The rules: every round starts from a core of DAT.F $0, $0 with each
// warrior's code at its position and one process at its start. Turns go
// round the live warriors in order from the round's first mover, one
// instruction each, within a budget of Cycles * N turns; when a warrior loses
// its last process and L were alive, the budget is scaled to the rest
// (T := T - 1 - (T - 1) / L) and the round ends as soon as fewer than two
// are left; otherwise that turn then ends as any other (T := T - 1). Each
// survivor gets Points[S] for S survivors. A warrior's p-space lasts the
// whole battle; its cell 0 holds its last result (CoreSize - 1
// before the first round, then S when it survived, else 0), and warriors
// with the same PIN share the cells from 1 up.
//
// The instructions are the design's executor (executor::ExecuteStep without
// statistics) with the field's reading of an immediate B operand (see
// TLoopShape::ImmediateBAfterA); the turn loops are this unit's own, the
// duel's with both actors fixed at compile time. A duel whose code holds no
// instruction that the two readings can tell apart plays in the lean
// engine's duel loop (engine/unit_TleanEngine), whose cycles are a duel's
// turns but for one turn after a death, made good in the round's outcome
// (or, where it stored to p-space that is read, by playing the round
// again); every other battle without shared p-space in its loop for any
// number of warriors under the field's rules
// (mars/unit_TmarsLean_version_001.h). Battles where warriors share
// p-space by PIN stay in this unit's turn loops.
//
// Rounds are independent unless a warrior reads or writes p-space: then they
// are played in order on one simulator; otherwise they are shared out over
// `Simulators` threads, each with its own core, and their tallies added, so
// that the result does not depend on the number of simulators.
#ifndef VELDERAN_MARS_UNIT_TMARSBATTLE_VERSION_001_H_
#define VELDERAN_MARS_UNIT_TMARSBATTLE_VERSION_001_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "core/unit_Tinstruction_version_001.h"
#include "mars/unit_TmarsPlacement_version_001.h"

// A warrior as a battle needs it.
struct TmarsFighter {
  TinstructionArray Cells;  // numbers in 0 .. CoreSize-1, sound modes
  int32_t Start = 0;
  std::optional<int64_t> Pin;
};

struct TmarsBattleSettings {
  int32_t CoreSize = 8000;
  int32_t Cycles = 80000;
  int32_t Processes = 8000;  // REQUIRES <= executor::kRingSlots
  int32_t PSpaceSize = 500;
  // Points[S]: what each survivor of a round with S survivors gets (S 1 .. N).
  std::vector<int64_t> Points;
  int32_t Simulators = 1;
  // Battles without shared p-space play in the lean engine (the same
  // results, faster); off, every round plays in the design's executor.
  bool Lean = true;
};

// The results of a battle, per warrior.
struct TmarsTally {
  std::vector<int64_t> Scores;
  // Outcomes[w * (N + 1) + S]: the rounds that warrior w survived with S
  // survivors (S 1 .. N); S 0: the rounds it died.
  std::vector<int64_t> Outcomes;
  int32_t Warriors = 0;

  explicit TmarsTally(int32_t warriors = 0);
  int64_t Outcome(int32_t warrior, int32_t survivors) const {
    return Outcomes[static_cast<size_t>(warrior) * static_cast<size_t>(Warriors + 1) + static_cast<size_t>(survivors)];
  }
  void Add(const TmarsTally& other);
};

// Whether some fighter holds LDP or STP (its rounds then depend on each
// other through p-space).
bool MarsUsesPSpace(const std::vector<TmarsFighter>& fighters);

// Plays `rounds` rounds drawn in order by `placer`. REQUIRES:
// fighters.size() >= 1 (the placer's warriors), positions at least each
// fighter's length apart, settings.Points of N + 1 entries, rounds >= 0.
TmarsTally PlayMarsBattle(const TmarsBattleSettings& settings, const std::vector<TmarsFighter>& fighters,
                          TmarsPlacer& placer, int32_t rounds);

#endif  // VELDERAN_MARS_UNIT_TMARSBATTLE_VERSION_001_H_
