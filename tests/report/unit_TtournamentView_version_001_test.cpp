/*
 * Checks how a tournament document is read into the view that the report is drawn from. Tests
 * build a TtournamentView from a fixture, sometimes after editing its JSON, and compare the public
 * fields and the lookups PairingOf and ProfileOf. The expected figures are worked out by hand from
 * the fixture's counters. Later tests feed in entries that point nowhere and JSON of the wrong
 * shape, which must be dropped or tolerated without a throw. The last one covers the naming of
 * counters.
 */
#include "report/unit_TtournamentView_version_001.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "report_fixtures.h"

namespace {

using nlohmann::json;

TEST(TournamentView, ReadsTheRoundRobinFixture) {
  const TtournamentView view(LoadReportFixture("round_robin_3.json"));
  EXPECT_EQ(view.Kind, "round-robin");
  // The seed is kept as text. This one is 2^64 - 1, which neither a signed 64-bit integer nor a
  // double holds exactly.
  EXPECT_EQ(view.Seed, "18446744073709551615");
  ASSERT_EQ(view.Warriors.size(), 3u);
  EXPECT_EQ(view.Warriors[1].Name, "Dwarf");
  ASSERT_EQ(view.CounterCount, 17);
  EXPECT_EQ(view.CounterNames[0], "UniqueCorePositionsOwned");
  EXPECT_EQ(view.CounterNames[16], "EnemyPositionsDecisions");
  ASSERT_EQ(view.Pairings.size(), 3u);
  ASSERT_EQ(view.Standings.size(), 3u);
  EXPECT_DOUBLE_EQ(view.Standings[0].HillScore, 185.0);
  // The matrix follows the standings: Dwarf, Paper, Imp.
  EXPECT_EQ(view.MatrixRows, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(view.MatrixColumns, view.MatrixRows);
  ASSERT_EQ(view.CoreMaps.size(), 2u);
  // A map's Pairing is a position in view.Pairings, while Index is the number the document gave
  // that pairing.
  EXPECT_EQ(view.Pairings[view.CoreMaps[0].Pairing].Index, 0);
  EXPECT_EQ(view.Pairings[view.CoreMaps[1].Pairing].Index, 2);
  EXPECT_EQ(view.CoreMaps[1].CoreSize, 80);
}

// The side handed back belongs to the first warrior asked for: Paper against Dwarf gives side 1
// with 4 points, and the reverse order gives side 0 of the same pairing. A warrior has no pairing
// with itself.
TEST(TournamentView, FindsAPairingFromEitherSide) {
  const TtournamentView view(LoadReportFixture("round_robin_3.json"));
  int side = -1;
  const TreportPairing* pairing = view.PairingOf(2, 1, side);
  ASSERT_NE(pairing, nullptr);
  EXPECT_EQ(pairing->Index, 2);
  EXPECT_EQ(side, 1);
  EXPECT_EQ(pairing->Sides[side].Points, 4);
  pairing = view.PairingOf(1, 2, side);
  ASSERT_NE(pairing, nullptr);
  EXPECT_EQ(side, 0);
  EXPECT_EQ(view.PairingOf(1, 1, side), nullptr);
}

// A profile adds up a warrior's counters over its pairings and divides by all the rounds it
// played: Imp has 300 + 250 cells in 20 rounds, so 27.5. The median of 27.5, 11.5 and 30 is again
// 27.5.
TEST(TournamentView, ProfilesArePerRoundOverAllPairingsBesideTheMedian) {
  const TtournamentView view(LoadReportFixture("round_robin_3.json"));
  ASSERT_EQ(view.Profiles.size(), 3u);
  const TreportProfile* imp = view.ProfileOf(0);
  const TreportProfile* dwarf = view.ProfileOf(1);
  const TreportProfile* paper = view.ProfileOf(2);
  ASSERT_TRUE(imp && dwarf && paper);
  EXPECT_EQ(imp->Rounds, 20);
  EXPECT_DOUBLE_EQ(imp->PerRound[0], (300 + 250) / 20.0);    // 27.5
  EXPECT_DOUBLE_EQ(dwarf->PerRound[0], (120 + 110) / 20.0);  // 11.5
  EXPECT_DOUBLE_EQ(paper->PerRound[0], (400 + 200) / 20.0);  // 30
  EXPECT_DOUBLE_EQ(view.MedianPerRound[0], 27.5);
  EXPECT_DOUBLE_EQ(paper->PerRound[9], (600 + 300) / 20.0);
  json document = LoadReportFixture("round_robin_3.json");
  // Erasing goes by position in the array. Dwarf and Paper are left with 10 rounds each, so their
  // rates become 120 / 10 and 400 / 10.
  document["pairings"].erase(2);  // without Dwarf-Paper: Imp 27.5, Dwarf 12, Paper 40
  const TtournamentView odd(document);
  EXPECT_DOUBLE_EQ(odd.MedianPerRound[0], 27.5);
  // A warrior without a round has no profile and no say in the median; an
  // even field takes the mean of its two middle values.
  document["pairings"].erase(1);  // only Imp-Dwarf: Imp 30, Dwarf 12
  const TtournamentView even(document);
  EXPECT_EQ(even.ProfileOf(2), nullptr);
  // Paper has no rounds left and must not count as a zero, which would pull the median down to 12
  // instead of 21.
  EXPECT_DOUBLE_EQ(even.MedianPerRound[0], (30 + 12) / 2.0);
}

TEST(TournamentView, BenchmarkMatrixHasEntrantRowsAndOpponentColumns) {
  const TtournamentView view(LoadReportFixture("benchmark_2x2.json"));
  EXPECT_TRUE(view.Partial);
  EXPECT_EQ(view.MatrixRows, (std::vector<int>{0, 1}));
  EXPECT_EQ(view.MatrixColumns, (std::vector<int>{2, 3}));
  EXPECT_EQ(view.CounterCount, 1);
  // Old Hill B played one pairing with every counter 0.
  ASSERT_NE(view.ProfileOf(3), nullptr);
  // A warrior that played and scored zero keeps its profile, unlike one that never played.
  EXPECT_DOUBLE_EQ(view.ProfileOf(3)->PerRound[0], 0.0);
}

TEST(TournamentView, MultiHasOnePairingOfAllWarriorsAndItsMap) {
  const TtournamentView view(LoadReportFixture("multi_3.json"));
  ASSERT_EQ(view.Pairings.size(), 1u);
  EXPECT_EQ(view.Pairings[0].Sides.size(), 3u);
  int side = 0;
  // PairingOf answers only for pairings of two, so a three-sided one gives null even though both
  // warriors fought in it.
  EXPECT_EQ(view.PairingOf(0, 1, side), nullptr);
  ASSERT_EQ(view.CoreMaps.size(), 1u);
  EXPECT_EQ(view.CoreMaps[0].CoreSize, 48);
  EXPECT_DOUBLE_EQ(view.MedianPerRound[1], 1.0 / 5);  // killed per round: 0.2, 0, 0.6
}

// Each added entry has one flaw: warrior 9 does not exist, index 0 is already taken, warrior -1 is
// out of range, pairing 99 does not exist, and the last map has a core size of 0. The counts must
// stay as in the untouched fixture.
TEST(TournamentView, EntriesThatPointNowhereAreDropped) {
  json document = LoadReportFixture("round_robin_3.json");
  document["pairings"].push_back({{"index", 7}, {"warriors", {0, 9}}, {"rounds", 1}, {"sides", {{}, {}}}});
  document["pairings"].push_back(document["pairings"][0]);  // the same index twice
  document["standings"].push_back({{"rank", 4}, {"warrior", -1}});
  document["core_maps"].push_back({{"pairing", 99}, {"core_size", 80}});
  document["core_maps"].push_back({{"pairing", 1}, {"core_size", 0}});
  const TtournamentView view(document);
  EXPECT_EQ(view.Pairings.size(), 3u);
  EXPECT_EQ(view.Standings.size(), 3u);
  EXPECT_EQ(view.CoreMaps.size(), 2u);
}

// Wrong types, fractions used as indexes and numbers too big for a 64-bit integer, such as 1e300,
// must neither stop the view from being built nor stop the page from being rendered from it.
TEST(TournamentView, AnyJsonValueGivesAView) {
  const json documents[] = {
      json(),
      json::array(),
      json("text"),
      json{{"warriors", 5}, {"pairings", "none"}, {"standings", {1, 2}}},
      json{{"warriors", {{{"name", 3}}}}, {"counter_names", {1, nullptr}}},
      json{{"warriors", {{{"name", "A"}}, {{"name", "B"}}}},
           {"pairings",
            {{{"index", "x"}, {"warriors", {0, 1}}, {"rounds", 1e300}, {"sides", {{{"points", -1e30}}, {{"counters", {1e19, -1}}}}}}}},
           {"standings", {{{"warrior", 1.5}, {"hill_score", "high"}}}}},
  };
  for (const json& document : documents) {
    SCOPED_TRACE(document.dump());
    EXPECT_NO_THROW({
      const TtournamentView view(document);
      (void)view;
      (void)RenderReport(document);
    });
  }
}

// The UniqueCorePositions prefix shortens to "cells", and the remaining words are split at their
// capitals and put in lower case. A name that already has spaces only changes case.
TEST(TournamentView, CounterNamesReadShort) {
  const std::pair<const char*, const char*> cases[] = {
      {"UniqueCorePositionsOwned", "cells owned"},
      {"UniqueCorePositionsJumpInjected", "cells jump injected"},
      {"UniqueCorePositionsExternalDecisions", "cells external decisions"},
      {"FriendlyProcessesSpawned", "friendly processes spawned"},
      {"EnemyPositionsDecisions", "enemy positions decisions"},
      {"Counter 3", "counter 3"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(ShortCounterName(name), expected) << name;
  // The dashes, arrow, colon and trailing space belong to the console label, and removing them
  // gives the bare counter name.
  EXPECT_EQ(PlainCounterName("UniqueCorePositionsOwned----------->: "), "UniqueCorePositionsOwned");
  EXPECT_EQ(PlainCounterName("EnemyPositionsJumpInjected: "), "EnemyPositionsJumpInjected");
}

}  // namespace
