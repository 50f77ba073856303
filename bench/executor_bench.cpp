// Executor throughput on an 8000-cell core with every activity event on,
// in executed instructions per second ("instructions"), two ways:
//   BM_Execute*  one ExecuteInstruction call per warrior per cycle, from a
//                loop of the benchmark's own (the member operation's path);
//   BM_Rounds*   whole rounds through RunRounds, whose cycle loop runs the
//                executor's body inline (the program's path).
//
//   velderan_bench --benchmark_filter=Execute
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "system/unit_TRandomSource_version_001.h"

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

constexpr int32_t kCoreSize = 8000;
constexpr int64_t kInstructionsPerRun = 1000000;

Tinstruction Make(TOpcode op, TModifier mod, TAddressingMode aMode, int32_t a, TAddressingMode bMode,
                  int32_t b) {
  const auto fold = [](int32_t n) { return static_cast<int16_t>((n % kCoreSize + kCoreSize) % kCoreSize); };
  return Tinstruction{fold(a), fold(b), ModesByte(aMode, bMode), OpByte(op, mod)};
}

// MOV.I $0, $1
std::vector<Tinstruction> Imp() { return {Make(MOV, I, Dollar, 0, Dollar, 1)}; }

// A stone: bombs every fourth cell with its DAT while stepping the pointer.
std::vector<Tinstruction> Dwarf() {
  return {Make(ADD, AB, Number, 4, Dollar, 3), Make(MOV, I, Dollar, 2, At, 2),
          Make(JMP, B, Dollar, -2, Dollar, 0), Make(DAT, F, Number, 0, Number, 0)};
}

// Splits itself until the queue is full, every process crawling as an imp
// and decrementing ahead of itself.
std::vector<Tinstruction> Splitter() {
  return {Make(SPL, B, Dollar, 0, Smaller, -10), Make(MOV, I, Dollar, 0, Dollar, 1)};
}

// Drives rounds of the given warriors on a threadless simulator.
class TExecutorRig {
 public:
  explicit TExecutorRig(const std::vector<std::vector<Tinstruction>>& codes) : Codes(codes) {
    Settings.CoreSize = kCoreSize;
    Settings.MaxWarriors = static_cast<int32_t>(codes.size());
    Simulator = std::make_unique<TSimulator>(Settings);
    Simulator->Core.resize(kCoreSize);
    Simulator->RoundWarriors.assign(codes.size(), nullptr);
    for (size_t w = 0; w < codes.size(); ++w) {
      Warriors.push_back(std::make_unique<TSimulatorWarrior>());
      TSimulatorWarrior& warrior = *Warriors.back();
      warrior.ProcessQueue.SetCapacity(Settings.MaxProcesses);
      warrior.PSpace.assign(static_cast<size_t>(Settings.PSpaceSize), 0);
      warrior.Statistics.SetCoreSize(kCoreSize);
      Simulator->RoundWarriors[w] = &warrior;
    }
    Simulator->RoundWarriorCount = static_cast<int32_t>(codes.size());
  }

  // A fresh round: default core, warriors evenly spaced, owning their code.
  void StartRound() {
    std::fill(Simulator->Core.begin(), Simulator->Core.end(), kDefaultInstruction);
    const int32_t spacing = kCoreSize / static_cast<int32_t>(Codes.size());
    for (size_t w = 0; w < Codes.size(); ++w) {
      TSimulatorWarrior& warrior = *Warriors[w];
      const int32_t base = static_cast<int32_t>(w) * spacing;
      warrior.ProcessQueue.Clear();
      warrior.Statistics.ClearBitSets();
      for (size_t k = 0; k < Codes[w].size(); ++k) {
        const int32_t address = base + static_cast<int32_t>(k);
        Simulator->Core[static_cast<size_t>(address)] = Codes[w][k];
        warrior.Statistics.CurrentOwners.Set(address);
        TSimulatorWarriorStatistics::Record(warrior.Statistics.PositionsOwned,
                                            warrior.Statistics.UniqueCorePositionsOwned, address);
      }
      warrior.ProcessQueue.Push(static_cast<int16_t>(base));
    }
  }

  // Executes about `count` instructions, cycle by cycle; starts a new round
  // when fewer than two warriors are left. Returns the number executed.
  int64_t Run(int64_t count) {
    int64_t executed = 0;
    while (executed < count) {
      int32_t alive = 0;
      for (int32_t w = 0; w < Simulator->RoundWarriorCount; ++w) {
        TSimulatorWarrior& warrior = *Warriors[static_cast<size_t>(w)];
        if (!warrior.IsAlive()) continue;
        Simulator->CurrentWarrior = &warrior;
        Simulator->CurrentWarriorIndex = w;
        Simulator->ExecuteInstruction(warrior.ProcessQueue, warrior.PSpace);
        ++executed;
        alive += warrior.IsAlive() ? 1 : 0;
      }
      if (alive < 2) StartRound();
    }
    return executed;
  }

 private:
  std::vector<std::vector<Tinstruction>> Codes;
  TsimulatorSettings Settings;
  std::unique_ptr<TSimulator> Simulator;
  std::vector<std::unique_ptr<TSimulatorWarrior>> Warriors;
};

void RunRig(benchmark::State& state, const std::vector<std::vector<Tinstruction>>& codes) {
  TExecutorRig rig(codes);
  int64_t executed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rig.StartRound();
    state.ResumeTiming();
    executed += rig.Run(kInstructionsPerRun);
  }
  state.counters["instructions"] =
      benchmark::Counter(static_cast<double>(executed), benchmark::Counter::kIsRate);
}

// Plays rounds of the given warriors through RunRounds, placed at random
// from a fixed seed; each run plays rounds until about `count` instructions
// have been executed.
class TRoundsRig {
 public:
  explicit TRoundsRig(const std::vector<std::vector<Tinstruction>>& codes) {
    Settings.CoreSize = kCoreSize;
    Settings.MaxWarriors = static_cast<int32_t>(codes.size());
    Settings.MaxRounds = 1;
    Simulator = std::make_unique<TSimulator>(Settings);
    Simulator->PrepareForBattle();
    for (size_t w = 0; w < codes.size(); ++w) {
      TSimulatorWarrior* warrior = Battle.AddWarrior(Settings);
      warrior->Instructions = codes[w];
      Simulator->RoundWarriors[w] = warrior;
    }
    Simulator->RoundWarriorCount = static_cast<int32_t>(codes.size());
    RandomSeed(1);
  }

  int64_t Run(int64_t count) {
    const int64_t before = Simulator->ExecutedInstructions;
    while (Simulator->ExecutedInstructions - before < count) Simulator->RunRounds();
    return Simulator->ExecutedInstructions - before;
  }

 private:
  TsimulatorSettings Settings;
  TSimulatorBattle Battle;
  std::unique_ptr<TSimulator> Simulator;
};

void RunRoundsRig(benchmark::State& state, const std::vector<std::vector<Tinstruction>>& codes) {
  TRoundsRig rig(codes);
  int64_t executed = 0;
  for (auto _ : state) executed += rig.Run(kInstructionsPerRun);
  state.counters["instructions"] =
      benchmark::Counter(static_cast<double>(executed), benchmark::Counter::kIsRate);
}

// Two imps, two dwarfs and two splitters in one core.
void BM_ExecuteMixedCore(benchmark::State& state) {
  RunRig(state, {Imp(), Dwarf(), Splitter(), Imp(), Dwarf(), Splitter()});
}
BENCHMARK(BM_ExecuteMixedCore)->Unit(benchmark::kMillisecond);

// A dwarf against an imp: one process each, the plainest loop.
void BM_ExecuteDwarfVersusImp(benchmark::State& state) { RunRig(state, {Dwarf(), Imp()}); }
BENCHMARK(BM_ExecuteDwarfVersusImp)->Unit(benchmark::kMillisecond);

// Two splitters: full queues, a spawn event on every other instruction.
void BM_ExecuteSplitters(benchmark::State& state) { RunRig(state, {Splitter(), Splitter()}); }
BENCHMARK(BM_ExecuteSplitters)->Unit(benchmark::kMillisecond);

void BM_RoundsMixedCore(benchmark::State& state) {
  RunRoundsRig(state, {Imp(), Dwarf(), Splitter(), Imp(), Dwarf(), Splitter()});
}
BENCHMARK(BM_RoundsMixedCore)->Unit(benchmark::kMillisecond);

void BM_RoundsDwarfVersusImp(benchmark::State& state) { RunRoundsRig(state, {Dwarf(), Imp()}); }
BENCHMARK(BM_RoundsDwarfVersusImp)->Unit(benchmark::kMillisecond);

void BM_RoundsSplitters(benchmark::State& state) { RunRoundsRig(state, {Splitter(), Splitter()}); }
BENCHMARK(BM_RoundsSplitters)->Unit(benchmark::kMillisecond);

}  // namespace
