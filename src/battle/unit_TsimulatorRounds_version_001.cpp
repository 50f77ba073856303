// The round runner: MaxRounds rounds for the warriors of one run, and the
// three scoring rules. Runs on the simulator's own thread (or the caller's,
// for a threadless simulator); allocates nothing.
//
// The cycle loop is the hot path. It takes the execution context into
// locals once per round, keeps each warrior's queue in a lane of its own,
// and compiles the executor's body (executor::ExecuteStep, shaped by a
// TLoopShape) into itself. Which loop serves which run (RunRounds picks):
//
//   loop                          serves                     executor copies  kept in locals
//   RunCycles<2>                  duels                      one per warrior  two TRing queues, both
//                                                                             oldest addresses read
//                                                                             ahead, cycles left; marks:
//                                                                             uint8_t cells
//   RunMarkedCycles<uint16_t, 4>  multi of 1, 3 or 4         one per slot     four TRing queues, next
//                                 warriors                                    address, alive mask, cycles
//                                                                             left; uint16_t cells
//   RunMarkedCycles<.., 0>        multi of 5 .. 16           one              a turn list in run order
//                                 warriors                                    (lane, bit, next), next
//                                                                             address, alive mask; the
//                                                                             queues in the lanes;
//                                                                             uint32_t/uint64_t cells
//   RunCycles<0>                  more than 16 warriors,     one              nothing beyond the
//                                 a damaged modes byte, or                    context: lanes in
//                                 queues beyond kRingSlots                    TSimulator::Lanes, no
//                                                                             rings, no marks
//   StepOutOfLine                 a duel's first cycle with  one each         the context, by value
//                                 a warrior that has no
//                                 process; a duel's last
//                                 turn after warrior 0 died
//
// Every loop is compiled twice: kStatistics true (the full engine: the
// activity events run, ownership in the mark cells) and false (the
// scores-only engine: no events, no marks, and in every loop but
// RunCycles<0> the early end of a settled round). ExecuteInstruction (in
// engine/) is the same step for callers outside the loops.
#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstring>
#include <type_traits>
#include <utility>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_TBitSet_version_001.h"
#include "engine/forced_inline.h"
#include "engine/unit_TroundRecorder_version_001.h"
#include "engine/unit_TsimulatorExecutor_version_001.h"

namespace {

// Scoring rule codes of the settings' ScoringType.
constexpr uint8_t kScoreWinsOnly = 0;
constexpr uint8_t kScoreWinsPlusTies = 1;
constexpr uint8_t kScoreSurvivors = 2;

// Number of warriors of the run that have at least one process.
int32_t CountAlive(TSimulatorWarrior* const* warriors, int32_t count) {
  int32_t alive = 0;
  for (int32_t a = 0; a < count; ++a) alive += warriors[a]->ProcessQueue.ProcessCount > 0;
  return alive;
}

// p-space cell 0 := value; a warrior without p-space is left alone.
void SetPSpaceCell0(TSimulatorWarrior& warrior, int32_t value) {
  if (!warrior.PSpace.empty()) warrior.PSpace[0] = static_cast<int16_t>(value);
}

// What the cycles of a round leave behind: the survivor count after the
// last whole cycle, the warrior that moved last (the one whose instruction
// had a damaged modes byte, after an error) and the count of instructions
// executed, which grows.
struct TCycleOutcome {
  int32_t Survivors = 0;
  int32_t LastActor = 0;
  int64_t Executed = 0;
  bool EndedEarly = false;  // the scores-only engine settled the round early
};

using TContext = TSimulator::TExecutionContext;
using TLane = TSimulator::TLane;

// One instruction of any warrior of any run, out of line: for a duel's
// single cycle with a warrior that has no process, and for the last turn of
// a duel whose first warrior has just lost its last process (kRing: on the
// duel's rings). The context comes by value: the cycle loop's own never
// escapes, so the compiler keeps its fields in registers across the loop.
template <bool kRing, bool kStatistics>
[[gnu::noinline]] executor::TStep StepOutOfLine(TContext context, int32_t actor) {
  return executor::ExecuteStep<executor::TLoopShape{.Ring = kRing, .Statistics = kStatistics}>(context, actor);
}

// The scores-only engine's early end of a round. A warrior's processes die
// only in its own turns, at most one per turn: a warrior alive with more
// processes than it has turns left is alive at the end of the round. When
// that holds for every warrior alive, the round's outcome is settled (the
// survivors, their scores, what p-space cell 0 will hold); what the
// remaining cycles would still change is the core, the queues and p-space,
// and p-space only through STP, so the early end needs a battle whose
// warriors hold no STP (no other cell ever holds one: the core starts as
// the warriors' cells and the default instruction, and only MOV.I copies
// whole cells). Every survivor would execute one instruction per cycle
// left, which the count of instructions adds as if they had.
//
// The loops look at the counts only now and then: first when fewer cycles
// are left than a queue holds processes, then every kLookEvery cycles, or
// sooner when the fewest processes of an alive warrior, `fewest`, would
// settle the round at `fewest - 1` cycles left unless they fall. A look
// costs a few loads; the rule it finds may have held since the last one.
constexpr int32_t kLookEvery = 64;
// The cycles left at which the loop first looks, for queues of at most
// `capacity` processes: none fits more. REQUIRES maxCycles > 0.
int32_t FirstLook(int32_t capacity, int32_t maxCycles) { return std::clamp(capacity - 1, 0, maxCycles - 1); }
// The cycles left at the next look, after one at `left` cycles left found
// `fewest` (1 .. left) processes at least. Below `left`, at least 0.
int32_t NextLook(int32_t fewest, int32_t left) { return std::max({fewest - 1, left - kLookEvery, 0}); }

// Whether an opcode STP is among the cells of the run's warriors.
bool HoldsStp(TSimulatorWarrior* const* warriors, int32_t count) {
  for (int32_t a = 0; a < count; ++a)
    for (const Tinstruction& cell : warriors[a]->Instructions)
      if ((cell.OpcodeByte >> 3) == static_cast<uint8_t>(TOpcode::STP)) return true;
  return (kDefaultInstruction.OpcodeByte >> 3) == static_cast<uint8_t>(TOpcode::STP);
}

// Where a lane's queue lives while the lane works on a ring.
struct TQueueHome {
  int16_t* Items;
  int32_t ReadIndex;
};

// The queue fields of `lane`, and back.
executor::TRing RingOf(const TLane& lane) {
  return {lane.Items, lane.ReadIndex, lane.WriteIndex, lane.ProcessCount, lane.Capacity};
}
void PutRing(const executor::TRing& queue, TLane& lane) {
  lane.ReadIndex = queue.ReadIndex;
  lane.WriteIndex = queue.WriteIndex;
  lane.ProcessCount = queue.ProcessCount;
}

// Moves the lane's processes, oldest first, to the start of `ring`
// (kRingSlots slots, at least the queue's Capacity) and points the lane at
// it, with indices that count from 0 (see the executor's TakeProcess).
// Returns the queue's home.
TQueueHome EnterRing(TLane& lane, int16_t* ring) {
  const TQueueHome home{lane.Items, lane.ReadIndex};
  for (int32_t k = 0, slot = lane.ReadIndex; k < lane.ProcessCount; ++k) {
    ring[k] = lane.Items[slot];
    if (++slot == lane.Capacity) slot = 0;
  }
  lane.Items = ring;
  lane.ReadIndex = 0;
  lane.WriteIndex = lane.ProcessCount;
  return home;
}

// Moves the lane's queued addresses back to the queue's own slots, with the
// indices the queue would hold had it been worked on in place: its read
// index advanced once per take, the write index one slot per queued address
// beyond it (after a damaged modes byte the popped process is counted but
// not queued).
void LeaveRing(TLane& lane, const TQueueHome& home) {
  if (lane.Capacity <= 0) {
    // A queue without slots (no processes allowed) never held an address.
    lane.Items = home.Items;
    lane.ReadIndex = home.ReadIndex;
    lane.WriteIndex = home.ReadIndex;
    return;
  }
  const int16_t* const ring = lane.Items;
  const uint32_t taken = static_cast<uint32_t>(lane.ReadIndex);
  const int32_t queued = static_cast<int32_t>(static_cast<uint32_t>(lane.WriteIndex) - taken);
  const int32_t read = static_cast<int32_t>((int64_t{home.ReadIndex} + taken) % lane.Capacity);
  for (int32_t k = 0, slot = read; k < queued; ++k) {
    home.Items[slot] = ring[(taken + static_cast<uint32_t>(k)) & executor::kRingMask];
    if (++slot == lane.Capacity) slot = 0;
  }
  lane.Items = home.Items;
  lane.ReadIndex = read;
  lane.WriteIndex = static_cast<int32_t>((int64_t{read} + queued) % lane.Capacity);
}

// The sets whose counters the events leave to the loops with marks (see
// activity::Put): the loop counts their bits at its start and at its end,
// and raises each unique-position counter by the difference.
// PositionsOwned is among them: its bits live in the marks' Owned fields
// while the loop runs.
struct TDeferredCounts {
  static constexpr int kSets = 8;
  // The words and the counter of each set of the lane.
  static std::array<std::pair<const uint64_t*, TstatisticsCount*>, kSets> Of(const TLane& lane) {
    TSimulatorWarriorStatistics& s = *lane.Statistics;
    return {{{lane.Owned, &s.UniqueCorePositionsOwned},
             {lane.Spawned, &s.UniqueCorePositionsSpawned},
             {lane.InternalDecisions, &s.UniqueCorePositionsInternalDecisions},
             {lane.ExternalDecisions, &s.UniqueCorePositionsExternalDecisions},
             {lane.Copies[0], &s.UniqueCorePositionsBombed},
             {lane.Copies[1], &s.UniqueCorePositionsStunned},
             {lane.Copies[2], &s.UniqueCorePositionsJumpInjected},
             {lane.Copies[3], &s.UniqueCorePositionsCopiedTo}}};
  }
  // Adds `sign` times the bits of each set to its counter.
  static void Count(const TLane* lanes, int32_t count, uint32_t words, int32_t sign) {
    for (int32_t a = 0; a < count; ++a)
      for (const auto& [set, counter] : Of(lanes[a])) *counter += sign * TBitSet::Count(set, words);
  }
};

// Builds the mark cells of the lanes' sets (see the activity events'
// TMarks), 64 per word of the sets: bit a of the Owners field of cell x is
// bit x of lane a's Owners, and so on for Executed, Owned and Stunned.
// REQUIRES: the cells are all 0 (as LeaveMarks leaves them), count fits
// the fields.
template <typename TCell>
[[gnu::noinline]] void EnterMarks(const TLane* lanes, int32_t count, TCell* marks, uint32_t words) {
  using M = activity::TMarks<TCell>;
  using TWide = typename M::TWide;
  const auto enter = [&](const uint64_t* set, TWide bit) {
    for (uint32_t w = 0; w < words; ++w)
      for (uint64_t bits = set[w]; bits != 0; bits &= bits - 1)
        marks[w * 64 + static_cast<uint32_t>(__builtin_ctzll(bits))] |= static_cast<TCell>(bit);
  };
  for (int32_t a = 0; a < count; ++a) {
    const TWide self = TWide{1} << a;
    enter(lanes[a].Owners, self << M::kOwners);
    enter(lanes[a].Executed, self << M::kExecuted);
    enter(lanes[a].Owned, self << M::kOwned);
    enter(lanes[a].Stunned, self << M::kStunned);
  }
  TDeferredCounts::Count(lanes, count, words, -1);
}

// Writes the lanes' Owners and Owned words back from the mark cells (the
// loop keeps the other sets that the cells mirror up to date itself),
// counts the deferred sets (see TDeferredCounts) and clears the cells for
// the next round.
template <typename TCell>
[[gnu::noinline]] void LeaveMarks(const TLane* lanes, int32_t count, TCell* marks, uint32_t words) {
  if constexpr (sizeof(TCell) == 1) {
    // A duel's byte cells, eight at a time: bit a of each of eight bytes,
    // gathered into the top byte of a product (the multiplier moves byte
    // k's bit to bit 56 + k; no two of the partial products share a bit).
    assert(count == 2);
    constexpr uint64_t kLowBits = 0x0101010101010101;
    constexpr uint64_t kGather = 0x0102040810204080;
    using M = activity::TMarks<TCell>;
    for (uint32_t w = 0; w < words; ++w) {
      uint64_t owners[2] = {0, 0};
      uint64_t owned[2] = {0, 0};
      for (uint32_t g = 0; g < 8; ++g) {
        uint64_t eight;
        std::memcpy(&eight, marks + w * 64 + g * 8, sizeof eight);
        std::memset(marks + w * 64 + g * 8, 0, sizeof eight);
        const auto gather = [&](int bit) { return (((eight >> bit) & kLowBits) * kGather >> 56) << (8 * g); };
        owners[0] |= gather(M::kOwners);
        owners[1] |= gather(M::kOwners + 1);
        owned[0] |= gather(M::kOwned);
        owned[1] |= gather(M::kOwned + 1);
      }
      lanes[0].Owners[w] = owners[0];
      lanes[1].Owners[w] = owners[1];
      lanes[0].Owned[w] = owned[0];
      lanes[1].Owned[w] = owned[1];
    }
  } else if constexpr (sizeof(TCell) == 2) {
    // Up to four warriors' 16-bit cells, four at a time: bit b of each of
    // four cells, gathered into bits 48 .. 51 of a product (the multiplier
    // moves cell k's bit to bit 48 + k; no two of the partial products
    // share a bit, and those of other cells fall below bit 48 or beyond 63).
    assert(count <= 4);
    constexpr uint64_t kLowBits = 0x0001000100010001;
    constexpr uint64_t kGather = uint64_t{1} << 48 | uint64_t{1} << 33 | uint64_t{1} << 18 | uint64_t{1} << 3;
    using M = activity::TMarks<TCell>;
    for (uint32_t w = 0; w < words; ++w) {
      uint64_t owners[4] = {0, 0, 0, 0};
      uint64_t owned[4] = {0, 0, 0, 0};
      for (uint32_t g = 0; g < 16; ++g) {
        uint64_t four;
        std::memcpy(&four, marks + w * 64 + g * 4, sizeof four);
        const auto gather = [&](int bit) { return (((four >> bit) & kLowBits) * kGather >> 48) << (4 * g); };
        for (int32_t a = 0; a < count; ++a) {
          owners[a] |= gather(M::kOwners + a);
          owned[a] |= gather(M::kOwned + a);
        }
      }
      std::memset(marks + w * 64, 0, 64 * sizeof(TCell));
      for (int32_t a = 0; a < count; ++a) {
        lanes[a].Owners[w] = owners[a];
        lanes[a].Owned[w] = owned[a];
      }
    }
  } else {
    using M = activity::TMarks<TCell>;
    for (uint32_t w = 0; w < words; ++w) {
      for (int32_t a = 0; a < count; ++a) {
        lanes[a].Owners[w] = 0;
        lanes[a].Owned[w] = 0;
      }
      TCell* const cells = marks + w * 64;
      for (uint32_t k = 0; k < 64; ++k) {
        const typename M::TWide cell = cells[k];
        for (typename M::TWide owners = cell & M::kField; owners != 0; owners &= owners - 1)
          lanes[__builtin_ctzll(owners)].Owners[w] |= uint64_t{1} << k;
        for (typename M::TWide owned = (cell >> M::kOwned) & M::kField; owned != 0; owned &= owned - 1)
          lanes[__builtin_ctzll(owned)].Owned[w] |= uint64_t{1} << k;
      }
      std::memset(cells, 0, 64 * sizeof(TCell));
    }
  }
  TDeferredCounts::Count(lanes, count, words, 1);
}

// The shape of a duel's loop for the turn of warrior kActor.
template <int kActor, bool kStatistics>
constexpr executor::TLoopShape DuelShape() {
  return {.Warriors = 2, .Actor = kActor, .Alive = true, .Ring = true, .SoundModes = true, .MarkBytes = 1,
          .Peeked = true, .Statistics = kStatistics};
}

// The cycles of one round: at most maxCycles cycles of one instruction per
// warrior, in run order, until fewer than two warriors are alive. Works on
// lanes loaded from the warriors first and written back at the end (a
// duel's two in locals of its own). Returns false when an instruction had a
// damaged modes byte: the cycles stop there, that warrior's process is
// gone and the outcome names it; the caller raises the error.
// REQUIRES: maxCycles > 0, lanes in `shared` for any number of warriors but
// two; for two, `rings` holds two rings of kRingSlots slots (at least
// either queue's Capacity), `marks` 64 cells per word of the Owners sets
// (see TSimulator::CellMarks), and no cell of the core holds a damaged
// modes byte (see HoldsSoundModes).
// TObserver (void: none), for any number of warriors only: told before
// and after every step (see TroundRecorder).
template <int kWarriors, bool kStatistics, typename TObserver = void>
bool RunCycles(const TContext& shared, TSimulatorWarrior* const* warriors, int32_t maxCycles,
               TCycleOutcome& outcome, int16_t* rings = nullptr, uint8_t* marks = nullptr,
               bool earlyEnd = false, TObserver* observer = nullptr) {
  constexpr bool kObserved = !std::is_void_v<TObserver>;
  static_assert(!kObserved || (kWarriors == 0 && kStatistics), "only the full loop for any number is observed");
  using executor::TStep;
  TLane duelLanes[2];
  TContext context = shared;
  if constexpr (kWarriors == 2) context.Lanes = duelLanes;
  const int32_t count = kWarriors > 0 ? kWarriors : context.WarriorCount;
  TLane* const lanes = context.Lanes;
  for (int32_t a = 0; a < count; ++a)
    lanes[a] = TSimulator::LoadLane(*warriors[a], warriors[a]->ProcessQueue, warriors[a]->PSpace);

  int32_t survivors = outcome.Survivors;
  int32_t cycle = 0;
  int32_t failed = -1;  // the warrior whose instruction had a damaged modes byte
  int64_t executed = 0;
  if constexpr (kWarriors == 2) {
    // A duel counts its instructions without a counter in the loop: both
    // turns of a cycle execute, except the turn of a warrior whose queue was
    // empty from the start, which makes the first cycle the last.
    const int32_t idle = (lanes[0].ProcessCount <= 0) + (lanes[1].ProcessCount <= 0);
    if (idle > 0) {
      // A warrior without a process: one cycle, then the round is over.
      cycle = 1;
      if (StepOutOfLine<false, kStatistics>(context, 0) == TStep::InvalidAddressing) {
        failed = 0;
      } else if (StepOutOfLine<false, kStatistics>(context, 1) == TStep::InvalidAddressing) {
        failed = 1;
      }
    } else {
      // Both warriors hold processes at the start of every cycle, and a
      // warrior's processes die only in its own turn: no turn meets an
      // empty queue. Only a turn whose process died can end the round, so
      // the queues are looked at only then: when the first warrior's last
      // process dies, the second takes its turn out of line after the loop
      // and the cycle is the last. The queues are worked on in rings whose
      // slots wrap by a mask, ownership in mark cells (the Owners words
      // are written back from them after the loop, before the out-of-line
      // turn or anybody else reads them).
      constexpr uint32_t kSlots = TSimulator::kRingSlots;
      const TQueueHome homes[2] = {EnterRing(lanes[0], rings), EnterRing(lanes[1], rings + kSlots)};
      // The loop keeps the queues in locals of its own (see TRing), and
      // puts them back into the lanes before the out-of-line turn and after
      // the loop; meanwhile the lanes' counts are stale, which the events of
      // a duel's loop never read (both warriors hold processes).
      executor::TRing queues[2] = {RingOf(lanes[0]), RingOf(lanes[1])};
      const uint32_t ownerWords = (static_cast<uint32_t>(context.CoreSize) + 63) / 64;
      if constexpr (kStatistics) {
        EnterMarks(lanes, 2, marks, ownerWords);
        context.Marks = marks;
      }
      bool lastTurn = false;  // the second warrior's turn is still to come
      // Both warriors take one process per turn, so their queues' read
      // indices move in step: the loop keeps one, `head`, the cycles played
      // in whole, and leaves the rings' own ReadIndex to the executor's
      // pops (dead: the loop sets both from `head` when it ends). `head`
      // also counts the cycles: at `stop` the scores-only engine looks
      // whether the round can end early (see FirstLook), `look` cycles
      // before the limit; without a look it ends there, at maxCycles.
      // (Measured against this loop and not kept: queues on lines whose
      // indices need no mask, moved back every 65536 cycles, ran as fast;
      // an instance compiled for core size 8000 ran 2 % slower, its code a
      // tenth larger; the multi loop's rings read by one head, as fast.)
      const auto* const slots0 = reinterpret_cast<const uint16_t*>(rings);
      const auto* const slots1 = slots0 + kSlots;
      int32_t look = 0;
      if (!kStatistics && earlyEnd) look = FirstLook(std::min(queues[0].Capacity, queues[1].Capacity), maxCycles);
      uint32_t head = 0;
      uint32_t stop = static_cast<uint32_t>(maxCycles - look);
      int32_t turns = 0;  // the turns of the cycle under way when the loop ends
      // Each turn reads the other warrior's oldest address before its own
      // step (only a warrior's own turn changes its queue): after a
      // mispredicted branch of the turn, the next one then waits for one
      // load of the core instead of the chain queue, slot, core (in the
      // multi loop for any number of warriors: list, lane, queue, slot,
      // core). See ExecuteStep's kPeeked.
      executor::TAddress pc0 = slots0[0];
      for (;;) {
        const executor::TAddress pc1 = slots1[head & executor::kRingMask];
        const TStep first = executor::ExecuteStep<DuelShape<0, kStatistics>()>(context, 0, queues[0], pc0);
        if (first != TStep::Executed) [[unlikely]] {
          if (first == TStep::InvalidAddressing) {
            failed = 0;
            turns = 1;
            break;
          }
          if (queues[0].ProcessCount <= 0) {
            lastTurn = true;
            turns = 1;
            break;
          }
        }
        pc0 = slots0[(head + 1) & executor::kRingMask];
        const TStep second = executor::ExecuteStep<DuelShape<1, kStatistics>()>(context, 1, queues[1], pc1);
        if (second != TStep::Executed) [[unlikely]] {
          if (second == TStep::InvalidAddressing) {
            failed = 1;
            turns = 2;
            break;
          }
          if (queues[1].ProcessCount <= 0) {
            turns = 2;
            break;
          }
        }
        if (++head == stop) [[unlikely]] {
          if (look == 0) break;
          // Both alive: the round ends early when each has more processes
          // than cycles left, with both alive at the end.
          const int32_t fewest = std::min(queues[0].ProcessCount, queues[1].ProcessCount);
          if (fewest > look) {
            outcome.EndedEarly = true;
            break;
          }
          const int32_t next = NextLook(fewest, look);
          stop += static_cast<uint32_t>(look - next);
          look = next;
        }
      }
      queues[0].ReadIndex = static_cast<int32_t>(head + (turns >= 1));
      queues[1].ReadIndex = static_cast<int32_t>(head + (turns >= 2));
      if constexpr (kStatistics) {
        LeaveMarks(lanes, 2, marks, ownerWords);
        context.Marks = nullptr;
      }
      PutRing(queues[0], lanes[0]);
      PutRing(queues[1], lanes[1]);
      if (lastTurn && StepOutOfLine<true, kStatistics>(context, 1) == TStep::InvalidAddressing) failed = 1;
      // A round that ends within a cycle ends in that cycle; any other at
      // the limit, or settled early (the cycles left counted as played).
      cycle = turns > 0 ? static_cast<int32_t>(head) + 1 : maxCycles;
      LeaveRing(lanes[0], homes[0]);
      LeaveRing(lanes[1], homes[1]);
    }
    // A failing turn executed too; when the first warrior fails, the second
    // has not moved in that cycle.
    executed = failed == 0 ? 2 * int64_t{cycle} - 1 : 2 * int64_t{cycle} - idle;
    // After a failure the count stays that of the last whole cycle (both
    // alive, or the placement's when there was none).
    if (failed < 0) {
      survivors = (lanes[0].ProcessCount > 0) + (lanes[1].ProcessCount > 0);
    } else if (cycle > 1) {
      survivors = 2;
    }
  } else {
    while (cycle < maxCycles) {
      ++cycle;
      for (int32_t a = 0; a < count; ++a) {
        if constexpr (kObserved) observer->BeforeStep(context, cycle, a);
        const TStep step = executor::ExecuteStep<executor::TLoopShape{.Statistics = kStatistics}>(context, a);
        if constexpr (kObserved) observer->AfterStep(context, a, step);
        if (step == TStep::InvalidAddressing) [[unlikely]] {
          failed = a;
          ++executed;
          break;
        }
        executed += step != TStep::Idle;
      }
      if (failed >= 0) break;
      survivors = 0;
      for (int32_t a = 0; a < count; ++a) survivors += lanes[a].ProcessCount > 0;
      if (survivors < 2) break;
    }
  }

  outcome.LastActor = count - 1;
  if (failed >= 0) {
    --lanes[failed].ProcessCount;  // the popped process is gone
    outcome.LastActor = failed;
  }
  for (int32_t a = 0; a < count; ++a) TSimulator::StoreLane(lanes[a], warriors[a]->ProcessQueue);
  outcome.Survivors = survivors;
  outcome.Executed += executed;
  return failed < 0;
}

// The cycles of one round of a multi battle of up to 16 warriors (any
// number but two), as RunCycles: at most maxCycles cycles until fewer than
// two warriors are alive. Each warrior's queue is worked on in a ring of its
// own, ownership in mark cells of type TCell. A cycle gives a turn only to
// the warriors alive at its start, in run order: the others would do
// nothing, and a warrior's processes die only in its own turn, so every
// turn executes one instruction. The queue is looked at only after a turn
// whose process died; a warrior that has lost its last process leaves the
// alive mask there, which the events read. As in a duel's loop, each turn
// reads the next turn's oldest address before its own step.
// kSlots > 0: the loop is compiled for kSlots warriors, each with its own
// copy of the executor (the actor fixed, as in a duel's loop), the queues
// held in locals; slots beyond the run's warriors are never alive.
// kSlots 0: one copy of the executor for every warrior, the actor taken
// from a list of the alive warriors, each queue worked on in its lane.
// REQUIRES: maxCycles > 0, 0 < the run's warriors <= the bits of a field of
// TCell (and <= kSlots when that is not 0), `rings` one ring of kRingSlots
// slots per warrior (at least its queue's Capacity), `marks` 64 cells per
// word of the Owners sets, all 0, and no cell of the core holds a damaged
// modes byte (see HoldsSoundModes).
template <typename TCell, int kSlots, bool kStatistics>
void RunMarkedCycles(const TContext& shared, TSimulatorWarrior* const* warriors, int32_t maxCycles,
                     TCycleOutcome& outcome, int16_t* rings, TCell* marks, bool earlyEnd) {
  using executor::TStep;
  constexpr int32_t kMost = activity::TMarks<TCell>::kLaneBits;
  static_assert(kSlots <= kMost && kMost <= TSimulator::kMaxMarkedWarriors);
  TLane lanes[kMost]{};
  TQueueHome homes[kMost]{};
  TContext context = shared;
  context.Lanes = lanes;
  const int32_t count = context.WarriorCount;
  assert(count > 0 && count <= kMost && (kSlots == 0 || count <= kSlots));
  uint64_t alive = 0;
  for (int32_t a = 0; a < count; ++a) {
    lanes[a] = TSimulator::LoadLane(*warriors[a], warriors[a]->ProcessQueue, warriors[a]->PSpace);
    if (lanes[a].ProcessCount > 0) alive |= uint64_t{1} << a;
    homes[a] = EnterRing(lanes[a], rings + static_cast<size_t>(a) * TSimulator::kRingSlots);
  }
  const uint32_t words = (static_cast<uint32_t>(context.CoreSize) + 63) / 64;
  if constexpr (kStatistics) {
    EnterMarks(lanes, count, marks, words);
    context.Marks = marks;
  }
  context.Alive = alive;

  int32_t survivors = __builtin_popcountll(alive);
  // Every turn executes one instruction: a warrior takes one turn per cycle
  // up to the cycle in which it loses its last process, the survivors one
  // in every cycle played. The count is made at the deaths and at the end,
  // not per cycle.
  int64_t executed = 0;
  // `left` counts the cycles still allowed, the current one included, down
  // to `end`: the loop tests only that per cycle. Fewer than two warriors
  // alive make the current cycle the last (`end` one below `left`).
  int32_t left = maxCycles;
  int32_t end = survivors < 2 ? maxCycles - 1 : 0;
  // The scores-only engine may end the round early (see FirstLook): `end`
  // is then also the cycles left at its next look, and the loop goes on
  // after a look that finds the outcome still open.
  const bool looks = !kStatistics && earlyEnd;
  if (looks && survivors >= 2) {
    int32_t capacity = 0;
    for (int32_t a = 0; a < count; ++a) capacity = std::max(capacity, lanes[a].Capacity);
    end = FirstLook(capacity, maxCycles);
  }
  // After a look at `left` cycles left that found `fewest` processes at
  // least among the alive warriors: whether the round is over (the cycle
  // limit, fewer than two alive, or settled early, which plays the
  // remaining cycles as counted ones); if not, `end` is the next look.
  const auto over = [&](int32_t fewest) {
    if (left == 0 || survivors < 2 || !looks) return true;
    if (fewest > left) {
      left = 0;
      outcome.EndedEarly = true;
      return true;
    }
    end = NextLook(fewest, left);
    return false;
  };
  // Warrior a has lost its last process in this cycle.
  const auto died = [&](TContext& loop, int32_t a) VELDERAN_ALWAYS_INLINE {
    alive &= ~(uint64_t{1} << a);
    loop.Alive = alive;
    executed += maxCycles - left + 1;  // its turns: this cycle's number
    if (--survivors < 2) end = left - 1;
  };
  // The turn of warrior a on `loop` (a copy of the context) and `queue`,
  // whose oldest address, pc, the loop has read ahead: the turns of a cycle
  // read the next turn's before their own step (only a warrior's own turn
  // changes its queue).
  const auto turn = [&]<int kActor>(TContext& loop, int32_t a, auto& queue, executor::TAddress pc)
                        VELDERAN_ALWAYS_INLINE {
    constexpr executor::TLoopShape kShape{.Warriors = kSlots, .Actor = kActor, .Alive = true, .Ring = true,
                                          .SoundModes = true, .MarkBytes = static_cast<int>(sizeof(TCell)),
                                          .Peeked = true, .Statistics = kStatistics};
    const TStep step = executor::ExecuteStep<kShape>(loop, a, queue, pc);
    if (step != TStep::Executed && queue.ProcessCount <= 0) [[unlikely]] died(loop, a);
  };
  if constexpr (kSlots > 0) {
    // The loop works on copies of the context and the queues whose fields
    // are named by constants only, so that the compiler may keep them in
    // registers (the lanes are indexed by the run's warriors).
    [&]<int... kActors>(std::integer_sequence<int, kActors...>) VELDERAN_ALWAYS_INLINE {
      TContext loop = context;
      executor::TRing queues[kSlots] = {RingOf(lanes[kActors])...};
      // The oldest address of the first alive warrior after kActor, in run
      // order and wrapping (kActor's own when it is the only one alive).
      const auto peekAfter = [&]<int kActor>() VELDERAN_ALWAYS_INLINE {
        executor::TAddress pc = 0;
        bool found = false;
        [&]<int... kSteps>(std::integer_sequence<int, kSteps...>) VELDERAN_ALWAYS_INLINE {
          ((found || !(alive & (uint64_t{1} << ((kActor + 1 + kSteps) % kSlots)))
                ? void()
                : (void)(found = true, pc = executor::PeekProcess(queues[(kActor + 1 + kSteps) % kSlots]))),
           ...);
        }(std::make_integer_sequence<int, kSlots>{});
        return pc;
      };
      executor::TAddress nextPc = alive != 0 ? peekAfter.template operator()<kSlots - 1>() : 0;
      const auto fixedTurn = [&]<int kActor>() VELDERAN_ALWAYS_INLINE {
        const executor::TAddress pc = nextPc;
        nextPc = peekAfter.template operator()<kActor>();
        turn.template operator()<kActor>(loop, kActor, queues[kActor], pc);
      };
      // The fewest processes of an alive warrior.
      const auto fewest = [&] {
        int32_t least = INT32_MAX;
        ((alive & (uint64_t{1} << kActors) ? (void)(least = std::min(least, queues[kActors].ProcessCount))
                                           : void()),
         ...);
        return least;
      };
      do {
        do {
          ((alive & (uint64_t{1} << kActors) ? fixedTurn.template operator()<kActors>() : void()), ...);
        } while (--left != end);
      } while (!over(fewest()));
      ((kActors < count ? PutRing(queues[kActors], lanes[kActors]) : void()), ...);
    }(std::make_integer_sequence<int, kSlots>{});
  } else {
    // The warriors alive at the start of a cycle, in run order, as a list
    // threaded through one record per warrior: each record's Next is the
    // first alive warrior after it, so that a warrior that dies in its turn
    // still leads the cycle on to the next one. Rebuilt at each death.
    // Following is the lane of the warrior whose turn comes after, in this
    // cycle or the next.
    struct TTurn {
      TLane* Lane;
      uint64_t Bit;
      const TTurn* Next;
      const TLane* Following;
      int32_t Actor;
    };
    TTurn order[kMost];
    const TTurn* first = nullptr;
    const auto thread = [&] {
      const TTurn* next = nullptr;
      for (int32_t a = count - 1; a >= 0; --a) {
        order[a] = {&lanes[a], uint64_t{1} << a, next, nullptr, a};
        if (alive & (uint64_t{1} << a)) next = &order[a];
      }
      first = next;
      for (int32_t a = 0; a < count; ++a) {
        const TTurn* const following = order[a].Next != nullptr ? order[a].Next : first;
        order[a].Following = following != nullptr ? following->Lane : nullptr;
      }
    };
    thread();
    TContext loop = context;
    executor::TAddress nextPc = first != nullptr ? executor::PeekProcess(*first->Lane) : 0;
    const auto fewest = [&] {
      int32_t least = INT32_MAX;
      for (const TTurn* t = first; t != nullptr; t = t->Next) least = std::min(least, t->Lane->ProcessCount);
      return least;
    };
    do {
      do {
        for (const TTurn* t = first; t != nullptr;) {
          TLane* const self = t->Lane;
          loop.Self = self;
          loop.SelfBit = t->Bit;
          const executor::TAddress pc = nextPc;
          nextPc = executor::PeekProcess(*t->Following);
          const uint64_t before = alive;
          turn.template operator()<-1>(loop, t->Actor, *self, pc);
          if (alive != before) [[unlikely]] thread();
          t = t->Next;
        }
      } while (--left != end);
    } while (!over(fewest()));
  }
  executed += int64_t{survivors} * (maxCycles - left);  // the cycles played

  if constexpr (kStatistics) LeaveMarks(lanes, count, marks, words);
  for (int32_t a = 0; a < count; ++a) {
    LeaveRing(lanes[a], homes[a]);
    TSimulator::StoreLane(lanes[a], warriors[a]->ProcessQueue);
  }
  outcome.Survivors = survivors;
  outcome.LastActor = count - 1;
  outcome.Executed += executed;
}

// Whether no instruction of the warriors has a damaged modes byte (64 or
// more). Then no cell of the core ever holds one during a round: the cells
// start as the warriors' or the default instruction, and only MOV.I writes
// modes bytes, copying them from the core.
bool HoldsSoundModes(TSimulatorWarrior* const* warriors, int32_t count) {
  for (int32_t a = 0; a < count; ++a)
    for (const Tinstruction& cell : warriors[a]->Instructions)
      if (cell.Modes >= 64) return false;
  return kDefaultInstruction.Modes < 64;
}

// Every cell of the core := kDefaultInstruction: one cell, then copies of
// the filled part that double it (a six-byte cell fills one store at a
// time; the copies move whole vectors).
void FillWithDefault(Tinstruction* core, int32_t coreSize) {
  static_assert(std::is_trivially_copyable_v<Tinstruction>);
  const size_t cells = static_cast<size_t>(coreSize);
  core[0] = kDefaultInstruction;
  for (size_t filled = 1; filled < cells; filled *= 2)
    std::memcpy(core + filled, core, std::min(filled, cells - filled) * sizeof(Tinstruction));
}

// Adds `points` to the score of every alive warrior of the run.
void AwardAlive(TSimulatorWarrior* const* warriors, int32_t count, int32_t points) {
  for (int32_t a = 0; a < count; ++a)
    if (warriors[a]->IsAlive()) warriors[a]->Score += points;
}

}  // namespace

void TSimulator::RunRounds() {
  const TsimulatorSettings& settings = Settings();
  const int32_t coreSize = settings.CoreSize;
  const int32_t maxRounds = RoundLimit >= 0 ? RoundLimit : settings.MaxRounds;
  const int32_t maxCycles = settings.MaxCycles;
  const uint8_t scoringType = settings.ScoringType;
  const int32_t warriorCount = RoundWarriorCount;
  TSimulatorWarrior* const* const warriors = RoundWarriors.data();
  assert(warriorCount >= 0 && static_cast<size_t>(warriorCount) <= RoundWarriors.size());
  // A core without cells has nothing to play in; the battle setup refuses
  // such settings, this only keeps the arithmetic below defined.
  if (coreSize < 1) return;
  assert(Core.size() == static_cast<size_t>(coreSize));

  // p-space starts afresh for every run: all 0, cell 0 holds -1 in core
  // arithmetic.
  for (int32_t a = 0; a < warriorCount; ++a) {
    warriors[a]->ClearPSpace();
    SetPSpaceCell0(*warriors[a], (coreSize - 1) % coreSize);
  }

  Tinstruction* const core = Core.data();
  TRandomWarriorPositionGenerator& generator = *PositionGenerator;
  // The lanes of the run (a duel keeps its two in locals of the cycle loop).
  if (Lanes.size() < static_cast<size_t>(warriorCount))
    Lanes.resize(static_cast<size_t>(warriorCount));  // only when a caller skipped the battle setup
  const TExecutionContext context{core, coreSize, settings.PSpaceSize, warriorCount, Lanes.data()};
  // A duel runs in the duel's own cycle loop, any other run of up to
  // kMaxMarkedWarriors warriors in the loop with mark cells, unless a
  // warrior holds a damaged modes byte (the loop for any number of warriors
  // stops at it) or a queue is larger than the loops' rings.
  int32_t capacity = 0;
  for (int32_t a = 0; a < warriorCount; ++a) capacity = std::max(capacity, warriors[a]->ProcessQueue.Capacity);
  const bool ringed = HoldsSoundModes(warriors, warriorCount) && capacity <= static_cast<int32_t>(kRingSlots);
  const bool duel = warriorCount == 2 && ringed;
  const bool marked = warriorCount != 2 && warriorCount <= kMaxMarkedWarriors && ringed;
  if (duel || marked) SizeCellMarks(warriorCount);  // only when a caller skipped the battle setup
  // The scores-only engine (see KeepStatistics) keeps no statistics, and
  // in the ringed loops ends a round early where its outcome is settled.
  const bool statistics = KeepStatistics;
  const bool earlyEnd = !statistics && !HoldsStp(warriors, warriorCount);
  if (!statistics)
    for (int32_t a = 0; a < warriorCount; ++a) warriors[a]->Statistics.ClearBitSets();
  // The lean engine plays the scores-only rounds where it serves the run.
  bool leanRun = !statistics && UseLeanEngine && maxCycles > 0 && warriorCount > 0 && ringed &&
                 lean::TLeanEngine::Serves(coreSize, settings.MaxProcesses);
  for (int32_t a = 0; a < warriorCount && leanRun; ++a)
    leanRun = warriors[a]->ProcessQueue.Capacity == settings.MaxProcesses;
  if (leanRun) PrepareLeanRun(!earlyEnd);
  // The cycles of a round, in the loop that serves the run.
  const auto playCycles = [&]<bool kStatistics>(TCycleOutcome& outcome) {
    if (duel)
      return RunCycles<2, kStatistics>(context, warriors, maxCycles, outcome, CycleRings.data(),
                                       std::get<std::vector<uint8_t>>(CellMarks).data(), earlyEnd);
    if (marked && warriorCount <= 4) {
      RunMarkedCycles<uint16_t, 4, kStatistics>(context, warriors, maxCycles, outcome, CycleRings.data(),
                                                std::get<std::vector<uint16_t>>(CellMarks).data(), earlyEnd);
    } else if (marked && warriorCount <= 8) {
      RunMarkedCycles<uint32_t, 0, kStatistics>(context, warriors, maxCycles, outcome, CycleRings.data(),
                                                std::get<std::vector<uint32_t>>(CellMarks).data(), earlyEnd);
    } else if (marked) {
      RunMarkedCycles<uint64_t, 0, kStatistics>(context, warriors, maxCycles, outcome, CycleRings.data(),
                                                std::get<std::vector<uint64_t>>(CellMarks).data(), earlyEnd);
    } else {
      return RunCycles<0, kStatistics>(context, warriors, maxCycles, outcome);
    }
    return true;
  };
  const auto recordCycles = [&](const TCycleOutcome& outcome) {
    SurvivorCount = outcome.Survivors;
    CurrentWarriorIndex = outcome.LastActor;
    CurrentWarrior = warriors[outcome.LastActor];
    ExecutedInstructions += outcome.Executed;
    RoundsEndedEarly += outcome.EndedEarly;
  };
  // A round's end: each warrior's p-space cell 0 and outcome, then its points.
  const auto scoreRound = [&](int32_t survivors) {
    for (int32_t a = 0; a < warriorCount; ++a) {
      SetPSpaceCell0(*warriors[a], warriors[a]->IsAlive() ? survivors : 0);
      warriors[a]->RecordRoundOutcome(survivors);
    }
    switch (scoringType) {
      case kScoreWinsOnly: ScoreWinsOnly(); break;
      case kScoreWinsPlusTies: ScoreWinsPlusTies(); break;
      case kScoreSurvivors: ScoreSurvivors(); break;
      default: break;  // an unknown rule awards nothing
    }
  };

  for (int32_t round = 0; round < maxRounds && leanRun; ++round) {
    if (ContinueRounds && !ContinueRounds()) {
      Abandoned = true;
      return;
    }
    scoreRound(PlayLeanRound());
  }
  for (int32_t round = 0; round < maxRounds && !leanRun; ++round) {
    if (ContinueRounds && !ContinueRounds()) {
      Abandoned = true;
      return;
    }
    // The round to record plays in the full loop for any number of
    // warriors, observed by the recorder, and is the run's last.
    const bool recorded = Recorder != nullptr && round == Recorder->Round;
    FillWithDefault(core, coreSize);
    ClearProcessQueues();
    generator.Reset();
    // Every warrior of the run starts the round owning and having done
    // nothing, placed or not: a warrior that finds no room must not keep
    // the cells of an earlier round, which the events of the others would
    // still count as its own.
    if (statistics)
      for (int32_t a = 0; a < warriorCount; ++a) {
        assert(warriors[a]->Statistics.CoreSize == coreSize);
        warriors[a]->Statistics.ClearBitSets();
      }

    // Place the warriors in run order; one that finds no room stays out of
    // the round with an empty queue.
    for (int32_t a = 0; a < warriorCount; ++a) {
      TSimulatorWarrior& warrior = *warriors[a];
      int32_t position;
      if (!generator.NextPosition(position)) continue;
      TSimulatorWarriorStatistics& owned = warrior.Statistics;
      int32_t address = position;
      for (const Tinstruction& cell : warrior.Instructions) {
        core[address] = cell;
        if (statistics) {
          TSimulatorWarriorStatistics::Record(owned.PositionsOwned, owned.UniqueCorePositionsOwned, address);
          owned.CurrentOwners.Set(address);
        }
        if (++address == coreSize) address = 0;
      }
      // The non-negative remainder of (P + StartOffset) mod CoreSize; 64-bit
      // so that any StartOffset is safe.
      int64_t start = (int64_t{position} + warrior.StartOffset) % coreSize;
      if (start < 0) start += coreSize;
      warrior.ProcessQueue.Push(static_cast<int16_t>(start));
    }

    // Without cycles the round's outcome is the state after placement.
    int32_t survivors = CountAlive(warriors, warriorCount);
    SurvivorCount = survivors;

    // CurrentWarrior, CurrentWarriorIndex and SurvivorCount are written once
    // per round: nothing reads them while the cycles run (the executor gets
    // the actor from the loop), and afterwards, or after an error, they hold
    // what the cycles left.
    if (maxCycles > 0 && warriorCount > 0) {
      TCycleOutcome outcome;
      outcome.Survivors = survivors;
      bool completed;
      if (recorded) {
        Recorder->Begin(*this);
        completed = RunCycles<0, true>(context, warriors, maxCycles, outcome, nullptr, nullptr, false, Recorder);
        Recorder->End(*this);
      } else {
        completed = statistics ? playCycles.template operator()<true>(outcome)
                               : playCycles.template operator()<false>(outcome);
      }
      if (!completed) {
        recordCycles(outcome);
        executor::ThrowInvalidAddressing();
      }
      recordCycles(outcome);
      survivors = outcome.Survivors;
    }

    scoreRound(survivors);
    if (recorded) break;
  }
}

void TSimulator::PrepareLeanRun(bool stpPossible) {
  const TsimulatorSettings& settings = Settings();
  const int32_t count = RoundWarriorCount;
  Lean.Prepare(settings.CoreSize, settings.MaxProcesses, settings.MaxCycles, settings.PSpaceSize, count);
  Lean.StpPossible = stpPossible;
  LeanCode.clear();
  LeanCodeStarts.assign(1, 0);
  LeanPSpaces.clear();
  for (int32_t a = 0; a < count; ++a) {
    TSimulatorWarrior& warrior = *RoundWarriors[static_cast<size_t>(a)];
    for (const Tinstruction& cell : warrior.Instructions) LeanCode.push_back(lean::LeanCell(cell));
    LeanCodeStarts.push_back(LeanCode.size());
    LeanPSpaces.push_back(warrior.PSpace.data());
  }
}

int32_t TSimulator::PlayLeanRound() {
  const TsimulatorSettings& settings = Settings();
  const int32_t coreSize = settings.CoreSize;
  const int32_t count = RoundWarriorCount;
  TRandomWarriorPositionGenerator& generator = *PositionGenerator;
  Lean.ClearCore();
  generator.Reset();
  // Placement as in the design's loops: in run order, a warrior that finds
  // no room stays out of the round with an empty queue.
  for (int32_t a = 0; a < count; ++a) {
    TSimulatorWarrior& warrior = *RoundWarriors[static_cast<size_t>(a)];
    int32_t position;
    if (!generator.NextPosition(position)) continue;
    const size_t first = LeanCodeStarts[static_cast<size_t>(a)];
    Lean.Load(LeanCode.data() + first, LeanCodeStarts[static_cast<size_t>(a) + 1] - first, position);
    int64_t start = (int64_t{position} + warrior.StartOffset) % coreSize;
    if (start < 0) start += coreSize;
    Lean.AddProcess(a, static_cast<int32_t>(start));
  }
  const lean::TLeanRound round = Lean.Play(LeanPSpaces.data());
  // Each queue := the processes the engine left, oldest first.
  for (int32_t a = 0; a < count; ++a) {
    TSimulatorProcessQueue& queue = RoundWarriors[static_cast<size_t>(a)]->ProcessQueue;
    queue.Clear();
    const uint16_t* const processes = Lean.Processes(a);
    for (int32_t k = 0, n = Lean.ProcessCount(a); k < n; ++k) queue.Push(static_cast<int16_t>(processes[k]));
  }
  SurvivorCount = round.Survivors;
  CurrentWarriorIndex = count - 1;
  CurrentWarrior = RoundWarriors[static_cast<size_t>(count - 1)];
  ExecutedInstructions += round.Executed;
  RoundsEndedEarly += round.EndedEarly;
  return round.Survivors;
}

void TSimulator::ClearProcessQueues() {
  for (int32_t a = 0; a < RoundWarriorCount; ++a) RoundWarriors[static_cast<size_t>(a)]->ProcessQueue.Clear();
}

void TSimulator::ScoreWinsOnly() {
  if (SurvivorCount == 1) AwardAlive(RoundWarriors.data(), RoundWarriorCount, 1);
}

void TSimulator::ScoreWinsPlusTies() {
  if (SurvivorCount == 1)
    AwardAlive(RoundWarriors.data(), RoundWarriorCount, 3);
  else if (SurvivorCount >= 2)
    AwardAlive(RoundWarriors.data(), RoundWarriorCount, 1);
}

void TSimulator::ScoreSurvivors() {
  if (SurvivorCount < 1) return;
  const int32_t n = RoundWarriorCount;
  AwardAlive(RoundWarriors.data(), n, (n * n - 1) / SurvivorCount);
}

void TSimulator::SizeCellMarks(int32_t warriorCount) {
  if (warriorCount > kMaxMarkedWarriors) return;  // the loop for any number of warriors
  const int32_t coreSize = Settings().CoreSize;
  const size_t cells = coreSize > 0 ? (static_cast<size_t>(coreSize) + 63) / 64 * 64 : 0;
  const size_t rings = static_cast<size_t>(std::clamp(warriorCount, 2, kMaxMarkedWarriors)) * kRingSlots;
  if (CycleRings.size() < rings) CycleRings.resize(rings);
  const auto size = [cells](auto& marks) {
    if (marks.size() < cells) marks.resize(cells);
  };
  if (warriorCount == 2) {
    size(std::get<std::vector<uint8_t>>(CellMarks));
  } else if (warriorCount <= 4) {
    size(std::get<std::vector<uint16_t>>(CellMarks));
  } else if (warriorCount <= 8) {
    size(std::get<std::vector<uint32_t>>(CellMarks));
  } else {
    size(std::get<std::vector<uint64_t>>(CellMarks));
  }
}
