// The program's logic in this process (its simulator threads included, so
// these tests also run under ThreadSanitizer).
#include "cli/unit_TtournamentCommandLine_version_001.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <fstream>
#include <map>
#include <sstream>

#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"

namespace {

namespace tw = tournament_warriors;

struct TRun {
  int Status = -1;
  std::string Output, Errors;
};

// The default budget, 64 << 20, is 67,108,864. With 0 no maps are kept during the run, so the
// program has to replay the pairings whose maps it needs.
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
  // The seed fixes the battles, so maps from a replay have to match the kept ones down to the last
  // byte of output.
  EXPECT_EQ(kept.Output, replayed.Output);
  // The best of six warriors plays five pairings. Without this count the two outputs could be
  // equal just because neither holds a map.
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

// --statistics none plays the same tournament for the scores alone: the
// same points, wins, losses and ties in every pairing and in the standings,
// with no counters and no core maps; a round robin and a multi battle, and
// the part of a shard, which merge reads back.
TEST(TournamentCommandLine, StatisticsNoneGivesTheSameScoresWithoutCounters) {
  TTempDirectory folder;
  tw::WriteAll(folder.Path(), tw::AllSix());
  const std::vector<std::vector<std::string>> kinds = {{}, {"--battle-type", "multi"}};
  for (const std::vector<std::string>& kind : kinds) {
    SCOPED_TRACE(kind.empty() ? "round robin" : "multi");
    std::vector<std::string> arguments = {"--max-rounds", "5", "--max-cycles", "3000", "--seed", "7", "-j", "2",
                                          "-q", "--format", "json", folder.Path().string()};
    // Options go in at the front, so the warriors' folder stays the last argument.
    arguments.insert(arguments.begin(), kind.begin(), kind.end());
    const TRun all = RunProgram(arguments);
    // The same list with one option more, so the two runs differ in nothing but the statistics.
    arguments.insert(arguments.begin(), {"--statistics", "none"});
    const TRun none = RunProgram(arguments);
    ASSERT_EQ(all.Status, 0) << all.Errors;
    ASSERT_EQ(none.Status, 0) << none.Errors;
    const nlohmann::json full = nlohmann::json::parse(all.Output);
    const nlohmann::json bare = nlohmann::json::parse(none.Output);
    EXPECT_EQ(bare["statistics"], "none");
    EXPECT_FALSE(bare.contains("counter_names"));
    EXPECT_TRUE(bare["core_maps"].empty());
    // The sizes must agree before the loops, since operator[] on a const JSON array does not check
    // its index.
    ASSERT_EQ(bare["pairings"].size(), full["pairings"].size());
    for (size_t p = 0; p < full["pairings"].size(); ++p)
      for (size_t s = 0; s < full["pairings"][p]["sides"].size(); ++s) {
        const nlohmann::json& side = bare["pairings"][p]["sides"][s];
        EXPECT_FALSE(side.contains("counters"));
        for (const char* key : {"points", "wins", "losses", "ties"})
          EXPECT_EQ(side[key], full["pairings"][p]["sides"][s][key]) << "pairing " << p << ", side " << s << ", " << key;
      }
    // Equal points are ranked by detailed score, which needs the counters:
    // the standings are compared per warrior.
    const auto byWarrior = [](const nlohmann::json& document) {
      // A map ordered by warrior number drops the ranking, so two standings that rank equal points
      // differently still compare equal.
      std::map<int, std::vector<int64_t>> rows;
      for (const nlohmann::json& row : document["standings"])
        rows[row["warrior"].get<int>()] = {row["points"].get<int64_t>(), row["wins"].get<int64_t>(),
                                           row["losses"].get<int64_t>(), row["ties"].get<int64_t>()};
      return rows;
    };
    EXPECT_EQ(byWarrior(bare), byWarrior(full)) << "points, wins, losses, ties per warrior";
  }
  // Shard 0/1 is the whole tournament as a single part. It needs no --format, as a shard's output
  // is already the JSON that merge reads.
  const TRun part = RunProgram({"--max-rounds", "3", "--seed", "7", "-q", "--statistics", "none", "--shard", "0/1",
                                folder.Path().string()});
  ASSERT_EQ(part.Status, 0) << part.Errors;
  const std::string file = (folder.Path() / "part.json").string();
  { std::ofstream(file) << part.Output; }
  // The stream that wrote the file was a temporary, closed at the end of its statement, so merge
  // finds the part complete.
  const TRun merged = RunProgram({"merge", "--format", "json", file});
  ASSERT_EQ(merged.Status, 0) << merged.Errors;
  EXPECT_EQ(nlohmann::json::parse(merged.Output)["statistics"], "none");
}

TEST(TournamentCommandLine, WithoutSeedADrawnSeedIsPrintedAndRepeatsTheRun) {
  TTempDirectory folder;
  tw::WriteAll(folder.Path(), tw::AllSix());
  const TRun first = RunProgram({"--max-rounds", "3", "--max-cycles", "2000", folder.Path().string()});
  ASSERT_EQ(first.Status, 0) << first.Errors;
  const size_t at = first.Output.find("seed: ");
  ASSERT_NE(at, std::string::npos);
  // The seed runs from 6 characters after the match, the length of "seed: ", to the end of the
  // line. For "seed: 42" at position 0 the line break is at 8, and 8 - 0 - 6 = 2 characters are
  // taken.
  const std::string seed = first.Output.substr(at + 6, first.Output.find('\n', at) - at - 6);
  // The limits and the warriors are repeated because the seed alone does not fix the battles. With
  // -j 1 the test also shows that the number of simulators does not change the output.
  const TRun again = RunProgram({"--max-rounds", "3", "--max-cycles", "2000", "--seed", seed, "-j", "1", folder.Path().string()});
  EXPECT_EQ(again.Output, first.Output);
}

}  // namespace

// A shard's part longer than merge reads is still written whole, with one
// warning line naming it; one byte shorter, or a part of any other run, has
// none. The longest part is lowered here to the length of a small part, so
// that no part of 256 MiB is needed.
TEST(TournamentCommandLine, APartLongerThanMergeReadsIsWrittenWithAWarning) {
  TTempDirectory folder;
  tw::WriteAll(folder.Path(), {{"imp.load", tw::kImpLoad}, {"dwarf.load", tw::kDwarfLoad}});
  const std::string warriors = folder.Path().string();
  const std::string file = (folder.Path() / "part.json").string();
  const std::vector<std::string> common = {"--max-rounds", "2", "--seed", "5", "-q"};
  // Takes the arguments by value, so it can put the common ones in front and leave the rows of the
  // table as they are.
  const auto run = [&](std::vector<std::string> arguments, int64_t longest) {
    arguments.insert(arguments.begin(), common.begin(), common.end());
    std::ostringstream output, errors;
    TtournamentCommandLine commandLine(output, errors, nullptr, false);
    // Has to be set before Run, which compares the part's length with it.
    commandLine.LongestPartBytes = longest;
    TRun result;
    result.Status = commandLine.Run(arguments);
    result.Output = output.str();
    result.Errors = errors.str();
    return result;
  };
  // This run has the usual limit. Its output is the model for the bytes compared below, and its
  // length sets the limits in the table.
  const TRun reference = run({"--shard", "0/1", warriors}, TtournamentPartReader::kMaxPartBytes);
  ASSERT_EQ(reference.Status, 0) << reference.Errors;
  EXPECT_EQ(reference.Errors, "");
  const int64_t length = static_cast<int64_t>(reference.Output.size());
  const std::string over = " is " + TtournamentPartReader::TooLargeMessage() + "\n";
  struct Tcase {
    std::vector<std::string> Arguments;
    int64_t Longest;
    std::string Errors;
  };
  // The limit itself is still allowed: a part of exactly length bytes gives no warning, and with
  // the limit one byte lower it does. The warning names the file when -o is given and says "the
  // part" otherwise. The last row is far over its limit of 1 byte, but the limit is for parts.
  const std::vector<Tcase> cases = {
      {{"--shard", "0/1", warriors}, length - 1, "velderan-tournament: warning: the part" + over},
      {{"--shard", "0/1", "-o", file, warriors}, length - 1, "velderan-tournament: warning: " + file + over},
      {{"--shard", "0/1", "-o", file, warriors}, length, ""},
      {{"--format", "json", warriors}, 1, ""},  // not a part
  };
  for (const Tcase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments) + " longest " + std::to_string(c.Longest));
    // Takes away the file of the row before, so a part read back below was written by this run.
    // Removing a missing file is no error.
    std::filesystem::remove(file);
    const TRun result = run(c.Arguments, c.Longest);
    // The warning does not fail the run.
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Errors, c.Errors);
    // The second argument tells the parts from the last row. With -o the part is read back from
    // the file, otherwise taken from the output stream, and it must be whole even where a warning
    // was given.
    if (c.Arguments[1] == "0/1") {
      EXPECT_EQ(c.Arguments[2] == "-o" ? folder.Read("part.json") : result.Output, reference.Output);
    }
  }
}
