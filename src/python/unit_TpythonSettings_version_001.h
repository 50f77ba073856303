// The battle settings by keyword, as the Python module's Settings takes
// them: the keys of the settings description (core_size, max_cycles,
// battle_type, ...), in its order. Numbers and names are checked as the
// command line checks them, and every refusal is one line naming the key
// and what it accepts. Stateless; any thread may use it.
#ifndef VELDERAN_PYTHON_UNIT_TPYTHONSETTINGS_VERSION_001_H_
#define VELDERAN_PYTHON_UNIT_TPYTHONSETTINGS_VERSION_001_H_

#include <cstdint>
#include <string>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"

class TpythonSettings {
 public:
  // Every key, in the document's order.
  static std::vector<std::string> Keys();
  // True for a key that takes a name (battle_type, scoring), false for one
  // that takes a number.
  static bool TakesName(const std::string& key);
  // Sets the field of `key` from `value` (a number, or a name for the keys
  // that take one). Empty when done, else the refusal, e.g.
  // "battle_type: 'duels' is not one of duel, multi"; nothing is changed then.
  static std::string Set(TsimulatorSettings& settings, const TsettingValue& value);
  // Empty when a battle can run with `settings`, else the refusal naming the
  // key, its value and the accepted range, e.g.
  // "core_size: 1 is outside the accepted range 2 .. 16384".
  static std::string Check(const TsimulatorSettings& settings);
};

#endif  // VELDERAN_PYTHON_UNIT_TPYTHONSETTINGS_VERSION_001_H_
