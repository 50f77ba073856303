#include "system/unit_TSimulatorBattleSystem_version_001.h"

#include <algorithm>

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
  // Every simulator is told to stop before the first is joined, so that
  // they wind down together rather than one after the other; and every
  // terminate flag is set before the first wake-up, which wakes every
  // simulator waiting on a queue: each then sees its flag at once, instead
  // of one more of them at each of N wake-ups of all (N * N wake-ups).
  for (auto& simulator : Simulators) simulator->Terminate();
  for (auto& simulator : Simulators) simulator->Stop();
  for (auto& simulator : Simulators) simulator.reset();  // joins, in index order
  Simulators.clear();
}

void TSimulatorBattleSystem::ApplySimulatorCount() {
  if (RequestedSimulatorCount == SimulatorCount) return;
  // The simulators are idle here: those already running are kept, and
  // only the missing ones are started (or the extra ones stopped).
  SimulatorCount = std::max(RequestedSimulatorCount, 0);
  const auto count = static_cast<size_t>(SimulatorCount);
  if (Simulators.size() > count) {
    for (size_t i = count; i < Simulators.size(); ++i) Simulators[i]->Terminate();  // as in DestroySimulators
    for (size_t i = count; i < Simulators.size(); ++i) Simulators[i]->Stop();
    Simulators.resize(count);  // joins the extra ones
  }
  while (Simulators.size() < count) Simulators.push_back(std::make_unique<TSimulator>(this));
}

void TSimulatorBattleSystem::Start() {
  ApplyQueueCapacity();
  // Every simulator is made before any gate opens: a new thread then only
  // runs to its gate, and the thread that makes them keeps its core (a
  // simulator that starts playing where it was made can take it for a
  // whole time slice, and the simulators not yet made wait with it).
  ApplySimulatorCount();
  for (auto& simulator : Simulators) simulator->Start();
}
