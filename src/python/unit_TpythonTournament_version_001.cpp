#include "python/unit_TpythonTournament_version_001.h"

#include <algorithm>
#include <set>
#include <string>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace {

// Tournaments of at most this many pairings keep every core map; larger
// ones those of the top-ranked warrior.
constexpr int64_t kAllMapsPairingLimit = 50;
// The core maps of every pairing are kept while the tournament runs when
// they take at most this many bytes; otherwise the top-ranked warrior's
// pairings are played again with their seeds for theirs.
constexpr int64_t kKeptCoreMapsBudget = int64_t{64} << 20;

}  // namespace

TtournamentResult TpythonTournament::Begin(const TsimulatorSettings& settings,
                                           std::vector<TtournamentWarrior> entrants,
                                           std::vector<TtournamentWarrior> opponents, uint64_t seed) {
  const bool multi = settings.BattleType == 1;
  if (multi && !opponents.empty())
    throw EtournamentRequestError("against= plays duels; it cannot be combined with battle_type 'multi'");
  const TtournamentKind kind = multi                ? TtournamentKind::Multi
                               : opponents.empty() ? TtournamentKind::RoundRobin
                                                   : TtournamentKind::Benchmark;
  const auto entrantCount = static_cast<int32_t>(entrants.size());
  const auto opponentCount = static_cast<int32_t>(opponents.size());
  if (kind == TtournamentKind::Benchmark && entrantCount < 1)
    throw EtournamentRequestError("a benchmark needs at least one warrior and one opponent");
  if (kind != TtournamentKind::Benchmark && entrantCount < 2)
    throw EtournamentRequestError("a tournament needs at least two warriors, " + std::to_string(entrantCount) +
                                  " given");
  const int64_t perBattle = multi ? int64_t{entrantCount} : 2;
  if (perBattle * WarriorMemoryEstimate(settings) > kWarriorMemoryBudget)
    throw EtournamentRequestError("a battle of " + std::to_string(perBattle) +
                                  " warriors would pass the memory limit of " +
                                  std::to_string(kWarriorMemoryBudget >> 20) +
                                  " MiB; lower max_processes or play fewer");

  TtournamentResult result;
  result.Kind = kind;
  result.Seed = seed;
  result.Settings = TbattleSettingsDescription::Describe(settings);
  for (TtournamentWarrior& warrior : entrants) {
    warrior.Role = TwarriorRole::Entrant;
    result.Warriors.push_back(std::move(warrior));
  }
  for (TtournamentWarrior& warrior : opponents) {
    warrior.Role = TwarriorRole::Opponent;
    result.Warriors.push_back(std::move(warrior));
  }
  TtournamentWarriorLoader::MakeNamesUnique(result.Warriors);
  result.PairingCount = TtournamentPlan::PairingCount(kind, entrantCount, opponentCount);
  return result;
}

std::vector<Tpairing> TpythonTournament::Plan(const TtournamentResult& tournament) {
  int32_t entrants = 0;
  for (const TtournamentWarrior& warrior : tournament.Warriors)
    if (warrior.Role == TwarriorRole::Entrant) ++entrants;
  return TtournamentPlan::Pairings(tournament.Kind, entrants,
                                   static_cast<int32_t>(tournament.Warriors.size()) - entrants);
}

TtournamentResult TpythonTournament::Gather(const TsimulatorSettings& settings,
                                            std::vector<TtournamentWarrior> entrants,
                                            std::vector<TtournamentWarrior> opponents, uint64_t seed,
                                            std::vector<TpairingResult> pairings, bool statistics) {
  TtournamentResult result = Begin(settings, std::move(entrants), std::move(opponents), seed);
  result.Statistics = statistics;
  const std::vector<Tpairing> plan = Plan(result);
  std::vector<bool> seen(plan.size(), false);
  for (TpairingResult& pairing : pairings) {
    const std::string label = "pairing " + std::to_string(pairing.Index);
    if (pairing.Index < 0 || pairing.Index >= static_cast<int64_t>(plan.size()))
      throw EtournamentRequestError(label + " is not one of this tournament's " + std::to_string(plan.size()) +
                                    " pairings");
    const auto at = static_cast<size_t>(pairing.Index);
    if (seen[at]) throw EtournamentRequestError(label + " is given twice");
    seen[at] = true;
    if (pairing.Sides.size() != plan[at].Warriors.size())
      throw EtournamentRequestError(label + " has " + std::to_string(pairing.Sides.size()) +
                                    " sides; it is a battle of " + std::to_string(plan[at].Warriors.size()));
    if (pairing.Rounds != std::max(settings.MaxRounds, 0))
      throw EtournamentRequestError(label + " played " + std::to_string(pairing.Rounds) +
                                    " rounds; these settings play " + std::to_string(settings.MaxRounds));
    // Its sides stand for the plan's warriors, in battle order.
    pairing.Warriors = plan[at].Warriors;
    result.Pairings.push_back(std::move(pairing));
  }
  std::sort(result.Pairings.begin(), result.Pairings.end(),
            [](const TpairingResult& a, const TpairingResult& b) { return a.Index < b.Index; });
  result.Partial = static_cast<int64_t>(result.Pairings.size()) < result.PairingCount;
  return result;
}

TtournamentResult TpythonTournament::Play(const TsimulatorSettings& settings,
                                          std::vector<TtournamentWarrior> entrants,
                                          std::vector<TtournamentWarrior> opponents, uint64_t seed, int32_t jobs,
                                          bool statistics, const std::atomic<bool>* stop,
                                          const std::function<void(const TrunProgress&)>& progress) {
  if (jobs < 1 || jobs > kMaxJobs)
    throw EtournamentRequestError("jobs: " + std::to_string(jobs) + " is not a number from 1 to " +
                                  std::to_string(kMaxJobs));
  TtournamentResult result = Begin(settings, std::move(entrants), std::move(opponents), seed);
  const bool multi = result.Kind == TtournamentKind::Multi;
  const int64_t perBattle = multi ? static_cast<int64_t>(result.Warriors.size()) : 2;
  const std::vector<Tpairing> pairings = Plan(result);
  result.Statistics = statistics;

  // A tournament played for the scores alone keeps no core maps.
  const bool top = result.PairingCount > kAllMapsPairingLimit;
  const int64_t mapBytes = kCoreMapLayerCount * ((int64_t{settings.CoreSize} + 7) / 8) * perBattle;
  const bool keepAll =
      statistics && (!top || static_cast<int64_t>(pairings.size()) * mapBytes <= kKeptCoreMapsBudget);

  TtournamentRunner runner(settings, result.Warriors, jobs);
  runner.KeepStatistics = statistics;
  std::vector<TcoreMap> maps;
  bool interrupted =
      !runner.Play(pairings, seed, [keepAll](int64_t) { return keepAll; }, result.Pairings, maps, stop, progress);
  std::sort(result.Pairings.begin(), result.Pairings.end(),
            [](const TpairingResult& a, const TpairingResult& b) { return a.Index < b.Index; });
  result.Partial = interrupted;

  if (statistics && top && !result.Pairings.empty()) {
    const int32_t best = ComputeStandings(result).front().Warrior;
    std::set<int64_t> chosen;
    for (const TpairingResult& pairing : result.Pairings)
      if (std::find(pairing.Warriors.begin(), pairing.Warriors.end(), best) != pairing.Warriors.end())
        chosen.insert(pairing.Index);
    if (keepAll) {
      maps.erase(std::remove_if(maps.begin(), maps.end(),
                                [&](const TcoreMap& map) { return chosen.count(map.Pairing) == 0; }),
                 maps.end());
    } else if (!interrupted) {
      // Played again with their own seeds: the same battles by construction.
      std::vector<Tpairing> again;
      for (const Tpairing& pairing : pairings)
        if (chosen.count(pairing.Index) != 0) again.push_back(pairing);
      std::vector<TpairingResult> replayed;
      // Every pairing is done: the progress says so while these play.
      const auto done = [&](const TrunProgress& state) {
        TrunProgress all = state;
        all.Done = all.Total = static_cast<int64_t>(pairings.size());
        if (progress) progress(all);
      };
      interrupted = !runner.Play(again, seed, [](int64_t) { return true; }, replayed, maps, stop, done);
      if (interrupted) maps.clear();
      result.Partial = interrupted;
    }
  }
  result.CoreMaps = std::move(maps);
  std::sort(result.CoreMaps.begin(), result.CoreMaps.end(),
            [](const TcoreMap& a, const TcoreMap& b) { return a.Pairing < b.Pairing; });
  return result;
}
