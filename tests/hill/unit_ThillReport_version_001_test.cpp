// The printed forms of a hill, pinned byte for byte.
#include <gtest/gtest.h>

#include "hill/unit_ThillReport_version_001.h"

namespace {

// Builds fixed results by hand and compares whole output strings, so a changed space, column width
// or decimal fails a test. The text and CSV tests print the same two standings, and the challenge
// test fills its own outcomes. No hill is opened and no battle is played.
std::vector<ThillStanding> TwoRows() {
  ThillStanding first;
  first.Rank = 1;
  first.Name = "Dwarf";
  first.Author = "A. K. Dewdney";
  first.Hash = "00000000000000aa";
  first.Points = 210, first.Wins = 60, first.Losses = 10, first.Ties = 30, first.Rounds = 100;
  first.Score = 210.0;
  first.Age = 12;
  // Starting from a copy keeps Rounds at 100, so the 10 wins, 50 losses and 40 ties print as 10.0,
  // 50.0 and 40.0 percent.
  ThillStanding second = first;
  second.Rank = 2;
  // The comma and the quotes make the CSV form wrap this name in quotes and double the inner ones,
  // while the text form prints it as it is.
  second.Name = "Imp, \"the\" first";
  second.Author = "tests";
  second.Hash = "00000000000000bb";
  second.Points = 70, second.Wins = 10, second.Losses = 50, second.Ties = 40, second.Score = 70.0;
  second.Age = 0;
  return {first, second};
}

TEST(HillReport, StandingsText) {
  EXPECT_EQ(ThillReport::StandingsText({20, 42, 7}, TwoRows()),
            "hill of 2 warriors (size 20) after 7 challenges, seed 42\n"
            "\n"
            "rank  name              author          score  win%  loss%  tie%  age\n"
            "   1  Dwarf             A. K. Dewdney  210.00  60.0   10.0  30.0   12\n"
            "   2  Imp, \"the\" first  tests           70.00  10.0   50.0  40.0    0\n");
}

TEST(HillReport, StandingsCsv) {
  EXPECT_EQ(ThillReport::StandingsCsv(TwoRows()),
            "rank,name,author,score,win_pct,loss_pct,tie_pct,age,points,wins,losses,ties,rounds,hash\n"
            "1,Dwarf,A. K. Dewdney,210.00,60.00,10.00,30.00,12,210,60,10,30,100,00000000000000aa\n"
            "2,\"Imp, \"\"the\"\" first\",tests,70.00,10.00,50.00,40.00,0,70,10,50,40,100,00000000000000bb\n");
}

TEST(HillReport, ChallengeText) {
  TchallengeOutcome stays;
  stays.Name = "Dwarf";
  stays.Rank = 2, stays.Score = 150.5, stays.Members = 3, stays.Played = 2, stays.Recalled = 1;
  stays.PushedOff = {"Imp"};
  // Score 150.5 and 3 members carry over from the copy; rank 4 lies past those 3 members.
  TchallengeOutcome leaves = stays;
  leaves.Name = "Imp";
  leaves.Rank = 4, leaves.PushedOff = {"Imp"}, leaves.Played = 0, leaves.Recalled = 3;
  EXPECT_EQ(ThillReport::ChallengesText({stays, leaves}),
            "Dwarf: rank 2, score 150.50, on the hill (3 members)\n"
            "  pushed off: Imp\n"
            "  pairings: 2 played, 1 recalled\n"
            "Imp: rank 4, score 150.50, pushed off at once (3 members)\n"
            "  pushed off: Imp\n"
            "  pairings: 0 played, 3 recalled\n");
}

}  // namespace
