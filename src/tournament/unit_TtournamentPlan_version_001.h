// Which pairings a tournament plays, in which order, with which placement
// seed, and which of them one shard plays.
//
//   round robin  every unordered pair (i, j), i < j, in the order of a duel
//                battle: (0,1), (0,2), ..., (1,2), ...; i is placed and moves
//                first
//   benchmark    every entrant e against every opponent o, entrant first,
//                entrants in order, then opponents in order; warriors are
//                numbered entrants first, then opponents
//   multi        one pairing of all warriors
//
// Pairing k draws its placements from a generator seeded with
// PairingSeed(S, k), so its battle is the same whoever plays it and when.
// Stateless; any thread may use it.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPLAN_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPLAN_VERSION_001_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tournament/unit_TtournamentResult_version_001.h"

struct Tpairing {
  int64_t Index = 0;
  std::vector<int32_t> Warriors;  // in battle order
};

class TtournamentPlan {
 public:
  // Number of pairings of the whole tournament.
  static int64_t PairingCount(TtournamentKind kind, int64_t entrants, int64_t opponents);
  // The pairings whose index is ≡ shardIndex (mod shardCount), in index
  // order. REQUIRES: 0 <= shardIndex < shardCount.
  static std::vector<Tpairing> Pairings(TtournamentKind kind, int32_t entrants, int32_t opponents,
                                        int32_t shardIndex = 0, int32_t shardCount = 1);
  // The index of the pairing whose battle order is `warriors`, or -1 when
  // no pairing of this tournament has them. Constant time for duels.
  static int64_t PairingIndexOf(TtournamentKind kind, int64_t entrants, int64_t opponents,
                                const std::vector<int32_t>& warriors);
  // The placement seed of pairing `index` of the tournament seeded `seed`.
  static uint64_t PairingSeed(uint64_t seed, int64_t index);
  // Reads "I/N" with 0 <= I < N; false with a one-line `error` otherwise.
  static bool ParseShard(const std::string& text, int32_t& index, int32_t& count, std::string& error);
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPLAN_VERSION_001_H_
