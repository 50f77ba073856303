// One battle's rounds spread over several simulators, with the result of
// the battle played whole on one.
//
// The rounds of a battle depend on each other only through p-space (cell 0
// records the last round's outcome, STP and LDP carry anything further) and
// through the draws of its placement generator, which go on from round to
// round. A battle whose warriors hold no LDP and no STP reads nothing of
// p-space, so once the placements of all its rounds are drawn, in order,
// from the battle's own generator, any block of rounds can be played on any
// simulator and the blocks' results added up:
//
//   1. Independent(code)          the battle may be spread
//   2. DrawPlacements(...)        every round's positions, as one simulator
//                                 would draw them from the seed
//   3. blocks of consecutive rounds, which the simulators claim from one
//      TroundClaims as they go (core/unit_TroundClaims; Shrinking lists
//      them), or a battle a block: Split (equal blocks), then
//      Fill(battle, ..., block): its RoundCount and Placements (see
//      core/unit_TsimulatorBattle)
//   4. Add(total, part)           the sum of the blocks' results
//
// The sum is the whole battle's, bit for bit, in whatever order the blocks
// come back: points, wins, losses, ties, every counter and the instruction
// count are sums over rounds (the counters' bit sets start empty every
// round), added with the same 32-bit wrap as the simulator's own, and the
// detailed score is a weighted sum of the counters under that wrap, so the
// blocks' detailed scores add up to the whole's. The core maps of the whole
// battle are those of the block that holds its last round. A battle of
// several runs (a duel battle of more than two warriors) is not spread.
//
// Stateless; any thread may use it.
#ifndef VELDERAN_TOURNAMENT_UNIT_TROUNDSPREAD_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TROUNDSPREAD_VERSION_001_H_

#include <cstdint>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TroundClaims_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"

// Rounds FirstRound .. FirstRound + Rounds - 1 of a battle.
struct TroundBlock {
  int32_t FirstRound = 0;
  int32_t Rounds = 0;
};

class TroundSpread {
 public:
  // Whether the rounds of a battle of warriors with this code are
  // independent: no cell of theirs, nor the default cell, is an LDP or STP.
  static bool Independent(const std::vector<const TinstructionArray*>& code);

  // The placements of `rounds` rounds of a run of `warriorCount` warriors
  // drawn from a generator seeded with `seed` and sized from the settings
  // (CoreSize, MaxWarriorSize) exactly as a simulator draws them: for each
  // round, one entry per warrior in run order, -1 for a warrior that finds
  // no room. REQUIRES: rounds >= 0, warriorCount >= 0.
  static std::vector<int32_t> DrawPlacements(const TsimulatorSettings& settings, int32_t warriorCount,
                                             int32_t rounds, uint64_t seed);

  // `rounds` in min(parts, rounds) blocks of consecutive rounds, in order,
  // whose sizes differ by at most one; none when rounds <= 0.
  // REQUIRES: parts >= 1.
  static std::vector<TroundBlock> Split(int32_t rounds, int32_t parts);

  // The blocks that a TroundClaims of these arguments hands out, in order:
  // `rounds` in consecutive blocks that shrink as the work left does, each
  // about 1/(kShare * simulators) of the rounds not yet in a block, here
  // and in the `after` rounds of the battles spread after this one, and at
  // least one round. None when rounds <= 0.
  // REQUIRES: simulators >= 1, after >= 0.
  static std::vector<TroundBlock> Shrinking(int32_t rounds, int64_t after, int32_t simulators);
  static constexpr int32_t kShare = TroundClaims::kShare;

  // The part of `placements` (of a run of `warriorCount` warriors, as
  // DrawPlacements gives them) that `block` places, and its round count,
  // into battle.Placements and battle.RoundCount. The battle's warriors are
  // filled by the caller.
  static void Fill(TSimulatorBattle& battle, const std::vector<int32_t>& placements, int32_t warriorCount,
                   TroundBlock block);

  // total += part, side by side: points, wins, losses, ties, counters,
  // detailed scores, rounds and instructions; total's Index stays. A total
  // without sides takes part's warriors and sides as they are.
  // REQUIRES: both results are of the same battle (the same sides).
  static void Add(TpairingResult& total, const TpairingResult& part);
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TROUNDSPREAD_VERSION_001_H_
