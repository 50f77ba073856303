// The core-map choice on real simulator threads: which pairings get maps in
// each mode, and that the top-ranked warrior's maps played again (when they
// could not all be kept) are the ones a run that kept them gives.
#include "tournament/unit_TtournamentCoreMaps_version_001.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/TTempDirectory.h"
#include "tournament/pairing_results.h"
#include "tournament/tournament_warriors.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace {

namespace tw = tournament_warriors;

// The argument counts pairings, not warriors: a round robin of 10 warriors has 45 and still gets
// All, one of 11 has 55 and gets Top.
TEST(TournamentCoreMapsDefault, AllUpToFiftyPairingsThenTop) {
  EXPECT_EQ(TtournamentCoreMaps::DefaultMode(1), TcoreMapMode::All);
  EXPECT_EQ(TtournamentCoreMaps::DefaultMode(50), TcoreMapMode::All);
  EXPECT_EQ(TtournamentCoreMaps::DefaultMode(51), TcoreMapMode::Top);
}

// Six warriors make 6 * 5 / 2 = 15 pairings. Play uses the same warriors and seed on each call, so
// two calls that differ only in budget play the same battles and their maps can be compared.
class TournamentCoreMaps : public testing::Test {
 protected:
  static constexpr int32_t kWarriors = 6;
  static constexpr uint64_t kSeed = 11;

  void SetUp() override {
    Settings.MaxRounds = 2;
    Settings.MaxCycles = 2000;
    Settings.InstructionSet->LoadPreset(1);
    tw::WriteAll(Folder.Path(), tw::AllSix());
    // A fatal failure inside a helper ends only that helper; the wrapper ends SetUp too, so no
    // test goes on with a partly filled Warriors.
    ASSERT_NO_FATAL_FAILURE(tw::LoadAll(Folder.Path(), Settings, kWarriors, Warriors));
  }

  struct TPlayed {
    bool Captured = false;  // maps were kept while the pairings played
    TtournamentResult Result;
  };
  // Plays the round robin (shard 0 of `shards`, when given) and chooses its maps.
  TPlayed Play(TcoreMapMode mode, int64_t keptBudget, int32_t shards) {
    TPlayed played;
    TtournamentResult& result = played.Result;
    result.Kind = TtournamentKind::RoundRobin;
    result.Seed = kSeed;
    result.Warriors = Warriors;
    result.PairingCount = TtournamentPlan::PairingCount(result.Kind, kWarriors, 0);
    result.ShardCount = shards;
    // A shard count of 0 stands for an undivided tournament, but the planner is given at least 1.
    // With 3 shards, shard 0 holds pairings 0, 3, 6, 9 and 12.
    const std::vector<Tpairing> planned =
        TtournamentPlan::Pairings(result.Kind, kWarriors, 0, 0, std::max(shards, 1));
    const TtournamentCoreMaps coreMaps(mode, result, Settings.CoreSize, planned.size(), keptBudget);
    // Capture is asked before any battle, while the result has no pairings yet. The answer for the
    // first pairing is taken for all of them, and the map count after the run checks this: one per
    // planned pairing, or none.
    played.Captured = coreMaps.Capture()(planned.front().Index);
    TtournamentRunner runner(Settings, result.Warriors, 2);
    std::vector<TcoreMap> maps;
    EXPECT_TRUE(runner.Play(planned, kSeed, coreMaps.Capture(), result.Pairings, maps, nullptr, {}));
    EXPECT_EQ(maps.size(), played.Captured ? planned.size() : 0u);
    // Threads may finish pairings out of order. TopPairings walks this list and is compared entry
    // by entry with the maps, so the order has to be settled first.
    InPairingOrder(result.Pairings);
    // Choose takes over the kept maps. It also gets the runner and the plan, since in Top mode
    // without kept maps it has to play the chosen pairings again.
    EXPECT_TRUE(coreMaps.Choose(result, std::move(maps), runner, planned, nullptr, {}));
    return played;
  }

  static std::vector<int64_t> MapPairings(const TtournamentResult& result) {
    std::vector<int64_t> pairings;
    for (const TcoreMap& map : result.CoreMaps) pairings.push_back(map.Pairing);
    return pairings;
  }

  // The pairings of the top-ranked warrior, by index.
  static std::vector<int64_t> TopPairings(const TtournamentResult& result) {
    const int32_t top = ComputeStandings(result).front().Warrior;
    std::vector<int64_t> pairings;
    for (const TpairingResult& pairing : result.Pairings)
      if (pairing.Warriors[0] == top || pairing.Warriors[1] == top) pairings.push_back(pairing.Index);
    return pairings;
  }

  TTempDirectory Folder;
  TsimulatorSettings Settings;
  std::vector<TtournamentWarrior> Warriors;
};

TEST_F(TournamentCoreMaps, EachModeGetsItsPairingsMaps) {
  constexpr int64_t kRoomy = int64_t{64} << 20;
  const std::vector<int64_t> every = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  struct Row {
    const char* Label;
    TcoreMapMode Mode;
    int64_t Budget;
    int32_t Shards;
    bool Captured;
    bool Top;                      // the maps are the top-ranked warrior's
    std::vector<int64_t> Pairings;  // else these
  };
  // All keeps its maps even at a budget of 0, whereas Top at 0 captures nothing and still ends
  // with maps, by replay. A shard in Top mode gets none however large the budget.
  const Row rows[] = {
      {"all", TcoreMapMode::All, kRoomy, 0, true, false, every},
      {"all, over the budget", TcoreMapMode::All, 0, 0, true, false, every},
      {"all of a shard", TcoreMapMode::All, kRoomy, 3, true, false, {0, 3, 6, 9, 12}},
      {"top, kept", TcoreMapMode::Top, kRoomy, 0, true, true, {}},
      {"top, played again", TcoreMapMode::Top, 0, 0, false, true, {}},
      {"top of a shard: none", TcoreMapMode::Top, kRoomy, 3, false, false, {}},
      {"none", TcoreMapMode::None, kRoomy, 0, false, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    const TPlayed played = Play(row.Mode, row.Budget, row.Shards);
    EXPECT_EQ(played.Captured, row.Captured);
    const std::vector<int64_t> expected = row.Top ? TopPairings(played.Result) : row.Pairings;
    EXPECT_EQ(MapPairings(played.Result), expected);
    for (const TcoreMap& map : played.Result.CoreMaps) EXPECT_EQ(map.Sides.size(), 2u);
  }
}

TEST_F(TournamentCoreMaps, MapsPlayedAgainAreTheMapsKept) {
  const TPlayed kept = Play(TcoreMapMode::Top, int64_t{64} << 20, 0);
  const TPlayed replayed = Play(TcoreMapMode::Top, 0, 0);
  // Two empty lists would agree and prove nothing, and the equal sizes let the loop index both
  // with m.
  ASSERT_FALSE(kept.Result.CoreMaps.empty());
  ASSERT_EQ(kept.Result.CoreMaps.size(), replayed.Result.CoreMaps.size());
  for (size_t m = 0; m < kept.Result.CoreMaps.size(); ++m) {
    EXPECT_EQ(replayed.Result.CoreMaps[m].Pairing, kept.Result.CoreMaps[m].Pairing);
    EXPECT_EQ(replayed.Result.CoreMaps[m].Sides, kept.Result.CoreMaps[m].Sides) << "map " << m;
  }
}

}  // namespace
