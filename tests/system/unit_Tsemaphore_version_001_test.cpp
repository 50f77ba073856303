/*
 * Exercises a counting semaphore from one thread and then between two, checking the answer of each
 * call and, in the first test, the count itself. The two-thread tests join the waiter before
 * reading what it wrote, so its plain result variables need no lock. They hold whether the waiter
 * blocks before or after the main thread acts.
 */
#include "system/unit_Tsemaphore_version_001.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/unit_Exception_version_001.h"

namespace {

// Short time-outs keep the suite fast; the logic does not depend on the value.
constexpr int32_t kShortMs = 20;

TEST(SystemSemaphore, CountsMaximumAndRefusals) {
  Tsemaphore semaphore(1, 2);
  EXPECT_TRUE(semaphore.Wait(0));
  EXPECT_FALSE(semaphore.Wait(kShortMs));
  EXPECT_TRUE(semaphore.Release(2));
  EXPECT_FALSE(semaphore.Release(1));  // past the maximum: refused, count unchanged
  EXPECT_EQ(semaphore.Count(), 2);
  // Adding 0 would keep the count at its maximum of 2, so this refusal is about the amount, not
  // the limit.
  EXPECT_FALSE(semaphore.Release(0));
  try {
    Tsemaphore invalid(0, 0);
    FAIL() << "a maximum below 1 must be refused";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Tsemaphore.Create CreateSemaphore failed.");
  }
}

TEST(SystemSemaphore, ReleaseWakesAWaiter) {
  Tsemaphore semaphore(0, 1);
  bool woke = false;
  std::thread waiter([&] { woke = semaphore.Wait(10000); });
  semaphore.Release(1);
  waiter.join();
  EXPECT_TRUE(woke);
}

TEST(SystemSemaphore, CancelEndsAWaitThroughTheCancelNotTheTimeout) {
  Tsemaphore semaphore(0, 1);
  std::atomic<bool> cancel{false};
  TWaitResult result = TWaitResult::Signalled;
  std::thread waiter([&] { result = semaphore.WaitUnless(600000, &cancel); });
  // The flag is set before the wake, so a woken waiter finds it set instead of going back to sleep
  // for the ten minutes.
  cancel.store(true);
  semaphore.WakeWaiters();
  waiter.join();
  EXPECT_EQ(result, TWaitResult::Cancelled);
  EXPECT_EQ(semaphore.WaitUnless(0, nullptr), TWaitResult::TimedOut);
}

TEST(SystemSemaphore, AnAvailableCountWinsOverACancel) {
  Tsemaphore semaphore(1, 1);
  std::atomic<bool> cancel{true};
  EXPECT_EQ(semaphore.WaitUnless(1000, &cancel), TWaitResult::Signalled);
  EXPECT_EQ(semaphore.WaitUnless(1000, &cancel), TWaitResult::Cancelled);
}

}  // namespace
