// The rounds of one battle handed out to the simulators that share it, in
// blocks of consecutive rounds that shrink as the rounds left do.
//
// Each simulator claims its next block when it has played the one before,
// so a fast simulator plays more blocks than a slow one, and all of them
// run out of work within about one short block of each other, without
// anyone handing the blocks out. A block holds about 1/(kShare *
// simulators) of the rounds not yet claimed, here and in the `after`
// rounds of the battles that the same simulators play after this one (at
// least one round): from about kShare * simulators * (1 + ln(rounds /
// (kShare * simulators))) blocks in all, in the order of the rounds.
//
// A claim is one compare-and-swap on a counter of the rounds claimed; the
// counter of the rounds played is raised once a block. Any thread may use
// it; it neither allocates nor blocks.
#ifndef VELDERAN_CORE_UNIT_TROUNDCLAIMS_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TROUNDCLAIMS_VERSION_001_H_

#include <atomic>
#include <cstdint>

class TroundClaims {
 public:
  // Rounds First .. First + Rounds - 1 of the battle.
  struct TBlock {
    int32_t First = 0;
    int32_t Rounds = 0;
  };
  // A block claimed while N simulators share the work left W takes a
  // simulator of speed s (1: the others') W / (kShare * N * s), and the
  // others end in about W / N: one at a quarter of their speed (a virtual
  // core whose host is busy) still ends about with them.
  static constexpr int32_t kShare = 4;

  // `rounds` rounds (none when below 1) for `simulators` simulators (at
  // least 1), with `after` rounds after them (at least 0).
  TroundClaims(int32_t rounds, int64_t after, int32_t simulators);
  TroundClaims(const TroundClaims&) = delete;
  TroundClaims& operator=(const TroundClaims&) = delete;

  // The next block not yet claimed; false when none is left.
  bool Claim(TBlock& block);
  // Adds `rounds` to the rounds played (the progress of the battle).
  void Played(int32_t rounds) { PlayedRounds.fetch_add(rounds, std::memory_order_relaxed); }
  // No further block is handed out; blocks claimed already are played.
  void Cancel() { Next.store(Rounds, std::memory_order_relaxed); }

  int32_t PlayedSoFar() const { return PlayedRounds.load(std::memory_order_relaxed); }
  const int32_t Rounds;

 private:
  const int64_t After;
  const int64_t Share;
  // Apart from the constant fields and from each other: the counters are
  // written by every simulator.
  alignas(64) std::atomic<int32_t> Next{0};
  alignas(64) std::atomic<int32_t> PlayedRounds{0};
};

#endif  // VELDERAN_CORE_UNIT_TROUNDCLAIMS_VERSION_001_H_
