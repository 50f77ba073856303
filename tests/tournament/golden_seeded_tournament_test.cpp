// A small round robin of our own warriors with a fixed seed, played through
// the library's runner and through the velderan-tournament program, against
// standings and counters recorded by hand from one run. Any change to the
// seed derivation, the placement of warriors or the results of battles
// fails here. The program's JSON is read with its keys typed in this test,
// not through the program's own reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TShellCommand.h"
#include "support/TTempDirectory.h"
#include "tournament/pairing_results.h"
#include "tournament/tournament_warriors.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace {

namespace tw = tournament_warriors;

// The recorded tables hold only for this seed, round count and cycle limit together; changing one
// of them means recording both tables again.
constexpr uint64_t kSeed = 20261216;
// Each pairing plays 5 rounds, so the wins, losses and ties of a side add up to 5, and those of a
// standing to 15 over its three opponents.
constexpr int32_t kRounds = 5;
constexpr int32_t kCycles = 4000;

// Both tests and the table fill this by position, so the order of the fields matters. Swapping two
// fields of one type would still compile and compare the wrong numbers.
struct TgoldenSide {
  int32_t Points, Wins, Losses, Ties;
  int64_t DetailedScore;
  // The array takes its length from the library's counter count. A row with too few values would
  // still compile, with zeros at its end, while one with too many would not.
  std::array<int64_t, kStatisticsCounterCount> Counters;
};
struct TgoldenPairing {
  int32_t First, Second;  // warrior indexes, in battle order
  TgoldenSide Sides[2];
};
struct TgoldenStanding {
  const char* Name;
  int64_t Points, Wins, Losses, Ties, Rounds, DetailedScore;
};

// Warriors in file order: 0 Dwarf, 1 Imp, 2 Paper, 3 Stunner.
// clang-format off
const TgoldenPairing kPairings[] = {
    {0, 1, {{7, 1, 0, 4, 299889, {4487, 15, 4467, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2244, 0, 0, 0, 0}},
              {4, 0, 1, 4, 715043, {19291, 19286, 0, 0, 0, 19286, 0, 0, 0, 0, 0, 0, 0, 0, 0, 713, 0}}}},
    {0, 2, {{8, 2, 1, 2, 279067, {4841, 15, 4821, 0, 0, 0, 0, 0, 0, 0, 0, 2, 189, 0, 0, 0, 0}},
              {5, 1, 2, 2, 172144, {2752, 1140, 2716, 0, 0, 0, 1110, 5, 0, 1110, 0, 0, 227, 0, 0, 0, 0}}}},
    {0, 3, {{9, 2, 0, 3, 275153, {4809, 16, 4789, 0, 0, 0, 0, 0, 0, 0, 0, 2, 84, 0, 0, 0, 0}},
              {3, 0, 2, 3, 120318, {5990, 15, 0, 5965, 0, 0, 0, 5, 1, 0, 1914, 0, 0, 2468, 0, 0, 98}}}},
    {1, 2, {{5, 0, 0, 5, 741319, {20005, 20000, 0, 0, 0, 20000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 642, 0}},
              {5, 0, 0, 5, 225925, {3833, 2233, 2734, 0, 0, 1115, 1114, 5, 0, 1114, 0, 0, 721, 0, 0, 1100, 0}}}},
    {1, 3, {{5, 0, 0, 5, 559569, {15105, 15100, 0, 0, 0, 15100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 417, 0}},
              {5, 0, 0, 5, 135844, {6001, 15, 0, 5976, 0, 0, 0, 5, 0, 0, 2451, 0, 0, 4158, 0, 0, 0}}}},
    {2, 3, {{7, 1, 0, 4, 176221, {2826, 1173, 2790, 0, 0, 0, 1142, 5, 1, 1142, 0, 1, 185, 0, 0, 0, 58}},
              {4, 0, 1, 4, 100903, {5105, 16, 0, 5081, 0, 0, 1, 5, 0, 1582, 1788, 0, 0, 1940, 0, 0, 0}}}},
};
// Best first, each row the sum of that warrior's sides in kPairings. Dwarf has 7 + 8 + 9 = 24
// points and a detailed score of 299889 + 279067 + 275153 = 854109. Points decide the order here,
// not the detailed score: Imp has the highest of those and is third.
const TgoldenStanding kStandings[] = {
    {"Dwarf", 24, 5, 1, 9, 15, 854109},
    {"Paper", 17, 2, 2, 11, 15, 574290},
    {"Imp", 14, 0, 1, 14, 15, 2015931},
    {"Stunner", 12, 0, 3, 12, 15, 357065},
};
// clang-format on

// A pairing as it would be typed into kPairings, to show what was played.
std::string AsRow(int32_t first, int32_t second, const std::vector<TgoldenSide>& sides) {
  std::ostringstream row;
  row << "    {" << first << ", " << second << ", {";
  for (const TgoldenSide& side : sides) {
    row << "{" << side.Points << ", " << side.Wins << ", " << side.Losses << ", " << side.Ties << ", "
        << side.DetailedScore << ", {";
    for (size_t c = 0; c < side.Counters.size(); ++c) row << (c ? ", " : "") << side.Counters[c];
    // The last side is told by its address, not its value, so two equal sides still get their
    // comma. back() is reached only inside the loop, so an empty list is harmless.
    row << "}}" << (&side == &sides.back() ? "" : ",\n      ");
  }
  row << "}},";
  return row.str();
}

void ExpectPairing(size_t index, int32_t first, int32_t second, const std::vector<TgoldenSide>& sides) {
  // The trace is printed only with a failure, and then gives the whole played row ready to paste
  // into the table.
  SCOPED_TRACE("pairing " + std::to_string(index) + "; played:\n" + AsRow(first, second, sides));
  // A fatal check, since the next line would read past the table. It ends only this function, so
  // the calling test goes on to its next pairing.
  ASSERT_LT(index, std::size(kPairings));
  const TgoldenPairing& expected = kPairings[index];
  EXPECT_EQ(first, expected.First);
  EXPECT_EQ(second, expected.Second);
  // The loop below indexes two sides, so any other number has to stop here.
  ASSERT_EQ(sides.size(), 2u);
  for (size_t s = 0; s < 2; ++s) {
    EXPECT_EQ(sides[s].Points, expected.Sides[s].Points) << "side " << s;
    EXPECT_EQ(sides[s].Wins, expected.Sides[s].Wins) << "side " << s;
    EXPECT_EQ(sides[s].Losses, expected.Sides[s].Losses) << "side " << s;
    EXPECT_EQ(sides[s].Ties, expected.Sides[s].Ties) << "side " << s;
    EXPECT_EQ(sides[s].DetailedScore, expected.Sides[s].DetailedScore) << "side " << s;
    EXPECT_EQ(sides[s].Counters, expected.Sides[s].Counters) << "side " << s;
  }
}

void ExpectStanding(size_t rank, const TgoldenStanding& played) {
  // Ranks are shown from 1 while the table is indexed from 0. The text has the form of a
  // kStandings row.
  SCOPED_TRACE("rank " + std::to_string(rank + 1) + "; played: {\"" + played.Name + "\", " +
               std::to_string(played.Points) + ", " + std::to_string(played.Wins) + ", " +
               std::to_string(played.Losses) + ", " + std::to_string(played.Ties) + ", " +
               std::to_string(played.Rounds) + ", " + std::to_string(played.DetailedScore) + "},");
  ASSERT_LT(rank, std::size(kStandings));
  const TgoldenStanding& expected = kStandings[rank];
  // Compares the characters; comparing the two pointers would fail even for equal names.
  EXPECT_STREQ(played.Name, expected.Name);
  EXPECT_EQ(played.Points, expected.Points);
  EXPECT_EQ(played.Wins, expected.Wins);
  EXPECT_EQ(played.Losses, expected.Losses);
  EXPECT_EQ(played.Ties, expected.Ties);
  EXPECT_EQ(played.Rounds, expected.Rounds);
  EXPECT_EQ(played.DetailedScore, expected.DetailedScore);
}

// The order here does not set the warriors' indexes, as the files are read back by folder:
// dwarf.load becomes 0 although imp.load is listed first.
std::vector<std::pair<std::string, std::string>> GoldenWarriors() {
  return {{"imp.load", tw::kImpLoad}, {"dwarf.load", tw::kDwarfLoad}, {"stunner.red", tw::kStunnerRed},
          {"paper.red", tw::kPaperRed}};
}

TEST(GoldenSeededTournament, TheRunnerPlaysTheRecordedResults) {
  TTempDirectory folder;
  tw::WriteAll(folder.Path(), GoldenWarriors());
  TsimulatorSettings settings;
  settings.MaxRounds = kRounds;
  settings.MaxCycles = kCycles;
  TtournamentResult result;
  // A fatal failure inside LoadAll returns only from LoadAll; this wrapper makes it end the test
  // too, before a short list of warriors is played.
  ASSERT_NO_FATAL_FAILURE(tw::LoadAll(folder.Path(), settings, 4, result.Warriors));
  settings.InstructionSet->LoadPreset(1);
  // Four warriors meet each other once, which makes 4 * 3 / 2 = 6 pairings, the rows of kPairings.
  const std::vector<Tpairing> pairings = TtournamentPlan::Pairings(TtournamentKind::RoundRobin, 4, 0);
  std::vector<TcoreMap> maps;
  {
    TtournamentRunner runner(settings, result.Warriors, 2);
    ASSERT_TRUE(runner.Play(pairings, kSeed, [](int64_t) { return false; }, result.Pairings, maps, nullptr, {}));
  }
  // Results arrive in the order the simulators finish, which can differ from run to run. The table
  // is compared by position, so they are sorted by index first.
  InPairingOrder(result.Pairings);
  ASSERT_EQ(result.Pairings.size(), std::size(kPairings));
  for (size_t p = 0; p < result.Pairings.size(); ++p) {
    const TpairingResult& pairing = result.Pairings[p];
    std::vector<TgoldenSide> sides;
    for (const TpairingSide& side : pairing.Sides)
      sides.push_back({side.Points, side.Wins, side.Losses, side.Ties, side.DetailedScore, side.Counters});
    ExpectPairing(p, pairing.Warriors.at(0), pairing.Warriors.at(1), sides);
  }
  const std::vector<TstandingRow> standings = ComputeStandings(result);
  ASSERT_EQ(standings.size(), std::size(kStandings));
  for (size_t r = 0; r < standings.size(); ++r) {
    const TstandingRow& row = standings[r];
    // A standing row names its warrior by index. The reference stays valid through the call below,
    // which borrows the characters of the name.
    const std::string& name = result.Warriors.at(static_cast<size_t>(row.Warrior)).Name;
    ExpectStanding(r, {name.c_str(), row.Points, row.Wins, row.Losses, row.Ties, row.Rounds, row.DetailedScore});
  }
}

TEST(GoldenSeededTournament, TheProgramWritesTheRecordedResults) {
  TTempDirectory folder;
  tw::WriteAll(folder.Path() / "w", GoldenWarriors());
  // The same seed, rounds and cycles as in the runner's test, so both must reach the same tables.
  // The quotes keep a tool path with spaces in one piece.
  const TShellResult run = RunShellCommand(
      folder.Path(), std::string("'") + VELDERAN_TOURNAMENT_TOOL + "' --seed " + std::to_string(kSeed) +
                         " --max-rounds " + std::to_string(kRounds) + " --max-cycles " + std::to_string(kCycles) +
                         " --jobs 2 --core-maps none --format json -o golden.json w");
  ASSERT_EQ(run.Status, 0) << run.Output;
  const nlohmann::json document = nlohmann::json::parse(folder.Read("golden.json"));
  // The seed is written as a JSON string, not a number, so it is compared as text.
  EXPECT_EQ(document.at("seed"), std::to_string(kSeed));
  const nlohmann::json& pairings = document.at("pairings");
  ASSERT_EQ(pairings.size(), std::size(kPairings));
  for (size_t p = 0; p < pairings.size(); ++p) {
    // Nothing is sorted in this test: the program itself has to write its pairings in index order.
    EXPECT_EQ(pairings[p].at("index"), p);
    std::vector<TgoldenSide> sides;
    for (const nlohmann::json& side : pairings[p].at("sides"))
      sides.push_back({side.at("points").get<int32_t>(), side.at("wins").get<int32_t>(),
                       side.at("losses").get<int32_t>(), side.at("ties").get<int32_t>(),
                       side.at("detailed_score").get<int64_t>(),
                       side.at("counters").get<std::array<int64_t, kStatisticsCounterCount>>()});
    ExpectPairing(p, pairings[p].at("warriors").at(0).get<int32_t>(), pairings[p].at("warriors").at(1).get<int32_t>(),
                  sides);
  }
  const nlohmann::json& standings = document.at("standings");
  ASSERT_EQ(standings.size(), std::size(kStandings));
  for (size_t r = 0; r < standings.size(); ++r) {
    const nlohmann::json& row = standings[r];
    EXPECT_EQ(row.at("rank"), r + 1);
    // A copy of its own, because the standing keeps only a pointer to the characters and they must
    // last until the call returns.
    const std::string name = row.at("name");
    ExpectStanding(r, {name.c_str(), row.at("points").get<int64_t>(), row.at("wins").get<int64_t>(),
                       row.at("losses").get<int64_t>(), row.at("ties").get<int64_t>(),
                       row.at("rounds").get<int64_t>(), row.at("detailed_score").get<int64_t>()});
  }
}

}  // namespace
