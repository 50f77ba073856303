/*
 * Puts a keyword face on the settings description: keys and values pass through to its table, and
 * refusals come back worded by key. Set first compares the kind of value with what the key takes,
 * then hands over to the description. Check rewrites the description's refusal, which may start
 * with a field name or an option, to start with the key.
 */
#include "python/unit_TpythonSettings_version_001.h"

#include "options/unit_TbattleSettingsDescription_version_001.h"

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

}  // namespace

std::vector<std::string> TpythonSettings::Keys() {
  std::vector<std::string> keys;
  for (const TsettingDescription& row : TbattleSettingsDescription::Table()) keys.push_back(row.Key);
  return keys;
}

bool TpythonSettings::TakesName(const std::string& key) {
  const TsettingDescription* row = TbattleSettingsDescription::Find(key);
  // An unknown key also gives false, so Set passes a number for it on to the description. A Flag
  // row counts as taking a number.
  return row != nullptr && row->Form == TsettingForm::Name;
}

std::string TpythonSettings::Set(TsimulatorSettings& settings, const TsettingValue& value) {
  if (TakesName(value.Key) != value.IsName)
    return value.Key + ": takes " + (TakesName(value.Key) ? "a name" : "a number");
  return value.IsName ? TbattleSettingsDescription::Set(settings, value.Key, value.Name)
                      : TbattleSettingsDescription::Set(settings, value.Key, value.Number);
}

std::string TpythonSettings::Check(const TsimulatorSettings& settings) {
  std::string refusal = TbattleSettingsDescription::Check(settings);
  if (refusal.empty()) return {};
  // "CoreSize 1 is outside ..." and "--max-cycles: must not ..." name the
  // field or the option; the keys name both.
  for (const TfieldKey& entry : kFieldKeys) {
    // The added space makes the whole field name match and is cut off with it: "CoreSize 1 is
    // outside ..." becomes "core_size: 1 is outside ...".
    const std::string field = std::string(entry.Field) + " ";
    if (refusal.rfind(field, 0) == 0) return std::string(entry.Key) + ": " + refusal.substr(field.size());
  }
  const size_t colon = refusal.find(':');
  // This form carries no value, so the current one is put in. In "--max-cycles: must not ..." the
  // colon is at 12: the first 12 characters find the row, and the text from 14 on follows the key
  // and value.
  if (refusal.rfind("--", 0) == 0 && colon != std::string::npos) {
    if (const TsettingDescription* row = TbattleSettingsDescription::Find(refusal.substr(0, colon)))
      return std::string(row->Key) + ": " + TbattleSettingsDescription::Text(settings, *row) + " " +
             refusal.substr(colon + 2);
  }
  // A refusal of neither form is still a refusal, so it is returned as it came.
  return refusal;
}
