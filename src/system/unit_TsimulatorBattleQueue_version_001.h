// A bounded FIFO ring of battle references with timed Put and Take. An owning
// queue creates Capacity empty battles at construction (it starts full) and
// frees exactly the battles it created when destroyed, whether or not they
// are in the queue then (the slots may by then refer to a battle twice, or to
// none of some, depending on the order in which battles were put back). Any number of threads may put and take.
#ifndef VELDERAN_SYSTEM_UNIT_TSIMULATORBATTLEQUEUE_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TSIMULATORBATTLEQUEUE_VERSION_001_H_

#include <cstdint>
#include <vector>

#include "core/unit_TsimulatorBattle_version_001.h"
#include "system/unit_TBlockingQueue_version_001.h"

class TsimulatorBattleQueue : public TBlockingQueue {
 public:
  // Throws Exception(kSemaphoreCreateFailed) when capacity < 1.
  TsimulatorBattleQueue(int32_t capacity, bool ownsBattles);
  ~TsimulatorBattleQueue();

  // Stores `battle`, waiting at most `milliseconds` for room; false on time-out.
  // A true `cancel` ends the wait at once with false (see WakeWaiters).
  [[nodiscard]] bool Put(TSimulatorBattle* battle, int32_t milliseconds, const std::atomic<bool>* cancel = nullptr);
  // Takes the oldest battle, waiting at most `milliseconds`; false on
  // time-out, and `battle` is not written.
  [[nodiscard]] bool Take(TSimulatorBattle*& battle, int32_t milliseconds, const std::atomic<bool>* cancel = nullptr);

  std::vector<TSimulatorBattle*> Battles;  // guarded by Lock
  int32_t ReadIndex = 0;                   // guarded by Lock
  int32_t WriteIndex = 0;                  // guarded by Lock
  const bool OwnsBattles;

 private:
  std::vector<TSimulatorBattle*> CreatedBattles;  // what an owning queue frees
};

#endif  // VELDERAN_SYSTEM_UNIT_TSIMULATORBATTLEQUEUE_VERSION_001_H_
