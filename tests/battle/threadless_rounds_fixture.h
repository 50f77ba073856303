// Test support: a threadless simulator and its battle, built anew from the
// warriors' codes, with placement draws from a script. Settings are set by
// the test body before Build; Build puts the warriors into RoundWarriors in
// order.
#ifndef VELDERAN_TESTS_BATTLE_THREADLESS_ROUNDS_FIXTURE_H_
#define VELDERAN_TESTS_BATTLE_THREADLESS_ROUNDS_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/unit_TScriptedDraws_version_001.h"
#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"

class TThreadlessRoundsFixture : public testing::Test {
 protected:
  // Each call starts a new simulator and a new battle; warrior i starts at
  // startOffsets[i] (0 when the list is shorter).
  void Build(const std::vector<std::vector<Tinstruction>>& codes, const std::vector<int32_t>& startOffsets = {}) {
    Settings.MaxWarriors = static_cast<int32_t>(codes.size());
    Simulator.reset();
    Battle = std::make_unique<TSimulatorBattle>();
    Simulator = std::make_unique<TSimulator>(Settings);
    Simulator->PrepareForBattle();
    Draws.InstallIn(*Simulator->PositionGenerator);
    for (size_t i = 0; i < codes.size(); ++i) {
      TSimulatorWarrior* warrior = Battle->AddWarrior(Settings);
      warrior->Instructions = codes[i];
      warrior->StartOffset = i < startOffsets.size() ? startOffsets[i] : 0;
      Simulator->RoundWarriors[i] = warrior;
    }
    Simulator->RoundWarriorCount = static_cast<int32_t>(codes.size());
  }

  TSimulatorWarrior& W(int i) { return *Battle->Warriors[static_cast<size_t>(i)]; }

  TsimulatorSettings Settings;
  TScriptedDraws Draws;
  std::unique_ptr<TSimulatorBattle> Battle;
  std::unique_ptr<TSimulator> Simulator;
};

#endif  // VELDERAN_TESTS_BATTLE_THREADLESS_ROUNDS_FIXTURE_H_
