/*
 * Checks start positions from the single generator step up to whole plans. DrawMarsPlan returns
 * one flat list in which warrior w of round r sits at r * Warriors + w, and beside it one first
 * mover per round. The tests index that list by hand, so they depend on this layout as much as on
 * the values.
 */
#include "mars/unit_TmarsPlacement_version_001.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

TEST(TmarsPlacement, TheGeneratorIsTheMinimalStandard) {
  // Park and Miller's check: from 1, the 10000th value is 1043618065.
  int32_t seed = 1;
  for (int i = 0; i < 10000; ++i) seed = MarsNextSeed(seed);
  EXPECT_EQ(seed, 1043618065);
  EXPECT_EQ(MarsNextSeed(1), 16807);
  EXPECT_EQ(MarsNextSeed(2147483646), 2147466840);  // -16807 mod 2^31-1
}

TEST(TmarsPlacement, TwoWarriorsStartAtTheFirstPositionThenFollowTheGenerator) {
  TmarsPlacementSettings settings{.CoreSize = 8000, .Distance = 100, .Warriors = 2, .Rounds = 3};
  // The seed itself places round 0: 100 + 3900 % 7801 = 4000. Each later round steps the generator
  // once. 7801 is 8000 - 2 * 100 + 1, the number of offsets from 100 to 7900.
  const TmarsPlan plan = DrawMarsPlan(settings, 4000 - 100);
  ASSERT_EQ(plan.Rounds(), 3);
  EXPECT_EQ(plan.Positions[0], 0);
  EXPECT_EQ(plan.Positions[1], 4000);
  const int32_t second = MarsNextSeed(3900);
  EXPECT_EQ(plan.Positions[3], 100 + second % 7801);
  EXPECT_EQ(plan.Positions[5], 100 + MarsNextSeed(second) % 7801);
  EXPECT_EQ(plan.FirstMover, (std::vector<int32_t>{0, 1, 0}));
}

TEST(TmarsPlacement, ManyWarriorsKeepTheirDistance) {
  TmarsPlacementSettings settings{.CoreSize = 800, .Distance = 90, .Warriors = 6, .Rounds = 200};
  const TmarsPlan plan = DrawMarsPlan(settings, 77);
  for (int32_t r = 0; r < plan.Rounds(); ++r) {
    const int32_t* p = plan.Positions.data() + r * 6;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(plan.FirstMover[static_cast<size_t>(r)], r % 6);
    for (int a = 1; a < 6; ++a) {
      EXPECT_GE(p[a], 90);
      // The core is a ring, so a warrior too near its end would be close to the one at 0.
      EXPECT_LE(p[a], 800 - 90);
      for (int b = 1; b < a; ++b) EXPECT_GE(std::abs(p[a] - p[b]), 90) << "round " << r;
    }
  }
}

TEST(TmarsPlacement, AFullCoreFallsBackToTheSpread) {
  // Five warriors of distance 100 in 500 cells: random draws keep failing,
  // and the spread leaves no room but the multiples of 100.
  TmarsPlacementSettings settings{.CoreSize = 500, .Distance = 100, .Warriors = 5, .Rounds = 20};
  const TmarsPlan plan = DrawMarsPlan(settings, 1);
  for (int32_t r = 0; r < plan.Rounds(); ++r) {
    std::vector<int32_t> p(plan.Positions.begin() + r * 5, plan.Positions.begin() + r * 5 + 5);
    std::sort(p.begin(), p.end());
    EXPECT_EQ(p, (std::vector<int32_t>{0, 100, 200, 300, 400})) << "round " << r;
  }
}

TEST(TmarsPlacement, PermutationsPlayEveryCombinationOnce) {
  TmarsPlacementSettings settings{.CoreSize = 300, .Distance = 100, .Warriors = 2, .Rounds = 2 * 101,
                                  .Permutations = true};
  const TmarsPlan plan = DrawMarsPlan(settings, 12345);
  std::set<std::pair<int32_t, int32_t>> seen;
  // Offsets 100 to 200 make 101 values, times two first movers is 202 rounds. A set as large as
  // the round count means that no pair came twice.
  for (int32_t r = 0; r < plan.Rounds(); ++r)
    seen.insert({plan.Positions[static_cast<size_t>(r) * 2 + 1], plan.FirstMover[static_cast<size_t>(r)]});
  EXPECT_EQ(seen.size(), 202u);
  EXPECT_EQ(seen.begin()->first, 100);
  EXPECT_EQ(seen.rbegin()->first, 200);
}

}  // namespace
