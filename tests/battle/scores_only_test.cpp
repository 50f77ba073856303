// The scores-only engine (TSimulator::KeepStatistics false) against the full
// engine: battles of generated warriors, each played by both with the same
// seed, must end with the same scores, wins, losses and ties, p-space and
// count of instructions. The rows cover duels and multi battles in every
// cycle loop (rings, mark cells of each width, the loop for any number of
// warriors) and small cores with many processes, where rounds end early.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "support/TPlayOnThisThread.h"

namespace {

// What a battle left: per warrior its score, wins, losses, ties and
// p-space cells; then the instructions executed.
struct TResult {
  std::vector<std::vector<int32_t>> Warriors;
  int64_t Executed = 0;
  int64_t EndedEarly = 0;
};

// Plays `battle` once, as the simulator's worker does, on the calling thread.
TResult Play(const TsimulatorSettings& settings, TSimulatorBattle& battle, uint64_t seed, bool statistics) {
  TSimulator simulator(settings);
  simulator.KeepStatistics = statistics;
  PlayOnThisThread(simulator, battle, seed);
  TResult result;
  result.Warriors = WarriorOutcomes(battle);
  result.Executed = simulator.ExecutedInstructions;
  result.EndedEarly = simulator.RoundsEndedEarly;
  return result;
}

// Both engines on the same battle and seed.
void ExpectSameScores(const TsimulatorSettings& settings, TSimulatorBattle& battle, uint64_t seed,
                      int64_t* endedEarly = nullptr) {
  const TResult full = Play(settings, battle, seed, true);
  const TResult bare = Play(settings, battle, seed, false);
  EXPECT_EQ(bare.Warriors, full.Warriors) << "score, wins, losses, ties, p-space of each warrior";
  EXPECT_EQ(bare.Executed, full.Executed) << "instructions";
  EXPECT_EQ(full.EndedEarly, 0) << "the full engine plays every cycle";
  for (int32_t i = 0; i < battle.Count; ++i)
    for (int k = 0; k < kStatisticsCounterCount; ++k)
      EXPECT_EQ(battle.Warriors[static_cast<size_t>(i)]->Statistics.Counter(k), 0) << StatisticsCounterLabels[k];
  if (endedEarly != nullptr) *endedEarly += bare.EndedEarly;
}

struct TRow {
  const char* Label;
  int32_t CoreSize;
  int32_t MaxProcesses;
  int32_t MaxCycles;
  int32_t MaxRounds;
  int32_t Warriors;
  uint8_t BattleType;  // 0 duels of every pair, 1 one multi battle
  uint8_t ScoringType;
  int32_t PSpaceSize;
  int32_t SplitPercent;  // share of SPL among the generated cells
  bool Stp;              // whether STP may be generated
  bool EndsEarly;        // some round of the row must end early
};

// clang-format off
const TRow kRows[] = {
    // label                                  core procs cycles rounds n  type score ps  spl  stp    early
    {"duels, default-like core",              8000, 8000, 20000,  4,  3, 0,   1,    500, 10, true,  false},
    {"duels, small core, many processes",      200,  400,   600,  6,  4, 0,   0,     16, 40, false, true},
    {"duels, small core, with STP",            200,  400,   600,  6,  4, 0,   1,      4, 40, true,  false},
    {"duels, queues beyond the rings",         300, 16385,  500,  4,  2, 0,   1,     10, 40, false, false},
    {"multi of three, small core",             300,  500,   800,  6,  3, 1,   2,     16, 40, false, true},
    {"multi of four, small core, p-space 1",   250,  300,   600,  6,  4, 1,   1,      1, 40, true,  false},
    {"multi of four, tight core",              120,  200,   500,  8,  4, 1,   2,      8, 50, false, true},
    {"multi of six",                           600,  800,  1000,  5,  6, 1,   1,     16, 40, false, true},
    {"multi of ten",                          1000, 1000,  1500,  4, 10, 1,   2,     32, 40, false, true},
    {"multi of sixteen, wins only",           2000, 1000,  1500,  3, 16, 1,   0,     32, 30, true,  false},
    {"multi of seventeen",                    2000,  800,  1000,  3, 17, 1,   2,     32, 40, false, false},
};
// clang-format on

// A warrior of random cells: any opcode (SPL at the row's share, STP only
// when the row allows it), modifier and modes, numbers anywhere in the core.
void Generate(std::mt19937& generator, const TRow& row, TSimulatorWarrior& warrior) {
  const auto below = [&](uint32_t n) { return static_cast<int32_t>(generator() % n); };
  const int32_t length = 1 + below(8);
  warrior.Instructions.clear();
  for (int32_t k = 0; k < length; ++k) {
    Tinstruction cell;
    TOpcode opcode = TOpcode::SPL;
    if (below(100) >= row.SplitPercent) {
      do {
        opcode = static_cast<TOpcode>(below(kOpcodeCount));
      } while (opcode == TOpcode::STP && !row.Stp);
    }
    cell.OpcodeByte = OpByte(opcode, static_cast<TModifier>(below(kModifierCount)));
    cell.Modes = ModesByte(static_cast<TAddressingMode>(below(kAddressingModeCount)),
                           static_cast<TAddressingMode>(below(kAddressingModeCount)));
    cell.ValueA = static_cast<int16_t>(below(static_cast<uint32_t>(row.CoreSize)));
    cell.ValueB = static_cast<int16_t>(below(static_cast<uint32_t>(row.CoreSize)));
    warrior.Instructions.push_back(cell);
  }
  warrior.StartOffset = below(static_cast<uint32_t>(length));
}

TEST(ScoresOnlyEngine, AgreesWithTheFullEngineOnGeneratedWarriors) {
  constexpr int kBattlesPerRow = 12;
  std::mt19937 generator(20261216);
  for (const TRow& row : kRows) {
    SCOPED_TRACE(row.Label);
    TsimulatorSettings settings;
    settings.CoreSize = row.CoreSize;
    settings.MaxProcesses = row.MaxProcesses;
    settings.MaxCycles = row.MaxCycles;
    settings.MaxRounds = row.MaxRounds;
    settings.MaxWarriors = row.Warriors;
    settings.MaxWarriorSize = 8;
    settings.BattleType = row.BattleType;
    settings.ScoringType = row.ScoringType;
    settings.PSpaceSize = row.PSpaceSize;
    int64_t endedEarly = 0;
    for (int b = 0; b < kBattlesPerRow; ++b) {
      SCOPED_TRACE(testing::Message() << "battle " << b);
      TSimulatorBattle battle;
      for (int32_t i = 0; i < row.Warriors; ++i) Generate(generator, row, *battle.AddWarrior(settings));
      ExpectSameScores(settings, battle, 7000 + static_cast<uint64_t>(b), &endedEarly);
    }
    if (row.EndsEarly) {
      EXPECT_GT(endedEarly, 0) << "no round ended early: the rows miss the early end";
    }
  }
}

// Hand-made battles around the early end, in small cores. A paper
// ({split, back}) fills its queue and never dies. The bloom waits in a DJN
// loop, then doubles its processes through seven SPLs to 128 and runs them
// all into a DAT: it dies 25 cycles before the limit, after holding
// more processes than half the cycles left, so only a rule that waits for
// more processes than cycles left gets its death right. An STP anywhere in
// the battle, even one that never runs, keeps every round whole.
TEST(ScoresOnlyEngine, ARoundEndsEarlyOnlyWhenNoDeathOrStpCanChangeIt) {
  using enum TOpcode;
  using enum TModifier;
  using enum TAddressingMode;
  constexpr int32_t kCore = 400;
  const auto cell = [](TOpcode op, TModifier mod, TAddressingMode a, int32_t x, TAddressingMode b, int32_t y) {
    return Tinstruction{static_cast<int16_t>((x + kCore) % kCore), static_cast<int16_t>((y + kCore) % kCore),
                        ModesByte(a, b), OpByte(op, mod)};
  };
  const Tinstruction split = cell(SPL, B, Dollar, 0, Dollar, 0);
  const Tinstruction back = cell(JMP, B, Dollar, -1, Dollar, 0);
  const Tinstruction store = cell(STP, AB, Number, 0, Number, 0);
  std::vector<Tinstruction> bloom = {cell(DJN, B, Dollar, 0, Number, 220)};
  for (int k = 0; k < 7; ++k) bloom.push_back(cell(SPL, B, Dollar, 1, Dollar, 0));
  bloom.push_back(cell(DAT, F, Number, 0, Number, 0));
  const std::vector<Tinstruction> paper = {split, back};
  const std::vector<Tinstruction> paperWithStp = {split, back, store};
  struct TCase {
    const char* Label;
    std::vector<std::vector<Tinstruction>> Warriors;
    bool EndsEarly;  // some round ends early
  };
  const TCase cases[] = {
      {"two papers", {paper, paper}, true},
      {"a paper and a bloom", {bloom, paper}, false},
      {"a bloom and a paper", {paper, bloom}, false},
      {"an STP that never runs in the second warrior", {paper, paperWithStp}, false},
      {"an STP that never runs in the first warrior", {paperWithStp, paper}, false},
      {"multi of three papers", {paper, paper, paper}, true},
      {"multi of two papers and a bloom, which dies first", {paper, bloom, paper}, true},
      {"multi of papers, one with an STP", {paper, paper, paperWithStp}, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Label);
    TsimulatorSettings settings;
    settings.CoreSize = kCore;
    settings.MaxProcesses = 300;
    settings.MaxCycles = 500;
    settings.MaxRounds = 4;
    settings.MaxWarriors = static_cast<int32_t>(test.Warriors.size());
    settings.MaxWarriorSize = 10;
    settings.PSpaceSize = 8;
    settings.BattleType = test.Warriors.size() == 2 ? 0 : 1;
    settings.ScoringType = 1;
    TSimulatorBattle battle;
    for (const std::vector<Tinstruction>& code : test.Warriors) battle.AddWarrior(settings)->Instructions = code;
    int64_t endedEarly = 0;
    ExpectSameScores(settings, battle, 99, &endedEarly);
    EXPECT_EQ(endedEarly > 0, test.EndsEarly);
  }
}

// Published warriors, when they are beside the project: duels and a multi
// battle of the '94 hill in both engines.
TEST(ScoresOnlyEngine, AgreesWithTheFullEngineOnPublishedWarriors) {
  const std::filesystem::path folder =
      std::filesystem::path(VELDERAN_SOURCE_DIR) / ".." / "shared" / "warriors" / "hill94";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "skipped: ../shared not found";
  const std::vector<std::vector<const char*>> battles = {
      {"aggression", "ajax"}, {"jack", "liquidpaper"}, {"quiz", "recycledbits"}, {"impish02", "juste14"},
      {"nighttrain", "radarx", "johngotti", "wizard12"},
  };
  for (const std::vector<const char*>& names : battles) {
    SCOPED_TRACE(testing::Message() << names[0] << " and " << names.size() - 1 << " more");
    TsimulatorSettings settings;  // the standard settings, few rounds
    settings.MaxWarriors = static_cast<int32_t>(names.size());
    settings.MaxRounds = 4;
    settings.BattleType = names.size() == 2 ? 0 : 1;
    settings.ScoringType = names.size() == 2 ? 1 : 2;
    TSimulatorBattle battle;
    for (const char* name : names) {
      TSimulatorWarrior* warrior = battle.AddWarrior(settings);
      LoadWarrior(folder / (std::string(name) + ".load"), *warrior, settings.CoreSize);
    }
    ExpectSameScores(settings, battle, 31);
  }
}

}  // namespace
