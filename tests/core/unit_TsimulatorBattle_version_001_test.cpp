/*
 * Covers the state a battle keeps per warrior: its process queue, P-space, score and statistics.
 * The queue is a ring of fixed capacity whose indices wrap, and a warrior is alive while its queue
 * holds a process. A battle keeps its warrior objects across Clear and hands them out again in the
 * same order, so old contents stay until something overwrites them.
 */
#include "core/unit_TsimulatorBattle_version_001.h"

#include <gtest/gtest.h>

#include "config/unit_TsimulatorSettings_version_001.h"

namespace {

TEST(TSimulatorProcessQueue, WrapAndDropRules) {
  TSimulatorProcessQueue queue;
  queue.SetCapacity(3);
  for (int16_t a : {5, 6, 7, 8}) queue.Push(a);  // 8 is dropped
  EXPECT_EQ(queue.ProcessCount, 3);
  int16_t a = -1;
  for (int16_t expected : {5, 6, 7}) {
    ASSERT_TRUE(queue.Pop(a));
    EXPECT_EQ(a, expected);
  }
  a = -1;
  EXPECT_FALSE(queue.Pop(a));
  EXPECT_EQ(a, -1);
  // Three pushes and three pops at capacity 3 brought both indices back to 0, so this item lands
  // in the first slot.
  queue.Push(9);
  EXPECT_EQ(queue.Items[0], 9);
  EXPECT_EQ(queue.WriteIndex, 1);
  EXPECT_EQ(queue.ReadIndex, 0);
  queue.Clear();
  EXPECT_EQ(queue.Items[0], 0);
  EXPECT_EQ(queue.Capacity, 3);
  EXPECT_EQ(queue.ProcessCount, 0);
}

TEST(TSimulatorProcessQueue, CapacityZeroAndResizeKeepIndices) {
  TSimulatorProcessQueue queue;
  // The capacity is still 0 here, so the push is dropped and the pop finds nothing.
  queue.Push(1);
  int16_t a;
  EXPECT_FALSE(queue.Pop(a));
  queue.SetCapacity(2);
  queue.Push(4);
  // Growing keeps the queued process and both its slot and the write position; the gained slots
  // read 0.
  queue.SetCapacity(5);
  EXPECT_EQ(queue.ProcessCount, 1);
  EXPECT_EQ(queue.WriteIndex, 1);
  EXPECT_EQ(queue.Items[0], 4);
  EXPECT_EQ(queue.Items[4], 0);
}

TEST(TSimulatorBattle, AddWarriorSizesNewWarriorsAndReusesOld) {
  TsimulatorSettings settings;
  settings.MaxProcesses = 7;
  settings.PSpaceSize = 3;
  settings.CoreSize = 100;
  TSimulatorBattle battle;
  TSimulatorWarrior* first[3];
  for (auto& w : first) w = battle.AddWarrior(settings);
  EXPECT_EQ(battle.Count, 3);
  EXPECT_EQ(first[0]->ProcessQueue.Capacity, 7);
  EXPECT_EQ(first[0]->PSpace.size(), 3u);
  EXPECT_EQ(first[0]->Statistics.CoreSize, 100);
  first[0]->Name = "kept";
  first[2]->Score = 42;

  // A reused warrior keeps the queue capacity from its first AddWarrior call, as well as its name,
  // so the caller must set again whatever has to differ.
  settings.MaxProcesses = 9;  // not applied to reused warriors
  battle.Clear();
  EXPECT_EQ(battle.Count, 0);
  EXPECT_EQ(battle.AddWarrior(settings), first[0]);
  EXPECT_EQ(battle.AddWarrior(settings), first[1]);
  EXPECT_EQ(first[0]->Name, "kept");
  EXPECT_EQ(first[0]->ProcessQueue.Capacity, 7);
  EXPECT_EQ(battle.Warriors.size(), 3u);

  // Count is 2 after the two reuses, though three objects still exist.
  battle.ResetWarriors();  // the third warrior is beyond Count and untouched
  EXPECT_EQ(first[2]->Score, 42);
}

TEST(TSimulatorWarrior, ResetAndAliveAndPSpace) {
  TSimulatorWarrior warrior;
  warrior.Statistics.SetCoreSize(10);
  warrior.Score = 5;
  warrior.Statistics.EnemyProcessesKilled = 3;
  warrior.Statistics.DetailedScore = 300;
  warrior.Statistics.PositionsOwned.Set(2);
  // Reset zeroes the score and the counters but leaves DetailedScore and the position bits, which
  // are cleared separately.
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
  // Popping the last process makes the warrior count as dead until one is pushed back, so the
  // moment at which IsAlive is asked matters.
  ASSERT_TRUE(warrior.ProcessQueue.Pop(pc));
  EXPECT_FALSE(warrior.IsAlive());

  warrior.PSpace = {1, 2, 3};
  warrior.ClearPSpace();
  EXPECT_EQ(warrior.PSpace, (TPSpaceArray{0, 0, 0}));
}

}  // namespace
