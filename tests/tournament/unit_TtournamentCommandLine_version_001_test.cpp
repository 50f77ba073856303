// The program's logic in this process (its simulator threads included, so
// these tests also run under ThreadSanitizer).
#include "cli/unit_TtournamentCommandLine_version_001.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"

namespace {

namespace tw = tournament_warriors;

struct TRun {
  int Status = -1;
  std::string Output, Errors;
};

TRun RunProgram(const std::vector<std::string>& arguments, int64_t keptMapsBudget = int64_t{64} << 20) {
  std::ostringstream output, errors;
  TtournamentCommandLine commandLine(output, errors, nullptr, false);
  commandLine.KeptCoreMapsBudget = keptMapsBudget;
  TRun run;
  run.Status = commandLine.Run(arguments);
  run.Output = output.str();
  run.Errors = errors.str();
  return run;
}

TEST(TournamentCommandLine, ReplayedTopPairingsGiveTheMapsKeptDuringTheRun) {
  TTempDirectory folder;
  tw::WriteAll(folder.Path(), tw::AllSix());
  const std::vector<std::string> arguments = {"--max-rounds", "4",   "--max-cycles", "3000", "--seed", "99", "-j",
                                              "2",            "-q", "--core-maps",  "top",  "--format", "json",
                                              folder.Path().string()};
  const TRun kept = RunProgram(arguments);
  const TRun replayed = RunProgram(arguments, 0);
  ASSERT_EQ(kept.Status, 0) << kept.Errors;
  ASSERT_EQ(replayed.Status, 0) << replayed.Errors;
  EXPECT_EQ(kept.Output, replayed.Output);
  EXPECT_EQ(nlohmann::json::parse(kept.Output)["core_maps"].size(), 5u);
}

TEST(TournamentCommandLine, NoCoreMapsWhenAskedForNone) {
  TTempDirectory folder;
  tw::WriteAll(folder.Path(), {{"imp.load", tw::kImpLoad}, {"dwarf.load", tw::kDwarfLoad}});
  const TRun run = RunProgram({"--max-rounds", "2", "--seed", "1", "--core-maps", "none", "--format", "json",
                        folder.Path().string()});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  EXPECT_TRUE(nlohmann::json::parse(run.Output)["core_maps"].empty());
}

TEST(TournamentCommandLine, WithoutSeedADrawnSeedIsPrintedAndRepeatsTheRun) {
  TTempDirectory folder;
  tw::WriteAll(folder.Path(), tw::AllSix());
  const TRun first = RunProgram({"--max-rounds", "3", "--max-cycles", "2000", folder.Path().string()});
  ASSERT_EQ(first.Status, 0) << first.Errors;
  const size_t at = first.Output.find("seed: ");
  ASSERT_NE(at, std::string::npos);
  const std::string seed = first.Output.substr(at + 6, first.Output.find('\n', at) - at - 6);
  const TRun again = RunProgram({"--max-rounds", "3", "--max-cycles", "2000", "--seed", seed, "-j", "1", folder.Path().string()});
  EXPECT_EQ(again.Output, first.Output);
}

}  // namespace
