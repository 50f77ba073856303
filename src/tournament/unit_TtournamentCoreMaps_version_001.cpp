/*
 * Settles which core maps end up in a tournament's result. The constructor fixes the mode and
 * whether maps are kept, Capture hands that decision to the run, and Choose, called after the run,
 * filters the kept maps or replays the top warrior's pairings.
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
  // One bit per cell, rounded up to whole bytes: 8000 cells take 1000 bytes per layer and warrior,
  // 8001 take 1001.
  const int64_t mapBytes = kCoreMapLayerCount * ((int64_t{coreSize} + 7) / 8) * perBattle;
  KeepAll = Mode == TcoreMapMode::All ||
            (Mode == TcoreMapMode::Top && static_cast<int64_t>(plannedCount) * mapBytes <= keptBudget);
}

std::function<bool(int64_t)> TtournamentCoreMaps::Capture() const {
  return [keepAll = KeepAll](int64_t) { return keepAll; };
}

bool TtournamentCoreMaps::Choose(TtournamentResult& result, std::vector<TcoreMap> maps, TtournamentRunner& runner,
                                 const std::vector<Tpairing>& planned, const std::atomic<bool>* stop,
                                 const std::function<void(const TrunProgress&)>& progress) const {
  // A partial result starts out incomplete, so it is never replayed and the call returns false for
  // it in every mode.
  bool complete = !result.Partial;
  if (Mode == TcoreMapMode::Top && !result.Pairings.empty()) {
    const int32_t top = ComputeStandings(result).front().Warrior;
    std::set<int64_t> chosen;
    for (const TpairingResult& pairing : result.Pairings)
      if (std::find(pairing.Warriors.begin(), pairing.Warriors.end(), top) != pairing.Warriors.end())
        chosen.insert(pairing.Index);
    if (KeepAll) {
      std::erase_if(maps, [&](const TcoreMap& map) { return chosen.count(map.Pairing) == 0; });
    } else if (complete) {
      std::vector<Tpairing> again;
      for (const Tpairing& pairing : planned)
        if (chosen.count(pairing.Index) != 0) again.push_back(pairing);
      std::vector<TpairingResult> replayed;
      // The filter accepts every index because `again` already holds just the chosen pairings.
      complete = runner.Play(again, result.Seed, [](int64_t) { return true; }, replayed, maps, stop, progress);
      // A stopped replay may have filled in some of the maps; none of them is stored.
      if (!complete) maps.clear();
    }
  }
  if (Mode != TcoreMapMode::None) result.CoreMaps = std::move(maps);
  std::sort(result.CoreMaps.begin(), result.CoreMaps.end(),
            [](const TcoreMap& a, const TcoreMap& b) { return a.Pairing < b.Pairing; });
  return complete;
}
