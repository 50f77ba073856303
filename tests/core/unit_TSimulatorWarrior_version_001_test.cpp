/*
 * Checks which results a warrior's reset clears, that being alive depends on having a queued
 * process, and that clearing the p-space zeroes its cells but keeps their number.
 */
#include "core/unit_TSimulatorWarrior_version_001.h"

#include <gtest/gtest.h>

namespace {

TEST(TSimulatorWarrior, ResetAndAliveAndPSpace) {
  TSimulatorWarrior warrior;
  // Sizes the bit sets, so that position 2 exists when it is set below.
  warrior.Statistics.SetCoreSize(10);
  warrior.Score = 5;
  warrior.Statistics.EnemyProcessesKilled = 3;
  warrior.Statistics.DetailedScore = 300;
  warrior.Statistics.PositionsOwned.Set(2);
  // Zeroes the score and the kill counter, but leaves the detailed score and the ownership bits.
  warrior.Reset();
  EXPECT_EQ(warrior.Score, 0);
  EXPECT_EQ(warrior.Statistics.EnemyProcessesKilled, 0);
  EXPECT_EQ(warrior.Statistics.DetailedScore, 300);
  EXPECT_TRUE(warrior.Statistics.PositionsOwned.Test(2));

  warrior.ProcessQueue.SetCapacity(2);
  EXPECT_FALSE(warrior.IsAlive());
  warrior.ProcessQueue.Push(1);
  EXPECT_TRUE(warrior.IsAlive());
  int16_t pc;
  ASSERT_TRUE(warrior.ProcessQueue.Pop(pc));
  EXPECT_FALSE(warrior.IsAlive());

  warrior.PSpace = {1, 2, 3};
  warrior.ClearPSpace();
  EXPECT_EQ(warrior.PSpace, (TPSpaceArray{0, 0, 0}));
}

}  // namespace
