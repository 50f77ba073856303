// Blocks of rounds claimed by several threads at once: every round exactly
// once, none after a cancel (these tests also run under ThreadSanitizer).
#include "core/unit_TroundClaims_version_001.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(RoundClaims, ThreadsClaimingAtOnceGetEveryRoundExactlyOnce) {
  struct TCase {
    int32_t Rounds, Simulators, Threads;
  };
  const TCase cases[] = {{2000, 15, 15}, {7, 15, 15}, {1, 4, 4}, {10000, 8, 3}, {0, 5, 5}, {-4, 2, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rounds) + " rounds, " + std::to_string(c.Threads) + " threads");
    TroundClaims claims(c.Rounds, 0, c.Simulators);
    std::vector<std::vector<TroundClaims::TBlock>> taken(static_cast<size_t>(c.Threads));
    {
      std::vector<std::jthread> threads;
      for (auto& mine : taken)
        threads.emplace_back([&claims, &mine] {
          for (TroundClaims::TBlock block; claims.Claim(block);) {
            mine.push_back(block);
            claims.Played(block.Rounds);
          }
        });
    }
    std::vector<int> times(static_cast<size_t>(std::max(c.Rounds, 0)), 0);
    for (const auto& mine : taken) {
      for (size_t b = 0; b < mine.size(); ++b) {
        ASSERT_GE(mine[b].Rounds, 1);
        // Each thread's blocks come in the order of the rounds.
        if (b > 0) {
          EXPECT_GT(mine[b].First, mine[b - 1].First);
        }
        for (int32_t r = mine[b].First; r < mine[b].First + mine[b].Rounds; ++r) ++times.at(static_cast<size_t>(r));
      }
    }
    for (int n : times) EXPECT_EQ(n, 1);
    EXPECT_EQ(claims.PlayedSoFar(), std::max(c.Rounds, 0));
    TroundClaims::TBlock block;
    EXPECT_FALSE(claims.Claim(block));
  }
}

TEST(RoundClaims, ACancelEndsTheClaims) {
  TroundClaims claims(100, 0, 2);
  TroundClaims::TBlock block;
  ASSERT_TRUE(claims.Claim(block));
  EXPECT_EQ(block.First, 0);
  EXPECT_EQ(block.Rounds, 13);  // an eighth of what is left, rounded up: 4 shares for each of 2 simulators
  claims.Cancel();
  EXPECT_FALSE(claims.Claim(block));
}

}  // namespace
