/*
 * Maps string keys such as core_size to the members of TsimulatorSettings, for callers that hold
 * settings as key and value pairs. Set stores one value after testing its kind and width; limits
 * on the settings as a whole are left to Check, which asks TbattleSettingsOptions and rewords its
 * refusal in terms of keys. Both answer with a string: empty means accepted, anything else is the
 * reason.
 */
#include "python/unit_TpythonSettings_version_001.h"

#include <cstddef>

namespace {

// ORDER FIELDS: the names CheckSettingsForRun gives the fields it limits,
// and their keys.
struct TfieldKey {
  const char* Field;
  const char* Key;
};
constexpr TfieldKey kFieldKeys[] = {{"CoreSize", "core_size"},
                                    {"PSpaceSize", "pspace_size"},
                                    {"MaxWarriorSize", "max_warrior_size"},
                                    {"MaxWarriors", "max_warriors"},
                                    {"MaxProcesses", "max_processes"}};

// Stores the position of `name` in `words`, so the table's order must match the numbers the field
// uses. The comparison is exact, letter case included. On a miss the field keeps its value and the
// refusal lists the accepted words.
template <size_t N>
std::string SetChoice(const std::string& key, const std::string& name, const char* const (&words)[N], uint8_t& field) {
  std::string accepted;
  for (size_t i = 0; i < N; ++i) {
    if (name == words[i]) {
      field = static_cast<uint8_t>(i);
      return {};
    }
    accepted += (i == 0 ? "" : ", ") + std::string(words[i]);
  }
  return key + ": '" + name + "' is not one of " + accepted;
}

// The number field of `key` (const or not, as `settings`), null for a key
// that names no number field.
template <class Tsettings>
auto NumberField(Tsettings& settings, const std::string& key) -> decltype(&settings.CoreSize) {
  if (key == "core_size") return &settings.CoreSize;
  if (key == "pspace_size") return &settings.PSpaceSize;
  if (key == "max_warrior_size") return &settings.MaxWarriorSize;
  if (key == "max_warriors") return &settings.MaxWarriors;
  if (key == "max_processes") return &settings.MaxProcesses;
  if (key == "max_cycles") return &settings.MaxCycles;
  if (key == "max_rounds") return &settings.MaxRounds;
  if (key == "min_distance") return &settings.MinDistance;
  return nullptr;
}

}  // namespace

std::vector<std::string> TpythonSettings::Keys() {
  const TsimulatorSettings defaults;
  std::vector<std::string> keys;
  for (const TsettingValue& setting : TbattleSettingsOptions::Describe(defaults)) keys.push_back(setting.Key);
  return keys;
}

bool TpythonSettings::TakesName(const std::string& key) { return key == "battle_type" || key == "scoring"; }

std::string TpythonSettings::Set(TsimulatorSettings& settings, const TsettingValue& value) {
  const std::string& key = value.Key;
  // Tested before the key is known to exist, so an unknown key given a name is told that it takes
  // a number, and given a number that it is not a setting. Every refusal returns before the write,
  // which leaves `settings` as it was.
  if (TakesName(key) != value.IsName)
    return key + ": takes " + (TakesName(key) ? "a name" : "a number");
  if (key == "battle_type") return SetChoice(key, value.Name, kBattleTypeNames, settings.BattleType);
  if (key == "scoring") return SetChoice(key, value.Name, kScoringRuleNames, settings.ScoringType);
  if (key == "pspace_enabled") {
    if (value.Number != 0 && value.Number != 1) return key + ": " + std::to_string(value.Number) + " is not 0 or 1";
    settings.PSpaceEnabled = static_cast<uint8_t>(value.Number);
    return {};
  }
  int32_t* field = NumberField(settings, key);
  if (field == nullptr) return key + ": not a setting";
  if (value.Number < INT32_MIN || value.Number > INT32_MAX)
    return key + ": " + std::to_string(value.Number) + " is not a 32-bit integer";
  *field = static_cast<int32_t>(value.Number);
  return {};
}

std::string TpythonSettings::Check(const TsimulatorSettings& settings) {
  std::string refusal = TbattleSettingsOptions::Check(settings);
  if (refusal.empty()) return {};
  // "CoreSize 1 is outside ..." and "--max-cycles: must not ..." name the
  // field or the option; the keys name both.
  for (const TfieldKey& entry : kFieldKeys) {
    // The blank makes the match end at a whole word and is cut off with it: "CoreSize 1 is
    // outside" becomes "core_size: 1 is outside".
    const std::string field = std::string(entry.Field) + " ";
    if (refusal.rfind(field, 0) == 0) return std::string(entry.Key) + ": " + refusal.substr(field.size());
  }
  if (refusal.rfind("--", 0) == 0) {
    const size_t colon = refusal.find(':');
    std::string key = refusal.substr(2, colon - 2);
    for (char& c : key)
      if (c == '-') c = '_';
    // A refusal in the option's form lacks the value, so it is read back from the settings: with
    // MaxCycles 0, "--max-cycles: must not" becomes "max_cycles: 0 must not".
    const int32_t* field = NumberField(settings, key);
    return key + ": " + (field != nullptr ? std::to_string(*field) + " " : "") + refusal.substr(colon + 2);
  }
  return refusal;
}
