// A counting semaphore with a maximum count, over a mutex and a condition
// variable. A wait takes 1 from a positive count, at most for a time-out in
// milliseconds; a release adds n and is refused (count unchanged) when the
// count would pass the maximum. Safe from any thread.
#ifndef VELDERAN_SYSTEM_UNIT_TSEMAPHORE_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TSEMAPHORE_VERSION_001_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

enum class TWaitResult { Signalled, TimedOut, Cancelled };

extern const char* const kSemaphoreCreateFailed;  // "Tsemaphore.Create CreateSemaphore failed."

class Tsemaphore {
 public:
  // Throws Exception(kSemaphoreCreateFailed) when maximum < 1 or the initial
  // count is outside 0 .. maximum.
  Tsemaphore(int32_t initialCount, int32_t maximumCount);
  Tsemaphore(const Tsemaphore&) = delete;
  Tsemaphore& operator=(const Tsemaphore&) = delete;

  // Takes 1 from the count, waiting at most `milliseconds`; false on time-out.
  [[nodiscard]] bool Wait(int32_t milliseconds) { return WaitUnless(milliseconds, nullptr) == TWaitResult::Signalled; }
  // As Wait, but also ends (Cancelled, nothing taken) as soon as `cancel` is
  // true while the count is 0. Whoever sets `cancel` calls WakeWaiters after.
  [[nodiscard]] TWaitResult WaitUnless(int32_t milliseconds, const std::atomic<bool>* cancel);
  // Wakes every waiter so that it re-examines its cancel flag.
  void WakeWaiters();
  // Adds n to the count; false (nothing changed) when n < 1 or the count
  // would pass the maximum.
  bool Release(int32_t n);
  // The count at this moment (tests).
  int32_t Count();

 private:
  std::mutex Mutex;
  std::condition_variable Available;
  int32_t CurrentCount;  // guarded by Mutex
  const int32_t MaximumCount;
};

#endif  // VELDERAN_SYSTEM_UNIT_TSEMAPHORE_VERSION_001_H_
