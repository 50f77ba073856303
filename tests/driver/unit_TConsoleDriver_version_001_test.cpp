/*
 * Runs the whole console program in-process in a temporary directory and checks its exit status,
 * its console text and Results.bin. The fixture supplies standard input, captures the output and
 * keeps the next line the program left unread. The tests go from a missing settings file through
 * empty battles and odd setting values to settings that are refused.
 */
#include "driver/unit_TConsoleDriver_version_001.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "driver/driver_output.h"
#include "support/TBattleInputBuilder.h"
#include "support/TTempDirectory.h"
#include "system/unit_TRandomSource_version_001.h"

namespace {

using B = TBattleInputBuilder;

// Compared byte for byte at the start of the output, so a change to the program's banner has to be
// made here too.
const char* const kBanner =
    "Velderan started\n"
    "version: 0.10, sub version: 0.01\n"
    "released: 13 march 2010\n"
    "author: the Velderan team\n"
    "contact: see README.md\n";

// What the program prints for a default-constructed TsimulatorSettings. A changed default changes
// these lines.
const char* const kDefaultSettingsLines =
    "Loading simulator settings...\n"
    " done.\n"
    "Simulator Settings: \n"
    "PSpaceEnabled: 1 (true/yes)\n"
    "CoreSize: 8000\n"
    "PSpaceSize: 500\n"
    "MaxWarriorSize: 100\n"
    "MaxProcesses: 8000\n"
    "MaxCycles: 80000\n"
    "MaxRounds: 100\n"
    "MinDistance: 100\n"
    "BattleType: 0 (duel)\n"
    "ScoringType: 1 (wins plus ties)\n";

// A battle without warriors still saves both of its blocks, hence true.
const std::string kEmptyBattleReport = EmptyBattleReport(true);

// Gives each test its own directory and output stream. Run does not empty Out, so a test that runs
// the program twice and looks only at the second run must empty it in between.
class DriverRun : public ::testing::Test {
 protected:
  // Runs the program in the temporary directory with `input` as standard input.
  int Run(const std::string& input = "") {
    // The fixed seed, together with SeedFromClock set to false below, makes runs repeatable.
    RandomSeed(1);
    std::istringstream in(input);
    Input = &in;
    TDriverOptions options;
    options.Directory = Dir.Path();
    options.SeedFromClock = false;
    const int status = VelderanMain(Out, in, options);
    // getline leaves its string alone when the stream has already ended, so without this Rest
    // could keep text from an earlier run.
    Rest.clear();
    std::getline(in, Rest);
    return status;
  }

  TTempDirectory Dir;
  std::ostringstream Out;
  std::istream* Input = nullptr;
  std::string Rest;  // what was left of standard input
};

TEST_F(DriverRun, MissingSettingsFileWaitsForOneLine) {
  EXPECT_EQ(Run("first\nsecond\n"), 1);
  EXPECT_EQ(Out.str(), std::string(kBanner) +
                           "Loading simulator settings...\n"
                           " settings.bin not found !\n"
                           "press enter to exit\n");
  // Waiting for enter used up the first line and nothing more.
  EXPECT_EQ(Rest, "second");
  EXPECT_EQ(Dir.Read("Results.bin"), "<missing>");
}

TEST_F(DriverRun, DirectoryNamedSettingsBinDoesNotCount) {
  // The name matches, but a directory is not a settings file, so the outcome is the one for a
  // missing file.
  std::filesystem::create_directory(Dir.Path() / "Settings.bin");
  EXPECT_EQ(Run("\n"), 1);
  EXPECT_NE(Out.str().find(" settings.bin not found !\n"), std::string::npos);
}

TEST_F(DriverRun, WarriorCountZeroRunsAnEmptyBattle) {
  TsimulatorSettings settings;
  Dir.Write("Settings.bin", B::Block(settings) + B::Integer(0));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Out.str(), std::string(kBanner) + kDefaultSettingsLines +
                           "Loading warriors... \n"
                           "WarriorCount: 0\n" +
                           kEmptyBattleReport);
  // Two warrior counts of zero, four bytes each: one opens the simple block, the other the
  // detailed block.
  EXPECT_EQ(Dir.Read("Results.bin"), std::string(8, '\0'));
}

TEST_F(DriverRun, SettingsFileNameMatchesInAnyCase) {
  TsimulatorSettings settings;
  // Besides the upper-case name, this covers a negative count: -4 is printed as read, no warrior
  // is loaded, and the run still ends with status 0.
  Dir.Write("SETTINGS.BIN", B::Block(settings) + B::Integer(-4));
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Out.str().find("WarriorCount: -4\nStarting battle system... \n"), std::string::npos);
}

// Unknown battle and scoring types are only labelled invalid in the printout; they do not stop the
// run. A PSpaceEnabled of 2 prints as true but keeps its number.
TEST_F(DriverRun, OddByteValuesInTheSettingsLines) {
  TsimulatorSettings settings;
  settings.PSpaceEnabled = 2;
  settings.BattleType = 7;
  settings.ScoringType = 3;
  Dir.Write("Settings.bin", B::Block(settings) + B::Integer(0));
  EXPECT_EQ(Run(), 0);
  const std::string out = Out.str();
  EXPECT_NE(out.find("\nPSpaceEnabled: 2 (true/yes)\n"), std::string::npos);
  EXPECT_NE(out.find("\nBattleType: 7 (unknown/invalid!)\n"), std::string::npos);
  EXPECT_NE(out.find("\nScoringType: 3 (unknown/invalid!)\n"), std::string::npos);

  settings.PSpaceEnabled = 0;
  settings.BattleType = 1;
  settings.ScoringType = 2;
  Dir.Write("Settings.bin", B::Block(settings) + B::Integer(0));
  Out.str("");
  EXPECT_EQ(Run(), 0);
  EXPECT_NE(Out.str().find("\nPSpaceEnabled: 0 (false/no\n"), std::string::npos);
  EXPECT_NE(Out.str().find("\nBattleType: 1 (multi)\nScoringType: 2 (survivors)\n"), std::string::npos);
}

TEST_F(DriverRun, ShortSettingsBlockPostsNoBattle) {
  TsimulatorSettings settings;
  // The block ends after 20 bytes, so no settings are printed and the output goes straight on to
  // the tail.
  Dir.Write("Settings.bin", B::Block(settings).substr(0, 20));
  EXPECT_EQ(Run(), 1);  // no battle, so no complete results
  EXPECT_EQ(Out.str(), std::string(kBanner) + "Loading simulator settings...\n" + kNoBattleTail);
  EXPECT_EQ(Dir.Read("Results.bin"), "<missing>");  // no results, so no file
}

TEST_F(DriverRun, SettingsTheRunCannotUseAreRefusedAfterPrinting) {
  // Damage changes one field of otherwise default settings, so the message can only come from that
  // field. The lambdas capture nothing, which lets them convert to a plain function pointer.
  struct Row {
    const char* Label;
    void (*Damage)(TsimulatorSettings&);
    const char* Message;
  };
  const Row rows[] = {
      {"core too small", [](TsimulatorSettings& s) { s.CoreSize = 1; },
       "Exception: CoreSize 1 is outside the accepted range 2 .. 16384\n"},
      {"core too large", [](TsimulatorSettings& s) { s.CoreSize = 16385; },
       "Exception: CoreSize 16385 is outside the accepted range 2 .. 16384\n"},
      {"no p-space", [](TsimulatorSettings& s) { s.PSpaceSize = 0; },
       "Exception: PSpaceSize 0 is outside the accepted range 1 .. 1048576\n"},
      {"no warrior size", [](TsimulatorSettings& s) { s.MaxWarriorSize = 0; },
       "Exception: MaxWarriorSize 0 is outside the accepted range 1 .. 1073741824\n"},
      {"absurd process count", [](TsimulatorSettings& s) { s.MaxProcesses = 1 << 30; },
       "Exception: MaxProcesses 1073741824 is outside the accepted range -2147483648 .. 16777216\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    TsimulatorSettings settings;
    row.Damage(settings);
    Dir.Write("Settings.bin", B::Block(settings) + B::Integer(0));
    Out.str("");
    EXPECT_EQ(Run(), 1);
    const std::string out = Out.str();
    // Starts at the last settings line, so a match also shows that nothing, not even the warrior
    // count, is printed between the settings and the exception.
    const std::string tail = std::string("ScoringType: 1 (wins plus ties)\n") + row.Message;
    // Stops the test before the subtraction below could wrap around on a shorter output.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  }
}

}  // namespace
