// Runs the built velderan in temporary directories and checks what it prints
// and what it writes to Results.bin, for battles whose outcome does not
// depend on where the warriors are placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TBattleInputBuilder.h"
#include "support/TShellCommand.h"
#include "support/TTempDirectory.h"

namespace {

using B = TBattleInputBuilder;

// Each load text begins with these three semicolon lines. The last one ends in a newline, so the
// instruction appended after it starts a line of its own.
const char* const kHeader = ";redcode\n;name test\n;author Velderan team\n";
// Never dies: one JMP to itself.
const std::string kLooper = std::string(kHeader) + "START   JMP.A   $0, #0\n";
// Dies in its first cycle.
const std::string kSuicide = std::string(kHeader) + "START   DAT.F   #0, #0\n";
// Never dies; three cells, none copied.
const std::string kLooperWithData = std::string(kHeader) + "        DAT.F   #0, #0\nSTART   JMP.B   $0, #0\n        DAT.F   #1, #1\n";

// Status starts at -1, so a result that was never filled in cannot pass for the exit status 0 or 1
// that the tests expect.
struct TRunResult {
  int Status = -1;
  std::string Output;
  std::string Results;
};

// Warrior() writes load files and collects their entries; Run() turns them and Settings into
// Settings.bin and starts the binary inside Dir. Settings.bin is written anew by each Run(), so a
// test may change Settings or add a warrior between runs and the next battle sees it.
class EndToEnd : public ::testing::Test {
 protected:
  // Settings for short, deterministic battles.
  EndToEnd() {
    Settings.MaxRounds = 4;
    // Two loopers would never finish a round by dying, so this limit is what ends it.
    Settings.MaxCycles = 50;
  }

  // The order of the calls fixes the indices: the first warrior added is warrior 0 in the scores,
  // the counters and the printed Warrior[i] lines.
  void Warrior(const std::string& name, const std::string& file, const std::string& text) {
    Dir.Write(file, text);
    Entries += B::Entry(name, file);
    ++Count;
  }

  TRunResult Run() {
    Dir.Write("Settings.bin", B::Block(Settings) + B::Integer(Count) + Entries);
    const TShellResult shell = RunShellCommand(Dir.Path(), "'" VELDERAN_BINARY "'");
    TRunResult result;
    result.Status = shell.Status;
    result.Output = shell.Output;
    result.Results = Dir.Read("Results.bin");
    return result;
  }

  // The int32 at `offset` of Results.bin.
  static int32_t At(const std::string& results, size_t offset) {
    // An offset past the end gives INT32_MIN instead of a read outside the string. With an empty
    // Results.bin, Scores() then runs its loop zero times and returns an empty vector, so the
    // comparison fails without a crash.
    if (offset + 4 > results.size()) return INT32_MIN;
    const auto* b = reinterpret_cast<const unsigned char*>(results.data() + offset);
    // The lowest byte comes first: 04 00 00 00 reads as 4. The bytes are taken as unsigned, since
    // a negative char would spread its sign into the higher bytes.
    return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                                (uint32_t{b[3]} << 24));
  }
  static std::vector<int32_t> Scores(const std::string& results) {
    std::vector<int32_t> scores;
    // A warrior count comes first, then 8 bytes per warrior that begin with its score; warrior 2's
    // score is therefore at 4 + 8 * 2 = 20.
    for (int32_t i = 0; i < At(results, 0); ++i) scores.push_back(At(results, 4 + 8 * static_cast<size_t>(i)));
    return scores;
  }
  // Counter k of warrior i, from the detailed block.
  static int32_t Counter(const std::string& results, int i, int k) {
    const size_t n = static_cast<size_t>(At(results, 0));
    // Each warrior has 68 bytes here, 17 counters of 4 bytes. With two warriors, counter 0 of
    // warrior 1 is at 8 + 16 + 68 = 92.
    return At(results, 8 + 8 * n + 68 * static_cast<size_t>(i) + 4 * static_cast<size_t>(k));
  }

  TTempDirectory Dir;
  TsimulatorSettings Settings;
  std::string Entries;
  int32_t Count = 0;
};

TEST_F(EndToEnd, TwoWarriorsStartingOnDatScoreNothing) {
  Warrior("A", "a.load", kSuicide);
  Warrior("B", "b.load", kSuicide);
  const TRunResult run = Run();
  EXPECT_EQ(run.Status, 0) << run.Output;
  // 76 bytes per warrior are the 8 of its score record and the 68 of its counters, so two warriors
  // give 160.
  EXPECT_EQ(run.Results.size(), 8u + 76 * 2);
  EXPECT_EQ(Scores(run.Results), (std::vector<int32_t>{0, 0}));
  EXPECT_NE(run.Output.find("Warrior: A Score: 0 Detailed Score: "), std::string::npos);
  EXPECT_NE(run.Output.find("\nprogram finished\n"), std::string::npos);
}

TEST_F(EndToEnd, WarriorsThatNeverDieTieUnderEveryRule) {
  Warrior("A", "a.load", kLooper);
  Warrior("B", "b.load", kLooper);
  const int32_t expected[] = {0, 4, 4};  // wins only, wins plus ties, survivors; 4 rounds
  for (uint8_t rule = 0; rule < 3; ++rule) {
    SCOPED_TRACE(int{rule});
    Settings.ScoringType = rule;
    const TRunResult run = Run();
    EXPECT_EQ(run.Status, 0) << run.Output;
    EXPECT_EQ(Scores(run.Results), (std::vector<int32_t>{expected[rule], expected[rule]}));
  }
}

TEST_F(EndToEnd, NoRoundsNoProcessesNoScore) {
  Warrior("A", "a.load", kLooper);
  Warrior("B", "b.load", kSuicide);
  Settings.MaxRounds = 0;
  TRunResult run = Run();
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(Scores(run.Results), (std::vector<int32_t>{0, 0}));

  Settings.MaxRounds = 4;
  // The looper would outlive the other warrior, but with room for no process it has nothing to run
  // and scores nothing either.
  Settings.MaxProcesses = 0;
  run = Run();
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(Scores(run.Results), (std::vector<int32_t>{0, 0}));

  // A multi battle whose queues have no slots at all (a fuzzer's find: the
  // queues' slot arithmetic divided by their size of 0).
  Warrior("C", "c.load", kLooper);
  // Entries still holds A and B from the earlier runs, so this battle has three warriors and three
  // scores.
  Settings.BattleType = 1;
  run = Run();
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(Scores(run.Results), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(EndToEnd, MultiBattleWithOneWarriorWinsEveryRound) {
  Warrior("Solo", "solo.load", kLooper);
  Settings.BattleType = 1;
  Settings.ScoringType = 0;
  const TRunResult run = Run();
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(Scores(run.Results), (std::vector<int32_t>{4}));
}

// Over 4 rounds A gets 4 * 3 from B and 4 * 1 from C, which makes 16; C gets the same from its two
// pairings, and B loses both of its own.
TEST_F(EndToEnd, ThreeWarriorDuelSumsScoresOverTwoRuns) {
  Warrior("A", "a.load", kLooper);
  Warrior("B", "b.load", kSuicide);
  Warrior("C", "c.load", kLooper);
  const TRunResult run = Run();
  EXPECT_EQ(run.Status, 0) << run.Output;
  // (A,B): A wins 3 a round; (A,C): 1 each; (B,C): C wins.
  EXPECT_EQ(Scores(run.Results), (std::vector<int32_t>{16, 0, 16}));
  EXPECT_EQ(run.Results.size(), 8u + 76 * 3);
}

TEST_F(EndToEnd, PlacementFailsForTheThirdOfThreeLargeWarriors) {
  // The loopers are one cell long; it is this setting, not their length, that makes them large for
  // placement.
  Settings.MaxWarriorSize = 3000;
  Settings.BattleType = 1;
  Settings.ScoringType = 1;
  Warrior("A", "a.load", kLooper);
  Warrior("B", "b.load", kLooper);
  Warrior("C", "c.load", kLooper);
  const TRunResult run = Run();
  EXPECT_EQ(run.Status, 0) << run.Output;
  const std::vector<int32_t> scores = Scores(run.Results);
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(scores[2], 0);           // never placed
  EXPECT_GE(scores[0], 4);           // placed in every round, alive throughout
  EXPECT_EQ(Counter(run.Results, 2, 0), 0);  // owns nothing
}

TEST_F(EndToEnd, PlacedCellsAreOwned) {
  Warrior("A", "a.load", kLooperWithData);
  Warrior("B", "b.load", kLooper);
  const TRunResult run = Run();
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_EQ(Counter(run.Results, 0, 0), 3 * 4);  // UniqueCorePositionsOwned: 3 cells, 4 rounds
  EXPECT_EQ(Counter(run.Results, 1, 0), 1 * 4);
  // The JMP runs again and again within a round but counts as one position, so the total is 1 per
  // round.
  EXPECT_EQ(Counter(run.Results, 0, 1), 1 * 4);  // UniqueCorePositionsExecuted: the JMP
}

TEST_F(EndToEnd, LoadFileWithoutCommaEndsTheRun) {
  Warrior("A", "a.load", kLooper);
  Warrior("B", "b.load", std::string(kHeader) + "START   JMP.B   $0\n");
  const TRunResult run = Run();
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Output.find("Warrior[1].Filename: b.load\nException: Failed to find comma\n"), std::string::npos)
      << run.Output;
  // Loading comes before the battle, so a bad load file must stop the run before this line is
  // printed.
  EXPECT_EQ(run.Output.find("Starting battle system... "), std::string::npos);
  EXPECT_EQ(run.Output.find("program finished"), std::string::npos);
}

TEST_F(EndToEnd, MissingLoadFileNamesThePath) {
  // The entry is added by hand because Warrior() would also create the file.
  Entries += B::Entry("Ghost", "ghost.load");
  Count = 1;
  const TRunResult run = Run();
  EXPECT_EQ(run.Status, 1);
  // The first and last place of the name differ only if it is printed at least twice.
  EXPECT_NE(run.Output.find("ghost.load"), run.Output.rfind("ghost.load")) << run.Output;  // listed, then named
  EXPECT_NE(run.Output.find("No such file or directory"), std::string::npos) << run.Output;
}

TEST_F(EndToEnd, FileEndingInsideTheSecondEntryPostsOneWarrior) {
  Dir.Write("a.load", kLooper);
  // The count promises three warriors, but the second file name announces 20 characters and the
  // data stops after 4. Run() cannot write such a file, so the test builds it itself.
  Dir.Write("Settings.bin", B::Block(Settings) + B::Integer(3) + B::Entry("A", "a.load") + B::Text("B") +
                                B::Integer(20) + "b.lo");
  const TShellResult run = RunShellCommand(Dir.Path(), "'" VELDERAN_BINARY "'");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const std::string& out = run.Output;
  // The expected text runs straight from warrior 0 to the battle, which shows that nothing was
  // printed for the half-read entry.
  EXPECT_NE(out.find("WarriorCount: 3\nLoading warrior: \nWarrior[0].Name: A\nWarrior[0].Filename: a.load\n"
                     "Starting battle system... \n"),
            std::string::npos)
      << out;
  EXPECT_EQ(Dir.Read("Results.bin").size(), 8u + 76);
}

}  // namespace
