/*
 * Checks how a battle's results are written to a binary stream and printed as text. Both forms
 * come in a simple part, with the scores, and a detailed part, with the counters. The tests pin
 * the byte layout and the text columns, then the limit on large values, a null battle and a failed
 * stream.
 */
#include "driver/unit_TResultsReport_version_001.h"

#include <gtest/gtest.h>

#include <sstream>

#include "config/unit_TsimulatorSettings_version_001.h"

namespace {

class ResultsReport : public ::testing::Test {
 protected:
  // Beta's detailed score and all of its counters stay at 0, so the tests see set and unset values
  // side by side.
  ResultsReport() {
    TSimulatorWarrior* a = Battle.AddWarrior(Settings);
    TSimulatorWarrior* b = Battle.AddWarrior(Settings);
    a->Name = "Alpha";
    a->Score = 3;
    a->Statistics.DetailedScore = 250;
    a->Statistics.UniqueCorePositionsOwned = 1234;
    a->Statistics.EnemyPositionsDecisions = -5;
    b->Name = "Beta";
    b->Score = 1;
  }
  TsimulatorSettings Settings;
  TSimulatorBattle Battle;
};

TEST_F(ResultsReport, SimpleBlockBytes) {
  std::ostringstream file;
  ASSERT_TRUE(SaveBattleSimpleResultsToStream(&Battle, file));
  // Little-endian 32-bit integers: the count 2, then 3 and 250 (FA) for Alpha, 1 and 0 for Beta.
  // The explicit length is needed because the literal contains zero bytes.
  EXPECT_EQ(file.str(), std::string("\x02\0\0\0\x03\0\0\0\xFA\0\0\0\x01\0\0\0\0\0\0\0", 20));
  ASSERT_TRUE(SaveBattleDetailedResultsToStream(&Battle, file));
  // The detailed block adds 140 bytes: its own count, then 17 counters of 4 bytes for each of the
  // two warriors. D2 04 is 1234, low byte first.
  EXPECT_EQ(file.str().size(), 160u);
  EXPECT_EQ(file.str().substr(20, 8), std::string("\x02\0\0\0\xD2\x04\0\0", 8));
}

TEST_F(ResultsReport, ConsoleText) {
  std::ostringstream out;
  PrintSimpleResults(out, &Battle);
  EXPECT_EQ(out.str(),
            "\n"
            "simple results:\n"
            "\n"
            "Warrior: Alpha Score: 3 Detailed Score: 250\n"
            "Warrior: Beta Score: 1 Detailed Score: 0\n"
            "\n"
            "Saving battle scores to Results.bin\n");
  out.str("");
  PrintDetailedResults(out, &Battle);
  const std::string text = out.str();
  // Values are right-aligned in ten columns after the label's closing space, so 1234 gets six more
  // spaces.
  const std::string head =
      "detailed results:\n"
      "\n"
      "Warrior: Alpha\n"
      "\n"
      "UniqueCorePositionsOwned----------->:       1234\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("\nUniqueCorePositionsExecuted-------->:          0\n"), std::string::npos);
  EXPECT_NE(text.find("\nEnemyPositionsDecisions-->:         -5\n\nWarrior: Beta\n\n"), std::string::npos);
}

TEST_F(ResultsReport, CountsPastTheInt32RangeStopAtItsLargestValue) {
  TSimulatorWarriorStatistics& s = Battle.Warriors[0]->Statistics;
  s.UniqueCorePositionsOwned = int64_t{5} << 32;
  s.EnemyPositionsDecisions = int64_t{INT32_MAX} + 1;
  s.ComputeDetailedScore();
  // The weights are 7 and 4: 7 times 5 << 32 is 35 << 32. The score itself keeps its full 64-bit
  // value; the limit applies only when it is written or printed.
  EXPECT_EQ(s.DetailedScore, (int64_t{35} << 32) + 4 * (int64_t{INT32_MAX} + 1));
  std::ostringstream file;
  ASSERT_TRUE(SaveBattleSimpleResultsToStream(&Battle, file));
  ASSERT_TRUE(SaveBattleDetailedResultsToStream(&Battle, file));
  const std::string max = "\xFF\xFF\xFF\x7F";
  EXPECT_EQ(file.str().substr(8, 4), max);  // Alpha's detailed score
  // The counters start at byte 24, after the 20-byte simple block and the detailed block's count.
  EXPECT_EQ(file.str().substr(24, 4), max);  // its counter 0
  EXPECT_EQ(file.str().substr(24 + 16 * 4, 4), max);  // its counter 16
  std::ostringstream out;
  PrintSimpleResults(out, &Battle);
  EXPECT_NE(out.str().find("Warrior: Alpha Score: 3 Detailed Score: 2147483647\n"), std::string::npos);
  out.str("");
  PrintDetailedResults(out, &Battle);
  EXPECT_NE(out.str().find("\nUniqueCorePositionsOwned----------->: 2147483647\n"), std::string::npos);
  EXPECT_NE(out.str().find("\nEnemyPositionsDecisions-->: 2147483647\n"), std::string::npos);
}

TEST_F(ResultsReport, NoBattleWritesNothing) {
  std::ostringstream file;
  EXPECT_FALSE(SaveBattleSimpleResultsToStream(nullptr, file));
  EXPECT_FALSE(SaveBattleDetailedResultsToStream(nullptr, file));
  EXPECT_EQ(file.str(), "");
}

TEST_F(ResultsReport, FailedWriteStopsTheWriter) {
  std::ostringstream file;
  // With badbit set no write can succeed, so the writer has to return false.
  file.setstate(std::ios::badbit);
  EXPECT_FALSE(SaveBattleSimpleResultsToStream(&Battle, file));
}

}  // namespace
