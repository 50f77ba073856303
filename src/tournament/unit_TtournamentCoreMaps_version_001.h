// Which pairings of a tournament get their core maps into its document, and
// getting them: every pairing's ("all"), those of the top-ranked warrior
// ("top"), or none. The top-ranked warrior is known only when every pairing
// is played, so in "top" the maps are either kept while the tournament
// runs, when all of them fit in a memory budget, and picked at the end, or
// the chosen pairings are played again with their own seeds (the same
// battles by construction). A part file (a shard) gets no "top" maps: its
// standings are not the tournament's.
//
// Used by the thread that plays the tournament; holds no state of its own
// after construction.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTCOREMAPS_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTCOREMAPS_VERSION_001_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"

// ORDER MODE: the names in kCoreMapModeNames.
enum class TcoreMapMode { All, Top, None };
inline constexpr const char* kCoreMapModeNames[] = {"all", "top", "none"};

class TtournamentCoreMaps {
 public:
  // Tournaments of at most this many pairings get every map by default,
  // larger ones the top-ranked warrior's.
  static constexpr int64_t kAllMapsPairingLimit = 50;
  // Bytes of maps that may be kept while a "top" tournament runs.
  static constexpr int64_t kKeptMapsBudget = int64_t{64} << 20;

  // The mode of a tournament of `pairingCount` pairings when none is asked.
  static TcoreMapMode DefaultMode(int64_t pairingCount);

  // The choice `mode` for `tournament` (its Kind, Warriors and ShardCount
  // set) playing `plannedCount` pairings in a core of `coreSize` cells.
  TtournamentCoreMaps(TcoreMapMode mode, const TtournamentResult& tournament, int32_t coreSize, size_t plannedCount,
                      int64_t keptBudget = kKeptMapsBudget);

  // What TtournamentRunner::Play captures while the tournament runs.
  std::function<bool(int64_t)> Capture() const;

  // Puts the chosen maps into result.CoreMaps, by pairing index: `maps`
  // (those Play captured) in "all", the top-ranked warrior's pairings' in
  // "top", taken from `maps` when they were kept, else played again on
  // `runner` (`planned` are the pairings Play was given; `progress` is
  // called while they play) unless result.Partial. Returns false when
  // `*stop` ends that replay; result.CoreMaps is then empty.
  bool Choose(TtournamentResult& result, std::vector<TcoreMap> maps, TtournamentRunner& runner,
              const std::vector<Tpairing>& planned, const std::atomic<bool>* stop,
              const std::function<void(const TrunProgress&)>& progress) const;
  // The same, with the planned pairings taken one by one from `planned`
  // (false when none is left), for tournaments too large to list them.
  bool Choose(TtournamentResult& result, std::vector<TcoreMap> maps, TtournamentRunner& runner,
              const std::function<bool(Tpairing&)>& planned, const std::atomic<bool>* stop,
              const std::function<void(const TrunProgress&)>& progress) const;

 private:
  TcoreMapMode Mode;
  bool KeepAll;  // every played pairing's map is captured
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTCOREMAPS_VERSION_001_H_
