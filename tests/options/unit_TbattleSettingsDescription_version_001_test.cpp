/*
 * Checks the table that describes the battle settings and the functions that find, read, write and
 * print a setting through it. A row links an option such as "--core-size" to a key such as
 * "core_size" and to a field of TsimulatorSettings. Set reports a refusal as returned text, where
 * an empty string means accepted, and a refused value must leave the settings as they were.
 */
#include "options/unit_TbattleSettingsDescription_version_001.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(BattleSettingsDescription, EveryRowNamesItsOptionKeyAndFieldOnce) {
  std::set<std::string> options, keys;
  TsimulatorSettings settings;
  for (const TsettingDescription& row : TbattleSettingsDescription::Table()) {
    SCOPED_TRACE(row.Key);
    // Drops the leading "--" and turns dashes into underscores, so "--core-size" has to give
    // "core_size".
    std::string key = std::string(row.Option).substr(2);
    std::replace(key.begin(), key.end(), '-', '_');
    EXPECT_EQ(key, row.Key);
    // insert reports false for a value that is already in the set, which is how duplicates are
    // found.
    EXPECT_TRUE(options.insert(row.Option).second);
    EXPECT_TRUE(keys.insert(row.Key).second);
    // Compares addresses: Find has to return the table's own row, not an equal copy, so the table
    // must stay in place between calls.
    EXPECT_EQ(TbattleSettingsDescription::Find(row.Key), &row);
    EXPECT_EQ(TbattleSettingsDescription::Find(row.Option), &row);
    EXPECT_EQ((row.NumberField != nullptr), (row.Form == TsettingForm::Number));
    // Each row writes its own field: setting its lowest value changes what it reads back.
    const int64_t other = row.Low == TbattleSettingsDescription::Get(settings, row) ? row.High : row.Low;
    // The value is the lowest one, or the highest if the field already holds the lowest, so the
    // write must change something. A named setting stores the index of its name: battle_type
    // starts at 0 (duel) and is therefore set to 1 through "multi".
    if (row.Form == TsettingForm::Name)
      ASSERT_EQ(TbattleSettingsDescription::Set(settings, row.Key, std::string_view(row.Names[other])), "");
    else
      ASSERT_EQ(TbattleSettingsDescription::Set(settings, row.Key, other), "");
    EXPECT_EQ(TbattleSettingsDescription::Get(settings, row), other);
  }
  EXPECT_EQ(TbattleSettingsDescription::Find("cores"), nullptr);
}

TEST(BattleSettingsDescription, SetTakesNumbersAndNamesWithinTheirRange) {
  struct Row {
    const char* Key;
    // Chooses the overload of Set: text from Name when true, the integer from Number when false.
    // The other field is then ignored.
    bool ByName;
    int64_t Number;
    const char* Name;
    std::string Error;  // "" when accepted
  };
  // Limits are tried one step outside, such as 1 and 16385 for core_size. A named setting refuses
  // an integer even when it is a valid index, as battle_type does with 1.
  const Row rows[] = {
      {"core_size", false, 800, "", ""},
      {"core_size", false, 1, "", "core_size: 1 is outside the accepted range 2 .. 16384"},
      {"core_size", false, 16385, "", "core_size: 16385 is outside the accepted range 2 .. 16384"},
      {"--core-size", true, 0, "1234", ""},
      {"core_size", true, 0, "12k", "core_size: '12k' is not a whole number"},
      {"max_rounds", false, -1, "", "max_rounds: -1 is outside the accepted range 0 .. 2147483647"},
      {"max_cycles", false, int64_t{1} << 31, "", "max_cycles: 2147483648 is outside the accepted range 0 .. 2147483647"},
      {"pspace_size", false, 0, "", "pspace_size: 0 is outside the accepted range 1 .. 1048576"},
      {"pspace_enabled", false, 0, "", ""},
      {"pspace_enabled", false, 2, "", "pspace_enabled: 2 is not 0 or 1"},
      {"pspace_enabled", true, 0, "1", ""},
      {"battle_type", true, 0, "multi", ""},
      {"battle_type", true, 0, "melee", "battle_type: 'melee' is not one of duel, multi"},
      {"battle_type", false, 1, "", "battle_type: takes a name: duel, multi"},
      {"scoring", true, 0, "survivors", ""},
      {"scoring", true, 0, "points", "scoring: 'points' is not one of wins, wins-ties, survivors"},
      {"rounds", false, 5, "", "rounds: not a battle setting"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.Key) + " " + (row.ByName ? row.Name : std::to_string(row.Number)));
    TsimulatorSettings settings;
    const std::vector<TsettingValue> before = TbattleSettingsDescription::Describe(settings);
    const std::string error = row.ByName ? TbattleSettingsDescription::Set(settings, row.Key, std::string_view(row.Name))
                                         : TbattleSettingsDescription::Set(settings, row.Key, row.Number);
    EXPECT_EQ(error, row.Error);
    // Null for the unknown key "rounds", so it is dereferenced only in the branches where Set
    // succeeded.
    const TsettingDescription* described = TbattleSettingsDescription::Find(row.Key);
    if (!error.empty()) {
      // Nothing changed.
      const std::vector<TsettingValue> after = TbattleSettingsDescription::Describe(settings);
      // Compares all settings and not only the one named, so a refused value that lands in another
      // field is noticed too.
      for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].Number, before[i].Number);
        EXPECT_EQ(after[i].Name, before[i].Name);
      }
    } else if (row.ByName) {
      EXPECT_EQ(TbattleSettingsDescription::Text(settings, *described), row.Name);
    } else {
      EXPECT_EQ(TbattleSettingsDescription::Get(settings, *described), row.Number);
    }
  }
}

TEST(BattleSettingsDescription, DefaultsAreTheSimulators) {
  std::string defaults;
  // Joining the rows in table order makes the expected text check the order as well as the values.
  for (const TsettingDescription& row : TbattleSettingsDescription::Table())
    defaults += std::string(row.Key) + "=" + TbattleSettingsDescription::DefaultText(row) + " ";
  EXPECT_EQ(defaults,
            "pspace_enabled=1 core_size=8000 pspace_size=500 max_warrior_size=100 max_warriors=0 "
            "max_processes=8000 max_cycles=80000 max_rounds=100 min_distance=100 battle_type=duel scoring=wins-ties ");
}

}  // namespace
