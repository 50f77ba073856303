#include "options/unit_TbattleSettingsOptions_version_001.h"

#include <charconv>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"

namespace {

constexpr const char* kGroup = "battle settings (default in brackets)";

int32_t ParseInteger(const std::string& option, const std::string& text) {
  int32_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (text.empty() || error != std::errc() || stop != end)
    throw CLI::ValidationError(option + ": '" + text + "' is not a 32-bit integer");
  return value;
}

template <size_t N>
uint8_t ParseChoice(const std::string& option, const std::string& text, const char* const (&words)[N]) {
  std::string accepted;
  for (size_t i = 0; i < N; ++i) {
    if (text == words[i]) return static_cast<uint8_t>(i);
    accepted += (i == 0 ? "" : ", ") + std::string(words[i]);
  }
  throw CLI::ValidationError(option + ": '" + text + "' is not one of " + accepted);
}

void AddInteger(CLI::App& app, const std::string& name, int32_t& field, const std::string& help) {
  app.add_option_function<std::string>(
         name, [name, &field](const std::string& text) { field = ParseInteger(name, text); }, help)
      ->type_name("N")
      ->group(kGroup);
}

}  // namespace

void TbattleSettingsOptions::AddTo(CLI::App& app, TsimulatorSettings& settings) {
  static constexpr const char* kFlagWords[] = {"0", "1"};
  app.add_option_function<std::string>(
         "--pspace-enabled",
         [&settings](const std::string& text) {
           settings.PSpaceEnabled = ParseChoice("--pspace-enabled", text, kFlagWords);
         },
         "p-space flag, printed only [1]")
      ->type_name("0|1")
      ->group(kGroup);
  AddInteger(app, "--core-size", settings.CoreSize, "cells in the core, 2 .. 16384 [8000]");
  AddInteger(app, "--pspace-size", settings.PSpaceSize, "p-space cells per warrior [500]");
  AddInteger(app, "--max-warrior-size", settings.MaxWarriorSize, "cells reserved per warrior when placing [100]");
  AddInteger(app, "--max-warriors", settings.MaxWarriors, "warriors per round the simulator sizes for [0]");
  AddInteger(app, "--max-processes", settings.MaxProcesses, "processes per warrior [8000]");
  AddInteger(app, "--max-cycles", settings.MaxCycles, "cycles per round [80000]");
  AddInteger(app, "--max-rounds", settings.MaxRounds, "rounds per pairing [100]");
  AddInteger(app, "--min-distance", settings.MinDistance, "printed only [100]");
  app.add_option_function<std::string>(
         "--battle-type",
         [&settings](const std::string& text) {
           settings.BattleType = ParseChoice("--battle-type", text, kBattleTypeNames);
         },
         "every pair, or all together [duel]")
      ->type_name("duel|multi")
      ->group(kGroup);
  app.add_option_function<std::string>(
         "--scoring",
         [&settings](const std::string& text) {
           settings.ScoringType = ParseChoice("--scoring", text, kScoringRuleNames);
         },
         "scoring rule [wins-ties]")
      ->type_name("wins|wins-ties|survivors")
      ->group(kGroup);
}

std::string TbattleSettingsOptions::Check(const TsimulatorSettings& settings) {
  if (std::string refusal = CheckSettingsForRun(settings); !refusal.empty()) return refusal;
  if (settings.MaxCycles < 0) return "--max-cycles: must not be negative";
  if (settings.MaxRounds < 0) return "--max-rounds: must not be negative";
  return {};
}

std::vector<TsettingValue> TbattleSettingsOptions::Describe(const TsimulatorSettings& settings) {
  auto number = [](const char* key, int64_t value) { return TsettingValue{key, false, value, {}}; };
  auto name = [](const char* key, std::string value) { return TsettingValue{key, true, 0, std::move(value)}; };
  return {number("pspace_enabled", settings.PSpaceEnabled),
          number("core_size", settings.CoreSize),
          number("pspace_size", settings.PSpaceSize),
          number("max_warrior_size", settings.MaxWarriorSize),
          number("max_warriors", settings.MaxWarriors),
          number("max_processes", settings.MaxProcesses),
          number("max_cycles", settings.MaxCycles),
          number("max_rounds", settings.MaxRounds),
          number("min_distance", settings.MinDistance),
          name("battle_type", BattleTypeName(settings.BattleType)),
          name("scoring", ScoringRuleName(settings.ScoringType))};
}

std::string TbattleSettingsOptions::BattleTypeName(uint8_t battleType) {
  return battleType < std::size(kBattleTypeNames) ? kBattleTypeNames[battleType] : "unknown";
}

std::string TbattleSettingsOptions::ScoringRuleName(uint8_t scoringType) {
  return scoringType < std::size(kScoringRuleNames) ? kScoringRuleNames[scoringType] : "unknown";
}

void TbattleSettingsOptions::AddAssemblerTo(CLI::App& app, bool& cPrecedence) {
  app.add_flag("--c-precedence", cPrecedence,
               "assemble .red sources grouping chains of operators as C does; by default they group as "
               "the hills' assemblers group them (10-2*3-1 is 5, in C 3), which is what published "
               "warriors' numbers mean")
      ->group("assembler");
}

TredcodeAssemblerOptions TbattleSettingsOptions::AssemblerOptions(const TsimulatorSettings& settings,
                                                                  size_t warriorCount, bool cPrecedence) {
  TredcodeAssemblerOptions options;
  options.CPrecedence = cPrecedence;
  options.CoreSize = settings.CoreSize;
  options.MaxProcesses = settings.MaxProcesses;
  options.MaxCycles = settings.MaxCycles;
  options.MaxLength = settings.MaxWarriorSize;
  options.MinDistance = settings.MinDistance;
  options.PSpaceSize = settings.PSpaceSize;
  options.Warriors = settings.BattleType == 0 ? 2 : static_cast<int32_t>(warriorCount);
  options.Rounds = settings.MaxRounds;
  return options;
}

double TbattleSettingsOptions::HillScore(int64_t points, int64_t rounds) {
  return rounds > 0 ? static_cast<double>(points) * 100.0 / static_cast<double>(rounds) : 0.0;
}
