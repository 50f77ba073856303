/*
 * Runs TmarsCommandLine inside the test process, with string streams in place of the console, and
 * checks exit status, output and error text. The fixture writes a handful of tiny warriors into a
 * temporary folder before each test, and RunMars turns bare names ending in .red into paths there.
 * Some tests play one battle in several ways and compare the outputs with each other. Others
 * compare with exact text, which works because those battles end the same way wherever the
 * warriors are placed.
 */
#include "mars/unit_TmarsCommandLine_version_001.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TTempDirectory.h"

namespace {

// Small warriors of our own, written into each test's folder.
constexpr const char* kImp = ";redcode-94\n;name Imp\n;author Velderan tests\n        mov.i 0, 1\n";
// The add raises the B-number of the dat three cells on by 4, and the mov copies that dat to where
// its B-number points. The first bomb therefore lands 4 cells past the dat, the next 8 past it,
// and so on.
constexpr const char* kDwarf =
    ";redcode-94\n;name Dwarf\n;author Velderan tests\n"
    "        add.ab #4, 3\n        mov.i 2, @2\n        jmp -2\n        dat #0, #0\n";
// Jumps to itself for ever, so it survives unless another warrior overwrites it.
constexpr const char* kStone = ";redcode-94\n;name Stone\n;author Velderan tests\n        jmp 0\n";
// Executes a dat at once, so it dies on its first turn and fixes the outcome of any battle against
// the stone.
constexpr const char* kDuck = ";redcode-94\n;name Duck\n;author Velderan tests\n        dat 0, 0\n";
// Dies on its fourth instruction.
constexpr const char* kFuse =
    ";redcode-94\n;name Fuse\n;author Velderan tests\n        nop 0, 0\n        nop 0, 0\n        nop 0, 0\n        dat 0, 0\n";
// Remembers its last result and bombs only after a loss.
constexpr const char* kMemo =
    ";redcode-94\n;name Memo\n;author Velderan tests\n"
    "        ldp.ab #0, check\ncheck   jmz.b lost, #0\n        jmp 0\n"
    "lost    stp.ab #1, #7\n        add.ab #5, 3\n        mov.i 2, @2\n        jmp -2\n        dat #0, #0\n";

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// One run of velderan-mars in `folder`, with `input` on standard input.
TRun RunMars(const TTempDirectory& folder, std::vector<std::string> arguments, const std::string& input = "") {
  // Only whole arguments are rewritten. A path inside an options file or inside `input` is passed
  // on as written, so tests must put the full path there. The size test comes first because
  // compare needs at least four characters to step back over.
  for (std::string& argument : arguments) {
    if (argument.size() > 4 && argument.compare(argument.size() - 4, 4, ".red") == 0)
      argument = (folder.Path() / argument).string();
  }
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  TRun run;
  run.Status = TmarsCommandLine(in, out, err).Run(arguments);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

class TmarsCommandLineTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so a file that one test adds to the
  // folder is not there for the next.
  void SetUp() override {
    Folder.Write("imp.red", kImp);
    Folder.Write("dwarf.red", kDwarf);
    Folder.Write("stone.red", kStone);
    Folder.Write("duck.red", kDuck);
    Folder.Write("fuse.red", kFuse);
    Folder.Write("memo.red", kMemo);
  }
  TTempDirectory Folder;
};

TEST_F(TmarsCommandLineTest, GroupedFlagsOptionsFilesAndStandardInputGiveTheSameRun) {
  // The full path is needed because this name goes into options text, which RunMars does not
  // rewrite.
  const std::string dwarf = (Folder.Path() / "dwarf.red").string();
  // Comments run from a semicolon to the end of the line, also after flags. The dollar ends the
  // reading: were the rest taken, -o would change the order and ignored.red, which does not exist,
  // would become a third warrior.
  Folder.Write("options", "; the duel\n-b -k ; hills' format\n-r 30\n-F 2000 " + dwarf + "\n$ -o ignored.red\n");
  // Written without a final newline, so the last word must also be accepted at the end of the
  // file.
  Folder.Write("group", "-bkF2000 -r30");
  const std::string options = (Folder.Path() / "options").string();
  const std::string group = (Folder.Path() / "group").string();
  // The reference run, with every option spelled out separately. The other spellings must give its
  // output byte for byte.
  const TRun plain = RunMars(Folder, {"-b", "-k", "-r", "30", "-F", "2000", "dwarf.red", "imp.red"});
  ASSERT_EQ(plain.Status, 0) << plain.Err;
  ASSERT_FALSE(plain.Out.empty());
  // The options file names warrior 1; the second comes after it.
  std::vector<std::string> optionsFileRun{"-@", options, "imp.red"};
  // A letter that takes a value ends its group, and the value is the rest of that word or the next
  // word. Standard input serves two purposes here: after -@ it holds options, while a lone - in a
  // warrior's place makes it the source of that warrior.
  const std::vector<TRun> same = {
      RunMars(Folder, {"-bkF", "2000", "-r", "30", "dwarf.red", "imp.red"}),
      RunMars(Folder, {"-bkF2000", "-r30", "dwarf.red", "imp.red"}),
      RunMars(Folder, {"-bkr", "30", "-F", "2000", "dwarf.red", "imp.red"}),
      RunMars(Folder, optionsFileRun),
      RunMars(Folder, {"-@", group, "dwarf.red", "imp.red"}),
      RunMars(Folder, {"-@", "-", "imp.red"}, "-bk -r 30 -F 2000 " + dwarf + "\n"),
      RunMars(Folder, {"-bk", "-r", "30", "-F", "2000", "-", "imp.red"}, kDwarf),
  };
  for (size_t i = 0; i < same.size(); ++i) {
    EXPECT_EQ(same[i].Status, 0) << i << ": " << same[i].Err;
    EXPECT_EQ(same[i].Out, plain.Out) << i;
  }
}

TEST_F(TmarsCommandLineTest, RefusedOptionsAndSettingsNameWhatIsWrongInOneLine) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Named;
  };
  // A bad letter inside a group is reported alone, so -bv names -v. The two formulas fail
  // differently: W*(S lacks its closing parenthesis, while W/(S-S) is well formed but divides by
  // zero for every S.
  const TCase cases[] = {
      {{"-e", "dwarf.red", "imp.red"}, "-e"},
      {{"-bv", "3", "dwarf.red", "imp.red"}, "-v"},
      {{"-Q", "2", "dwarf.red", "imp.red"}, "-Q"},
      {{"-bkx", "dwarf.red", "imp.red"}, "-x"},
      {{"--quick", "dwarf.red"}, "--quick"},
      {{"-l", "100", "-d", "50", "dwarf.red", "imp.red"}, "distance"},
      {{"-s", "150", "dwarf.red", "imp.red"}, "-s"},
      {{"-F", "10", "dwarf.red", "imp.red"}, "-F"},
      {{"-=", "W*(S", "dwarf.red", "imp.red"}, "-="},
      {{"-=", "W/(S-S)", "dwarf.red", "imp.red"}, "-="},
  };
  for (const TCase& c : cases) {
    const TRun run = RunMars(Folder, c.Arguments);
    EXPECT_EQ(run.Status, TmarsCommandLine::kBadSetting) << c.Named;
    // Nothing may be printed before the refusal, neither a listing nor a result.
    EXPECT_EQ(run.Out, "") << c.Named;
    EXPECT_NE(run.Err.find(c.Named), std::string::npos) << run.Err;
    // The first newline must be the last character, so there is exactly one line. Empty text would
    // pass as well, since both sides would then be npos, which is why the check for the name is
    // needed beside this one.
    EXPECT_EQ(run.Err.find('\n'), run.Err.size() - 1) << run.Err;
  }
}

TEST_F(TmarsCommandLineTest, EveryErrorOfAWarriorIsListedWithItsFileAndLine) {
  // The expected columns count from 1: after eight spaces mvo starts at column 9, and the operand
  // of jmp at column 13. The missing.red file is never written, and its error must appear along
  // with those of broken.red.
  Folder.Write("broken.red", ";redcode-94\n;name Broken\n        mov 0, 1\n        mvo.i 0, 1\n        jmp nowhere\n");
  const TRun run = RunMars(Folder, {"-b", "broken.red", "imp.red", "missing.red"});
  EXPECT_EQ(run.Status, TmarsCommandLine::kBadWarrior);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err.find("broken.red:4:9: error: unknown opcode 'mvo' (did you mean MOV?)"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("broken.red:5:13: error: unknown name 'nowhere'"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("nowhere"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("missing.red"), std::string::npos) << run.Err;
}

// Battles whose every round is known: the outcome does not depend on the
// placement.
TEST_F(TmarsCommandLineTest, ResultsAreWrittenInTheFieldsFormats) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::string Out;
  };
  // The default score per round is (W*W-1)/S in whole numbers. In a duel a lone survivor gets 3,
  // so four wins make 12, and two survivors get 3/2 = 1 each. With -k a duel's lines hold wins and
  // ties instead of scores. With more warriors, a line holds the score, the rounds survived alone,
  // with one other and so on, and last the rounds lost. The formula S*10+W gives 2*10+3 = 23 a
  // round, 46 in two. With -o the duel's Results line follows the sorted order too.
  const TCase cases[] = {
      // The duck dies on its first turn whoever starts.
      {{"-b", "-r", "4", "stone.red", "duck.red"},
       "Stone by Velderan tests scores 12\nDuck by Velderan tests scores 0\nResults: 4 0 0\n"},
      {{"-bk", "-r", "4", "duck.red", "stone.red"}, "0 0\n4 0\n"},
      {{"-bo", "-r", "4", "duck.red", "stone.red"},
       "Stone by Velderan tests scores 12\nDuck by Velderan tests scores 0\nResults: 4 0 0\n"},
      {{"-b", "-r", "3", "-c", "50", "stone.red", "stone.red"},
       "Stone by Velderan tests scores 3\nStone by Velderan tests scores 3\nResults: 0 0 3\n"},
      // Three warriors: (W*W-1)/S is 8 for one survivor, 4 for two.
      {{"-b", "-r", "2", "-c", "50", "duck.red", "stone.red", "stone.red"},
       "Duck by Velderan tests scores 0\n  Results: 0 0 0 2\nStone by Velderan tests scores 8\n  Results: 0 2 0 0\n"
       "Stone by Velderan tests scores 8\n  Results: 0 2 0 0\n"},
      {{"-bk", "-r", "2", "-c", "50", "duck.red", "stone.red", "stone.red"}, "0 0 0 0 2\n8 0 2 0 0\n8 0 2 0 0\n"},
      {{"-bko", "-r", "2", "-c", "50", "-=", "S*10+W", "duck.red", "stone.red", "stone.red"},
       "46 0 2 0 0\n46 0 2 0 0\n0 0 0 0 2\n"},
      // The fuse dies on its fourth instruction: within 4 cycles, not 3.
      {{"-bk", "-r", "2", "-c", "3", "fuse.red", "stone.red"}, "0 2\n0 2\n"},
      {{"-bk", "-r", "2", "-c", "4", "fuse.red", "stone.red"}, "0 0\n2 0\n"},
      // When the duck dies on the first turn, the budget of 3 x c turns
      // shrinks to the two left's share, T - 1 - (T - 1) / 3, and that turn
      // then counts as any other: 9 turns are left of 15, 7 of 12, so the
      // fuse runs its fourth instruction with 5 cycles and not with 4.
      {{"-bk", "-r", "1", "-c", "5", "duck.red", "stone.red", "fuse.red"}, "0 0 0 0 1\n8 1 0 0 0\n0 0 0 0 1\n"},
      {{"-bk", "-r", "1", "-c", "4", "duck.red", "stone.red", "fuse.red"}, "0 0 0 0 1\n4 0 1 0 0\n4 0 1 0 0\n"},
      {{"-A", "dwarf.red"},
       "       ORG          0\n       ADD.AB #     4, $     3     \n       MOV.I  $     2, @     2     \n"
       "       JMP.B  $    -2, $     0     \n       DAT.F  #     0, #     0     \n       END\n"},
  };
  for (const TCase& c : cases) {
    const TRun run = RunMars(Folder, c.Arguments);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, c.Out) << c.Arguments[1];
  }
}

TEST_F(TmarsCommandLineTest, ListingsShowEachWarriorBeforeTheResults) {
  // Without -b the listings come first. The text is compared exactly, so the blanks at the ends of
  // the instruction lines count. One round is enough, as the duck loses wherever it is placed.
  const TRun run = RunMars(Folder, {"-r", "1", "dwarf.red", "duck.red"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "Program \"Dwarf\" (length 4) by \"Velderan tests\"\n\n       ORG      START\n"
            "START  ADD.AB #     4, $     3     \n       MOV.I  $     2, @     2     \n"
            "       JMP.B  $    -2, $     0     \n       DAT.F  #     0, #     0     \n\n"
            "Program \"Duck\" (length 1) by \"Velderan tests\"\n\n       ORG      START\n"
            "START  DAT.F  $     0, $     0     \n\n"
            "Dwarf by Velderan tests scores 3\nDuck by Velderan tests scores 0\nResults: 1 0 0\n");
}

// Rounds spread over simulators add up to the rounds played in order, and a
// battle with p-space is played in order whatever -j says.
TEST_F(TmarsCommandLineTest, TheResultsDoNotDependOnTheNumberOfSimulators) {
  // The memo warrior reads and writes p-space, so each of its rounds depends on the one before.
  // The last battle has a small core and few cycles to keep its 140000 rounds quick.
  const std::vector<std::vector<std::string>> battles = {
      {"-bk", "-r", "300", "-F", "777", "dwarf.red", "imp.red"},
      {"-b", "-r", "200", "-F", "321", "-s", "2000", "-l", "20", "dwarf.red", "imp.red", "stone.red", "dwarf.red"},
      {"-bk", "-r", "200", "-F", "555", "memo.red", "dwarf.red"},
      {"-bkP", "-s", "400", "-l", "10", "dwarf.red", "imp.red"},
      // More rounds than one block of placements.
      {"-bk", "-r", "140000", "-F", "50", "-s", "200", "-l", "10", "-c", "200", "dwarf.red", "imp.red"},
  };
  for (const std::vector<std::string>& battle : battles) {
    std::vector<std::string> one = battle;
    // The -j pair goes in front, leaving the battle's own words and the order of its warriors
    // untouched.
    one.insert(one.begin(), {"-j", "1"});
    std::vector<std::string> four = battle;
    four.insert(four.begin(), {"-j", "4"});
    const TRun serial = RunMars(Folder, one);
    const TRun spread = RunMars(Folder, four);
    EXPECT_EQ(serial.Status, 0) << serial.Err;
    // Two runs that both printed nothing would compare equal, so the serial one must have printed
    // something.
    EXPECT_FALSE(serial.Out.empty());
    EXPECT_EQ(spread.Out, serial.Out) << battle[2];
  }
}

TEST_F(TmarsCommandLineTest, HelpAndVersionNeedNoWarriors) {
  const TRun help = RunMars(Folder, {"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("-bkF"), std::string::npos) << help.Out;
  EXPECT_NE(help.Out.find("-j #"), std::string::npos) << help.Out;
  const TRun version = RunMars(Folder, {"--version"});
  EXPECT_EQ(version.Status, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(version.Out.rfind("velderan-mars ", 0), 0u) << version.Out;
}

}  // namespace
