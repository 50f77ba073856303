// ExecuteInstruction: one instruction of one process of the current warrior,
// through the inline body of engine/unit_TsimulatorExecutor_version_001.h.
// The round runner inlines that body into its cycle loop; this member
// operation serves every other caller (tests, tools) with the same code.
// Also the lanes and the context that body works on.
#include "engine/unit_TsimulatorExecutor_version_001.h"

#include <cassert>
#include <iterator>

#include "core/unit_Exception_version_001.h"

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

static_assert(OpByte(STP, I) == 142, "the executor's switch ends at STP.I, byte 142");
// An enumerator added after the last one without raising the count and extending the name table
// stops the build here.
static_assert(static_cast<int>(STP) + 1 == kOpcodeCount && std::size(OpcodeNames) == kOpcodeCount);
static_assert(static_cast<int>(I) + 1 == kModifierCount && std::size(ModifierNames) == kModifierCount);
static_assert(static_cast<int>(Close) + 1 == kAddressingModeCount &&
              std::size(AddressingSymbols) == kAddressingModeCount);

constexpr const char* kInvalidAddressingMessage = "Invalid addressing detected in core executor !";

}  // namespace

void executor::ThrowInvalidAddressing() { throw Exception(kInvalidAddressingMessage); }

// Copies the queue's indices and count, but takes pointers to its slots, the p-space cells and the
// set words. The lane is therefore usable only while those containers keep their storage. Stunned
// and Copies[1] point to the same words, so a recorded SPL copy is at once visible to the spawn
// event.
TSimulator::TLane TSimulator::LoadLane(TSimulatorWarrior& warrior, TSimulatorProcessQueue& queue,
                                       TPSpaceArray& pspace) {
  TSimulatorWarriorStatistics& statistics = warrior.Statistics;
  TLane lane;
  lane.Items = queue.Items.data();
  lane.ReadIndex = queue.ReadIndex;
  lane.WriteIndex = queue.WriteIndex;
  lane.ProcessCount = queue.ProcessCount;
  lane.Capacity = queue.Capacity;
  lane.PSpace = pspace.data();
  lane.Statistics = &statistics;
  lane.Owners = statistics.CurrentOwners.WordData();
  lane.Owned = statistics.PositionsOwned.WordData();
  lane.Executed = statistics.PositionsExecuted.WordData();
  lane.Stunned = statistics.PositionsStunned.WordData();
  lane.Spawned = statistics.PositionsSpawned.WordData();
  lane.InternalDecisions = statistics.PositionsInternalDecisions.WordData();
  lane.ExternalDecisions = statistics.PositionsExternalDecisions.WordData();
  // ORDER COPY
  lane.Copies[0] = statistics.PositionsBombed.WordData();
  lane.Copies[1] = statistics.PositionsStunned.WordData();
  lane.Copies[2] = statistics.PositionsJumpInjected.WordData();
  lane.Copies[3] = statistics.PositionsCopiedTo.WordData();
  return lane;
}

// Only these three fields need writing back: slots, p-space, sets and counters were changed in
// place through the lane's pointers.
void TSimulator::StoreLane(const TLane& lane, TSimulatorProcessQueue& queue) {
  queue.ReadIndex = lane.ReadIndex;
  queue.WriteIndex = lane.WriteIndex;
  queue.ProcessCount = lane.ProcessCount;
}

TSimulator::TExecutionContext TSimulator::TakeExecutionContext(int32_t actor, TSimulatorProcessQueue& queue,
                                                               TPSpaceArray& pspace) {
  const int32_t count = RoundWarriorCount;
  assert(actor >= 0 && actor < count);
  // Lanes only grows and is reused by every call, so a context is good until the next call
  // overwrites its lanes.
  if (Lanes.size() < static_cast<size_t>(count)) Lanes.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    TSimulatorWarrior& warrior = *RoundWarriors[static_cast<size_t>(i)];
    TLane& lane = Lanes[static_cast<size_t>(i)];
    if (i == actor) {
      lane = LoadLane(warrior, queue, pspace);
    } else {
      // Without marks, the events read just these four fields of a warrior that is not the actor.
      // Its other fields may be left from an earlier call and must not be used.
      lane.ProcessCount = warrior.ProcessQueue.ProcessCount;
      lane.Statistics = &warrior.Statistics;
      lane.Owners = warrior.Statistics.CurrentOwners.WordData();
      lane.Stunned = warrior.Statistics.PositionsStunned.WordData();
    }
  }
  // Marks, Alive, Self and SelfBit keep their defaults, which suits events instantiated without a
  // cell type.
  return TExecutionContext{Core.data(), Settings().CoreSize, Settings().PSpaceSize, count, Lanes.data()};
}

// The Track operations come through here and never store the lane back, since events change
// statistics only through pointers.
TSimulator::TExecutionContext TSimulator::TakeExecutionContext(int32_t actor) {
  TSimulatorWarrior& warrior = *RoundWarriors[static_cast<size_t>(actor)];
  return TakeExecutionContext(actor, warrior.ProcessQueue, warrior.PSpace);
}

void TSimulator::ExecuteInstruction(TSimulatorProcessQueue& processQueue, TPSpaceArray& pspace) {
  const int32_t actor = CurrentWarriorIndex;
  assert(processQueue.ProcessCount == 0 || static_cast<int32_t>(pspace.size()) == Settings().PSpaceSize);
  // The queue and p-space given stand for the actor's own.
  const TExecutionContext context = TakeExecutionContext(actor, processQueue, pspace);
  TLane& lane = context.Lanes[actor];
  const executor::TStep step = executor::ExecuteStep(context, actor);
  // With 3 processes before the step, the lane still says 3 here although one was popped; 2 must
  // be stored.
  if (step == executor::TStep::InvalidAddressing) --lane.ProcessCount;  // the popped process is gone
  StoreLane(lane, processQueue);
  // An instruction stopped by a damaged modes byte counts too; only an empty queue does not.
  if (step != executor::TStep::Idle) ++ExecutedInstructions;
  // Thrown last, so that the caller catching it finds the queue and the instruction count already
  // settled.
  if (step == executor::TStep::InvalidAddressing) executor::ThrowInvalidAddressing();
}
