// LDP on p-space values outside the core's range. P-space cells may hold any
// signed 16-bit value: the round runner records the survivor count there,
// which reaches CoreSize when one-cell warriors fill the core. LDP folds the
// value it loads into 0 .. CoreSize-1; a number outside that range would
// send later operands outside the core.
#include <gtest/gtest.h>

#include <memory>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "engine/engine_fixture.h"
#include "system/unit_TRandomSource_version_001.h"

namespace {

using namespace engine_test;
using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

TEST(ExecutorPSpace, LoadedValuesAreFoldedIntoTheCore) {
  struct Row {
    int16_t Stored, Loaded;
  };
  for (const Row row : {Row{16, 0}, Row{17, 1}, Row{-1, 15}, Row{-32768, 0}, Row{32767, 15}}) {
    SCOPED_TRACE(row.Stored);
    TEngineFixture f;
    f.Warriors[0].PSpace[1] = row.Stored;
    f.Place({{0, "LDP.AB #1, $1"}, {1, "LDP.A #1, #1"}});
    f.Warriors[0].ProcessQueue.Push(0);
    f.Execute(0);
    EXPECT_EQ(f.Core(1).ValueB, row.Loaded);  // PS[1] into the B-number of cell 1
    f.Execute(0);
    EXPECT_EQ(f.Core(1).ValueA, row.Loaded);  // then cell 1 loads it into its own A-number
  }
}

// The case that holds such a value: a duel in a core of two cells, both
// warriors alive after the first round, so both p-space cells 0 record 2
// survivors; in the second round warrior A loads that 2 into the core.
TEST(ExecutorPSpace, SurvivorCountEqualToCoreSizeStaysInTheCore) {
  TsimulatorSettings settings;
  settings.CoreSize = 2;
  settings.MaxWarriorSize = 1;
  settings.PSpaceSize = 4;
  settings.MaxWarriors = 2;
  settings.MaxRounds = 2;
  settings.MaxCycles = 1;
  RandomSeed(3);
  TSimulator simulator(settings);
  simulator.PrepareForBattle();
  TSimulatorBattle battle;
  // A: LDP.A #0, $0 loads p-space cell 0 into its own A-number. B: JMP.A $0, #0.
  const Tinstruction codes[2] = {{0, 0, ModesByte(Number, Dollar), OpByte(LDP, A)},
                                 {0, 0, ModesByte(Dollar, Number), OpByte(JMP, A)}};
  for (int i = 0; i < 2; ++i) {
    TSimulatorWarrior* warrior = battle.AddWarrior(settings);
    warrior->Instructions = {codes[i]};
    simulator.RoundWarriors[static_cast<size_t>(i)] = warrior;
  }
  simulator.RoundWarriorCount = 2;
  simulator.RunRounds();
  EXPECT_EQ(battle.Warriors[0]->PSpace[0], 2);
  for (const Tinstruction& cell : simulator.Core) {
    EXPECT_GE(cell.ValueA, 0);
    EXPECT_LT(cell.ValueA, 2);
    EXPECT_GE(cell.ValueB, 0);
    EXPECT_LT(cell.ValueB, 2);
  }
}

}  // namespace
