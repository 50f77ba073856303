// The simulator: a worker thread that runs battles, and the context that its
// round runner, executor and activity tracking share.
//
// Member definitions are split by subsystem:
//   battle/unit_Tsimulator_version_001.cpp        construction, thread body, battle types
//   battle/unit_TsimulatorRounds_version_001.cpp  the round runner and scoring
//   engine/unit_TsimulatorExecutor_version_001.h    the executor's body (inline), which
//                                                   the round runner's cycle loop inlines
//   engine/unit_TsimulatorExecutor_version_001.cpp  ExecuteInstruction
//   engine/unit_TsimulatorActivity_version_001.h    the six activity events (inline)
//   engine/unit_TsimulatorExecutionTypes_version_001.h  the lanes, the context, the
//                                                   rings, the step's outcome and
//                                                   the loop shape that all of them share
//
// Threads: construction, Start, Stop and destruction run on the thread that
// owns the battle system. Everything else runs on the simulator's own thread
// (or, for a simulator built without a thread, on the caller's) and uses only
// the simulator's own fields and the battle it holds, without locks.
#ifndef VELDERAN_BATTLE_UNIT_TSIMULATOR_VERSION_001_H_
#define VELDERAN_BATTLE_UNIT_TSIMULATOR_VERSION_001_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "battle/unit_TRandomWarriorPositionGenerator_version_002.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TSimulatorProcessQueue_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "engine/unit_TleanEngine_version_001.h"
#include "engine/unit_TsimulatorExecutionTypes_version_001.h"
#include "system/unit_TEvent_version_001.h"
#include "system/unit_TThread_version_001.h"

class TSimulatorBattleSystem;
class TroundRecorder;

class TSimulator : public TThread {
 public:
  // A worker of `battleSystem`: its thread starts at once and blocks at the
  // start gate. The settings are read through the battle system.
  explicit TSimulator(TSimulatorBattleSystem* battleSystem);
  // A simulator without a thread, for running rounds on the calling thread
  // (benchmarks, tests). `settings` must outlive it. Start/Stop do nothing.
  explicit TSimulator(const TsimulatorSettings& settings);
  // Stop, wait for the thread's end, then free what the simulator owns.
  ~TSimulator() override;

  // Opens the start gate; calling it again changes nothing.
  void Start();
  // Sets the terminate flag, opens the gate and sets DoneEvent.
  void Stop();

  // Sizes Core, the position generator and RoundWarriors from the settings,
  // and the cycle loops' rings and mark cells for duels and, in a multi
  // battle, for MaxWarriors warriors.
  void PrepareForBattle();
  // RunRounds for every pair (i, j), i < j, in increasing order.
  void RunDuel(TSimulatorBattle& battle);
  // RunRounds once with all warriors of the battle.
  void RunMulti(TSimulatorBattle& battle);
  // RunDuel or RunMulti, as the settings' BattleType says.
  void RunBattle(TSimulatorBattle& battle);
  // The blocks of rounds claimed from battle.Claims, one after the other,
  // each a RunBattle of its rounds at their placements, until none is left
  // or the terminate flag is set; sets ClaimedRounds and PlayedLastRound.
  // REQUIRES: battle.Claims and battle.ClaimedPlacements set, and the
  // battle's warriors reset.
  void PlayClaimedRounds(TSimulatorBattle& battle);

  // Plays MaxRounds rounds for RoundWarriors[0 .. RoundWarriorCount-1].
  // REQUIRES: PrepareForBattle has run; RoundWarriorCount <= RoundWarriors.size().
  void RunRounds();
  void ClearProcessQueues();
  // The lean engine's part of RunRounds: sizes it for the run and takes the
  // warriors' code and p-space (stpPossible: a warrior holds an STP); then
  // one round, placement to outcome, returning the survivors.
  void PrepareLeanRun(bool stpPossible);
  int32_t PlayLeanRound();
  void ScoreWinsOnly();
  void ScoreWinsPlusTies();
  void ScoreSurvivors();

  // Executes one instruction of the current warrior (CurrentWarriorIndex),
  // whose queue and p-space are passed in. Throws Exception("Invalid
  // addressing detected in core executor !") on a damaged modes byte.
  void ExecuteInstruction(TSimulatorProcessQueue& processQueue, TPSpaceArray& pspace);

  // Activity events; `actor` is CurrentWarriorIndex.
  void TrackExecuted(int32_t actor, int32_t pc);
  void TrackKilled(int32_t actor, int32_t pc);
  void TrackCopied(int32_t actor, int32_t source, int32_t target, const Tinstruction& copied);
  void TrackSpawned(int32_t actor, int32_t pc, int32_t spawned);
  void TrackDecision(int32_t actor, int32_t pc, int32_t tested);
  void TrackDecisionPair(int32_t actor, int32_t pc, int32_t first, int32_t second);

  // The settings in use (through BattleSystem, or given to the threadless
  // constructor).
  const TsimulatorSettings& Settings() const { return *SettingsRef; }

  // One warrior of a run as the executor sees it (see
  // engine/unit_TsimulatorExecutionTypes_version_001.h).
  using TLane = executor::TLane;
  // The lane of a warrior with the given queue and p-space (its own, for
  // every caller but ExecuteInstruction's).
  static TLane LoadLane(TSimulatorWarrior& warrior, TSimulatorProcessQueue& queue, TPSpaceArray& pspace);
  // The queue's indices and count := the lane's.
  static void StoreLane(const TLane& lane, TSimulatorProcessQueue& queue);

  // What the executor and the activity events read of a run: the core, the
  // sizes and one lane per warrior (same unit).
  using TExecutionContext = executor::TExecutionContext;
  // The context of the current run for one call of a member operation of
  // the executor or the events, built in Lanes: the lane of warrior `actor`
  // whole, with the queue and p-space given; the other warriors' lanes with
  // what the events read of others (CurrentOwners, PositionsStunned, the
  // process count, the statistics). REQUIRES: 0 <= actor < RoundWarriorCount.
  TExecutionContext TakeExecutionContext(int32_t actor, TSimulatorProcessQueue& queue, TPSpaceArray& pspace);
  // As above, with the actor's own queue and p-space.
  TExecutionContext TakeExecutionContext(int32_t actor);

  // Set by the constructor; read-only afterwards.
  TSimulatorBattleSystem* BattleSystem = nullptr;
  std::unique_ptr<TEvent> StartEvent;  // manual reset: the start gate
  std::unique_ptr<TEvent> DoneEvent;   // automatic reset: a battle was posted, or stopped
  std::unique_ptr<TRandomWarriorPositionGenerator> PositionGenerator;

  // Owned by the simulator's thread.
  int32_t SurvivorCount = 0;
  TinstructionArray Core;
  int32_t RoundWarriorCount = 0;
  TsimulatorWarriorArray RoundWarriors;  // borrowed from the battle being run
  TSimulatorWarrior* CurrentWarrior = nullptr;
  int32_t CurrentWarriorIndex = 0;
  // Whether RunRounds keeps every statistic (the full engine, the default),
  // or none (the scores-only engine: the warriors' scores, round outcomes,
  // p-space and the count of instructions are the full engine's, their
  // statistics stay 0 and their bit sets empty, and a round may end as soon
  // as its outcome is settled, leaving the core as it was then). Taken from
  // each battle by the simulator's thread; set by threadless callers.
  bool KeepStatistics = true;
  // Rounds RunRounds plays: the settings' MaxRounds when negative (the
  // default). Taken from each battle (RoundCount) by the simulator's thread;
  // set by threadless callers.
  int32_t RoundLimit = -1;
  // Instructions executed (processes popped) since construction; read by
  // benchmarks between runs.
  int64_t ExecutedInstructions = 0;
  // Rounds that the scores-only engine ended early since construction.
  int64_t RoundsEndedEarly = 0;
  // Whether the scores-only engine plays its rounds in the lean engine
  // (engine/unit_TleanEngine_version_001.h) wherever that serves the run
  // (no damaged modes byte, CoreSize up to 16384, every queue of
  // MaxProcesses slots, at least one cycle); the rest, or false, play in
  // the design's loops. The results are the same either way.
  bool UseLeanEngine = true;
  // The lean engine's state: its core and queues, each warrior's code in
  // lean cells (LeanCodeStarts[a] .. LeanCodeStarts[a + 1]) and p-space.
  lean::TLeanEngine Lean;
  std::vector<lean::TLeanCell> LeanCode;
  std::vector<size_t> LeanCodeStarts;
  std::vector<int16_t*> LeanPSpaces;
  // When set, RunRounds records round Recorder->Round in the full loop for
  // any number of warriors and plays no round after it. REQUIRES
  // KeepStatistics. Set by threadless callers; not owned.
  TroundRecorder* Recorder = nullptr;
  // Asked before every round when set, by a threadless caller: false
  // abandons the run (RunRounds returns, RunDuel plays no further pair)
  // and sets Abandoned, which only the caller clears. A round that has
  // begun is played to its end.
  std::function<bool()> ContinueRounds;
  bool Abandoned = false;
  // Lanes of the warriors of a run in the loop for any number of warriors
  // (the other loops keep theirs in locals); sized with RoundWarriors.
  std::vector<TLane> Lanes;
  // The queue rings of the cycle loops of duels and multi battles, one of
  // kRingSlots slots per warrior of the run; sized with the battle, or
  // by the round runner when a caller skipped the battle setup. The slots of
  // a ring are a power of two, fixed so that the loops wrap their indices by
  // a constant mask; a run whose queues hold more runs in the loop for any
  // number of warriors.
  static constexpr uint32_t kRingSlots = executor::kRingSlots;
  std::vector<int16_t> CycleRings;
  // The mark cells of a run's cycle loop (TExecutionContext::Marks), of the
  // narrowest type whose four fields hold a bit per warrior of the run:
  // uint8_t for a duel, uint16_t up to 4 warriors, uint32_t up to 8,
  // uint64_t up to 16. One per cell of the Owners words, a multiple of 64,
  // all 0 between rounds; the one a battle needs is sized with the battle,
  // or by the round runner. The cycle loop builds them from the sets when
  // it starts, and writes the Owners words back from them (and clears them)
  // before anything else reads the words.
  std::tuple<std::vector<uint8_t>, std::vector<uint16_t>, std::vector<uint32_t>, std::vector<uint64_t>> CellMarks;
  // The most warriors a run's cycle loop keeps marks for.
  static constexpr int32_t kMaxMarkedWarriors = 16;
  // Sizes CycleRings and the mark cells that a run of `warriorCount`
  // warriors uses, where they are smaller than it needs; nothing beyond
  // kMaxMarkedWarriors warriors.
  void SizeCellMarks(int32_t warriorCount);

 protected:
  // The thread body: wait at the gate, then take, run and post battles until
  // the terminate flag is set.
  void Execute() override;

 private:
  const TsimulatorSettings* SettingsRef = nullptr;
  bool HasThread = false;
};

#endif  // VELDERAN_BATTLE_UNIT_TSIMULATOR_VERSION_001_H_
