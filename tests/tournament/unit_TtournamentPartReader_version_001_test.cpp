/*
 * Builds a small finished tournament, writes it as JSON with TtournamentReport, damages the parsed
 * document and checks what TtournamentPartReader makes of it. The undamaged document must satisfy
 * every rule of the strict reader, so that a refusal comes from the damage alone. Strict reading
 * either gives a result or throws EtournamentPartError with the path of the fault; lenient reading
 * drops what does not hold and keeps the rest. Documents are edited as ordered_json because the
 * order of members decides which of two faults is named.
 */
#include "tournament/unit_TtournamentPartReader_version_001.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"

namespace {

using Tjson = nlohmann::ordered_json;

// A finished tournament of `kind` between `entrants` and `opponents`, two
// rounds per pairing, with odd settings, counts past 32 bits, points and
// detailed scores as the rules give them, and a core map of its first
// pairing.
TtournamentResult Finished(TtournamentKind kind, int32_t entrants, int32_t opponents = 0) {
  // Each of the eleven settings gets a value of its own choosing, so that a setting lost or
  // swapped on the way through the JSON shows up when the result is written again.
  TsimulatorSettings settings;
  settings.PSpaceEnabled = 0;
  settings.CoreSize = 84;
  settings.PSpaceSize = 7;
  settings.MaxWarriorSize = 9;
  // A negative value here is read back as it is, unlike max_rounds, which the strict reader
  // refuses below zero.
  settings.MaxWarriors = -3;
  settings.MaxProcesses = 11;
  settings.MaxCycles = 2000000123;
  settings.MaxRounds = 2;
  settings.MinDistance = 5;
  // The battle type has to go with the kind: a multi battle marked as a duel is refused, as a row
  // further down shows.
  settings.BattleType = kind == TtournamentKind::Multi ? 1 : 0;
  settings.ScoringType = 2;
  TtournamentResult result;
  result.Kind = kind;
  result.Seed = 5;
  result.Settings = TbattleSettingsDescription::Describe(settings);
  // Entrants are numbered first and opponents after them, the order the reader demands of a
  // benchmark. With opponents left at 0 every warrior is an entrant, as a round robin requires.
  for (int32_t w = 0; w < entrants + opponents; ++w) {
    TtournamentWarrior warrior;
    warrior.Name = "W";
    warrior.Name += std::to_string(w);  // (one expression trips g++ 12's -Wrestrict)
    warrior.File = warrior.Name + ".red";
    // Fifteen fixed characters and one digit make the 16 hexadecimal digits a hash must have; the
    // remainder keeps it to one digit for any number of warriors.
    warrior.Hash = "0123456789abcde" + std::to_string(w % 10);
    warrior.Length = w;
    warrior.Role = w < entrants ? TwarriorRole::Entrant : TwarriorRole::Opponent;
    result.Warriors.push_back(warrior);
  }
  result.PairingCount = TtournamentPlan::PairingCount(kind, entrants, opponents);
  // The plan supplies index and warrior order, which the reader compares with its own: a multi
  // pairing listed as 0, 2, 1 is refused.
  for (const Tpairing& planned : TtournamentPlan::Pairings(kind, entrants, opponents)) {
    TpairingResult pairing;
    pairing.Index = planned.Index;
    pairing.Warriors = planned.Warriors;
    // Must equal max_rounds above, or the reader refuses the pairing.
    pairing.Rounds = 2;
    for (size_t s = 0; s < planned.Warriors.size(); ++s) {
      TpairingSide side;
      // Side 0 wins one round, which the others lose, and all sides tie the second. Each side's
      // wins, losses and ties thus add up to the 2 rounds, and the tie is shared.
      side.Wins = s == 0 ? 1 : 0;
      side.Losses = 1 - side.Wins;
      side.Ties = 1;
      // The survivors rule: n * n - 1 for a win, (n * n - 1) / n for a tie
      // of all n.
      const int32_t n = static_cast<int32_t>(planned.Warriors.size());
      // The division drops the remainder. Two warriors: 3 for a win and 3 / 2 = 1 for a tie, so
      // side 0 has 4 points and side 1 has 1. Three warriors: 8 for a win and 8 / 3 = 2 for a tie,
      // so 10 for side 0 and 2 for the others.
      side.Points = (n * n - 1) * side.Wins + (n * n - 1) / n * side.Ties;
      // The value is 12884901888, and int64_t has to be widened before the shift, since shifting a
      // 32-bit int by 32 is undefined.
      side.Counters[16] = int64_t{3} << 32;  // 64-bit counts read back whole
      // The other counters are left alone, so this single product is the whole score: 51539607552,
      // the figure the detailed score row expects in its message.
      side.DetailedScore = side.Counters[16] * StatisticsCounterWeights[16];
      pairing.Sides.push_back(side);
    }
    result.Pairings.push_back(pairing);
  }
  // The map's pairing is left at its default, which is pairing 0, the one whose warriors size the
  // sides below. The 84 cells at one bit each need 10.5 bytes, rounded up to 11 for a layer, and
  // the reader insists on that length.
  TcoreMap map;
  map.CoreSize = 84;
  map.Sides.resize(result.Pairings[0].Warriors.size());
  for (auto& layers : map.Sides)
    for (auto& layer : layers) layer.assign(11, 0x5a);
  result.CoreMaps.push_back(map);
  return result;
}

// The message of reading `text`, or "read" when it is read.
std::string Refusal(const std::string& text) {
  // Only the reader's own error is turned into text. Any other exception leaves the function and
  // fails the test, so a message compared here is known to be a deliberate refusal.
  try {
    TtournamentPartReader::Read(text, "x.json");
    return "read";
  } catch (const EtournamentPartError& e) {
    return e.what();
  }
}

// Pairing 0's second side loses the round it tied: the first side ties it
// alone.
void TieOfOneSide(Tjson& d) {
  // Losses and points are changed along with the tie, so that the side still adds up to 2 rounds
  // and its points still match its outcomes. Only the check across the sides can then object.
  Tjson& side = d["pairings"][0]["sides"][1];
  side["ties"] = 0;
  side["losses"] = 2;
  side["points"] = 0;
}

TEST(TournamentPartReader, EveryKindAndSettingReadsBackAsWritten) {
  // Between them these cover 6 pairings of two entrants, 2 * 3 = 6 pairings of an entrant with an
  // opponent, and a single pairing of five sides.
  for (const TtournamentResult& result : {Finished(TtournamentKind::RoundRobin, 4), Finished(TtournamentKind::Benchmark, 2, 3),
                                          Finished(TtournamentKind::Multi, 5)}) {
    const std::string json = TtournamentReport::Json(result);
    const TtournamentResult back = TtournamentPartReader::Read(json, "x.json");
    // Comparing the rewritten text covers each member the report writes without naming it here.
    // The map layer is also checked directly, as bytes.
    EXPECT_EQ(TtournamentReport::Json(back), json);
    EXPECT_EQ(back.CoreMaps.at(0).Sides.back()[4], std::vector<uint8_t>(11, 0x5a));
  }
}

TEST(TournamentPartReader, UnknownKeysAreIgnoredAndNestingUpToTheLimitIsRead) {
  // The extra value sits inside a pairing and a second unknown key inside the settings, so
  // ignoring is tested below the top level. It must itself be valid JSON, as it is parsed before
  // it is inserted.
  const auto withExtra = [](const std::string& extra) {
    Tjson document = Tjson::parse(TtournamentReport::Json(Finished(TtournamentKind::RoundRobin, 3)));
    document["pairings"][1]["comment"] = Tjson::parse(extra);
    document["settings"]["future_setting"] = 3;
    return document.dump();
  };
  // The document is an object, its pairings an array of objects: 3 levels.
  const int limit = TtournamentPartReader::kMaxDepth - 3;
  // The limit is 64, so 61 brackets inside the three outer levels reach it exactly and are read,
  // while one more is refused.
  EXPECT_EQ(Refusal(withExtra(std::string(limit, '[') + std::string(limit, ']'))), "read");
  EXPECT_EQ(Refusal(withExtra(std::string(limit + 1, '[') + std::string(limit + 1, ']'))),
            "x.json: not a part file (arrays and objects nested more than 64 deep)");
  // Brackets inside strings are text.
  EXPECT_EQ(Refusal(withExtra("\"" + std::string(1000, '[') + "\\\"{{\"")), "read");
}

TEST(TournamentPartReader, DocumentsThatDoNotHoldTogetherAreRefused) {
  // Make and Spoil are plain function pointers, so the lambdas in the table must capture nothing.
  struct Row {
    const char* Label;
    TtournamentResult (*Make)();
    void (*Spoil)(Tjson&);
    const char* Message;
  };
  const auto roundRobin = [] { return Finished(TtournamentKind::RoundRobin, 4); };
  const auto benchmark = [] { return Finished(TtournamentKind::Benchmark, 2, 2); };
  const auto multi = [] { return Finished(TtournamentKind::Multi, 3); };
  // Most rows break one rule and leave the rest intact. Some numbers are worked out: a tie in a
  // multi battle of 3 is worth 8 / 3 = 2 when all share it and 8 / 2 = 4 when two do, hence "from
  // 2 to 4". The seed 18446744073709551616 is one past the largest 64-bit value. The short core
  // map text has the right 16 characters, but its two padding signs leave 10 bytes instead of 11.
  const Row rows[] = {
      {"opponent in a round robin", roundRobin, [](Tjson& d) { d["warriors"][3]["role"] = "opponent"; },
       "x.json: warriors[3].role: an opponent in a round robin, which has entrants only"},
      {"entrant after an opponent", benchmark, [](Tjson& d) { d["warriors"][3]["role"] = "entrant"; },
       "x.json: warriors[3].role: an entrant after an opponent: a benchmark lists its entrants first"},
      {"benchmark without opponents", benchmark,
       [](Tjson& d) { d["warriors"][2]["role"] = d["warriors"][3]["role"] = "entrant"; },
       "x.json: warriors: a benchmark needs an entrant and an opponent, found 4 and 0"},
      {"one warrior", multi, [](Tjson& d) { d["warriors"].erase(1); d["warriors"].erase(1); },
       "x.json: warriors: a multi battle needs at least two warriors, found 1"},
      {"battle type of another kind", multi, [](Tjson& d) { d["settings"]["battle_type"] = "duel"; },
       "x.json: settings.battle_type: \"duel\" does not go with a multi battle"},
      {"unknown scoring", roundRobin, [](Tjson& d) { d["settings"]["scoring"] = "style"; },
       "x.json: settings.scoring: expected wins, wins-ties or survivors, found \"style\""},
      {"missing setting", roundRobin, [](Tjson& d) { d["settings"].erase("max_cycles"); },
       "x.json: settings.max_cycles: missing"},
      {"negative rounds", roundRobin, [](Tjson& d) { d["settings"]["max_rounds"] = -1; },
       "x.json: settings: --max-rounds: must not be negative"},
      {"multi pairing short of a side", multi, [](Tjson& d) { d["pairings"][0]["sides"].erase(2); },
       "x.json: pairings[0].sides: expected an array of 3 sides, one per warrior, found an array of 2 entries"},
      {"multi pairing in another order", multi, [](Tjson& d) { d["pairings"][0]["warriors"] = {0, 2, 1}; },
       "x.json: pairings[0].warriors: not the warriors of pairing 0 in battle order"},
      {"warrior index past the list", benchmark, [](Tjson& d) { d["pairings"][0]["warriors"][1] = 4; },
       "x.json: pairings[0].warriors[1]: expected a whole number from 0 to 3, found 4"},
      {"other counters", roundRobin, [](Tjson& d) { d["counter_names"][16] = "Luck"; },
       "x.json: counter_names[16]: expected \"EnemyPositionsDecisions\", found \"Luck\""},
      {"second core map", roundRobin, [](Tjson& d) { d["core_maps"].push_back(d["core_maps"][0]); },
       "x.json: core_maps[1].pairing: pairing 0 already has the core map of core_maps[0]"},
      {"core map short of a side", roundRobin, [](Tjson& d) { d["core_maps"][0]["sides"].erase(1); },
       "x.json: core_maps[0].sides: expected an array of 2 sides, one per warrior, found an array of 1 entry"},
      {"core map padded short", roundRobin, [](Tjson& d) { d["core_maps"][0]["sides"][0]["bombed"] = "WlpaWlpaWlpaWg=="; },
       "x.json: core_maps[0].sides[0].bombed: expected 11 bytes in base64 (16 characters), found characters that are not"},
      {"seed past 64 bits", roundRobin, [](Tjson& d) { d["seed"] = "18446744073709551616"; },
       "x.json: seed: expected a decimal string from 0 to 18446744073709551615, found \"18446744073709551616\""},
      {"seed with a sign", roundRobin, [](Tjson& d) { d["seed"] = "+5"; },
       "x.json: seed: expected a decimal string from 0 to 18446744073709551615, found \"+5\""},
      {"number past 64 bits", roundRobin, [](Tjson& d) { d["pairings"][0]["sides"][0]["counters"][3] = 18446744073709551615ULL; },
       "x.json: pairings[0].sides[0].counters[3]: expected a whole number from 0 to 9223372036854775807, found "
       "18446744073709551615"},
      {"negative counter", roundRobin, [](Tjson& d) { d["pairings"][0]["sides"][1]["detailed_score"] = -1; },
       "x.json: pairings[0].sides[1].detailed_score: expected a whole number from 0 to 9223372036854775807, found -1"},
      {"points the outcomes do not give", roundRobin,
       [](Tjson& d) { d["pairings"][0]["sides"][0]["points"] = 2147483647; },
       "x.json: pairings[0].sides[0].points: pairing 0: 2147483647, not the 4 that 1 win and 1 tie give under "
       "survivors scoring"},
      {"points of a multi battle's tie", multi, [](Tjson& d) { d["pairings"][0]["sides"][1]["points"] = 5; },
       "x.json: pairings[0].sides[1].points: pairing 0: 5, not from 2 to 4 that 0 wins and 1 tie give under "
       "survivors scoring of 3 warriors"},
      {"detailed score the counters do not give", roundRobin,
       [](Tjson& d) { d["pairings"][0]["sides"][1]["detailed_score"] = 1; },
       "x.json: pairings[0].sides[1].detailed_score: pairing 0: 1, not the 51539607552 its counters give"},
      {"counter past what the rounds give", roundRobin,
       [](Tjson& d) { d["pairings"][0]["sides"][0]["counters"][3] = 9000000000000000000; },
       "x.json: pairings[0].sides[0].counters[3]: pairing 0: 9000000000000000000, more than 16000001152 "
       "(8000000576 a round) that 2 rounds can give"},
      {"a tie of one side", roundRobin,
       TieOfOneSide,
       "x.json: pairings[0].sides: pairing 0: side 0 ties 1 round, the others together 0: a tie is shared"},
      {"more rounds won than played", roundRobin,
       [](Tjson& d) {
         // Side 1 stays consistent by itself: 1 win and 1 tie make 2 rounds and 3 + 1 = 4 points.
         // Together with side 0's win, though, there are 2 rounds won and 1 tied, which is 3 out
         // of 2.
         Tjson& side = d["pairings"][0]["sides"][1];
         side["wins"] = 1;
         side["losses"] = 0;
         side["points"] = 4;
       },
       "x.json: pairings[0].sides: pairing 0: 2 rounds won and at least 1 tied, more than the 2 played"},
      {"long name in a message", roundRobin, [](Tjson& d) { d["kind"] = std::string(5000, 'k') + "\n"; },
       "x.json: kind: expected round-robin, benchmark or multi, found \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    // The document is built anew for each row, so no damage carries over to the next.
    Tjson document = Tjson::parse(TtournamentReport::Json(row.Make()));
    row.Spoil(document);
    EXPECT_EQ(Refusal(document.dump()), row.Message);
  }
}

// A value refused as it is read and a check across fields: whichever comes
// first in the document is named, wherever each is found.
TEST(TournamentPartReader, OfTwoFaultsTheFirstInTheDocumentIsNamed) {
  // Each fault is also tried alone. Without that, a second fault that the reader never noticed
  // would let the combined case pass for the wrong reason.
  struct Tfault {
    void (*Spoil)(Tjson&);
    const char* Message;  // when the document has this fault alone
  };
  struct Row {
    const char* Label;
    TtournamentResult (*Make)();
    Tfault First, Second;  // in the document's order
  };
  const auto roundRobin = [] { return Finished(TtournamentKind::RoundRobin, 4); };
  const auto multi = [] { return Finished(TtournamentKind::Multi, 3); };
  // The pairs mix faults found while a value is read, such as text for a number, with faults found
  // only by comparing fields, such as the battle type with the kind. A reader that did all its
  // value checks first would name the second fault in the first row.
  const Row rows[] = {
      {"settings across fields, then a side's value",
       multi,
       {[](Tjson& d) { d["settings"]["battle_type"] = "duel"; },
        "x.json: settings.battle_type: \"duel\" does not go with a multi battle"},
       {[](Tjson& d) { d["pairings"][0]["sides"][1]["wins"] = "two"; },
        "x.json: pairings[0].sides[1].wins: expected a whole number from 0 to 2, found \"two\""}},
      {"a warrior's value, then a pairing's rounds",
       roundRobin,
       {[](Tjson& d) { d["warriors"][1]["hash"] = "xyz"; },
        "x.json: warriors[1].hash: expected 16 hexadecimal digits, found \"xyz\""},
       {[](Tjson& d) { d["pairings"][3]["rounds"] = 3; },
        "x.json: pairings[3].rounds: expected 2 (the settings' max_rounds), found 3"}},
      {"wins past the rounds, then the losses in the same side",
       roundRobin,
       {[](Tjson& d) { d["pairings"][0]["sides"][0]["wins"] = 3; },
        "x.json: pairings[0].sides[0].wins: expected a whole number from 0 to 2, found 3"},
       {[](Tjson& d) { d["pairings"][0]["sides"][0]["losses"] = "x"; },
        "x.json: pairings[0].sides[0].losses: expected a whole number from 0 to 2, found \"x\""}},
      {"a pairing's warrior, then its rounds",
       roundRobin,
       {[](Tjson& d) { d["pairings"][0]["warriors"][1] = "x"; },
        "x.json: pairings[0].warriors[1]: expected a whole number from 0 to 3, found \"x\""},
       {[](Tjson& d) { d["pairings"][0]["rounds"] = 3; },
        "x.json: pairings[0].rounds: expected 2 (the settings' max_rounds), found 3"}},
      {"the sides' count, then a value inside them",
       multi,
       {[](Tjson& d) { d["pairings"][0]["sides"].erase(2); },
        "x.json: pairings[0].sides: expected an array of 3 sides, one per warrior, found an array of 2 "
        "entries"},
       {[](Tjson& d) { d["pairings"][0]["sides"][0]["points"] = "x"; },
        "x.json: pairings[0].sides[0].points: expected a whole number from 0 to 2147483647, found \"x\""}},
      {"the sides together, then the next pairing's index",
       roundRobin,
       {TieOfOneSide,
        "x.json: pairings[0].sides: pairing 0: side 0 ties 1 round, the others together 0: a tie is shared"},
       {[](Tjson& d) { d["pairings"][1]["index"] = "one"; },
        "x.json: pairings[1].index: expected a whole number from 0 to 5, found \"one\""}},
      {"a pairing's value, then a core map's size",
       roundRobin,
       {[](Tjson& d) { d["pairings"][5]["sides"][1]["detailed_score"] = -1; },
        "x.json: pairings[5].sides[1].detailed_score: expected a whole number from 0 to 9223372036854775807, "
        "found -1"},
       {[](Tjson& d) { d["core_maps"][0]["core_size"] = 85; },
        "x.json: core_maps[0].core_size: expected 84 (the settings' core_size), found 85"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    // The order of members must survive parsing and dumping. A sorting JSON type would put
    // "pairings" before "warriors" and so turn the second row's order round.
    const Tjson whole = Tjson::parse(TtournamentReport::Json(row.Make()));
    Tjson both = whole;
    // One pass serves both purposes: each fault is checked on a fresh copy and then added to the
    // shared one, which holds both when the loop ends.
    for (const Tfault& fault : {row.First, row.Second}) {
      Tjson alone = whole;
      fault.Spoil(alone);
      EXPECT_EQ(Refusal(alone.dump()), fault.Message);
      fault.Spoil(both);
    }
    EXPECT_EQ(Refusal(both.dump()), row.First.Message);
  }
}

// What the lenient reading of a document keeps, in one line.
std::string Kept(const TtournamentDocument& document) {
  // Kind and seed have values in the result even when the document gave none, so the flags decide
  // whether they are shown. The rest are counts, which show that an entry was dropped but not
  // which one.
  const TtournamentResult& result = document.Result;
  return std::string(document.HasKind ? kTournamentKindNames[static_cast<int>(result.Kind)] : "no-kind") +
         (document.HasSeed ? " seed=" + std::to_string(result.Seed) : std::string(" no-seed")) +
         " settings=" + std::to_string(result.Settings.size()) + " counters=" + std::to_string(document.CounterCount) +
         " warriors=" + std::to_string(result.Warriors.size()) + " pairings=" + std::to_string(result.Pairings.size()) +
         " standings=" + std::to_string(document.Standings.size()) + " maps=" + std::to_string(result.CoreMaps.size()) +
         (result.Statistics ? "" : " statistics=none");
}

// The same faults through the one reader: refused when strict (a part), read
// around when lenient (the report), which keeps what still holds.
TEST(TournamentPartReader, LenientReadingKeepsWhatStrictReadingRefuses) {
  // Both readings of a row start from the same damaged text, which sets the two behaviours side by
  // side. Where Strict is "read", the part reader has no objection at all.
  struct Row {
    const char* Label;
    void (*Spoil)(Tjson&);
    const char* Strict;   // the refusal, or "read"
    const char* Lenient;  // what Kept gives
  };
  // Four warriors give 4 * 3 / 2 = 6 pairings and 4 standings; the one map belongs to pairing 0.
  constexpr const char* kWhole =
      "round-robin seed=5 settings=11 counters=17 warriors=4 pairings=6 standings=4 maps=1";
  // A dropped entry takes along what refers to it. With a bad warrior index pairing 0 goes,
  // leaving 5, and so does its core map; without warriors no pairing, standing or map is left.
  // Other faults cost less: a repeated pairing is counted once, and a side short of a counter
  // keeps its pairing. A standing of an unknown warrior is dropped when lenient but does not
  // trouble strict reading.
  const Row rows[] = {
      {"untouched", [](Tjson&) {}, "read", kWhole},
      {"another tool", [](Tjson& d) { d["tool"] = "other"; }, "x.json: not a velderan-tournament document", kWhole},
      {"unknown kind", [](Tjson& d) { d["kind"] = "swiss"; },
       "x.json: kind: expected round-robin, benchmark or multi, found \"swiss\"",
       "no-kind seed=5 settings=11 counters=17 warriors=4 pairings=6 standings=4 maps=1"},
      {"seed as a number", [](Tjson& d) { d["seed"] = 5; },
       "x.json: seed: expected a decimal string from 0 to 18446744073709551615, found 5",
       "round-robin no-seed settings=11 counters=17 warriors=4 pairings=6 standings=4 maps=1"},
      {"flag out of range", [](Tjson& d) { d["settings"]["pspace_enabled"] = 2; },
       "x.json: settings.pspace_enabled: expected a whole number from 0 to 1, found 2",
       "round-robin seed=5 settings=10 counters=17 warriors=4 pairings=6 standings=4 maps=1"},
      {"scores only",
       [](Tjson& d) {
         // Strict reading accepts missing statistics only as a declared whole, so the word "none"
         // goes in while the names, the maps and both statistics members of each side come out.
         d["statistics"] = "none";
         d.erase("counter_names");
         d.erase("core_maps");
         // The loops go by reference; with copies the sides in the document would keep their
         // counters.
         for (Tjson& pairing : d["pairings"])
           for (Tjson& side : pairing["sides"]) {
             side.erase("counters");
             side.erase("detailed_score");
           }
       },
       "read", "round-robin seed=5 settings=11 counters=0 warriors=4 pairings=6 standings=4 maps=0 statistics=none"},
      {"statistics of another word", [](Tjson& d) { d["statistics"] = "some"; },
       "x.json: statistics: expected \"none\", found \"some\"", kWhole},
      {"fewer counter names", [](Tjson& d) { d["counter_names"] = {"UniqueCorePositionsOwned"}; },
       "x.json: counter_names: expected an array of 17 counter names, found an array of 1 entry",
       "round-robin seed=5 settings=11 counters=1 warriors=4 pairings=6 standings=4 maps=1"},
      {"side short of a counter", [](Tjson& d) { d["pairings"][2]["sides"][0]["counters"].erase(16); },
       "x.json: pairings[2].sides[0].counters: expected an array of 17 counters, found an array of 16 entries", kWhole},
      {"warrior index past the list", [](Tjson& d) { d["pairings"][0]["warriors"][1] = 9; },
       "x.json: pairings[0].warriors[1]: expected a whole number from 0 to 3, found 9",
       "round-robin seed=5 settings=11 counters=17 warriors=4 pairings=5 standings=4 maps=0"},
      {"a pairing twice", [](Tjson& d) { d["pairings"].push_back(d["pairings"][1]); },
       "x.json: pairings[6].index: pairing 1 appears twice in this file", kWhole},
      {"standing of no warrior", [](Tjson& d) { d["standings"][0]["warrior"] = 7; }, "read",
       "round-robin seed=5 settings=11 counters=17 warriors=4 pairings=6 standings=3 maps=1"},
      {"core map of no pairing", [](Tjson& d) { d["core_maps"][0]["pairing"] = 99; },
       "x.json: core_maps[0].pairing: pairing 99 is not one of this file's pairings",
       "round-robin seed=5 settings=11 counters=17 warriors=4 pairings=6 standings=4 maps=0"},
      {"no warriors", [](Tjson& d) { d.erase("warriors"); }, "x.json: warriors: missing",
       "round-robin seed=5 settings=11 counters=17 warriors=0 pairings=0 standings=0 maps=0"},
      {"not an object", [](Tjson& d) { d = Tjson::array(); }, "x.json: not a velderan-tournament document",
       "no-kind no-seed settings=0 counters=0 warriors=0 pairings=0 standings=0 maps=0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    Tjson document = Tjson::parse(TtournamentReport::Json(Finished(TtournamentKind::RoundRobin, 4)));
    row.Spoil(document);
    EXPECT_EQ(Refusal(document.dump()), row.Strict);
    // ReadDocument takes the library's default JSON type, not the ordered one used for editing, so
    // the document is passed on as text and parsed again. A fault must not make this call throw,
    // even when the document is an empty array.
    EXPECT_EQ(Kept(TtournamentPartReader::ReadDocument(nlohmann::json::parse(document.dump()), TdocumentMode::Lenient)),
              row.Lenient);
  }
}

TEST(TournamentPartReader, PrintableKeepsOneShortLine) {
  // Newline, tab and the delete character each become one question mark, so the text stays on one
  // line and keeps its length.
  EXPECT_EQ(TtournamentPartReader::Printable("Imp\n\tv2\x7f"), "Imp??v2?");
  EXPECT_EQ(TtournamentPartReader::Printable("abcdef", 3), "abc...");
  // A text of exactly the limit is left whole; the dots appear only when something was cut.
  EXPECT_EQ(TtournamentPartReader::Printable("abc", 3), "abc");
  // A character of several bytes is not cut; a run of stray continuation
  // bytes is.
  EXPECT_EQ(TtournamentPartReader::Printable("ab\xc3\xa9z", 3), "ab\xc3\xa9...");
  // The 9 bytes are six of the text and three dots: looking for the end of a character carries the
  // cut three bytes past the limit of 3 and no further, however long the run is.
  EXPECT_EQ(TtournamentPartReader::Printable("ab" + std::string(1000, '\x80'), 3).size(), 9u);
}

}  // namespace
