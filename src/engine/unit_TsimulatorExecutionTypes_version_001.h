// The types that the executor (engine/unit_TsimulatorExecutor_version_001.h),
// the activity events (engine/unit_TsimulatorActivity_version_001.h) and the
// round runner's cycle loops (battle/unit_TsimulatorRounds_version_001.cpp)
// share: what one step of the executor works on, what it reports, and what
// its caller tells it about the loop it runs in.
//
//   TLane              one warrior of a run, taken into locals
//   TExecutionContext  the core, the sizes and the lanes of a run
//   TRing, kRingSlots  a queue while a duel's or a multi battle's loop runs
//   TStep              what one step did
//   TLoopShape         what the calling loop fixes at compile time
//   TMarkCell          the mark cells' type for a shape's MarkBytes
//
// TSimulator names the first two as TSimulator::TLane and
// TSimulator::TExecutionContext, and kRingSlots as TSimulator::kRingSlots.
//
// Threads: plain data of the simulator's own thread.
#ifndef VELDERAN_ENGINE_UNIT_TSIMULATOREXECUTIONTYPES_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TSIMULATOREXECUTIONTYPES_VERSION_001_H_

#include <cstdint>
#include <type_traits>

#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"

namespace executor {

// One warrior of a run as the executor sees it, taken into locals: its
// process queue's fields (copied in by TSimulator::LoadLane and written back
// by TSimulator::StoreLane; the executor works on the copy), its p-space
// cells, and its statistics with the words of their ten bit sets.
struct TLane {
  int16_t* Items;  // the queue's slots
  int32_t ReadIndex;
  int32_t WriteIndex;
  int32_t ProcessCount;
  int32_t Capacity;
  int16_t* PSpace;
  TSimulatorWarriorStatistics* Statistics;
  // The words of Statistics->CurrentOwners, PositionsExecuted and so on.
  uint64_t* Owners;
  uint64_t* Owned;
  uint64_t* Executed;
  uint64_t* Stunned;
  uint64_t* Spawned;
  uint64_t* InternalDecisions;
  uint64_t* ExternalDecisions;
  // The sets of MOV.I's copy categories. ORDER COPY: PositionsBombed,
  // PositionsStunned, PositionsJumpInjected, PositionsCopiedTo.
  uint64_t* Copies[4];
};

// What the executor and the activity events read of a run: the core, the
// two sizes and one lane per warrior of the run, in RoundWarriors order.
// REQUIRES: no warrior appears twice among the lanes.
struct TExecutionContext {
  Tinstruction* Core;
  int32_t CoreSize;
  int32_t PSpaceSize;
  int32_t WarriorCount;  // RoundWarriorCount
  TLane* Lanes;
  // The cycle loops of a duel and of a multi battle of up to 16 warriors
  // only: one mark cell per core cell, of the type that the loop gives
  // the events (ownership and mirrors of three more sets; see the
  // activity events' TMarks), which the loop's events read and write in
  // place of the lanes' Owners words; null elsewhere. See
  // TSimulator::CellMarks.
  void* Marks = nullptr;
  // With marks, outside a duel: bit a set while warrior a holds a process.
  uint64_t Alive = 0;
  // With marks and the actor not fixed (the multi loop for any number of
  // warriors): the actor's lane and its bit, set by the loop per turn.
  TLane* Self = nullptr;
  uint64_t SelfBit = 0;
};

// The slots of a cycle loop's ring (see TSimulator::CycleRings): a power
// of two, so that the loops wrap their indices by a constant mask; a run
// whose queues hold more runs in the loop for any number of warriors.
constexpr uint32_t kRingSlots = uint32_t{1} << 14;
// A ring's slots less one.
constexpr uint32_t kRingMask = kRingSlots - 1;

// A queue while the cycle loop of a duel or a multi battle runs: the queue
// fields of a lane, held by the loop in a local of its own whose address
// never leaves it, so that the compiler may keep them in registers, or at
// least knows that no store through a pointer can reach them. The loop
// copies them from the lane and back.
struct TRing {
  int16_t* Items;
  int32_t ReadIndex;
  int32_t WriteIndex;
  int32_t ProcessCount;
  int32_t Capacity;
};

// What one step did. A damaged modes byte does not throw inside the step:
// the step stops and reports it, so that the cycle loop holds no exception
// paths, and the caller settles the lane and throws.
enum class TStep : uint8_t {
  Idle,      // the queue was empty: nothing happened
  Executed,  // one instruction executed
  Retired,   // one instruction executed, and its process died (the cycle
             // loop looks at the queue only after such a step)
  // The modes byte is 64 or more: the process was popped and the A side's
  // change made; the lane's count is not yet lowered for the process.
  InvalidAddressing,
};

// What a caller of ExecuteStep knows of its loop, fixed at compile time so
// that the step folds the rest into constants. The default is the shape of
// a caller that knows nothing (ExecuteInstruction).
struct TLoopShape {
  // The number of warriors of the run and the actor, when the loop fixes
  // them; else 0 and -1 (see the activity events for a duel's).
  int Warriors = 0;
  int Actor = -1;
  // The actor holds a process.
  bool Alive = false;
  // The queues are rings (see TakeProcess).
  bool Ring = false;
  // No cell of the core holds a damaged modes byte (only MOV.I writes modes
  // bytes, copying them from the core, so a round whose warriors hold none
  // never meets one): the modes switch needs no test for one.
  bool SoundModes = false;
  // The bytes of the context's mark cells (see the activity events'
  // TMarks): 1, 2, 4 or 8; 0 for none.
  int MarkBytes = 0;
  // The caller has read the queue's oldest address already and passes it
  // as `peeked`: the step only advances the read index. REQUIRES Alive and
  // Ring.
  bool Peeked = false;
  // The activity events run. Without them the step keeps no statistics at
  // all (the scores-only engine): it changes only the core, the queue and
  // p-space.
  bool Statistics = true;
  // An immediate B operand takes its numbers from the executing cell as it
  // stands after the A operand's increment or decrement, instead of from the
  // instruction register (the rule of the field's standard command line,
  // velderan-mars; the design's executor keeps the register).
  bool ImmediateBAfterA = false;
};

// The type of the mark cells of `bytes` bytes; void for none.
template <int kBytes>
using TMarkCell = std::conditional_t<
    kBytes == 1, uint8_t,
    std::conditional_t<kBytes == 2, uint16_t,
                       std::conditional_t<kBytes == 4, uint32_t, std::conditional_t<kBytes == 8, uint64_t, void>>>>;

}  // namespace executor

#endif  // VELDERAN_ENGINE_UNIT_TSIMULATOREXECUTIONTYPES_VERSION_001_H_
