// The lean engine (engine/unit_TleanEngine_version_001.h) against the
// design's engines, and its specialised words against its generic path.
//
// Battles: warriors of ours (an imp, two that sit still (rounds that run
// to the limit), an imp spiral, a dwarf, a stone, a
// scanner, a paper, a gate clear, a DJN stream) and generated ones, played
// with the same seed by the full engine, the design's scores-only loops and
// the lean engine, in battles of one round each so that every round's
// outcome is compared on its own: each warrior's score, wins, losses,
// ties and p-space, and the instructions executed.
//
// Words: every specialised word runs on random cores, with random
// operands, queues and p-space, once with its own code and once on the
// generic path, under each of the loops' rules; the cores, queues and
// p-spaces must end equal.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "engine/unit_TleanCell_version_001.h"
#include "engine/unit_TleanEngine_version_001.h"
#include "engine/unit_TleanStep_version_001.h"
#include "support/TPlayOnThisThread.h"

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

using TCode = std::vector<Tinstruction>;

// A cell with numbers folded into a core of `size` cells.
struct TCellMaker {
  int32_t Size;
  Tinstruction operator()(TOpcode op, TModifier mod, TAddressingMode a, int32_t x, TAddressingMode b,
                          int32_t y) const {
    const auto fold = [&](int32_t v) { return static_cast<int16_t>(((v % Size) + Size) % Size); };
    return Tinstruction{fold(x), fold(y), ModesByte(a, b), OpByte(op, mod)};
  }
};

// Our warriors, without p-space, for a core of `size` cells.
std::vector<std::pair<const char*, TCode>> OurWarriors(int32_t size) {
  const TCellMaker c{size};
  return {
      {"imp", {c(MOV, I, Dollar, 0, Dollar, 1)}},
      {"sitter", {c(JMP, B, Dollar, 0, Dollar, 0), c(DAT, F, Number, 0, Number, 0)}},
      {"sitter with a guard", {c(JMP, B, Dollar, 0, Dollar, 0), c(DAT, F, Number, 0, Number, 0)}},
      {"imp spiral",
       {c(SPL, B, Dollar, 1, Dollar, 0), c(SPL, B, Dollar, 1, Dollar, 0), c(SPL, B, Dollar, 2, Dollar, 0),
        c(JMP, B, Dollar, 2, Dollar, 0), c(MOV, I, Dollar, 0, Dollar, 1)}},
      {"dwarf",
       {c(ADD, AB, Number, 4, Dollar, 3), c(MOV, I, Dollar, 2, At, 2), c(JMP, B, Dollar, -2, Dollar, 0),
        c(DAT, F, Number, 0, Number, 0)}},
      {"stone",
       {c(SPL, B, Number, 0, Number, 0), c(MOV, I, Dollar, 3, Smaller, 2), c(ADD, AB, Number, 97, Dollar, 1),
        c(DJN, F, Dollar, -2, Smaller, -7), c(DAT, F, Greater, 1, Greater, 1)}},
      {"scanner",
       {c(ADD, F, Dollar, 5, Dollar, 4), c(JMZ, F, Dollar, -1, At, 3), c(MOV, I, Dollar, 3, At, 2),
        c(JMP, B, Dollar, -3, Dollar, 0), c(DAT, F, Number, 0, Number, 10), c(DAT, F, Number, 7, Number, 7)}},
      {"cmp scanner",
       {c(ADD, AB, Number, 12, Dollar, 3), c(SEQ, I, Asterix, 0, At, 0), c(SLT, AB, Number, 6, Dollar, 1),
        c(JMP, B, Dollar, -3, Dollar, 0), c(MOV, I, Dollar, 2, Close, -3), c(JMP, B, Dollar, -5, Dollar, 0),
        c(DAT, F, Close, 1, Greater, 1)}},
      {"paper",
       {c(SPL, B, At, 0, Close, 400), c(MOV, I, Close, -1, Greater, -1), c(MOV, I, Close, -2, Greater, -2),
        c(MOV, I, Close, -3, Greater, -3), c(JMP, B, At, -4, Dollar, 0)}},
      {"gate clear",
       {c(SPL, B, Number, 0, Number, 0), c(MOV, I, Dollar, 2, Greater, -3), c(DJN, F, Dollar, -1, Greater, -4),
        c(DAT, F, Smaller, 5, Smaller, 5)}},
      {"djn stream", {c(DJN, B, Dollar, 0, Smaller, -10), c(MUL, X, Number, 3, Open, 2), c(MOD, BA, Number, 7, Dollar, 1)}},
  };
}

// What a battle of one round left: per warrior its score, wins, losses,
// ties and p-space; then the instructions executed.
struct TResult {
  std::vector<std::vector<int32_t>> Warriors;
  int64_t Executed = 0;
  friend bool operator==(const TResult&, const TResult&) = default;
};
// The processes each warrior holds at the end of the round, oldest first,
// and whether the round ended early (then only the outcome is the same).
struct TEnd {
  std::vector<std::vector<int16_t>> Processes;
  bool EndedEarly = false;
};

enum class TEngine { Full, DesignScores, Lean };

// Instructions that the lean engine played in the test so far.
int64_t Executed = 0;

TResult Play(const TsimulatorSettings& settings, TSimulatorBattle& battle, uint64_t seed, TEngine engine,
             TEnd* end = nullptr) {
  TSimulator simulator(settings);
  simulator.KeepStatistics = engine == TEngine::Full;
  simulator.UseLeanEngine = engine == TEngine::Lean;
  PlayOnThisThread(simulator, battle, seed);
  TResult result;
  result.Warriors = WarriorOutcomes(battle);
  result.Executed = simulator.ExecutedInstructions;
  if (end != nullptr && (battle.Count == 2 || settings.BattleType == 1)) {
    for (int32_t i = 0; i < battle.Count; ++i) {
      TSimulatorProcessQueue& queue = battle.Warriors[static_cast<size_t>(i)]->ProcessQueue;
      std::vector<int16_t> processes;
      for (int16_t address; queue.Pop(address);) processes.push_back(address);
      end->Processes.push_back(processes);
    }
    end->EndedEarly = simulator.RoundsEndedEarly > 0;
  }
  if (engine == TEngine::Lean) {
    EXPECT_EQ(simulator.Lean.Core.size(), static_cast<size_t>(settings.CoreSize)) << "the lean engine played";
  }
  return result;
}

void Set(TsimulatorSettings& settings, int32_t core, int32_t processes, int32_t cycles, int32_t warriors,
         uint8_t type) {
  settings.CoreSize = core;
  settings.MaxProcesses = processes;
  settings.MaxCycles = cycles;
  settings.MaxRounds = 1;
  settings.MaxWarriors = warriors;
  settings.MaxWarriorSize = 8;
  settings.BattleType = type;
  settings.ScoringType = 1;
  settings.PSpaceSize = 16;
}

// All three engines on one battle, round by round (one seed per round).
void ExpectSameRounds(const TsimulatorSettings& settings, TSimulatorBattle& battle, int rounds, uint64_t seed) {
  for (int r = 0; r < rounds; ++r) {
    SCOPED_TRACE(testing::Message() << "round with seed " << seed + static_cast<uint64_t>(r));
    TEnd fullEnd, leanEnd;
    const TResult full = Play(settings, battle, seed + static_cast<uint64_t>(r), TEngine::Full, &fullEnd);
    const TResult design = Play(settings, battle, seed + static_cast<uint64_t>(r), TEngine::DesignScores);
    const TResult lean = Play(settings, battle, seed + static_cast<uint64_t>(r), TEngine::Lean, &leanEnd);
    if (!leanEnd.EndedEarly) {
      EXPECT_EQ(leanEnd.Processes, fullEnd.Processes) << "the processes left";
    }
    EXPECT_EQ(design, full);
    EXPECT_EQ(lean, design) << "score, wins, losses, ties, p-space of each warrior, and the instructions";
    Executed += lean.Executed;
  }
}

TEST(LeanEngine, AgreesRoundByRoundOnOurWarriors) {
  struct TRow {
    const char* Label;
    int32_t Core, Processes, Cycles, Rounds;
    uint8_t Type;  // 0 every pair in duels, 1 all in one multi battle
  };
  const TRow rows[] = {
      {"standard duels", 8000, 8000, 20000, 6, 0},
      {"standard duels, whole rounds", 8000, 8000, 80000, 2, 0},
      {"multi, whole rounds", 8000, 8000, 80000, 1, 1},
      {"duels, small core", 800, 800, 8000, 10, 0},
      {"duels, few processes", 800, 8, 8000, 10, 0},
      {"multi, standard", 8000, 8000, 20000, 4, 1},
      {"multi, small core", 800, 64, 8000, 10, 1},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Label);
    const auto warriors = OurWarriors(row.Core);
    TsimulatorSettings settings;
    Set(settings, row.Core, row.Processes, row.Cycles, static_cast<int32_t>(warriors.size()), row.Type);
    TSimulatorBattle battle;
    for (const auto& [name, code] : warriors) {
      TSimulatorWarrior& warrior = *battle.AddWarrior(settings);
      warrior.Instructions = code;
      warrior.Name = name;
    }
    ExpectSameRounds(settings, battle, row.Rounds, 500);
  }
}

// Generated warriors: any opcode but STP and LDP (and those too where the
// row says), modifier and modes, numbers anywhere.
TEST(LeanEngine, AgreesRoundByRoundOnGeneratedWarriors) {
  struct TRow {
    const char* Label;
    int32_t Core, Processes, Cycles, Warriors;
    uint8_t Type;
    bool PSpace;
  };
  const TRow rows[] = {
      {"duels, standard", 8000, 8000, 8000, 3, 0, false},
      {"duels, p-space", 400, 200, 2000, 3, 0, true},
      {"duels, tiny core", 40, 30, 3000, 4, 0, false},
      {"multi of three", 300, 100, 2000, 3, 1, false},
      {"multi of six", 300, 100, 2000, 6, 1, false},
      {"multi of five, p-space", 500, 300, 3000, 5, 1, true},
      {"multi of twelve", 1200, 50, 2000, 12, 1, false},
      {"multi of twenty", 3000, 100, 2000, 20, 1, true},
  };
  std::mt19937 generator(2027);
  const auto below = [&](uint32_t n) { return static_cast<int32_t>(generator() % n); };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Label);
    TsimulatorSettings settings;
    Set(settings, row.Core, row.Processes, row.Cycles, row.Warriors, row.Type);
    for (int b = 0; b < 10; ++b) {
      TSimulatorBattle battle;
      for (int32_t i = 0; i < row.Warriors; ++i) {
        TSimulatorWarrior& warrior = *battle.AddWarrior(settings);
        const int32_t length = 1 + below(8);
        for (int32_t k = 0; k < length; ++k) {
          TOpcode op = SPL;
          if (below(100) >= 30) {
            do {
              op = static_cast<TOpcode>(below(kOpcodeCount));
            } while (!row.PSpace && (op == STP || op == LDP));
          }
          warrior.Instructions.push_back(Tinstruction{
              static_cast<int16_t>(below(static_cast<uint32_t>(row.Core))),
              static_cast<int16_t>(below(static_cast<uint32_t>(row.Core))),
              ModesByte(static_cast<TAddressingMode>(below(8)), static_cast<TAddressingMode>(below(8))),
              OpByte(op, static_cast<TModifier>(below(kModifierCount)))});
        }
        warrior.StartOffset = below(static_cast<uint32_t>(length));
      }
      ExpectSameRounds(settings, battle, 3, 9000 + static_cast<uint64_t>(b) * 10);
    }
  }
}

// ---- Specialised words against the generic path ---------------------------

struct TMachine {
  std::vector<lean::TLeanCell> Core;
  std::vector<uint16_t> Queue;
  lean::TValue Tail = 0;
  std::vector<int16_t> PSpace;
  friend bool operator==(const TMachine&, const TMachine&) = default;
};

template <int kWord, lean::TLeanRules kRules>
void ExpectWordAsGeneric(std::mt19937& generator) {
  const auto below = [&](uint32_t n) { return static_cast<uint32_t>(generator() % n); };
  for (int trial = 0; trial < 25; ++trial) {
    const uint32_t sizes[] = {2, 3, 7, 16, 100, 8000};
    const uint32_t size = sizes[below(6)];
    const uint32_t capacity = 1 + below(4);
    const int32_t pspaceSize = static_cast<int32_t>(below(4));
    TMachine before;
    for (uint32_t k = 0; k < size; ++k) {
      Tinstruction cell{static_cast<int16_t>(below(size)), static_cast<int16_t>(below(size)),
                        static_cast<uint8_t>(below(64)), static_cast<uint8_t>(below(144))};
      before.Core.push_back(lean::LeanCell(cell));
    }
    // A few small numbers, so that zero tests and near cells come up.
    for (uint32_t k = 0; k < size; ++k)
      if (below(3) == 0) before.Core[k].A = static_cast<uint16_t>(below(std::min(size, 3u)));
    for (uint32_t k = 0; k < size; ++k)
      if (below(3) == 0) before.Core[k].B = static_cast<uint16_t>(below(std::min(size, 3u)));
    const uint32_t pc = below(size);
    before.Core[pc].Word = static_cast<uint16_t>(kWord);
    before.Core[pc].Index = lean::IndexOf(static_cast<uint32_t>(kWord));
    const uint32_t held = 1 + below(capacity);
    before.Queue.assign(8, 0);
    before.Queue[0] = static_cast<uint16_t>(pc);
    for (uint32_t k = 1; k < held; ++k) before.Queue[k] = static_cast<uint16_t>(below(size));
    before.Tail = held;
    for (int32_t k = 0; k < pspaceSize; ++k) before.PSpace.push_back(static_cast<int16_t>(below(65536) - 32768));
    before.PSpace.push_back(0);  // p-space is never empty of storage

    TMachine fixed = before;
    TMachine generic = before;
    const auto run = [&]<int kRun>(TMachine& m) {
      const lean::TWorld<lean::TSize<0>, lean::TSize<0>> world{m.Core.data(), {size}, {capacity}, pspaceSize};
      lean::TValue pushed = 0;
      lean::Execute<kRun, kRules>(world, m.Core.data(), pc, m.Queue.data(), 0, m.Tail, m.PSpace.data(), pushed);
    };
    run.template operator()<kWord>(fixed);
    run.template operator()<-1>(generic);
    ASSERT_EQ(fixed, generic) << "word " << kWord << ", core of " << size << ", trial " << trial;
  }
}

// Under the design's rules and under the field's (its immediate B operand).
TEST(LeanEngine, EverySpecialisedWordActsAsTheGenericPath) {
  std::mt19937 generator(42);
  [&]<size_t... kRanks>(std::index_sequence<kRanks...>) {
    (ExpectWordAsGeneric<static_cast<int>(lean::kSpecialisedWords[kRanks].Word), lean::TLeanRules::Design>(
         generator),
     ...);
    (ExpectWordAsGeneric<static_cast<int>(lean::kSpecialisedWords[kRanks].Word), lean::TLeanRules::Field>(
         generator),
     ...);
  }(std::make_index_sequence<std::size(lean::kSpecialisedWords)>{});
}

// Every word's index names it: the rank of a specialised word, the generic
// index for any other.
TEST(LeanEngine, AWordsIndexIsItsRank) {
  for (int rank = 0; rank < lean::kSpecialisedCount; ++rank)
    EXPECT_EQ(lean::IndexOf(lean::kSpecialisedWords[rank].Word), rank);
  int generic = 0;
  for (uint32_t word = 0; word < 65536; ++word) generic += lean::IndexOf(word) == lean::kGenericIndex;
  EXPECT_EQ(generic, 65536 - lean::kSpecialisedCount);
}

}  // namespace
