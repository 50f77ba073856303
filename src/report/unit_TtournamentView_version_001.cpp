#include "report/unit_TtournamentView_version_001.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

using nlohmann::json;
using S = TtournamentSchema;

const std::string kOpponent = kWarriorRoleNames[static_cast<int>(TwarriorRole::Opponent)];
const std::string kBenchmark = kTournamentKindNames[static_cast<int>(TtournamentKind::Benchmark)];

// The member `key` of `object`, or null when `object` is no object or lacks it.
const json& Member(const json& object, const char* key) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

// `value` when it is an array, else an empty array.
const json& ArrayOf(const json& value) {
  static const json kEmpty = json::array();
  return value.is_array() ? value : kEmpty;
}

int64_t IntegerOf(const json& value, int64_t fallback = 0) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                           : static_cast<int64_t>(u);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return fallback;
    return static_cast<int64_t>(d);
  }
  return fallback;
}

double NumberOf(const json& value, double fallback = 0) {
  return value.is_number() ? value.get<double>() : fallback;
}

// Strings as they are, numbers and booleans as JSON writes them, anything
// else as "".
std::string TextOf(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return value.dump();
  return "";
}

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
  if (rest.rfind(kCellsPrefix, 0) == 0 && rest.size() > kCellsPrefix.size()) {
    rest = rest.substr(kCellsPrefix.size());
    out = "cells";
  }
  for (size_t i = 0; i < rest.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rest[i]);
    const bool wordStart = std::isupper(c) && (i == 0 || !std::isupper(static_cast<unsigned char>(rest[i - 1])));
    if (wordStart && !out.empty()) out += ' ';
    out += static_cast<char>(std::tolower(c));
  }
  return out;
}

TtournamentView::TtournamentView(const json& document) {
  Kind = TextOf(Member(document, S::kKind));
  Partial = Member(document, S::kPartial).is_boolean() && Member(document, S::kPartial).get<bool>();
  Seed = TextOf(Member(document, S::kSeed));
  Tool = TextOf(Member(document, S::kTool));
  Version = TextOf(Member(document, S::kVersion));
  const json& settings = Member(document, S::kSettings);
  if (settings.is_object()) {
    for (const auto& [key, value] : settings.items()) Settings.emplace_back(key, TextOf(value));
  }

  Statistics = TextOf(Member(document, S::kStatistics)) != S::kStatisticsNone;
  for (const json& label : ArrayOf(Member(document, S::kCounterNames))) {
    CounterNames.push_back(PlainCounterName(TextOf(label)));
  }

  for (const json& w : ArrayOf(Member(document, S::kWarriors))) {
    TreportWarrior warrior;
    warrior.Name = TextOf(Member(w, S::kName));
    warrior.File = TextOf(Member(w, S::kFile));
    warrior.Role = TextOf(Member(w, S::kRole));
    warrior.Length = IntegerOf(Member(w, S::kLength));
    Warriors.push_back(warrior);
  }
  const int warriorCount = static_cast<int>(Warriors.size());
  const auto validWarrior = [&](const json& index) {
    const int64_t i = IntegerOf(index, -1);
    return i >= 0 && i < warriorCount ? static_cast<int>(i) : -1;
  };

  // Counters: as many as the labels name, else as many as the longest list.
  size_t counterCount = CounterNames.size();
  for (const json& p : ArrayOf(Member(document, S::kPairings))) {
    for (const json& s : ArrayOf(Member(p, S::kSides))) {
      if (CounterNames.empty()) counterCount = std::max(counterCount, ArrayOf(Member(s, S::kCounters)).size());
    }
  }
  CounterCount = static_cast<int>(counterCount);
  for (size_t k = CounterNames.size(); k < counterCount; ++k) CounterNames.push_back("Counter " + std::to_string(k + 1));

  std::map<int64_t, int> pairingByIndex;
  for (const json& p : ArrayOf(Member(document, S::kPairings))) {
    TreportPairing pairing;
    pairing.Index = IntegerOf(Member(p, S::kIndex), -1);
    pairing.Rounds = IntegerOf(Member(p, S::kRounds));
    const json& warriors = ArrayOf(Member(p, S::kWarriors));
    const json& sides = ArrayOf(Member(p, S::kSides));
    bool complete = !warriors.empty() && warriors.size() == sides.size();
    for (size_t i = 0; complete && i < sides.size(); ++i) {
      TreportSide side;
      side.Warrior = validWarrior(warriors[i]);
      complete = side.Warrior >= 0;
      side.Points = IntegerOf(Member(sides[i], S::kPoints));
      side.Wins = IntegerOf(Member(sides[i], S::kWins));
      side.Losses = IntegerOf(Member(sides[i], S::kLosses));
      side.Ties = IntegerOf(Member(sides[i], S::kTies));
      side.DetailedScore = IntegerOf(Member(sides[i], S::kDetailedScore));
      const json& counters = ArrayOf(Member(sides[i], S::kCounters));
      side.Counters.assign(counterCount, 0);
      for (size_t k = 0; k < counterCount && k < counters.size(); ++k) side.Counters[k] = IntegerOf(counters[k]);
      pairing.Sides.push_back(side);
    }
    if (!complete || pairingByIndex.count(pairing.Index) > 0) continue;
    const int position = static_cast<int>(Pairings.size());
    pairingByIndex[pairing.Index] = position;
    if (pairing.Sides.size() == 2) {
      const int a = pairing.Sides[0].Warrior;
      const int b = pairing.Sides[1].Warrior;
      PairingByWarriors.emplace(std::make_pair(std::min(a, b), std::max(a, b)), position);
    }
    Pairings.push_back(std::move(pairing));
  }

  for (const json& s : ArrayOf(Member(document, S::kStandings))) {
    TreportStanding standing;
    standing.Warrior = validWarrior(Member(s, S::kWarrior));
    if (standing.Warrior < 0) continue;
    standing.Rank = IntegerOf(Member(s, S::kRank));
    standing.Name = Member(s, S::kName).is_string() ? TextOf(Member(s, S::kName)) : Warriors[standing.Warrior].Name;
    standing.Points = IntegerOf(Member(s, S::kPoints));
    standing.Wins = IntegerOf(Member(s, S::kWins));
    standing.Losses = IntegerOf(Member(s, S::kLosses));
    standing.Ties = IntegerOf(Member(s, S::kTies));
    standing.Rounds = IntegerOf(Member(s, S::kRounds));
    standing.HillScore = NumberOf(Member(s, S::kHillScore));
    standing.DetailedScore = IntegerOf(Member(s, S::kDetailedScore));
    Standings.push_back(standing);
  }

  const json& maps = ArrayOf(Member(document, S::kCoreMaps));
  for (size_t m = 0; m < maps.size(); ++m) {
    const auto found = pairingByIndex.find(IntegerOf(Member(maps[m], S::kPairing), -1));
    if (found == pairingByIndex.end()) continue;
    TreportCoreMap map;
    map.Source = static_cast<int>(m);
    map.Pairing = found->second;
    map.CoreSize = IntegerOf(Member(maps[m], S::kCoreSize));
    if (map.CoreSize <= 0) continue;
    CoreMaps.push_back(map);
  }

  // Profiles: each warrior's counters summed over its pairings, per round.
  // Sums in double: counters and rounds of any size add up without overflow.
  std::vector<double> rounds(Warriors.size(), 0);
  std::vector<std::vector<double>> sums(Warriors.size(), std::vector<double>(counterCount, 0));
  for (const TreportPairing& pairing : Pairings) {
    for (const TreportSide& side : pairing.Sides) {
      rounds[side.Warrior] += static_cast<double>(pairing.Rounds);
      for (size_t k = 0; k < counterCount; ++k) sums[side.Warrior][k] += static_cast<double>(side.Counters[k]);
    }
  }
  for (int w = 0; w < warriorCount; ++w) {
    if (!(rounds[w] > 0)) continue;
    TreportProfile profile;
    profile.Warrior = w;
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
  for (const TreportStanding& standing : Standings) {
    if (!placed[standing.Warrior]) WarriorOrder.push_back(standing.Warrior);
    placed[standing.Warrior] = true;
  }
  for (int w = 0; w < warriorCount; ++w) {
    if (!placed[w]) WarriorOrder.push_back(w);
  }
  const bool roles = std::any_of(Warriors.begin(), Warriors.end(), [](const auto& w) { return w.Role == kOpponent; });
  for (const int w : WarriorOrder) {
    const bool opponent = Warriors[w].Role == kOpponent;
    if (Kind != kBenchmark || !roles || !opponent) MatrixRows.push_back(w);
    if (Kind != kBenchmark || !roles || opponent) MatrixColumns.push_back(w);
  }
}

const TreportPairing* TtournamentView::PairingOf(int a, int b, int& sideOfA) const {
  const auto found = PairingByWarriors.find(std::make_pair(std::min(a, b), std::max(a, b)));
  if (found == PairingByWarriors.end() || a == b) return nullptr;
  const TreportPairing& pairing = Pairings[found->second];
  sideOfA = pairing.Sides[0].Warrior == a ? 0 : 1;
  return &pairing;
}

const TreportProfile* TtournamentView::ProfileOf(int warrior) const {
  for (const TreportProfile& profile : Profiles) {
    if (profile.Warrior == warrior) return &profile;
  }
  return nullptr;
}
