/*
 * Checks a bounded first-in, first-out queue of int16_t: what it drops, how its indices wrap, and
 * what clearing and resizing keep.
 */
#include "core/unit_TSimulatorProcessQueue_version_001.h"

#include <gtest/gtest.h>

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
  // Three pushes and three pops at capacity 3 have wrapped both indices to 0, so 9 lands in slot
  // 0.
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
  // The queue has no capacity yet, so this push is dropped and the pop finds nothing.
  queue.Push(1);
  int16_t a;
  EXPECT_FALSE(queue.Pop(a));
  queue.SetCapacity(2);
  queue.Push(4);
  queue.SetCapacity(5);
  EXPECT_EQ(queue.ProcessCount, 1);
  EXPECT_EQ(queue.WriteIndex, 1);
  EXPECT_EQ(queue.Items[0], 4);
  EXPECT_EQ(queue.Items[4], 0);
}

}  // namespace
