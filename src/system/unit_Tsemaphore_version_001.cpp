#include "system/unit_Tsemaphore_version_001.h"

#include <chrono>

#include "core/unit_Exception_version_001.h"

const char* const kSemaphoreCreateFailed = "Tsemaphore.Create CreateSemaphore failed.";

Tsemaphore::Tsemaphore(int32_t initialCount, int32_t maximumCount)
    : CurrentCount(initialCount), MaximumCount(maximumCount) {
  if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount)
    throw Exception(kSemaphoreCreateFailed);
}

bool Tsemaphore::Wait(int32_t milliseconds) {
  std::unique_lock<std::mutex> lock(Mutex);
  if (!Available.wait_for(lock, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                          [this] { return CurrentCount > 0; }))
    return false;
  --CurrentCount;
  return true;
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
