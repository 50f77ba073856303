/*
 * Checks the way from paths to playable warriors: directories expand to a list of files, each file
 * loads as a source or a load file, and problems collect as text. Expansion and loading append to
 * the same Errors list, so a test can count and index messages across several calls. The remaining
 * tests cover what is derived from a warrior: its hash, its unique display name and its header
 * fields.
 */
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

#include <gtest/gtest.h>

#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"

namespace {

namespace tw = tournament_warriors;

class TournamentWarriorLoader : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (Folder.Path() / name).string(); }
  TTempDirectory Folder;
  TsimulatorSettings Settings;
  // Google Test builds a new fixture for each test, so both lists start empty and the exact sizes
  // asserted below hold.
  std::vector<std::string> Errors, Warnings;
};

TEST_F(TournamentWarriorLoader, DirectoryGivesSourcesAndLoadFilesInNameOrderSourceBeforeItsLoadFile) {
  tw::WriteAll(Folder.Path() / "hill", {{"b.load", tw::kImpLoad},
                                        {"a.red", tw::kPaperRed},
                                        {"a.load", tw::kImpLoad},  // assembled from a.red: left out
                                        {"notes.txt", "not a warrior"},
                                        {"C.RED", tw::kStunnerRed}});
  // The expected order is by byte value, which puts the capital C of C.RED before a.red. The
  // extension is matched in either case, and b.load stays because no b source stands beside it.
  const auto files = TtournamentWarriorLoader::ExpandInputs({Path("hill")}, Errors);
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(files, (std::vector<std::string>{Path("hill/C.RED"), Path("hill/a.red"), Path("hill/b.load")}));
}

TEST_F(TournamentWarriorLoader, EveryProblemIsListedWithItsFile) {
  std::filesystem::create_directories(Folder.Path() / "empty");
  Folder.Write("bad.load", ";redcode\n;name Bad\n;author x\nSTART  MOV.I  $0, $1\n       MOV.I  $0\n");
  Folder.Write("bad.red", ";assert 1\njmp nowhere\n");
  const auto files =
      TtournamentWarriorLoader::ExpandInputs({Path("missing.red"), Path("empty"), Path("bad.load"), Path("bad.red")}, Errors);
  ASSERT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Errors[0], Path("missing.red") + ": No such file or directory");
  EXPECT_EQ(Errors[1], Path("empty") + ": no .red or .load files in this directory");
  // Only the two bad files that exist are left in the list. Each adds one error, which brings the
  // two from the expansion to four.
  for (const std::string& file : files) {
    TtournamentWarrior warrior;
    EXPECT_FALSE(TtournamentWarriorLoader::Load(file, Settings, 2, warrior, Errors, Warnings));
  }
  ASSERT_EQ(Errors.size(), 4u);
  EXPECT_EQ(Errors[2], Path("bad.load") + ":5: error: Failed to find comma in \"       MOV.I  $0\"");
  // Column 5 is where the operand starts: "jmp" and a space fill columns 1 to 4.
  EXPECT_NE(Errors[3].find(Path("bad.red") + ":2:5: error: unknown name 'nowhere'"), std::string::npos) << Errors[3];
}

// A load file of many bad lines gives its first hundred errors and the
// count of the others, as a source does: a megabyte of empty lines gave a
// million lines of errors and took 358 MB.
TEST_F(TournamentWarriorLoader, ALoadFileOfManyBadLinesListsTheFirstHundred) {
  Folder.Write("bad.load", ";redcode\n" + std::string(250, '\n'));
  TtournamentWarrior warrior;
  EXPECT_FALSE(TtournamentWarriorLoader::Load(Path("bad.load"), Settings, 2, warrior, Errors, Warnings));
  ASSERT_EQ(Errors.size(), 101u);
  EXPECT_EQ(Errors[0], Path("bad.load") + ":2: error: Failed to find instruction in \"\"");
  EXPECT_EQ(Errors[99], Path("bad.load") + ":101: error: Failed to find instruction in \"\"");
  EXPECT_EQ(Errors[100], Path("bad.load") + ": error: 150 more errors not shown");
}

TEST_F(TournamentWarriorLoader, ASourceAndItsLoadFileAreTheSameWarrior) {
  Folder.Write("dwarf.red",
               ";name Dwarf\n;assert 1\nbomb dat #0\nstart add #4, bomb\nmov bomb, @bomb\njmp start\nend start\n");
  Folder.Write("dwarf.load", tw::kDwarfLoad);
  TtournamentWarrior fromSource, fromLoad;
  ASSERT_TRUE(TtournamentWarriorLoader::Load(Path("dwarf.red"), Settings, 2, fromSource, Errors, Warnings));
  ASSERT_TRUE(TtournamentWarriorLoader::Load(Path("dwarf.load"), Settings, 2, fromLoad, Errors, Warnings));
  EXPECT_EQ(fromSource.Name, "Dwarf");
  EXPECT_EQ(fromSource.Length, 4);
  // The data cell labelled bomb comes first, so the label start is at offset 1.
  EXPECT_EQ(fromSource.StartOffset, 1);
  EXPECT_EQ(fromSource.Hash, fromLoad.Hash);
  EXPECT_EQ(fromSource.Hash.size(), 16u);
  // One changed cell or start changes the hash.
  TinstructionArray changed = fromLoad.Instructions;
  // One operand is altered in a copy, so the next check compares two warriors that differ in a
  // single cell.
  changed[0].ValueB = 1;
  EXPECT_NE(TtournamentWarriorLoader::Hash(changed, 1), fromLoad.Hash);
  EXPECT_NE(TtournamentWarriorLoader::Hash(fromLoad.Instructions, 2), fromLoad.Hash);
}

TEST_F(TournamentWarriorLoader, RepeatedNamesGetTheFirstFreeSuffix) {
  std::vector<TtournamentWarrior> warriors(5);
  const char* names[] = {"Imp", "Imp", "Imp (2)", "Dwarf", "Imp"};
  for (size_t i = 0; i < warriors.size(); ++i) warriors[i].Name = names[i];
  TtournamentWarriorLoader::MakeNamesUnique(warriors);
  std::vector<std::string> result;
  for (const auto& warrior : warriors) result.push_back(warrior.Name);
  // The second Imp cannot become "Imp (2)", which the third entry already holds, so it takes (3).
  // The last one finds 2 and 3 in use and takes (4). A name given by a file is never displaced by
  // a made-up one.
  EXPECT_EQ(result, (std::vector<std::string>{"Imp", "Imp (3)", "Imp (2)", "Dwarf", "Imp (4)"}));
}

TEST_F(TournamentWarriorLoader, HeaderFieldsAreTheFirstCommentLineOfTheirKeyword) {
  const struct {
    std::vector<std::string> Lines;
    const char* Keyword;
    const char* Value;
  } rows[] = {
      {{";redcode", ";name  Imp  ", ";name Other"}, "name", "Imp"},
      {{";NAME\tBig Imp"}, "name", "Big Imp"},
      {{";named Imp", ";name"}, "name", ""},
      {{"MOV 0, 1", ";author A. Writer", ";author B"}, "author", "A. Writer"},
      {{";authorship x", " ;author y"}, "author", ""},
      {{}, "author", ""},
  };
  // The rows show that the keyword ignores case, must be a whole word (";named" does not count)
  // and must follow a semicolon in the first column. A bare ";name" gives an empty value.
  for (const auto& row : rows)
    EXPECT_EQ(TtournamentWarriorLoader::HeaderField(row.Lines, row.Keyword), row.Value) << row.Lines.size();
  Folder.Write("imp.red", ";redcode-94\n;name Imp\n;Author  Someone \nmov 0, 1\n");
  EXPECT_EQ(TtournamentWarriorLoader::AuthorOf(Path("imp.red")), "Someone");
}

}  // namespace
