/*
 * Checks that pairings streamed one at a time through TpairingOutputs give the same JSON, CSV and
 * text, byte for byte, as TtournamentReport writes from a result that lists them. Played makes up
 * a result, WriteListed writes it directly, and WriteStreamed takes its pairings out, adds them in
 * a chosen arrival order and assembles the same four outputs. ExpectSame then compares the two
 * sets. The orders cover permutations, long delays, an empty run, a stopped run and a shard.
 */
#include "tournament/unit_TpairingOutputs_version_001.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"

namespace {

// A round robin of `warriors` warriors (the first four named, the others
// numbered) whose pairings `indexes` were played (two rounds each), with
// statistics or without.
TtournamentResult Played(const std::vector<int64_t>& indexes, bool statistics, int32_t warriors = 4) {
  TsimulatorSettings settings;
  settings.MaxRounds = 2;
  TtournamentResult result;
  result.Seed = 99;
  result.Settings = TbattleSettingsDescription::Describe(settings);
  result.Statistics = statistics;
  // The comma and the quotes in the second name have to be escaped in CSV, and the quotes in JSON
  // too.
  const char* const names[] = {"Imp", "Dwarf, \"big\"", "Sleeper", "Paper"};
  for (int32_t w = 0; w < warriors; ++w) {
    TtournamentWarrior warrior;
    warrior.Name = w < 4 ? std::string(names[w]) : std::string("W").append(std::to_string(w));
    warrior.File = warrior.Name;
    warrior.File.append(".load");
    warrior.Hash = "0123456789abcdef";
    warrior.Length = 3;
    result.Warriors.push_back(warrior);
  }
  result.PairingCount = TtournamentPlan::PairingCount(TtournamentKind::RoundRobin, warriors, 0);
  const std::vector<Tpairing> plan = TtournamentPlan::Pairings(TtournamentKind::RoundRobin, warriors, 0);
  for (const int64_t index : indexes) {
    TpairingResult pairing;
    pairing.Index = index;
    // An index must be below the plan's length, which is 4 * 3 / 2 = 6 for four warriors.
    pairing.Warriors = plan[static_cast<size_t>(index)].Warriors;
    pairing.Rounds = 2;
    for (int32_t s = 0; s < 2; ++s) {
      TpairingSide side;
      // Made-up but repeatable scores: at index 0, side 0 gets a win and a tie, so 4 points, and
      // side 1 a loss and a tie, so 1 point. The sides need not agree with each other.
      side.Wins = static_cast<int32_t>((index + s) % 3 == 0);
      side.Losses = static_cast<int32_t>((index + s) % 3 == 1);
      side.Ties = 2 - side.Wins - side.Losses;
      side.Points = 3 * side.Wins + side.Ties;
      if (statistics) {
        for (size_t k = 0; k < side.Counters.size(); ++k) side.Counters[k] = static_cast<int32_t>(index * 7 + k + s);
        side.DetailedScore = static_cast<int32_t>(index * 11 - s);
      }
      pairing.Sides.push_back(side);
    }
    result.Pairings.push_back(pairing);
  }
  return result;
}

struct Twritten {
  std::string Json, PairingsCsv, Text, StandingsCsv;
};

Twritten WriteListed(const TtournamentResult& result) {
  return {TtournamentReport::Json(result), TtournamentReport::PairingsCsv(result), TtournamentReport::Text(result),
          TtournamentReport::StandingsCsv(result)};
}

// The same outputs from the pairings handed to TpairingOutputs in the
// order `arrival`, the result keeping none of them.
Twritten WriteStreamed(TtournamentResult result, const std::vector<size_t>& arrival, int32_t shardIndex = 0,
                       int32_t shardCount = 1) {
  // result is this function's own copy, so emptying it leaves the caller's listed result whole.
  std::vector<TpairingResult> pairings = std::move(result.Pairings);
  result.Pairings.clear();
  TpairingOutputs outputs(result, shardIndex, shardCount, true, true);
  // p is a position in the list, not a pairing's index: with pairings 1, 3 and 5 listed, the
  // arrival 2, 0, 1 adds 5, 1 and 3.
  for (const size_t p : arrival) outputs.Add(pairings[p]);
  outputs.Finish();
  EXPECT_EQ(outputs.Count(), static_cast<int64_t>(arrival.size()));
  // result lists no pairings any more, so this count has to reach it through outputs, which was
  // built on it.
  EXPECT_EQ(PlayedPairings(result), static_cast<int64_t>(arrival.size()));
  Twritten written;
  const TtournamentReport::TjsonFrame frame = TtournamentReport::JsonFrame(result);
  written.Json = frame.Head();
  outputs.JsonPairings([&](std::string_view piece) { written.Json.append(piece); });
  written.Json += frame.Tail();
  written.PairingsCsv = TtournamentReport::PairingsCsvHeader(result);
  outputs.CsvRows([&](std::string_view piece) { written.PairingsCsv.append(piece); });
  written.Text = TtournamentReport::Text(result);
  written.StandingsCsv = TtournamentReport::StandingsCsv(result);
  return written;
}

void ExpectSame(const Twritten& streamed, const Twritten& listed) {
  EXPECT_EQ(streamed.Json, listed.Json);
  EXPECT_EQ(streamed.PairingsCsv, listed.PairingsCsv);
  EXPECT_EQ(streamed.Text, listed.Text);
  EXPECT_EQ(streamed.StandingsCsv, listed.StandingsCsv);
}

TEST(PairingOutputs, PairingsInAnyOrderWriteTheBytesOfTheListedResult) {
  for (const bool statistics : {true, false}) {
    const TtournamentResult result = Played({0, 1, 2, 3, 4, 5}, statistics);
    const Twritten listed = WriteListed(result);
    std::vector<size_t> arrival = {0, 1, 2, 3, 4, 5};
    // next_permutation reaches all 720 orders because arrival starts sorted, and returns false
    // after the last.
    do {
      SCOPED_TRACE(testing::PrintToString(arrival) + (statistics ? " with statistics" : " without"));
      ExpectSame(WriteStreamed(result, arrival), listed);
    } while (std::next_permutation(arrival.begin(), arrival.end()));
  }
}

TEST(PairingOutputs, MorePairingsThanABatchInAShuffledOrderWriteAsListed) {
  // 100 warriors: 4950 pairings, more than one batch of text.
  std::vector<int64_t> all(4950);
  for (size_t p = 0; p < all.size(); ++p) all[p] = static_cast<int64_t>(p);
  // With no more pairings than a batch holds, the test would pass without crossing a batch's end.
  ASSERT_GT(all.size(), TpairingOutputs::kBatch);
  const TtournamentResult result = Played(all, true, 100);
  // The swaps below do not overlap: p is a multiple of 7 and p + 300 is not (300 = 42 * 7 + 6), so
  // a swapped pairing moves by exactly 300 places. Pairing 300 arrives first and pairing 0 at
  // place 300.
  std::vector<size_t> arrival(all.size());
  for (size_t p = 0; p < arrival.size(); ++p) arrival[p] = p;
  // Late ones by a few hundred places, some across the batch's end.
  for (size_t p = 0; p + 300 < arrival.size(); p += 7) std::swap(arrival[p], arrival[p + 300]);
  ExpectSame(WriteStreamed(result, arrival), WriteListed(result));
}

TEST(PairingOutputs, NothingPlayedAndAStoppedRunWriteAsListed) {
  // Nothing: empty sums, an empty "pairings" array, a header row only.
  ExpectSame(WriteStreamed(Played({}, true), {}), WriteListed(Played({}, true)));
  // Stopped with pairing 1 missing: 2, 4 and 0 came, and are written in
  // index order at the end.
  TtournamentResult stopped = Played({0, 2, 4}, true);
  stopped.Partial = true;
  ExpectSame(WriteStreamed(stopped, {1, 2, 0}), WriteListed(stopped));
}

TEST(PairingOutputs, AShardsPairingsAreOrderedByTheirPlaceInTheShard) {
  // Shard 1 of 2 plays pairings 1, 3 and 5.
  TtournamentResult part = Played({1, 3, 5}, true);
  // A pairing's place in this shard is (index - 1) / 2, so 1, 3 and 5 take places 0, 1 and 2.
  part.ShardIndex = 1;
  part.ShardCount = 2;
  ExpectSame(WriteStreamed(part, {2, 0, 1}, 1, 2), WriteListed(part));
}

}  // namespace
