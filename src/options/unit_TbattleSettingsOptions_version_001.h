// The battle settings as CLI11 command-line options, built from the table of
// TbattleSettingsDescription: one option per setting in the group "battle
// settings", its help text ending in the default in brackets. Only programs
// include this unit; libraries use the description. Stateless; any thread.
#ifndef VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSOPTIONS_VERSION_001_H_
#define VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSOPTIONS_VERSION_001_H_

#include <CLI/CLI.hpp>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"

class TbattleSettingsOptions {
 public:
  // Adds the settings options to `app`, each writing its field of
  // `settings` when given. Values are taken as they are given (a number
  // need only be a 32-bit integer: TbattleSettingsDescription::Check then
  // refuses what the simulator refuses); a value that is not a 32-bit
  // integer or not one of the accepted names fails the parse with a
  // CLI::ValidationError naming the option. `settings` must outlive the parse.
  static void AddTo(CLI::App& app, TsimulatorSettings& settings);
  // Adds the assembler's own options (--c-precedence) to `app`, writing
  // `cPrecedence` when given. `cPrecedence` must outlive the parse.
  static void AddAssemblerTo(CLI::App& app, bool& cPrecedence);
};

#endif  // VELDERAN_OPTIONS_UNIT_TBATTLESETTINGSOPTIONS_VERSION_001_H_
