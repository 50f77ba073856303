// The pool through which battles are run: three battle queues and the
// simulator workers. FreeBattles owns every battle (100 when created) and
// starts full; PendingBattles carries filled battles to the simulators;
// FinishedBattles carries scored battles back. Requested sizes take effect at
// Start. All operations run on the thread that created the battle system;
// simulator threads read Settings and the queues while they run.
#ifndef VELDERAN_SYSTEM_UNIT_TSIMULATORBATTLESYSTEM_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TSIMULATORBATTLESYSTEM_VERSION_001_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "system/unit_TsimulatorBattleQueue_version_001.h"

class TSimulator;

class TSimulatorBattleSystem {
 public:
  // Creates the queues (capacity 100) and one simulator, blocked at its gate.
  // `settings` must outlive the battle system.
  explicit TSimulatorBattleSystem(const TsimulatorSettings& settings);
  // DestroySimulators (each stopped and joined), then DestroyQueues.
  ~TSimulatorBattleSystem();
  TSimulatorBattleSystem(const TSimulatorBattleSystem&) = delete;
  TSimulatorBattleSystem& operator=(const TSimulatorBattleSystem&) = delete;

  void CreateQueues();
  // FinishedBattles, PendingBattles, FreeBattles, in this order.
  void DestroyQueues();
  // Re-creates the queues when RequestedQueueCapacity differs.
  void ApplyQueueCapacity();
  void CreateSimulators();
  void DestroySimulators();
  // Starts or stops simulators until RequestedSimulatorCount run; those
  // kept stay as they are (all are idle between runs).
  void ApplySimulatorCount();
  // Applies the requested sizes, then opens every simulator's gate.
  void Start();

  int32_t QueueCapacity = 100;
  int32_t RequestedQueueCapacity = 100;
  std::unique_ptr<TsimulatorBattleQueue> FreeBattles;      // owns the battles
  std::unique_ptr<TsimulatorBattleQueue> PendingBattles;   // references only
  std::unique_ptr<TsimulatorBattleQueue> FinishedBattles;  // references only
  int32_t SimulatorCount = 1;
  int32_t RequestedSimulatorCount = 1;
  std::vector<std::unique_ptr<TSimulator>> Simulators;
  const TsimulatorSettings& Settings;
};

#endif  // VELDERAN_SYSTEM_UNIT_TSIMULATORBATTLESYSTEM_VERSION_001_H_
