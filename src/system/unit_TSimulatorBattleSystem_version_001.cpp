#include "system/unit_TSimulatorBattleSystem_version_001.h"

#include <algorithm>

#include "battle/unit_Tsimulator_version_001.h"

TSimulatorBattleSystem::TSimulatorBattleSystem(const TsimulatorSettings& settings) : Settings(settings) {
  CreateQueues();
  CreateSimulators();
}

TSimulatorBattleSystem::~TSimulatorBattleSystem() {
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
  DestroyQueues();
  QueueCapacity = RequestedQueueCapacity;
  CreateQueues();
}

void TSimulatorBattleSystem::CreateSimulators() {
  Simulators.clear();
  for (int32_t i = 0; i < SimulatorCount; ++i) Simulators.push_back(std::make_unique<TSimulator>(this));
}

void TSimulatorBattleSystem::DestroySimulators() {
  // Every simulator is told to stop before the first is joined, so that
  // they wind down together rather than one after the other.
  for (auto& simulator : Simulators) simulator->Stop();
  for (auto& simulator : Simulators) simulator.reset();  // joins, in index order
  Simulators.clear();
}

void TSimulatorBattleSystem::ApplySimulatorCount() { ApplySimulatorCount(false); }

void TSimulatorBattleSystem::ApplySimulatorCount(bool openGates) {
  if (RequestedSimulatorCount == SimulatorCount) return;
  // The simulators are idle here: those already running are kept, and
  // only the missing ones are started (or the extra ones stopped).
  SimulatorCount = std::max(RequestedSimulatorCount, 0);
  const auto count = static_cast<size_t>(SimulatorCount);
  if (Simulators.size() > count) {
    for (size_t i = count; i < Simulators.size(); ++i) Simulators[i]->Stop();
    Simulators.resize(count);  // joins the extra ones
  }
  while (Simulators.size() < count) {
    Simulators.push_back(std::make_unique<TSimulator>(this));
    if (openGates) Simulators.back()->Start();
  }
}

void TSimulatorBattleSystem::Start() {
  ApplyQueueCapacity();
  // The gates of the simulators kept open first, then each new one's as
  // soon as it is made: it takes the battles already posted while the
  // next ones start.
  const size_t kept = std::min(Simulators.size(), static_cast<size_t>(std::max(RequestedSimulatorCount, 0)));
  for (size_t i = 0; i < kept; ++i) Simulators[i]->Start();
  ApplySimulatorCount(true);
}
