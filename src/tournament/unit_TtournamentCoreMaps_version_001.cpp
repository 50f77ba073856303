/*
 * The constructor settles whether maps are captured during play, Capture passes that on to the
 * runner, and Choose afterwards filters the captured maps or replays the chosen pairings. Mode and
 * KeepAll do not change in between, so Choose can tell from KeepAll whether the maps it receives
 * were kept.
 */
#include "tournament/unit_TtournamentCoreMaps_version_001.h"

#include <algorithm>
#include <set>

TcoreMapMode TtournamentCoreMaps::DefaultMode(int64_t pairingCount) {
  return pairingCount <= kAllMapsPairingLimit ? TcoreMapMode::All : TcoreMapMode::Top;
}

TtournamentCoreMaps::TtournamentCoreMaps(TcoreMapMode mode, const TtournamentResult& tournament, int32_t coreSize,
                                         size_t plannedCount, int64_t keptBudget)
    : Mode(mode == TcoreMapMode::Top && tournament.ShardCount > 0 ? TcoreMapMode::None : mode) {
  const int64_t perBattle =
      tournament.Kind == TtournamentKind::Multi ? static_cast<int64_t>(tournament.Warriors.size()) : 2;
  // A layer takes one bit per cell, rounded up to whole bytes: 8000 cells need 1000 bytes, for
  // each layer and each warrior of the battle.
  const int64_t mapBytes = kCoreMapLayerCount * ((int64_t{coreSize} + 7) / 8) * perBattle;
  // Only "top" is held to the budget; "all" keeps its maps whatever their size.
  KeepAll = Mode == TcoreMapMode::All ||
            (Mode == TcoreMapMode::Top && static_cast<int64_t>(plannedCount) * mapBytes <= keptBudget);
}

std::function<bool(int64_t)> TtournamentCoreMaps::Capture() const {
  // The flag is copied into the function, which therefore does not depend on this object's
  // lifetime.
  return [keepAll = KeepAll](int64_t) { return keepAll; };
}

bool TtournamentCoreMaps::Choose(TtournamentResult& result, std::vector<TcoreMap> maps, TtournamentRunner& runner,
                                 const std::vector<Tpairing>& planned, const std::atomic<bool>* stop,
                                 const std::function<void(const TrunProgress&)>& progress) const {
  size_t next = 0;
  return Choose(
      result, std::move(maps), runner,
      [&](Tpairing& pairing) {
        if (next >= planned.size()) return false;
        pairing = planned[next++];
        return true;
      },
      stop, progress);
}

bool TtournamentCoreMaps::Choose(TtournamentResult& result, std::vector<TcoreMap> maps, TtournamentRunner& runner,
                                 const std::function<bool(Tpairing&)>& planned, const std::atomic<bool>* stop,
                                 const std::function<void(const TrunProgress&)>& progress) const {
  // A partial result starts as incomplete, so nothing is replayed for it and false is returned.
  bool complete = !result.Partial;
  if (Mode == TcoreMapMode::Top && PlayedPairings(result) > 0) {
    // The top-ranked warrior's pairings among those planned: the maps kept
    // are of played pairings only, and the replay comes only after all of
    // them were played.
    const int32_t top = ComputeStandings(result).front().Warrior;
    std::vector<Tpairing> chosen;
    // This runs the source of pairings to its end, so the caller must hand over one that starts
    // again from the first pairing.
    for (Tpairing pairing; planned(pairing);)
      if (std::find(pairing.Warriors.begin(), pairing.Warriors.end(), top) != pairing.Warriors.end())
        chosen.push_back(pairing);
    if (KeepAll) {
      std::set<int64_t> indexes;
      for (const Tpairing& pairing : chosen) indexes.insert(pairing.Index);
      // Maps were captured before the top warrior was known, so those of other pairings are
      // dropped here.
      std::erase_if(maps, [&](const TcoreMap& map) { return indexes.count(map.Pairing) == 0; });
    } else if (complete) {
      std::vector<TpairingResult> replayed;
      // The tournament's own seed is passed again, and this time the capture function accepts each
      // pairing.
      complete = runner.Play(chosen, result.Seed, [](int64_t) { return true; }, replayed, maps, stop, progress);
      // A stopped replay may have left some maps behind; an incomplete set is not published.
      if (!complete) maps.clear();
    }
  }
  if (Mode != TcoreMapMode::None) result.CoreMaps = std::move(maps);
  std::sort(result.CoreMaps.begin(), result.CoreMaps.end(),
            [](const TcoreMap& a, const TcoreMap& b) { return a.Pairing < b.Pairing; });
  return complete;
}
