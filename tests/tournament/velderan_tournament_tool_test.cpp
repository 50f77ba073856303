// The built velderan-tournament program as a user runs it: bad input, a
// sharded run merged (by hand and through GNU Parallel), a benchmark and a
// multi run, and a run stopped by a signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/TShellCommand.h"
#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"
#include "velderan_version.h"

namespace {

namespace fs = std::filesystem;
namespace tw = tournament_warriors;

// Short rounds, so that each run takes a moment.
const std::string kTool = std::string("'") + VELDERAN_TOURNAMENT_TOOL + "'";
const std::string kQuick = " --max-rounds 6 --max-cycles 3000 --seed 77 ";

class TournamentTool : public testing::Test {
 protected:
  void SetUp() override { tw::WriteAll(Folder.Path() / "w", tw::AllSix()); }
  TShellResult Shell(const std::string& command) const { return RunShellCommand(Folder.Path(), command); }
  // The files left in the folder whose name holds ".tmp.".
  std::set<std::string> Temporaries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder.Path()))
      if (entry.path().filename().string().find(".tmp.") != std::string::npos) names.insert(entry.path().filename());
    return names;
  }
  TTempDirectory Folder;
};

TEST_F(TournamentTool, BadInputGetsOneLineAndStatusOne) {
  Shell("mkdir empty && mkfifo fifo.load");
  const std::pair<const char*, const char*> rows[] = {
      {"w/imp.load missing.red", "missing.red: No such file or directory"},
      {"w/imp.load empty", "empty: no .red or .load files in this directory"},
      {"w/imp.load fifo.load", "Not a regular file"},
      {"w/imp.load", "a tournament needs at least two warriors, 1 given"},
      {"", "no WARRIOR given"},
      {"--shard 0/0 w", "--shard: '0/0' needs N >= 1 and 0 <= I < N"},
      {"--shard 3/2 w", "--shard: '3/2' needs N >= 1 and 0 <= I < N"},
      {"--shard one/two w", "--shard: 'one/two' is not I/N"},
      {"--shard 0/2 --format text w", "--shard writes a JSON part file"},
      {"--jobs 0 w", "--jobs: '0' is not a number from 1 to 1024"},
      {"--jobs -2 w", "--jobs: '-2' is not a number from 1 to 1024"},
      {"--seed -1 w", "--seed: '-1' is not a number"},
      {"--core-size 1 w", "CoreSize 1 is outside the accepted range 2 .. 16384"},
      {"--max-processes 99999999 w", "MaxProcesses 99999999 is outside the accepted range"},
      {"--max-rounds -1 w", "--max-rounds: must not be negative"},
      {"--format xml w", "--format: 'xml' is not one of text, csv, json"},
      {"--core-maps some w", "--core-maps: 'some' is not one of all, top, none"},
      {"--battle-type multi w --against w/imp.load", "cannot be combined with --battle-type multi"},
      {"--against empty -- w", "empty: no .red or .load files"},
      {"--frobnicate w", "--frobnicate"},
      {"merge", "parts is required"},
      {"merge nothing.json", "nothing.json: No such file or directory"},
      {"merge w/imp.load", "w/imp.load: not JSON"},
      {"merge --seed 3 w/imp.load", "merge takes the part files"},
  };
  for (const auto& [arguments, message] : rows) {
    SCOPED_TRACE(arguments);
    const TShellResult result = Shell(kTool + " " + arguments);
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Output.find(message), std::string::npos) << result.Output;
    EXPECT_EQ(result.Output.find('\n'), result.Output.size() - 1) << result.Output;
    EXPECT_EQ(result.Output.rfind("velderan-tournament: ", 0), 0u) << result.Output;
  }
}

TEST_F(TournamentTool, EveryWarriorThatCannotBeReadIsListedAndNothingIsPlayed) {
  Folder.Write("bad1.load", ";redcode\n;name B\n;author x\nSTART  MOV.I  $0 $1\n");
  Folder.Write("bad2.red", ";assert 0\nmov 0, 1\n");
  const TShellResult result = Shell(kTool + " -o out.txt w bad1.load bad2.red");
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Output.find("velderan-tournament: bad1.load:4: error: Failed to find comma in \"START  MOV.I  $0 $1\"\n"),
            std::string::npos)
      << result.Output;
  EXPECT_NE(result.Output.find("velderan-tournament: bad2.red:1: error:"), std::string::npos) << result.Output;
  EXPECT_EQ(std::count(result.Output.begin(), result.Output.end(), '\n'), 2) << result.Output;
  EXPECT_EQ(Folder.Read("out.txt"), "<missing>");
}

TEST_F(TournamentTool, VersionAndHelp) {
  const TShellResult version = Shell(kTool + " --version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Output, std::string("velderan-tournament ") + VELDERAN_VERSION + "\n");
  const TShellResult help = Shell(kTool + " --help");
  EXPECT_EQ(help.Status, 0);
  for (const char* option : {"--against", "--jobs", "--seed", "--shard", "--core-maps", "--max-rounds", "--scoring"})
    EXPECT_NE(help.Output.find(option), std::string::npos) << option;
}

TEST_F(TournamentTool, ShardsMergeIntoTheSameResultsAsOneRun) {
  const TShellResult single = Shell(kTool + kQuick + "-j 2 w -o single.txt --pairings single.csv");
  ASSERT_EQ(single.Status, 0) << single.Output;
  ASSERT_EQ(Shell(kTool + kQuick + "--format json w -o single.json").Status, 0);
  for (int i = 0; i < 3; ++i) {
    const TShellResult part = Shell(kTool + kQuick + "-j 1 --shard " + std::to_string(i) + "/3 w -o part" +
                                    std::to_string(i) + ".json");
    ASSERT_EQ(part.Status, 0) << part.Output;
  }
  const TShellResult merged = Shell(kTool + " merge part2.json part0.json part1.json -o merged.txt --pairings merged.csv");
  ASSERT_EQ(merged.Status, 0) << merged.Output;
  EXPECT_EQ(Folder.Read("merged.txt"), Folder.Read("single.txt"));
  EXPECT_EQ(Folder.Read("merged.csv"), Folder.Read("single.csv"));
  ASSERT_EQ(Shell(kTool + " merge part*.json --format json -o merged.json").Status, 0);
  EXPECT_EQ(Folder.Read("merged.json"), Folder.Read("single.json"));
  EXPECT_NE(Folder.Read("single.txt").find("seed: 77\n"), std::string::npos);

  // A part left out, or given twice, is refused.
  EXPECT_EQ(Shell(kTool + " merge part0.json part1.json").Status, 1);
  EXPECT_EQ(Shell(kTool + " merge part0.json part1.json part2.json part1.json").Status, 1);
  // Parts of another tournament (another seed) are refused.
  ASSERT_EQ(Shell(kTool + " --max-rounds 6 --max-cycles 3000 --seed 78 --shard 2/3 w -o other.json").Status, 0);
  const TShellResult foreign = Shell(kTool + " merge part0.json part1.json other.json");
  EXPECT_EQ(foreign.Status, 1);
  EXPECT_NE(foreign.Output.find("other.json: the seed differs"), std::string::npos) << foreign.Output;
}

TEST_F(TournamentTool, ReportPageOfARunAndOfMergedParts) {
  ASSERT_EQ(Shell(kTool + kQuick + "w -q -o single.txt --report single.html").Status, 0);
  const std::string page = Folder.Read("single.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page.substr(0, 80);
  for (const char* name : {"Imp", "Dwarf"}) EXPECT_NE(page.find(name), std::string::npos) << name;
  EXPECT_EQ(page.find("http://"), std::string::npos);  // nothing fetched when the page opens

  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(Shell(kTool + kQuick + "-q --shard " + std::to_string(i) + "/2 w -o part" + std::to_string(i) + ".json").Status, 0);
  ASSERT_EQ(Shell(kTool + " merge part0.json part1.json -o merged.txt --report merged.html").Status, 0);
  EXPECT_EQ(Folder.Read("merged.html"), page);
  // A shard writes a part file, not a page.
  const TShellResult shard = Shell(kTool + kQuick + "--shard 0/2 w --report part.html");
  EXPECT_EQ(shard.Status, 1);
  EXPECT_NE(shard.Output.find("--report goes with merge"), std::string::npos) << shard.Output;
  EXPECT_TRUE(Temporaries().empty());
}

TEST_F(TournamentTool, ShardsOverGnuParallelMergeIntoOneRun) {
  if (Shell("command -v parallel").Status != 0) GTEST_SKIP() << "GNU Parallel (Debian package parallel) is not installed";
  ASSERT_EQ(Shell(kTool + kQuick + "w -o single.txt").Status, 0);
  const TShellResult parts = Shell("parallel --will-cite -j 3 " + kTool + kQuick + "-j 1 -q --shard {}/3 -o part{}.json w ::: 0 1 2");
  ASSERT_EQ(parts.Status, 0) << parts.Output;
  const TShellResult merged = Shell(kTool + " merge part0.json part1.json part2.json -o merged.txt");
  ASSERT_EQ(merged.Status, 0) << merged.Output;
  EXPECT_EQ(Folder.Read("merged.txt"), Folder.Read("single.txt"));
}

TEST_F(TournamentTool, BenchmarkPlaysEachWarriorAgainstEachOpponentOnly) {
  const TShellResult run =
      Shell(kTool + kQuick + "--format json -o bench.json w/imp.load w/paper.red --against w/dwarf.load w/sleeper.load w/stunner.red");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const auto document = nlohmann::json::parse(Folder.Read("bench.json"));
  EXPECT_EQ(document["kind"], "benchmark");
  std::vector<std::string> roles;
  for (const auto& warrior : document["warriors"]) roles.push_back(warrior["role"]);
  EXPECT_EQ(roles, (std::vector<std::string>{"entrant", "entrant", "opponent", "opponent", "opponent"}));
  std::vector<std::vector<int>> pairs;
  for (const auto& pairing : document["pairings"]) pairs.push_back(pairing["warriors"]);
  EXPECT_EQ(pairs, (std::vector<std::vector<int>>{{0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}}));
  // Six pairings up to 50: every one has a core map, each side 1000 bytes.
  ASSERT_EQ(document["core_maps"].size(), 6u);
  EXPECT_EQ(document["core_maps"][0]["sides"][1]["executed"].get<std::string>().size(), 1336u);
}

TEST_F(TournamentTool, MultiRunIsOnePairingWithSurvivorCounts) {
  const TShellResult run = Shell(kTool + kQuick + "--battle-type multi --format json -o multi.json w");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const auto document = nlohmann::json::parse(Folder.Read("multi.json"));
  ASSERT_EQ(document["pairings"].size(), 1u);
  EXPECT_EQ(document["pairings"][0]["warriors"].size(), 6u);
  for (const auto& side : document["pairings"][0]["sides"])
    EXPECT_EQ(side["wins"].get<int>() + side["losses"].get<int>() + side["ties"].get<int>(), 6);
}

TEST_F(TournamentTool, TopCoreMapsAreTheTopWarriorsPairings) {
  const TShellResult run = Shell(kTool + kQuick + "--core-maps top --format json -o top.json w");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const auto document = nlohmann::json::parse(Folder.Read("top.json"));
  const int top = document["standings"][0]["warrior"];
  std::set<int> expected, mapped;
  for (const auto& pairing : document["pairings"])
    for (const auto& w : pairing["warriors"])
      if (w == top) expected.insert(pairing["index"].get<int>());
  for (const auto& map : document["core_maps"]) mapped.insert(map["pairing"].get<int>());
  EXPECT_EQ(mapped, expected);
  EXPECT_EQ(expected.size(), 5u);
}

// A long tournament stopped by a signal: partial standings, status 130,
// complete output files and no temporary left behind.
TEST_F(TournamentTool, ASignalStopsTheRunWithPartialResultsAndNoHalfWrittenFile) {
  for (const char* signal : {"INT", "TERM"}) {
    SCOPED_TRACE(signal);
    const TShellResult run = Shell(kTool + " --max-rounds 5000 -j 2 -o out.txt --pairings pairs.csv w 2>&1 & pid=$!; sleep 1; kill -" +
                                   signal + " $pid; wait $pid; echo \"status $?\"");
    EXPECT_NE(run.Output.find("status 130"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("pairings played; the standings are partial"), std::string::npos) << run.Output;
    const std::string out = Folder.Read("out.txt");
    EXPECT_NE(out.find("partial: "), std::string::npos) << out;
    EXPECT_NE(out.find("rank  name"), std::string::npos) << out;
    EXPECT_NE(Folder.Read("pairs.csv").find("index,rounds"), std::string::npos);
    EXPECT_TRUE(Temporaries().empty());
    fs::remove(Folder.Path() / "out.txt");
  }
}

}  // namespace
