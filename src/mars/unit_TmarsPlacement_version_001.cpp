#include "mars/unit_TmarsPlacement_version_001.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The counters of conflicting draws: redraws of one warrior before the
// placing goes back, and goings back before it gives up.
constexpr int32_t kRedraws = 20;
constexpr int32_t kBacktracks = 4;

// The positions of warriors 2 .. N (indices 1 .. N-1 of `positions`) for
// one round of more than two warriors.
void PlaceMany(const TmarsPlacementSettings& settings, int32_t& seed, int32_t* positions) {
  const int32_t n = settings.Warriors;
  const int32_t d = settings.Distance;
  const int32_t room = settings.CoreSize - 2 * d + 1;
  int32_t redraws = kRedraws;
  int32_t backtracks = kBacktracks;
  bool failed = false;
  for (int32_t k = 1; k < n;) {
    seed = MarsNextSeed(seed);
    positions[k] = d + seed % room;
    int32_t conflict = -1;
    for (int32_t j = 1; j < k; ++j) {
      if (std::abs(positions[k] - positions[j]) < d) {
        conflict = j;
        break;
      }
    }
    if (conflict < 0) {
      ++k;
    } else if (backtracks == 0) {
      failed = true;
      break;
    } else if (redraws == 0) {
      k = conflict;
      --backtracks;
      redraws = kRedraws;
    } else {
      --redraws;
    }
  }
  if (!failed) return;
  // A spread: N - 1 sorted draws in the room left over, each pushed d
  // further than the one before, then shuffled by swaps.
  const int32_t spread = settings.CoreSize - d * n + 1;
  std::vector<int32_t> sorted;
  for (int32_t k = 1; k < n; ++k) {
    seed = MarsNextSeed(seed);
    const int32_t r = seed % spread;
    sorted.insert(std::lower_bound(sorted.begin(), sorted.end(), r), r);
  }
  for (int32_t k = 1; k < n; ++k) positions[k] = sorted[static_cast<size_t>(k - 1)] + d * k;
  for (int32_t i = 1; i < n; ++i) {
    seed = MarsNextSeed(seed);
    std::swap(positions[i], positions[i + seed % (n - i)]);
  }
}

}  // namespace

int32_t MarsNextSeed(int32_t seed) {
  const int32_t t = 16807 * (seed % 127773) - 2836 * (seed / 127773);
  return t < 0 ? t + 2147483647 : t;
}

TmarsPlacer::TmarsPlacer(const TmarsPlacementSettings& settings, int32_t seed) : Settings(settings), Seed(seed) {
  if (settings.Permutations) {
    const int32_t room = settings.CoreSize - 2 * settings.Distance + 1;
    Combinations.resize(2 * static_cast<size_t>(room));
    for (size_t c = 0; c < Combinations.size(); ++c) Combinations[c] = static_cast<int32_t>(c);
  }
}

void TmarsPlacer::Draw(int32_t round, int32_t* positions, int32_t& firstMover) {
  const int32_t n = Settings.Warriors;
  const int32_t d = Settings.Distance;
  const int32_t room = Settings.CoreSize - 2 * d + 1;
  std::fill(positions, positions + n, 0);
  if (Settings.Permutations) {
    // Without repetition: the entry drawn is replaced by the last one. Past
    // every combination (more rounds than them), the series starts again.
    if (Combinations.empty()) *this = TmarsPlacer(Settings, Seed);
    const size_t at = static_cast<size_t>(Seed % static_cast<int32_t>(Combinations.size()));
    const int32_t combination = Combinations[at];
    Combinations[at] = Combinations.back();
    Combinations.pop_back();
    Seed = MarsNextSeed(Seed);
    positions[1] = d + combination / 2;
    firstMover = combination % 2;
    return;
  }
  firstMover = round % n;
  if (n == 2) {
    positions[1] = d + Seed % room;
    Seed = MarsNextSeed(Seed);
  } else if (n > 2) {
    PlaceMany(Settings, Seed, positions);
  }
}

TmarsPlan DrawMarsRounds(TmarsPlacer& placer, int32_t warriors, int32_t first, int32_t count) {
  TmarsPlan plan;
  plan.Warriors = warriors;
  plan.FirstRound = first;
  plan.Positions.assign(static_cast<size_t>(count) * static_cast<size_t>(warriors), 0);
  plan.FirstMover.assign(static_cast<size_t>(count), 0);
  for (int32_t r = 0; r < count; ++r)
    placer.Draw(first + r, plan.Positions.data() + static_cast<size_t>(r) * static_cast<size_t>(warriors),
                plan.FirstMover[static_cast<size_t>(r)]);
  return plan;
}

TmarsPlan DrawMarsPlan(const TmarsPlacementSettings& settings, int32_t seed) {
  TmarsPlacer placer(settings, seed);
  return DrawMarsRounds(placer, settings.Warriors, 0, settings.Rounds);
}
