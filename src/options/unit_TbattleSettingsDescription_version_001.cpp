/*
 * Reads, sets, prints and checks the fields of a TsimulatorSettings through one constant table. A
 * row reaches its field by a member pointer, and its Form tells which of the two pointers to
 * follow, as the other is null. Find turns a key or option into a row; the Set that takes text
 * hands numbers on to the Set that takes a number, while flags and names are looked up in the
 * row's list. The remaining functions derive assembler options, a score per hundred rounds and a
 * warning when warriors need more cells than the core has.
 */
#include "options/unit_TbattleSettingsDescription_version_001.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "core/unit_NumberText_version_001.h"

namespace {

// Bounds for rows with no tighter limit of their own; they still keep Set's cast to int32_t exact.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

using S = TsimulatorSettings;
using F = TsettingForm;

// ORDER SETTINGS: the order of options, of Describe and of documents.
const TsettingDescription kSettings[] = {
    {"--pspace-enabled", "pspace_enabled", F::Flag, nullptr, &S::PSpaceEnabled, kFlagNames, 0, 1, false,
     "p-space flag, printed only", "0|1"},
    {"--core-size", "core_size", F::Number, &S::CoreSize, nullptr, {}, kMinCoreSize, kMaxCoreSize, true,
     "cells in the core", "N"},
    {"--pspace-size", "pspace_size", F::Number, &S::PSpaceSize, nullptr, {}, 1, kMaxPSpaceSize, false,
     "p-space cells per warrior", "N"},
    {"--max-warrior-size", "max_warrior_size", F::Number, &S::MaxWarriorSize, nullptr, {}, 1, kMaxMaxWarriorSize,
     false, "cells reserved per warrior when placing", "N"},
    {"--max-warriors", "max_warriors", F::Number, &S::MaxWarriors, nullptr, {}, kInt32Min, kMaxMaxWarriors, false,
     "warriors per round the simulator sizes for", "N"},
    {"--max-processes", "max_processes", F::Number, &S::MaxProcesses, nullptr, {}, kInt32Min, kMaxMaxProcesses, false,
     "processes per warrior", "N"},
    {"--max-cycles", "max_cycles", F::Number, &S::MaxCycles, nullptr, {}, 0, kInt32Max, false, "cycles per round",
     "N"},
    {"--max-rounds", "max_rounds", F::Number, &S::MaxRounds, nullptr, {}, 0, kInt32Max, false, "rounds per pairing",
     "N"},
    {"--min-distance", "min_distance", F::Number, &S::MinDistance, nullptr, {}, kInt32Min, kInt32Max, false,
     "printed only", "N"},
    {"--battle-type", "battle_type", F::Name, nullptr, &S::BattleType, kBattleTypeNames, 0,
     std::size(kBattleTypeNames) - 1, false, "every pair, or all together", "duel|multi"},
    {"--scoring", "scoring", F::Name, nullptr, &S::ScoringType, kScoringRuleNames, 0, std::size(kScoringRuleNames) - 1,
     false, "scoring rule", "wins|wins-ties|survivors"},
};

std::string Range(const TsettingDescription& row) {
  return std::to_string(row.Low) + " .. " + std::to_string(row.High);
}

}  // namespace

std::span<const TsettingDescription> TbattleSettingsDescription::Table() { return kSettings; }

const TsettingDescription* TbattleSettingsDescription::Find(std::string_view keyOrOption) {
  // The match is exact and case-sensitive: "core_size" and "--core-size" find the row, "core-size"
  // does not.
  for (const TsettingDescription& row : kSettings)
    if (keyOrOption == row.Key || keyOrOption == row.Option) return &row;
  return nullptr;
}

int64_t TbattleSettingsDescription::Get(const TsimulatorSettings& settings, const TsettingDescription& row) {
  return row.Form == TsettingForm::Number ? settings.*row.NumberField : settings.*row.ChoiceField;
}

std::string TbattleSettingsDescription::Text(const TsimulatorSettings& settings, const TsettingDescription& row) {
  const int64_t value = Get(settings, row);
  if (row.Form == TsettingForm::Number) return std::to_string(value);
  // A choice field can hold any byte, whatever Set would accept, so the index is checked first:
  // with two names, 7 gives "unknown".
  return value >= 0 && static_cast<size_t>(value) < row.Names.size() ? row.Names[static_cast<size_t>(value)]
                                                                      : "unknown";
}

std::string TbattleSettingsDescription::DefaultText(const TsettingDescription& row) {
  // Built once on first use. Defaults come from the fresh struct, so the table need not repeat
  // them.
  static const TsimulatorSettings kDefaults;
  return Text(kDefaults, row);
}

std::string TbattleSettingsDescription::NameList(const TsettingDescription& row) {
  std::string list;
  for (size_t i = 0; i < row.Names.size(); ++i) list += (i == 0 ? "" : ", ") + std::string(row.Names[i]);
  return list;
}

std::string TbattleSettingsDescription::Set(TsimulatorSettings& settings, std::string_view key, int64_t value) {
  const TsettingDescription* row = Find(key);
  if (row == nullptr) return std::string(key) + ": not a battle setting";
  if (row->Form == TsettingForm::Name) return std::string(row->Key) + ": takes a name: " + NameList(*row);
  // Compared in 64 bits before the cast below: 4294967298 would shrink to 2 in an int32_t and pass
  // as a small number.
  if (value < row->Low || value > row->High) {
    if (row->Form == TsettingForm::Flag) return std::string(row->Key) + ": " + std::to_string(value) + " is not 0 or 1";
    return std::string(row->Key) + ": " + std::to_string(value) + " is outside the accepted range " + Range(*row);
  }
  // Settings are written only after every refusal above, so a refused value leaves them as they
  // were.
  if (row->Form == TsettingForm::Number)
    settings.*row->NumberField = static_cast<int32_t>(value);
  else
    settings.*row->ChoiceField = static_cast<uint8_t>(value);
  return {};
}

std::string TbattleSettingsDescription::Set(TsimulatorSettings& settings, std::string_view key, std::string_view name) {
  const TsettingDescription* row = Find(key);
  if (row == nullptr) return std::string(key) + ": not a battle setting";
  if (row->Form == TsettingForm::Number) {
    int64_t value = 0;
    if (!ParseDecimal(name, value))
      return std::string(row->Key) + ": '" + std::string(name) + "' is not a whole number";
    // The int64_t argument picks the number overload, so text and number go through the same range
    // check.
    return Set(settings, row->Key, value);
  }
  // Flags come this way too, so only "0" or "1" will do. The position in the list is the stored
  // value: "wins-ties" stores 1, and reordering the names would change what a stored number means.
  for (size_t i = 0; i < row->Names.size(); ++i)
    if (name == row->Names[i]) {
      settings.*row->ChoiceField = static_cast<uint8_t>(i);
      return {};
    }
  return std::string(row->Key) + ": '" + std::string(name) + "' is not one of " + NameList(*row);
}

std::string TbattleSettingsDescription::Check(const TsimulatorSettings& settings) {
  if (std::string refusal = CheckSettingsForRun(settings); !refusal.empty()) return refusal;
  // Set already refuses negatives for these two, as their rows start at 0; this catches fields
  // filled in directly. Zero passes.
  if (settings.MaxCycles < 0) return "--max-cycles: must not be negative";
  if (settings.MaxRounds < 0) return "--max-rounds: must not be negative";
  return {};
}

std::vector<TsettingValue> TbattleSettingsDescription::Describe(const TsimulatorSettings& settings) {
  std::vector<TsettingValue> values;
  for (const TsettingDescription& row : kSettings) {
    // A flag has names as well but goes out as a number. The braces fill TsettingValue by
    // position: Key, IsName, Number, Name.
    if (row.Form == TsettingForm::Name)
      values.push_back({row.Key, true, 0, Text(settings, row)});
    else
      values.push_back({row.Key, false, Get(settings, row), {}});
  }
  return values;
}

std::string TbattleSettingsDescription::BattleTypeName(uint8_t battleType) {
  return battleType < std::size(kBattleTypeNames) ? kBattleTypeNames[battleType] : "unknown";
}

std::string TbattleSettingsDescription::ScoringRuleName(uint8_t scoringType) {
  return scoringType < std::size(kScoringRuleNames) ? kScoringRuleNames[scoringType] : "unknown";
}

TredcodeAssemblerOptions TbattleSettingsDescription::AssemblerOptions(const TsimulatorSettings& settings,
                                                                      size_t warriorCount, bool cPrecedence) {
  TredcodeAssemblerOptions options;
  options.CPrecedence = cPrecedence;
  options.CoreSize = settings.CoreSize;
  options.MaxProcesses = settings.MaxProcesses;
  options.MaxCycles = settings.MaxCycles;
  options.MaxLength = settings.MaxWarriorSize;
  options.MinDistance = settings.MinDistance;
  options.PSpaceSize = settings.PSpaceSize;
  // A duel puts two warriors in a round however many take part: for ten warriors this is 2 in a
  // duel and 10 otherwise.
  options.Warriors = settings.BattleType == 0 ? 2 : static_cast<int32_t>(warriorCount);
  options.Rounds = settings.MaxRounds;
  return options;
}

double TbattleSettingsDescription::HillScore(int64_t points, int64_t rounds) {
  // Turned into double before the multiplication, which keeps fractions and avoids integer
  // overflow: 100 points over 250 rounds give 40.
  return rounds > 0 ? static_cast<double>(points) * 100.0 / static_cast<double>(rounds) : 0.0;
}

std::string TbattleSettingsDescription::FitWarning(const TsimulatorSettings& settings, size_t warriorCount) {
  // A duel counts two at most; min keeps 0 or 1 as it is, which then gives no warning.
  return FitWarningTogether(settings, settings.BattleType == 1 ? warriorCount : std::min<size_t>(warriorCount, 2));
}

std::string TbattleSettingsDescription::FitWarningTogether(const TsimulatorSettings& settings, size_t warriors) {
  const auto together = static_cast<int64_t>(warriors);
  // Multiplied in 64 bits, since two 32-bit factors can overflow. With 100 cells each and a core
  // of 8000, 80 warriors fit exactly and give no warning, while 81 need 8100 and do.
  const int64_t cells = together * int64_t{settings.MaxWarriorSize};
  if (together < 2 || settings.MaxWarriorSize < 1 || cells <= settings.CoreSize) return std::string();
  return std::to_string(together) + " warriors cannot all be placed: they need " + std::to_string(cells) +
         " cells (" + std::to_string(together) + " x max-warrior-size " + std::to_string(settings.MaxWarriorSize) +
         "), the core has " + std::to_string(settings.CoreSize) + "; those left out sit the round out";
}
