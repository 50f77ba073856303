/*
 * Runs battles on a worker thread: each pass takes one from the pending queue, plays its rounds
 * and posts it to the finished queue. The battle type picks pairwise duels or one run of all
 * warriors, and both fill RoundWarriors before handing over to RunRounds. The battle's fields
 * replace the per-run state (RoundLimit, KeepStatistics, the position source) before play starts,
 * so nothing carries over from the battle before. Without a thread, a caller drives the same
 * methods, starting with PrepareForBattle.
 */
#include "battle/unit_Tsimulator_version_001.h"

#include <exception>

#include "system/unit_TSimulatorBattleSystem_version_001.h"

namespace {

constexpr int32_t kQueueTimeoutMs = 1000;

}  // namespace

TSimulator::TSimulator(TSimulatorBattleSystem* battleSystem)
    : BattleSystem(battleSystem),
      StartEvent(std::make_unique<TEvent>(true, false)),
      DoneEvent(std::make_unique<TEvent>(false, false)),
      PositionGenerator(std::make_unique<TRandomWarriorPositionGenerator>()),
      SettingsRef(&battleSystem->Settings),
      HasThread(true) {
  PositionGenerator->SetCoreSize(Settings().CoreSize);
  PositionGenerator->SetBlockSize(Settings().MaxWarriorSize);
  // Comes last because the new thread uses the events, the generator and the settings at once.
  StartThread();
}

TSimulator::TSimulator(const TsimulatorSettings& settings)
    : StartEvent(std::make_unique<TEvent>(true, false)),
      DoneEvent(std::make_unique<TEvent>(false, false)),
      PositionGenerator(std::make_unique<TRandomWarriorPositionGenerator>()),
      SettingsRef(&settings) {
  PositionGenerator->SetCoreSize(Settings().CoreSize);
  PositionGenerator->SetBlockSize(Settings().MaxWarriorSize);
}

TSimulator::~TSimulator() {
  // The flag must be set before the wait, since the body leaves its loop only on it. Both happen
  // here because the members the thread uses are destroyed before the base class destructor runs.
  Stop();
  WaitFor();
}

void TSimulator::Start() { StartEvent->Set(); }

void TSimulator::Stop() {
  // Set before the gate opens: a thread released first could find the flag clear and go on to wait
  // for a battle.
  Terminate();
  Start();
  // A body waiting on a battle queue notices the flag at once instead of at
  // the end of its time-out.
  if (BattleSystem != nullptr) {
    if (BattleSystem->PendingBattles) BattleSystem->PendingBattles->WakeWaiters();
    if (BattleSystem->FinishedBattles) BattleSystem->FinishedBattles->WakeWaiters();
  }
  DoneEvent->Set();
}

void TSimulator::PrepareForBattle() {
  const TsimulatorSettings& settings = Settings();
  // A negative size counts as 0; cast directly it would wrap to a huge size_t.
  const size_t coreSize = settings.CoreSize > 0 ? static_cast<size_t>(settings.CoreSize) : 0;
  if (Core.size() != coreSize) Core.resize(coreSize);
  PositionGenerator->SetCoreSize(settings.CoreSize);
  PositionGenerator->SetBlockSize(settings.MaxWarriorSize);
  const size_t maxWarriors = settings.MaxWarriors > 0 ? static_cast<size_t>(settings.MaxWarriors) : 0;
  if (RoundWarriors.size() != maxWarriors) RoundWarriors.resize(maxWarriors, nullptr);
  if (Lanes.size() < maxWarriors) Lanes.resize(maxWarriors);
  SizeCellMarks(2);  // duels, of any number of warriors
  if (settings.BattleType == 1) SizeCellMarks(settings.MaxWarriors);
}

void TSimulator::RunDuel(TSimulatorBattle& battle) {
  // RoundWarriors grows to the two entries a duel needs.
  if (RoundWarriors.size() < 2) RoundWarriors.resize(2, nullptr);
  // With Count 3 the pairs are (0,1), (0,2), (1,2); with 0 or 1 warriors nothing is played.
  for (int32_t i = 0; i < battle.Count - 1; ++i)
    for (int32_t j = i + 1; j < battle.Count && !Abandoned; ++j) {
      RoundWarriorCount = 0;
      RoundWarriors[0] = battle.Warriors[static_cast<size_t>(i)];
      RoundWarriorCount = 1;
      RoundWarriors[1] = battle.Warriors[static_cast<size_t>(j)];
      RoundWarriorCount = 2;
      RunRounds();
    }
}

void TSimulator::RunMulti(TSimulatorBattle& battle) {
  // RoundWarriors grows to the battle's warrior count.
  if (RoundWarriors.size() < static_cast<size_t>(battle.Count))
    RoundWarriors.resize(static_cast<size_t>(battle.Count), nullptr);
  if (Lanes.size() < static_cast<size_t>(battle.Count)) Lanes.resize(static_cast<size_t>(battle.Count));
  // PrepareForBattle sized for MaxWarriors, which the battle's own count may exceed.
  SizeCellMarks(battle.Count);
  RoundWarriorCount = 0;
  for (int32_t i = 0; i < battle.Count; ++i)
    RoundWarriors[static_cast<size_t>(RoundWarriorCount++)] = battle.Warriors[static_cast<size_t>(i)];
  RunRounds();
}

void TSimulator::RunBattle(TSimulatorBattle& battle) {
  switch (Settings().BattleType) {
    case 0: RunDuel(battle); break;
    case 1: RunMulti(battle); break;
    default: break;
  }
}

void TSimulator::PlayClaimedRounds(TSimulatorBattle& battle) {
  TroundClaims& claims = *battle.Claims;
  const auto perRound = static_cast<size_t>(battle.Count);
  battle.ClaimedRounds = 0;
  battle.PlayedLastRound = false;
  TroundClaims::TBlock block;
  while (!Terminated() && claims.Claim(block)) {
    // Placements lie round after round, one entry per warrior: with 2 warriors, a block of 5
    // rounds from round 10 starts at entry 20 and spans 10.
    PositionGenerator->ReplayPositions(battle.ClaimedPlacements + static_cast<size_t>(block.First) * perRound,
                                       static_cast<size_t>(block.Rounds) * perRound);
    RoundLimit = block.Rounds;
    RunBattle(battle);
    claims.Played(block.Rounds);
    battle.ClaimedRounds += block.Rounds;
    if (block.First + block.Rounds == claims.Rounds) battle.PlayedLastRound = true;
  }
}

void TSimulator::Execute() {
  while (!Terminated()) {
    // The gate is manual reset, so once opened it no longer blocks later passes.
    StartEvent->Wait();
    if (Terminated()) continue;
    PrepareForBattle();

    TSimulatorBattle* battle = nullptr;
    while (!BattleSystem->PendingBattles->Take(battle, kQueueTimeoutMs, TerminateRequest()))
      if (Terminated()) return;

    battle->Failed = false;
    battle->FailureMessage.clear();
    // The generator is chosen per battle: a battle with placements replays
    // them, a seeded battle draws only from its own seed.
    if (!battle->Placements.empty())
      PositionGenerator->ReplayPositions(battle->Placements.data(), battle->Placements.size());
    else if (battle->HasPlacementSeed)
      PositionGenerator->SeedDraws(battle->PlacementSeed);
    else if (PositionGenerator->DrawsSeeded() || PositionGenerator->ReplaysPositions())
      PositionGenerator->DrawFromRandomSource();
    KeepStatistics = battle->KeepStatistics;
    RoundLimit = battle->RoundCount;
    // The counter runs on across battles, so the battle's share is the difference, also when it
    // fails midway.
    const int64_t executedBefore = ExecutedInstructions;
    try {
      battle->ResetWarriors();
      if (battle->Claims != nullptr) {
        PlayClaimedRounds(*battle);
      } else {
        RunBattle(*battle);
      }
      battle->ComputeDetailedScores();
    } catch (const std::exception& e) {
      // The battle goes back to the driver marked as failed, so that the
      // error is reported instead of waited for.
      battle->Failed = true;
      battle->FailureMessage = e.what();
    }
    battle->ExecutedInstructions = ExecutedInstructions - executedBefore;

    // A time-out only leads to another try with the same battle. Once Put succeeds the battle is
    // not touched again here.
    while (!BattleSystem->FinishedBattles->Put(battle, kQueueTimeoutMs, TerminateRequest()))
      if (Terminated()) return;
    // Set after the post, so that a woken waiter can already find the battle in the queue.
    DoneEvent->Set();
  }
}
