/*
 * Checks the command-line side of the battle settings: options added to a CLI11 app write into a
 * TsimulatorSettings. Values are refused at two points. Parsing rejects text that is not a 32-bit
 * integer or not one of the listed choices, and Check, called afterwards, rejects numbers outside
 * the accepted ranges. The help text and the score per hundred rounds are tested as well.
 */
#include "options/unit_TbattleSettingsOptions_version_001.h"

#include <gtest/gtest.h>

namespace {

// Parses `arguments` into fresh settings; the parse error's text, or "".
std::string Parse(std::vector<std::string> arguments, TsimulatorSettings& settings) {
  // The app is local to this call while the settings belong to the caller, so the parsed values
  // remain after the app is gone.
  CLI::App app("test", "test");
  TbattleSettingsOptions::AddTo(app, settings);
  // CLI11's parse for a vector takes the arguments from the back, so they have to be handed over
  // in reverse order.
  std::reverse(arguments.begin(), arguments.end());
  try {
    app.parse(arguments);
  } catch (const CLI::ParseError& e) {
    return e.what();
  }
  return {};
}

TEST(BattleSettingsOptions, EachOptionSetsItsField) {
  TsimulatorSettings settings;
  // The values all differ from the defaults, so an option that writes nothing leaves a field that
  // fails its check.
  ASSERT_EQ(Parse({"--pspace-enabled", "0", "--core-size", "800", "--pspace-size", "50", "--max-warrior-size", "20",
                   "--max-warriors", "3", "--max-processes", "64", "--max-cycles", "1000", "--max-rounds", "7",
                   "--min-distance", "20", "--battle-type", "multi", "--scoring", "survivors"},
                  settings),
            "");
  EXPECT_EQ(settings.PSpaceEnabled, 0);
  EXPECT_EQ(settings.CoreSize, 800);
  EXPECT_EQ(settings.PSpaceSize, 50);
  EXPECT_EQ(settings.MaxWarriorSize, 20);
  EXPECT_EQ(settings.MaxWarriors, 3);
  EXPECT_EQ(settings.MaxProcesses, 64);
  EXPECT_EQ(settings.MaxCycles, 1000);
  EXPECT_EQ(settings.MaxRounds, 7);
  EXPECT_EQ(settings.MinDistance, 20);
  // Names are stored as their index in the list of choices: "multi" is 1 after "duel", and
  // "survivors" is 2 after "wins" and "wins-ties".
  EXPECT_EQ(settings.BattleType, 1);
  EXPECT_EQ(settings.ScoringType, 2);
}

TEST(BattleSettingsOptions, DefaultsAreTheSimulatorsAndDescribedInOptionOrder) {
  TsimulatorSettings settings;
  // Parsing no arguments has to succeed and to leave the defaults untouched, so no option may be
  // required.
  ASSERT_EQ(Parse({}, settings), "");
  std::string described;
  for (const TsettingValue& value : TbattleSettingsDescription::Describe(settings))
    described += value.Key + "=" + (value.IsName ? value.Name : std::to_string(value.Number)) + " ";
  EXPECT_EQ(described,
            "pspace_enabled=1 core_size=8000 pspace_size=500 max_warrior_size=100 max_warriors=0 "
            "max_processes=8000 max_cycles=80000 max_rounds=100 min_distance=100 battle_type=duel scoring=wins-ties ");
}

TEST(BattleSettingsOptions, BadValuesAreRefusedInOneLineNamingTheOption) {
  // 2147483648 is one above the largest 32-bit integer. The messages name the option as typed,
  // with dashes, where Set uses the key with underscores.
  const std::pair<std::vector<std::string>, std::string> rows[] = {
      {{"--core-size", "x"}, "--core-size: 'x' is not a 32-bit integer"},
      {{"--max-rounds", "2147483648"}, "--max-rounds: '2147483648' is not a 32-bit integer"},
      {{"--max-cycles", "12k"}, "--max-cycles: '12k' is not a 32-bit integer"},
      {{"--pspace-enabled", "2"}, "--pspace-enabled: '2' is not one of 0, 1"},
      {{"--battle-type", "melee"}, "--battle-type: 'melee' is not one of duel, multi"},
      {{"--scoring", "points"}, "--scoring: 'points' is not one of wins, wins-ties, survivors"},
  };
  for (const auto& [arguments, message] : rows) {
    TsimulatorSettings settings;
    EXPECT_EQ(Parse(arguments, settings), message);
  }
}

// These values are well-formed integers, so parsing accepts them and only Check refuses them. The
// first row shows that the defaults pass with an empty message.
TEST(BattleSettingsOptions, CheckRefusesWhatTheSimulatorRefuses) {
  const std::pair<std::vector<std::string>, std::string> rows[] = {
      {{}, ""},
      {{"--core-size", "1"}, "CoreSize 1 is outside the accepted range 2 .. 16384"},
      {{"--core-size", "16385"}, "CoreSize 16385 is outside the accepted range 2 .. 16384"},
      {{"--pspace-size", "0"}, "PSpaceSize 0 is outside the accepted range 1 .. 1048576"},
      {{"--max-processes", "16777217"}, "MaxProcesses 16777217 is outside the accepted range -2147483648 .. 16777216"},
      {{"--max-cycles", "-1"}, "--max-cycles: must not be negative"},
      {{"--max-rounds", "-1"}, "--max-rounds: must not be negative"},
  };
  for (const auto& [arguments, message] : rows) {
    TsimulatorSettings settings;
    // Parsing must succeed first, otherwise Check would look at settings that were never filled.
    ASSERT_EQ(Parse(arguments, settings), "");
    EXPECT_EQ(TbattleSettingsDescription::Check(settings), message);
  }
}

TEST(BattleSettingsOptions, HelpGivesEachOptionItsDefault) {
  TsimulatorSettings settings;
  CLI::App app("test", "test");
  TbattleSettingsOptions::AddTo(app, settings);
  const std::string help = app.help();
  const std::pair<const char*, const char*> rows[] = {
      {"--pspace-enabled 0|1", "p-space flag, printed only [1]"},
      {"--core-size N", "cells in the core, 2 .. 16384 [8000]"},
      {"--pspace-size N", "p-space cells per warrior [500]"},
      {"--max-warriors N", "warriors per round the simulator sizes for [0]"},
      {"--max-cycles N", "cycles per round [80000]"},
      {"--battle-type duel|multi", "every pair, or all together [duel]"},
      {"--scoring wins|wins-ties|survivors", "scoring rule [wins-ties]"},
  };
  for (const auto& [option, text] : rows) {
    SCOPED_TRACE(option);
    // The search text includes the value placeholder, so "--core-size N" also checks how the value
    // is shown.
    const size_t at = help.find(option);
    ASSERT_NE(at, std::string::npos) << help;
    // The option's entry: up to the next option (a long type name puts the text on a line of its own).
    const std::string entry = help.substr(at, help.find("\n  -", at) - at);
    // For the last option no further option is found and the length becomes huge; substr then
    // stops at the end of the help text.
    EXPECT_NE(entry.find(text), std::string::npos) << entry;
  }
}

// The score is points * 100 / rounds, so 1 point in 3 rounds gives about 33.3. Zero rounds give 0
// instead of a division by zero.
TEST(BattleSettingsOptions, HillScoreIsPointsPerHundredRounds) {
  EXPECT_DOUBLE_EQ(TbattleSettingsDescription::HillScore(300, 100), 300.0);
  EXPECT_DOUBLE_EQ(TbattleSettingsDescription::HillScore(1, 3), 100.0 / 3);
  EXPECT_DOUBLE_EQ(TbattleSettingsDescription::HillScore(5, 0), 0.0);
}

}  // namespace
