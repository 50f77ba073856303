/*
 * Turns a tournament document into the ready-made tables a report page draws from. The constructor
 * does nearly all the work in one pass: it has the part reader parse the JSON, takes over the
 * parsed lists, then derives lookups, per-round profiles, medians and the warrior orders from
 * them. The steps build on each other: core maps need the pairing index, medians need the
 * profiles, and the matrix axes need the finished warrior order. The two lookup methods only
 * search what the constructor stored.
 */
#include "report/unit_TtournamentView_version_001.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

#include "tournament/unit_TtournamentPartReader_version_001.h"

namespace {

// Takes its own copy because it sorts. An even count averages the middle two, so {9, 1, 4, 2}
// gives (2 + 4) / 2 = 3; an empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

std::string ShortCounterName(const std::string& name) {
  constexpr std::string_view kCellsPrefix = "UniqueCorePositions";
  std::string rest = name;
  std::string out;
  // The size test leaves a name that is only the prefix to be spelled out in full, as "unique core
  // positions".
  if (rest.rfind(kCellsPrefix, 0) == 0 && rest.size() > kCellsPrefix.size()) {
    rest = rest.substr(kCellsPrefix.size());
    out = "cells";
  }
  for (size_t i = 0; i < rest.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rest[i]);
    // Only the first capital of a run starts a word, so a run of capitals stays together.
    const bool wordStart = std::isupper(c) && (i == 0 || !std::isupper(static_cast<unsigned char>(rest[i - 1])));
    if (wordStart && !out.empty()) out += ' ';
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

TtournamentView::TtournamentView(const nlohmann::json& document) {
  TtournamentDocument read = TtournamentPartReader::ReadDocument(document, TdocumentMode::Lenient);
  TtournamentResult& result = read.Result;
  Kind = read.HasKind ? kTournamentKindNames[static_cast<int>(result.Kind)] : "";
  Partial = result.Partial;
  Seed = read.HasSeed ? std::to_string(result.Seed) : "";
  Tool = std::move(read.Tool);
  Version = std::move(read.Version);
  for (const TsettingValue& setting : result.Settings)
    Settings.emplace_back(setting.Key, setting.IsName ? setting.Name : std::to_string(setting.Number));
  std::sort(Settings.begin(), Settings.end());

  Statistics = result.Statistics;
  CounterCount = read.CounterCount;
  CounterNames = std::move(read.CounterNames);
  // Fills up missing names, numbered from 1: with 3 names and 5 counters it adds "Counter 4" and
  // "Counter 5".
  for (int k = static_cast<int>(CounterNames.size()); k < CounterCount; ++k)
    CounterNames.push_back("Counter " + std::to_string(k + 1));
  const auto counterCount = static_cast<size_t>(CounterCount);

  Warriors = std::move(result.Warriors);
  const int warriorCount = static_cast<int>(Warriors.size());
  Pairings = std::move(result.Pairings);
  std::map<int64_t, int> pairingByIndex;
  for (size_t p = 0; p < Pairings.size(); ++p) {
    const TreportPairing& pairing = Pairings[p];
    const int position = static_cast<int>(p);
    // Core maps name a pairing by its Index, which need not be its position in Pairings. If an
    // Index repeats, the last pairing wins here, whereas emplace below keeps the first pairing of
    // the same two warriors.
    pairingByIndex[pairing.Index] = position;
    if (pairing.Warriors.size() == 2) {
      const int a = pairing.Warriors[0];
      const int b = pairing.Warriors[1];
      PairingByWarriors.emplace(std::make_pair(std::min(a, b), std::max(a, b)), position);
    }
  }
  Standings = std::move(read.Standings);
  OpponentResults = std::move(read.OpponentResults);

  for (size_t m = 0; m < result.CoreMaps.size(); ++m) {
    TreportCoreMap map;
    map.Source = static_cast<int>(read.CoreMapSources[m]);
    // at() throws for an unknown Index, so this relies on the reader having kept only core maps
    // whose pairing exists.
    map.Pairing = pairingByIndex.at(result.CoreMaps[m].Pairing);
    map.CoreSize = result.CoreMaps[m].CoreSize;
    CoreMaps.push_back(map);
  }

  // Profiles: each warrior's counters summed over its pairings, per round.
  // Sums in double: counters and rounds of any size add up without overflow.
  std::vector<double> rounds(Warriors.size(), 0);
  std::vector<std::vector<double>> sums(Warriors.size(), std::vector<double>(counterCount, 0));
  for (const TreportPairing& pairing : Pairings) {
    for (size_t s = 0; s < pairing.Sides.size(); ++s) {
      const auto warrior = static_cast<size_t>(pairing.Warriors[s]);
      // Totals are divided only at the end, so longer pairings weigh more: 200 counts in 100
      // rounds and 1000 in 300 give 1200 / 400 = 3 per round.
      rounds[warrior] += static_cast<double>(pairing.Rounds);
      for (size_t k = 0; k < counterCount; ++k) sums[warrior][k] += static_cast<double>(pairing.Sides[s].Counters[k]);
    }
  }
  for (int w = 0; w < warriorCount; ++w) {
    // Skipping warriors without rounds avoids dividing by zero and keeps them out of the median.
    if (!(rounds[w] > 0)) continue;
    TreportProfile profile;
    profile.Warrior = w;
    // Converting a double beyond the int64_t range is undefined, so totals from 9e18 up are
    // capped.
    profile.Rounds = rounds[w] < 9e18 ? static_cast<int64_t>(rounds[w]) : std::numeric_limits<int64_t>::max();
    for (size_t k = 0; k < counterCount; ++k) profile.PerRound.push_back(sums[w][k] / rounds[w]);
    Profiles.push_back(std::move(profile));
  }
  for (size_t k = 0; k < counterCount; ++k) {
    std::vector<double> values;
    for (const TreportProfile& profile : Profiles) values.push_back(profile.PerRound[k]);
    MedianPerRound.push_back(Median(values));
  }

  // Standings order first, then the warriors the standings leave out.
  std::vector<bool> placed(Warriors.size(), false);
  for (const auto* rows : {&Standings, &OpponentResults})
    for (const TstandingRow& standing : *rows) {
      if (!placed[standing.Warrior]) WarriorOrder.push_back(standing.Warrior);
      placed[standing.Warrior] = true;
    }
  for (int w = 0; w < warriorCount; ++w) {
    if (!placed[w]) WarriorOrder.push_back(w);
  }
  const auto isOpponent = [](const TtournamentWarrior& w) { return w.Role == TwarriorRole::Opponent; };
  // A benchmark in which no warrior has the opponent role falls back to the full square matrix, as
  // its columns would otherwise be empty.
  const bool roles = std::any_of(Warriors.begin(), Warriors.end(), isOpponent);
  const bool benchmark = read.HasKind && result.Kind == TtournamentKind::Benchmark;
  for (const int w : WarriorOrder) {
    const bool opponent = isOpponent(Warriors[w]);
    if (!benchmark || !roles || !opponent) MatrixRows.push_back(w);
    if (!benchmark || !roles || opponent) MatrixColumns.push_back(w);
  }
}

// The map's key is (low, high), so the order of a and b doesn't matter: with Warriors {2, 5},
// PairingOf(5, 2) finds the pairing and sets sideOfA to 1. On nullptr sideOfA is left untouched.
const TreportPairing* TtournamentView::PairingOf(int a, int b, int& sideOfA) const {
  const auto found = PairingByWarriors.find(std::make_pair(std::min(a, b), std::max(a, b)));
  if (found == PairingByWarriors.end() || a == b) return nullptr;
  const TreportPairing& pairing = Pairings[found->second];
  sideOfA = pairing.Warriors[0] == a ? 0 : 1;
  return &pairing;
}

// Searches by warrior because Profiles has gaps, so a position in it is not a warrior's index. The
// pointer refers into this view and must not outlive it.
const TreportProfile* TtournamentView::ProfileOf(int warrior) const {
  for (const TreportProfile& profile : Profiles) {
    if (profile.Warrior == warrior) return &profile;
  }
  return nullptr;
}
