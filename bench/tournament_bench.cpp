// velderan-bench --tournament [--rounds R] [--sizes N,N,...]
//
// Round robins of warriors of the '94 hill, played as velderan-tournament
// plays them (every pairing a battle on the battle system, placements
// seeded per pairing), timed by the wall clock:
//   1. 20 warriors with one simulator, then with two: wall seconds and
//      their ratio, which shows how the battle system scales over cores;
//   2. the same round robin with two simulators for each size (10, 20 and 40
//      warriors by default): how the wall time grows with the field.
// Prints the process's CPU seconds beside each wall time and its peak
// resident memory at the end. The warriors are a fixed list of
// ../shared/warriors/hill94/ load files (the first N of it), so that figures
// of different runs compare; without that folder it says so and ends.
#include "bench/tournament_bench.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSeed = 20240601;

// Stones, papers, scanners, imps, clears and p-space switchers; fixed.
const char* const kWarriors[] = {
    "aggression", "ajax",       "archangel",    "blurstone",      "bluecandle",  "cbd",         "dclear2",
    "falcon05",   "fireandice", "hazyshade2",   "heliotornado",   "iweasel",     "jack",        "liquidpaper",
    "mason2",     "nighttrain", "oblivion",     "origamihar",     "papersmile",  "pgp",         "quiz",
    "recycledbits", "sandstorm05", "scanitator4", "silccon",      "stonekiller522", "sunset",   "tinyp",
    "torn",       "twister",    "uvavu2",       "weasel3",        "wildfire",    "yogibear",    "impish02",
    "juste14",    "delirium5",  "earthquake02", "hyakutake",      "frontwards2"};

fs::path Hill94Folder() {
  const fs::path besideWorkingDirectory = fs::path("..") / "shared" / "warriors" / "hill94";
  if (fs::is_directory(besideWorkingDirectory)) return besideWorkingDirectory;
  return fs::path(VELDERAN_SOURCE_DIR) / ".." / "shared" / "warriors" / "hill94";
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

struct TTiming {
  double Wall = 0;
  double Cpu = 0;
  int64_t Instructions = 0;
  size_t Pairings = 0;
};

TTiming PlayRoundRobin(const TsimulatorSettings& settings, const std::vector<TtournamentWarrior>& warriors,
                       int32_t jobs) {
  const std::vector<Tpairing> pairings =
      TtournamentPlan::Pairings(TtournamentKind::RoundRobin, static_cast<int32_t>(warriors.size()), 0);
  std::vector<TpairingResult> results;
  std::vector<TcoreMap> maps;
  TTiming timing;
  const double cpuBefore = ProcessCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  {
    TtournamentRunner runner(settings, warriors, jobs);
    if (!runner.Play(pairings, kSeed, {}, results, maps, nullptr, {})) throw Exception("stopped");
  }
  timing.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timing.Cpu = ProcessCpuSeconds() - cpuBefore;
  for (const TpairingResult& result : results) timing.Instructions += result.Instructions;
  timing.Pairings = results.size();
  return timing;
}

void PrintRow(const char* label, size_t warriors, int32_t jobs, const TTiming& timing) {
  std::printf("%-10s %8zu %5d %9zu %10.2f %10.2f %12.1f\n", label, warriors, jobs, timing.Pairings, timing.Wall,
              timing.Cpu, timing.Wall > 0 ? static_cast<double>(timing.Instructions) / timing.Wall / 1e6 : 0);
  std::fflush(stdout);
}

}  // namespace

int RunTournamentBenchmark(int argc, char** argv) {
  int32_t rounds = 100;
  std::vector<size_t> sizes = {10, 20, 40};
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else if (argument == "--sizes" && i + 1 < argc) {
      sizes.clear();
      for (const char* p = argv[++i]; *p != '\0';) {
        char* end = nullptr;
        sizes.push_back(std::strtoul(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
        if (end == p && *p != '\0') break;
      }
    } else {
      std::fprintf(stderr, "usage: velderan-bench --tournament [--rounds R] [--sizes N,N,...]\n");
      return 2;
    }
  }
  for (size_t size : sizes)
    if (size < 2 || size > std::size(kWarriors) || rounds < 1) {
      std::fprintf(stderr, "velderan-bench: sizes from 2 to %zu warriors, at least one round\n", std::size(kWarriors));
      return 2;
    }

  const fs::path folder = Hill94Folder();
  if (!fs::is_directory(folder)) {
    std::printf("velderan-bench --tournament: no warriors at %s; skipped\n", folder.string().c_str());
    return 0;
  }
  TsimulatorSettings settings;  // the standard settings
  settings.MaxRounds = rounds;
  settings.InstructionSet->LoadPreset(1);
  std::vector<TtournamentWarrior> all;
  std::vector<std::string> errors, warnings;
  for (const char* name : kWarriors) {
    all.emplace_back();
    if (!TtournamentWarriorLoader::Load((folder / (std::string(name) + ".load")).string(), settings, 2, all.back(),
                                        errors, warnings)) {
      std::fprintf(stderr, "velderan-bench: %s\n", errors.back().c_str());
      return 1;
    }
  }
  auto first = [&all](size_t n) { return std::vector<TtournamentWarrior>(all.begin(), all.begin() + static_cast<long>(n)); };

  std::printf("velderan-bench --tournament: round robins of hill94 warriors, %d rounds per pairing, standard settings\n",
              rounds);
  std::printf("%-10s %8s %5s %9s %10s %10s %12s\n", "run", "warriors", "jobs", "pairings", "wall s", "cpu s",
              "M instr/s");
  try {
    const std::vector<TtournamentWarrior> twenty = first(20);
    const TTiming one = PlayRoundRobin(settings, twenty, 1);
    PrintRow("scaling", 20, 1, one);
    const TTiming two = PlayRoundRobin(settings, twenty, 2);
    PrintRow("scaling", 20, 2, two);
    std::printf("ratio (wall, 1 job / 2 jobs): %.3f\n", two.Wall > 0 ? one.Wall / two.Wall : 0);
    for (size_t size : sizes) PrintRow("growth", size, 2, size == 20 ? two : PlayRoundRobin(settings, first(size), 2));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velderan-bench: %s\n", error.what());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
