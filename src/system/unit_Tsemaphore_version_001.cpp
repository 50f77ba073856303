#include "system/unit_Tsemaphore_version_001.h"

#include <chrono>

#include "core/unit_Exception_version_001.h"

const char* const kSemaphoreCreateFailed = "Tsemaphore.Create CreateSemaphore failed.";

Tsemaphore::Tsemaphore(int32_t initialCount, int32_t maximumCount)
    : CurrentCount(initialCount), MaximumCount(maximumCount) {
  if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount)
    throw Exception(kSemaphoreCreateFailed);
}

TWaitResult Tsemaphore::WaitUnless(int32_t milliseconds, const std::atomic<bool>* cancel) {
  auto cancelled = [cancel] { return cancel != nullptr && cancel->load(std::memory_order_acquire); };
  std::unique_lock<std::mutex> lock(Mutex);
  (void)Available.wait_for(lock, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                     [&] { return CurrentCount > 0 || cancelled(); });
  // A count that is there is taken even when cancelled: a stopping worker
  // still posts the battle it has run when the queue has room.
  if (CurrentCount > 0) {
    --CurrentCount;
    return TWaitResult::Signalled;
  }
  return cancelled() ? TWaitResult::Cancelled : TWaitResult::TimedOut;
}

void Tsemaphore::WakeWaiters() {
  // Taking the lock orders the waker's flag store before any waiter's next
  // look at it, so no wake-up is lost.
  { std::lock_guard<std::mutex> lock(Mutex); }
  Available.notify_all();
}

bool Tsemaphore::Release(int32_t n) {
  {
    std::lock_guard<std::mutex> lock(Mutex);
    if (n < 1 || n > MaximumCount - CurrentCount) return false;
    CurrentCount += n;
  }
  if (n == 1)
    Available.notify_one();
  else
    Available.notify_all();
  return true;
}

int32_t Tsemaphore::Count() {
  std::lock_guard<std::mutex> lock(Mutex);
  return CurrentCount;
}
