// The runner on real simulator threads (these tests also run under
// ThreadSanitizer): seeded pairings play the same whatever the number of
// simulators, and the same as a battle posted through the battle system by
// hand with the pairing's seed.
#include "tournament/unit_TtournamentRunner_version_001.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/TTempDirectory.h"
#include "system/unit_TSimulatorBattleSystem_version_001.h"
#include "tournament/pairing_results.h"
#include "tournament/tournament_warriors.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace {

namespace tw = tournament_warriors;

// Fixture whose six warriors pass through real files and the loader. Pairings name their warriors
// by position in Warriors, so the two vectors belong together.
class TournamentRunner : public testing::Test {
 protected:
  void SetUp() override {
    Settings.MaxRounds = 8;
    Settings.MaxCycles = 4000;
    Settings.InstructionSet->LoadPreset(1);
    tw::WriteAll(Folder.Path(), tw::AllSix());
    // LoadAll reports failures through fatal assertions, which only leave the helper itself. This
    // wrapper makes SetUp stop too, so no test plays a half-filled list.
    ASSERT_NO_FATAL_FAILURE(tw::LoadAll(Folder.Path(), Settings, 6, Warriors));
    // Six warriors give 6 * 5 / 2 = 15 pairings, the count the tests check and the reason index 7
    // exists.
    Pairings = TtournamentPlan::Pairings(TtournamentKind::RoundRobin, 6, 0);
  }

  struct TPlayed {
    std::vector<TpairingResult> Results;
    std::vector<TcoreMap> Maps;
  };
  // Plays all pairings with a core map kept for each, since the chooser returns true for every
  // index. It returns a value, so it can use EXPECT but not ASSERT, which needs a void function.
  TPlayed Play(int32_t jobs, uint64_t seed) {
    TPlayed played;
    TtournamentRunner runner(Settings, Warriors, jobs);
    EXPECT_TRUE(runner.Play(Pairings, seed, [](int64_t) { return true; }, played.Results, played.Maps, nullptr, {}));
    // Several simulators may finish pairings in any order. After sorting, position p holds pairing
    // p, which lets the tests compare two runs by index.
    InPairingOrder(played.Results);
    InPairingOrder(played.Maps);
    return played;
  }

  TTempDirectory Folder;
  TsimulatorSettings Settings;
  std::vector<TtournamentWarrior> Warriors;
  std::vector<Tpairing> Pairings;
};

TEST_F(TournamentRunner, SameSeedGivesTheSameResultsWithOneAndTwoSimulators) {
  const TPlayed one = Play(1, 12345);
  const TPlayed two = Play(2, 12345);
  ASSERT_EQ(one.Results.size(), 15u);
  ASSERT_EQ(two.Results.size(), 15u);
  for (size_t p = 0; p < one.Results.size(); ++p) {
    SCOPED_TRACE("pairing " + std::to_string(p));
    EXPECT_EQ(one.Results[p].Index, static_cast<int64_t>(p));
    EXPECT_EQ(one.Results[p].Warriors, two.Results[p].Warriors);
    ASSERT_EQ(one.Results[p].Sides.size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
      ExpectSameSide(one.Results[p].Sides[s], two.Results[p].Sides[s]);
      // Every round has exactly one outcome per side; wins-ties gives 3 and 1.
      const TpairingSide& side = one.Results[p].Sides[s];
      EXPECT_EQ(side.Wins + side.Losses + side.Ties, Settings.MaxRounds);
      EXPECT_EQ(side.Points, 3 * side.Wins + side.Ties);
    }
    // Only two warriors meet in a pairing, so one side's wins are the other's losses.
    EXPECT_EQ(one.Results[p].Sides[0].Wins, one.Results[p].Sides[1].Losses);
    EXPECT_EQ(one.Maps[static_cast<size_t>(p)].Sides, two.Maps[static_cast<size_t>(p)].Sides);
  }
}

TEST_F(TournamentRunner, APairingPlaysAsTheSameBattlePostedByHandWithItsSeed) {
  const uint64_t seed = 987654321;
  const TPlayed tournament = Play(2, seed);
  const Tpairing& pairing = Pairings[7];

  TSimulatorBattleSystem battleSystem(Settings);
  TSimulatorBattle* battle = nullptr;
  ASSERT_TRUE(battleSystem.FreeBattles->Take(battle, 1000));
  battle->Clear();
  // Warriors are added in the pairing's order, so battle->Warriors[s] lines up with Sides[s] of
  // the tournament result below.
  for (int32_t w : pairing.Warriors) {
    TSimulatorWarrior* warrior = battle->AddWarrior(Settings);
    warrior->Instructions = Warriors[static_cast<size_t>(w)].Instructions;
    warrior->StartOffset = Warriors[static_cast<size_t>(w)].StartOffset;
  }
  battle->HasPlacementSeed = true;
  // The placement seed comes from the tournament seed and the pairing's index alone, not from the
  // simulator that plays it. That is what makes this battle repeatable by hand.
  battle->PlacementSeed = TtournamentPlan::PairingSeed(seed, pairing.Index);
  ASSERT_TRUE(battleSystem.PendingBattles->Put(battle, 1000));
  battleSystem.Start();
  TSimulatorBattle* finished = nullptr;
  // A Take that gives nothing is tried again, so a slow machine or a sanitizer build only
  // lengthens the wait.
  while (!battleSystem.FinishedBattles->Take(finished, 1000)) {
  }
  ASSERT_EQ(finished, battle);
  ASSERT_FALSE(battle->Failed);

  const TpairingResult& result = tournament.Results[7];
  for (size_t s = 0; s < 2; ++s) {
    const TSimulatorWarrior& warrior = *battle->Warriors[s];
    TpairingSide side;
    side.Points = warrior.Score;
    side.Wins = warrior.Wins;
    side.Losses = warrior.Losses;
    side.Ties = warrior.Ties;
    for (int k = 0; k < kStatisticsCounterCount; ++k) side.Counters[static_cast<size_t>(k)] = warrior.Statistics.Counter(k);
    side.DetailedScore = warrior.Statistics.DetailedScore;
    ExpectSameSide(result.Sides[s], side);
  }
  EXPECT_EQ(TtournamentRunner::CaptureCoreMap(*battle, 7, Settings.CoreSize).Sides, tournament.Maps[7].Sides);
}

TEST_F(TournamentRunner, AnotherSeedPlacesDifferently) {
  const TPlayed first = Play(2, 1);
  const TPlayed second = Play(2, 2);
  bool anyDifferent = false;
  // One differing pairing is enough: two seeds may place some pairings alike by chance.
  for (size_t p = 0; p < first.Results.size(); ++p)
    anyDifferent = anyDifferent || first.Results[p].Sides[0].Counters != second.Results[p].Sides[0].Counters;
  EXPECT_TRUE(anyDifferent);
}

TEST_F(TournamentRunner, AStopEndsPlayWithTheFinishedPairingsOnly) {
  std::atomic<bool> stop{false};
  std::vector<TpairingResult> results;
  std::vector<TcoreMap> maps;
  TtournamentRunner runner(Settings, Warriors, 1);
  const bool complete = runner.Play(Pairings, 5, {}, results, maps, &stop, [&](const TrunProgress& progress) {
    // The stop is raised from the progress callback after the first finished pairing. Others may
    // still finish before it takes effect, hence the bounds of at least 1 and fewer than 15
    // instead of an exact count.
    if (progress.Done >= 1) stop = true;
  });
  EXPECT_FALSE(complete);
  EXPECT_GE(results.size(), 1u);
  EXPECT_LT(results.size(), Pairings.size());
  EXPECT_TRUE(maps.empty());
}

}  // namespace

namespace {

TEST_F(TournamentRunner, ALongPairingHoldsBackNewOnesPastTheWindow) {
  // Pairing 0 plays two warriors that never die, for many cycles; the
  // others end at once. With a window of 4, at most 3 pairings can be
  // taken, and so finish, while pairing 0 plays, however long it takes.
  size_t sleeper = 0, imp = 0, suicide = 0;
  // The positions are looked up by name, so the test does not depend on the order in which the
  // files were loaded.
  for (size_t w = 0; w < Warriors.size(); ++w) {
    if (Warriors[w].Name == "Sleeper") sleeper = w;
    if (Warriors[w].Name == "Imp") imp = w;
    if (Warriors[w].Name == "Suicide") suicide = w;
  }
  Settings.MaxCycles = 200000;
  std::vector<Tpairing> pairings = {{0, {static_cast<int32_t>(sleeper), static_cast<int32_t>(imp)}}};
  for (int64_t p = 1; p < 40; ++p) pairings.push_back({p, {static_cast<int32_t>(suicide), static_cast<int32_t>(imp)}});
  // Window 4 lets pairings 1 to 3 finish ahead of pairing 0; window 1 lets none, so pairing 0 must
  // come first.
  for (const int64_t window : {int64_t{4}, int64_t{1}}) {
    SCOPED_TRACE("window " + std::to_string(window));
    TtournamentRunner runner(Settings, Warriors, 3);
    runner.Window = window;
    std::vector<int64_t> order;
    std::vector<TcoreMap> maps;
    size_t next = 0;
    // This form of Play pulls pairings from a callback, which returns false once the list is used
    // up, and hands each result over as it finishes. The order vector therefore records finishing
    // order, not index order.
    ASSERT_TRUE(runner.Play(
        static_cast<int64_t>(pairings.size()),
        [&](Tpairing& pairing) {
          if (next >= pairings.size()) return false;
          pairing = pairings[next++];
          return true;
        },
        5, {}, [&](TpairingResult& result) { order.push_back(result.Index); }, maps, nullptr, {}));
    ASSERT_EQ(order.size(), pairings.size());
    // The position of pairing 0 is the number of pairings that finished before it. Were it absent,
    // the position would be 40 and the check would fail.
    const auto first = std::find(order.begin(), order.end(), 0);
    EXPECT_LE(first - order.begin(), window - 1);
  }
}

}  // namespace
