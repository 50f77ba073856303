/*
 * Plays one battle on a simulator that the calling thread keeps between calls. Play rebuilds the
 * kept pair when the settings pointer changes, copies the warriors into the battle, seeds the
 * placements, runs the rounds and turns the battle's totals into a TpairingResult. An exception
 * during the battle drops the kept pair through Release, so the next call builds a new one.
 */
#include "python/unit_TpythonFight_version_001.h"

#include <algorithm>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"

namespace {

// This thread's simulator and battle and the settings they were made for.
struct TfightTable {
  // Held as a shared pointer, so the settings stay alive and their address cannot be reused while
  // Play compares against it.
  std::shared_ptr<const TsimulatorSettings> Settings;
  std::unique_ptr<TSimulator> Simulator;
  std::unique_ptr<TSimulatorBattle> Battle;
};

thread_local TfightTable Table;

}  // namespace

TpairingResult TpythonFight::Play(const std::shared_ptr<const TsimulatorSettings>& settings,
                                  const std::vector<const TtournamentWarrior*>& warriors, uint64_t seed,
                                  int64_t pairing, bool statistics,
                                  const std::function<bool()>& continueRounds) {
  // Compares pointers, not values: equal settings in another object still rebuild.
  if (Table.Settings != settings) {
    Release();
    Table.Simulator = std::make_unique<TSimulator>(*settings);
    Table.Battle = std::make_unique<TSimulatorBattle>();
    // Set last, so a constructor that throws leaves no match for the next call.
    Table.Settings = settings;
  }
  TSimulator& simulator = *Table.Simulator;
  TSimulatorBattle& battle = *Table.Battle;
  battle.Clear();
  battle.KeepStatistics = statistics;
  simulator.KeepStatistics = statistics;  // RunDuel and RunMulti read the simulator's
  for (const TtournamentWarrior* source : warriors) {
    TSimulatorWarrior* warrior = battle.AddWarrior(*settings);
    warrior->Name = source->Name;
    warrior->Instructions = source->Instructions;
    warrior->StartOffset = source->StartOffset;
  }

  // Taken as a difference, which leaves out what earlier fights added: 5000 before and 7200 after
  // gives 2200.
  const int64_t executedBefore = simulator.ExecutedInstructions;
  simulator.ContinueRounds = continueRounds;
  simulator.Abandoned = false;
  try {
    simulator.PrepareForBattle();
    simulator.PositionGenerator->SeedDraws(TtournamentPlan::PairingSeed(seed, pairing));
    battle.ResetWarriors();
    // Three warriors with duel settings go to RunMulti, as do two with multi settings.
    if (settings->BattleType == 0 && battle.Count == 2)
      simulator.RunDuel(battle);
    else
      simulator.RunMulti(battle);
    if (simulator.Abandoned) throw EfightAbandoned();
    battle.ComputeDetailedScores();
  } catch (...) {
    // The simulator may be left mid-round: the next fight starts afresh.
    Release();
    throw;
  }
  // The callable may refer to its caller's locals, and the simulator outlives this call.
  simulator.ContinueRounds = nullptr;

  TpairingResult result;
  result.Index = pairing;
  result.Rounds = std::max(settings->MaxRounds, 0);
  result.Instructions = simulator.ExecutedInstructions - executedBefore;
  for (int32_t i = 0; i < battle.Count; ++i) {
    const TSimulatorWarrior& warrior = *battle.Warriors[static_cast<size_t>(i)];
    result.Warriors.push_back(i);
    TpairingSide side;
    side.Points = warrior.Score;
    side.Wins = warrior.Wins;
    side.Losses = warrior.Losses;
    side.Ties = warrior.Ties;
    for (int k = 0; k < kStatisticsCounterCount; ++k)
      side.Counters[static_cast<size_t>(k)] = warrior.Statistics.Counter(k);
    side.DetailedScore = warrior.Statistics.DetailedScore;
    result.Sides.push_back(side);
  }
  return result;
}

void TpythonFight::Release() {
  Table.Battle.reset();
  Table.Simulator.reset();
  Table.Settings.reset();
}
