/*
 * Tests the two stages that settings pass through before a battle. ReadMarsOptions turns words,
 * options files and standard input into a TmarsOptions or a one-line error, and CheckMarsOptions
 * then judges whether the values fit together. Warriors are only names at this point, so the .red
 * files named here need not exist.
 */
#include "mars/unit_TmarsOptions_version_001.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/TTempDirectory.h"

namespace {

struct TRead {
  bool Ok = false;
  TmarsOptions Options;
  std::string Error;
};

// The string `input` plays the part of standard input and matters only to tests that pass a lone
// -.
TRead Read(const std::vector<std::string>& arguments, const std::string& input = "") {
  std::istringstream in(input);
  TRead read;
  read.Ok = ReadMarsOptions(arguments, in, read.Options, read.Error);
  return read;
}

TEST(TmarsOptions, GroupedFlagsTakeTheirValueFromTheNextWord) {
  const TRead read = Read({"-bkF", "4000", "-r", "7", "a.red", "b.red"});
  ASSERT_TRUE(read.Ok) << read.Error;
  EXPECT_TRUE(read.Options.Brief);
  EXPECT_TRUE(read.Options.HillFormat);
  EXPECT_EQ(read.Options.First, 4000);
  EXPECT_EQ(read.Options.Rounds, 7);
  EXPECT_TRUE(read.Options.RoundsGiven);
  EXPECT_EQ(read.Options.Warriors, (std::vector<std::string>{"a.red", "b.red"}));
}

TEST(TmarsOptions, AValueMayFollowItsLetterInTheSameWord) {
  const TRead read = Read({"-s800", "-bP", "-=", "W*S", "x.red"});
  ASSERT_TRUE(read.Ok) << read.Error;
  EXPECT_EQ(read.Options.CoreSize, 800);
  EXPECT_TRUE(read.Options.Permutations);
  EXPECT_EQ(read.Options.ScoreFormula, "W*S");
}

TEST(TmarsOptions, AFlagGivenTwiceSwitchesBackOff) {
  // The second -b is hidden in a group with -o. It must undo the first one without touching -k,
  // and -o must still be switched on.
  const TRead read = Read({"-b", "-k", "-bo", "x.red"});
  ASSERT_TRUE(read.Ok) << read.Error;
  EXPECT_FALSE(read.Options.Brief);
  EXPECT_TRUE(read.Options.HillFormat);
  EXPECT_TRUE(read.Options.SortByScore);
}

TEST(TmarsOptions, DefaultsFollowTheCoreSize) {
  const TRead read = Read({"-s", "8000", "-l", "64", "x.red"});
  ASSERT_TRUE(read.Ok) << read.Error;
  // No -d is given, so the distance falls back to the length set by -l.
  EXPECT_EQ(read.Options.EffectiveDistance(), 64);
  // In all three cases the divisor is the largest number up to 16 that divides the core size
  // evenly: 16 for 8000, 7 for 7 and 11 for 55.
  EXPECT_EQ(read.Options.EffectivePSpaceSize(), 500);  // 8000 / 16
  TmarsOptions odd;
  odd.CoreSize = 7;
  EXPECT_EQ(odd.EffectivePSpaceSize(), 1);  // 7 / 7
  odd.CoreSize = 55;
  EXPECT_EQ(odd.EffectivePSpaceSize(), 5);  // 55 / 11
}

TEST(TmarsOptions, OptionsFilesSkipCommentsAndStopAtADollar) {
  TTempDirectory folder;
  const std::string file = (folder.Path() / "options").string();
  folder.Write("options", "; a duel\n-b -r 40 ; forty rounds\n-F 2222 a.red\n$ -k ignored.red\n");
  // Words from the file take the place of the -@ pair, so a.red comes before b.red. Anything read
  // past the dollar would show up as HillFormat or as a third warrior.
  const TRead read = Read({"-@", file, "b.red"});
  ASSERT_TRUE(read.Ok) << read.Error;
  EXPECT_TRUE(read.Options.Brief);
  EXPECT_FALSE(read.Options.HillFormat);
  EXPECT_EQ(read.Options.Rounds, 40);
  EXPECT_EQ(read.Options.First, 2222);
  EXPECT_EQ(read.Options.Warriors, (std::vector<std::string>{"a.red", "b.red"}));
}

TEST(TmarsOptions, OptionsFromStandardInputAndAWarriorFromItExcludeEachOther) {
  const TRead options = Read({"-@", "-"}, "-k -r 3 a.red b.red\n");
  ASSERT_TRUE(options.Ok) << options.Error;
  EXPECT_EQ(options.Options.Rounds, 3);
  EXPECT_EQ(options.Options.Warriors.size(), 2u);

  // A lone - is kept in the list as a warrior's name.
  const TRead warrior = Read({"-", "b.red"});
  ASSERT_TRUE(warrior.Ok) << warrior.Error;
  EXPECT_EQ(warrior.Options.Warriors.front(), "-");

  // Options and a warrior cannot both come from the one stream, so this is refused while reading,
  // before any check of the settings.
  const TRead both = Read({"-@", "-", "-"}, "a.red\n");
  EXPECT_FALSE(both.Ok);
  EXPECT_NE(both.Error.find("standard input"), std::string::npos) << both.Error;
}

TEST(TmarsOptions, RefusalsNameTheOption) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Named;
  };
  // These faults show in a single option: an unknown or unsupported letter, a value that is
  // missing, not a number or out of range, or an options file that cannot be opened.
  const TCase cases[] = {
      {{"-e", "a.red"}, "-e"},       {{"-bv", "3", "a.red"}, "-v"},  {{"-Q", "1", "a.red"}, "-Q"},
      {{"-x", "a.red"}, "-x"},       {{"--fast", "a.red"}, "--fast"}, {{"-r"}, "-r"},
      {{"-r", "ten", "a.red"}, "-r"}, {{"-d", "0", "a.red"}, "-d"},  {{"-@", "/nonexistent/options"}, "/nonexistent/options"},
  };
  for (const TCase& c : cases) {
    const TRead read = Read(c.Arguments);
    EXPECT_FALSE(read.Ok) << c.Named;
    EXPECT_NE(read.Error.find(c.Named), std::string::npos) << read.Error;
    // The text carries no newline of its own; the command line's tests expect exactly one, at the
    // end of what is printed.
    EXPECT_EQ(read.Error.find('\n'), std::string::npos) << read.Error;
  }
}

TEST(TmarsOptions, ChecksRefuseSettingsThatDoNotFit) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Expected;
  };
  // Each of these reads without error and is refused only by the check. Nine warriors of length
  // 100 need 900 cells, more than the 800 given. An empty command line also reads well and fails
  // here for want of warriors.
  const TCase cases[] = {
      {{"-l", "100", "-d", "50", "a.red", "b.red"}, "Warrior distance cannot be smaller than warrior length"},
      {{"-s", "800", "-l", "100", "a", "b", "c", "d", "e", "f", "g", "h", "i"}, "too small"},
      {{"-F", "50", "a.red", "b.red"}, "-F"},
      {{"-P", "a.red", "b.red", "c.red"}, "-P"},
      {{"-s", "20000", "a.red"}, "-s"},
      {{"-p", "100000", "a.red"}, "-p"},
      {{}, "no warriors"},
  };
  for (const TCase& c : cases) {
    const TRead read = Read(c.Arguments);
    ASSERT_TRUE(read.Ok) << read.Error;
    std::string error;
    EXPECT_FALSE(CheckMarsOptions(read.Options, error)) << c.Expected;
    EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
  }
  // The accepted edge: with no -d the distance is the length, 100, and -F may equal it.
  const TRead fine = Read({"-s", "800", "-l", "100", "-F", "100", "a.red", "b.red"});
  std::string error;
  EXPECT_TRUE(CheckMarsOptions(fine.Options, error)) << error;
}

}  // namespace
