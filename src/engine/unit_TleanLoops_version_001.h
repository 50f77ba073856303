// The lean engine's loops (see the table in
// engine/unit_TleanEngine_version_001.h), as templates that its instances
// compile: kCore and kCapacity fix CoreSize and MaxProcesses (0: read from
// the run), kSpecialised gives the specialised words their own code (false:
// every word on the generic path), kCounting raises the engine's
// WordCounts for every executed instruction.
//
// A turn's death test: a warrior's processes are its slots head .. tail-1
// with the running one at head, so after its turn it holds tail - head - 1;
// none are left exactly when its tail is head + 1.
//
// Threads: the engine's.
#ifndef VELDERAN_ENGINE_UNIT_TLEANLOOPS_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TLEANLOOPS_VERSION_001_H_

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/unit_Tinstruction_version_001.h"
#include "engine/forced_inline.h"
#include "engine/unit_TleanCell_version_001.h"
#include "engine/unit_TleanEngine_version_001.h"
#include "engine/unit_TleanStep_version_001.h"

namespace lean {

// Whether a cell can kill a process (DAT, DIV, MOD) or write p-space (STP).
inline bool CanKill(const TLeanCell& cell) {
  const uint32_t op = OpcodeOf(cell.Word);
  return op == static_cast<uint32_t>(TOpcode::DAT) || op == static_cast<uint32_t>(TOpcode::DIV) ||
         op == static_cast<uint32_t>(TOpcode::MOD) || op == static_cast<uint32_t>(TOpcode::STP);
}

// Whether any cell of the core can kill or write p-space, looked for from
// where the last look found one (mostly still there, so a look costs one
// test).
inline bool AnyCanKill(TLeanEngine& engine) {
  const TLeanCell* const core = engine.Core.data();
  const uint32_t size = static_cast<uint32_t>(engine.CoreSize);
  uint32_t k = engine.LastKiller < size ? engine.LastKiller : 0;
  for (uint32_t seen = 0; seen < size; ++seen) {
    if (CanKill(core[k])) {
      engine.LastKiller = k;
      return true;
    }
    if (++k == size) k = 0;
  }
  return false;
}

// The loops of one instance. kRules: the design's rules, or the field's
// (Multi only; see there).
template <uint32_t kCore, uint32_t kCapacity, bool kSpecialised, bool kCounting,
          TLeanRules kRules = TLeanRules::Design>
struct TLeanLoops {
  static constexpr bool kField = kRules == TLeanRules::Field;

  using TWorldOf = TWorld<TSize<kCore>, TSize<kCapacity>>;

  static TWorldOf WorldOf(TLeanEngine& engine) {
    return {engine.Core.data(), {static_cast<uint32_t>(engine.CoreSize)},
            {static_cast<uint32_t>(engine.MaxProcesses)}, engine.PSpaceSize};
  }

  // Whether the loops are threaded (every word its own turn's code and
  // jump) rather than playing every turn on the generic path (Step).
  static constexpr bool kThreaded = kSpecialised && !kCounting && kDispatchWords > 0;

  // The turn of dispatch index kIndex: its specialised word, or the generic
  // path; `queue...`: the running warrior's queue, as Execute takes it.
  template <uint32_t kIndex, typename... TQueue>
  VELDERAN_ALWAYS_INLINE static void Leaf(const TWorldOf world, TLeanCell* const core, TValue pc,
                                          TQueue&&... queue) {
    if constexpr (kIndex < static_cast<uint32_t>(kDispatchWords)) {
      Execute<static_cast<int>(kSpecialisedWords[kIndex].Word), kRules>(world, core, pc, queue...);
    } else {
      Execute<-1, kRules>(world, core, pc, queue...);
    }
  }

  // Whether the turn of dispatch index kIndex may leave its warrior without
  // processes: only a turn that can kill its process (DAT, DIV, MOD, or a
  // word on the generic path) may; every other one queues at least one
  // address.
  template <uint32_t kIndex>
  static constexpr bool MayDie() {
    if constexpr (kIndex < static_cast<uint32_t>(kDispatchWords)) {
      const uint32_t op = OpcodeOf(kSpecialisedWords[kIndex].Word);
      return op == static_cast<uint32_t>(TOpcode::DAT) || op == static_cast<uint32_t>(TOpcode::DIV) ||
             op == static_cast<uint32_t>(TOpcode::MOD);
    } else {
      return true;
    }
  }

  // A turn on the generic path, counted when counting.
  VELDERAN_ALWAYS_INLINE static void Step(const TWorldOf& world, TValue pc, uint16_t* queue, TValue head,
                                          TValue& tail, int16_t* pspace, int64_t* counts, TValue& pushed) {
    if constexpr (kCounting) ++counts[world.Core[pc].Word];
    Execute<-1, kRules>(world, world.Core, pc, queue, head, tail, pspace, pushed);
  }

  VELDERAN_ALWAYS_INLINE static void Step(const TWorldOf& world, TValue pc, const TAddressQueue queue,
                                          int16_t* pspace, int64_t* counts, TValue& pushed) {
    if constexpr (kCounting) ++counts[world.Core[pc].Word];
    Execute<-1, kRules>(world, world.Core, pc, queue, pspace, pushed);
  }

  // The cycles of the next block, `left` cycles not yet begun and
  // `fewest` processes held by an alive warrior at least: a look every
  // kLookEvery cycles; where no STP can run, also once MaxProcesses - 1
  // cycles are left (no queue holds more than MaxProcesses), then every 64
  // cycles, or sooner at fewest - 1 cycles left, where the processes proof
  // holds unless a process dies before (the design's loops look at the
  // same cycles).
  static uint32_t Block(const TLeanEngine& engine, uint32_t left, uint32_t fewest) {
    uint32_t block = std::min(left, TLeanEngine::kLookEvery);
    if (engine.StpPossible) return block;
    const uint32_t first = engine.MaxProcesses > 0 ? static_cast<uint32_t>(engine.MaxProcesses) - 1 : 0;
    if (left > first) return std::min(block, left - first);
    block = std::min(block, 64u);
    if (fewest <= left) block = std::min(block, left - fewest + 1);
    return block;
  }

  // Two warriors, both alive at the start. The head and both tails are
  // held as addresses of slots: `at` is warrior 0's slot of the head and
  // warrior 1's slot k lies s1 slots after warrior 0's, so that with
  // MaxProcesses compiled in (s1 a constant) one register reaches both
  // queues' heads and neither queue needs one of its own.
  static TLeanRound Duel(TLeanEngine& engine, int16_t* const* pspaces) {
    static_assert(!kField, "the duel loop plays the design's rules");
    const TWorldOf world = WorldOf(engine);
    uint16_t* const q = engine.Queues.data();
    const TSize<(kCapacity > 0 ? static_cast<uint32_t>(TLeanEngine::SlotsFor(kCapacity)) : 0)> slots{
        engine.QueueSlots};
    const TValue s1 = slots();
    int16_t* const p0 = pspaces[0];
    int16_t* const p1 = pspaces[1];
    int64_t* const counts = engine.WordCounts;
    uint16_t* t0 = q + engine.Tails[0];
    uint16_t* t1 = q + s1 + engine.Tails[1];
    uint16_t* at = q;
    // The processes of each warrior.
    const auto held0 = [&] { return static_cast<TValue>(t0 - at); };
    const auto held1 = [&] { return static_cast<TValue>(t1 - (at + s1)); };
    uint32_t base = 0;  // cycles played before slot 0 of the queues
    uint32_t left = static_cast<uint32_t>(engine.MaxCycles);
    uint32_t nextScan = TLeanEngine::kLookEvery;
    TLeanRound round;
    bool full = false;  // every cycle counts as played
    for (;;) {
      const uint32_t block = Block(engine, left, static_cast<uint32_t>(std::min(held0(), held1())));
      uint16_t* const stop = at + block;
      // Each warrior's next address is read as soon as its turn is over
      // (a turn changes only its own queue), so that the other warrior's
      // turn hides the load. A warrior alive after its turn holds its next
      // address at head + 1; when that turn began with one process and
      // left one, the address is the one the turn pushed, taken from the
      // register rather than through the slot just stored (a chain of
      // store and load on every turn of a warrior with one process). Its
      // cell is prefetched then, for the load of its index that ends the
      // other warrior's turn.
      TValue pc0 = at[0];
      TValue pc1 = at[s1];
      if constexpr (kThreaded) {
        // Threaded: every word's turn ends in a jump of its own to the
        // other warrior's next word, through a table of the loop's labels
        // by dispatch index, so that each jump is predicted from the word
        // that precedes it.
#define VELDERAN_LEAN_LABEL0(k) &&turn0_##k,
#define VELDERAN_LEAN_LABEL1(k) &&turn1_##k,
        static const void* const kTurn0[] = {VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_LABEL0)};
        static const void* const kTurn1[] = {VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_LABEL1)};
        static_assert(std::size(kTurn0) == kGenericIndex + 1u, "a label for every dispatch index");
        TLeanCell* const core = world.Core;
        TValue pushed = 0;
        goto* kTurn0[core[pc0].Index];
#define VELDERAN_LEAN_TURN0(k)                                    \
  turn0_##k : {                                                   \
    uint16_t* const was = t0;                                     \
    Leaf<k>(world, core, pc0, TAddressQueue{at, t0}, p0, pushed); \
    if (MayDie<k>() && t0 == at + 1) [[unlikely]]                 \
      goto died0;                                                 \
    if (was == at + 1 && t0 == at + 2) {                          \
      pc0 = pushed;                                               \
    } else {                                                      \
      pc0 = at[1];                                                \
      __builtin_prefetch(&core[pc0]);                             \
    }                                                             \
    goto* kTurn1[core[pc1].Index];                                \
  }
#define VELDERAN_LEAN_TURN1(k)                                         \
  turn1_##k : {                                                        \
    uint16_t* const was = t1;                                          \
    Leaf<k>(world, core, pc1, TAddressQueue{at + s1, t1}, p1, pushed); \
    if (MayDie<k>() && t1 == at + s1 + 1) [[unlikely]]                 \
      goto died1;                                                      \
    if (was == at + s1 + 1 && t1 == at + s1 + 2) {                     \
      pc1 = pushed;                                                    \
    } else {                                                           \
      pc1 = at[s1 + 1];                                                \
      __builtin_prefetch(&core[pc1]);                                  \
    }                                                                  \
    if (++at == stop) [[unlikely]]                                     \
      goto played;                                                     \
    goto* kTurn0[core[pc0].Index];                                     \
  }
        VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_TURN0)
        VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_TURN1)
#undef VELDERAN_LEAN_TURN1
#undef VELDERAN_LEAN_TURN0
#undef VELDERAN_LEAN_LABEL1
#undef VELDERAN_LEAN_LABEL0
      died0:  // warrior 1 still takes its turn of this cycle
        Leaf<kGenericIndex>(world, core, pc1, TAddressQueue{at + s1, t1}, p1, pushed);
      died1:
        ++at;
        goto over;
      played:;
      } else {
        do {
          TValue pushed;
          uint16_t* const was0 = t0;
          Step(world, pc0, TAddressQueue{at, t0}, p0, counts, pushed);
          if (t0 == at + 1) [[unlikely]] {
            Step(world, pc1, TAddressQueue{at + s1, t1}, p1, counts, pushed);
            ++at;
            goto over;
          }
          pc0 = was0 == at + 1 && t0 == at + 2 ? pushed : at[1];
          uint16_t* const was1 = t1;
          Step(world, pc1, TAddressQueue{at + s1, t1}, p1, counts, pushed);
          if (t1 == at + s1 + 1) [[unlikely]] {
            ++at;
            goto over;
          }
          pc1 = was1 == at + s1 + 1 && t1 == at + s1 + 2 ? pushed : at[s1 + 1];
        } while (++at != stop);
      }
      left -= block;
      if (left == 0) {
        full = true;
        break;
      }
      if (!engine.StpPossible && std::min(held0(), held1()) > left) {
        full = round.EndedEarly = true;
        break;
      }
      const uint32_t h = static_cast<uint32_t>(at - q);
      if (base + h >= nextScan) {
        nextScan = base + h + TLeanEngine::kLookEvery;
        if (!AnyCanKill(engine)) {
          full = round.EndedEarly = true;
          break;
        }
      }
      if (h >= TLeanEngine::kRebaseAt) {
        std::memmove(q, at, held0() * sizeof *q);
        std::memmove(q + s1, at + s1, held1() * sizeof *q);
        t0 -= h;
        t1 -= h;
        at = q;
        base += h;
      }
    }
  over:
    const uint32_t h = static_cast<uint32_t>(at - q);
    const int64_t played = full ? engine.MaxCycles : int64_t{base} + h;
    round.Executed = 2 * played;
    round.Survivors = (held0() != 0) + (held1() != 0);
    engine.Heads[0] = engine.Heads[1] = h;
    engine.Tails[0] = static_cast<uint32_t>(t0 - q);
    engine.Tails[1] = static_cast<uint32_t>(t1 - (q + s1));
    return round;
  }

  // The most turns an alive warrior has left under the field's rules, with
  // `turns` left for `alive` warriors.
  static uint32_t Ahead(uint64_t turns, uint32_t alive) {
    return static_cast<uint32_t>(std::min<uint64_t>((turns + alive - 1) / alive, UINT32_MAX));
  }

  // What FieldCycle left: whether the round is over, the seats alive, the
  // budget left, the turns of the warriors that died (or of every warrior,
  // when the round is over).
  struct TFieldCycle {
    bool Over;
    uint32_t Alive;
    uint64_t Turns;
    int64_t Executed;
  };

  // Multi under the field's rules: the turns of cycle h from seat `seat`
  // on, one by one, with `turns` turns left before that seat's turn (played
  // already when `played`); no warrior died in the cycle's turns before it.
  // `base`: the cycles before slot 0 of the queues. Out of the loop's code,
  // so that its registers stay the loop's. At the cycle's end the dead
  // leave their seats; when the round is over, the engine's heads and tails
  // are its outcome (Alive: the survivors).
  [[gnu::noinline]] static TFieldCycle FieldCycle(TLeanEngine& engine, uint32_t alive, TValue h, uint32_t base,
                                                  uint32_t seat, uint64_t turns, bool played) {
    const TWorldOf world = WorldOf(engine);
    TLeanEngine::TSeat* const seats = engine.Seats.data();
    TFieldCycle result{false, alive, turns, 0};
    uint32_t live = alive;
    for (;;) {
      TLeanEngine::TSeat& here = seats[seat];
      if (!played) {
        TValue pushed;
        Step(world, here.Queue[h], here.Queue, h, here.Tail, here.PSpace, engine.WordCounts, pushed);
      }
      played = false;
      if (here.Tail == h + 1) {
        turns = turns - 1 - (turns - 1) / live;
        if (--live < 2) break;
      }
      if (turns <= 1) break;  // the budget spent
      --turns;
      if (++seat == alive) {
        // The cycle is over with two or more alive: the dead leave their
        // seats.
        uint32_t kept = 0;
        for (uint32_t k = 0; k < alive; ++k) {
          if (seats[k].Tail == h + 1) {
            const size_t w = static_cast<size_t>(seats[k].Warrior);
            engine.Heads[w] = engine.Tails[w] = 0;
            result.Executed += int64_t{base} + h + 1;
          } else {
            seats[kept++] = seats[k];
          }
        }
        result.Alive = kept;
        result.Turns = turns;
        return result;
      }
    }
    // The round is over inside the cycle: seats 0 .. seat took their turn
    // of it, the others did not.
    result.Over = true;
    result.Alive = 0;
    for (uint32_t k = 0; k < alive; ++k) {
      const size_t w = static_cast<size_t>(seats[k].Warrior);
      const TValue head = h + (k <= seat);
      result.Executed += int64_t{base} + head;
      if (seats[k].Tail == head) {
        engine.Heads[w] = engine.Tails[w] = 0;
      } else {
        engine.Heads[w] = head;
        engine.Tails[w] = seats[k].Tail;
        ++result.Alive;
      }
    }
    return result;
  }

  // Any run: the warriors alive at the start of a cycle take their turns in
  // run order; the round ends after a cycle that leaves fewer than two.
  //
  // Under the field's rules (kField) the same turns, within a budget of
  // MaxCycles * Warriors turns: after each turn it drops by one, and at 0
  // the round ends with every alive warrior surviving; when a warrior loses
  // its last process while L are alive, the budget becomes T - 1 - (T - 1)
  // div L, the round ends at once when fewer than two are left, and
  // otherwise the turn ends as any other. Turns still go round the alive
  // seats in order (a dead warrior's seat is skipped from its death on,
  // which is where its cycle's later seats follow it), so the blocks of
  // whole cycles stay as they are: a block holds only cycles that the budget
  // allows in full, a death leaves the block at once for the cycle's other
  // turns one by one (FieldCycle), and so does the last cycle when
  // the budget ends inside it. The proofs hold with the turns a warrior has
  // left in place of the cycles: at most ceil(T / L).
  static TLeanRound Multi(TLeanEngine& engine, int16_t* const* pspaces) {
    const TWorldOf world = WorldOf(engine);
    int64_t* const counts = engine.WordCounts;
    TLeanEngine::TSeat* const seats = engine.Seats.data();
    uint32_t alive = 0;
    for (int32_t w = 0; w < engine.Warriors; ++w) {
      const size_t k = static_cast<size_t>(w);
      engine.Heads[k] = 0;
      if (engine.Tails[k] > 0)
        seats[alive++] = {engine.Queues.data() + k * engine.QueueSlots, engine.Tails[k], pspaces[k], w};
    }
    TValue h = 0;
    uint32_t base = 0;
    uint32_t left = static_cast<uint32_t>(engine.MaxCycles);
    uint32_t nextScan = TLeanEngine::kLookEvery;
    int64_t executed = 0;
    TLeanRound round;
    bool full = false;
    // The field's budget: turns left at the start of the block, whose first
    // cycle is blockHead; for FieldCycle, the seat whose turn comes or came
    // first, and whether it was played.
    uint64_t turns = kField ? uint64_t(static_cast<uint32_t>(engine.MaxCycles)) * uint32_t(engine.Warriors) : 0;
    TValue blockHead = 0;
    uint32_t fieldSeat = 0;
    bool fieldPlayed = true;
    const auto fewest = [&] {
      TValue least = UINT32_MAX;
      for (uint32_t k = 0; k < alive; ++k) least = std::min(least, seats[k].Tail - h);
      return least;
    };
    for (;;) {
      // One cycle only when fewer than two are alive from the start. Under
      // the field's rules the cycles that the budget allows in full, 0 when
      // it ends inside the next one.
      uint32_t block;
      if constexpr (kField) {
        const uint64_t whole = turns / alive;
        block = whole == 0 ? 0 : std::min<uint32_t>(Block(engine, Ahead(turns, alive), static_cast<uint32_t>(fewest())),
                                                     static_cast<uint32_t>(std::min<uint64_t>(whole, UINT32_MAX)));
      } else {
        block = alive < 2 ? 1 : Block(engine, left, static_cast<uint32_t>(fewest()));
      }
      const TValue stop = h + block;
      if constexpr (kField) blockHead = h;
      // As in the duel loop, each turn reads the next turn's address
      // before its own step: the next seat's, or after the last seat the
      // first seat's next one (read anew below when that seat has died).
      TValue pc = seats[0].Queue[h];
      // After a cycle with a death: the dead warriors leave their seats;
      // false when fewer than two are left.
      const auto bury = [&] {
        uint32_t kept = 0;
        for (uint32_t k = 0; k < alive; ++k) {
          if (seats[k].Tail == h + 1) {
            const size_t w = static_cast<size_t>(seats[k].Warrior);
            engine.Heads[w] = engine.Tails[w] = 0;
            executed += int64_t{base} + h + 1;  // its turns: this cycle's number
          } else {
            seats[kept++] = seats[k];
          }
        }
        alive = kept;
        return alive >= 2;
      };
      if constexpr (kField) {
        if (block == 0) {
          // The budget ends inside this cycle: its turns one by one.
          fieldSeat = 0;
          fieldPlayed = false;
          goto fieldDeath;
        }
      }
      if constexpr (kThreaded) {
        // Threaded as the duel loop: every word's turn ends in its own
        // jump to the next seat's word. Seats 0 to 3 have a copy of every
        // word each (as the duel loop's two warriors), so that each of
        // their jumps is predicted from its own seat's words; the seats
        // after them share one more copy, which reaches its seat through
        // `seat`.
#define VELDERAN_LEAN_LABEL(S, k) &&turn##S##_##k,
#define VELDERAN_LEAN_LABEL0(k) VELDERAN_LEAN_LABEL(0, k)
#define VELDERAN_LEAN_LABEL1(k) VELDERAN_LEAN_LABEL(1, k)
#define VELDERAN_LEAN_LABEL2(k) VELDERAN_LEAN_LABEL(2, k)
#define VELDERAN_LEAN_LABEL3(k) VELDERAN_LEAN_LABEL(3, k)
#define VELDERAN_LEAN_LABELX(k) VELDERAN_LEAN_LABEL(X, k)
        static const void* const kSeat0[] = {VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_LABEL0)};
        static const void* const kSeat1[] = {VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_LABEL1)};
        static const void* const kSeat2[] = {VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_LABEL2)};
        static const void* const kSeat3[] = {VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_LABEL3)};
        static const void* const kSeatX[] = {VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_LABELX)};
        TLeanCell* const core = world.Core;
        TLeanEngine::TSeat* seat = seats;  // the running seat, in the shared copy
        bool death = false;
        TValue pushed = 0;
        // Seats 0 to 3 keep their tails in locals while the block lasts
        // (the engine holds at least four seats).
        TValue tail0 = seats[0].Tail, tail1 = seats[1].Tail, tail2 = seats[2].Tail, tail3 = seats[3].Tail;
        const auto keep = [&] {
          seats[0].Tail = tail0;
          seats[1].Tail = tail1;
          seats[2].Tail = tail2;
          seats[3].Tail = tail3;
        };
        goto* kSeat0[core[pc].Index];
        // A death of seat K's warrior in its turn: noted for the end of the
        // cycle, or under the field's rules the cycle's other turns go one
        // by one from here.
#define VELDERAN_LEAN_DEATH(K, TAIL)          \
  if constexpr (kField) {                     \
    if (TAIL == h + 1) [[unlikely]] {         \
      fieldSeat = K;                          \
      goto threadedDeath;                     \
    }                                         \
  } else {                                    \
    death |= TAIL == h + 1;                   \
  }
        // Seat S's turn; NEXT: the next seat's table.
#define VELDERAN_LEAN_SEAT_TURN(S, k, NEXT)                                       \
  turn##S##_##k : {                                                               \
    TLeanEngine::TSeat& here = seats[S];                                          \
    const bool more = S + 1 < alive;                                              \
    const TValue next = more ? seats[S + 1].Queue[h] : seats[0].Queue[h + 1];     \
    Leaf<k>(world, core, pc, here.Queue, h, tail##S, here.PSpace, pushed);        \
    VELDERAN_LEAN_DEATH(S, tail##S)                                               \
    pc = next;                                                                    \
    if (more) {                                                                   \
      seat = seats + S + 1;                                                       \
      goto* NEXT[core[pc].Index];                                                 \
    }                                                                             \
    goto cycle;                                                                   \
  }
#define VELDERAN_LEAN_TURN0(k) VELDERAN_LEAN_SEAT_TURN(0, k, kSeat1)
#define VELDERAN_LEAN_TURN1(k) VELDERAN_LEAN_SEAT_TURN(1, k, kSeat2)
#define VELDERAN_LEAN_TURN2(k) VELDERAN_LEAN_SEAT_TURN(2, k, kSeat3)
#define VELDERAN_LEAN_TURN3(k) VELDERAN_LEAN_SEAT_TURN(3, k, kSeatX)
#define VELDERAN_LEAN_TURNX(k)                                                    \
  turnX_##k : {                                                                   \
    const bool more = seat != seats + alive - 1;                                  \
    const TValue next = more ? seat[1].Queue[h] : seats[0].Queue[h + 1];          \
    Leaf<k>(world, core, pc, seat->Queue, h, seat->Tail, seat->PSpace, pushed);   \
    VELDERAN_LEAN_DEATH(static_cast<uint32_t>(seat - seats), seat->Tail)          \
    pc = next;                                                                    \
    ++seat;                                                                       \
    if (more) goto* kSeatX[core[pc].Index];                                       \
    goto cycle;                                                                   \
  }
        VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_TURN0)
        VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_TURN1)
        VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_TURN2)
        VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_TURN3)
        VELDERAN_LEAN_EACH_INDEX(VELDERAN_LEAN_TURNX)
#undef VELDERAN_LEAN_TURNX
#undef VELDERAN_LEAN_TURN3
#undef VELDERAN_LEAN_TURN2
#undef VELDERAN_LEAN_TURN1
#undef VELDERAN_LEAN_TURN0
#undef VELDERAN_LEAN_SEAT_TURN
#undef VELDERAN_LEAN_DEATH
#undef VELDERAN_LEAN_LABELX
#undef VELDERAN_LEAN_LABEL3
#undef VELDERAN_LEAN_LABEL2
#undef VELDERAN_LEAN_LABEL1
#undef VELDERAN_LEAN_LABEL0
#undef VELDERAN_LEAN_LABEL
      cycle:
        if (death) [[unlikely]] {
          keep();
          if (!bury()) {
            ++h;
            goto over;
          }
          tail0 = seats[0].Tail, tail1 = seats[1].Tail, tail2 = seats[2].Tail, tail3 = seats[3].Tail;
          pc = seats[0].Queue[h + 1];
          death = false;
        }
        if (++h != stop) {
          seat = seats;
          goto* kSeat0[core[pc].Index];
        }
        keep();
        if (false) {
        threadedDeath:
          __attribute__((unused));
          keep();
          goto fieldDeath;
        }
      } else {
        do {
          bool death = false;
          for (uint32_t k = 0; k < alive; ++k) {
            TLeanEngine::TSeat& seat = seats[k];
            const TValue next = k + 1 < alive ? seats[k + 1].Queue[h] : seats[0].Queue[h + 1];
            TValue pushed;
            Step(world, pc, seat.Queue, h, seat.Tail, seat.PSpace, counts, pushed);
            if constexpr (kField) {
              if (seat.Tail == h + 1) [[unlikely]] {
                fieldSeat = k;
                goto fieldDeath;
              }
            } else {
              death |= seat.Tail == h + 1;
            }
            pc = next;
          }
          if (death) [[unlikely]] {
            if (!bury()) {
              ++h;
              goto over;
            }
            pc = seats[0].Queue[h + 1];
          }
        } while (++h != stop);
      }
    played:
      __attribute__((unused));  // reached by a goto under the field's rules only
      if constexpr (kField) {
        turns -= uint64_t{alive} * (h - blockHead);
        if (turns == 0) {
          full = true;
          break;
        }
        if (!engine.StpPossible && fewest() > Ahead(turns, alive)) {
          full = round.EndedEarly = true;
          break;
        }
      } else {
        left -= block;
        if (left == 0 || alive < 2) {
          full = left == 0;
          break;
        }
        if (!engine.StpPossible && fewest() > left) {
          full = round.EndedEarly = true;
          break;
        }
      }
      if (base + h >= nextScan) {
        nextScan = base + h + TLeanEngine::kLookEvery;
        if (!AnyCanKill(engine)) {
          full = round.EndedEarly = true;
          break;
        }
      }
      if (h >= TLeanEngine::kRebaseAt) {
        for (uint32_t k = 0; k < alive; ++k) {
          std::memmove(seats[k].Queue, seats[k].Queue + h, (seats[k].Tail - h) * sizeof *seats[k].Queue);
          seats[k].Tail -= h;
        }
        base += h;
        h = 0;
      }
      continue;
    fieldDeath:
      // The first death of the cycle, in a block, or the cycle inside which
      // the budget ends: the turns left before seat fieldSeat's turn, from
      // the block's.
      __attribute__((unused));
      if constexpr (kField) {
        const TFieldCycle rest = FieldCycle(engine, alive, h, base, fieldSeat,
                                            turns - uint64_t{alive} * (h - blockHead) - fieldSeat, fieldPlayed);
        fieldPlayed = true;
        executed += rest.Executed;
        if (rest.Over) {
          round.Survivors = static_cast<int32_t>(rest.Alive);
          round.Executed = executed;
          return round;
        }
        alive = rest.Alive;
        ++h;
        turns = rest.Turns;
        blockHead = h;
        goto played;
      }
    }
  over:
    if constexpr (kField) {
      // At the end of a cycle: the budget spent, or a proof (the turns left
      // count as played).
      round.Survivors = 0;
      for (uint32_t k = 0; k < alive; ++k) {
        const size_t w = static_cast<size_t>(seats[k].Warrior);
        engine.Heads[w] = h;
        engine.Tails[w] = seats[k].Tail;
        ++round.Survivors;
      }
      round.Executed = executed + int64_t{alive} * (int64_t{base} + h) + (full ? static_cast<int64_t>(turns) : 0);
      return round;
    }
    const int64_t played = full ? engine.MaxCycles : int64_t{base} + h;
    round.Survivors = 0;
    for (uint32_t k = 0; k < alive; ++k) {
      const size_t w = static_cast<size_t>(seats[k].Warrior);
      engine.Heads[w] = h;
      engine.Tails[w] = seats[k].Tail;
      round.Survivors += seats[k].Tail != h;
    }
    round.Executed = executed + int64_t{alive} * played;
    return round;
  }

  static TLeanRound Play(TLeanEngine& engine, int16_t* const* pspaces) {
    if constexpr (!kField) {
      if (engine.Warriors == 2 && engine.Tails[0] > 0 && engine.Tails[1] > 0) return Duel(engine, pspaces);
    }
    return Multi(engine, pspaces);
  }
};

}  // namespace lean

#endif  // VELDERAN_ENGINE_UNIT_TLEANLOOPS_VERSION_001_H_
