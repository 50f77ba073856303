/*
 * Builds a tournament result either by playing the pairings here or by collecting results played
 * elsewhere. Both ways start with Begin, which refuses impossible requests and fills in the
 * warriors and pairing count, and then take the pairings from Plan. Play runs them on a
 * TtournamentRunner and chooses core maps afterwards; Gather checks each given result against the
 * plan. Both sort the pairings by index, so the order in which they were finished or handed in
 * does not show.
 */
#include "python/unit_TpythonTournament_version_001.h"

#include <algorithm>
#include <string>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "tournament/unit_TtournamentCoreMaps_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

TtournamentResult TpythonTournament::Begin(const TsimulatorSettings& settings,
                                           std::vector<TtournamentWarrior> entrants,
                                           std::vector<TtournamentWarrior> opponents, uint64_t seed) {
  const bool multi = settings.BattleType == 1;
  if (multi && !opponents.empty())
    throw EtournamentRequestError("against= plays duels; it cannot be combined with battle_type 'multi'");
  // Multi settings decide first; otherwise the presence of opponents does. One entrant is
  // therefore enough against opponents, while without them it is refused below as a round robin of
  // one.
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
  // A multi battle holds all entrants at once, while any other battle holds two however many
  // warriors take part. With 10 entrants the estimate is multiplied by 10 in a multi tournament
  // and by 2 in a round robin.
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
  // Entrants go in before opponents, and this order must stay: the plan is made from the two
  // counts alone, so its warrior indices rely on it.
  for (TtournamentWarrior& warrior : entrants) {
    warrior.Role = TwarriorRole::Entrant;
    result.Warriors.push_back(std::move(warrior));
  }
  for (TtournamentWarrior& warrior : opponents) {
    warrior.Role = TwarriorRole::Opponent;
    result.Warriors.push_back(std::move(warrior));
  }
  // Names are made unique after both lists are joined, so an entrant and an opponent with the same
  // name are told apart too.
  TtournamentWarriorLoader::MakeNamesUnique(result.Warriors);
  result.PairingCount = TtournamentPlan::PairingCount(kind, entrantCount, opponentCount);
  return result;
}

// The counts are recovered from the roles that Begin set, and whatever is not an entrant counts as
// an opponent. Equal kind and counts go to the plan as equal arguments, which lets Gather match
// results by index alone.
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
    // This test comes before the index is used on `seen` and `plan`; a negative index would turn
    // into a huge one in the cast to size_t.
    if (pairing.Index < 0 || pairing.Index >= static_cast<int64_t>(plan.size()))
      throw EtournamentRequestError(label + " is not one of this tournament's " + std::to_string(plan.size()) +
                                    " pairings");
    const auto at = static_cast<size_t>(pairing.Index);
    if (seen[at]) throw EtournamentRequestError(label + " is given twice");
    seen[at] = true;
    if (pairing.Sides.size() != plan[at].Warriors.size())
      throw EtournamentRequestError(label + " has " + std::to_string(pairing.Sides.size()) +
                                    " sides; it is a battle of " + std::to_string(plan[at].Warriors.size()));
    // The same clamp as in TpythonFight::Play, which reports 0 rounds when MaxRounds is negative.
    if (pairing.Rounds != std::max(settings.MaxRounds, 0))
      throw EtournamentRequestError(label + " played " + std::to_string(pairing.Rounds) +
                                    " rounds; these settings play " + std::to_string(settings.MaxRounds));
    // Its sides stand for the plan's warriors, in battle order.
    pairing.Warriors = plan[at].Warriors;
    result.Pairings.push_back(std::move(pairing));
  }
  std::sort(result.Pairings.begin(), result.Pairings.end(),
            [](const TpairingResult& a, const TpairingResult& b) { return a.Index < b.Index; });
  // Repeated and foreign indices were refused above, so a smaller count can only mean that some
  // pairings are missing. No results at all is accepted and gives a partial tournament.
  result.Partial = static_cast<int64_t>(result.Pairings.size()) < result.PairingCount;
  return result;
}

TtournamentResult TpythonTournament::Play(const TsimulatorSettings& settings,
                                          std::vector<TtournamentWarrior> entrants,
                                          std::vector<TtournamentWarrior> opponents, uint64_t seed, int32_t jobs,
                                          bool statistics, const std::atomic<bool>* stop,
                                          const std::function<void(const TrunProgress&)>& progress) {
  // Checked before Begin, so a bad `jobs` is refused before any warrior is moved or pairing
  // planned.
  if (jobs < 1 || jobs > kMaxJobs)
    throw EtournamentRequestError("jobs: " + std::to_string(jobs) + " is not a number from 1 to " +
                                  std::to_string(kMaxJobs));
  TtournamentResult result = Begin(settings, std::move(entrants), std::move(opponents), seed);
  const std::vector<Tpairing> pairings = Plan(result);
  result.Statistics = statistics;
  // A tournament played for the scores alone keeps no core maps.
  const TtournamentCoreMaps coreMaps(statistics ? TtournamentCoreMaps::DefaultMode(result.PairingCount)
                                                : TcoreMapMode::None,
                                     result, settings.CoreSize, pairings.size());

  TtournamentRunner runner(settings, result.Warriors, jobs);
  runner.KeepStatistics = statistics;
  // Filled by the runner while it plays, then handed over to Choose, which may use the same runner
  // to play pairings again.
  std::vector<TcoreMap> maps;
  result.Partial = !runner.Play(pairings, seed, coreMaps.Capture(), result.Pairings, maps, stop, progress);
  // Several simulators may finish pairings out of order, so they are put in index order before the
  // core maps are chosen.
  std::sort(result.Pairings.begin(), result.Pairings.end(),
            [](const TpairingResult& a, const TpairingResult& b) { return a.Index < b.Index; });
  // Every pairing is done: the progress says so while maps are played again.
  const auto done = [&](const TrunProgress& state) {
    // Works on a copy, since `state` is const and counts only the replays; Done and Total are both
    // set to the number of pairings. An empty `progress` is skipped.
    TrunProgress all = state;
    all.Done = all.Total = static_cast<int64_t>(pairings.size());
    if (progress) progress(all);
  };
  result.Partial = !coreMaps.Choose(result, std::move(maps), runner, pairings, stop, done);
  return result;
}
