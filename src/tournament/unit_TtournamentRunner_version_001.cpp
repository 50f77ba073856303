#include "tournament/unit_TtournamentRunner_version_001.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <thread>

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

TtournamentRunner::TtournamentRunner(const TsimulatorSettings& settings,
                                     const std::vector<TtournamentWarrior>& warriors, int32_t jobs)
    : Settings(settings), Warriors(warriors), Jobs(std::max(jobs, 1)),
      BattleSystem(std::make_unique<TSimulatorBattleSystem>(settings)) {}

TtournamentRunner::~TtournamentRunner() {
  CancelClaims();
  WithdrawPending();
  BattleSystem.reset();
}

int32_t TtournamentRunner::HardwareThreads() {
  return static_cast<int32_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, kMaxSimulators));
}

int32_t TtournamentRunner::SimulatorCount() const { return Started ? BattleSystem->SimulatorCount : 0; }

void TtournamentRunner::SizeQueues(int32_t queueCapacity) {
  // The queues are sized once, before anything runs.
  if (Started) return;
  BattleSystem->RequestedQueueCapacity = std::clamp(queueCapacity, kQueueCapacity, kMaxQueueCapacity);
  BattleSystem->ApplyQueueCapacity();
}

void TtournamentRunner::MakeSimulators(int32_t count) {
  count = std::clamp(count, 1, Jobs);
  if (Started && count <= BattleSystem->SimulatorCount) return;
  // The simulators are idle between calls of Play: re-creating them loses
  // nothing.
  BattleSystem->RequestedSimulatorCount = count;
  BattleSystem->ApplySimulatorCount();
}

void TtournamentRunner::StartSimulators(int32_t count) {
  MakeSimulators(count);
  BattleSystem->Start();
  Started = true;
}

void TtournamentRunner::Post(const Twork& work, uint64_t seed) {
  const TplayedPairing& played = Playing.at(work.Played);
  const Tpairing& pairing = played.Pairing;
  TSimulatorBattle* battle = nullptr;
  if (!BattleSystem->FreeBattles->Take(battle, kQueueTimeoutMs)) throw Exception("No free battle to post");
  battle->Clear();
  for (int32_t w : pairing.Warriors) {
    const TtournamentWarrior& source = Warriors[static_cast<size_t>(w)];
    TSimulatorWarrior* warrior = battle->AddWarrior(Settings);
    warrior->Name = source.Name;
    warrior->Instructions = source.Instructions;
    warrior->StartOffset = source.StartOffset;
  }
  battle->KeepStatistics = KeepStatistics;
  battle->HasPlacementSeed = true;
  battle->PlacementSeed = TtournamentPlan::PairingSeed(seed, pairing.Index);
  if (work.Spread) {
    battle->Claims = played.Claims.get();
    battle->ClaimedPlacements = played.Placements.data();
  }
  InFlight[battle] = work;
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
  result.Rounds = battle.Claims != nullptr    ? battle.ClaimedRounds
                  : battle.RoundCount >= 0 ? battle.RoundCount
                                           : std::max(Settings.MaxRounds, 0);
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

void TtournamentRunner::CancelClaims() {
  for (auto& [key, played] : Playing)
    if (played.Claims) played.Claims->Cancel();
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
  size_t next = 0;
  return Play(
      static_cast<int64_t>(pairings.size()),
      [&](Tpairing& pairing) {
        if (next >= pairings.size()) return false;
        pairing = pairings[next++];
        return true;
      },
      seed, capture, [&results](TpairingResult& result) { results.push_back(std::move(result)); }, maps, stop,
      progress);
}

bool TtournamentRunner::Play(int64_t count, const std::function<bool(Tpairing&)>& next, uint64_t seed,
                             const std::function<bool(int64_t)>& capture,
                             const std::function<void(TpairingResult&)>& collect, std::vector<TcoreMap>& maps,
                             const std::atomic<bool>* stop, const std::function<void(const TrunProgress&)>& progress) {
  const auto start = std::chrono::steady_clock::now();
  const int32_t rounds = std::max(Settings.MaxRounds, 0);
  // Fewer pairings than simulators (and hardware threads): their rounds are
  // spread (those that allow it), each pairing's over one battle a
  // simulator that claim blocks of its rounds from one TroundClaims.
  const int32_t width = std::clamp(SpreadWidth, 1, Jobs);
  const bool spread = count > 0 && count < width && rounds > 1;
  TrunProgress state;
  state.CountsRounds = spread;
  state.Total = spread ? count * rounds : count;

  std::deque<Twork> waiting;  // battles of the pairings taken, not yet posted
  int64_t done = 0;           // pairings collected (their rounds, when spreading)
  int64_t taken = 0;
  int64_t key = 0;
  // Takes the next pairing and queues its battles; false when none is left.
  const auto take = [&] {
    Tpairing pairing;
    if (taken >= count || !next(pairing)) return false;
    ++taken;
    TplayedPairing& played = Playing[++key];
    played.Pairing = std::move(pairing);
    played.Sum.Index = played.Pairing.Index;
    const size_t queued = waiting.size();
    std::vector<const TinstructionArray*> code;
    for (int32_t w : played.Pairing.Warriors) code.push_back(&Warriors[static_cast<size_t>(w)].Instructions);
    if (spread && TroundSpread::Independent(code)) {
      const auto warriorCount = static_cast<int32_t>(played.Pairing.Warriors.size());
      played.Placements = TroundSpread::DrawPlacements(
          Settings, warriorCount, rounds, TtournamentPlan::PairingSeed(seed, played.Pairing.Index));
      // Shared out once every pairing is taken, below.
      waiting.push_back({key, true});
    } else {
      waiting.push_back({key, false});
    }
    played.Left = static_cast<int32_t>(waiting.size() - queued);
    return true;
  };

  // As many simulators as battles can be played at once.
  if (spread) {
    while (take()) {
    }
    // The pairings played whole go first, the longest work; then the
    // battles of the spread ones, one a simulator, whose blocks of rounds
    // shrink as the rounds left after them do, so that the simulators run
    // out of work within about one short block of each other whatever
    // their speeds, and this thread waits for one battle a simulator.
    int64_t after = 0;
    std::deque<Twork> shares;
    for (const Twork& work : waiting) {
      if (work.Spread) {
        after += rounds;
      } else {
        shares.push_back(work);
      }
    }
    for (const Twork& work : waiting) {
      if (!work.Spread) continue;
      after -= rounds;
      TplayedPairing& played = Playing.at(work.Played);
      played.Claims = std::make_unique<TroundClaims>(rounds, after, width);
      played.Left = std::min(width, rounds);
      for (int32_t s = 0; s < played.Left; ++s) shares.push_back(work);
    }
    waiting = std::move(shares);
    // The simulators are made, their gates closed (a new thread only runs
    // to its gate, and this one keeps its core), then every battle is
    // posted at once where the queues hold them, and then the simulators
    // start: a simulator then never waits for this thread, which has no
    // core of its own when the simulators take them all.
    const auto simulators = static_cast<int32_t>(std::min<size_t>(waiting.size(), static_cast<size_t>(width)));
    SizeQueues(static_cast<int32_t>(std::min<size_t>(waiting.size(), static_cast<size_t>(kMaxQueueCapacity))));
    MakeSimulators(simulators);
    MaxInFlight = BattleSystem->QueueCapacity;
    while (static_cast<int32_t>(InFlight.size()) < MaxInFlight && !waiting.empty()) {
      Post(waiting.front(), seed);
      waiting.pop_front();
    }
    StartSimulators(simulators);
  } else {
    SizeQueues(kQueueCapacity);
    StartSimulators(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(count, 1), Jobs)));
    // Enough battles queued that no simulator waits for this thread, few
    // enough that a stop leaves little behind.
    MaxInFlight = std::min(BattleSystem->QueueCapacity, std::max(4, 4 * BattleSystem->SimulatorCount));
  }

  while (!Playing.empty() || (taken < count && take())) {
    if (stop != nullptr && stop->load()) {
      CancelClaims();
      WithdrawPending();
      return false;
    }
    // No pairing is taken further than Window past the oldest one still
    // playing: those that finish meanwhile wait for it in whatever keeps
    // them in index order, and stay few however long it plays.
    const auto inWindow = [&] { return Playing.empty() || key - Playing.begin()->first + 1 < std::max<int64_t>(Window, 1); };
    while (static_cast<int32_t>(InFlight.size()) < MaxInFlight && (!waiting.empty() || (inWindow() && take()))) {
      Post(waiting.front(), seed);
      waiting.pop_front();
    }

    TSimulatorBattle* battle = nullptr;
    if (BattleSystem->FinishedBattles->Take(battle, kCollectStepMs, stop)) {
      const auto entry = InFlight.find(battle);
      if (entry == InFlight.end()) throw Exception("A battle came back that was not posted");
      const Twork work = entry->second;
      InFlight.erase(entry);
      TplayedPairing& played = Playing.at(work.Played);
      TpairingResult part = Collect(*battle, played.Pairing);
      // The core map of a spread pairing is that of the battle that played
      // its last round.
      const int64_t index = played.Pairing.Index;
      if (capture && (!work.Spread || battle->PlayedLastRound) && capture(index))
        maps.push_back(CaptureCoreMap(*battle, index, Settings.CoreSize));
      state.Instructions += battle->ExecutedInstructions;
      if (!BattleSystem->FreeBattles->Put(battle, kQueueTimeoutMs)) throw Exception("Cannot return a battle");
      if (work.Spread) TroundSpread::Add(played.Sum, part);
      if (--played.Left == 0) {
        collect(work.Spread ? played.Sum : part);
        Playing.erase(work.Played);
        done += spread ? rounds : 1;
      }
    } else if (stop == nullptr || !stop->load()) {
      CheckSimulators();
    }
    // Spread pairings count the rounds their simulators have played so far.
    state.Done = done;
    if (spread)
      for (const auto& entry : Playing)
        if (entry.second.Claims) state.Done += entry.second.Claims->PlayedSoFar();
    state.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (progress) progress(state);
  }
  return true;
}
