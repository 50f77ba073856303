/*
 * Drives battles round the three queues of a battle system: a test takes one from FreeBattles,
 * puts it in PendingBattles, and a started simulator thread moves it to FinishedBattles. Calls
 * before Start show the idle state, and sizes requested before Start are checked after it. Takes
 * with a zero time-out probe for an empty queue without waiting.
 */
#include "system/unit_TSimulatorBattleSystem_version_001.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"

namespace {

constexpr int32_t kWaitMs = 10000;  // generous: only a fault makes a test wait this long

class SystemBattleSystem : public ::testing::Test {
 protected:
  TSimulatorBattle* TakeFree() {
    TSimulatorBattle* battle = nullptr;
    EXPECT_TRUE(System.FreeBattles->Take(battle, kWaitMs));
    return battle;
  }

  // Has to stay above System, whose constructor receives it: members are built in this order and
  // destroyed in reverse, so the settings outlive the system.
  TsimulatorSettings Settings;
  TSimulatorBattleSystem System{Settings};
};

TEST_F(SystemBattleSystem, ConstructionCreatesQueuesAndOneIdleSimulator) {
  std::set<TSimulatorBattle*> battles;
  // The set drops repeated pointers, so a size of 100 proves the battles distinct, and the failing
  // take below proves there is no 101st.
  for (int i = 0; i < 100; ++i) battles.insert(TakeFree());
  EXPECT_EQ(battles.size(), 100u);
  TSimulatorBattle* none = nullptr;
  EXPECT_FALSE(System.FreeBattles->Take(none, 0));
  EXPECT_FALSE(System.PendingBattles->Take(none, 0));
  EXPECT_FALSE(System.FinishedBattles->Take(none, 0));
  ASSERT_EQ(System.Simulators.size(), 1u);
  EXPECT_FALSE(System.Simulators[0]->StartEvent->IsSet());
}

TEST_F(SystemBattleSystem, PendingBattleRunsOnlyAfterStart) {
  TSimulatorBattle* battle = TakeFree();
  battle->Clear();
  ASSERT_TRUE(System.PendingBattles->Put(battle, kWaitMs));
  // Gives a worker that wrongly runs before Start time to finish the battle, which the zero
  // time-out take below would then find.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  TSimulatorBattle* finished = nullptr;
  EXPECT_FALSE(System.FinishedBattles->Take(finished, 0));
  TSimulator* simulator = System.Simulators[0].get();
  System.Start();
  EXPECT_EQ(System.Simulators[0].get(), simulator);  // unchanged sizes: nothing re-created
  ASSERT_TRUE(System.FinishedBattles->Take(finished, kWaitMs));
  EXPECT_EQ(finished, battle);
  EXPECT_FALSE(finished->Failed);
  EXPECT_TRUE(simulator->DoneEvent->WaitFor(kWaitMs));

  // A second battle sets the done event again.
  ASSERT_TRUE(System.PendingBattles->Put(battle, kWaitMs));
  ASSERT_TRUE(System.FinishedBattles->Take(finished, kWaitMs));
  EXPECT_TRUE(simulator->DoneEvent->WaitFor(kWaitMs));
}

TEST_F(SystemBattleSystem, RequestedSimulatorCountAppliesAtStart) {
  System.RequestedSimulatorCount = 3;
  System.Start();
  ASSERT_EQ(System.Simulators.size(), 3u);
  EXPECT_EQ(System.SimulatorCount, 3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(System.PendingBattles->Put(TakeFree(), kWaitMs));
  TSimulatorBattle* finished;
  // Only the number of finished battles is checked, because three simulators may finish in any
  // order.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(System.FinishedBattles->Take(finished, kWaitMs));
}

TEST_F(SystemBattleSystem, RequestedQueueCapacityAppliesAtStart) {
  System.RequestedQueueCapacity = 5;
  System.Start();
  EXPECT_EQ(System.QueueCapacity, 5);
  // Five takes succeed and a sixth fails at once, so the free queue was refilled to the new
  // capacity, not just relabelled.
  for (int i = 0; i < 5; ++i) TakeFree();
  TSimulatorBattle* none;
  EXPECT_FALSE(System.FreeBattles->Take(none, 0));
}

TEST(SystemBattleSystemTeardown, DestroyWithAndWithoutStart) {
  TsimulatorSettings settings;
  { TSimulatorBattleSystem idle(settings); }
  {
    TSimulatorBattleSystem started(settings);
    started.Start();
    TSimulatorBattle* battle;
    ASSERT_TRUE(started.FreeBattles->Take(battle, kWaitMs));  // freed with the queue
  }
  SUCCEED();
}

TEST(SystemSimulatorWorker, StopEndsTheBodyWhileItWaitsForABattle) {
  TsimulatorSettings settings;
  TSimulatorBattleSystem system(settings);
  system.Start();
  TSimulator& simulator = *system.Simulators[0];
  simulator.Stop();
  // Nothing is pending, so without the Stop above this wait would have no battle to end it. The
  // system's destructor then meets a worker that has already ended.
  simulator.WaitFor();
  EXPECT_TRUE(simulator.Finished());
  EXPECT_TRUE(simulator.FatalErrorMessage().empty());
}

}  // namespace
