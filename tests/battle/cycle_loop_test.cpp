// The round runner's cycle loop, which runs the executor's body inline on
// lanes of its own (a duel's two in locals, more in TSimulator::Lanes) and
// counts the instructions it executes: what it leaves behind when an
// instruction has a damaged modes byte, the count it keeps, and the address
// it reads ahead for each turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/threadless_rounds_fixture.h"
#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

constexpr Tinstruction Cell(TOpcode op, TAddressingMode a, int16_t valueA, TAddressingMode b,
                            int16_t valueB) {
  return Tinstruction{valueA, valueB, ModesByte(a, b), OpByte(op, F)};
}
constexpr Tinstruction kJmpHere = Cell(JMP, Dollar, 0, Dollar, 0);
constexpr Tinstruction kNop = Cell(NOP, Dollar, 0, Dollar, 0);
// NOP.F <2, $0 with the modes byte's top bit set: the A side decrements the
// B-number of the cell two ahead, then the instruction fails.
constexpr Tinstruction kDamaged{2, 0, static_cast<uint8_t>(ModesByte(Smaller, Dollar) | 0x80),
                                OpByte(NOP, F)};
constexpr Tinstruction kPointer = Cell(DAT, Dollar, 0, Dollar, 5);

// A threadless simulator with warriors placed where the script says.
class CycleLoopTest : public TThreadlessRoundsFixture {
 protected:
  CycleLoopTest() {
    Settings.MaxWarriorSize = 10;
    Settings.PSpaceSize = 4;
    Settings.ScoringType = 1;
  }

  // The warriors placed at `positions`, in order.
  void Build(const std::vector<std::vector<Tinstruction>>& codes, const std::vector<int32_t>& positions) {
    Draws = TScriptedDraws{positions};
    TThreadlessRoundsFixture::Build(codes);
  }

  // Runs the rounds; the message of the error they end with, or "".
  std::string Run() {
    try {
      Simulator->RunRounds();
    } catch (const Exception& error) {
      return error.what();
    }
    return "";
  }
};

// A damaged modes byte stops the run where it is met: the A side's change is
// made, the failing process is gone, the others keep theirs, SurvivorCount
// is that of the last whole cycle, and no outcome is recorded or scored.
TEST_F(CycleLoopTest, DamagedModesByteStopsTheRunAtItsTurn) {
  struct Row {
    const char* Label;
    std::vector<std::vector<Tinstruction>> Codes;
    std::vector<int32_t> Positions;
    int Failing;             // the warrior that meets the damaged cell
    int32_t PointerAddress;  // where the A side's decrement lands
    int32_t Executed;        // instructions counted, the failing one included
    int32_t SurvivorCount;
  };
  const std::vector<Tinstruction> failsThird = {kNop, kNop, kDamaged, kNop, kPointer};
  const std::vector<Tinstruction> failsFirst = {kDamaged, kNop, kPointer};
  const Row rows[] = {
      {"duel, second warrior in cycle 3", {{kJmpHere}, failsThird}, {100, 200}, 1, 204, 6, 2},
      {"duel, first warrior in cycle 1", {failsFirst, {kJmpHere}}, {100, 200}, 0, 102, 1, 2},
      {"duel, first warrior in cycle 3", {failsThird, {kJmpHere}}, {100, 200}, 0, 104, 5, 2},
      {"three warriors, middle one in cycle 3",
       {{kJmpHere}, failsThird, {kJmpHere}},
       {100, 200, 300},
       1,
       204,
       8,
       3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    Settings.MaxRounds = 2;
    Settings.MaxCycles = 100;
    Build(row.Codes, row.Positions);
    EXPECT_EQ(Run(), "Invalid addressing detected in core executor !");
    EXPECT_EQ(Simulator->Core[static_cast<size_t>(row.PointerAddress)].ValueB, 4) << "the A side's decrement";
    EXPECT_EQ(Simulator->ExecutedInstructions, row.Executed);
    EXPECT_EQ(Simulator->SurvivorCount, row.SurvivorCount);
    EXPECT_EQ(Simulator->CurrentWarriorIndex, row.Failing);
    EXPECT_EQ(Simulator->CurrentWarrior, &W(row.Failing));
    for (int i = 0; i < static_cast<int>(row.Codes.size()); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(W(i).ProcessQueue.ProcessCount, i == row.Failing ? 0 : 1);
      EXPECT_EQ(W(i).Score, 0);
      EXPECT_EQ(W(i).PSpace[0], Settings.CoreSize - 1) << "the outcome is not recorded";
    }
  }
}

// One instruction per process popped: every turn of a warrior with a
// process, none of a warrior without one, over every round of the run.
TEST_F(CycleLoopTest, CountsEveryInstructionExecuted) {
  struct Row {
    const char* Label;
    std::vector<std::vector<Tinstruction>> Codes;
    std::vector<int32_t> Positions;  // for all three rounds
    int32_t MaxWarriorSize;
    int32_t Executed;
  };
  const Tinstruction dat = Cell(DAT, Dollar, 0, Dollar, 0);
  const Row rows[] = {
      {"duel to the last cycle", {{kJmpHere}, {kJmpHere}}, {100, 200, 100, 200, 100, 200}, 10, 3 * 2 * 50},
      // The DAT dies in cycle 1 after one instruction; the JMP also moved.
      {"duel ended by a death", {{dat}, {kJmpHere}}, {100, 200, 100, 200, 100, 200}, 10, 3 * 2},
      // A block of 600 in a core of 1000 leaves no room for a second.
      {"duel with a warrior never placed", {{kJmpHere}, {kJmpHere}}, {100, 100, 100}, 600, 3 * 1},
      {"three warriors to the last cycle",
       {{kJmpHere}, {kJmpHere}, {kJmpHere}},
       {100, 200, 300, 100, 200, 300, 100, 200, 300},
       10,
       3 * 3 * 50},
      {"three warriors, one dying",
       {{kJmpHere}, {dat}, {kJmpHere}},
       {100, 200, 300, 100, 200, 300, 100, 200, 300},
       10,
       3 * (3 * 50 - 49)},
      // The last warrior dies in cycle 1, the second in cycle 2 (a NOP
      // first): one left, so cycle 2 is the last.
      {"three warriors, two dying",
       {{kJmpHere}, {kNop, dat}, {dat}},
       {100, 200, 300, 100, 200, 300, 100, 200, 300},
       10,
       3 * (3 + 2)},
      {"five warriors, three dying",
       {{kJmpHere}, {kNop, dat}, {dat}, {kJmpHere}, {kNop, kNop, dat}},
       {100, 200, 300, 400, 500, 100, 200, 300, 400, 500, 100, 200, 300, 400, 500},
       10,
       3 * (50 + 2 + 1 + 50 + 3)},
      {"five warriors, four dying",
       {{kNop, kNop, dat}, {kNop, dat}, {dat}, {kJmpHere}, {dat}},
       {100, 200, 300, 400, 500, 100, 200, 300, 400, 500, 100, 200, 300, 400, 500},
       10,
       3 * (5 + 3 + 2)},
      {"one warrior: one cycle",
       {{kJmpHere}},
       {100, 100, 100},
       10,
       3 * 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    Settings.CoreSize = 1000;
    Settings.MaxRounds = 3;
    Settings.MaxCycles = 50;
    Settings.MaxWarriorSize = row.MaxWarriorSize;
    Build(row.Codes, row.Positions);
    EXPECT_EQ(Run(), "");
    EXPECT_EQ(Simulator->ExecutedInstructions, row.Executed);
    EXPECT_EQ(Simulator->CurrentWarriorIndex, static_cast<int32_t>(row.Codes.size()) - 1);
  }
}

// The loops read each turn's address ahead, in the turn before: after
// deaths, in the middle of a cycle and at its ends, every warrior still
// takes its own next address. Survivors walk a chain of NOPs, one cell per
// cycle, so a turn that took another warrior's address shows in where the
// survivor stands and in what it executed.
TEST_F(CycleLoopTest, EveryTurnTakesItsOwnWarriorsAddressAfterDeaths) {
  const Tinstruction dat = Cell(DAT, Dollar, 0, Dollar, 0);
  const std::vector<Tinstruction> chain(10, kNop);
  const std::vector<Tinstruction> diesInCycle2 = {kNop, dat};
  const std::vector<Tinstruction> diesInCycle3 = {kNop, kNop, dat};
  struct Row {
    const char* Label;
    std::vector<std::vector<Tinstruction>> Codes;
  };
  const Row rows[] = {
      {"three warriors, the first dying", {diesInCycle2, chain, chain}},
      {"four warriors, the first and the last dying", {diesInCycle2, chain, chain, diesInCycle3}},
      {"four warriors, the middle ones dying", {chain, diesInCycle3, diesInCycle2, chain}},
      {"six warriors, the first and the last dying",
       {diesInCycle2, chain, chain, chain, chain, diesInCycle3}},
      {"six warriors, the first two dying together", {diesInCycle2, diesInCycle2, chain, chain, chain, chain}},
      {"nine warriors, every other one dying",
       {diesInCycle2, chain, diesInCycle3, chain, diesInCycle2, chain, diesInCycle3, chain, diesInCycle2}},
  };
  constexpr int32_t kCycles = 8;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    const int32_t count = static_cast<int32_t>(row.Codes.size());
    std::vector<int32_t> positions;
    for (int32_t i = 0; i < count; ++i) positions.push_back(100 * (i + 1));
    Settings.CoreSize = 1000;
    Settings.MaxRounds = 1;
    Settings.MaxCycles = kCycles;
    Build(row.Codes, positions);
    EXPECT_EQ(Run(), "");
    for (int32_t i = 0; i < count; ++i) {
      SCOPED_TRACE(i);
      const TSimulatorProcessQueue& queue = W(i).ProcessQueue;
      if (row.Codes[static_cast<size_t>(i)] == chain) {
        ASSERT_EQ(queue.ProcessCount, 1);
        EXPECT_EQ(queue.Items[static_cast<size_t>(queue.ReadIndex)], positions[static_cast<size_t>(i)] + kCycles);
        EXPECT_EQ(W(i).Statistics.UniqueCorePositionsExecuted, kCycles);
      } else {
        EXPECT_EQ(queue.ProcessCount, 0);
        EXPECT_EQ(W(i).Statistics.UniqueCorePositionsExecuted,
                  static_cast<int32_t>(row.Codes[static_cast<size_t>(i)].size()));
      }
    }
  }
}

// A duel whose queues are larger than the duel's rings runs in the loop for
// any number of warriors, to the same outcome as in the duel's own loop.
TEST_F(CycleLoopTest, DuelLargerThanItsRingsRunsToTheSameOutcome) {
  const Tinstruction spl = Cell(SPL, Dollar, 0, Dollar, 0);
  const Tinstruction imp{0, 1, ModesByte(Dollar, Dollar), OpByte(MOV, I)};
  struct Outcome {
    int64_t Executed;
    std::vector<Tinstruction> Core;
    std::vector<std::vector<int64_t>> Warriors;  // score, processes and counters
  };
  const auto run = [&](int32_t maxProcesses) {
    Settings.CoreSize = 1000;
    Settings.MaxRounds = 2;
    Settings.MaxCycles = 300;
    Settings.MaxProcesses = maxProcesses;
    Build({{spl, kJmpHere}, {imp}}, {100, 40, 100, 40});
    EXPECT_EQ(Run(), "");
    Outcome outcome{Simulator->ExecutedInstructions, Simulator->Core, {}};
    for (int i = 0; i < 2; ++i) {
      const TSimulatorWarriorStatistics& s = W(i).Statistics;
      outcome.Warriors.push_back({W(i).Score, W(i).ProcessQueue.ProcessCount, s.UniqueCorePositionsOwned,
                                  s.UniqueCorePositionsExecuted, s.UniqueCorePositionsCopiedTo,
                                  s.FriendlyProcessesSpawned, s.EnemyPositionsInjected, s.EnemyProcessesKilled});
    }
    return outcome;
  };
  const Outcome inRings = run(1000);  // no more than 301 processes either way
  const Outcome beyond = run(static_cast<int32_t>(TSimulator::kRingSlots) + 1);
  EXPECT_EQ(inRings.Executed, beyond.Executed);
  EXPECT_EQ(inRings.Core, beyond.Core);
  EXPECT_EQ(inRings.Warriors, beyond.Warriors);
  EXPECT_GT(inRings.Warriors[1][6], 0) << "the imp overran the other warrior";
}

}  // namespace
