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

// The pairings of one shard in index order, one at a time, as Pairings
// lists them, without holding them: a round robin of many warriors has
// more pairings than fit in memory. Copyable; a copy goes on from where
// the original is.
class TpairingCursor {
 public:
  // REQUIRES: 0 <= shardIndex < shardCount.
  TpairingCursor(TtournamentKind kind, int32_t entrants, int32_t opponents, int32_t shardIndex = 0,
                 int32_t shardCount = 1);
  // The next pairing of the shard, or false when there is none left.
  bool Next(Tpairing& pairing);
  // The shard's pairings, all of them (not only those left).
  int64_t Count() const { return ShardPairings; }

 private:
  TtournamentKind Kind;
  int32_t Entrants, Opponents;
  int32_t ShardCount;
  int64_t Index;  // the next pairing's index
  int64_t Total;  // of the whole tournament
  int64_t ShardPairings;
  int32_t First = 0, Second = 0;  // the warriors of pairing Index, in a duel tournament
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
