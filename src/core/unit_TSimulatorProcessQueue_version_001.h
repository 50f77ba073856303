// A warrior's processes: a circular queue of core addresses with a fixed
// number of slots. Push drops silently when full; Pop reports an empty
// queue. Both are constant time and allocate nothing; they run once or
// twice per executed instruction.
#ifndef VELDERAN_CORE_UNIT_TSIMULATORPROCESSQUEUE_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TSIMULATORPROCESSQUEUE_VERSION_001_H_

#include <algorithm>
#include <cstdint>
#include <vector>

class TSimulatorProcessQueue {
 public:
  TSimulatorProcessQueue() = default;
  TSimulatorProcessQueue(const TSimulatorProcessQueue&) = delete;
  TSimulatorProcessQueue& operator=(const TSimulatorProcessQueue&) = delete;

  // Resizes the slots to n (kept slots keep their values, new ones are 0).
  // The indices are not touched. REQUIRES: the queue is empty, n >= 0.
  void SetCapacity(int32_t n) {
    Items.resize(static_cast<size_t>(n < 0 ? 0 : n), 0);
    Capacity = n < 0 ? 0 : n;
  }
  // Every slot 0, both indices and the count 0; Capacity unchanged.
  void Clear() {
    std::fill(Items.begin(), Items.end(), int16_t{0});
    ReadIndex = WriteIndex = ProcessCount = 0;
  }
  // Appends address; drops it when the queue is full.
  void Push(int16_t address) {
    if (ProcessCount + 1 > Capacity) return;
    Items[static_cast<size_t>(WriteIndex)] = address;
    if (++WriteIndex >= Capacity) WriteIndex -= Capacity;
    ++ProcessCount;
  }
  // Takes the oldest address; false (nothing changed) when empty.
  bool Pop(int16_t& address) {
    if (ProcessCount <= 0) return false;
    address = Items[static_cast<size_t>(ReadIndex)];
    if (++ReadIndex >= Capacity) ReadIndex -= Capacity;
    --ProcessCount;
    return true;
  }

  std::vector<int16_t> Items;
  int32_t ReadIndex = 0;
  int32_t WriteIndex = 0;
  int32_t ProcessCount = 0;
  int32_t Capacity = 0;
};

#endif  // VELDERAN_CORE_UNIT_TSIMULATORPROCESSQUEUE_VERSION_001_H_
