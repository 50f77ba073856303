/*
 * Checks that a cleared battle keeps its warrior objects and hands them out again in the same
 * order, with their old name and queue capacity. Count says how many are in use, while Warriors
 * keeps its full length.
 */
#include "core/unit_TsimulatorBattle_version_001.h"

#include <gtest/gtest.h>

#include "config/unit_TsimulatorSettings_version_001.h"

namespace {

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

  settings.MaxProcesses = 9;  // not applied to reused warriors
  // Sets Count back to 0 without freeing the warriors, so the pointers in first stay valid for the
  // comparisons below.
  battle.Clear();
  EXPECT_EQ(battle.Count, 0);
  EXPECT_EQ(battle.AddWarrior(settings), first[0]);
  EXPECT_EQ(battle.AddWarrior(settings), first[1]);
  EXPECT_EQ(first[0]->Name, "kept");
  EXPECT_EQ(first[0]->ProcessQueue.Capacity, 7);
  EXPECT_EQ(battle.Warriors.size(), 3u);

  battle.ResetWarriors();  // the third warrior is beyond Count and untouched
  EXPECT_EQ(first[2]->Score, 42);
}

}  // namespace
