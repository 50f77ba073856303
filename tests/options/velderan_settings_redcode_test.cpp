// velderan-settings taking Redcode sources: the built tool assembles each
// NAME=PATH.red into a load file beside Settings.bin, and velderan then runs
// the battle from that folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TShellCommand.h"

namespace {

namespace fs = std::filesystem;

using TcommandResult = TShellResult;

// Gives each test an empty folder of its own. The test name and process id in the path keep tests
// that run at the same time apart, and the folder goes away in TearDown.
class VelderanSettingsRedcode : public testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("velderan_settings_red_" +
              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  // Parent folders are made first, since an ofstream does not create them. The stream is a
  // temporary, so the file is flushed and closed before the next statement starts the tool.
  void Write(const std::string& name, const std::string& text) const {
    fs::create_directories((Folder / name).parent_path());
    std::ofstream(Folder / name, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so a test that expects text to be
  // absent should also expect some text to be present.
  std::string Read(const std::string& name) const {
    std::ifstream stream(Folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  // Runs `command` in the scratch folder.
  TcommandResult Shell(const std::string& command) const { return RunShellCommand(Folder, command); }

  fs::path Folder;
};

TEST_F(VelderanSettingsRedcode, SourcesAreAssembledBesideSettingsAndTheBattleRuns) {
  Write("imp.red", ";name Imp\n;assert 1\nimp mov.i 0, 1\n");
  // The assert line names the core size and round count, so this source assembles only if
  // --core-size 800 and --max-rounds 3 reach the assembler.
  Write("src/dwarf.red",
        ";name Dwarf\n;assert CORESIZE == 800 && ROUNDS == 3\n"
        "bomb dat #0\nstart add #4, bomb\nmov bomb, @bomb\njmp start\nend start\n");
  // The tool path is a string literal macro joined to its neighbours at compile time. The single
  // quotes keep a path with spaces one shell word.
  const TcommandResult settings = Shell("'" VELDERAN_SETTINGS_TOOL
                                        "' -o Settings.bin --core-size 800 "
                                        "--max-rounds 3 --max-cycles 100 Imp=imp.red Dwarf=src/dwarf.red");
  ASSERT_EQ(settings.Status, 0) << settings.Output;
  EXPECT_EQ(Read("imp.load"), ";redcode\n;name Imp\n;author Anonymous\nSTART  MOV.I  $0, $1\n");
  // Labels become distances from the instruction that uses them: bomb is at 0, so it is -1 from
  // the add at 1 and -2 from the mov at 2. START stands on the second instruction because of "end
  // start".
  EXPECT_EQ(Read("dwarf.load"),
            ";redcode\n;name Dwarf\n;author Anonymous\n"
            "       DAT.F  #0, #0\nSTART  ADD.AB #4, $-1\n       MOV.I  $-2, @-2\n       JMP.B  $-2, $0\n");
  const std::string block = Read("Settings.bin");
  EXPECT_NE(block.find("imp.load"), std::string::npos);
  EXPECT_NE(block.find("dwarf.load"), std::string::npos);
  // The battle file has to name the assembled files. The two checks above also keep this one from
  // passing on an empty read.
  EXPECT_EQ(block.find(".red"), std::string::npos);

  const TcommandResult battle = Shell("'" VELDERAN_BINARY "'");
  EXPECT_EQ(battle.Status, 0);
  EXPECT_EQ(battle.Output.find("Exception"), std::string::npos) << battle.Output;
  EXPECT_NE(battle.Output.find("program finished"), std::string::npos) << battle.Output;
}

TEST_F(VelderanSettingsRedcode, ASourceThatDoesNotAssembleStopsTheTool) {
  Write("bad.red", ";assert 1\njmp nowhere\n");
  const TcommandResult result = Shell("'" VELDERAN_SETTINGS_TOOL "' -o Settings.bin Bad=bad.red");
  EXPECT_NE(result.Status, 0);
  // Column 5 is where the operand begins, after "jmp" and a space.
  EXPECT_NE(result.Output.find("bad.red:2:5: error: unknown name 'nowhere'"), std::string::npos)
      << result.Output;
  EXPECT_FALSE(fs::exists(Folder / "Settings.bin"));
  EXPECT_FALSE(fs::exists(Folder / "bad.load"));
}

TEST_F(VelderanSettingsRedcode, TwoSourcesForOneLoadFileAreRefused) {
  Write("a/imp.red", ";assert 1\nmov 0, 1\n");
  Write("b/imp.red", ";assert 1\nmov 0, 2\n");
  const TcommandResult result = Shell("'" VELDERAN_SETTINGS_TOOL "' -o Settings.bin A=a/imp.red B=b/imp.red");
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Output.find("would both be assembled to imp.load"), std::string::npos) << result.Output;
  EXPECT_FALSE(fs::exists(Folder / "Settings.bin"));
}

TEST_F(VelderanSettingsRedcode, CPrecedenceGroupsOperatorsAsC) {
  // 10-2*3-1 is 10-(6-1) = 5 by default, (10-6)-1 = 3 in C.
  Write("n.red", ";assert 1\ndat #10-2*3-1, #0\n");
  const std::string tool = "'" VELDERAN_SETTINGS_TOOL "' -o Settings.bin ";
  ASSERT_EQ(Shell(tool + "N=n.red").Status, 0);
  EXPECT_NE(Read("n.load").find("DAT.F  #5, #0"), std::string::npos) << Read("n.load");
  // The same source is assembled again over the first n.load, so the new value also shows that the
  // file was rewritten.
  const TcommandResult c = Shell(tool + "--c-precedence N=n.red");
  ASSERT_EQ(c.Status, 0) << c.Output;
  EXPECT_NE(Read("n.load").find("DAT.F  #3, #0"), std::string::npos) << Read("n.load");
}

TEST_F(VelderanSettingsRedcode, AMissingLoadFileIsAnErrorUnlessAllowed) {
  Write("imp.load", ";redcode\n;name Imp\n;author x\nSTART  MOV.I  $0, $1\n");
  // imp.load exists and nope.load does not, so the message must name the second entry alone. The
  // whole output is compared, which rules out further lines.
  const TcommandResult refused = Shell("'" VELDERAN_SETTINGS_TOOL "' -o Settings.bin A=imp.load B=nope.load");
  EXPECT_EQ(refused.Status, 1);
  EXPECT_EQ(refused.Output,
            "velderan-settings: nope.load (B) is not a file seen from . (--allow-missing writes the battle file "
            "anyway)\n");
  EXPECT_FALSE(fs::exists(Folder / "Settings.bin"));

  const TcommandResult allowed =
      Shell("'" VELDERAN_SETTINGS_TOOL "' -o Settings.bin --allow-missing A=imp.load B=nope.load");
  EXPECT_EQ(allowed.Status, 0);
  EXPECT_EQ(allowed.Output, "velderan-settings: warning: nope.load (B) is not a file seen from .\n");
  EXPECT_TRUE(fs::exists(Folder / "Settings.bin"));
}

TEST_F(VelderanSettingsRedcode, WarriorsThatCannotAllBePlacedGetAWarning) {
  Write("imp.load", ";redcode\n;name Imp\n;author x\nSTART  MOV.I  $0, $1\n");
  struct Trow {
    std::string Options;
    int Warriors;
    std::string Warning;  // "" for none
  };
  // The rows sit on both sides of the limit: 11 x 100 exceeds 1000 while 10 x 100 just fits.
  // Without --battle-type multi two warriors count, however many are listed, so five entries need
  // 2 x 100 = 200 cells, or 150 at size 75.
  const Trow rows[] = {
      {"--battle-type multi --core-size 1000", 11,
       "velderan-settings: warning: 11 warriors cannot all be placed: they need 1100 cells (11 x max-warrior-size "
       "100), the core has 1000; those left out sit the round out\n"},
      {"--battle-type multi --core-size 1000", 10, ""},
      {"--core-size 150", 5,
       "velderan-settings: warning: 2 warriors cannot all be placed: they need 200 cells (2 x max-warrior-size 100), "
       "the core has 150; those left out sit the round out\n"},
      {"--core-size 150 --max-warrior-size 75", 5, ""},
  };
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Options + " " + std::to_string(row.Warriors));
    std::string entries;
    // Every entry can share one load file, because only the number of warriors matters here.
    for (int i = 0; i < row.Warriors; ++i) entries += " W" + std::to_string(i) + "=imp.load";
    const TcommandResult result = Shell("'" VELDERAN_SETTINGS_TOOL "' -o Settings.bin " + row.Options + entries);
    EXPECT_EQ(result.Status, 0);
    // An empty Warning demands empty output, so a needless warning fails the row too.
    EXPECT_EQ(result.Output, row.Warning);
  }
}

}  // namespace
