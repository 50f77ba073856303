// The battle settings as command-line options: one definition of their
// names, defaults, accepted values and help texts, and of the scoring rule's
// names, shared by every tool that builds a battle (velderan-settings,
// velderan-tournament), so that the tools cannot drift apart.
//
//   --pspace-enabled 0|1       --core-size N        --pspace-size N
//   --max-warrior-size N       --max-warriors N     --max-processes N
//   --max-cycles N             --max-rounds N       --min-distance N
//   --battle-type duel|multi   --scoring wins|wins-ties|survivors
//
// Values are parsed as they are given; Check then refuses settings that the
// simulator refuses (the ranges of CheckSettingsForRun) and negative cycle
// or round counts. Stateless; any thread may use it.
#ifndef VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSOPTIONS_VERSION_001_H_
#define VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSOPTIONS_VERSION_001_H_

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "asm/unit_TredcodeAssembler_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"

// ORDER BATTLETYPE: BattleType 0, 1.
inline constexpr const char* kBattleTypeNames[] = {"duel", "multi"};
// ORDER SCORING: ScoringType 0, 1, 2.
inline constexpr const char* kScoringRuleNames[] = {"wins", "wins-ties", "survivors"};

// One setting as a key (the long option name with '_' for '-') and value,
// a number or, for the battle type and scoring rule, their names.
struct TsettingValue {
  std::string Key;
  bool IsName = false;
  int64_t Number = 0;
  std::string Name;
};

class TbattleSettingsOptions {
 public:
  // Adds the settings options to `app`, in the group "battle settings",
  // each writing its field of `settings` when given. A value that is not a
  // 32-bit integer or not one of the accepted names fails the parse with a
  // CLI::ValidationError naming the option. `settings` must outlive the parse.
  static void AddTo(CLI::App& app, TsimulatorSettings& settings);
  // Empty when a battle can run with `settings`, else the one-line refusal,
  // e.g. "CoreSize 1 is outside the accepted range 2 .. 16384".
  static std::string Check(const TsimulatorSettings& settings);
  // Every setting in option order.
  static std::vector<TsettingValue> Describe(const TsimulatorSettings& settings);
  // The name of a battle type or scoring rule, "unknown" outside the table.
  static std::string BattleTypeName(uint8_t battleType);
  static std::string ScoringRuleName(uint8_t scoringType);
  // Adds the assembler's own options (--c-precedence) to `app`, writing
  // `cPrecedence` when given. `cPrecedence` must outlive the parse.
  static void AddAssemblerTo(CLI::App& app, bool& cPrecedence);
  // The assembler's predefined constants for a battle with these settings
  // and `warriorCount` warriors (WARRIORS is 2 in a duel battle); C's
  // grouping of operators when `cPrecedence`.
  static TredcodeAssemblerOptions AssemblerOptions(const TsimulatorSettings& settings, size_t warriorCount,
                                                   bool cPrecedence = false);
  // Points per round played, times 100: 300 means every round won under
  // wins-ties. 0 when no round was played.
  static double HillScore(int64_t points, int64_t rounds);
};

#endif  // VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSOPTIONS_VERSION_001_H_
