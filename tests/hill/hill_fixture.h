// A hill in a fresh folder for one test, with our own small warriors, and
// the verbs the hill tests share: make a hill, load a warrior for it, read
// a file's bytes.
#ifndef VELDERAN_TESTS_HILL_HILL_FIXTURE_H_
#define VELDERAN_TESTS_HILL_HILL_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hill/unit_Thill_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

class HillFixture : public testing::Test {
 protected:
  void SetUp() override { tournament_warriors::WriteAll(Folder.Path() / "w", tournament_warriors::AllSix()); }

  std::string PathOf(const std::string& name) const { return (Folder.Path() / name).string(); }

  // A new hill `name` of `size` with short rounds.
  std::string MakeHill(const std::string& name, int32_t size, uint64_t seed = 77) const {
    TsimulatorSettings settings;
    settings.MaxRounds = 6;
    settings.MaxCycles = 3000;
    ThillConfig config;
    config.Size = size;
    config.Seed = seed;
    config.Settings = TbattleSettingsDescription::Describe(settings);
    Thill::Create(PathOf(name), config);
    return PathOf(name);
  }

  // The warrior file w/`file` as `hill` loads it.
  static TtournamentWarrior Load(const Thill& hill, const std::string& file, const std::string& folder) {
    TtournamentWarrior warrior;
    std::vector<std::string> errors, warnings;
    EXPECT_TRUE(TtournamentWarriorLoader::Load(folder + "/w/" + file, hill.Settings(), 2, warrior, errors, warnings));
    return warrior;
  }
  TchallengeOutcome Challenge(Thill& hill, const std::string& file, const ThillHooks& hooks = {}) const {
    return hill.Challenge(Load(hill, file, Folder.Path().string()), "tests", 2, hooks);
  }

  TTempDirectory Folder;
};

#endif  // VELDERAN_TESTS_HILL_HILL_FIXTURE_H_
