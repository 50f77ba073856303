// An event over a mutex and a condition variable. A manual-reset event stays
// set until Reset; an automatic-reset event lets one Wait through and clears
// itself. Set, Reset and the waits are safe from any thread.
#ifndef VELDERAN_SYSTEM_UNIT_TEVENT_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TEVENT_VERSION_001_H_

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class TEvent {
 public:
  TEvent(bool manualReset, bool initiallySet) : ManualReset(manualReset), Signalled(initiallySet) {}
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void Set() {
    {
      std::lock_guard<std::mutex> lock(Mutex);
      Signalled = true;
    }
    if (ManualReset)
      Changed.notify_all();
    else
      Changed.notify_one();
  }
  void Reset() {
    std::lock_guard<std::mutex> lock(Mutex);
    Signalled = false;
  }
  // Waits without a time limit.
  void Wait() {
    std::unique_lock<std::mutex> lock(Mutex);
    Changed.wait(lock, [this] { return Signalled; });
    if (!ManualReset) Signalled = false;
  }
  // Waits at most `milliseconds`; true when the event was set in time.
  bool WaitFor(int32_t milliseconds) {
    std::unique_lock<std::mutex> lock(Mutex);
    if (!Changed.wait_for(lock, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                          [this] { return Signalled; }))
      return false;
    if (!ManualReset) Signalled = false;
    return true;
  }
  // True when set; does not consume an automatic-reset event.
  bool IsSet() {
    std::lock_guard<std::mutex> lock(Mutex);
    return Signalled;
  }

 private:
  const bool ManualReset;
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Signalled;  // guarded by Mutex
};

#endif  // VELDERAN_SYSTEM_UNIT_TEVENT_VERSION_001_H_
