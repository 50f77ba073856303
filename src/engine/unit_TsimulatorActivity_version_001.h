// The six activity events of TSimulator, defined inline so that the executor
// that emits them (engine/unit_TsimulatorExecutor_version_001.cpp) compiles
// them into its own loop. Include this header wherever an event is called.
//
// Each event takes the actor (CurrentWarriorIndex) first and reads or writes
// the statistics of the warriors RoundWarriors[0 .. RoundWarriorCount-1]:
// the actor's bit sets and counters, and those of the other warriors where a
// rule credits or strips them. "X owns c" means bit c of X's CurrentOwners;
// "alive" means X's process queue is not empty at the moment of the event.
// A unique-position counter is raised only through
// TSimulatorWarriorStatistics::Record, when its bit goes from clear to set.
//
// Threads: the simulator's own thread, inside ExecuteInstruction; no locks.
// Cost: constant work per warrior of the round, no allocation; the common
// cases (nobody else owns the cell) take one bit test per other warrior.
#ifndef VELDERAN_ENGINE_UNIT_TSIMULATORACTIVITY_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TSIMULATORACTIVITY_VERSION_001_H_

#include <cstdint>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"

// Executing an owned cell marks it executed. Cells of other warriors or of
// nobody are not counted.
inline void TSimulator::TrackExecuted(int32_t actor, int32_t pc) {
  TSimulatorWarriorStatistics& stats = RoundWarriors[static_cast<size_t>(actor)]->Statistics;
  if (stats.CurrentOwners.Test(pc))
    TSimulatorWarriorStatistics::Record(stats.PositionsExecuted, stats.UniqueCorePositionsExecuted, pc);
}

// A process of the actor died on pc: every other warrior that is alive and
// owns pc is credited with a kill. The actor itself never is.
inline void TSimulator::TrackKilled(int32_t actor, int32_t pc) {
  TSimulatorWarrior* const* const warriors = RoundWarriors.data();
  const int32_t count = RoundWarriorCount;
  for (int32_t i = 0; i < count; ++i) {
    TSimulatorWarrior& other = *warriors[i];
    if (!other.Statistics.CurrentOwners.Test(pc) || i == actor) continue;
    if (other.IsAlive()) ++other.Statistics.EnemyProcessesKilled;
  }
}

// MOV.I copied `copied` from source to target. Only a copy from a cell the
// actor owns counts: the actor is credited per alive enemy owner of target
// (ownership as before the copy), records target in the category of the
// copied opcode and in PositionsOwned, and becomes target's only owner.
inline void TSimulator::TrackCopied(int32_t actor, int32_t source, int32_t target, const Tinstruction& copied) {
  TSimulatorWarrior* const* const warriors = RoundWarriors.data();
  TSimulatorWarriorStatistics& stats = warriors[actor]->Statistics;
  if (!stats.CurrentOwners.Test(source)) return;

  // The copy category: DAT bombs, SPL stuns, JMP injects a jump, anything
  // else is a plain copy.
  TBitSet* positions;
  int32_t* uniqueCounter;
  int32_t* enemyCounter;
  switch (copied.Opcode()) {
    case TOpcode::DAT:
      positions = &stats.PositionsBombed;
      uniqueCounter = &stats.UniqueCorePositionsBombed;
      enemyCounter = &stats.EnemyPositionsBombed;
      break;
    case TOpcode::SPL:
      positions = &stats.PositionsStunned;
      uniqueCounter = &stats.UniqueCorePositionsStunned;
      enemyCounter = &stats.EnemyPositionsStunned;
      break;
    case TOpcode::JMP:
      positions = &stats.PositionsJumpInjected;
      uniqueCounter = &stats.UniqueCorePositionsJumpInjected;
      enemyCounter = &stats.EnemyPositionsJumpInjected;
      break;
    default:
      positions = &stats.PositionsCopiedTo;
      uniqueCounter = &stats.UniqueCorePositionsCopiedTo;
      enemyCounter = &stats.EnemyPositionsInjected;
      break;
  }

  // One pass over the others: credit per alive owner, then strip ownership
  // (alive or not). Each warrior's bit is read before it is cleared.
  const int32_t count = RoundWarriorCount;
  for (int32_t i = 0; i < count; ++i) {
    TSimulatorWarrior& other = *warriors[i];
    if (!other.Statistics.CurrentOwners.Test(target) || i == actor) continue;
    if (other.IsAlive()) ++*enemyCounter;
    other.Statistics.CurrentOwners.Clear(target);
  }
  TSimulatorWarriorStatistics::Record(*positions, *uniqueCounter, target);
  TSimulatorWarriorStatistics::Record(stats.PositionsOwned, stats.UniqueCorePositionsOwned, target);
  stats.CurrentOwners.Set(target);
}

// SPL at pc starts a process at `spawned`. An SPL that another warrior
// planted (owns pc and stunned it) credits that warrior if it is alive, and
// is never the actor's; every other SPL is the actor's own spawn.
inline void TSimulator::TrackSpawned(int32_t actor, int32_t pc, int32_t spawned) {
  TSimulatorWarrior* const* const warriors = RoundWarriors.data();
  const int32_t count = RoundWarriorCount;
  bool planted = false;
  for (int32_t i = 0; i < count; ++i) {
    TSimulatorWarriorStatistics& other = warriors[i]->Statistics;
    if (!other.CurrentOwners.Test(pc) || i == actor || !other.PositionsStunned.Test(pc)) continue;
    planted = true;
    if (warriors[i]->IsAlive()) {
      ++other.EnemyPositionsStunned;
      ++other.EnemyProcessesSpawned;
    }
  }
  if (planted) return;
  TSimulatorWarriorStatistics& stats = warriors[actor]->Statistics;
  ++stats.FriendlyProcessesSpawned;
  TSimulatorWarriorStatistics::Record(stats.PositionsSpawned, stats.UniqueCorePositionsSpawned, spawned);
}

// A decision at pc tested `tested`. Counted only when the actor owns pc:
// an owned tested cell is an internal decision, any other an external one,
// which also counts one enemy decision per other owner (alive or not).
inline void TSimulator::TrackDecision(int32_t actor, int32_t pc, int32_t tested) {
  TSimulatorWarrior* const* const warriors = RoundWarriors.data();
  TSimulatorWarriorStatistics& stats = warriors[actor]->Statistics;
  if (!stats.CurrentOwners.Test(pc)) return;
  if (stats.CurrentOwners.Test(tested)) {
    TSimulatorWarriorStatistics::Record(stats.PositionsInternalDecisions, stats.UniqueCorePositionsInternalDecisions,
                                        tested);
    return;
  }
  TSimulatorWarriorStatistics::Record(stats.PositionsExternalDecisions, stats.UniqueCorePositionsExternalDecisions,
                                      tested);
  // The actor does not own `tested`, so every owner found here is another warrior.
  const int32_t count = RoundWarriorCount;
  for (int32_t i = 0; i < count; ++i)
    if (warriors[i]->Statistics.CurrentOwners.Test(tested)) ++stats.EnemyPositionsDecisions;
}

// Two decisions in order: the A side's cell, then the B side's.
inline void TSimulator::TrackDecisionPair(int32_t actor, int32_t pc, int32_t first, int32_t second) {
  TrackDecision(actor, pc, first);
  TrackDecision(actor, pc, second);
}

#endif  // VELDERAN_ENGINE_UNIT_TSIMULATORACTIVITY_VERSION_001_H_
