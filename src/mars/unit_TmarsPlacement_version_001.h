// Where the warriors stand and who moves first, round by round, as the
// field's standard command line draws it, so that a seed gives the same
// rounds as there.
//
// The generator is Park and Miller's minimal standard (16807 * s mod
// 2^31 - 1, by Schrage's method in signed 32-bit arithmetic). Warrior 1
// always stands at address 0. Two warriors: warrior 2 at d + s mod P
// (P = core size - 2d + 1), then s advances. More warriors: each of 2 .. N
// draws, redrawing on a draw closer than d to one placed before it, and
// after too many conflicts all are placed by a sorted spread with random
// swaps. Permutations: the 2P combinations of warrior 2's position and the
// first mover, drawn without repetition.
//
// Threads: plain data, used on one thread.
#ifndef VELDERAN_MARS_UNIT_TMARSPLACEMENT_VERSION_001_H_
#define VELDERAN_MARS_UNIT_TMARSPLACEMENT_VERSION_001_H_

#include <cstdint>
#include <vector>

// One step of the generator.
int32_t MarsNextSeed(int32_t seed);

// The rounds' placements of a battle: for round r, the warriors' positions
// (Positions[r * Warriors + w]) and the index of the first mover.
struct TmarsPlan {
  int32_t Warriors = 0;
  int32_t FirstRound = 0;  // the battle's index of the plan's first round
  std::vector<int32_t> Positions;
  std::vector<int32_t> FirstMover;
  int32_t Rounds() const { return static_cast<int32_t>(FirstMover.size()); }
};

struct TmarsPlacementSettings {
  int32_t CoreSize = 8000;
  int32_t Distance = 100;
  int32_t Warriors = 2;
  int32_t Rounds = 1;
  bool Permutations = false;
};

// The generator of a battle's rounds, drawn in order from `seed` (F - d
// for -F F, the advanced checksum for -f, else any; for permutations the
// start as the caller made it): each Draw gives the next round.
// REQUIRES: Warriors * Distance <= CoreSize, Distance >= 1, Warriors >= 1.
class TmarsPlacer {
 public:
  TmarsPlacer(const TmarsPlacementSettings& settings, int32_t seed);
  // Round `round`'s positions (Warriors entries; warrior 1's is 0) and the
  // index of its first mover. REQUIRES: rounds drawn in order from 0.
  void Draw(int32_t round, int32_t* positions, int32_t& firstMover);

 private:
  TmarsPlacementSettings Settings;
  int32_t Seed;
  std::vector<int32_t> Combinations;  // -P: the combinations not drawn yet
};

// Rounds first .. first + count - 1 of a battle drawn by `placer` into a
// plan. REQUIRES: the placer has drawn rounds 0 .. first - 1.
TmarsPlan DrawMarsRounds(TmarsPlacer& placer, int32_t warriors, int32_t first, int32_t count);

// Every round of a battle (settings.Rounds) drawn from `seed`.
TmarsPlan DrawMarsPlan(const TmarsPlacementSettings& settings, int32_t seed);

#endif  // VELDERAN_MARS_UNIT_TMARSPLACEMENT_VERSION_001_H_
