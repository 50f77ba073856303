// The blocking discipline of a bounded queue, without storage: a lock and two
// counting semaphores. A putter claims a free slot (FreeSlots), a taker a
// stored item (FilledSlots); the slot is then written or read under Lock,
// which Begin* leaves held and End* releases before signalling the other
// semaphore. At rest FilledSlots + FreeSlots == Capacity.
#ifndef VELDERAN_SYSTEM_UNIT_TBLOCKINGQUEUE_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TBLOCKINGQUEUE_VERSION_001_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "system/unit_Tsemaphore_version_001.h"

class TBlockingQueue {
 public:
  // Throws Exception(kSemaphoreCreateFailed) when capacity < 1.
  explicit TBlockingQueue(int32_t capacity);
  TBlockingQueue(const TBlockingQueue&) = delete;
  TBlockingQueue& operator=(const TBlockingQueue&) = delete;

  // Adds n to FilledSlots; false when refused.
  bool ReleaseFilledSlots(int32_t n);
  // Waits at most `milliseconds` for a free slot; on true Lock is held and
  // EndPut must follow on the same thread. On false nothing changed.
  // A true `cancel` ends the wait at once with false.
  [[nodiscard]] bool BeginPut(int32_t milliseconds, const std::atomic<bool>* cancel = nullptr);
  void EndPut();
  // As BeginPut/EndPut for a stored item.
  [[nodiscard]] bool BeginTake(int32_t milliseconds, const std::atomic<bool>* cancel = nullptr);
  void EndTake();
  // Wakes every putter and taker that waits, so that each re-examines its
  // cancel flag; call after setting that flag.
  void WakeWaiters();

  int32_t Capacity;
  std::mutex Lock;
  std::unique_ptr<Tsemaphore> FilledSlots;
  std::unique_ptr<Tsemaphore> FreeSlots;
};

#endif  // VELDERAN_SYSTEM_UNIT_TBLOCKINGQUEUE_VERSION_001_H_
