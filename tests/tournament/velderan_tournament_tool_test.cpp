// The built velderan-tournament program as a user runs it: bad input, a
// sharded run merged (by hand and through GNU Parallel), a benchmark and a
// multi run, and a run stopped by a signal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/TOneLineRefusal.h"
#include "support/TPeakMemory.h"
#include "support/TShellCommand.h"
#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"
#include "velderan_version.h"

namespace {

namespace fs = std::filesystem;
namespace tw = tournament_warriors;

// Short rounds, so that each run takes a moment.
const std::string kTool = std::string("'") + VELDERAN_TOURNAMENT_TOOL + "'";
// The blanks at both ends let this be joined between the tool and further options. Tests below
// rely on the 6 rounds when they add up wins, losses and ties, and on seed 77 when they look for
// it in the output.
const std::string kQuick = " --max-rounds 6 --max-cycles 3000 --seed 77 ";

// Each test gets its own folder with the six warriors in w. Commands run inside that folder, so
// the paths in arguments and in expected messages are relative to it.
class TournamentTool : public testing::Test {
 protected:
  void SetUp() override { tw::WriteAll(Folder.Path() / "w", tw::AllSix()); }
  TShellResult Shell(const std::string& command) const { return RunShellCommand(Folder.Path(), command); }
  // The files left in the folder whose name holds ".tmp.".
  std::set<std::string> Temporaries() const {
    // Used to show that output files are not left half written under a temporary name.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder.Path()))
      if (entry.path().filename().string().find(".tmp.") != std::string::npos) names.insert(entry.path().filename());
    return names;
  }
  TTempDirectory Folder;
};

TEST_F(TournamentTool, BadInputGetsOneLineAndStatusOne) {
  // The FIFO has no writer, so a program that simply opened it for reading would hang. The row
  // that names it expects a refusal instead.
  Shell("mkdir empty && mkfifo fifo.load");
  // Each row holds the arguments and a piece of the message they must produce. The shard rows
  // cover N = 0, an index past the last shard and text that is no number; the merge rows cover a
  // directory, a device and options that belong to a run.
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
      {"--statistics some w", "--statistics: 'some' is not one of all, none"},
      {"--statistics none --core-maps top w", "--statistics none keeps no core maps; --core-maps top does not apply"},
      {"--battle-type multi w --against w/imp.load", "cannot be combined with --battle-type multi"},
      {"--against empty -- w", "empty: no .red or .load files"},
      {"--frobnicate w", "--frobnicate"},
      {"merge", "parts is required"},
      {"merge nothing.json", "nothing.json: No such file or directory"},
      {"merge w/imp.load", "w/imp.load: not JSON"},
      {"merge w", "w: is a directory"},
      {"merge /dev/zero", "/dev/zero: not a regular file or a pipe"},
      {"merge --seed 3 w/imp.load", "merge takes the part files"},
  };
  for (const auto& [arguments, message] : rows) {
    SCOPED_TRACE(arguments);
    ExpectOneLineRefusal(Shell(kTool + " " + arguments), "velderan-tournament", message);
  }
}

TEST_F(TournamentTool, EveryWarriorThatCannotBeReadIsListedAndNothingIsPlayed) {
  Folder.Write("bad1.load", ";redcode\n;name B\n;author x\nSTART  MOV.I  $0 $1\n");
  Folder.Write("bad2.red", ";assert 0\nmov 0, 1\n");
  // Two separate mistakes on two lines, to show that assembling goes on after the first error.
  Folder.Write("bad3.red", ";assert 1\nmvo 0, 1\njmp nowhere\n");
  const TShellResult result = Shell(kTool + " -o out.txt w bad1.load bad2.red bad3.red");
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Output.find("velderan-tournament: bad1.load:4: error: Failed to find comma in \"START  MOV.I  $0 $1\"\n"),
            std::string::npos)
      << result.Output;
  EXPECT_NE(result.Output.find("velderan-tournament: bad2.red:1:1: error:"), std::string::npos) << result.Output;
  // Every error of a source, not only its first.
  EXPECT_NE(result.Output.find("velderan-tournament: bad3.red:2:1: error: unknown opcode 'mvo' (did you mean MOV?)"),
            std::string::npos)
      << result.Output;
  EXPECT_NE(result.Output.find("velderan-tournament: bad3.red:3:5: error: unknown name 'nowhere'"), std::string::npos)
      << result.Output;
  // One error each from bad1.load and bad2.red and two from bad3.red make four lines. An exact
  // count also rules out progress lines or a summary beside them.
  EXPECT_EQ(std::count(result.Output.begin(), result.Output.end(), '\n'), 4) << result.Output;
  // Read gives "<missing>" for a file that does not exist. The output file must not be created at
  // all, since the three unreadable warriors stop the run although those in w are fine.
  EXPECT_EQ(Folder.Read("out.txt"), "<missing>");
}

TEST_F(TournamentTool, AWarriorFileOverTheSizeLimitIsRefusedBeforeItIsRead) {
  // The padding is semicolons, so size is the only thing wrong with either file. The source has 16
  // bytes before the padding, giving 1048592, and the load file has 30, giving 1048606.
  Folder.Write("big.red", ";assert 1\ndat 0\n" + std::string(1048576, ';'));
  Folder.Write("big.load", ";redcode\nSTART  MOV.I  $0, $1\n" + std::string(1048576, ';'));
  const TShellResult result = Shell(kTool + " -o out.txt w big.red big.load");
  EXPECT_EQ(result.Status, 1);
  const std::string over = " bytes, over the limit of a Redcode file (1048576 bytes)\n";
  // The whole output is compared, so both files must be reported, in argument order, and nothing
  // else may be printed.
  EXPECT_EQ(result.Output, "velderan-tournament: big.red: error: 1048592" + over +
                               "velderan-tournament: big.load: error: 1048606" + over);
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
  // The single run uses two simulators and the shards one each, so the comparison below also
  // covers independence from the number of jobs.
  const TShellResult single = Shell(kTool + kQuick + "-j 2 w -o single.txt --pairings single.csv");
  ASSERT_EQ(single.Status, 0) << single.Output;
  ASSERT_EQ(Shell(kTool + kQuick + "--format json w -o single.json").Status, 0);
  // The 15 pairings are dealt out by index modulo 3, five to a shard: shard 1 holds 1, 4, 7, 10
  // and 13.
  for (int i = 0; i < 3; ++i) {
    const TShellResult part = Shell(kTool + kQuick + "-j 1 --shard " + std::to_string(i) + "/3 w -o part" +
                                    std::to_string(i) + ".json");
    ASSERT_EQ(part.Status, 0) << part.Output;
  }
  // The parts are given out of order on purpose; the merge has to restore pairing order itself for
  // the files to match byte for byte.
  const TShellResult merged = Shell(kTool + " merge part2.json part0.json part1.json -o merged.txt --pairings merged.csv");
  ASSERT_EQ(merged.Status, 0) << merged.Output;
  EXPECT_EQ(Folder.Read("merged.txt"), Folder.Read("single.txt"));
  EXPECT_EQ(Folder.Read("merged.csv"), Folder.Read("single.csv"));
  // The shell expands part*.json to the three part files. The other JSON files here have names
  // that do not match the pattern.
  ASSERT_EQ(Shell(kTool + " merge part*.json --format json -o merged.json").Status, 0);
  EXPECT_EQ(Folder.Read("merged.json"), Folder.Read("single.json"));
  EXPECT_NE(Folder.Read("single.txt").find("seed: 77\n"), std::string::npos);

  // A part left out, or given twice, is refused.
  const TShellResult leftOut = Shell(kTool + " merge part0.json part1.json");
  EXPECT_EQ(leftOut.Status, 1);
  // Parts 0 and 1 hold 10 pairings, and the lowest index absent is 2, the first one of shard 2.
  EXPECT_EQ(leftOut.Output, "velderan-tournament: pairing 2 is missing: the parts hold 10 of 15 pairings\n");
  EXPECT_EQ(Shell(kTool + " merge part0.json part1.json part2.json part1.json").Status, 1);
  // Parts of another tournament (another seed) are refused.
  ASSERT_EQ(Shell(kTool + " --max-rounds 6 --max-cycles 3000 --seed 78 --shard 2/3 w -o other.json").Status, 0);
  // All 15 indices are covered here, so only the comparison of seeds can refuse this set.
  const TShellResult foreign = Shell(kTool + " merge part0.json part1.json other.json");
  EXPECT_EQ(foreign.Status, 1);
  EXPECT_NE(foreign.Output.find("other.json: the seed differs"), std::string::npos) << foreign.Output;
}

// Part files that arrive damaged, or that belong to another tournament: the
// merge of part0.json, part1.json (spoiled) and part2.json ends with one line
// naming part1.json, and status 1.
TEST_F(TournamentTool, DamagedPartsGetOneLineNamingTheFile) {
  const std::string shard = kTool + kQuick + "-q -j 1 --shard ";
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(Shell(shard + std::to_string(i) + "/3 w -o part" + std::to_string(i) + ".json").Status, 0);
  // The same shard of other tournaments: another seed, other settings, another
  // warrior under the same name, one warrior fewer.
  Shell("cp -r w w2 && printf ';redcode\\n;name Imp\\n;author tests\\nSTART  MOV.I  $0, $2\\n' > w2/imp.load");
  // Five warriors give 10 pairings instead of 15, so this part differs in its warrior list and not
  // just in its results.
  Shell("cp -r w w3 && rm w3/suicide.load");
  ASSERT_EQ(Shell(kTool + " --max-rounds 6 --max-cycles 3000 --seed 78 -q --shard 1/3 w -o seed.json").Status, 0);
  // The seed stays 77 here and only the rounds change, so the message must point at the settings
  // and name the one that differs.
  ASSERT_EQ(Shell(kTool + " --max-rounds 7 --max-cycles 3000 --seed 77 -q --shard 1/3 w -o rounds.json").Status, 0);
  ASSERT_EQ(Shell(shard + "1/3 w2 -o imp.json").Status, 0);
  ASSERT_EQ(Shell(shard + "1/3 w3 -o five.json").Status, 0);
  // Both texts are kept in memory because every row below overwrites part1.json; each damage
  // starts again from the intact text.
  const std::string part0 = Folder.Read("part0.json"), part1 = Folder.Read("part1.json");
  const std::string others[] = {Folder.Read("seed.json"), Folder.Read("rounds.json"), Folder.Read("imp.json"),
                                Folder.Read("five.json")};

  using Tjson = nlohmann::ordered_json;
  using TDamage = std::function<std::string(const std::string&)>;
  // Turns a change to the parsed document into a change to the file's text. The ordered JSON type
  // keeps members in their original order, so the rewritten file differs in the changed value and
  // in layout only. The change is a plain function pointer, which the lambdas in the rows convert
  // to because they capture nothing.
  const auto edit = [](void (*change)(Tjson&)) -> TDamage {
    // The pointer is captured by value, since the returned function is called long after edit has
    // returned.
    return [change](const std::string& text) {
      Tjson document = Tjson::parse(text);
      change(document);
      return document.dump(1);
    };
  };
  // For damage that replaces the file outright: the intact text is ignored.
  const auto text = [](std::string replacement) -> TDamage {
    return [replacement](const std::string&) { return replacement; };
  };
  struct Row {
    const char* Label;
    // A change should trip one check and pass those before it. The "outcomes" row, for example,
    // sets ties to (t + 1) % 7, which always differs from t yet stays within 0 to 6, so only the
    // sum of the outcomes is wrong.
    TDamage Damage;
    // The start of the expected line after the program name; a row may stop early where the rest
    // depends on the results or on the JSON library's wording.
    std::string Message;
  };
  // This part holds pairings 1, 4, 7, 10 and 13, so pairings[2] is pairing 7, a copy added at the
  // end becomes pairings[5], and erasing entry 1 removes pairing 4. That last row also empties
  // core_maps, as the map of pairing 4 would otherwise belong to a pairing no longer held. Valid
  // indices end at 14 because the whole tournament has 15 pairings, not at the end of this part.
  const Row rows[] = {
      {"empty", text(""), "part1.json: is empty, not a part file"},
      {"text", text("these are not the results you are looking for\n"), "part1.json: not JSON (parse error at line 1"},
      {"binary", text(std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10)), "part1.json: not JSON ("},
      {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); },
       "part1.json: the JSON ends too early: a truncated file?"},
      {"array", text("[1, 2, 3]"), "part1.json: not a velderan-tournament document"},
      {"deep", text("{\"tool\": \"velderan-tournament\", \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}"),
       "part1.json: not a part file (arrays and objects nested more than 64 deep)"},
      {"format", edit([](Tjson& d) { d["format"] = 2; }), "part1.json: format: expected 1, found 2"},
      {"another build", edit([](Tjson& d) { d["version"] = "0.9.0"; }),
       std::string("part1.json: version: expected \"") + VELDERAN_VERSION +
           "\" (this build; parts of other builds do not merge), found \"0.9.0\""},
      {"no version", edit([](Tjson& d) { d.erase("version"); }), "part1.json: version: missing"},
      {"kind", edit([](Tjson& d) { d["kind"] = "league"; }),
       "part1.json: kind: expected round-robin, benchmark or multi, found \"league\""},
      {"string for a number", edit([](Tjson& d) { d["pairings"][0]["rounds"] = "6"; }),
       "part1.json: pairings[0].rounds: expected a whole number from 0 to 2147483647, found \"6\""},
      {"number for a string", edit([](Tjson& d) { d["seed"] = 77; }),
       "part1.json: seed: expected a decimal string from 0 to 18446744073709551615, found 77"},
      {"object for an array", edit([](Tjson& d) { d["pairings"] = Tjson::object(); }),
       "part1.json: pairings: expected an array, found an object"},
      {"missing member", edit([](Tjson& d) { d["warriors"][0].erase("hash"); }), "part1.json: warriors[0].hash: missing"},
      {"hash", edit([](Tjson& d) { d["warriors"][3]["hash"] = "not a hash"; }),
       "part1.json: warriors[3].hash: expected 16 hexadecimal digits, found \"not a hash\""},
      {"role", edit([](Tjson& d) { d["warriors"][2]["role"] = "referee"; }),
       "part1.json: warriors[2].role: expected entrant or opponent, found \"referee\""},
      {"huge index", edit([](Tjson& d) { d["pairings"][0]["index"] = 1000000000000000000; }),
       "part1.json: pairings[0].index: expected a whole number from 0 to 14, found 1000000000000000000"},
      {"index as a fraction", edit([](Tjson& d) { d["pairings"][0]["index"] = 1e18; }),
       "part1.json: pairings[0].index: expected a whole number from 0 to 14, found 1e+18"},
      {"negative points", edit([](Tjson& d) { d["pairings"][2]["sides"][1]["points"] = -1; }),
       "part1.json: pairings[2].sides[1].points: expected a whole number from 0 to 2147483647, found -1"},
      {"points past what the rounds give", edit([](Tjson& d) { d["pairings"][2]["sides"][1]["points"] = 2147483647; }),
       "part1.json: pairings[2].sides[1].points: pairing 7: 2147483647, not the "},
      {"core size past 32 bits", edit([](Tjson& d) { d["settings"]["core_size"] = 2147483648LL; }),
       "part1.json: settings.core_size: expected a whole number from -2147483648 to 2147483647, found 2147483648"},
      {"core size refused", edit([](Tjson& d) { d["settings"]["core_size"] = 100000; }),
       "part1.json: settings: CoreSize 100000 is outside the accepted range 2 .. 16384"},
      {"core map of a huge core", edit([](Tjson& d) { d["core_maps"][0]["core_size"] = 2147483648LL; }),
       "part1.json: core_maps[0].core_size: expected 8000 (the settings' core_size), found 2147483648"},
      {"core map too short", edit([](Tjson& d) { d["core_maps"][1]["sides"][0]["owned"] = "AAAA"; }),
       "part1.json: core_maps[1].sides[0].owned: expected 1000 bytes in base64 (1336 characters), found 4 characters"},
      {"core map not base64", edit([](Tjson& d) { d["core_maps"][0]["sides"][1]["stunned"] = std::string(1336, '*'); }),
       "part1.json: core_maps[0].sides[1].stunned: expected 1000 bytes in base64 (1336 characters), found characters"},
      {"counters", edit([](Tjson& d) { d["pairings"][0]["sides"][1]["counters"].erase(0); }),
       "part1.json: pairings[0].sides[1].counters: expected an array of 17 counters, found an array of 16 entries"},
      {"outcomes", edit([](Tjson& d) { auto& t = d["pairings"][3]["sides"][0]["ties"]; t = (t.get<int>() + 1) % 7; }),
       "part1.json: pairings[3].sides[0]: wins, losses and ties add up to"},
      {"rounds", edit([](Tjson& d) { d["pairings"][1]["rounds"] = 5; }),
       "part1.json: pairings[1].rounds: expected 6 (the settings' max_rounds), found 5"},
      {"pairing count", edit([](Tjson& d) { d["pairing_count"] = 16; }),
       "part1.json: pairing_count: expected 15 (the pairings of a round robin of these warriors), found 16"},
      {"shard", edit([](Tjson& d) { d["shard"]["index"] = 3; }),
       "part1.json: shard.index: expected a whole number from 0 to 2, found 3"},
      {"another shard's pairing", edit([](Tjson& d) { d["pairings"][0]["index"] = 0; }),
       "part1.json: pairings[0].index: pairing 0 is not one of shard 1/3's"},
      {"swapped warriors",
       edit([](Tjson& d) { auto& w = d["pairings"][0]["warriors"]; w = Tjson::array({w[1], w[0]}); }),
       "part1.json: pairings[0].warriors: not the warriors of pairing 1 in battle order"},
      {"duplicated pairing", edit([](Tjson& d) { d["pairings"].push_back(d["pairings"][0]); }),
       "part1.json: pairings[5].index: pairing 1 appears twice in this file"},
      {"missing pairing", edit([](Tjson& d) { d["pairings"].erase(1); d["core_maps"] = Tjson::array(); }),
       "part1.json: pairing 4 is missing: the parts hold 14 of 15 pairings (shard 1/3 lacks it)"},
      {"core map of a pairing not held", edit([](Tjson& d) { d["core_maps"][2]["pairing"] = 0; }),
       "part1.json: core_maps[2].pairing: pairing 0 is not one of this file's pairings"},
      {"partial", edit([](Tjson& d) { d["partial"] = true; }), "part1.json: is partial (its run was interrupted)"},
      {"another part given twice", text(part0), "part1.json: pairing 0 appears twice (in part0.json and part1.json)"},
      {"another seed", text(others[0]), "part1.json: the seed differs from part0.json's"},
      {"other settings", text(others[1]),
       "part1.json: the settings differ from part0.json's (max_rounds 7 here, max_rounds 6 there)"},
      {"another warrior", text(others[2]), "part1.json: warrior 1 (Imp) differs from part0.json's"},
      {"fewer warriors", text(others[3]),
       "part1.json: the warrior list differs from part0.json's (5 warriors here, 6 there)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    Folder.Write("part1.json", row.Damage(part1));
    const TShellResult result = Shell(kTool + " merge part0.json part1.json part2.json -o merged.txt");
    EXPECT_EQ(result.Status, 1);
    // Searching backwards from position 0 can only match at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(result.Output.rfind("velderan-tournament: " + row.Message, 0), 0u) << result.Output;
    // The first newline must also be the last character, which means exactly one line.
    EXPECT_EQ(result.Output.find('\n'), result.Output.size() - 1) << result.Output;
    // No row may leave an output file. This also keeps the rows independent, as none finds a file
    // written by an earlier one.
    EXPECT_EQ(Folder.Read("merged.txt"), "<missing>");
  }
  Folder.Write("part1.json", part1);
  // With the intact text back in place the same command succeeds, so the refusals above came from
  // the damage and not from the command or the other two parts.
  EXPECT_EQ(Shell(kTool + " merge part0.json part1.json part2.json -o merged.txt").Status, 0);
}

TEST_F(TournamentTool, ReportPageOfARunAndOfMergedParts) {
  ASSERT_EQ(Shell(kTool + kQuick + "w -q -o single.txt --report single.html").Status, 0);
  const std::string page = Folder.Read("single.html");
  // The page must begin with the doctype, with nothing printed ahead of it.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page.substr(0, 80);
  for (const char* name : {"Imp", "Dwarf"}) EXPECT_NE(page.find(name), std::string::npos) << name;
  EXPECT_EQ(page.find("http://"), std::string::npos);  // nothing fetched when the page opens

  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(Shell(kTool + kQuick + "-q --shard " + std::to_string(i) + "/2 w -o part" + std::to_string(i) + ".json").Status, 0);
  ASSERT_EQ(Shell(kTool + " merge part0.json part1.json -o merged.txt --report merged.html").Status, 0);
  // Equal to the byte, so the page may not show anything that depends on how the tournament was
  // split, such as part names or the time of the run.
  EXPECT_EQ(Folder.Read("merged.html"), page);
  // A shard writes a part file, not a page.
  const TShellResult shard = Shell(kTool + kQuick + "--shard 0/2 w --report part.html");
  EXPECT_EQ(shard.Status, 1);
  EXPECT_NE(shard.Output.find("--report goes with merge"), std::string::npos) << shard.Output;
  // Covers the successful runs and the refused one together: neither may leave a temporary file.
  EXPECT_TRUE(Temporaries().empty());
}

TEST_F(TournamentTool, NamesThatAreNotUtf8ReadWithReplacementsAndAByteOrderMarkIsSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  // U+FFFD in UTF-8. In the rows, a sequence cut short after two bytes becomes one replacement,
  // while the three bytes of an encoded surrogate become three, because no valid character starts
  // with the first two of them. The literal after \xFF is split in two since the B of Bomber would
  // otherwise be read as another hexadecimal digit.
  const std::string replacement = "\xEF\xBF\xBD";
  // The file, its text, and the name it must be shown with.
  const std::tuple<const char*, std::string, std::string> rows[] = {
      {"ff.red", ";name \xFF" "Bomber\n;author \xFE\nmov 0, 1\n", replacement + "Bomber"},
      {"cut.load", ";redcode\n;name Cut\xE2\x82\n;author x\nSTART  MOV.I  $0, $1\n", "Cut" + replacement},
      {"surrogate.red", ";name S\xED\xA0\x80!\nmov 0, 2\n", "S" + replacement + replacement + replacement + "!"},
      {"marked.red", bom + ";name Marked \xC3\xA9t\xC3\xA9\nmov 0, 3\n", "Marked \xC3\xA9t\xC3\xA9"},
      {"bom.load", bom + ";redcode\n;name MarkedLoad\nSTART  MOV.I  $0, $4\n", "MarkedLoad"},
      {"\xFF.load", ";redcode\nSTART  MOV.I  $0, $5\n", replacement},
  };
  Shell("mkdir odd");
  // The last row puts the stray byte in the file name and gives no ;name line, so the displayed
  // name has to come from the file name.
  for (const auto& [file, text, name] : rows) Folder.Write(std::string("odd/") + file, text);
  const TShellResult run = Shell(kTool + kQuick + "-q --format json -o run.json --report run.html odd");
  ASSERT_EQ(run.Status, 0) << run.Output;
  // The JSON library rejects strings that are not valid UTF-8, so a raw byte that slipped through
  // would already fail here.
  const auto document = nlohmann::json::parse(Folder.Read("run.json"));
  std::set<std::string> names;
  for (const auto& warrior : document.at("warriors")) names.insert(warrior.at("name").get<std::string>());
  for (const auto& [file, text, name] : rows) EXPECT_EQ(names.count(name), 1u) << file << ": " << name;
  const std::string page = Folder.Read("run.html");
  EXPECT_NE(page.find("Cut" + replacement), std::string::npos);
  EXPECT_EQ(page.find("\xFF"), std::string::npos);
  // A part file carries the same names through merge.
  ASSERT_EQ(Shell(kTool + kQuick + "-q --shard 0/1 odd -o part.json").Status, 0);
  // Shard 0/1 is the whole tournament, so one part is enough. The replaced names are read back
  // from the part and must not be altered a second time.
  const TShellResult merged = Shell(kTool + " merge part.json --format json -o merged.json");
  ASSERT_EQ(merged.Status, 0) << merged.Output;
  EXPECT_EQ(Folder.Read("merged.json"), Folder.Read("run.json"));
}

TEST_F(TournamentTool, ShardsOverGnuParallelMergeIntoOneRun) {
  // GNU Parallel is optional on a test machine; without it the test is skipped rather than failed.
  if (Shell("command -v parallel").Status != 0) GTEST_SKIP() << "GNU Parallel (Debian package parallel) is not installed";
  ASSERT_EQ(Shell(kTool + kQuick + "w -o single.txt").Status, 0);
  // Parallel puts 0, 1 and 2 in place of both {} in turn, giving shards 0/3 to 2/3 and files
  // part0.json to part2.json. The --will-cite option keeps its citation notice out of the output.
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
  // Entrants come first in the warrior list and opponents after them, and the pairings below refer
  // to positions in this list.
  EXPECT_EQ(roles, (std::vector<std::string>{"entrant", "entrant", "opponent", "opponent", "opponent"}));
  std::vector<std::vector<int>> pairs;
  for (const auto& pairing : document["pairings"]) pairs.push_back(pairing["warriors"]);
  // Two entrants against three opponents make six pairings, entrant by entrant. Neither 0 against
  // 1 nor any two of 2, 3 and 4 may appear.
  EXPECT_EQ(pairs, (std::vector<std::vector<int>>{{0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}}));
  // The standings rank the two entrants; the opponents' results follow apart.
  std::set<int> ranked, apart;
  for (const auto& row : document["standings"]) ranked.insert(row["warrior"].get<int>());
  for (const auto& row : document["opponent_results"]) apart.insert(row["warrior"].get<int>());
  EXPECT_EQ(ranked, (std::set<int>{0, 1}));
  EXPECT_EQ(apart, (std::set<int>{2, 3, 4}));
  // Six pairings up to 50: every one has a core map, each side 1000 bytes.
  ASSERT_EQ(document["core_maps"].size(), 6u);
  // The map covers 8000 cells in 1000 bytes, eight cells to a byte. Base64 turns each started
  // group of 3 bytes into 4 characters: 334 groups make 1336.
  EXPECT_EQ(document["core_maps"][0]["sides"][1]["executed"].get<std::string>().size(), 1336u);
}

TEST_F(TournamentTool, AMultiBattleWhoseWarriorsCannotAllBePlacedIsWarnedOf) {
  // The core is 100 cells short for six warriors of up to 100 cells. This is a warning and not an
  // error, so the run must still end with status 0.
  const TShellResult tight = Shell(kTool + kQuick + "--battle-type multi --core-size 500 -o multi.txt w");
  ASSERT_EQ(tight.Status, 0) << tight.Output;
  EXPECT_NE(tight.Output.find("velderan-tournament: warning: 6 warriors cannot all be placed: they need 600 cells (6 x "
                              "max-warrior-size 100), the core has 500; those left out sit the round out\n"),
            std::string::npos)
      << tight.Output;
  // 600 cells is the exact need, the smallest core that may not bring the warning.
  const TShellResult roomy = Shell(kTool + kQuick + "--battle-type multi --core-size 600 -o multi.txt w");
  ASSERT_EQ(roomy.Status, 0) << roomy.Output;
  EXPECT_EQ(roomy.Output.find("cannot all be placed"), std::string::npos) << roomy.Output;
}

TEST_F(TournamentTool, QuietHidesTheProgressAndNoWarningsTheWarnings) {
  Folder.Write("plain.red", "mov 0, 1\n");  // no ;assert: a warning
  const std::string run = kTool + kQuick + "-o out.txt w/imp.load plain.red";
  const TShellResult quiet = Shell(run + " -q");
  ASSERT_EQ(quiet.Status, 0) << quiet.Output;
  // The whole output is compared: -q removes the progress but leaves the assembler's warning,
  // which carries the file name and not the program's.
  EXPECT_EQ(quiet.Output, "plain.red: warning: no ;assert line\n");
  const TShellResult silent = Shell(run + " -q --no-warnings");
  ASSERT_EQ(silent.Status, 0) << silent.Output;
  EXPECT_EQ(silent.Output, "");
}

TEST_F(TournamentTool, MultiRunIsOnePairingWithSurvivorCounts) {
  const TShellResult run = Shell(kTool + kQuick + "--battle-type multi --format json -o multi.json w");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const auto document = nlohmann::json::parse(Folder.Read("multi.json"));
  ASSERT_EQ(document["pairings"].size(), 1u);
  // All six warriors share the one battle, unlike a round robin, where a pairing has two.
  EXPECT_EQ(document["pairings"][0]["warriors"].size(), 6u);
  // Each side has one outcome in each of the 6 rounds, a round survived with others counting as a
  // tie or a win by the scoring in use.
  for (const auto& side : document["pairings"][0]["sides"])
    EXPECT_EQ(side["wins"].get<int>() + side["losses"].get<int>() + side["ties"].get<int>(), 6);
}

TEST_F(TournamentTool, TopCoreMapsAreTheTopWarriorsPairings) {
  const TShellResult run = Shell(kTool + kQuick + "--core-maps top --format json -o top.json w");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const auto document = nlohmann::json::parse(Folder.Read("top.json"));
  // The top warrior is read from the first row of the standings, so the test does not fix which
  // warrior wins.
  const int top = document["standings"][0]["warrior"];
  std::set<int> expected, mapped;
  for (const auto& pairing : document["pairings"])
    for (const auto& w : pairing["warriors"])
      if (w == top) expected.insert(pairing["index"].get<int>());
  for (const auto& map : document["core_maps"]) mapped.insert(map["pairing"].get<int>());
  EXPECT_EQ(mapped, expected);
  // In a round robin of six each warrior meets the five others. The count guards against two empty
  // sets passing as equal.
  EXPECT_EQ(expected.size(), 5u);
}

// A long tournament stopped by a signal: partial standings, status 130,
// complete output files and no temporary left behind.
TEST_F(TournamentTool, ASignalStopsTheRunWithPartialResultsAndNoHalfWrittenFile) {
  for (const char* signal : {"INT", "TERM"}) {
    SCOPED_TRACE(signal);
    // The tool runs in the background so that the shell can signal it after a second, while 5000
    // rounds a pairing keep it busy. The status is echoed because the command's own exit status
    // would be that of echo. A non-interactive POSIX shell starts background commands with SIGINT
    // ignored, so the INT case works only if the program installs its own handler.
    const TShellResult run = Shell(kTool + " --max-rounds 5000 -j 2 -o out.txt --pairings pairs.csv w 2>&1 & pid=$!; sleep 1; kill -" +
                                   signal + " $pid; wait $pid; echo \"status $?\"");
    // Both signals must end in 130, although the shell convention for TERM would be 143.
    EXPECT_NE(run.Output.find("status 130"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("pairings played; the standings are partial"), std::string::npos) << run.Output;
    const std::string out = Folder.Read("out.txt");
    EXPECT_NE(out.find("partial: "), std::string::npos) << out;
    EXPECT_NE(out.find("rank  name"), std::string::npos) << out;
    EXPECT_NE(Folder.Read("pairs.csv").find("index,rounds"), std::string::npos);
    EXPECT_TRUE(Temporaries().empty());
    // Removed so that the round for TERM cannot pass on the file left by INT.
    fs::remove(Folder.Path() / "out.txt");
  }
}

// Peak resident memory in KiB of the program run with `arguments` in
// `folder`, its output and errors thrown away; -1 when it does not end with
// status 0.
long PeakKibibytes(const fs::path& folder, const std::vector<std::string>& arguments) {
  // The arguments go to the program as a list and not through a shell, so the path is used here
  // without the quotes of kTool.
  std::vector<std::string> command{VELDERAN_TOURNAMENT_TOOL};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const TPeakMemoryRun run = RunMeasuringPeakMemory(folder, command);
  // The caller asserts a value above 0, so a failed run cannot pass for one that used little
  // memory.
  return run.Status == 0 ? run.PeakKibibytes : -1;
}

// A round robin holds nothing per pairing but what its outputs need: the
// standings alone need sums, and pairings listed in the JSON and the
// pairings file wait in spool files. Measured as the growth of the peak
// memory from 60 warriors (1770 pairings) to 460 (105570), which took about
// 370 bytes a pairing when every pairing was kept.
TEST_F(TournamentTool, RoundRobinMemoryDoesNotGrowWithItsPairings) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "peak memory under a sanitizer is its shadow memory and quarantine, not the program's";
#endif
  const int sizes[] = {60, 460};
  for (const int size : sizes) {
    std::vector<std::pair<std::string, std::string>> files;
    for (int w = 0; w < size; ++w) {
      const std::string number = std::to_string(w);
      std::string text = ";redcode\n;name W";
      // The warrior jumps to itself for ever and never dies, so each battle runs to its cycle
      // limit. All have the same code and differ only in name.
      text.append(number).append("\nSTART  JMP.B  $0, $0\n");
      files.emplace_back(std::string("w").append(number).append(".load"), text);
    }
    tw::WriteAll(Folder.Path() / ("field" + std::to_string(size)), files);
  }
  // One round of 5 cycles keeps 105570 battles short; what is measured is the bookkeeping per
  // pairing, not the play.
  const std::vector<std::string> quick = {"-q", "--seed", "3", "--max-rounds", "1", "--max-cycles", "5", "-j", "2"};
  const std::vector<std::vector<std::string>> outputs = {
      {"--statistics", "none", "--format", "csv"},
      {"--statistics", "none", "--format", "json", "-o", "r.json", "--pairings", "p.csv"},
  };
  for (const std::vector<std::string>& output : outputs) {
    SCOPED_TRACE(testing::PrintToString(output));
    long peak[2] = {};
    // The small field goes first and the large one second, so files of the same name hold the
    // large run's output when the loop ends.
    for (int s = 0; s < 2; ++s) {
      std::vector<std::string> arguments = quick;
      arguments.insert(arguments.end(), output.begin(), output.end());
      arguments.push_back("field" + std::to_string(sizes[s]));
      peak[s] = PeakKibibytes(Folder.Path(), arguments);
      ASSERT_GT(peak[s], 0);
    }
    // 105570 - 1770 = 103800 extra pairings. Dividing the growth by this cancels the program's
    // fixed memory, which both runs share.
    const double pairings = 460.0 * 459 / 2 - 60.0 * 59 / 2;
    // 32 bytes a pairing allows a growth of about 3244 KiB. The 400 additional warriors have to
    // fit in that as well, so the limit is not zero.
    EXPECT_LT(static_cast<double>(peak[1] - peak[0]) * 1024 / pairings, 32.0)
        << "peak " << peak[0] << " KiB, then " << peak[1] << " KiB";
  }
  // The pairings listed are all there.
  EXPECT_NE(Folder.Read("r.json").find("\"index\": 105569,"), std::string::npos);
  const std::string rows = Folder.Read("p.csv");
  // One header line and 105570 rows. Together with the last index, 105569, this shows that memory
  // was not saved by dropping pairings.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 105571);
}

}  // namespace
