// velderan-bench: whole-battle throughput on real warriors.
//
//   velderan-bench [--rounds R] [--multi-rounds M] [--no-duels] [--no-multi]
//                  [--statistics all|none] [--engine lean|design]
//                  [FIRST.load SECOND.load ...]
//   velderan-bench --tournament ...   the tournament benchmark (tournament_bench.cpp)
//
// Plays each pair of warriors as a duel of R rounds (default 200) with the
// standard settings (core 8000, 8000 processes, 80000 cycles, p-space 500,
// warriors of up to 100 cells) through RunRounds and the executor, on the
// calling thread, with every statistic on (--statistics none: the
// scores-only engine, which counts the same instructions: in the lean
// engine, or with --engine design in the design's scores-only loops). Load files given on the command
// line are paired two by two; without them the benchmark plays a fixed list
// of 20 pairs from ../shared/warriors/hill94/, so that runs are comparable,
// and says so and ends when that folder is absent.
//
// Without load files it then plays fixed sets of 4 and of 10 warriors from
// the same folder as multi battles of M rounds (default 100) with the same
// settings and the survivors rule, and beside each set every pair of its
// warriors as duels of M rounds: the duel loop's rate on the same warriors,
// which the multi battle's compares with (warriors differ several times
// over in instructions per second, so the fixed pairs above make a poor
// yardstick for a set). --no-duels and --no-multi leave out either part,
// --no-set-duels the duels of the sets, and --set-size N plays only the sets
// of N warriors. --set A.load,B.load,C.load... plays those warriors as a
// multi battle instead of the fixed sets (repeat it for more battles). The
// random source is seeded per battle, so every run plays the same battles.
//
// Prints per battle, per kind and in total the instructions executed (one
// per process popped), the seconds spent and million instructions per
// second. Seconds are the thread's CPU time, so that other work on the
// machine does not count against the simulator; on an idle machine they
// equal wall time.
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#ifdef VELDERAN_HAVE_TOURNAMENT
#include "bench/tournament_bench.h"
#endif
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "system/unit_TRandomSource_version_001.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kDefaultRounds = 200;
constexpr int32_t kDefaultMultiRounds = 100;
constexpr uint8_t kScoreSurvivors = 2;

// The default pairs: stones, papers, scanners, imps and p-space switchers
// of the '94 hill. Fixed, so that figures of different runs compare.
const std::pair<const char*, const char*> kDefaultPairs[] = {
    {"aggression", "ajax"},        {"archangel", "blurstone"},   {"bluecandle", "cbd"},
    {"dclear2", "falcon05"},       {"fireandice", "hazyshade2"}, {"heliotornado", "iweasel"},
    {"jack", "liquidpaper"},       {"mason2", "nighttrain"},     {"oblivion", "origamihar"},
    {"papersmile", "pgp"},         {"quiz", "recycledbits"},     {"sandstorm05", "scanitator4"},
    {"silccon", "stonekiller522"}, {"sunset", "tinyp"},          {"torn", "twister"},
    {"uvavu2", "weasel3"},         {"wildfire", "yogibear"},     {"impish02", "juste14"},
    {"delirium5", "earthquake02"}, {"hyakutake", "frontwards2"},
};

// The default multi battles: five sets of four and two of ten, each mixing
// the kinds of the pairs. Fixed like the pairs.
const std::vector<std::vector<const char*>> kDefaultSets = {
    {"aggression", "blurstone", "falcon05", "liquidpaper"},
    {"archangel", "cbd", "hazyshade2", "iweasel"},
    {"jack", "mason2", "nighttrain", "origamihar"},
    {"papersmile", "quiz", "scanitator4", "stonekiller522"},
    {"torn", "weasel3", "wildfire", "yogibear"},
    {"ajax", "bluecandle", "dclear2", "fireandice", "heliotornado", "oblivion", "pgp", "recycledbits",
     "sandstorm05", "silccon"},
    {"sunset", "tinyp", "twister", "uvavu2", "impish02", "juste14", "delirium5", "earthquake02", "hyakutake",
     "frontwards2"},
};

// Whether --statistics none plays in the lean engine (--engine lean, the
// default) or in the design's scores-only loops (--engine design).
bool gLeanEngine = true;

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The hill beside the working directory (make bench runs from the project
// root), else beside the sources.
fs::path Hill94Folder() {
  const fs::path besideWorkingDirectory = fs::path("..") / "shared" / "warriors" / "hill94";
  if (fs::is_directory(besideWorkingDirectory)) return besideWorkingDirectory;
  return fs::path(VELDERAN_SOURCE_DIR) / ".." / "shared" / "warriors" / "hill94";
}

struct TBattleResult {
  int64_t Instructions = 0;
  double Seconds = 0;

  void Add(const TBattleResult& other) {
    Instructions += other.Instructions;
    Seconds += other.Seconds;
  }
};

// One battle of `rounds` rounds of the warriors in `paths`, all in one run
// (a duel for two, else a multi battle under `scoringType`), timed around
// RunRounds alone.
TBattleResult RunBattle(const std::vector<fs::path>& paths, int32_t rounds, uint64_t seed, uint8_t scoringType,
                        bool statistics) {
  TsimulatorSettings settings;  // the standard settings
  settings.MaxWarriors = static_cast<int32_t>(paths.size());
  settings.MaxRounds = rounds;
  settings.BattleType = paths.size() == 2 ? 0 : 1;
  settings.ScoringType = scoringType;

  TSimulatorBattle battle;
  for (const fs::path& path : paths) {
    TSimulatorWarrior* warrior = battle.AddWarrior(settings);
    warrior->Name = path.stem().string();
    LoadWarrior(path, *warrior, settings.CoreSize);
  }

  RandomSeed(seed);
  TSimulator simulator(settings);
  simulator.KeepStatistics = statistics;
  simulator.UseLeanEngine = gLeanEngine;
  simulator.PrepareForBattle();
  battle.ResetWarriors();
  for (int32_t i = 0; i < battle.Count; ++i)
    simulator.RoundWarriors[static_cast<size_t>(i)] = battle.Warriors[static_cast<size_t>(i)];
  simulator.RoundWarriorCount = battle.Count;

  const int64_t before = simulator.ExecutedInstructions;
  const double start = ThreadSeconds();
  simulator.RunRounds();
  TBattleResult result;
  result.Seconds = ThreadSeconds() - start;
  result.Instructions = simulator.ExecutedInstructions - before;
  return result;
}

double Rate(const TBattleResult& result) {
  return result.Seconds > 0 ? static_cast<double>(result.Instructions) / result.Seconds / 1e6 : 0;
}

// A row; for a multi battle whose warriors' duels were played, also their
// rate and the ratio of the two.
void PrintRow(const std::string& label, const TBattleResult& result, const TBattleResult& duels = {}) {
  std::printf("%-34s %14lld %9.3f %10.1f", label.c_str(), static_cast<long long>(result.Instructions),
              result.Seconds, Rate(result));
  if (duels.Seconds > 0) std::printf(" %10.1f %6.2f", Rate(duels), Rate(duels) > 0 ? Rate(result) / Rate(duels) : 0);
  std::printf("\n");
}

// Every pair of the warriors in `set` as a duel of `rounds` rounds, summed.
TBattleResult RunSetDuels(const std::vector<fs::path>& set, int32_t rounds, uint64_t seed, uint8_t scoringType,
                          bool statistics) {
  TBattleResult total;
  for (size_t i = 0; i < set.size(); ++i)
    for (size_t j = i + 1; j < set.size(); ++j)
      total.Add(RunBattle({set[i], set[j]}, rounds, seed++, scoringType, statistics));
  return total;
}

constexpr const char* kUsage =
    "usage: velderan-bench [--rounds R] [--multi-rounds M] [--no-duels] [--no-multi] [--no-set-duels]\n"
    "                      [--set-size N] [--set A.load,B.load,C.load...] [--statistics all|none]\n"
    "                      [--engine lean|design]\n"
    "                      [FIRST.load SECOND.load ...]\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--tournament") {
#ifdef VELDERAN_HAVE_TOURNAMENT
    return RunTournamentBenchmark(argc - 1, argv + 1);
#else
    std::fprintf(stderr, "velderan-bench: --tournament needs the tournament library (libcli11-dev, nlohmann-json3-dev)\n");
    return 1;
#endif
  }
  int32_t rounds = kDefaultRounds;
  int32_t multiRounds = kDefaultMultiRounds;
  bool duels = true;
  bool multi = true;
  bool setDuels = true;
  bool statistics = true;
  size_t setSize = 0;  // all sets
  std::vector<fs::path> files;
  std::vector<std::vector<fs::path>> givenSets;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--rounds" || argument == "--multi-rounds") && i + 1 < argc) {
      const int32_t value = std::atoi(argv[++i]);
      if (value < 1) return Usage();
      (argument == "--rounds" ? rounds : multiRounds) = value;
    } else if (argument == "--no-duels") {
      duels = false;
    } else if (argument == "--no-multi") {
      multi = false;
    } else if (argument == "--set-size" && i + 1 < argc) {
      const int32_t value = std::atoi(argv[++i]);
      if (value < 3) return Usage();
      setSize = static_cast<size_t>(value);
    } else if (argument == "--set" && i + 1 < argc) {
      std::vector<fs::path> set;
      const std::string list = argv[++i];
      for (size_t from = 0; from <= list.size();) {
        const size_t comma = std::min(list.find(',', from), list.size());
        set.emplace_back(list.substr(from, comma - from));
        from = comma + 1;
      }
      if (set.size() < 3) return Usage();
      givenSets.push_back(std::move(set));
    } else if (argument == "--engine" && i + 1 < argc) {
      const std::string value = argv[++i];
      if (value != "lean" && value != "design") return Usage();
      gLeanEngine = value == "lean";
    } else if (argument == "--statistics" && i + 1 < argc) {
      const std::string value = argv[++i];
      if (value != "all" && value != "none") return Usage();
      statistics = value == "all";
    } else if (argument == "--no-set-duels") {
      setDuels = false;
    } else if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      files.emplace_back(argument);
    }
  }
  if (files.size() % 2 != 0) return Usage();

  const fs::path folder = Hill94Folder();
  std::vector<std::pair<fs::path, fs::path>> pairs;
  std::vector<std::vector<fs::path>> sets;
  std::vector<uint64_t> setNumbers;  // each set's place in the fixed list or among those given: seeds its battles
  if (files.empty() && givenSets.empty()) {
    if (!fs::is_directory(folder)) {
      std::printf("velderan-bench: no warriors at %s; skipped (give load files to measure them)\n",
                  folder.string().c_str());
      return 0;
    }
    const auto load = [&](const char* name) { return folder / (std::string(name) + ".load"); };
    if (duels)
      for (const auto& [first, second] : kDefaultPairs) pairs.emplace_back(load(first), load(second));
    if (multi)
      for (size_t n = 0; n < kDefaultSets.size(); ++n) {
        const std::vector<const char*>& names = kDefaultSets[n];
        if (setSize != 0 && names.size() != setSize) continue;
        setNumbers.push_back(n);
        sets.emplace_back();
        for (const char* name : names) sets.back().push_back(load(name));
      }
  } else {
    for (size_t i = 0; i < files.size(); i += 2) pairs.emplace_back(files[i], files[i + 1]);
  }
  for (std::vector<fs::path>& set : givenSets) {
    setNumbers.push_back(sets.size());
    sets.push_back(std::move(set));
  }

  const TsimulatorSettings standard;
  TBattleResult duelTotal;
  TBattleResult multiTotals[2];  // sets of four, sets of ten (any other size counts with the ten)
  TBattleResult setDuelTotals[2];  // the duels of their warriors
  try {
    if (!pairs.empty()) {
      std::printf("velderan-bench: %zu pairs, %d rounds each, core %d, %d processes, %d cycles, p-space %d, %s\n",
                  pairs.size(), rounds, standard.CoreSize, standard.MaxProcesses, standard.MaxCycles,
                  standard.PSpaceSize, statistics ? "every statistic" : "scores only");
      std::printf("%-34s %14s %9s %10s\n", "pair", "instructions", "seconds", "M instr/s");
      for (size_t p = 0; p < pairs.size(); ++p) {
        const TBattleResult result =
            RunBattle({pairs[p].first, pairs[p].second}, rounds, p + 1, standard.ScoringType, statistics);
        duelTotal.Add(result);
        PrintRow(pairs[p].first.stem().string() + " v " + pairs[p].second.stem().string(), result);
      }
      PrintRow("duels total", duelTotal);
    }
    if (!sets.empty()) {
      std::printf("velderan-bench: %zu multi battles, %d rounds each, survivors scoring, same settings\n",
                  sets.size(), multiRounds);
      if (setDuels)
        std::printf("velderan-bench: beside each, every pair of its warriors as duels of %d rounds\n", multiRounds);
      std::printf("%-34s %14s %9s %10s", "set", "instructions", "seconds", "M instr/s");
      std::printf(setDuels ? " %10s %6s\n" : "\n", "duels M/s", "ratio");
      for (size_t s = 0; s < sets.size(); ++s) {
        const TBattleResult result = RunBattle(sets[s], multiRounds, 1001 + setNumbers[s], kScoreSurvivors, statistics);
        const size_t kind = sets[s].size() == 4 ? 0 : 1;
        multiTotals[kind].Add(result);
        TBattleResult pairDuels;
        if (setDuels) pairDuels = RunSetDuels(sets[s], multiRounds, 2001 + 100 * setNumbers[s], standard.ScoringType, statistics);
        setDuelTotals[kind].Add(pairDuels);
        PrintRow(std::to_string(sets[s].size()) + " from " + sets[s][0].stem().string(), result, pairDuels);
      }
      PrintRow("4 warriors total", multiTotals[0], setDuelTotals[0]);
      PrintRow("10 warriors total", multiTotals[1], setDuelTotals[1]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velderan-bench: %s\n", error.what());
    return 1;
  }
  TBattleResult total = duelTotal;
  total.Add(multiTotals[0]);
  total.Add(multiTotals[1]);
  PrintRow("total", total);
  return 0;
}
