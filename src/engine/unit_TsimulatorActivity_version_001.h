// The six activity events of TSimulator, defined inline so that the executor
// that emits them compiles them into its own loop. Include this header
// wherever an event is called.
//
// Each event takes the actor (CurrentWarriorIndex) first and reads or writes
// the statistics of the warriors RoundWarriors[0 .. RoundWarriorCount-1]:
// the actor's bit sets and counters, and those of the other warriors where a
// rule credits or strips them. "X owns c" means bit c of X's CurrentOwners
// (in the cycle loops of a duel and of a multi battle of up to 16 warriors,
// bit X of c's mark cell, which stands for it); "alive" means X's process
// queue is not empty at the moment of the event. A unique-position counter
// is raised only through a record (the bit goes from clear to set, then the
// counter rises; in the cycle loops with marks the loop raises it once per
// round by the set's new bits, see Put).
//
// The rules live once, in the functions of namespace `activity`, which work
// on an executor::TExecutionContext: one lane per warrior, held in locals
// by the round runner. Their template arguments are the number of warriors
// and the actor when the caller knows them (a duel's cycle loop knows both,
// so that the tests of the other warrior fold into constants), or 0 and -1
// to take them from the context and the `actor` argument (with marks, the
// loop then also puts the actor's lane and bit in the context's Self and
// SelfBit, which the events read instead of indexing by the actor); and
// the type of the mark cells, or void for none. The member operations take
// the context and call them without marks.
//
// Threads: the simulator's own thread, inside ExecuteInstruction; no locks.
// Cost: no allocation. With marks, one or two loads of mark cells and a few
// mask operations per event, whatever the number of warriors; without, one
// bit test per other warrior in the common cases (nobody else owns the cell).
#ifndef VELDERAN_ENGINE_UNIT_TSIMULATORACTIVITY_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TSIMULATORACTIVITY_VERSION_001_H_

#include <array>
#include <cstdint>
#include <type_traits>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_TBitSet_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "engine/forced_inline.h"
#include "engine/unit_TsimulatorExecutionTypes_version_001.h"

namespace activity {

using TContext = executor::TExecutionContext;
using TLane = executor::TLane;
using TAddress = uint32_t;  // a core address, 0 .. CoreSize-1
using TStatistics = TSimulatorWarriorStatistics;

// The number of warriors of the run: kWarriors when it is fixed, else the
// context's.
template <int kWarriors>
VELDERAN_ALWAYS_INLINE inline int32_t WarriorCount(const TContext& c) {
  return kWarriors > 0 ? kWarriors : c.WarriorCount;
}

// The actor: kActor when it is fixed, else the argument.
template <int kActor>
VELDERAN_ALWAYS_INLINE inline int32_t Actor(int32_t actor) {
  return kActor >= 0 ? kActor : actor;
}

// Whether `other`, a warrior other than the actor, holds a process. The
// duel's cycle loop (kWarriors 2, the actor fixed) runs a turn only while
// both warriors hold processes, and keeps the counts in locals meanwhile:
// for it the answer is yes without a look at the lane.
template <int kWarriors, int kActor>
VELDERAN_ALWAYS_INLINE inline bool OtherAlive(const TLane& other) {
  if constexpr (kWarriors == 2 && kActor >= 0) {
    return true;
  } else {
    return other.ProcessCount > 0;
  }
}

// ---- Marks ----------------------------------------------------------------
//
// The cycle loops of a duel and of a multi battle of up to 16 warriors keep
// ownership, and mirrors of three more sets, in one mark cell of type TCell
// per core cell (the context's Marks), which their events read and write in
// place of the lanes' Owners words: four fields of TMarks<TCell>::kLaneBits
// bits, bit a of a field standing for warrior a. The fields: Owners (a owns
// the cell: bit c of its CurrentOwners), Executed, Owned and Stunned (c is
// in a's PositionsExecuted, PositionsOwned, PositionsStunned; these three
// are kept in the sets too). So one load answers the common questions of an
// event: who owns the cell, whether the actor marked it executed already,
// whether someone planted an SPL there. TCell void: no marks, the events
// work on the lanes' words.
template <typename TCell>
inline constexpr bool kMarks = !std::is_void_v<TCell>;

// A mark cell widened for arithmetic; 64 bits without marks.
template <typename TCell>
using TWideCell =
    std::conditional_t<sizeof(std::conditional_t<kMarks<TCell>, TCell, uint64_t>) == 8, uint64_t, uint32_t>;

template <typename TCell>
struct TMarks {
  using TWide = TWideCell<TCell>;
  static constexpr int kLaneBits = static_cast<int>(sizeof(TCell)) * 2;  // the warriors a cell serves
  static constexpr int kOwners = 0;  // ORDER MARKS: the fields' first bits
  static constexpr int kExecuted = kLaneBits;
  static constexpr int kOwned = 2 * kLaneBits;
  static constexpr int kStunned = 3 * kLaneBits;
  static constexpr TWide kField = (TWide{1} << kLaneBits) - 1;  // the Owners field

  static TCell* Of(const TContext& c) { return static_cast<TCell*>(c.Marks); }

  // The number of warriors in `owners`, bits of the Owners field. Most
  // cells have no owner, or one: no count is taken for them.
  static int32_t Count(TWide owners) {
    if constexpr (kLaneBits == 2) {
      return static_cast<int32_t>((owners & 1) + (owners >> 1));
    } else if constexpr (kLaneBits == 4) {
      // The counts of 0 .. 15 as nibbles of one constant.
      return static_cast<int32_t>((uint64_t{0x4332322132212110} >> (owners * 4)) & 15);
    } else {
      if ((owners & (owners - 1)) == 0) return owners != 0;
      return __builtin_popcountll(owners);
    }
  }
};

// The warriors other than the actor that hold a process, as a mask of
// Owners bits: all in a duel's cycle loop (see OtherAlive), else the
// context's Alive.
template <int kWarriors, int kActor, typename TCell>
VELDERAN_ALWAYS_INLINE inline typename TMarks<TCell>::TWide AliveMask(const TContext& c) {
  if constexpr (kWarriors == 2 && kActor >= 0) {
    return TMarks<TCell>::kField;
  } else {
    return static_cast<typename TMarks<TCell>::TWide>(c.Alive);
  }
}

// Calls visit(i) for every warrior i whose bit is set in `others`, a mask
// of Owners bits without the actor's, in index order. In a duel's cycle
// loop the only candidate is the other warrior.
template <int kWarriors, int kActor, typename TWide, typename TVisit>
VELDERAN_ALWAYS_INLINE inline void ForEachOther(TWide others, TVisit visit) {
  if constexpr (kWarriors == 2 && kActor >= 0) {
    if (others != 0) visit(1 - kActor);
  } else {
    for (; others != 0; others &= others - 1) visit(__builtin_ctzll(others));
  }
}

// Whether the context carries the actor's lane and bit (see Self): with
// marks and the actor not fixed.
template <int kActor, typename TCell>
inline constexpr bool kSelfInContext = kActor < 0 && kMarks<TCell>;

// The actor's bit in a field of a mark cell.
template <int kActor, typename TCell>
VELDERAN_ALWAYS_INLINE inline typename TMarks<TCell>::TWide SelfBit(const TContext& c, int32_t actor) {
  if constexpr (kSelfInContext<kActor, TCell>) {
    return static_cast<typename TMarks<TCell>::TWide>(c.SelfBit);
  } else {
    return typename TMarks<TCell>::TWide{1} << Actor<kActor>(actor);
  }
}

// The actor's lane.
template <int kActor, typename TCell>
VELDERAN_ALWAYS_INLINE inline const TLane& Self(const TContext& c, int32_t actor) {
  if constexpr (kSelfInContext<kActor, TCell>) {
    return *c.Self;
  } else {
    return c.Lanes[Actor<kActor>(actor)];
  }
}

// Whether warrior i owns cell x.
template <typename TCell>
VELDERAN_ALWAYS_INLINE inline bool Owns(const TContext& c, int32_t i, TAddress x) {
  if constexpr (kMarks<TCell>) {
    return (TMarks<TCell>::Of(c)[x] >> i) & 1;
  } else {
    return TBitSet::Test(c.Lanes[i].Owners, x);
  }
}

// Whether the actor owns cell x.
template <int kActor, typename TCell>
VELDERAN_ALWAYS_INLINE inline bool SelfOwns(const TContext& c, int32_t actor, TAddress x) {
  if constexpr (kMarks<TCell>) {
    return (TMarks<TCell>::Of(c)[x] & SelfBit<kActor, TCell>(c, actor)) != 0;
  } else {
    return Owns<TCell>(c, Actor<kActor>(actor), x);
  }
}

// `value`, hidden from the compiler: what the caller computes from it is
// not merged with the same computation made later in the instruction, which
// would keep the result in a register, or a stack slot, across the
// executor's two switches. Costs no instruction.
template <typename T>
VELDERAN_ALWAYS_INLINE inline T Unshared(T value) {
  asm("" : "+r"(value));
  return value;
}

// If bit c of `words` is clear: set it and raise `counter`. Without a
// branch: the bit is set unconditionally and the counter raised by 0 or 1
// (whether a cell was recorded before is anybody's guess).
VELDERAN_ALWAYS_INLINE inline void Record(uint64_t* words, TstatisticsCount& counter, TAddress c) {
  uint64_t& word = words[c >> 6];
  const uint64_t bit = uint64_t{1} << (c & 63);
  counter += static_cast<TstatisticsCount>((word & bit) == 0);
  word |= bit;
}

// With marks: sets bit c of `words`, and nothing else. The cycle loops
// with marks count a set's new bits once per round instead of per record:
// a unique-position counter rises by one per bit that goes from clear to
// set, and no bit of these sets is cleared within a round, so the round's
// rise is the set's bits at its end less those at its start (see the round
// runner's TDeferredCounts). The counter is off while the loop runs;
// nothing reads it then.
VELDERAN_ALWAYS_INLINE inline void Put(uint64_t* words, TAddress c) { TBitSet::Set(words, c); }

// Record without marks, Put with them.
template <typename TCell>
VELDERAN_ALWAYS_INLINE inline void Note(uint64_t* words, TstatisticsCount& counter, TAddress c) {
  if constexpr (kMarks<TCell>) {
    Put(words, c);
  } else {
    Record(words, counter, c);
  }
}

// MOV.I's copy categories by the copied cell's opcode bits: DAT bombs (0),
// SPL stuns (1), JMP injects a jump (2), anything else is a plain copy (3).
// ORDER COPY, as TLane::Copies and the counter tables below.
inline constexpr auto kCopyCategory = [] {
  std::array<uint8_t, 32> category{};
  category.fill(3);
  category[static_cast<uint32_t>(TOpcode::DAT)] = 0;
  category[static_cast<uint32_t>(TOpcode::SPL)] = 1;
  category[static_cast<uint32_t>(TOpcode::JMP)] = 2;
  return category;
}();
// ORDER COPY: the enemy counter and the unique-position counter of each
// category.
inline constexpr TstatisticsCount TStatistics::*kCopyEnemyCounters[4] = {
    &TStatistics::EnemyPositionsBombed, &TStatistics::EnemyPositionsStunned,
    &TStatistics::EnemyPositionsJumpInjected, &TStatistics::EnemyPositionsInjected};
inline constexpr TstatisticsCount TStatistics::*kCopyUniqueCounters[4] = {
    &TStatistics::UniqueCorePositionsBombed, &TStatistics::UniqueCorePositionsStunned,
    &TStatistics::UniqueCorePositionsJumpInjected, &TStatistics::UniqueCorePositionsCopiedTo};

// Marks pc executed (out of line: it happens once per cell and round, and
// keeping it apart keeps the registers of the executor's common path free).
// Takes the lane's words and statistics rather than the lane, so that the
// cycle loop's lanes stay private to it.
[[gnu::noinline, gnu::cold]] inline void MarkExecuted(uint64_t* executed, TStatistics* statistics, TAddress pc) {
  executed[pc >> 6] |= uint64_t{1} << (pc & 63);
  ++statistics->UniqueCorePositionsExecuted;
}

// Executing an owned cell marks it executed. Cells of other warriors or of
// nobody are not counted. One test covers the common cases: the cell is not
// owned, or it is marked already.
template <int kWarriors, int kActor, typename TCell = void>
VELDERAN_ALWAYS_INLINE inline void Executed(const TContext& c, int32_t actor, TAddress pc) {
  const TLane& self = Self<kActor, TCell>(c, actor);
  if constexpr (kMarks<TCell>) {
    // The cell holds both the ownership and the executed mark.
    using M = TMarks<TCell>;
    const typename M::TWide owned = SelfBit<kActor, TCell>(c, actor);
    const typename M::TWide marked = owned << M::kExecuted;
    // The cell's address is not shared with the events' later reads of
    // the same cell, which would keep it in a stack slot across the
    // executor's switches.
    TCell& bits = Unshared(M::Of(c))[pc];
    if ((bits & (owned | marked)) == owned) [[unlikely]] {
      bits = static_cast<TCell>(bits | marked);
      MarkExecuted(self.Executed, self.Statistics, pc);
    }
  } else {
    pc = Unshared(pc);
    const TAddress word = pc >> 6;
    const uint64_t unmarked = self.Owners[word] & ~self.Executed[word];
    if ((unmarked >> (pc & 63)) & 1) [[unlikely]]
      MarkExecuted(self.Executed, self.Statistics, pc);
  }
}

// A process of the actor died on pc: every other warrior that is alive and
// owns pc is credited with a kill. The actor itself never is.
template <int kWarriors, int kActor, typename TCell = void>
VELDERAN_ALWAYS_INLINE inline void Killed(const TContext& c, int32_t actor, TAddress pc) {
  const int32_t self = Actor<kActor>(actor);
  if constexpr (kWarriors == 2 && kActor >= 0 && kMarks<TCell>) {
    // A duel: the other warrior's bit, the other alive; added as 0 or 1.
    c.Lanes[1 - kActor].Statistics->EnemyProcessesKilled +=
        static_cast<TstatisticsCount>((TMarks<TCell>::Of(c)[pc] >> (1 - kActor)) & 1);
  } else if constexpr (kMarks<TCell>) {
    using M = TMarks<TCell>;
    typename M::TWide owners = M::Of(c)[pc] & M::kField & AliveMask<kWarriors, kActor, TCell>(c);
    owners &= ~SelfBit<kActor, TCell>(c, actor);
    ForEachOther<kWarriors, kActor>(owners, [&](int32_t i) { ++c.Lanes[i].Statistics->EnemyProcessesKilled; });
  } else {
    const int32_t count = WarriorCount<kWarriors>(c);
    for (int32_t i = 0; i < count; ++i) {
      const TLane& other = c.Lanes[i];
      if (i == self || !Owns<TCell>(c, i, pc)) continue;
      if (OtherAlive<kWarriors, kActor>(other)) ++other.Statistics->EnemyProcessesKilled;
    }
  }
}

// MOV.I copied a cell of opcode bits `copiedOpcode` (0 .. 31) from source to
// target. Only a copy from a cell the actor owns counts: the actor is
// credited per alive enemy owner of target (ownership as before the copy),
// records target in the category of the copied opcode and in
// PositionsOwned, and becomes target's only owner. The categories: DAT
// bombs, SPL stuns, JMP injects a jump, anything else is a plain copy.
template <int kWarriors, int kActor, typename TCell = void>
VELDERAN_ALWAYS_INLINE inline void Copied(const TContext& c, int32_t actor, TAddress source, TAddress target,
                                          uint32_t copiedOpcode) {
  const TLane& lane = Self<kActor, TCell>(c, actor);
  if (!SelfOwns<kActor, TCell>(c, actor, source)) return;
  TStatistics& stats = *lane.Statistics;

  // Credit per alive owner among the others, then strip their ownership
  // (alive or not); each warrior's bit is read before it is cleared. No
  // branch on the bits: whose cell a copy lands on is anybody's guess.
  // With marks, the others' bits are read and the actor made the only
  // owner by one store.
  [[maybe_unused]] const TAddress word = target >> 6;
  [[maybe_unused]] const uint64_t mask = uint64_t{1} << (target & 63);
  int32_t enemyOwners = 0;
  if constexpr (kMarks<TCell>) {
    using M = TMarks<TCell>;
    TCell* const marks = M::Of(c);
    const typename M::TWide selfBit = SelfBit<kActor, TCell>(c, actor);
    const typename M::TWide cell = marks[target];
    if constexpr (kWarriors == 2 && kActor >= 0) {
      // A duel: the other warrior's bit.
      enemyOwners = static_cast<int32_t>(cell >> (1 - kActor)) & 1;
    } else {
      enemyOwners = M::Count(cell & M::kField & ~selfBit & AliveMask<kWarriors, kActor, TCell>(c));
    }
    // The actor becomes the only owner and target is in its Owned field;
    // a copied SPL also puts target in its Stunned field.
    const typename M::TWide stunned =
        static_cast<typename M::TWide>(kCopyCategory[copiedOpcode & 31] == 1) << M::kStunned;
    marks[target] = static_cast<TCell>((cell & ~M::kField) | selfBit | (selfBit << M::kOwned) | (selfBit * stunned));
  } else {
    const int32_t self = Actor<kActor>(actor);
    const int32_t count = WarriorCount<kWarriors>(c);
    for (int32_t i = 0; i < count; ++i) {
      if (i == self) continue;
      const TLane& other = c.Lanes[i];
      const uint64_t owners = other.Owners[word];
      enemyOwners += static_cast<int32_t>((owners & mask) != 0) &
                     static_cast<int32_t>(OtherAlive<kWarriors, kActor>(other));
      other.Owners[word] = owners & ~mask;
    }
  }
  // The category's counters and set, picked by table rather than by a
  // branch on the copied opcode (which a warrior varies from copy to copy).
  const uint32_t category = kCopyCategory[copiedOpcode & 31];
  stats.*kCopyEnemyCounters[category] += enemyOwners;
  Note<TCell>(lane.Copies[category], stats.*kCopyUniqueCounters[category], target);
  // With marks, target's Owned field, set above, stands for its bit of
  // PositionsOwned: the loop writes the set from the fields at its end.
  if constexpr (!kMarks<TCell>) {
    Record(lane.Owned, stats.UniqueCorePositionsOwned, target);
    lane.Owners[word] |= mask;
  }
}

// SPL at pc starts a process at `spawned`. An SPL that another warrior
// planted (owns pc and stunned it) credits that warrior if it is alive, and
// is never the actor's; every other SPL is the actor's own spawn.
template <int kWarriors, int kActor, typename TCell = void>
VELDERAN_ALWAYS_INLINE inline void Spawned(const TContext& c, int32_t actor, TAddress pc, TAddress spawned) {
  if constexpr (kMarks<TCell>) {
    // The others that own pc and have it in their Stunned field.
    using M = TMarks<TCell>;
    const typename M::TWide cell = M::Of(c)[pc];
    typename M::TWide planters;
    if constexpr (kWarriors == 2 && kActor >= 0) {
      // A duel: the other warrior's Owners and Stunned bits, as one flag.
      constexpr typename M::TWide kOther = (typename M::TWide{1} << M::kStunned | 1) << (1 - kActor);
      planters = (cell & kOther) == kOther;
    } else {
      planters = cell & (cell >> M::kStunned) & M::kField & ~SelfBit<kActor, TCell>(c, actor);
    }
    if (planters != 0) [[unlikely]] {
      ForEachOther<kWarriors, kActor>(planters & AliveMask<kWarriors, kActor, TCell>(c), [&](int32_t i) {
        TStatistics& other = *c.Lanes[i].Statistics;
        ++other.EnemyPositionsStunned;
        ++other.EnemyProcessesSpawned;
      });
      return;
    }
  } else {
    const int32_t self = Actor<kActor>(actor);
    const int32_t count = WarriorCount<kWarriors>(c);
    bool planted = false;
    for (int32_t i = 0; i < count; ++i) {
      const TLane& other = c.Lanes[i];
      const bool stunned = Owns<TCell>(c, i, pc) && TBitSet::Test(other.Stunned, pc);
      if (i == self || !stunned) continue;
      planted = true;
      if (OtherAlive<kWarriors, kActor>(other)) {
        ++other.Statistics->EnemyPositionsStunned;
        ++other.Statistics->EnemyProcessesSpawned;
      }
    }
    if (planted) return;
  }
  const TLane& lane = Self<kActor, TCell>(c, actor);
  ++lane.Statistics->FriendlyProcessesSpawned;
  Note<TCell>(lane.Spawned, lane.Statistics->UniqueCorePositionsSpawned, spawned);
}

// A decision at pc tested `tested`. Counted only when the actor owns pc:
// an owned tested cell is an internal decision, any other an external one,
// which also counts one enemy decision per other owner (alive or not).
template <int kWarriors, int kActor, typename TCell = void>
VELDERAN_ALWAYS_INLINE inline void Decision(const TContext& c, int32_t actor, TAddress pc, TAddress tested) {
  const TLane& lane = Self<kActor, TCell>(c, actor);
  if (!SelfOwns<kActor, TCell>(c, actor, pc)) return;
  TSimulatorWarriorStatistics& stats = *lane.Statistics;
  if constexpr (kMarks<TCell>) {
    // Internal or external by selection rather than by a branch: whose
    // cell a decision tests changes from one decision to the next. One
    // load of the tested cell's marks answers both questions.
    using M = TMarks<TCell>;
    const typename M::TWide cell = M::Of(c)[tested];
    const bool internal = (cell & SelfBit<kActor, TCell>(c, actor)) != 0;
    Put(internal ? lane.InternalDecisions : lane.ExternalDecisions, tested);
    // An external decision counts every owner of `tested`, none of them
    // the actor.
    int32_t others;
    if constexpr (kWarriors == 2 && kActor >= 0) {
      others = static_cast<int32_t>((cell >> (1 - kActor)) & 1);  // a duel: the other warrior's bit
    } else {
      others = M::Count(cell & M::kField);
    }
    stats.EnemyPositionsDecisions += others & -static_cast<int32_t>(!internal);
    return;
  }
  if (SelfOwns<kActor, TCell>(c, actor, tested)) {
    Record(lane.InternalDecisions, stats.UniqueCorePositionsInternalDecisions, tested);
    return;
  }
  Record(lane.ExternalDecisions, stats.UniqueCorePositionsExternalDecisions, tested);
  // The actor does not own `tested`, so every owner found here is another warrior.
  {
    const int32_t count = WarriorCount<kWarriors>(c);
    for (int32_t i = 0; i < count; ++i)
      if (Owns<TCell>(c, i, tested)) ++stats.EnemyPositionsDecisions;
  }
}

// Two decisions in order: the A side's cell, then the B side's.
template <int kWarriors, int kActor, typename TCell = void>
VELDERAN_ALWAYS_INLINE inline void DecisionPair(const TContext& c, int32_t actor, TAddress pc, TAddress first,
                                                TAddress second) {
  Decision<kWarriors, kActor, TCell>(c, actor, pc, first);
  Decision<kWarriors, kActor, TCell>(c, actor, pc, second);
}

}  // namespace activity

inline void TSimulator::TrackExecuted(int32_t actor, int32_t pc) {
  activity::Executed<0, -1>(TakeExecutionContext(actor), actor, static_cast<activity::TAddress>(pc));
}

inline void TSimulator::TrackKilled(int32_t actor, int32_t pc) {
  activity::Killed<0, -1>(TakeExecutionContext(actor), actor, static_cast<activity::TAddress>(pc));
}

inline void TSimulator::TrackCopied(int32_t actor, int32_t source, int32_t target,
                                    const Tinstruction& copied) {
  using activity::TAddress;
  activity::Copied<0, -1>(TakeExecutionContext(actor), actor, static_cast<TAddress>(source),
                          static_cast<TAddress>(target), static_cast<uint32_t>(copied.OpcodeByte >> 3));
}

inline void TSimulator::TrackSpawned(int32_t actor, int32_t pc, int32_t spawned) {
  using activity::TAddress;
  activity::Spawned<0, -1>(TakeExecutionContext(actor), actor, static_cast<TAddress>(pc),
                           static_cast<TAddress>(spawned));
}

inline void TSimulator::TrackDecision(int32_t actor, int32_t pc, int32_t tested) {
  using activity::TAddress;
  activity::Decision<0, -1>(TakeExecutionContext(actor), actor, static_cast<TAddress>(pc),
                            static_cast<TAddress>(tested));
}

inline void TSimulator::TrackDecisionPair(int32_t actor, int32_t pc, int32_t first, int32_t second) {
  using activity::TAddress;
  activity::DecisionPair<0, -1>(TakeExecutionContext(actor), actor, static_cast<TAddress>(pc),
                                static_cast<TAddress>(first), static_cast<TAddress>(second));
}

#endif  // VELDERAN_ENGINE_UNIT_TSIMULATORACTIVITY_VERSION_001_H_
