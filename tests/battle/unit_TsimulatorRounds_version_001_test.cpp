// The round runner on a threadless simulator. Tests in RunRoundsTest need no
// working executor: they run with MaxCycles 0 (the outcome is the state after
// placement) or with warriors that have no process. RunRoundsExecutionTest
// plays real cycles and needs ExecuteInstruction.
#include <gtest/gtest.h>

#include <vector>

#include "battle/threadless_rounds_fixture.h"
#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TSimulatorProcessQueue_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "system/unit_TRandomSource_version_001.h"

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

constexpr Tinstruction Cell(TOpcode op, TModifier mod, int16_t a, int16_t b) {
  return Tinstruction{a, b, ModesByte(Dollar, Dollar), OpByte(op, mod)};
}
constexpr Tinstruction kDat = Cell(DAT, F, 0, 0);
constexpr Tinstruction kJmpHere = Cell(JMP, B, 0, 0);
constexpr Tinstruction kJmpNext = Cell(JMP, B, 1, 0);
// A cell that marks which warrior (and which of its cells) lies in the core.
constexpr Tinstruction Marker(int16_t warrior, int16_t m) { return Cell(NOP, F, warrior, m); }

std::vector<Tinstruction> Markers(int16_t warrior, int length) {
  std::vector<Tinstruction> code;
  for (int m = 0; m < length; ++m) code.push_back(Marker(warrior, static_cast<int16_t>(m)));
  return code;
}

// One round without cycles unless the test body sets otherwise.
class RunRoundsTest : public TThreadlessRoundsFixture {
 protected:
  RunRoundsTest() {
    Settings.MaxRounds = 1;
    Settings.MaxCycles = 0;
    Settings.PSpaceSize = 16;
  }

  // Draws come from the process-wide random source instead of the script.
  void UseRandomDraws() { Simulator->PositionGenerator->TEST_SetDrawFunction(nullptr, nullptr); }

  // The last round left no survivor: neither warrior of the duel scored,
  // and both p-space cells 0 hold 0.
  void ExpectNobodySurvivedOrScored() {
    EXPECT_EQ(Simulator->SurvivorCount, 0);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(W(i).Score, 0);
      EXPECT_EQ(W(i).PSpace[0], 0);
    }
  }

  // The address of the warrior's first process; -1 when it has none.
  int32_t FirstProcess(int i) {
    TSimulatorProcessQueue& queue = W(i).ProcessQueue;
    return queue.ProcessCount > 0 ? queue.Items[static_cast<size_t>(queue.ReadIndex)] : -1;
  }
};

TEST_F(RunRoundsTest, NoRoundsOnlySeedsPSpace) {
  struct Row {
    int32_t CoreSize, Cell0;
  };
  for (const Row row : {Row{8000, 7999}, Row{2, 1}}) {
    SCOPED_TRACE(row.CoreSize);
    Settings.CoreSize = row.CoreSize;
    Settings.MaxWarriorSize = 1;
    Settings.MaxRounds = 0;
    Build({{kJmpHere}, {kJmpHere}});
    for (int i = 0; i < 2; ++i) {
      std::fill(W(i).PSpace.begin(), W(i).PSpace.end(), int16_t{77});
      W(i).Score = 5;
    }
    Simulator->RunRounds();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(W(i).PSpace[0], row.Cell0);
      for (size_t k = 1; k < W(i).PSpace.size(); ++k) ASSERT_EQ(W(i).PSpace[k], 0) << "cell " << k;
      EXPECT_EQ(W(i).Score, 5);
      EXPECT_EQ(W(i).ProcessQueue.ProcessCount, 0) << "nothing placed";
    }
  }
}

TEST_F(RunRoundsTest, PlacementLoadsCodeAndMarksOwnership) {
  Draws.Values = {100, 5000};
  Build({Markers(0, 5), Markers(1, 1)}, {2, 0});
  // Leftovers of an earlier round must go.
  W(0).Statistics.PositionsOwned.Set(9);
  W(0).Statistics.PositionsBombed.Set(7);
  W(1).Statistics.CurrentOwners.Set(101);
  Simulator->RunRounds();

  for (int32_t c = 0; c < Settings.CoreSize; ++c) {
    Tinstruction expected = kDefaultInstruction;
    if (c >= 100 && c < 105) expected = Marker(0, static_cast<int16_t>(c - 100));
    if (c == 5000) expected = Marker(1, 0);
    ASSERT_EQ(Simulator->Core[static_cast<size_t>(c)], expected) << "cell " << c;
  }
  struct Expect {
    int32_t First, Length, Start;
  };
  const Expect expects[] = {{100, 5, 102}, {5000, 1, 5000}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TSimulatorWarriorStatistics& s = W(i).Statistics;
    EXPECT_EQ(s.UniqueCorePositionsOwned, expects[i].Length);
    EXPECT_EQ(s.PositionsOwned.Count(), expects[i].Length);
    EXPECT_EQ(s.CurrentOwners.Count(), expects[i].Length);
    for (int32_t c = expects[i].First; c < expects[i].First + expects[i].Length; ++c) {
      EXPECT_TRUE(s.PositionsOwned.Test(c));
      EXPECT_TRUE(s.CurrentOwners.Test(c));
    }
    EXPECT_EQ(s.PositionsBombed.Count(), 0);
    EXPECT_EQ(W(i).ProcessQueue.ProcessCount, 1);
    EXPECT_EQ(FirstProcess(i), expects[i].Start);
  }
}

TEST_F(RunRoundsTest, EveryRoundStartsFromAnEmptyCore) {
  Settings.MaxRounds = 2;
  Draws.Values = {100, 5000, 300, 6000};
  Build({Markers(0, 4), Markers(1, 2)});
  Simulator->RunRounds();

  EXPECT_EQ(Simulator->Core[100], kDefaultInstruction);
  EXPECT_EQ(Simulator->Core[5000], kDefaultInstruction);
  EXPECT_EQ(Simulator->Core[300], Marker(0, 0));
  EXPECT_EQ(Simulator->Core[6001], Marker(1, 1));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const int32_t length = static_cast<int32_t>(W(i).Instructions.size());
    EXPECT_EQ(W(i).Statistics.PositionsOwned.Count(), length) << "bits of the last round only";
    EXPECT_EQ(W(i).Statistics.UniqueCorePositionsOwned, 2 * length) << "counters add up over rounds";
    EXPECT_EQ(W(i).ProcessQueue.ProcessCount, 1) << "queues are cleared every round";
  }
  EXPECT_EQ(FirstProcess(0), 300);
  EXPECT_EQ(FirstProcess(1), 6000);
}

TEST_F(RunRoundsTest, FirstProcessStartsAtPositionPlusOffset) {
  struct Row {
    int32_t Position, Length, StartOffset, Start;
  };
  const Row rows[] = {
      {100, 3, 1, 101},                // inside the code
      {7997, 2, 10, 7},                // beyond the code, across the end of the core
      {1, 2, -3, 7998},                // negative
      {0, 1, 3 * 8000 + 7, 7},         // several laps
      {50, 1, -2000000001, 49},        // far below zero
      {7997, 1, 2147483647, 3644},     // P + StartOffset beyond 32 bits
  };
  Settings.MaxWarriorSize = 3;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.Position << " + " << row.StartOffset);
    Draws = TScriptedDraws{{row.Position}};
    Build({Markers(0, row.Length)}, {row.StartOffset});
    Simulator->RunRounds();
    EXPECT_EQ(FirstProcess(0), row.Start);
  }
}

// CoreSize 8000, MaxWarriorSize 3000, three one-cell warriors: the third is
// never placed, the second only when the first left 3000 cells on one side.
TEST_F(RunRoundsTest, WarriorsWithoutRoomStayOut) {
  struct Row {
    std::vector<int32_t> Draws;
    bool Placed[3];
  };
  const Row rows[] = {
      {{0, 3000}, {true, true, false}},
      {{2000, 5000}, {true, true, false}},
      {{2001}, {true, false, false}},
      {{2999}, {true, false, false}},
      {{5000, 0}, {true, true, false}},
  };
  Settings.MaxWarriorSize = 3000;
  Settings.ScoringType = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "first at " << row.Draws[0]);
    Draws = TScriptedDraws{row.Draws};
    Build({Markers(0, 1), Markers(1, 1), Markers(2, 1)});
    for (int i = 0; i < 3; ++i) W(i).Reset();
    Simulator->RunRounds();
    EXPECT_EQ(Draws.Used(), row.Draws.size());
    const int32_t placed = row.Placed[0] + row.Placed[1] + row.Placed[2];
    EXPECT_EQ(Simulator->SurvivorCount, placed);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(W(i).IsAlive(), row.Placed[i]);
      EXPECT_EQ(W(i).Statistics.UniqueCorePositionsOwned, row.Placed[i] ? 1 : 0);
      EXPECT_EQ(W(i).PSpace[0], row.Placed[i] ? placed : 0);
      EXPECT_EQ(W(i).Score, row.Placed[i] ? (placed == 1 ? 3 : 1) : 0);
    }
  }
}

TEST_F(RunRoundsTest, ThirdLargeWarriorIsNeverPlaced) {
  Settings.MaxWarriorSize = 3000;
  Settings.MaxRounds = 300;
  Build({Markers(0, 3000), Markers(1, 3000), Markers(2, 3000)});
  UseRandomDraws();
  RandomSeed(7);
  Simulator->RunRounds();
  EXPECT_EQ(W(0).Statistics.UniqueCorePositionsOwned, 300 * 3000);
  EXPECT_GT(W(1).Statistics.UniqueCorePositionsOwned, 0);
  EXPECT_EQ(W(2).Statistics.UniqueCorePositionsOwned, 0);
  EXPECT_EQ(W(2).Score, 0);
}

// Code longer than MaxWarriorSize is copied whole: its tail reaches into the
// next block, whose warrior overwrites those cells; both then own them.
TEST_F(RunRoundsTest, LongCodeOverlapsTheNextBlock) {
  Settings.MaxWarriorSize = 4;
  Draws.Values = {0, 4};
  Build({Markers(0, 6), Markers(1, 2)});
  Simulator->RunRounds();
  EXPECT_EQ(Simulator->Core[3], Marker(0, 3));
  EXPECT_EQ(Simulator->Core[4], Marker(1, 0));
  EXPECT_EQ(Simulator->Core[5], Marker(1, 1));
  for (int32_t c : {4, 5}) {
    EXPECT_TRUE(W(0).Statistics.CurrentOwners.Test(c));
    EXPECT_TRUE(W(1).Statistics.CurrentOwners.Test(c));
  }
  EXPECT_EQ(W(0).Statistics.UniqueCorePositionsOwned, 6);
}

// Settings a battle setup would refuse or that leave nobody with a process
// must play out without faults.
TEST_F(RunRoundsTest, DegenerateSettingsScoreNothing) {
  struct Row {
    const char* Label;
    int32_t MaxWarriorSize, MaxProcesses, PSpaceSize, MaxCycles;
  };
  const Row rows[] = {
      {"no process slots, no cycles", 100, 0, 16, 0},
      {"no process slots, cycles", 100, 0, 16, 50},
      {"zero warrior size", 0, 8000, 16, 0},
      {"negative warrior size", -3, 8000, 16, 50},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    Settings.MaxWarriorSize = row.MaxWarriorSize;
    Settings.MaxProcesses = row.MaxProcesses;
    Settings.PSpaceSize = row.PSpaceSize;
    Settings.MaxCycles = row.MaxCycles;
    Settings.MaxRounds = 3;
    Settings.ScoringType = 1;
    Build({{kJmpHere}, {kJmpHere}});
    UseRandomDraws();
    Simulator->RunRounds();
    ExpectNobodySurvivedOrScored();
  }
}

TEST_F(RunRoundsTest, WarriorWithoutPSpaceIsPlayed) {
  Settings.PSpaceSize = 0;
  Settings.MaxRounds = 2;
  Settings.ScoringType = 1;
  Draws.Values = {10, 200, 30, 400};
  Build({{kJmpHere}, {kJmpHere}});
  Simulator->RunRounds();
  EXPECT_TRUE(W(0).PSpace.empty());
  EXPECT_EQ(W(0).Score, 2);
  EXPECT_EQ(W(1).Score, 2);
}

// With MaxCycles <= 0 the survivors are the warriors alive after placement;
// the rule is chosen by ScoringType and an unknown rule awards nothing.
TEST_F(RunRoundsTest, NoCyclesScoresThePlacedWarriors) {
  struct Row {
    uint8_t ScoringType;
    int32_t MaxCycles;
    int Warriors;
    int32_t Score;  // per warrior, over 3 rounds
    int32_t Cell0;
  };
  const Row rows[] = {
      {0, 0, 2, 0, 2}, {1, 0, 2, 3, 2}, {2, -5, 2, 3, 2}, {7, 0, 2, 0, 2},
      {0, 0, 1, 3, 1}, {1, 0, 1, 9, 1}, {2, 0, 3, 3 * (8 / 3), 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "rule " << int{row.ScoringType} << ", " << row.Warriors << " warriors");
    Settings.ScoringType = row.ScoringType;
    Settings.MaxCycles = row.MaxCycles;
    Settings.MaxRounds = 3;
    std::vector<std::vector<Tinstruction>> codes(static_cast<size_t>(row.Warriors), {kJmpHere});
    Build(codes);
    UseRandomDraws();
    Simulator->RunRounds();
    EXPECT_EQ(Simulator->SurvivorCount, row.Warriors);
    for (int i = 0; i < row.Warriors; ++i) {
      EXPECT_EQ(W(i).Score, row.Score);
      EXPECT_EQ(W(i).PSpace[0], row.Cell0);
    }
  }
}

// The rules applied to hand-set alive states and survivor counts.
TEST_F(RunRoundsTest, ScoringRules) {
  enum class Rule { WinsOnly, WinsPlusTies, Survivors };
  struct Row {
    Rule Which;
    std::vector<bool> Alive;
    int32_t S;
    std::vector<int32_t> Points;
  };
  const Row rows[] = {
      {Rule::WinsOnly, {false, false}, 0, {0, 0}},
      {Rule::WinsOnly, {true, false}, 1, {1, 0}},
      {Rule::WinsOnly, {true, true}, 2, {0, 0}},
      {Rule::WinsPlusTies, {false, false}, 0, {0, 0}},
      {Rule::WinsPlusTies, {false, true}, 1, {0, 3}},
      {Rule::WinsPlusTies, {true, true}, 2, {1, 1}},
      {Rule::WinsPlusTies, {true, true, false}, 2, {1, 1, 0}},
      {Rule::Survivors, {false, false}, 0, {0, 0}},
      {Rule::Survivors, {true, false}, 1, {3, 0}},
      {Rule::Survivors, {true, true}, 2, {1, 1}},
      {Rule::Survivors, {true, false, true}, 2, {4, 0, 4}},
      {Rule::Survivors, {false, false, true}, 1, {0, 0, 8}},
      {Rule::Survivors, {true, true, true}, 3, {2, 2, 2}},
      {Rule::Survivors, {false, true, false, false}, 1, {0, 15, 0, 0}},
      {Rule::Survivors, {true, false, true, false}, 2, {7, 0, 7, 0}},
      {Rule::Survivors, {true, true, false, true}, 3, {5, 5, 0, 5}},
      {Rule::Survivors, {true, true, true, true}, 4, {3, 3, 3, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "rule " << static_cast<int>(row.Which) << ", S " << row.S << ", N "
                                    << row.Alive.size());
    Build(std::vector<std::vector<Tinstruction>>(row.Alive.size(), {kJmpHere}));
    for (size_t i = 0; i < row.Alive.size(); ++i) {
      W(static_cast<int>(i)).Score = 10;
      if (row.Alive[i]) W(static_cast<int>(i)).ProcessQueue.Push(0);
    }
    Simulator->SurvivorCount = row.S;
    switch (row.Which) {
      case Rule::WinsOnly: Simulator->ScoreWinsOnly(); break;
      case Rule::WinsPlusTies: Simulator->ScoreWinsPlusTies(); break;
      case Rule::Survivors: Simulator->ScoreSurvivors(); break;
    }
    for (size_t i = 0; i < row.Alive.size(); ++i) EXPECT_EQ(W(static_cast<int>(i)).Score, 10 + row.Points[i]) << i;
  }
}

TEST_F(RunRoundsTest, ClearProcessQueuesEmptiesOnlyTheRun) {
  Build({{kJmpHere}, {kJmpHere}});
  TSimulatorWarrior* outsider = Battle->AddWarrior(Settings);
  for (TSimulatorWarrior* w : {&W(0), &W(1), outsider}) {
    w->ProcessQueue.Push(5);
    w->ProcessQueue.Push(6);
  }
  Simulator->ClearProcessQueues();
  EXPECT_FALSE(W(0).IsAlive());
  EXPECT_FALSE(W(1).IsAlive());
  EXPECT_EQ(outsider->ProcessQueue.ProcessCount, 2);
}

// ---------------------------------------------------------------------------
// Rounds with real cycles: these need the executor.

class RunRoundsExecutionTest : public RunRoundsTest {
 protected:
  // A warrior that steps through `steps` JMP $1 cells, then loops on JMP $0.
  static std::vector<Tinstruction> Walker(int steps) {
    std::vector<Tinstruction> code(static_cast<size_t>(steps), kJmpNext);
    code.push_back(kJmpHere);
    return code;
  }
};

TEST_F(RunRoundsExecutionTest, TwoWarriorsOnDatScoreNothing) {
  for (uint8_t rule : {0, 1, 2}) {
    SCOPED_TRACE(int{rule});
    Settings.ScoringType = rule;
    Settings.MaxCycles = 1000;
    Settings.MaxRounds = 5;
    Build({{kDat, kJmpHere}, {kJmpHere, kDat}}, {0, 1});
    UseRandomDraws();
    Simulator->RunRounds();
    ExpectNobodySurvivedOrScored();
  }
}

TEST_F(RunRoundsExecutionTest, TwoWarriorsThatNeverDieTieEveryRound) {
  struct Row {
    uint8_t ScoringType;
    int32_t Score;
  };
  for (const Row row : {Row{0, 0}, Row{1, 4}, Row{2, 4}}) {
    SCOPED_TRACE(int{row.ScoringType});
    Settings.ScoringType = row.ScoringType;
    Settings.MaxCycles = 6;
    Settings.MaxRounds = 4;
    Build({Walker(10), Walker(10)});
    UseRandomDraws();
    Simulator->RunRounds();
    EXPECT_EQ(Simulator->SurvivorCount, 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(W(i).Score, row.Score);
      EXPECT_EQ(W(i).PSpace[0], 2);
      // Every one of the MaxCycles cycles executed a new cell of the code.
      EXPECT_EQ(W(i).Statistics.UniqueCorePositionsExecuted, 6 * 4);
    }
  }
}

// A duel's queue at the end of the cycles holds what the queue's own Push
// and Pop would have left, indices and slots, also when its capacity is no
// power of two and the spawns overflow it. The first warrior is SPL $0
// followed by JMP $-1; the reference replays it on a queue of its own.
// A duel's loop keeps ownership and the executed marks in a byte per cell
// of its own: what it leaves in the sets must be what the rules say, and
// nothing of one round may leak into the next. An imp walks from P over
// the one-cell JMP $0 at P+10 and takes it in the tenth cycle; the second
// round places the pair elsewhere.
TEST_F(RunRoundsExecutionTest, DuelLeavesOwnershipInTheSets) {
  Settings.MaxCycles = 10;
  Settings.MaxRounds = 2;
  Settings.MaxWarriorSize = 10;
  Draws.Values = {100, 110, 300, 310};
  Build({{Cell(MOV, I, 0, 1)}, {kJmpHere}});
  Simulator->RunRounds();

  const TSimulatorWarriorStatistics& imp = W(0).Statistics;
  const TSimulatorWarriorStatistics& target = W(1).Statistics;
  EXPECT_EQ(imp.CurrentOwners.Count(), 11);
  for (int32_t c = 300; c <= 310; ++c) EXPECT_TRUE(imp.CurrentOwners.Test(c)) << "cell " << c;
  EXPECT_EQ(imp.PositionsOwned.Count(), 11);
  EXPECT_EQ(imp.PositionsExecuted.Count(), 10);
  EXPECT_EQ(imp.PositionsCopiedTo.Count(), 10);
  EXPECT_EQ(imp.EnemyPositionsInjected, 2);  // once per round
  EXPECT_EQ(target.CurrentOwners.Count(), 0);
  EXPECT_EQ(target.PositionsExecuted.Count(), 1);
  EXPECT_TRUE(target.PositionsExecuted.Test(310));
}

TEST_F(RunRoundsExecutionTest, DuelQueueEndsAsPushAndPopLeaveIt) {
  for (const int32_t cycles : {1, 2, 3, 5, 8, 13, 40}) {
    SCOPED_TRACE(cycles);
    Settings.MaxCycles = cycles;
    Settings.MaxProcesses = 3;
    Draws = TScriptedDraws{};
    Draws.Values = {100, 5000};
    const auto back = static_cast<int16_t>(Settings.CoreSize - 1);
    Build({{Cell(SPL, B, 0, 0), Cell(JMP, B, back, 0)}, Walker(50)});
    Simulator->RunRounds();

    TSimulatorProcessQueue expected;
    expected.SetCapacity(3);
    expected.Push(100);
    for (int32_t k = 0; k < cycles; ++k) {
      int16_t pc = 0;
      ASSERT_TRUE(expected.Pop(pc));
      if (pc == 100) {
        expected.Push(101);
        expected.Push(100);
      } else {
        expected.Push(100);
      }
    }
    const TSimulatorProcessQueue& queue = W(0).ProcessQueue;
    EXPECT_EQ(queue.ProcessCount, expected.ProcessCount);
    EXPECT_EQ(queue.ReadIndex, expected.ReadIndex);
    EXPECT_EQ(queue.WriteIndex, expected.WriteIndex);
    for (int32_t k = 0, slot = expected.ReadIndex; k < expected.ProcessCount; ++k, slot = (slot + 1) % 3)
      EXPECT_EQ(queue.Items[static_cast<size_t>(slot)], expected.Items[static_cast<size_t>(slot)]) << "slot " << slot;
    EXPECT_EQ(Simulator->ExecutedInstructions, 2 * int64_t{cycles});
  }
}

// A warrior that finds no room in a round owns nothing in it, whatever it
// owned in the round before. Three one-cell warriors in a core of 100 with
// blocks of 30: the first tests cell 60 in every cycle, where the third
// sits in the first round; in the second round the first two leave no room
// for the third, and cell 60 belongs to nobody.
TEST_F(RunRoundsExecutionTest, UnplacedWarriorOwnsNothingOfAnEarlierRound) {
  Settings.CoreSize = 100;
  Settings.MaxWarriorSize = 30;
  Settings.MaxCycles = 5;
  Settings.MaxRounds = 2;
  Settings.BattleType = 1;
  Draws.Values = {0, 30, 60, 0, 50};
  Build({{Cell(JMZ, B, 0, 60)}, {kJmpHere}, {kJmpHere}});
  Simulator->RunRounds();
  EXPECT_EQ(Draws.Used(), 5u);
  EXPECT_FALSE(W(2).IsAlive()) << "the third warrior is not placed in the second round";

  const TSimulatorWarriorStatistics& tester = W(0).Statistics;
  EXPECT_EQ(tester.UniqueCorePositionsExternalDecisions, 2) << "cell 60 once per round";
  EXPECT_EQ(tester.EnemyPositionsDecisions, 5) << "the third warrior's cell in the first round only";
  const TSimulatorWarriorStatistics& unplaced = W(2).Statistics;
  EXPECT_EQ(unplaced.UniqueCorePositionsOwned, 1);
  EXPECT_EQ(unplaced.CurrentOwners.Count(), 0);
  EXPECT_EQ(unplaced.PositionsOwned.Count(), 0);
  EXPECT_EQ(unplaced.PositionsExecuted.Count(), 0);
}

TEST_F(RunRoundsExecutionTest, MultiBattleWithOneWarriorEndsAfterOneCycle) {
  Settings.ScoringType = 0;
  Settings.MaxCycles = 1000;
  Settings.MaxRounds = 7;
  Settings.BattleType = 1;
  Build({Walker(10)});
  UseRandomDraws();
  TSimulatorWarrior* warrior = &W(0);
  Simulator->RunMulti(*Battle);
  EXPECT_EQ(Simulator->SurvivorCount, 1);
  EXPECT_EQ(warrior->Score, 7);
  EXPECT_EQ(warrior->PSpace[0], 1);
  EXPECT_EQ(warrior->Statistics.UniqueCorePositionsExecuted, 7) << "one cycle per round";
}

}  // namespace
