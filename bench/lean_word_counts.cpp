// lean-word-counts: how often each instruction word runs in real battles,
// the counts from which bench/lean_words.py picks the lean engine's
// specialised words (src/engine/lean_words.inc).
//
//   lean-word-counts [--rounds R] [--partners K] [--multi N] FOLDER...
//
// For each folder of load files (sorted by name), plays every warrior in
// duels against the K warriors after it (wrapping; default 4) of R rounds
// (default 10), and with --multi N also every run of N consecutive warriors
// as one multi battle of R rounds, with the standard settings, in the lean
// engine's counting instance. Prints one line per word that ran, most
// executed first: the count, the word in hex, and the word as text.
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
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "engine/unit_TleanCell_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "system/unit_TRandomSource_version_001.h"

namespace {

namespace fs = std::filesystem;

// Plays the warriors of `paths` as one run of `rounds` rounds, counting.
void Count(const std::vector<fs::path>& paths, int32_t rounds, uint64_t seed, std::vector<int64_t>& counts) {
  TsimulatorSettings settings;  // the standard settings
  settings.MaxWarriors = static_cast<int32_t>(paths.size());
  settings.MaxRounds = rounds;
  settings.BattleType = paths.size() == 2 ? 0 : 1;
  settings.ScoringType = paths.size() == 2 ? 1 : 2;
  TSimulatorBattle battle;
  for (const fs::path& path : paths) LoadWarrior(path, *battle.AddWarrior(settings), settings.CoreSize);
  RandomSeed(seed);
  TSimulator simulator(settings);
  simulator.KeepStatistics = false;
  simulator.UseLeanEngine = true;
  simulator.Lean.WordCounts = counts.data();
  simulator.PrepareForBattle();
  battle.ResetWarriors();
  for (int32_t i = 0; i < battle.Count; ++i)
    simulator.RoundWarriors[static_cast<size_t>(i)] = battle.Warriors[static_cast<size_t>(i)];
  simulator.RoundWarriorCount = battle.Count;
  simulator.RunRounds();
}

std::string Text(uint32_t word) {
  const Tinstruction cell = lean::DesignCell({0, 0, static_cast<uint16_t>(word), 0});
  const uint32_t op = cell.OpcodeByte >> 3;
  const uint32_t mod = cell.OpcodeByte & 7;
  std::string text = op < kOpcodeCount ? OpcodeNames[op] : "?";
  text += mod < kModifierCount ? ModifierNames[mod] : ".?";
  text += " ";
  text += AddressingSymbols[cell.Modes & 7];
  text += " ";
  text += AddressingSymbols[(cell.Modes >> 3) & 7];
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int32_t rounds = 10;
  int32_t partners = 4;
  int32_t multi = 0;
  std::vector<fs::path> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--rounds" || argument == "--partners" || argument == "--multi") && i + 1 < argc) {
      const int32_t value = std::atoi(argv[++i]);
      (argument == "--rounds" ? rounds : argument == "--partners" ? partners : multi) = value;
    } else if (!argument.empty() && argument[0] == '-') {
      std::fprintf(stderr, "usage: lean-word-counts [--rounds R] [--partners K] [--multi N] FOLDER...\n");
      return argument == "--help" || argument == "-h" ? 0 : 2;
    } else {
      folders.emplace_back(argument);
    }
  }
  std::vector<int64_t> counts(65536, 0);
  try {
    uint64_t seed = 1;
    for (const fs::path& folder : folders) {
      std::vector<fs::path> paths;
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".load") paths.push_back(entry.path());
      std::sort(paths.begin(), paths.end());
      const size_t n = paths.size();
      for (size_t i = 0; i < n; ++i)
        for (int32_t k = 1; k <= partners && static_cast<size_t>(k) < n; ++k)
          Count({paths[i], paths[(i + static_cast<size_t>(k)) % n]}, rounds, seed++, counts);
      if (multi >= 3)
        for (size_t i = 0; i + static_cast<size_t>(multi) <= n; i += static_cast<size_t>(multi))
          Count({paths.begin() + static_cast<std::ptrdiff_t>(i),
                 paths.begin() + static_cast<std::ptrdiff_t>(i) + multi},
                rounds, seed++, counts);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "lean-word-counts: %s\n", error.what());
    return 1;
  }
  std::vector<std::pair<int64_t, uint32_t>> ranked;
  for (uint32_t word = 0; word < counts.size(); ++word)
    if (counts[word] > 0) ranked.emplace_back(counts[word], word);
  std::sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) {
    return x.first != y.first ? x.first > y.first : x.second < y.second;
  });
  for (const auto& [count, word] : ranked)
    std::printf("%lld 0x%04x %s\n", static_cast<long long>(count), word, Text(word).c_str());
  return 0;
}
