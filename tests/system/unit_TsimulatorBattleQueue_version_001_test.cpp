/*
 * Runs pointers to battles through a bounded ring queue, first on one thread and then between a
 * producer and a consumer. Put needs a free slot and Take a filled one; each gives up with false
 * after its time-out. A queue built with false starts empty and carries the test's own battles,
 * while one built with true starts full of battles it made itself.
 */
#include "system/unit_TsimulatorBattleQueue_version_001.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "core/unit_Exception_version_001.h"

namespace {

// Short time-outs keep the suite fast; the logic does not depend on the value.
constexpr int32_t kShortMs = 20;

TEST(SystemBattleQueue, NonOwningQueueKeepsOrderAndCapacity) {
  TSimulatorBattle battles[4];
  TsimulatorBattleQueue queue(3, false);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(queue.Put(&battles[i], 1000));
  EXPECT_FALSE(queue.Put(&battles[3], kShortMs));
  TSimulatorBattle* taken = nullptr;
  ASSERT_TRUE(queue.Take(taken, 1000));
  EXPECT_EQ(taken, &battles[0]);
  EXPECT_TRUE(queue.Put(&battles[3], 1000));  // wraps to slot 0
  for (int i : {1, 2, 3}) {
    ASSERT_TRUE(queue.Take(taken, 1000));
    EXPECT_EQ(taken, &battles[i]);
  }
  // Four puts and four takes have gone through three slots, so both indices stand at 4 mod 3 = 1.
  EXPECT_EQ(queue.ReadIndex, 1);
  EXPECT_EQ(queue.WriteIndex, 1);
  taken = &battles[0];
  EXPECT_FALSE(queue.Take(taken, kShortMs));
  EXPECT_EQ(taken, &battles[0]);  // untouched on time-out
  // The calls that timed out must not use up a slot: the queue is empty here, so 0 filled and 3
  // free.
  EXPECT_EQ(queue.FilledSlots->Count() + queue.FreeSlots->Count(), 3);
}

TEST(SystemBattleQueue, IndicesReturnToZeroAfterAFullCycle) {
  TSimulatorBattle battle;
  TsimulatorBattleQueue queue(2, false);
  TSimulatorBattle* taken;
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(queue.Put(&battle, 1000));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(queue.Take(taken, 1000));
  EXPECT_EQ(queue.ReadIndex, 0);
  EXPECT_EQ(queue.WriteIndex, 0);
}

TEST(SystemBattleQueue, OwningQueueStartsFullOfDistinctBattles) {
  TsimulatorBattleQueue queue(100, true);
  TSimulatorBattle outsider;
  EXPECT_FALSE(queue.Put(&outsider, kShortMs));  // full
  std::set<TSimulatorBattle*> seen;
  std::vector<TSimulatorBattle*> order;
  TSimulatorBattle* taken = nullptr;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(queue.Take(taken, 1000));
    // Take leaves the pointer in its slot, so the slot can still be compared after the battle has
    // left.
    EXPECT_EQ(taken, queue.Battles[static_cast<size_t>(i)]);
    EXPECT_EQ(taken->Count, 0);
    seen.insert(taken);
    order.push_back(taken);
  }
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_FALSE(queue.Take(taken, kShortMs));
  // A battle put back lands in the emptied slot 0 and comes out first again.
  ASSERT_TRUE(queue.Put(order[5], 1000));
  ASSERT_TRUE(queue.Take(taken, 1000));
  EXPECT_EQ(taken, order[5]);
}

TEST(SystemBattleQueue, CapacityZeroIsRefused) {
  EXPECT_THROW(TsimulatorBattleQueue(0, false), Exception);
}

// With 2000 battles and 8 slots both threads have to wait for each other and the ring wraps many
// times. One producer and one consumer make the order certain, so each position is compared, which
// also shows a lost or doubled battle.
TEST(SystemBattleQueue, ConcurrentPutsAndTakesLoseNothing) {
  constexpr int kItems = 2000;
  std::vector<TSimulatorBattle> battles(kItems);
  TsimulatorBattleQueue queue(8, false);
  std::thread producer([&] {
    for (auto& battle : battles)
      while (!queue.Put(&battle, 1000)) {
      }
  });
  std::vector<TSimulatorBattle*> received;
  TSimulatorBattle* taken;
  while (received.size() < kItems)
    if (queue.Take(taken, 1000)) received.push_back(taken);
  producer.join();
  for (int i = 0; i < kItems; ++i) EXPECT_EQ(received[static_cast<size_t>(i)], &battles[static_cast<size_t>(i)]);
}

}  // namespace
