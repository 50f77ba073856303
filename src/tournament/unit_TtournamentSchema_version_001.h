// The tournament document, named once: the JSON that velderan-tournament
// writes with --format json (also the part file of a shard), as its writer
// (TtournamentReport::Json) and its one reader (TtournamentPartReader:
// strict for merges, lenient for the report) name it.
// docs/tournaments.md ("JSON layout") describes the layout:
//
//   format, tool, version, kind, partial, seed, settings{<setting keys>},
//   counter_names[], warriors[{name, file, hash, length, role}],
//   pairing_count, shard{index, count} (parts only),
//   pairings[{index, warriors[], rounds, sides[{points, wins, losses, ties,
//             counters[], detailed_score}]}],
//   standings[{rank, warrior, name, points, wins, losses, ties, rounds,
//              hill_score, detailed_score}] (a benchmark's entrants only),
//   opponent_results[{<as standings>}] (benchmarks only: the opponents
//              against the entrants),
//   core_maps[{pairing, core_size, sides[{<layer names>}]}]
//
// The setting keys are TbattleSettingsDescription's, the kinds, roles and
// layers those of unit_TtournamentResult. Constants only; any thread.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTSCHEMA_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTSCHEMA_VERSION_001_H_

#include <string>
#include <vector>

struct TtournamentSchema {
  // The layout's version, in "format".
  static constexpr int kFormatVersion = 1;
  // The value of "tool".
  static constexpr const char* kToolName = "velderan-tournament";

  // The document's own members.
  static constexpr const char* kFormat = "format";
  static constexpr const char* kTool = "tool";
  static constexpr const char* kVersion = "version";
  static constexpr const char* kKind = "kind";
  static constexpr const char* kPartial = "partial";
  static constexpr const char* kSeed = "seed";
  static constexpr const char* kSettings = "settings";
  static constexpr const char* kCounterNames = "counter_names";
  // Present only in a tournament played for the scores alone, with the value
  // kStatisticsNone; such a document holds no counter names, counters,
  // detailed scores or core maps.
  static constexpr const char* kStatistics = "statistics";
  static constexpr const char* kStatisticsNone = "none";
  static constexpr const char* kWarriors = "warriors";  // also a pairing's
  static constexpr const char* kPairingCount = "pairing_count";
  static constexpr const char* kShard = "shard";
  static constexpr const char* kPairings = "pairings";
  static constexpr const char* kStandings = "standings";
  static constexpr const char* kOpponentResults = "opponent_results";
  static constexpr const char* kCoreMaps = "core_maps";
  // A warrior's (name also a standing's).
  static constexpr const char* kName = "name";
  static constexpr const char* kFile = "file";
  static constexpr const char* kHash = "hash";
  static constexpr const char* kLength = "length";
  static constexpr const char* kRole = "role";
  // The shard's (index also a pairing's).
  static constexpr const char* kIndex = "index";
  static constexpr const char* kCount = "count";
  // A pairing's (rounds also a standing's, sides also a core map's).
  static constexpr const char* kRounds = "rounds";
  static constexpr const char* kSides = "sides";
  // A side's (all but counters also a standing's).
  static constexpr const char* kPoints = "points";
  static constexpr const char* kWins = "wins";
  static constexpr const char* kLosses = "losses";
  static constexpr const char* kTies = "ties";
  static constexpr const char* kCounters = "counters";
  static constexpr const char* kDetailedScore = "detailed_score";
  // A standing's own.
  static constexpr const char* kRank = "rank";
  static constexpr const char* kWarrior = "warrior";
  static constexpr const char* kHillScore = "hill_score";
  // A core map's own.
  static constexpr const char* kPairing = "pairing";
  static constexpr const char* kCoreSize = "core_size";

  // The counters' names in "counter_names", in the counters' order: the
  // console's labels without their padding, e.g. "UniqueCorePositionsOwned".
  static std::vector<std::string> CounterNames();
};

// `label` without the padding that aligns the console's counter labels
// ("UniqueCorePositionsOwned----------->: " gives "UniqueCorePositionsOwned").
std::string PlainCounterName(const std::string& label);

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTSCHEMA_VERSION_001_H_
