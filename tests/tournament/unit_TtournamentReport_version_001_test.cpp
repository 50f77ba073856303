/*
 * Checks how a tournament result is written as text, CSV and JSON, read back, and put together
 * from the parts that shards produce. Most tests start from one of two small results built by
 * hand, a round robin and a benchmark, whose points can be added up on paper and compared with the
 * expected tables. The JSON tests go round in a circle: a result is written, read or merged, and
 * written again, and the two texts must be equal. The last tests spoil parts or documents and
 * expect a refusal with a one-line message.
 */
#include "tournament/unit_TtournamentReport_version_001.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "tournament/unit_TtournamentPartReader_version_001.h"

namespace {

// Three warriors, a round robin of two rounds per pairing.
TtournamentResult SmallResult() {
  // Only MaxRounds is set; the settings line in the text test shows the defaults for everything
  // else.
  TsimulatorSettings settings;
  settings.MaxRounds = 2;
  TtournamentResult result;
  // The largest 64-bit value, which any detour through a signed or floating-point number would
  // change.
  result.Seed = 18446744073709551615ULL;
  result.Settings = TbattleSettingsDescription::Describe(settings);
  // The second name holds a comma and quotes, the characters that CSV has to escape.
  for (const char* name : {"Imp", "Dwarf, the \"second\"", "Sleeper"}) {
    TtournamentWarrior warrior;
    warrior.Name = name;
    warrior.File = std::string(name) + ".load";
    // The number of warriors added so far goes into the hash, so the three hashes differ.
    warrior.Hash = "00000000000000" + std::to_string(result.Warriors.size()) + "f";
    warrior.Length = 1;
    result.Warriors.push_back(warrior);
  }
  result.PairingCount = 3;
  // Three points for a win and one for a tie. Each counter gets its own value (detailed + k), so
  // swapped counters would show up. DetailedScore is simply set and does not follow from the
  // counters, which matters to tests that read the JSON back.
  auto side = [](int32_t wins, int32_t losses, int32_t ties, int32_t detailed) {
    TpairingSide s;
    s.Points = 3 * wins + ties;
    s.Wins = wins;
    s.Losses = losses;
    s.Ties = ties;
    for (size_t k = 0; k < s.Counters.size(); ++k) s.Counters[k] = detailed + static_cast<int32_t>(k);
    s.DetailedScore = detailed;
    return s;
  };
  // Over its two pairings Imp gets 1 + 2 = 3 points, Dwarf 4 + 6 = 10 and Sleeper 2 + 0 = 2, so
  // the standings differ from the order in which the warriors were added.
  result.Pairings = {{0, {0, 1}, 2, {side(0, 1, 1, 10), side(1, 0, 1, 20)}, 0},
                     {1, {0, 2}, 2, {side(0, 0, 2, 30), side(0, 0, 2, 1)}, 0},
                     {2, {1, 2}, 2, {side(2, 0, 0, 40), side(0, 2, 0, 1)}, 0}};
  // Only pairing 1 gets a core map, so the documents here also cover pairings without one. Each
  // layer has 1000 bytes, which is 8000 bits, as many as the core has cells.
  TcoreMap map;
  map.Pairing = 1;
  map.CoreSize = 8000;
  map.Sides.resize(2);
  for (auto& layers : map.Sides)
    for (auto& layer : layers) layer.assign(1000, 0xa5);
  result.CoreMaps.push_back(map);
  return result;
}

TEST(TournamentReport, TextShowsHeaderAndStandingsSortedByPoints) {
  TtournamentResult result = SmallResult();
  // The hill score is points per round times 100: Dwarf has 10 points in 4 rounds, so 250.00, and
  // Imp 3 in 4, so 75.00. The detailed scores are sums over the pairings, as 20 + 40 = 60 for
  // Dwarf.
  EXPECT_EQ(TtournamentReport::Text(result),
            "round robin of 3 warriors: 3 pairings of 2 rounds\n"
            "settings: pspace-enabled 1, core-size 8000, pspace-size 500, max-warrior-size 100, max-warriors 0, "
            "max-processes 8000, max-cycles 80000, max-rounds 2, min-distance 100, battle-type duel, scoring wins-ties\n"
            "seed: 18446744073709551615\n"
            "\n"
            "rank  name                 points  wins  losses  ties  rounds  hill score  detailed score\n"
            "   1  Dwarf, the \"second\"      10     3       0     1       4      250.00              60\n"
            "   2  Imp                       3     0       1     3       4       75.00              40\n"
            "   3  Sleeper                   2     0       2     2       4       50.00               2\n");
  result.Partial = true;
  // Leaves two pairings while PairingCount stays at 3; the text must report both numbers.
  result.Pairings.pop_back();
  EXPECT_NE(TtournamentReport::Text(result).find("\npartial: 2 of 3 pairings played (interrupted)\n"), std::string::npos);
}

TEST(TournamentReport, CsvQuotesNamesAndMarksPartialResults) {
  TtournamentResult result = SmallResult();
  result.Partial = true;
  // A name with a comma or quotes is put in quotes and its own quotes are doubled, while plain
  // names stay bare. The last column is 1 in every row because the whole result is partial.
  EXPECT_EQ(TtournamentReport::StandingsCsv(result),
            "rank,name,points,wins,losses,ties,rounds,hill_score,detailed_score,partial\n"
            "1,\"Dwarf, the \"\"second\"\"\",10,3,0,1,4,250.00,60,1\n"
            "2,Imp,3,0,1,3,4,75.00,40,1\n"
            "3,Sleeper,2,0,2,2,4,50.00,2,1\n");
  // One row per pairing, with the same group of columns for each side in the order of its
  // warriors. The partial mark appears in the standings only.
  EXPECT_EQ(TtournamentReport::PairingsCsv(result),
            "index,rounds,name_1,points_1,wins_1,losses_1,ties_1,detailed_score_1,"
            "name_2,points_2,wins_2,losses_2,ties_2,detailed_score_2\n"
            "0,2,Imp,1,0,1,1,10,\"Dwarf, the \"\"second\"\"\",4,1,0,1,20\n"
            "1,2,Imp,2,0,0,2,30,Sleeper,2,0,0,2,1\n"
            "2,2,\"Dwarf, the \"\"second\"\"\",6,2,0,0,40,Sleeper,0,0,2,0,1\n");
}

// One entrant, Pebble, against three opponents, two rounds per pairing:
// Pebble 5 points, the opponents 1, 6 and 4 against it.
TtournamentResult PebbleBenchmark() {
  TsimulatorSettings settings;
  settings.MaxRounds = 2;
  TtournamentResult result;
  result.Kind = TtournamentKind::Benchmark;
  result.Seed = 7;
  result.Settings = TbattleSettingsDescription::Describe(settings);
  for (const char* name : {"Pebble", "Rock", "Paper", "Scissors"}) {
    TtournamentWarrior warrior;
    warrior.Name = name;
    // The list is still empty for the first name, so Pebble alone becomes an entrant and the other
    // three opponents.
    warrior.Role = result.Warriors.empty() ? TwarriorRole::Entrant : TwarriorRole::Opponent;
    warrior.Hash = "000000000000000" + std::to_string(result.Warriors.size());
    warrior.Length = 1;
    result.Warriors.push_back(warrior);
  }
  result.PairingCount = 3;
  auto side = [](int32_t wins, int32_t losses, int32_t ties) {
    TpairingSide s;
    s.Points = 3 * wins + ties;
    s.Wins = wins;
    s.Losses = losses;
    s.Ties = ties;
    return s;
  };
  // Pebble is warrior 0 and the first side of every pairing. A win and a tie against Rock give 4
  // points, two losses to Paper 0, and a loss and a tie against Scissors 1.
  result.Pairings = {{0, {0, 1}, 2, {side(1, 0, 1), side(0, 1, 1)}, 0},
                     {1, {0, 2}, 2, {side(0, 2, 0), side(2, 0, 0)}, 0},
                     {2, {0, 3}, 2, {side(0, 1, 1), side(1, 0, 1)}, 0}};
  return result;
}

TEST(TournamentReport, ABenchmarkRanksItsEntrantsAndListsTheOpponentsApart) {
  const TtournamentResult result = PebbleBenchmark();
  const std::vector<TstandingRow> standings = ComputeStandings(result);
  ASSERT_EQ(standings.size(), 1u);
  EXPECT_EQ(standings[0].Warrior, 0);
  EXPECT_EQ(standings[0].Rank, 1);
  EXPECT_EQ(standings[0].Points, 5);
  std::vector<int32_t> opponents;
  // The opponents come sorted by the points they made against the entrants: Paper (2) with 6,
  // Scissors (3) with 4 and Rock (1) with 1.
  for (const TstandingRow& row : ComputeOpponentResults(result)) opponents.push_back(row.Warrior);
  EXPECT_EQ(opponents, (std::vector<int32_t>{2, 3, 1}));
  // In a round robin there are no opponents, so the second table is empty.
  EXPECT_TRUE(ComputeOpponentResults(SmallResult()).empty());

  const std::string text = TtournamentReport::Text(result);
  // Finds both tables as one block, so their order and the blank line between them count too.
  // Pebble played 6 rounds, each opponent only 2, hence 5 / 6 * 100 = 83.33 against Paper's 6 / 2
  // * 100 = 300.00.
  EXPECT_NE(text.find("\n"
                      "rank  name      points  wins  losses  ties  rounds  hill score  detailed score\n"
                      "   1  Pebble         5     1       3     2       6       83.33               0\n"
                      "\n"
                      "opponents against the entrants:\n"
                      "rank  name      points  wins  losses  ties  rounds  hill score  detailed score\n"
                      "   1  Paper          6     2       0     0       2      300.00               0\n"
                      "   2  Scissors       4     1       0     1       2      200.00               0\n"
                      "   3  Rock           1     0       1     1       2       50.00               0\n"),
            std::string::npos)
      << text;
  // A benchmark adds the role column, which the round robin's CSV lacks. It is needed to tell the
  // rows apart, because the opponents' ranks start again at 1.
  EXPECT_EQ(TtournamentReport::StandingsCsv(result),
            "rank,name,points,wins,losses,ties,rounds,hill_score,detailed_score,partial,role\n"
            "1,Pebble,5,1,3,2,6,83.33,0,0,entrant\n"
            "1,Paper,6,2,0,0,2,300.00,0,0,opponent\n"
            "2,Scissors,4,1,0,1,2,200.00,0,0,opponent\n"
            "3,Rock,1,0,1,1,2,50.00,0,0,opponent\n");

  const nlohmann::json document = nlohmann::json::parse(TtournamentReport::Json(result));
  ASSERT_EQ(document["standings"].size(), 1u);
  EXPECT_EQ(document["standings"][0]["name"], "Pebble");
  // The JSON keeps the full quotient; rounding to two decimals happens only in the text and the
  // CSV.
  EXPECT_EQ(document["standings"][0]["hill_score"].get<double>(), 500.0 / 6);
  ASSERT_EQ(document["opponent_results"].size(), 3u);
  EXPECT_EQ(document["opponent_results"][0]["name"], "Paper");
  EXPECT_EQ(document["opponent_results"][0]["rank"], 1);
  EXPECT_EQ(document["opponent_results"][2]["warrior"], 1);
  // For a round robin the key is left out altogether, not written as an empty list.
  EXPECT_FALSE(nlohmann::json::parse(TtournamentReport::Json(SmallResult())).contains("opponent_results"));
  // Read back, the document gives both tables as written.
  const TtournamentDocument read = TtournamentPartReader::ReadDocument(document, TdocumentMode::Lenient);
  EXPECT_EQ(read.Standings.size(), 1u);
  ASSERT_EQ(read.OpponentResults.size(), 3u);
  EXPECT_EQ(read.OpponentResults[1].Warrior, 3);
}

TEST(TournamentReport, JsonReadsBackToTheSameDocument) {
  TtournamentResult result = SmallResult();
  result.ShardIndex = 1;
  result.ShardCount = 2;
  // The index has to fit the shard: 1 % 2 == 1.
  result.Pairings = {result.Pairings[1]};  // shard 1/2's only pairing, the one with the core map
  // The detailed scores its counters give, as a part must hold them.
  for (TpairingSide& side : result.Pairings[0].Sides) {
    // Replaces the hand-set score of SmallResult by the sum of each counter times its weight.
    side.DetailedScore = 0;
    for (size_t k = 0; k < side.Counters.size(); ++k) side.DetailedScore += side.Counters[k] * StatisticsCounterWeights[k];
  }
  const std::string json = TtournamentReport::Json(result);
  // The seed is written as a string, since many JSON readers hold numbers as doubles, which are
  // exact only up to 2^53.
  EXPECT_NE(json.find("\"seed\": \"18446744073709551615\""), std::string::npos);
  const TtournamentResult back = TtournamentReport::ReadJson(json, "part.json");
  // Comparing the two texts covers every field the document holds, without an equality operator
  // for the result type.
  EXPECT_EQ(TtournamentReport::Json(back), json);
  EXPECT_EQ(back.CoreMaps.at(0).Sides.at(1).at(4), std::vector<uint8_t>(1000, 0xa5));
}

// Splits SmallResult's pairings into parts by index mod `count`.
std::vector<std::pair<std::string, TtournamentResult>> Parts(int count) {
  // Parts(2) gives part0.json with pairings 0 and 2, and part1.json with pairing 1 and the only
  // core map. PairingCount stays 3 in each part, as it counts the whole tournament; Merge needs it
  // to notice gaps.
  std::vector<std::pair<std::string, TtournamentResult>> parts;
  for (int i = 0; i < count; ++i) {
    TtournamentResult part = SmallResult();
    part.ShardIndex = i;
    part.ShardCount = count;
    part.Pairings.clear();
    part.CoreMaps.clear();
    for (const TpairingResult& pairing : SmallResult().Pairings)
      if (pairing.Index % count == i) part.Pairings.push_back(pairing);
    for (const TcoreMap& map : SmallResult().CoreMaps)
      if (map.Pairing % count == i) part.CoreMaps.push_back(map);
    parts.emplace_back("part" + std::to_string(i) + ".json", part);
  }
  return parts;
}

TEST(TournamentReport, MergedPartsGiveTheWholeDocument) {
  auto parts = Parts(2);
  // Merge must not depend on the order in which the parts are given: the result has to come out in
  // pairing order all the same.
  std::swap(parts[0], parts[1]);
  EXPECT_EQ(TtournamentReport::Json(TtournamentReport::Merge(parts)), TtournamentReport::Json(SmallResult()));
}

TEST(TournamentReport, PartsThatDoNotMakeOneTournamentAreRefused) {
  struct Row {
    const char* Label;
    // Changes a good pair of parts in one respect, so that the message can be traced to that
    // change alone.
    void (*Spoil)(std::vector<std::pair<std::string, TtournamentResult>>&);
    const char* Message;
  };
  // The "missing" row drops part 1 and with it pairing 1, leaving 2 of 3. The "doubled" row adds
  // part 0 again under another name, so that the message can name both files. In the later rows
  // part 1 is the one that departs from part 0, and most of their messages start with its name.
  const Row rows[] = {
      {"missing", [](auto& parts) { parts.pop_back(); }, "pairing 1 is missing: the parts hold 2 of 3 pairings"},
      {"doubled", [](auto& parts) { parts.push_back(parts[0]); parts.back().first = "again.json"; },
       "pairing 0 appears twice (in part0.json and again.json)"},
      {"seed", [](auto& parts) { parts[1].second.Seed = 3; }, "part1.json: the seed differs from part0.json's"},
      {"settings", [](auto& parts) { parts[1].second.Settings[1].Number = 800; }, "part1.json: the settings differ"},
      {"warrior", [](auto& parts) { parts[1].second.Warriors[2].Hash = "ffffffffffffffff"; },
       "part1.json: warrior 2 (Sleeper) differs"},
      {"kind", [](auto& parts) { parts[1].second.Kind = TtournamentKind::Multi; }, "part1.json: the kind differs"},
      {"statistics", [](auto& parts) { parts[1].second.Statistics = false; },
       "part1.json: the statistics kept differ"},
      {"partial", [](auto& parts) { parts[1].second.Partial = true; }, "part1.json: is partial"},
      {"foreign", [](auto& parts) { parts[1].second.Pairings[0].Index = 9; }, "pairing 9 is not one of"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    // Built anew for each row, because Spoil changes the parts in place.
    auto parts = Parts(2);
    row.Spoil(parts);
    try {
      TtournamentReport::Merge(parts);
      ADD_FAILURE() << "merged";
    } catch (const EtournamentPartError& e) {
      // The row gives only a piece of the message, so a search is enough here; the text may say
      // more around it.
      EXPECT_NE(std::string(e.what()).find(row.Message), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
}

TEST(TournamentReport, ADocumentThatIsNotAPartIsRefusedInOneLine) {
  // From nothing at all through broken JSON and a wrong top-level type to objects that have the
  // right tool name but none of the other contents.
  for (const char* text : {"", "{", "[]", "{\"tool\": \"other\"}", "{\"tool\": \"velderan-tournament\", \"format\": 1}",
                           "{\"tool\": \"velderan-tournament\", \"format\": 2}"}) {
    try {
      TtournamentReport::ReadJson(text, "x.json");
      ADD_FAILURE() << "read " << text;
    } catch (const EtournamentPartError& e) {
      // rfind with start 0 can match only at the very beginning, so the message must open with the
      // file's name.
      EXPECT_EQ(std::string(e.what()).rfind("x.json: ", 0), 0u) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << e.what();
    }
  }
}

}  // namespace
