// The battle settings as the tools name them: one table that gives each
// setting its command-line option, its key in documents (the option without
// "--", '_' for '-'), its field, the values it accepts and its help text.
// The defaults are the simulator's own (a fresh TsimulatorSettings). Every
// program and document reads and writes the settings through this table, so
// that the tools cannot drift apart:
//
//   --pspace-enabled 0|1       --core-size N        --pspace-size N
//   --max-warrior-size N       --max-warriors N     --max-processes N
//   --max-cycles N             --max-rounds N       --min-distance N
//   --battle-type duel|multi   --scoring wins|wins-ties|survivors
//
// Free of any command-line library (TbattleSettingsOptions adds the table's
// options to a CLI11 application). Stateless; any thread may use it.
#ifndef VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSDESCRIPTION_VERSION_001_H_
#define VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSDESCRIPTION_VERSION_001_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asm/unit_TredcodeAssembler_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"

// ORDER BATTLETYPE: BattleType 0, 1.
inline constexpr const char* kBattleTypeNames[] = {"duel", "multi"};
// ORDER SCORING: ScoringType 0, 1, 2.
inline constexpr const char* kScoringRuleNames[] = {"wins", "wins-ties", "survivors"};
// The p-space flag's values as a command line writes them.
inline constexpr const char* kFlagNames[] = {"0", "1"};

// One setting as a key and value, a number or, for the battle type and
// scoring rule, their names.
struct TsettingValue {
  std::string Key;
  bool IsName = false;
  int64_t Number = 0;
  std::string Name;
};

// How a setting is written: a 32-bit number, a flag (0 or 1, a number in
// documents) or a name from a list (a name in documents).
enum class TsettingForm { Number, Flag, Name };

// One row of the table.
struct TsettingDescription {
  const char* Option;  // "--core-size"
  const char* Key;     // "core_size"
  TsettingForm Form;
  int32_t TsimulatorSettings::*NumberField;  // Form Number, else null
  uint8_t TsimulatorSettings::*ChoiceField;  // Form Flag or Name, else null
  std::span<const char* const> Names;        // Form Flag and Name: the values by number
  int64_t Low;   // the values a battle accepts (Form Number); 0 .. Names.size() - 1 otherwise
  int64_t High;
  bool ShowRange;    // the help text gives the range
  const char* Help;  // without the default, which the help adds in brackets
  const char* TypeName;  // "N", "0|1", "duel|multi", ...
};

class TbattleSettingsDescription {
 public:
  // Every setting, in option order (the order of Describe and of documents).
  static std::span<const TsettingDescription> Table();
  // The row of `key` ("core_size") or of `option` ("--core-size"); null when none.
  static const TsettingDescription* Find(std::string_view keyOrOption);

  // The setting's value in `settings` as a number (a Name setting's index).
  static int64_t Get(const TsimulatorSettings& settings, const TsettingDescription& row);
  // The setting's value as text: the number, or the name.
  static std::string Text(const TsimulatorSettings& settings, const TsettingDescription& row);
  // The setting's value in fresh settings, as text.
  static std::string DefaultText(const TsettingDescription& row);

  // Sets the setting `key` (or option) of `settings` from a number (for a
  // Name setting: refused) or from a name (for a Number setting: its decimal
  // text). Empty on success, else one line naming the setting and what it
  // takes, e.g. "core_size: 1 is outside the accepted range 2 .. 16384",
  // with `settings` unchanged. A Number setting takes its row's range.
  static std::string Set(TsimulatorSettings& settings, std::string_view key, int64_t value);
  static std::string Set(TsimulatorSettings& settings, std::string_view key, std::string_view name);

  // The accepted names of a Flag or Name row, "a, b, c".
  static std::string NameList(const TsettingDescription& row);

  // Empty when a battle can run with `settings`, else the one-line refusal,
  // e.g. "CoreSize 1 is outside the accepted range 2 .. 16384".
  static std::string Check(const TsimulatorSettings& settings);
  // Every setting in option order.
  static std::vector<TsettingValue> Describe(const TsimulatorSettings& settings);
  // The name of a battle type or scoring rule, "unknown" outside the table.
  static std::string BattleTypeName(uint8_t battleType);
  static std::string ScoringRuleName(uint8_t scoringType);
  // The assembler's predefined constants for a battle with these settings
  // and `warriorCount` warriors (WARRIORS is 2 in a duel battle); C's
  // grouping of operators when `cPrecedence`.
  static TredcodeAssemblerOptions AssemblerOptions(const TsimulatorSettings& settings, size_t warriorCount,
                                                   bool cPrecedence = false);
  // Points per round played, times 100: 300 means every round won under
  // wins-ties. 0 when no round was played.
  static double HillScore(int64_t points, int64_t rounds);
  // Empty when `warriorCount` warriors of a battle with these settings can
  // all be placed in one round (a multi battle places them all, a duel two),
  // else the warning: each takes a block of MaxWarriorSize cells, e.g.
  // "191 warriors cannot all be placed: they need 19100 cells (191 x
  // max-warrior-size 100), the core has 8000; those left out sit the round
  // out".
  static std::string FitWarning(const TsimulatorSettings& settings, size_t warriorCount);
  // The same for `together` warriors placed in one round whatever the
  // battle type (a fight of them all).
  static std::string FitWarningTogether(const TsimulatorSettings& settings, size_t together);
};

#endif  // VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSDESCRIPTION_VERSION_001_H_
