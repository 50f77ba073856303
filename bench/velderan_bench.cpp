// velderan-bench: whole-battle throughput on real warriors.
//
//   velderan-bench [--rounds R] [FIRST.load SECOND.load ...]
//
// Plays each pair of warriors as a duel of R rounds (default 200) with the
// standard settings (core 8000, 8000 processes, 80000 cycles, p-space 500,
// warriors of up to 100 cells) through RunRounds and the executor, on the
// calling thread, with every statistic on. Load files given on the command
// line are paired two by two; without them the benchmark plays a fixed list
// of 20 pairs from ../shared/warriors/hill94/, so that runs are comparable,
// and says so and ends when that folder is absent. The random source is
// seeded per pair, so every run plays the same battles.
//
// Prints per pair and in total the instructions executed (one per process
// popped), the seconds spent and million instructions per second. Seconds
// are the thread's CPU time, so that other work on the machine does not
// count against the simulator; on an idle machine they equal wall time.
#include <time.h>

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

struct TPairResult {
  int64_t Instructions = 0;
  double Seconds = 0;
};

// One duel of `rounds` rounds, timed around RunRounds alone.
TPairResult RunPair(const fs::path& first, const fs::path& second, int32_t rounds, uint64_t seed) {
  TsimulatorSettings settings;  // the standard settings
  settings.MaxWarriors = 2;
  settings.MaxRounds = rounds;

  TSimulatorBattle battle;
  for (const fs::path* path : {&first, &second}) {
    TSimulatorWarrior* warrior = battle.AddWarrior(settings);
    warrior->Name = path->stem().string();
    LoadWarrior(*path, *warrior, settings.CoreSize);
  }

  RandomSeed(seed);
  TSimulator simulator(settings);
  simulator.PrepareForBattle();
  battle.ResetWarriors();
  simulator.RoundWarriors[0] = battle.Warriors[0];
  simulator.RoundWarriors[1] = battle.Warriors[1];
  simulator.RoundWarriorCount = 2;

  const int64_t before = simulator.ExecutedInstructions;
  const double start = ThreadSeconds();
  simulator.RunRounds();
  TPairResult result;
  result.Seconds = ThreadSeconds() - start;
  result.Instructions = simulator.ExecutedInstructions - before;
  return result;
}

void PrintRow(const std::string& label, int64_t instructions, double seconds) {
  const double rate = seconds > 0 ? static_cast<double>(instructions) / seconds / 1e6 : 0;
  std::printf("%-34s %14lld %9.3f %10.1f\n", label.c_str(), static_cast<long long>(instructions), seconds,
              rate);
}

int Usage() {
  std::fprintf(stderr, "usage: velderan-bench [--rounds R] [FIRST.load SECOND.load ...]\n");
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
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
      if (rounds < 1) return Usage();
    } else if (argument == "--help" || argument == "-h") {
      std::printf("usage: velderan-bench [--rounds R] [FIRST.load SECOND.load ...]\n");
      return 0;
    } else {
      files.emplace_back(argument);
    }
  }
  if (files.size() % 2 != 0) return Usage();

  std::vector<std::pair<fs::path, fs::path>> pairs;
  if (files.empty()) {
    const fs::path folder = Hill94Folder();
    if (!fs::is_directory(folder)) {
      std::printf("velderan-bench: no warriors at %s; skipped (give load files to measure them)\n",
                  folder.string().c_str());
      return 0;
    }
    for (const auto& [first, second] : kDefaultPairs)
      pairs.emplace_back(folder / (std::string(first) + ".load"), folder / (std::string(second) + ".load"));
  } else {
    for (size_t i = 0; i < files.size(); i += 2) pairs.emplace_back(files[i], files[i + 1]);
  }

  const TsimulatorSettings standard;
  std::printf("velderan-bench: %zu pairs, %d rounds each, core %d, %d processes, %d cycles, p-space %d\n",
              pairs.size(), rounds, standard.CoreSize, standard.MaxProcesses, standard.MaxCycles,
              standard.PSpaceSize);
  std::printf("%-34s %14s %9s %10s\n", "pair", "instructions", "seconds", "M instr/s");
  int64_t totalInstructions = 0;
  double totalSeconds = 0;
  try {
    for (size_t p = 0; p < pairs.size(); ++p) {
      const TPairResult result = RunPair(pairs[p].first, pairs[p].second, rounds, p + 1);
      totalInstructions += result.Instructions;
      totalSeconds += result.Seconds;
      PrintRow(pairs[p].first.stem().string() + " v " + pairs[p].second.stem().string(), result.Instructions,
               result.Seconds);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velderan-bench: %s\n", error.what());
    return 1;
  }
  PrintRow("total", totalInstructions, totalSeconds);
  return 0;
}
