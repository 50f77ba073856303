/*
 * Checks the per-warrior counters, the weighted score computed from them, and the position bit
 * sets that decide when a counter goes up. The score changes only when it is computed, and
 * counters and bit sets are cleared separately, which lets totals run across rounds.
 */
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"

#include <gtest/gtest.h>

namespace {

TEST(TSimulatorWarriorStatistics, WeightsAndDetailedScore) {
  TSimulatorWarriorStatistics statistics;
  // With every counter at 1, the score is the plain sum of the weights, 250.
  for (int k = 0; k < kStatisticsCounterCount; ++k) statistics.Counter(k) = 1;
  statistics.ComputeDetailedScore();
  EXPECT_EQ(statistics.DetailedScore, 250);

  statistics.ClearCounters();
  EXPECT_EQ(statistics.DetailedScore, 250);  // kept until the next computation
  // A thousand spawned processes alone give 0, which also shows that the old 250 is replaced and
  // not added to.
  statistics.FriendlyProcessesSpawned = 1000;
  statistics.ComputeDetailedScore();
  EXPECT_EQ(statistics.DetailedScore, 0);

  statistics.ClearCounters();
  statistics.UniqueCorePositionsBombed = 3;
  statistics.EnemyProcessesKilled = 2;
  statistics.ComputeDetailedScore();
  EXPECT_EQ(statistics.DetailedScore, 350);
}

TEST(TSimulatorWarriorStatistics, CounterIndexFollowsThePrintedOrder) {
  TSimulatorWarriorStatistics statistics;
  // Each value is the expected index plus one, so a field that moved would show up. The labels use
  // the same indices and must move with their fields.
  statistics.UniqueCorePositionsOwned = 1;
  statistics.UniqueCorePositionsExternalDecisions = 9;
  statistics.FriendlyProcessesSpawned = 10;
  statistics.EnemyPositionsDecisions = 17;
  EXPECT_EQ(statistics.Counter(0), 1);
  EXPECT_EQ(statistics.Counter(8), 9);
  EXPECT_EQ(statistics.Counter(9), 10);
  EXPECT_EQ(statistics.Counter(16), 17);
  EXPECT_STREQ(StatisticsCounterLabels[8], "UniqueCorePositionsExternalDecisions: ");
  EXPECT_STREQ(StatisticsCounterLabels[16], "EnemyPositionsDecisions-->: ");
}

TEST(TSimulatorWarriorStatistics, RecordCountsOnlyNewBitsAcrossRounds) {
  TSimulatorWarriorStatistics statistics;
  statistics.SetCoreSize(8000);
  EXPECT_EQ(statistics.PositionsOwned.Size(), 8000);
  EXPECT_EQ(statistics.CurrentOwners.Size(), 8000);
  TSimulatorWarriorStatistics::Record(statistics.PositionsBombed, statistics.UniqueCorePositionsBombed, 7999);
  // The bit for 7999, the last position of this core, is already set, so the counter stays at 1.
  TSimulatorWarriorStatistics::Record(statistics.PositionsBombed, statistics.UniqueCorePositionsBombed, 7999);
  EXPECT_EQ(statistics.UniqueCorePositionsBombed, 1);
  statistics.CurrentOwners.Set(5);
  // Clears the bits but not the counters, so the same position counts once more in the next round.
  statistics.ClearBitSets();  // next round
  EXPECT_FALSE(statistics.CurrentOwners.Test(5));
  EXPECT_EQ(statistics.UniqueCorePositionsBombed, 1);
  TSimulatorWarriorStatistics::Record(statistics.PositionsBombed, statistics.UniqueCorePositionsBombed, 7999);
  EXPECT_EQ(statistics.UniqueCorePositionsBombed, 2);
}

}  // namespace
