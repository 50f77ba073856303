// What the tournament report shows, from a tournament document (the JSON
// that velderan-tournament writes with --format json) read leniently by
// TtournamentPartReader: a missing or mistyped member reads as empty or
// zero, an index that points nowhere drops the entry that holds it, and
// unknown members are ignored, so any JSON value gives a view and nothing
// throws. On top of what the document holds, the view computes what the
// page shows: the warriors' order, the matrix, each warrior's counters per
// round and the field's median. Built once, read-only after; any thread.
#ifndef VELDERAN_REPORT_UNIT_TTOURNAMENTVIEW_VERSION_001_H_
#define VELDERAN_REPORT_UNIT_TTOURNAMENTVIEW_VERSION_001_H_

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tournament/unit_TtournamentResult_version_001.h"
#include "tournament/unit_TtournamentSchema_version_001.h"

// A pairing as the library holds it: Warriors[i] played Sides[i].
using TreportPairing = TpairingResult;

// A core map of the document, tied to its pairing.
struct TreportCoreMap {
  int Source = 0;   // position in the document's "core_maps"
  int Pairing = 0;  // position in TtournamentView::Pairings
  int64_t CoreSize = 0;
};

// A warrior's counters per round over all its pairings.
struct TreportProfile {
  int Warrior = 0;
  int64_t Rounds = 0;             // rounds played, over all its pairings
  std::vector<double> PerRound;   // CounterCount entries
};

class TtournamentView {
 public:
  explicit TtournamentView(const nlohmann::json& document);

  std::string Kind;  // one of kTournamentKindNames, or "" when the document names none
  bool Partial = false;
  bool Statistics = true;  // false: the tournament kept no counters (no profiles, no core maps)
  std::string Seed;  // "" when the document holds none
  std::string Tool;
  std::string Version;
  std::vector<std::pair<std::string, std::string>> Settings;  // key, value as text; in key order
  int CounterCount = 0;
  std::vector<std::string> CounterNames;  // CounterCount plain names (PlainCounterName)
  std::vector<TtournamentWarrior> Warriors;
  std::vector<TreportPairing> Pairings;  // Sides[].Counters: CounterCount leading entries
  std::vector<TstandingRow> Standings;   // as the document gives them
  std::vector<TstandingRow> OpponentResults;  // a benchmark's opponents against the entrants, as given
  std::vector<TreportCoreMap> CoreMaps;
  std::vector<TreportProfile> Profiles;  // warriors that played at least one round, by index
  std::vector<double> MedianPerRound;    // CounterCount entries: the median over Profiles

  // Every warrior once: in standings order, then the opponents' results,
  // then those both leave out.
  std::vector<int> WarriorOrder;

  // The warriors of the matrix's rows and columns, in standings order: every
  // warrior both ways, except in a benchmark, where entrants are the rows
  // and opponents the columns.
  std::vector<int> MatrixRows;
  std::vector<int> MatrixColumns;

  // The pairing of exactly the two warriors a and b (in either order), or
  // nullptr; `sideOfA` receives the position of a's side in it.
  const TreportPairing* PairingOf(int a, int b, int& sideOfA) const;

  // The profile of `warrior`, or nullptr when it played no round.
  const TreportProfile* ProfileOf(int warrior) const;

 private:
  std::map<std::pair<int, int>, int> PairingByWarriors;  // (low, high) -> position in Pairings
};

// A short reading of a counter's name for chart axes:
// "UniqueCorePositionsJumpInjected" gives "cells jump injected",
// "EnemyProcessesKilled" gives "enemy processes killed".
std::string ShortCounterName(const std::string& name);

#endif  // VELDERAN_REPORT_UNIT_TTOURNAMENTVIEW_VERSION_001_H_
