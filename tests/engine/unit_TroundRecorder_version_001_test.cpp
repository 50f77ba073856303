// The round recorder against the engine itself: a recorded round, rebuilt
// from its record at every keyframe (and more cycles between), holds the
// core and process counts that the engine's own loops leave when they play
// the same round for just that many cycles; and the round's counters and
// ownership rebuilt from the record are the engine's at the round's end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "engine/unit_TroundRecorder_version_001.h"
#include "support/TCoreCell.h"

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

constexpr int32_t kCoreSize = 800;

const auto Cell = CellsOfCore(kCoreSize);

// A stone: drops a DAT every fourth cell. Starts at 1.
std::vector<Tinstruction> Dwarf() {
  return {Cell(DAT, F, Number, 0, Number, 0), Cell(ADD, AB, Number, 4, Dollar, -1),
          Cell(MOV, I, Dollar, -2, At, -2), Cell(JMP, B, Dollar, -2, Dollar, 0)};
}
// A paper: copies itself with predecrements and splits to the copy.
std::vector<Tinstruction> Paper() {
  return {Cell(MOV, AB, Number, 8, Dollar, 6),   Cell(MOV, I, Smaller, 5, Smaller, 6),
          Cell(JMN, B, Dollar, -1, Dollar, 4),   Cell(SPL, B, At, 4, Number, 0),
          Cell(ADD, AB, Number, 277, Dollar, 3), Cell(JMP, B, Dollar, -5, Number, 0),
          Cell(DAT, F, Number, 0, Number, 0),    Cell(DAT, F, Number, 0, Number, 300)};
}
// A scanner: looks at every seventh cell, stuns what it finds, then
// decrements its way on. Starts at 1.
std::vector<Tinstruction> Scanner() {
  return {Cell(DAT, F, Number, 0, Number, 10),  Cell(ADD, AB, Number, 7, Dollar, -1),
          Cell(JMZ, F, Dollar, -1, At, -2),     Cell(MOV, I, Dollar, 4, At, -3),
          Cell(DJN, B, Dollar, -3, Number, 90), Cell(SEQ, I, Dollar, -5, Dollar, -4),
          Cell(JMP, B, Dollar, -5, Dollar, 0),  Cell(SPL, B, Number, 0, Number, 0)};
}
// An imp.
std::vector<Tinstruction> Imp() { return {Cell(MOV, I, Dollar, 0, Dollar, 1)}; }

struct Twarrior {
  std::vector<Tinstruction> Code;
  int32_t Start = 0;
};

// A threadless simulator playing rounds 0 .. rounds-1 of one run of
// `warriors` with placements seeded `seed`.
class Trun {
 public:
  Trun(const std::vector<Twarrior>& warriors, int32_t maxCycles, int32_t rounds, uint64_t seed) {
    Settings.CoreSize = kCoreSize;
    Settings.PSpaceSize = 50;
    Settings.MaxWarriorSize = 20;
    Settings.MinDistance = 20;
    Settings.MaxProcesses = 64;
    Settings.MaxCycles = maxCycles;
    Settings.MaxRounds = rounds;
    Settings.MaxWarriors = static_cast<int32_t>(warriors.size());
    Settings.BattleType = warriors.size() == 2 ? 0 : 1;
    Simulator = std::make_unique<TSimulator>(Settings);
    Simulator->PrepareForBattle();
    Simulator->PositionGenerator->SeedDraws(seed);
    for (const Twarrior& w : warriors) {
      TSimulatorWarrior* warrior = Battle.AddWarrior(Settings);
      warrior->Instructions = w.Code;
      warrior->StartOffset = w.Start;
    }
    Battle.ResetWarriors();
  }
  void Play() {
    if (Settings.BattleType == 0)
      Simulator->RunDuel(Battle);
    else
      Simulator->RunMulti(Battle);
  }

  TsimulatorSettings Settings;
  std::unique_ptr<TSimulator> Simulator;
  TSimulatorBattle Battle;
};

std::string Text(const Tinstruction& c) {
  return std::to_string(c.OpcodeByte) + "/" + std::to_string(c.Modes) + " " + std::to_string(c.ValueA) + ", " +
         std::to_string(c.ValueB);
}

// The first cell where the cores differ, as text; "" when they agree.
std::string FirstDifference(const std::vector<Tinstruction>& recorded, const TinstructionArray& engine) {
  if (recorded.size() != engine.size()) return "sizes differ";
  for (size_t c = 0; c < recorded.size(); ++c) {
    const Tinstruction& a = recorded[c];
    const Tinstruction& b = engine[c];
    if (a.ValueA != b.ValueA || a.ValueB != b.ValueB || a.Modes != b.Modes || a.OpcodeByte != b.OpcodeByte)
      return "cell " + std::to_string(c) + ": recorded " + Text(a) + ", engine " + Text(b);
  }
  return "";
}

struct Tcase {
  const char* Label;
  std::vector<Twarrior> Warriors;
  int32_t MaxCycles;
  int32_t Round;  // the recorded one, of Round + 1 played
  uint64_t Seed;
};

class RoundRecorderTest : public testing::TestWithParam<Tcase> {};

TEST_P(RoundRecorderTest, RecordAgreesWithTheEngineAtEveryKeyframe) {
  const Tcase& row = GetParam();
  Trun recorded(row.Warriors, row.MaxCycles, row.Round + 2, row.Seed);
  TroundRecorder recorder(row.Round);
  recorded.Simulator->Recorder = &recorder;
  recorded.Play();
  const TroundRecord& record = recorder.Record;
  ASSERT_GT(record.Cycles, 0);
  ASSERT_EQ(record.Warriors.size(), row.Warriors.size());

  // The cycles looked at: every keyframe, a stride between them, the last.
  std::vector<int32_t> cycles;
  for (int32_t c = 1; c <= record.Cycles; c += 97) cycles.push_back(c);
  for (int32_t c = TroundRecord::kKeyframeCycles; c <= record.Cycles; c += TroundRecord::kKeyframeCycles)
    cycles.push_back(c);
  cycles.push_back(record.Cycles);
  for (int32_t cycle : cycles) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    std::vector<int32_t> processes(row.Warriors.size(), 1);
    for (const TroundStep& step : record.Steps)
      if (step.Cycle <= cycle) processes[static_cast<size_t>(step.Warrior)] = step.Processes;
    Trun engine(row.Warriors, cycle, row.Round + 1, row.Seed);
    engine.Play();
    EXPECT_EQ(FirstDifference(record.CoreAt(cycle), engine.Simulator->Core), "");
    for (size_t w = 0; w < row.Warriors.size(); ++w)
      EXPECT_EQ(processes[w], engine.Battle.Warriors[w]->ProcessQueue.ProcessCount) << "warrior " << w;
  }

  // The round's counters: what the engine's counters grew by in this round.
  Trun before(row.Warriors, row.MaxCycles, row.Round, row.Seed);
  before.Play();
  Trun through(row.Warriors, row.MaxCycles, row.Round + 1, row.Seed);
  through.Play();
  std::vector<std::array<int32_t, kStatisticsCounterCount>> counters;
  for (const TroundWarrior& w : record.Warriors) counters.push_back(w.StartCounters);
  for (const TroundCounterChange& change : record.CounterChanges)
    counters[static_cast<size_t>(change.Warrior)][static_cast<size_t>(change.Counter)] += change.Delta;
  for (size_t w = 0; w < row.Warriors.size(); ++w)
    for (int k = 0; k < kStatisticsCounterCount; ++k)
      EXPECT_EQ(counters[w][static_cast<size_t>(k)],
                through.Battle.Warriors[w]->Statistics.Counter(k) - before.Battle.Warriors[w]->Statistics.Counter(k))
          << "warrior " << w << ", counter " << k;

  // Ownership at the end: the placed cells, moved by the recorded changes.
  std::vector<std::vector<bool>> owners(row.Warriors.size(), std::vector<bool>(kCoreSize, false));
  for (size_t w = 0; w < row.Warriors.size(); ++w)
    for (int32_t k = 0; k < record.Warriors[w].Length; ++k)
      owners[w][static_cast<size_t>((record.Warriors[w].Position + k) % kCoreSize)] = true;
  for (const TroundOwnerChange& change : record.OwnerChanges)
    owners[static_cast<size_t>(change.Warrior)][static_cast<size_t>(change.Address)] = change.Owns;
  for (size_t w = 0; w < row.Warriors.size(); ++w)
    for (int32_t c = 0; c < kCoreSize; ++c)
      ASSERT_EQ(owners[w][static_cast<size_t>(c)], through.Battle.Warriors[w]->Statistics.CurrentOwners.Test(c))
          << "warrior " << w << ", cell " << c;
}

// The warriors that die say where, and whose cell it was.
TEST(RoundRecorder, DeathsNameTheCellAndItsWriter) {
  Trun run({{Dwarf(), 1}, {Imp(), 0}}, 3000, 3, 11);
  TroundRecorder recorder(0);
  run.Simulator->Recorder = &recorder;
  run.Play();
  const TroundRecord& record = recorder.Record;
  int32_t deaths = 0;
  for (size_t s = 0; s < record.Steps.size(); ++s) {
    const TroundStep& step = record.Steps[s];
    if (!step.Died || step.Processes > 0) continue;
    ++deaths;
    const TroundWarrior& w = record.Warriors[static_cast<size_t>(step.Warrior)];
    EXPECT_EQ(w.DeathCycle, step.Cycle);
    EXPECT_EQ(w.DeathAddress, step.Address);
    // The cell it died on was a DAT, last written by the killer.
    const std::vector<Tinstruction> before = record.CoreAfterSteps(s);
    EXPECT_EQ(before[static_cast<size_t>(step.Address)].Opcode(), DAT);
    int32_t writer = -1, written = 0;
    for (size_t e = 0; e < s; ++e)
      for (uint32_t k = 0; k < record.Steps[e].WriteCount; ++k)
        if (record.Writes[record.Steps[e].FirstWrite + k].Address == step.Address) {
          writer = record.Steps[e].Warrior;
          written = record.Steps[e].Cycle;
        }
    EXPECT_EQ(w.KillerWriter, writer);
    EXPECT_EQ(w.KillerCycle, written);
  }
  EXPECT_EQ(deaths, 1) << "the imp is bombed";
  // Only the recorded round was played.
  EXPECT_EQ(run.Battle.Warriors[0]->Wins + run.Battle.Warriors[0]->Losses + run.Battle.Warriors[0]->Ties, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, RoundRecorderTest,
    testing::Values(Tcase{"dwarf_v_paper", {{Dwarf(), 1}, {Paper(), 0}}, 2500, 0, 1},
                    Tcase{"scanner_v_dwarf_round_2", {{Scanner(), 1}, {Dwarf(), 1}}, 2500, 2, 5},
                    Tcase{"paper_v_imp", {{Paper(), 0}, {Imp(), 0}}, 1500, 1, 9},
                    Tcase{"multi_of_three", {{Dwarf(), 1}, {Paper(), 0}, {Scanner(), 1}}, 2200, 1, 3}),
    [](const testing::TestParamInfo<Tcase>& row) { return std::string(row.param.Label); });

}  // namespace
