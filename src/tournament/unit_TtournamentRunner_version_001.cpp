/*
 * Moves battle objects in a circle through the battle system's queues: Post takes a free one,
 * fills it and queues it as pending, and Play takes it back once finished, reads out its scores
 * and map and returns it to the free queue. InFlight ties each posted battle to its pairing, and
 * its size limits how many are out at once. A failed battle, a queue that times out or simulators
 * that have all ended surface as exceptions from Play.
 */
#include "tournament/unit_TtournamentRunner_version_001.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_Exception_version_001.h"

namespace {

constexpr int32_t kQueueTimeoutMs = 1000;
constexpr int32_t kCollectStepMs = 100;

std::vector<uint8_t> SetBytes(TBitSet& set, int32_t coreSize) {
  std::vector<uint8_t> bytes((static_cast<size_t>(coreSize) + 7) / 8, 0);
  const uint64_t* words = set.WordData();
  const size_t available = (static_cast<size_t>(std::min(set.Size(), coreSize)) + 7) / 8;
  // Byte i is cut out of 64-bit word i / 8 by a shift of 8 * (i % 8): byte 10 is bits 16 to 23 of
  // word 1. Shifting keeps the layout the same on machines of either byte order. When the set is
  // smaller than the core, the bytes past its end stay zero.
  for (size_t i = 0; i < available; ++i) bytes[i] = static_cast<uint8_t>(words[i / 8] >> (8 * (i % 8)));
  return bytes;
}

}  // namespace

// MaxInFlight is set in the body because it is declared before BattleSystem, whose QueueCapacity
// it needs. One job allows 4 battles in flight and eight jobs allow 32, as far as the capacity
// permits.
TtournamentRunner::TtournamentRunner(const TsimulatorSettings& settings,
                                     const std::vector<TtournamentWarrior>& warriors, int32_t jobs)
    : Settings(settings), Warriors(warriors), BattleSystem(std::make_unique<TSimulatorBattleSystem>(settings)) {
  // Enough battles queued that no simulator waits for the main thread, few
  // enough that a stop leaves little behind.
  MaxInFlight = std::min(BattleSystem->QueueCapacity, std::max(4, 4 * jobs));
  BattleSystem->RequestedSimulatorCount = jobs;
  BattleSystem->Start();
}

TtournamentRunner::~TtournamentRunner() {
  // Waiting battles are pulled back first, so that the simulators have as few as possible left to
  // start while they are shut down.
  WithdrawPending();
  BattleSystem.reset();
}

void TtournamentRunner::Post(const Tpairing& pairing, uint64_t seed) {
  TSimulatorBattle* battle = nullptr;
  if (!BattleSystem->FreeBattles->Take(battle, kQueueTimeoutMs)) throw Exception("No free battle to post");
  battle->Clear();
  for (int32_t w : pairing.Warriors) {
    const TtournamentWarrior& source = Warriors[static_cast<size_t>(w)];
    // Collect relies on this order: it reports the battle's warrior i as side i, next to
    // pairing.Warriors[i].
    TSimulatorWarrior* warrior = battle->AddWarrior(Settings);
    warrior->Name = source.Name;
    warrior->Instructions = source.Instructions;
    warrior->StartOffset = source.StartOffset;
  }
  battle->KeepStatistics = KeepStatistics;
  battle->HasPlacementSeed = true;
  battle->PlacementSeed = TtournamentPlan::PairingSeed(seed, pairing.Index);
  // Only the pairing's address is kept, so the vector given to Play must neither change nor go
  // away while its battles are out.
  InFlight[battle] = &pairing;
  if (!BattleSystem->PendingBattles->Put(battle, kQueueTimeoutMs)) throw Exception("Cannot post a battle");
}

TpairingResult TtournamentRunner::Collect(TSimulatorBattle& battle, const Tpairing& pairing) const {
  if (battle.Failed) {
    std::string names;
    for (int32_t w : pairing.Warriors) names += (names.empty() ? "" : " v ") + Warriors[static_cast<size_t>(w)].Name;
    throw Exception("pairing " + std::to_string(pairing.Index) + " (" + names + "): " + battle.FailureMessage);
  }
  TpairingResult result;
  result.Index = pairing.Index;
  result.Warriors = pairing.Warriors;
  // The round count comes from the settings, not from the battle; a negative MaxRounds counts as
  // 0.
  result.Rounds = std::max(Settings.MaxRounds, 0);
  result.Instructions = battle.ExecutedInstructions;
  for (int32_t i = 0; i < battle.Count; ++i) {
    const TSimulatorWarrior& warrior = *battle.Warriors[static_cast<size_t>(i)];
    TpairingSide side;
    side.Points = warrior.Score;
    side.Wins = warrior.Wins;
    side.Losses = warrior.Losses;
    side.Ties = warrior.Ties;
    for (int k = 0; k < kStatisticsCounterCount; ++k) side.Counters[static_cast<size_t>(k)] = warrior.Statistics.Counter(k);
    side.DetailedScore = warrior.Statistics.DetailedScore;
    result.Sides.push_back(side);
  }
  return result;
}

TcoreMap TtournamentRunner::CaptureCoreMap(TSimulatorBattle& battle, int64_t pairing, int32_t coreSize) {
  TcoreMap map;
  map.Pairing = pairing;
  map.CoreSize = coreSize;
  for (int32_t i = 0; i < battle.Count; ++i) {
    TSimulatorWarriorStatistics& statistics = battle.Warriors[static_cast<size_t>(i)]->Statistics;
    // ORDER MAP
    map.Sides.push_back({SetBytes(statistics.CurrentOwners, coreSize), SetBytes(statistics.PositionsExecuted, coreSize),
                         SetBytes(statistics.PositionsBombed, coreSize), SetBytes(statistics.PositionsStunned, coreSize),
                         SetBytes(statistics.PositionsSpawned, coreSize)});
  }
  return map;
}

// One unfinished simulator is enough to go on waiting. When all have finished, the last non-empty
// error in the list is thrown, or a general message if none left one.
void TtournamentRunner::CheckSimulators() const {
  std::string lastError;
  for (const auto& simulator : BattleSystem->Simulators) {
    if (!simulator->Finished()) return;
    if (std::string error = simulator->FatalErrorMessage(); !error.empty()) lastError = error;
  }
  throw Exception(lastError.empty() ? "The simulators ended without returning the battles" : lastError);
}

void TtournamentRunner::WithdrawPending() {
  if (!BattleSystem || !BattleSystem->PendingBattles) return;
  TSimulatorBattle* battle = nullptr;
  // Battles a simulator has already taken are not in this queue, so they keep their InFlight
  // entries.
  while (BattleSystem->PendingBattles->Take(battle, 0)) {
    InFlight.erase(battle);
    if (!BattleSystem->FreeBattles->Put(battle, 0)) break;
  }
}

bool TtournamentRunner::Play(const std::vector<Tpairing>& pairings, uint64_t seed,
                             const std::function<bool(int64_t)>& capture, std::vector<TpairingResult>& results,
                             std::vector<TcoreMap>& maps, const std::atomic<bool>* stop,
                             const std::function<void(const TrunProgress&)>& progress) {
  const auto start = std::chrono::steady_clock::now();
  TrunProgress state;
  state.Total = static_cast<int64_t>(pairings.size());
  // Index of the first pairing not yet posted. With 10 pairings and a MaxInFlight of 8, the first
  // pass posts 8, and each battle collected makes room for one more.
  size_t next = 0;
  while (state.Done < state.Total) {
    if (stop != nullptr && stop->load()) {
      WithdrawPending();
      return false;
    }
    while (next < pairings.size() && static_cast<int32_t>(InFlight.size()) < MaxInFlight) Post(pairings[next++], seed);

    TSimulatorBattle* battle = nullptr;
    // The short wait brings the loop round to report progress and look at the stop flag even when
    // no battle comes back.
    if (BattleSystem->FinishedBattles->Take(battle, kCollectStepMs, stop)) {
      const auto entry = InFlight.find(battle);
      if (entry == InFlight.end()) throw Exception("A battle came back that was not posted");
      const Tpairing& pairing = *entry->second;
      InFlight.erase(entry);
      results.push_back(Collect(*battle, pairing));
      // The map has to be read before the battle returns to FreeBattles, because a later Post
      // clears it for another pairing.
      if (capture && capture(pairing.Index)) maps.push_back(CaptureCoreMap(*battle, pairing.Index, Settings.CoreSize));
      state.Instructions += battle->ExecutedInstructions;
      ++state.Done;
      if (!BattleSystem->FreeBattles->Put(battle, kQueueTimeoutMs)) throw Exception("Cannot return a battle");
    } else if (stop == nullptr || !stop->load()) {
      // Nothing arrived in time and no stop was asked for. Without this check the loop would wait
      // forever once every simulator had ended.
      CheckSimulators();
    }
    state.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (progress) progress(state);
  }
  return true;
}
