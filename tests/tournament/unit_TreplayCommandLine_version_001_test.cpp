// velderan-tournament replay in this process: a round named by seed,
// pairing and round, or read from a tournament's JSON results, whose
// warriors' hashes are checked; the trace file; one-line refusals.
#include "cli/unit_TreplayCommandLine_version_001.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/unit_TtournamentCommandLine_version_001.h"
#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"

namespace {

namespace tw = tournament_warriors;

struct Trun {
  // -1 is neither of the statuses these tests expect, 0 for success and 1 for a refusal.
  int Status = -1;
  std::string Output, Errors;
};

// The tournament program, which hands "replay ..." to the replay.
Trun RunProgram(const std::vector<std::string>& arguments) {
  std::ostringstream output, errors;
  TtournamentCommandLine commandLine(output, errors, nullptr, false);
  Trun run;
  run.Status = commandLine.Run(arguments);
  run.Output = output.str();
  run.Errors = errors.str();
  return run;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string and no
// error, so two files that compare equal also need a check of their text.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplayCommandLine : public testing::Test {
 protected:
  // Each test starts from a finished round robin of six warriors: 6 * 5 / 2 = 15 pairings,
  // numbered 0 to 14, of 3 rounds each, numbered 0 to 2. Its JSON lies in Results.
  void SetUp() override {
    tw::WriteAll(Folder.Path() / "w", tw::AllSix());
    Results = (Folder.Path() / "results.json").string();
    const Trun run = RunProgram({"--max-rounds", "3", "--max-cycles", "2000", "--seed", "31", "-q", "-j", "2",
                                 "--format", "json", "-o", Results, (Folder.Path() / "w").string()});
    ASSERT_EQ(run.Status, 0) << run.Errors;
  }
  std::string File(const char* name) const { return (Folder.Path() / name).string(); }

  TTempDirectory Folder;
  std::string Results;
};

TEST_F(ReplayCommandLine, SeedAndResultsNameTheSameRound) {
  // Without --from the replay knows nothing of the tournament, so the seed, the limits and the
  // warriors' folder must repeat those of SetUp; another value could give another round.
  const Trun named = RunProgram({"replay", "--max-rounds", "3", "--max-cycles", "2000", "--seed", "31", "--pairing",
                                 "7", "--round", "2", "--trace", File("a.jsonl"), (Folder.Path() / "w").string()});
  ASSERT_EQ(named.Status, 0) << named.Errors;
  const Trun read =
      RunProgram({"replay", "--from", Results, "--pairing", "7", "--round", "2", "--trace", File("b.jsonl"), "-o",
                  File("round.html")});
  ASSERT_EQ(read.Status, 0) << read.Errors;
  EXPECT_EQ(named.Output, read.Output);
  // rfind with position 0 matches at the very start or not at all, so it tests for a prefix.
  EXPECT_EQ(named.Output.rfind("pairing 7, round 2: ", 0), 0u) << named.Output;
  const std::string trace = ReadAll(File("a.jsonl"));
  EXPECT_EQ(trace, ReadAll(File("b.jsonl")));
  EXPECT_EQ(trace.rfind("{\"core_size\":8000,", 0), 0u) << trace.substr(0, 80);
  EXPECT_NE(trace.find("\"type\":\"end\""), std::string::npos);
  EXPECT_EQ(named.Errors, "");
  // The page names the command that plays the round again, without the
  // files it writes.
  const std::string page = ReadAll(File("round.html"));
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("id=\"replay-data\""), std::string::npos);
  // The closing tag right after the round number shows that neither --trace nor -o follows in the
  // command.
  EXPECT_NE(page.find("velderan-tournament replay --from " + Results + " --pairing 7 --round 2</code>"),
            std::string::npos);
}

// --replays writes the last round of every mapped pairing, the report links
// them, and a round read back from the report is the one read from the
// results.
TEST_F(ReplayCommandLine, ReportLinksTheReplaysAndServesAsTheirSource) {
  const std::string report = File("report.html");
  const Trun run = RunProgram({"--max-rounds", "3", "--max-cycles", "2000", "--seed", "31", "-q", "-j", "2",
                               "--core-maps", "top", "--report", report, "--replays", File("pages"), "-o",
                               File("standings.txt"), (Folder.Path() / "w").string()});
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string page = ReadAll(report);
  int pages = 0;
  for (int pairing = 0; pairing < 15; ++pairing) {
    const std::filesystem::path replay = Folder.Path() / "pages" / ("pairing-" + std::to_string(pairing) + ".html");
    const bool linked =
        page.find("href=\"pages/pairing-" + std::to_string(pairing) + ".html\"") != std::string::npos;
    // Holds in both directions: no link to a page that was not written, and no written page
    // without a link.
    EXPECT_EQ(std::filesystem::exists(replay), linked) << pairing;
    if (!linked) continue;
    ++pages;
    // Round 2 is the last of the 3 rounds, counted from 0. The command names the report as its
    // source, as this run wrote no JSON results.
    EXPECT_NE(ReadAll(replay).find("velderan-tournament replay --from " + report + " --pairing " +
                                   std::to_string(pairing) + " --round 2</code>"),
              std::string::npos);
  }
  EXPECT_EQ(pages, 5) << "the top warrior's five pairings have core maps";
  EXPECT_NE(page.find("<code>velderan-tournament replay --from REPORT.html --pairing K --round R</code>"),
            std::string::npos);
  // Round 1 is not the round of the pages, so it has to be played again from what the report
  // holds. Its outcome must match SetUp's results, which came from the same seed and limits.
  const Trun fromReport = RunProgram({"replay", "--from", report, "--pairing", "4", "--round", "1"});
  const Trun fromResults = RunProgram({"replay", "--from", Results, "--pairing", "4", "--round", "1"});
  ASSERT_EQ(fromReport.Status, 0) << fromReport.Errors;
  EXPECT_EQ(fromReport.Output, fromResults.Output);

  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"--shard", "0/2", "--replays", File("x"), (Folder.Path() / "w").string()},
        std::vector<std::string>{"--statistics", "none", "--replays", File("x"), (Folder.Path() / "w").string()}}) {
    // A shard, or a run without statistics, does not go with --replays, and the message has to
    // name that option.
    const Trun no = RunProgram(refused);
    EXPECT_EQ(no.Status, 1);
    EXPECT_NE(no.Errors.find("--replays"), std::string::npos) << no.Errors;
  }
}

TEST_F(ReplayCommandLine, ChangedWarriorIsRefused) {
  // The added line leaves the rest of the text, and so the name Dwarf, as it was; the hash gives
  // the change away. The replay gets no warrior path here and finds the files through Results.
  tw::WriteAll(Folder.Path() / "w", {{"dwarf.load", std::string(tw::kDwarfLoad) + "       DAT.F  #1, #1\n"}});
  const Trun run = RunProgram({"replay", "--from", Results, "--pairing", "0"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Errors.find("dwarf.load: not the warrior Dwarf that the tournament played (hash "), std::string::npos)
      << run.Errors;
}

TEST_F(ReplayCommandLine, RefusalsTakeOneLine) {
  const std::string warriors = (Folder.Path() / "w").string();
  struct Row {
    std::vector<std::string> Arguments;
    const char* Message;
  };
  // Pairing 15 is the first number past the end, since six warriors give 0 to 14. Round 100 is
  // asked for without --max-rounds, so it is refused under the default number of rounds.
  const Row rows[] = {
      {{"replay", warriors}, "--seed S is needed"},
      {{"replay", "--seed", "1"}, "no WARRIOR given"},
      {{"replay", "--from", Results, "--seed", "4"}, "--seed does not apply"},
      {{"replay", "--seed", "1", "--pairing", "15", warriors}, "pairing 15 does not exist"},
      {{"replay", "--seed", "1", "--round", "100", warriors}, "round 100 does not exist"},
      {{"replay", "--from", File("missing.json")}, "missing.json: cannot be read"},
  };
  for (const Row& row : rows) {
    const Trun run = RunProgram(row.Arguments);
    EXPECT_EQ(run.Status, 1) << row.Message;
    EXPECT_NE(run.Errors.find(row.Message), std::string::npos) << run.Errors;
    // The first line break must also be the last character, which means exactly one line. An empty
    // text would pass here too, as npos equals size() - 1 when size() is 0, but the check for the
    // message before it catches that.
    EXPECT_EQ(run.Errors.find('\n'), run.Errors.size() - 1) << run.Errors;
  }
}

}  // namespace
