// One round of one pairing of a tournament played again, exactly as the
// tournament played it, and recorded cycle by cycle (engine's
// TroundRecorder); and the record as JSON lines for scripts.
//
// A pairing's battle depends only on the settings, the warriors in battle
// order and the pairing's placement seed (TtournamentPlan::PairingSeed), so
// playing its rounds 0 .. R on a simulator of its own gives round R as the
// tournament saw it: the same placements, and the same p-space left by the
// rounds before. Round R is played in the full engine with the recorder
// watching; the rounds before it in the engine's usual loops.
//
// Stateless; any thread may use it.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTREPLAY_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTREPLAY_VERSION_001_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "engine/unit_TroundRecorder_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"

// A recorded round and what names it.
struct TreplayedRound {
  uint64_t Seed = 0;
  int64_t Pairing = 0;
  int32_t Round = 0;
  int32_t MaxRounds = 0;
  std::vector<int32_t> Warriors;   // tournament indexes, in battle order
  std::vector<std::string> Names;  // in battle order
  TroundRecord Record;
};

class TtournamentReplay {
 public:
  // Plays round `round` (0-based) of pairing `pairing` of the tournament of
  // `warriors` (entrants first, then opponents, as loaded) of kind `kind`
  // seeded `seed`, and records it. Throws Exception with a one-line message
  // when the pairing or round does not exist or the battle fails.
  // REQUIRES: the settings' instruction set is the tournament's.
  static TreplayedRound Play(const TsimulatorSettings& settings, const std::vector<TtournamentWarrior>& warriors,
                             TtournamentKind kind, int32_t entrants, uint64_t seed, int64_t pairing, int32_t round);

  // The record as JSON lines (docs/replay.md): a "round" line, one "cycle"
  // line per cycle played, an "end" line.
  static void WriteTrace(const TreplayedRound& replay, std::ostream& out);

  // A cell as Redcode text, "MOV.I $0, $1", its numbers from -CoreSize/2
  // up (an opcode outside the instruction set as "OP#n", a modifier past .I
  // as ".Mn").
  static std::string CellText(const Tinstruction& cell, int32_t coreSize);
  // The name of counter k (0 .. 16), "UniqueCorePositionsOwned", ...
  static std::string CounterName(int k);
  // How the round ended, in words: who died in which cycle on whose code,
  // who survived.
  static std::string EndText(const TreplayedRound& replay);
  // The five sets of every warrior at the end of the round, as the
  // tournament keeps them in a core map: owned now, executed, bombed,
  // stunned, spawned (Pairing from the replay).
  static TcoreMap EndCoreMap(const TreplayedRound& replay);
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTREPLAY_VERSION_001_H_
