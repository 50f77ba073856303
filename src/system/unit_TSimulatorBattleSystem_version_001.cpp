/*
 * Owns three battle queues and the simulators that work for this system, and rebuilds either group
 * when a different size has been requested. New sizes take effect only in Start, which applies
 * them before it starts the simulators.
 */
#include "system/unit_TSimulatorBattleSystem_version_001.h"

#include "battle/unit_Tsimulator_version_001.h"

TSimulatorBattleSystem::TSimulatorBattleSystem(const TsimulatorSettings& settings) : Settings(settings) {
  CreateQueues();
  CreateSimulators();
}

TSimulatorBattleSystem::~TSimulatorBattleSystem() {
  // Simulators go first: they were given a pointer to this system, and their threads must be
  // joined before the queues disappear.
  DestroySimulators();
  DestroyQueues();
}

void TSimulatorBattleSystem::CreateQueues() {
  FreeBattles = std::make_unique<TsimulatorBattleQueue>(QueueCapacity, true);
  PendingBattles = std::make_unique<TsimulatorBattleQueue>(QueueCapacity, false);
  FinishedBattles = std::make_unique<TsimulatorBattleQueue>(QueueCapacity, false);
}

void TSimulatorBattleSystem::DestroyQueues() {
  FinishedBattles.reset();
  PendingBattles.reset();
  FreeBattles.reset();
}

void TSimulatorBattleSystem::ApplyQueueCapacity() {
  if (RequestedQueueCapacity == QueueCapacity) return;
  // Battles still held in the old queues are dropped with them, so no simulator may be using the
  // queues at this point.
  DestroyQueues();
  QueueCapacity = RequestedQueueCapacity;
  CreateQueues();
}

void TSimulatorBattleSystem::CreateSimulators() {
  Simulators.clear();
  for (int32_t i = 0; i < SimulatorCount; ++i) Simulators.push_back(std::make_unique<TSimulator>(this));
}

void TSimulatorBattleSystem::DestroySimulators() {
  for (auto& simulator : Simulators) simulator.reset();  // stops and joins, in index order
  Simulators.clear();
}

void TSimulatorBattleSystem::ApplySimulatorCount() {
  if (RequestedSimulatorCount == SimulatorCount) return;
  DestroySimulators();
  SimulatorCount = RequestedSimulatorCount;
  CreateSimulators();
}

void TSimulatorBattleSystem::Start() {
  ApplyQueueCapacity();
  ApplySimulatorCount();
  for (auto& simulator : Simulators) simulator->Start();
}
