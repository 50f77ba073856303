/*
 * Checks the planning side of a tournament: which warriors meet in which pairing, how pairings are
 * numbered, and how they are dealt out to shards. The list from Pairings is the reference:
 * PairingCount, PairingIndexOf and TpairingCursor are each compared with it or with pairings
 * written out by hand. An index belongs to the whole tournament, so a shard's pairings keep the
 * numbers they have in the unsharded list. Seeds and the shard text are tested apart, since
 * neither needs a list.
 */
#include "tournament/unit_TtournamentPlan_version_001.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Pairs = std::vector<std::vector<int32_t>>;

// Drops the indexes so that a plan can be compared with a plain nested list; tests that care about
// Index check it themselves.
Pairs WarriorsOf(const std::vector<Tpairing>& pairings) {
  Pairs pairs;
  for (const Tpairing& pairing : pairings) pairs.push_back(pairing.Warriors);
  return pairs;
}

TEST(TournamentPlan, RoundRobinMeetsEveryPairOnceInDuelOrder) {
  const std::vector<Tpairing> pairings = TtournamentPlan::Pairings(TtournamentKind::RoundRobin, 4, 0);
  EXPECT_EQ(WarriorsOf(pairings), (Pairs{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}));
  // Without shards the index is the position in the list, so {1, 2} at position 3 has index 3.
  for (size_t i = 0; i < pairings.size(); ++i) EXPECT_EQ(pairings[i].Index, static_cast<int64_t>(i));
  EXPECT_EQ(TtournamentPlan::PairingCount(TtournamentKind::RoundRobin, 4, 0), 6);
}

TEST(TournamentPlan, BenchmarkPlaysEachEntrantAgainstEachOpponentOnly) {
  // Entrants 0..1, opponents 2..4: never 0 v 1, never two opponents.
  const std::vector<Tpairing> pairings = TtournamentPlan::Pairings(TtournamentKind::Benchmark, 2, 3);
  EXPECT_EQ(WarriorsOf(pairings), (Pairs{{0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}}));
  EXPECT_EQ(TtournamentPlan::PairingCount(TtournamentKind::Benchmark, 2, 3), 6);
}

TEST(TournamentPlan, MultiIsOnePairingOfAll) {
  EXPECT_EQ(WarriorsOf(TtournamentPlan::Pairings(TtournamentKind::Multi, 4, 0)), (Pairs{{0, 1, 2, 3}}));
  EXPECT_EQ(TtournamentPlan::PairingCount(TtournamentKind::Multi, 4, 0), 1);
}

TEST(TournamentPlan, ShardsSplitThePairingsWithoutGapOrOverlap) {
  // A multiset keeps duplicates, so a pairing handed out by two shards would show as a count of 2
  // instead of vanishing.
  std::multiset<int64_t> seen;
  for (int32_t shard = 0; shard < 4; ++shard)
    for (const Tpairing& pairing : TtournamentPlan::Pairings(TtournamentKind::RoundRobin, 7, 0, shard, 4)) {
      // A pairing belongs to the shard equal to its index mod the shard count: of 4 shards, shard
      // 1 gets 1, 5, 9, 13 and 17.
      EXPECT_EQ(pairing.Index % 4, shard);
      seen.insert(pairing.Index);
    }
  // 7 warriors make 7 * 6 / 2 = 21 pairings. The size together with a count of 1 for each of 0 ..
  // 20 leaves no room for gaps, repeats or foreign indexes.
  ASSERT_EQ(seen.size(), 21u);
  for (int64_t i = 0; i < 21; ++i) EXPECT_EQ(seen.count(i), 1u) << i;
}

// PairingIndexOf is the inverse of Pairings: first every listed pairing must give its own index
// back, then lists that are no pairing must give -1. The large case at the end has 100000 * 99999
// / 2 = 4999950000 pairings, more than 32 bits can hold, so the arithmetic has to be done in 64
// bits.
TEST(TournamentPlan, PairingIndexOfFindsEveryPairingAndNothingElse) {
  const std::pair<TtournamentKind, std::pair<int32_t, int32_t>> shapes[] = {
      {TtournamentKind::RoundRobin, {2, 0}}, {TtournamentKind::RoundRobin, {9, 0}}, {TtournamentKind::Benchmark, {1, 1}},
      {TtournamentKind::Benchmark, {3, 4}},  {TtournamentKind::Multi, {5, 0}}};
  for (const auto& [kind, counts] : shapes) {
    const auto [entrants, opponents] = counts;
    for (const Tpairing& pairing : TtournamentPlan::Pairings(kind, entrants, opponents))
      EXPECT_EQ(TtournamentPlan::PairingIndexOf(kind, entrants, opponents, pairing.Warriors), pairing.Index)
          << static_cast<int>(kind) << " " << entrants << "+" << opponents;
  }
  // All rows are asked of a plan with 4 entrants, and 2 opponents (4 and 5) for a benchmark. Order
  // matters: {1, 0} is refused although {0, 1} is a pairing, and a multi battle must list all four
  // in ascending order. In the benchmark rows {0, 1} are two entrants, {4, 5} two opponents, and 6
  // is one past the last warrior.
  const std::pair<TtournamentKind, std::vector<int32_t>> strangers[] = {
      {TtournamentKind::RoundRobin, {1, 0}},      {TtournamentKind::RoundRobin, {2, 2}},
      {TtournamentKind::RoundRobin, {0, 4}},      {TtournamentKind::RoundRobin, {-1, 2}},
      {TtournamentKind::RoundRobin, {0, 1, 2}},   {TtournamentKind::RoundRobin, {}},
      {TtournamentKind::Benchmark, {2, 0}},       {TtournamentKind::Benchmark, {0, 1}},
      {TtournamentKind::Benchmark, {0, 6}},       {TtournamentKind::Benchmark, {4, 5}},
      {TtournamentKind::Multi, {0, 1, 3, 2}},
      {TtournamentKind::Multi, {0, 1, 2}}};
  for (const auto& [kind, warriors] : strangers)
    EXPECT_EQ(TtournamentPlan::PairingIndexOf(kind, 4, kind == TtournamentKind::Benchmark ? 2 : 0, warriors), -1)
        << static_cast<int>(kind) << " " << testing::PrintToString(warriors);
  // Indexes of large tournaments are exact: the last pair of 100000 warriors.
  EXPECT_EQ(TtournamentPlan::PairingIndexOf(TtournamentKind::RoundRobin, 100000, 0, {99998, 99999}),
            TtournamentPlan::PairingCount(TtournamentKind::RoundRobin, 100000, 0) - 1);
}

// 3 seeds times 100 indexes must give 300 different values. Merely adding seed and index would
// fail here: the sums run from 0 to 101, only 102 values, with seed 0 index 1 equal to seed 1
// index 0.
TEST(TournamentPlan, PairingSeedsDependOnSeedAndIndex) {
  std::set<uint64_t> seeds;
  for (uint64_t seed : {0ULL, 1ULL, 2ULL})
    for (int64_t index = 0; index < 100; ++index) seeds.insert(TtournamentPlan::PairingSeed(seed, index));
  EXPECT_EQ(seeds.size(), 300u);
  // The seed is a pure function of its two arguments, so asking again gives the same value.
  EXPECT_EQ(TtournamentPlan::PairingSeed(5, 3), TtournamentPlan::PairingSeed(5, 3));
}

TEST(TournamentPlan, ShardTextIsChecked) {
  // Index and Count are compared for good rows only; the zeros in the bad rows are fillers.
  struct Row {
    const char* Text;
    bool Good;
    int32_t Index, Count;
  };
  const Row rows[] = {{"0/1", true, 0, 1}, {"2/3", true, 2, 3},   {"0/0", false, 0, 0}, {"3/2", false, 0, 0},
                      {"2/2", false, 0, 0}, {"-1/2", false, 0, 0}, {"a/b", false, 0, 0}, {"1", false, 0, 0},
                      {"1/", false, 0, 0},  {"/2", false, 0, 0},   {"1/2x", false, 0, 0}, {"", false, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Text);
    // Start values that no good row expects, so a ParseShard that returned true without setting
    // them would be noticed.
    int32_t index = -7, count = -7;
    std::string error;
    EXPECT_EQ(TtournamentPlan::ParseShard(row.Text, index, count, error), row.Good);
    if (row.Good) {
      EXPECT_EQ(index, row.Index);
      EXPECT_EQ(count, row.Count);
    } else {
      // The message has to name the option and stay on one line.
      EXPECT_NE(error.find("--shard"), std::string::npos);
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
}

}  // namespace

namespace {

TEST(TournamentPlan, CursorWalksThePairingsOfEveryShardAsTheListHasThem) {
  struct Tshape {
    TtournamentKind Kind;
    int32_t Entrants, Opponents, ShardCount;
  };
  // Some shapes leave shards empty: 5 warriors make 10 pairings, so shards 10, 11 and 12 of 13 get
  // nothing, and the one multi pairing leaves shard 1 of 2 without any. There Count must be 0 and
  // the first Next must already return false.
  const Tshape shapes[] = {
      {TtournamentKind::RoundRobin, 2, 0, 1}, {TtournamentKind::RoundRobin, 9, 0, 1},
      {TtournamentKind::RoundRobin, 9, 0, 4}, {TtournamentKind::RoundRobin, 5, 0, 13},
      {TtournamentKind::Benchmark, 1, 1, 1},  {TtournamentKind::Benchmark, 4, 3, 5},
      {TtournamentKind::Benchmark, 3, 7, 2},  {TtournamentKind::Multi, 5, 0, 1},
      {TtournamentKind::Multi, 3, 0, 2},
  };
  for (const Tshape& shape : shapes)
    for (int32_t shard = 0; shard < shape.ShardCount; ++shard) {
      SCOPED_TRACE(std::to_string(static_cast<int>(shape.Kind)) + " " + std::to_string(shape.Entrants) + "+" +
                   std::to_string(shape.Opponents) + " shard " + std::to_string(shard) + "/" +
                   std::to_string(shape.ShardCount));
      const std::vector<Tpairing> listed =
          TtournamentPlan::Pairings(shape.Kind, shape.Entrants, shape.Opponents, shard, shape.ShardCount);
      TpairingCursor cursor(shape.Kind, shape.Entrants, shape.Opponents, shard, shape.ShardCount);
      EXPECT_EQ(cursor.Count(), static_cast<int64_t>(listed.size()));
      std::vector<Tpairing> walked;
      for (Tpairing pairing; cursor.Next(pairing);) walked.push_back(pairing);
      ASSERT_EQ(walked.size(), listed.size());
      for (size_t p = 0; p < listed.size(); ++p) {
        EXPECT_EQ(walked[p].Index, listed[p].Index);
        EXPECT_EQ(walked[p].Warriors, listed[p].Warriors);
      }
      Tpairing after;
      // A cursor at its end stays there: a further Next returns false again and does not start
      // over.
      EXPECT_FALSE(cursor.Next(after));
    }
}

// The first two calls use up {0, 1} and {0, 2}, so both cursors stand before {0, 3}, index 2. The
// copy moves first; that the original then still gives index 2 shows that they share no position.
TEST(TournamentPlan, CursorCopyGoesOnFromWhereTheOriginalIs) {
  TpairingCursor cursor(TtournamentKind::RoundRobin, 4, 0);
  Tpairing pairing;
  ASSERT_TRUE(cursor.Next(pairing) && cursor.Next(pairing));
  TpairingCursor copy = cursor;
  ASSERT_TRUE(copy.Next(pairing));
  EXPECT_EQ(pairing.Warriors, (std::vector<int32_t>{0, 3}));
  ASSERT_TRUE(cursor.Next(pairing));
  EXPECT_EQ(pairing.Index, 2);
}

}  // namespace
