/*
 * Renders a tournament result as a text table, as CSV and as the JSON document, and joins the
 * parts of a sharded tournament into one result. Standings are computed from the result on each
 * call. The JSON comes in pieces: JsonFrame lays out everything but the pairings and marks where
 * they belong, JsonPairingEntry lays out one pairing to fit there, and Json puts them together.
 * Key names come from TtournamentSchema. ReadJson turns a part's text into a result, and Merge
 * compares such results with the first before it moves their pairings and core maps together.
 */
#include "tournament/unit_TtournamentReport_version_001.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tournament/unit_Base64_version_001.h"
#include "tournament/unit_TtournamentPartReader_version_001.h"
#include "tournament/unit_TtournamentSchema_version_001.h"
#include "velderan_version.h"

using TjsonValue = nlohmann::ordered_json;
using S = TtournamentSchema;

namespace {

std::string Fixed2(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string CsvField(const std::string& text) {
  // Blanks at either end are quoted as well, since some CSV readers trim them from a bare field.
  if (text.find_first_of(",\"\r\n") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
    return text;
  std::string quoted = "\"";
  // A quote inside is doubled, so a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The enum's value is the index into the name table, so the two have to keep the same order.
std::string KindName(TtournamentKind kind) { return kTournamentKindNames[static_cast<int>(kind)]; }

std::string Plural(int64_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// "round robin of 4 warriors: 6 pairings of 100 rounds"
std::string Headline(const TtournamentResult& result) {
  int64_t entrants = 0;
  // The comparison adds 1 for an entrant and 0 for an opponent; whoever is not an entrant counts
  // as an opponent below.
  for (const TtournamentWarrior& warrior : result.Warriors) entrants += warrior.Role == TwarriorRole::Entrant;
  const int64_t opponents = static_cast<int64_t>(result.Warriors.size()) - entrants;
  int64_t rounds = 0;
  // The rounds come from the settings, not from the pairings, so the line is right before any is
  // played. Without a max_rounds setting it says 0.
  for (const TsettingValue& setting : result.Settings)
    if (setting.Key == "max_rounds") rounds = setting.Number;
  std::string line;
  switch (result.Kind) {
    case TtournamentKind::RoundRobin: line = "round robin of " + Plural(entrants, "warrior"); break;
    case TtournamentKind::Benchmark:
      line = "benchmark of " + Plural(entrants, "warrior") + " against " + Plural(opponents, "opponent");
      break;
    case TtournamentKind::Multi: line = "multi battle of " + Plural(entrants, "warrior"); break;
  }
  return line + ": " + Plural(result.PairingCount, "pairing") + " of " + Plural(rounds, "round");
}

std::string SettingsLine(const TtournamentResult& result) {
  std::string line;
  for (const TsettingValue& setting : result.Settings) {
    std::string name = setting.Key;
    // Shown with hyphens: the key max_rounds with 100 reads "max-rounds 100".
    std::replace(name.begin(), name.end(), '_', '-');
    line += (line.empty() ? "" : ", ") + name + " " + (setting.IsName ? setting.Name : std::to_string(setting.Number));
  }
  return line;
}

// "max_rounds 6", "scoring wins-ties"
std::string SettingText(const TsettingValue& setting) {
  // The name goes into a one-line error message, so Printable replaces control characters and cuts
  // long text.
  return setting.Key + " " + (setting.IsName ? TtournamentPartReader::Printable(setting.Name) : std::to_string(setting.Number));
}

[[noreturn]] void Fail(const std::string& file, const std::string& message) {
  throw EtournamentPartError(file + ": " + message);
}

// A pairing played for the scores alone holds no counters and no detailed
// score.
TjsonValue PairingValue(const TpairingResult& pairing, bool statistics) {
  TjsonValue sides = TjsonValue::array();
  for (const TpairingSide& side : pairing.Sides) {
    // The reference is to the element inside the array, so the optional keys below are added in
    // place, after the four that are always there.
    TjsonValue& entry = sides.emplace_back(
        TjsonValue{{S::kPoints, side.Points}, {S::kWins, side.Wins}, {S::kLosses, side.Losses}, {S::kTies, side.Ties}});
    if (statistics) {
      entry[S::kCounters] = side.Counters;
      entry[S::kDetailedScore] = side.DetailedScore;
    }
  }
  return {{S::kIndex, pairing.Index}, {S::kWarriors, pairing.Warriors}, {S::kRounds, pairing.Rounds}, {S::kSides, sides}};
}

}  // namespace

std::vector<std::string> TtournamentReport::CounterNames() { return TtournamentSchema::CounterNames(); }

std::string TtournamentReport::Text(const TtournamentResult& result) {
  std::ostringstream out;
  out << Headline(result) << '\n';
  out << "settings: " << SettingsLine(result) << '\n';
  out << "seed: " << result.Seed << '\n';
  if (result.Partial)
    out << "partial: " << PlayedPairings(result) << " of " << result.PairingCount
        << " pairings played (interrupted)\n";
  out << '\n';

  const std::vector<std::string> headers = {"rank", "name", "points", "wins", "losses", "ties",
                                            "rounds", "hill score", "detailed score"};
  // One function fills both tables, so that their cells follow the same headers. row.Warrior
  // indexes result.Warriors and must be within it.
  const auto cellsOf = [&result](const std::vector<TstandingRow>& rows) {
    std::vector<std::vector<std::string>> cells;
    for (const TstandingRow& row : rows)
      cells.push_back({std::to_string(row.Rank), result.Warriors[static_cast<size_t>(row.Warrior)].Name,
                       std::to_string(row.Points), std::to_string(row.Wins), std::to_string(row.Losses),
                       std::to_string(row.Ties), std::to_string(row.Rounds), Fixed2(row.HillScore),
                       std::to_string(row.DetailedScore)});
    return cells;
  };
  const std::vector<std::vector<std::string>> cells = cellsOf(ComputeStandings(result));
  // A benchmark's opponents, against the entrants, in a table of their own
  // (the columns line up with the standings').
  const std::vector<std::vector<std::string>> opponents = cellsOf(ComputeOpponentResults(result));
  std::vector<size_t> widths;
  for (const std::string& header : headers) widths.push_back(header.size());
  // Both tables are measured before either is printed, since they share their widths.
  for (const auto* table : {&cells, &opponents})
    for (const auto& line : *table)
      for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  auto printLine = [&](const std::vector<std::string>& line) {
    std::string text;
    for (size_t c = 0; c < line.size(); ++c) {
      const std::string padding(widths[c] - line[c].size(), ' ');
      if (c > 0) text += "  ";
      // Column 1, the name, is aligned left and the numbers right.
      text += c == 1 ? line[c] + padding : padding + line[c];
    }
    // Cuts the padding at the end of a line. If the line is all blanks, npos + 1 wraps to 0 and it
    // becomes empty.
    out << text.substr(0, text.find_last_not_of(' ') + 1) << '\n';
  };
  printLine(headers);
  for (const auto& line : cells) printLine(line);
  if (result.Kind == TtournamentKind::Benchmark) {
    out << "\nopponents against the entrants:\n";
    printLine(headers);
    for (const auto& line : opponents) printLine(line);
  }
  return out.str();
}

std::string TtournamentReport::StandingsCsv(const TtournamentResult& result) {
  std::ostringstream out;
  // A benchmark adds a last column, role: its entrants' standings, then
  // the opponents against the entrants (ranked among themselves).
  const bool benchmark = result.Kind == TtournamentKind::Benchmark;
  out << "rank,name,points,wins,losses,ties,rounds,hill_score,detailed_score,partial" << (benchmark ? ",role" : "")
      << '\n';
  const auto rows = [&](const std::vector<TstandingRow>& list, const char* role) {
    for (const TstandingRow& row : list) {
      out << row.Rank << ',' << CsvField(result.Warriors[static_cast<size_t>(row.Warrior)].Name) << ','
          << row.Points << ',' << row.Wins << ',' << row.Losses << ',' << row.Ties << ',' << row.Rounds << ','
          << Fixed2(row.HillScore) << ',' << row.DetailedScore << ',' << (result.Partial ? 1 : 0);
      if (benchmark) out << ',' << role;
      out << '\n';
    }
  };
  rows(ComputeStandings(result), kWarriorRoleNames[static_cast<int>(TwarriorRole::Entrant)]);
  // Called for every kind. Outside a benchmark the list has to be empty, as its rows would have no
  // role column to tell them from the standings.
  rows(ComputeOpponentResults(result), kWarriorRoleNames[static_cast<int>(TwarriorRole::Opponent)]);
  return out.str();
}

std::string TtournamentReport::PairingsCsvHeader(const TtournamentResult& result) {
  size_t sides = 0;
  // The widest pairing sets the number of column groups, so that no row has more fields than the
  // header.
  for (const TpairingResult& pairing : result.Pairings) sides = std::max(sides, pairing.Sides.size());
  // With no pairings to measure, the kind decides: a multi battle has a side for each warrior, a
  // duel two.
  if (result.Pairings.empty()) sides = result.Kind == TtournamentKind::Multi ? result.Warriors.size() : 2;
  std::string out = "index,rounds";
  // Six columns a side, numbered from 1, after index and rounds: a duel has 2 + 2 * 6 = 14.
  // PairingsCsvRow must write its fields in this same order.
  for (size_t s = 1; s <= sides; ++s)
    for (const char* column : {"name", "points", "wins", "losses", "ties", "detailed_score"})
      out.append(",").append(column).append("_").append(std::to_string(s));
  return out + "\n";
}

std::string TtournamentReport::PairingsCsvRow(const TtournamentResult& result, const TpairingResult& pairing) {
  std::string out = std::to_string(pairing.Index);
  const auto number = [&out](int64_t value) {
    out += ',';
    out += std::to_string(value);
  };
  number(pairing.Rounds);
  // Sides and Warriors run in parallel, both in battle order: Sides[s] is the score of warrior
  // Warriors[s].
  for (size_t s = 0; s < pairing.Sides.size(); ++s) {
    const TpairingSide& side = pairing.Sides[s];
    out += ',';
    out += CsvField(result.Warriors[static_cast<size_t>(pairing.Warriors[s])].Name);
    // The order follows the header's columns after the name: points, wins, losses, ties,
    // detailed_score.
    for (const int64_t value : {int64_t{side.Points}, int64_t{side.Wins}, int64_t{side.Losses}, int64_t{side.Ties},
                                int64_t{side.DetailedScore}})
      number(value);
  }
  out += '\n';
  return out;
}

std::string TtournamentReport::PairingsCsv(const TtournamentResult& result) {
  std::string out = PairingsCsvHeader(result);
  for (const TpairingResult& pairing : result.Pairings) out += PairingsCsvRow(result, pairing);
  return out;
}

std::string TtournamentReport::PairingJson(const TpairingResult& pairing, bool statistics) {
  // Without an indent dump gives one compact line, with the same keys as an entry in the document.
  return PairingValue(pairing, statistics).dump();
}

TtournamentReport::TjsonFrame TtournamentReport::JsonFrame(const TtournamentResult& result) {
  // An ordered JSON value keeps its keys as they are inserted, so the order of the assignments
  // below is the order in the written text.
  TjsonValue document;
  document[S::kFormat] = kFormatVersion;
  document[S::kTool] = S::kToolName;
  document[S::kVersion] = VELDERAN_VERSION;
  document[S::kKind] = KindName(result.Kind);
  document[S::kPartial] = result.Partial;
  // Written as a string, because a 64-bit seed can pass 2^53, above which many JSON readers lose
  // digits.
  document[S::kSeed] = std::to_string(result.Seed);
  TjsonValue settings = TjsonValue::object();
  // A setting keeps its type: a named one becomes a JSON string, the others a number.
  for (const TsettingValue& setting : result.Settings)
    settings[setting.Key] = setting.IsName ? TjsonValue(setting.Name) : TjsonValue(setting.Number);
  document[S::kSettings] = settings;
  // Exactly one of the two keys is written. Their presence tells a reader whether the pairings
  // carry counters and detailed scores.
  if (result.Statistics)
    document[S::kCounterNames] = CounterNames();
  else
    document[S::kStatistics] = S::kStatisticsNone;
  TjsonValue warriors = TjsonValue::array();
  for (const TtournamentWarrior& warrior : result.Warriors)
    warriors.push_back({{S::kName, warrior.Name},
                        {S::kFile, warrior.File},
                        {S::kHash, warrior.Hash},
                        {S::kLength, warrior.Length},
                        {S::kRole, kWarriorRoleNames[static_cast<int>(warrior.Role)]}});
  document[S::kWarriors] = warriors;
  document[S::kPairingCount] = result.PairingCount;
  // A ShardCount of 0 means that the result is not a shard's, and the key is left out.
  if (result.ShardCount > 0) document[S::kShard] = {{S::kIndex, result.ShardIndex}, {S::kCount, result.ShardCount}};
  // Left empty on purpose: it holds the place among the keys where the entries are put in later.
  document[S::kPairings] = TjsonValue::array();
  const auto rowsValue = [&result](const std::vector<TstandingRow>& rows) {
    TjsonValue list = TjsonValue::array();
    // The warrior's name is repeated beside its index, so that the standings can be read without
    // looking it up. The hill score is written unrounded, unlike in the table and the CSV.
    for (const TstandingRow& row : rows)
      list.push_back({{S::kRank, row.Rank},
                      {S::kWarrior, row.Warrior},
                      {S::kName, result.Warriors[static_cast<size_t>(row.Warrior)].Name},
                      {S::kPoints, row.Points},
                      {S::kWins, row.Wins},
                      {S::kLosses, row.Losses},
                      {S::kTies, row.Ties},
                      {S::kRounds, row.Rounds},
                      {S::kHillScore, row.HillScore},
                      {S::kDetailedScore, row.DetailedScore}});
    return list;
  };
  document[S::kStandings] = rowsValue(ComputeStandings(result));
  if (result.Kind == TtournamentKind::Benchmark) document[S::kOpponentResults] = rowsValue(ComputeOpponentResults(result));
  TjsonValue maps = TjsonValue::array();
  for (const TcoreMap& map : result.CoreMaps) {
    TjsonValue sides = TjsonValue::array();
    for (const auto& layers : map.Sides) {
      TjsonValue side = TjsonValue::object();
      // Each layer's packed bits become one Base64 string under the layer's name. Base64 is needed
      // because JSON text cannot hold arbitrary bytes.
      for (int l = 0; l < kCoreMapLayerCount; ++l) side[kCoreMapLayerNames[l]] = EncodeBase64(layers[static_cast<size_t>(l)]);
      sides.push_back(side);
    }
    maps.push_back({{S::kPairing, map.Pairing}, {S::kCoreSize, map.CoreSize}, {S::kSides, sides}});
  }
  document[S::kCoreMaps] = maps;
  // Split after the empty array's "[": a line break in the text comes only
  // from the layout, and the top-level keys are indented by one blank.
  TjsonFrame frame;
  frame.Text = document.dump(1);
  // Frees the tree now that its text exists, so that the two are not held together for longer than
  // needed.
  document = nullptr;
  frame.Text += '\n';
  const std::string key = "\n \"" + std::string(S::kPairings) + "\": [";
  // Split falls just behind the "[", and the text after it begins with the closing "]", so entries
  // can be put between the two.
  frame.Split = frame.Text.find(key) + key.size();
  return frame;
}

std::string TtournamentReport::JsonPairingEntry(const TpairingResult& pairing, bool statistics) {
  // Two levels in: every line of the entry's own layout two blanks further.
  const std::string text = PairingValue(pairing, statistics).dump(1);
  std::string entry;
  // Room for a quarter more than the text, as an estimate for the added blanks, to spare regrowing
  // the string.
  entry.reserve(text.size() + text.size() / 4);
  for (size_t start = 0; start < text.size();) {
    // The last line has no line break: find gives npos, the minimum is then the last character's
    // position, and adding 1 makes `end` the text's size, which ends the loop.
    const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    entry.append("  ").append(text, start, end - start);
    start = end;
  }
  return entry;
}

std::string TtournamentReport::Json(const TtournamentResult& result) {
  const TjsonFrame frame = JsonFrame(result);
  std::string document(frame.Head());
  // The first entry follows a bare line break and the others a comma as well. The "\n " after the
  // loop puts the "]" under its key, and without pairings the array stays "[]". The whole then
  // reads as if laid out in one go.
  for (size_t p = 0; p < result.Pairings.size(); ++p)
    document += (p == 0 ? "\n" : ",\n") + JsonPairingEntry(result.Pairings[p], result.Statistics);
  if (!result.Pairings.empty()) document += "\n ";
  return document.append(frame.Tail());
}


TtournamentResult TtournamentReport::ReadJson(std::string text, const std::string& file) {
  return TtournamentPartReader::Read(std::move(text), file);
}

TtournamentResult TtournamentReport::Merge(std::vector<std::pair<std::string, TtournamentResult>> parts) {
  // Must come before front(), which is undefined on an empty vector.
  if (parts.empty()) throw EtournamentPartError("no part files to merge");
  // These references stay good through the loop because only pairings and core maps are moved out
  // of a part. The first part's settings and warriors must stay in place, as later parts are
  // compared with them.
  const std::string& firstFile = parts.front().first;
  const TtournamentResult& first = parts.front().second;
  // The shard fields are not copied from the first part, since the merged result stands for the
  // whole tournament.
  TtournamentResult merged;
  merged.Kind = first.Kind;
  merged.Seed = first.Seed;
  merged.Settings = first.Settings;
  merged.Warriors = first.Warriors;
  merged.PairingCount = first.PairingCount;
  merged.Statistics = first.Statistics;
  std::map<int64_t, std::string> seen;  // pairing index -> the part that holds it
  // The pairings are counted first so that the merged list is allocated once and does not grow
  // while parts are moved in.
  size_t pairings = 0;
  for (const auto& named : parts) pairings += named.second.Pairings.size();
  merged.Pairings.reserve(pairings);
  for (auto& named : parts) {
    const std::string& file = named.first;  // a reference the lambda below can capture
    TtournamentResult& part = named.second;
    // Fail throws, so a check that calls this ends the merge, and the checks after it can rely on
    // those before.
    auto differs = [&](const std::string& what, const std::string& detail = "") {
      Fail(file, what + " from " + firstFile + "'s" + detail + ": not a part of the same tournament");
    };
    // An interrupted run lacks pairings; refusing it here names the cause instead of a missing
    // index later.
    if (part.Partial) Fail(file, "is partial (its run was interrupted); run that shard again");
    if (part.Kind != first.Kind) differs("the kind differs");
    if (part.Seed != first.Seed) differs("the seed differs");
    if (part.Statistics != first.Statistics) differs("the statistics kept differ");
    // The sizes have to agree before the loop below indexes both lists with the same i.
    if (part.Settings.size() != first.Settings.size()) differs("the settings differ");
    for (size_t i = 0; i < part.Settings.size(); ++i) {
      const TsettingValue& a = part.Settings[i];
      const TsettingValue& b = first.Settings[i];
      // Settings are compared by position, so the same ones in another order count as different.
      // The message shows both, such as "max_rounds 6 here, max_rounds 100 there".
      if (a.Key != b.Key || a.IsName != b.IsName || a.Number != b.Number || a.Name != b.Name)
        differs("the settings differ", " (" + SettingText(a) + " here, " + SettingText(b) + " there)");
    }
    if (part.Warriors.size() != first.Warriors.size())
      differs("the warrior list differs", " (" + Plural(static_cast<int64_t>(part.Warriors.size()), "warrior") +
                                              " here, " + std::to_string(first.Warriors.size()) + " there)");
    // Warriors are matched by hash and role, not by name or file, so a part run on copies under
    // other names is accepted. The merged result shows the first part's names.
    for (size_t i = 0; i < part.Warriors.size(); ++i)
      if (part.Warriors[i].Hash != first.Warriors[i].Hash || part.Warriors[i].Role != first.Warriors[i].Role)
        differs("warrior " + std::to_string(i) + " (" + TtournamentPartReader::Printable(part.Warriors[i].Name) +
                ") differs");
    if (part.PairingCount != first.PairingCount) differs("the pairing count differs");
      for (TpairingResult& pairing : part.Pairings) {
      // Checked before the index enters `seen`, because the completeness test after the loop
      // counts on every key there being in range.
      if (pairing.Index < 0 || pairing.Index >= merged.PairingCount)
        Fail(file, "pairing " + std::to_string(pairing.Index) + " is not one of this tournament's");
      // emplace leaves an existing entry alone, so on a duplicate entry->second still names the
      // part that brought the pairing first. Giving the same file twice ends here as well.
      const auto [entry, isNew] = seen.emplace(pairing.Index, file);
      if (!isNew)
        Fail(file, "pairing " + std::to_string(pairing.Index) + " appears twice (in " + entry->second + " and " + file +
                       ")");
      merged.Pairings.push_back(std::move(pairing));
    }
    part.Pairings = {};  // moved from: given back now
    for (TcoreMap& map : part.CoreMaps) merged.CoreMaps.push_back(std::move(map));
  }
  // The keys are distinct and within 0 .. PairingCount - 1, so an equal count proves that none is
  // missing.
  if (static_cast<int64_t>(seen.size()) != merged.PairingCount) {
    // With fewer keys than pairings there is a gap, so the search for the lowest one ends. If 0, 1
    // and 3 are there, missing is 2, and among shards of three 2 % 3 = 2 puts it on shard 2/3.
    int64_t missing = 0;
    while (seen.count(missing) != 0) ++missing;
    const std::string what = "pairing " + std::to_string(missing) + " is missing: the parts hold " +
                             std::to_string(seen.size()) + " of " + std::to_string(merged.PairingCount) + " pairings";
    // Named is the part whose shard should have held it, when one was given.
    for (const auto& [file, part] : parts)
      if (part.ShardCount > 0 && missing % part.ShardCount == part.ShardIndex)
        Fail(file, what + " (shard " + std::to_string(part.ShardIndex) + "/" + std::to_string(part.ShardCount) +
                       " lacks it)");
    // Reached when no part given is the shard that should hold the pairing, for instance because
    // its file was left out; then there is no file to name.
    throw EtournamentPartError(what);
  }
  // Shards interleave: 0/2 brings 0, 2, 4 and then 1/2 brings 1, 3, 5. The indexes are distinct,
  // so the sort gives one order whichever way the files were listed.
  std::sort(merged.Pairings.begin(), merged.Pairings.end(),
            [](const TpairingResult& a, const TpairingResult& b) { return a.Index < b.Index; });
  // Core maps arrive part by part too and are put in pairing order like the pairings.
  std::sort(merged.CoreMaps.begin(), merged.CoreMaps.end(),
            [](const TcoreMap& a, const TcoreMap& b) { return a.Pairing < b.Pairing; });
  return merged;
}
