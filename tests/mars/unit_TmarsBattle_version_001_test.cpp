#include "mars/unit_TmarsBattle_version_001.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "asm/unit_TredcodeAssembler_version_001.h"
#include "mars/unit_TmarsPlacement_version_001.h"

namespace {

TmarsFighter Fighter(const std::string& source, int32_t coreSize) {
  TredcodeAssemblerOptions options;
  options.CoreSize = coreSize;
  options.MaxLength = 20;
  options.MinDistance = 20;
  TredcodeAssembler assembler(options, "test.red");
  const TassembledWarrior warrior = assembler.Assemble(source);
  return TmarsFighter{warrior.Instructions, warrior.StartOffset, warrior.Pin};
}

// Warriors of our own: a bomber, an imp, a paper, a scanner, and one that
// keeps its last result in p-space and bombs only after a loss.
const char* const kSources[] = {
    "add.ab #7, 3\nmov.i 2, @2\njmp -2\ndat #0, #0\n",
    "mov.i 0, 1\n",
    "spl 1\nspl 1\nmov.i -1, 0\nmov.i }-1, >-1\nspl @-2, }13\nmov.i }-3, >-3\n",
    "add.ab #9, 2\nsne.i @1, @1\njmp -2, #5\nmov.i 2, @-1\njmp -4\ndat #0, #0\n",
    "ldp.ab #0, 1\njmz.b 2, #0\njmp 0\nstp.ab #1, #9\nadd.ab #5, 3\nmov.i 2, @2\njmp -2\ndat #0, #0\n",
    // Immediate B operands beside A operands that change their pointer
    // cell, in instructions that read no B numbers.
    "mov.i }0, #0\nspl >3, #0\nmov.i 3, <-5\njmp -2, #0\ndat >1, #1\n",
    // One that lives under the field's immediate B operand and dies under
    // the design's: a comparison of the pointer cell's B-number with itself
    // before and after its increment.
    "sne.b >0, #0\ndat #0, #0\njmp 0\n",
    // A timer that dies in its 13th turn, and one that stores 1 to p-space
    // in its 13th turn and dies in its 3rd once it reads 1 there: when the
    // timer moves first, the store comes after its death (the field's rules
    // play no more turns).
    "djn.b 0, #12\ndat #0, #0\n",
    "ldp.ab #1, 1\njmn.b 4, #0\ndjn.b 0, #10\nstp.ab #1, #1\njmp 0\ndat #0, #0\n",
    // A bomber that stores to p-space at a number its A operand changes.
    "stp.b >0, #3\nadd.ab #5, 2\nmov.i 1, @1\njmp -3\ndat #0, #0\n",
};

// A duel plays in the lean engine's duel loop when its code allows: the
// results are those of the design's executor under the same rules, round
// for round added up, whoever moves first, with and without p-space (the
// rounds played again when the lean engine's turn after the first mover's
// death stored to p-space that is read), with immediate B operands that
// both rules read alike, and when the second mover would die in that turn
// (two bombers alike).
TEST(TmarsBattle, DuelsInTheLeanEngineEqualTheExecutorsTurns) {
  constexpr int32_t kCoreSize = 800;
  for (size_t x = 0; x < std::size(kSources); ++x) {
    for (size_t y = 0; y < std::size(kSources); ++y) {
      const std::vector<TmarsFighter> fighters = {Fighter(kSources[x], kCoreSize), Fighter(kSources[y], kCoreSize)};
      TmarsBattleSettings settings;
      settings.CoreSize = kCoreSize;
      settings.Cycles = 3000;
      settings.Processes = 64;
      settings.PSpaceSize = 50;
      settings.Points = {0, 3, 1};
      TmarsPlacementSettings placement;
      placement.CoreSize = kCoreSize;
      placement.Distance = 20;
      placement.Warriors = 2;
      TmarsPlacer leanPlacer(placement, 1234);
      TmarsPlacer corePlacer(placement, 1234);
      const TmarsTally lean = PlayMarsBattle(settings, fighters, leanPlacer, 60);
      settings.Lean = false;
      const TmarsTally core = PlayMarsBattle(settings, fighters, corePlacer, 60);
      EXPECT_EQ(lean.Scores, core.Scores) << x << " against " << y;
      EXPECT_EQ(lean.Outcomes, core.Outcomes) << x << " against " << y;
    }
  }
}


// The results after each of rounds 1 .. `rounds` of a battle (the battle
// played again for every count, from the same seed): equal lists mean the
// same outcome in every round, p-space carried from round to round.
std::vector<TmarsTally> RoundByRound(const TmarsBattleSettings& settings, const std::vector<TmarsFighter>& fighters,
                                     int32_t distance, int32_t rounds) {
  TmarsPlacementSettings placement;
  placement.CoreSize = settings.CoreSize;
  placement.Distance = distance;
  placement.Warriors = static_cast<int32_t>(fighters.size());
  std::vector<TmarsTally> tallies;
  for (int32_t r = 1; r <= rounds; ++r) {
    TmarsPlacer placer(placement, 4321);
    tallies.push_back(PlayMarsBattle(settings, fighters, placer, r));
  }
  return tallies;
}

// The lean engine's rounds against the executor's turns under the same
// rules, round by round.
void ExpectLeanAsExecutor(TmarsBattleSettings settings, const std::vector<TmarsFighter>& fighters, int32_t distance,
                          int32_t rounds) {
  settings.Points.assign(fighters.size() + 1, 0);
  for (size_t s = 1; s <= fighters.size(); ++s)
    settings.Points[s] = static_cast<int64_t>((fighters.size() * fighters.size() - 1) / s);
  settings.Lean = true;
  const std::vector<TmarsTally> lean = RoundByRound(settings, fighters, distance, rounds);
  settings.Lean = false;
  const std::vector<TmarsTally> core = RoundByRound(settings, fighters, distance, rounds);
  for (size_t r = 0; r < lean.size(); ++r) {
    ASSERT_EQ(lean[r].Outcomes, core[r].Outcomes) << "round " << r + 1;
    ASSERT_EQ(lean[r].Scores, core[r].Scores) << "round " << r + 1;
  }
}

// A warrior that runs `turns` turns and dies in the next.
std::string Timer(int32_t turns) {
  return turns == 0 ? "dat #0, #0\n" : "djn.b 0, #" + std::to_string(turns) + "\ndat #0, #0\n";
}

// The budget of turns, rescaled by a death: of three warriors, the first
// mover dies in its first turn, so that 3c turns become 2c - 1 (3c - 1 -
// (3c - 1) div 3, then that turn's own); the two others then take c and
// c - 1 turns. A timer that would die in its c-th turn survives, one that
// dies in its (c - 1)-th does not. In both engines.
TEST(TmarsBattle, ADeathRescalesTheBudget) {
  constexpr int32_t kCoreSize = 800;
  constexpr int32_t kCycles = 30;
  struct TRow {
    int32_t TimerTurns;
    int64_t TimerSurvives;
  };
  for (const TRow row : {TRow{kCycles - 1, 1}, TRow{kCycles - 2, 0}}) {
    for (const bool lean : {true, false}) {
      SCOPED_TRACE(testing::Message() << "timer of " << row.TimerTurns << " turns, lean " << lean);
      const std::vector<TmarsFighter> fighters = {Fighter(Timer(0), kCoreSize), Fighter("jmp 0\n", kCoreSize),
                                                  Fighter(Timer(row.TimerTurns), kCoreSize)};
      TmarsBattleSettings settings;
      settings.CoreSize = kCoreSize;
      settings.Cycles = kCycles;
      settings.Processes = 64;
      settings.PSpaceSize = 50;
      settings.Points = {0, 8, 4, 2};
      settings.Lean = lean;
      TmarsPlacementSettings placement;
      placement.CoreSize = kCoreSize;
      placement.Distance = 20;
      placement.Warriors = 3;
      TmarsPlacer placer(placement, 99);
      const TmarsTally tally = PlayMarsBattle(settings, fighters, placer, 1);
      EXPECT_EQ(tally.Outcome(0, 0), 1);
      EXPECT_EQ(tally.Outcome(1, 1 + row.TimerSurvives), 1);
      EXPECT_EQ(tally.Outcome(2, 2), row.TimerSurvives);
      EXPECT_EQ(tally.Outcome(2, 0), 1 - row.TimerSurvives);
    }
  }
}

// Battles of three and more, and the duels the lean engine's duel loop
// leaves out, in its loop for any number of warriors under the field's
// rules: the same outcomes as the executor's turns, round by round. Our
// warriors; timers that die near the end of the budget (deaths inside a
// cycle, the budget rescaled, rounds over inside a cycle); the field's
// immediate B operand; p-space read and written; generated warriors of
// every opcode, modifier and mode.
TEST(TmarsBattle, MultiBattlesInTheLeanEngineEqualTheExecutorsTurns) {
  constexpr int32_t kCoreSize = 800;
  TmarsBattleSettings settings;
  settings.CoreSize = kCoreSize;
  settings.Cycles = 3000;
  settings.Processes = 64;
  settings.PSpaceSize = 50;
  const auto fighters = [&](std::vector<std::string> sources) {
    std::vector<TmarsFighter> result;
    for (const std::string& source : sources) result.push_back(Fighter(source, settings.CoreSize));
    return result;
  };
  // Warriors that live under the field's immediate B operand and die under
  // the design's: the last of kSources, and one that stores to p-space at
  // the incremented number (slot 2, where the design's stores to slot 1,
  // which is read).
  const std::string immediateB = kSources[6];
  const std::string pspaceStore = "stp.b >0, #1\nldp.ab #1, #5\njmn.b 2, -1\ndat #0, #0\njmp 0\n";
  {
    SCOPED_TRACE("our warriors");
    ExpectLeanAsExecutor(settings, fighters({kSources[0], kSources[1], kSources[2]}), 20, 16);
    ExpectLeanAsExecutor(settings, fighters({kSources[0], kSources[2], kSources[3], kSources[4]}), 20, 16);
    ExpectLeanAsExecutor(settings, fighters({kSources[0], kSources[1], kSources[2], kSources[3], kSources[4],
                                              kSources[0], kSources[3]}),
                         20, 12);
    ExpectLeanAsExecutor(settings, fighters({immediateB, kSources[0], pspaceStore, kSources[3]}), 20, 12);
  }
  {
    SCOPED_TRACE("duels the duel loop leaves out");
    ExpectLeanAsExecutor(settings, fighters({kSources[4], kSources[4]}), 20, 16);
    ExpectLeanAsExecutor(settings, fighters({immediateB, kSources[0]}), 20, 16);
    ExpectLeanAsExecutor(settings, fighters({pspaceStore, kSources[3]}), 20, 16);
  }
  {
    SCOPED_TRACE("timers at the end of the budget");
    TmarsBattleSettings few = settings;
    few.Cycles = 24;
    std::mt19937 generator(77);
    for (int b = 0; b < 30; ++b) {
      const size_t count = 3 + generator() % 5;
      std::vector<std::string> sources;
      for (size_t k = 0; k < count; ++k) {
        switch (generator() % 4) {
          case 0: sources.push_back(kSources[generator() % std::size(kSources)]); break;
          case 1: sources.push_back("spl 1\n" + Timer(static_cast<int32_t>(generator() % 20))); break;
          default: sources.push_back(Timer(static_cast<int32_t>(generator() % 40))); break;
        }
      }
      ExpectLeanAsExecutor(few, fighters(sources), 20, 6);
    }
  }
  {
    SCOPED_TRACE("standard settings");
    TmarsBattleSettings standard;
    standard.Cycles = 20000;
    std::vector<TmarsFighter> four;
    for (const char* source : {kSources[0], kSources[2], kSources[3], kSources[4]})
      four.push_back(Fighter(source, standard.CoreSize));
    ExpectLeanAsExecutor(standard, four, 100, 6);
  }
  {
    SCOPED_TRACE("generated warriors");
    std::mt19937 generator(2027);
    const auto below = [&](uint32_t n) { return static_cast<int32_t>(generator() % n); };
    for (int b = 0; b < 40; ++b) {
      TmarsBattleSettings generated = settings;
      generated.Cycles = 200 + below(800);
      generated.Processes = 1 + below(40);
      std::vector<TmarsFighter> battle(static_cast<size_t>(2 + below(7)));
      for (TmarsFighter& fighter : battle) {
        const int32_t length = 1 + below(8);
        for (int32_t k = 0; k < length; ++k) {
          const auto op = below(100) < 25 ? TOpcode::SPL : static_cast<TOpcode>(below(kOpcodeCount));
          fighter.Cells.push_back(Tinstruction{
              static_cast<int16_t>(below(kCoreSize)), static_cast<int16_t>(below(kCoreSize)),
              ModesByte(static_cast<TAddressingMode>(below(8)), static_cast<TAddressingMode>(below(8))),
              OpByte(op, static_cast<TModifier>(below(kModifierCount)))});
        }
        fighter.Start = below(static_cast<uint32_t>(length));
      }
      ExpectLeanAsExecutor(generated, battle, 20, 4);
    }
  }
}

}  // namespace
