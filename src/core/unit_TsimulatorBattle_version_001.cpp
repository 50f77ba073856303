/*
 * Keeps a growing pool of warriors and hands them out by count. Adding creates an object only when
 * the pool is too short; resetting and scoring visit just the entries in use.
 */
#include "core/unit_TsimulatorBattle_version_001.h"

#include "config/unit_TsimulatorSettings_version_001.h"

TSimulatorBattle::~TSimulatorBattle() {
  // Covers the whole vector rather than Count entries, because Clear leaves parked warriors
  // behind.
  for (TSimulatorWarrior* warrior : Warriors) delete warrior;
}

TSimulatorWarrior* TSimulatorBattle::AddWarrior(const TsimulatorSettings& settings) {
  // After two adds and a Clear, 2 < 1 is false and warrior 0 is reused.
  if (static_cast<int32_t>(Warriors.size()) < Count + 1) {
    Warriors.resize(static_cast<size_t>(Count) + 1, nullptr);
    auto* warrior = new TSimulatorWarrior;
    Warriors[static_cast<size_t>(Count)] = warrior;
    warrior->ProcessQueue.SetCapacity(settings.MaxProcesses);
    const size_t pspaceLength = settings.PSpaceSize > 0 ? static_cast<size_t>(settings.PSpaceSize) : 0;
    if (warrior->PSpace.size() != pspaceLength) warrior->PSpace.resize(pspaceLength, 0);
    warrior->Statistics.SetCoreSize(settings.CoreSize);
  }
  return Warriors[static_cast<size_t>(Count++)];
}

void TSimulatorBattle::ResetWarriors() {
  for (int32_t i = 0; i < Count; ++i) Warriors[static_cast<size_t>(i)]->Reset();
}

void TSimulatorBattle::ComputeDetailedScores() {
  for (int32_t i = 0; i < Count; ++i) Warriors[static_cast<size_t>(i)]->Statistics.ComputeDetailedScore();
}
