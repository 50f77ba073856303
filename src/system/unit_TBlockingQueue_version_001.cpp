/*
 * Guards a bounded queue by pairing each semaphore wait with a release of the opposite semaphore,
 * so putters and takers pace each other.
 */
#include "system/unit_TBlockingQueue_version_001.h"

TBlockingQueue::TBlockingQueue(int32_t capacity)
    : Capacity(capacity),
      FilledSlots(std::make_unique<Tsemaphore>(0, capacity)),
      FreeSlots(std::make_unique<Tsemaphore>(capacity, capacity)) {}

bool TBlockingQueue::ReleaseFilledSlots(int32_t n) { return FilledSlots->Release(n); }

bool TBlockingQueue::BeginPut(int32_t milliseconds, const std::atomic<bool>* cancel) {
  // The wait comes before the lock: a putter blocked while holding Lock would keep takers from
  // ever freeing a slot.
  if (FreeSlots->WaitUnless(milliseconds, cancel) != TWaitResult::Signalled) return false;
  Lock.lock();
  return true;
}

void TBlockingQueue::EndPut() {
  Lock.unlock();
  FilledSlots->Release(1);
}

bool TBlockingQueue::BeginTake(int32_t milliseconds, const std::atomic<bool>* cancel) {
  if (FilledSlots->WaitUnless(milliseconds, cancel) != TWaitResult::Signalled) return false;
  Lock.lock();
  return true;
}

void TBlockingQueue::EndTake() {
  Lock.unlock();
  FreeSlots->Release(1);
}

void TBlockingQueue::WakeWaiters() {
  FreeSlots->WakeWaiters();
  FilledSlots->WakeWaiters();
}
