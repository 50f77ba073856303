// One instruction of the lean engine, written once: Execute<kWord> runs the
// instruction of one process on lean cells (engine/unit_TleanCell_version_001.h)
// with the semantics of the design's executor, without statistics.
//
// kWord is the instruction word when the caller fixes it at compile time
// (a specialised word: the compiler folds every test of modes, modifier and
// opcode away and leaves straight code for that word alone), or -1 for the
// generic path, which reads the word from the cell and switches over the A
// mode, the B mode and the opcode byte. The loops pick between them by the
// cell's index (engine/unit_TleanLoops_version_001.h).
//
// A process queue here is linear: slots `Queue[head]` (the process that
// runs) to `Queue[tail - 1]`, written at the tail, never wrapped (the
// loops size it for the run and move it back to slot 0 between blocks of
// cycles). The head is the loop's, which moves it after the turn.
//
// Arithmetic as the design's executor: numbers in 0 .. CoreSize-1, sums
// folded by one subtraction, decrements and differences by one addition,
// true remainders only in MUL, DIV, MOD, LDP and STP.
// REQUIRES (not checked): 2 <= CoreSize <= 16384, every queued address and
// every number in 0 .. CoreSize-1, every modes byte below 64.
//
// Threads: the caller's; no locks, no allocation.
#ifndef VELDERAN_ENGINE_UNIT_TLEANSTEP_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TLEANSTEP_VERSION_001_H_

#include <cstdint>
#include <utility>

#include "core/unit_Tinstruction_version_001.h"
#include "engine/forced_inline.h"
#include "engine/unit_TleanCell_version_001.h"

namespace lean {

// A number or an address in a register: as wide as a pointer, so that
// indexing the core or a queue with it needs no widening move.
using TValue = uint64_t;

// A size (CoreSize, MaxProcesses), fixed at compile time (kValue > 0) or
// read from the run.
template <uint32_t kValue>
struct TSize {
  TValue Runtime;
  VELDERAN_ALWAYS_INLINE constexpr TValue operator()() const { return kValue > 0 ? kValue : Runtime; }
};

// What a turn works on besides the queue: the core, its size, the most
// processes a queue holds (MaxProcesses), the cells of a p-space.
template <typename TCoreSize, typename TCapacity>
struct TWorld {
  TLeanCell* Core;
  TCoreSize CoreSize;
  TCapacity Capacity;
  int32_t PSpaceSize;
};

// ---- Arithmetic --------------------------------------------------------------

VELDERAN_ALWAYS_INLINE inline TValue Sum(TValue x, TValue y, TValue size) {
  const TValue s = x + y;
  return s >= size ? s - size : s;
}
VELDERAN_ALWAYS_INLINE inline TValue Increment(TValue x, TValue size) { return x + 1 == size ? 0 : x + 1; }
VELDERAN_ALWAYS_INLINE inline TValue Decrement(TValue x, TValue size) { return x == 0 ? size - 1 : x - 1; }
VELDERAN_ALWAYS_INLINE inline TValue Difference(TValue x, TValue y, TValue size) {
  return x >= y ? x - y : x + size - y;
}
VELDERAN_ALWAYS_INLINE inline uint16_t N16(TValue value) { return static_cast<uint16_t>(value); }

// ---- Operands ------------------------------------------------------------------

// An evaluated operand: its effective address and the cell latched there,
// as numbers and, where the instruction needs the whole cell (kWhole:
// MOV.I, SEQ.I, SNE.I, and the generic path), as one machine word.
struct TOperand {
  TValue Pointer;
  TValue A;
  TValue B;
  uint64_t Whole;
};

template <bool kWhole>
VELDERAN_ALWAYS_INLINE inline TOperand Latch(TValue pointer, const TLeanCell& cell) {
  if constexpr (kWhole) {
    const uint64_t whole = lean::Whole(cell);
    return {pointer, static_cast<TValue>(whole & 0xFFFF), static_cast<TValue>((whole >> 16) & 0xFFFF), whole};
  } else {
    return {pointer, cell.A, cell.B, 0};
  }
}

// One operand of the instruction `ir` fetched at pc, with offset n and
// addressing `mode`, with the mode's change to its pointer cell:
// decrementing modes change it before the latch, incrementing ones after.
template <bool kWhole>
VELDERAN_ALWAYS_INLINE inline TOperand Evaluate(TValue mode, TValue n, TValue pc, const TOperand& ir,
                                                TLeanCell* core, TValue size) {
  using enum TAddressingMode;
  const TValue p = Sum(pc, n, size);
  TLeanCell& pointer = core[p];
  switch (static_cast<TAddressingMode>(mode)) {
    case Number:  // #n: the instruction register itself
      return ir;
    case Dollar:  // $n: the cell at PC+n
      return Latch<kWhole>(p, pointer);
    case At: {  // @n: through the pointer cell's B-number
      const TValue e = Sum(p, pointer.B, size);
      return Latch<kWhole>(e, core[e]);
    }
    case Smaller: {  // <n: decrement the pointer cell's B-number, then through it
      const TValue d = Decrement(pointer.B, size);
      pointer.B = N16(d);
      const TValue e = Sum(p, d, size);
      return Latch<kWhole>(e, core[e]);
    }
    case Greater: {  // >n: through the pointer cell's B-number, then increment it
      const TValue number = pointer.B;
      const TValue e = Sum(p, number, size);
      const TOperand operand = Latch<kWhole>(e, core[e]);
      pointer.B = N16(Increment(number, size));
      return operand;
    }
    case Asterix: {  // *n: through the pointer cell's A-number
      const TValue e = Sum(p, pointer.A, size);
      return Latch<kWhole>(e, core[e]);
    }
    case Open: {  // {n: decrement the pointer cell's A-number, then through it
      const TValue d = Decrement(pointer.A, size);
      pointer.A = N16(d);
      const TValue e = Sum(p, d, size);
      return Latch<kWhole>(e, core[e]);
    }
    case Close: {  // }n: through the pointer cell's A-number, then increment it
      const TValue number = pointer.A;
      const TValue e = Sum(p, number, size);
      const TOperand operand = Latch<kWhole>(e, core[e]);
      pointer.A = N16(Increment(number, size));
      return operand;
    }
  }
  __builtin_unreachable();
}

// Whether the instruction of a word reads whole cells.
constexpr bool ReadsWholeCells(TValue word) {
  const TValue op = OpcodeByteOf(word);
  return op == OpByte(TOpcode::MOV, TModifier::I) || op == OpByte(TOpcode::SEQ, TModifier::I) ||
         op == OpByte(TOpcode::SNE, TModifier::I);
}

// The modifier's pairs: `a` the A-side number, `b` the B-side one.
//   .A a->a   .B b->b   .AB a->b   .BA b->a   .F both straight   .X both crossed
// and .I as .F (except where a family says otherwise).
enum class TPairs { A, B, AB, BA, F, X };
constexpr TPairs PairsOf(TValue modifier) {
  switch (static_cast<TModifier>(modifier)) {
    case TModifier::A: return TPairs::A;
    case TModifier::B: return TPairs::B;
    case TModifier::AB: return TPairs::AB;
    case TModifier::BA: return TPairs::BA;
    case TModifier::X: return TPairs::X;
    default: return TPairs::F;
  }
}

// Whether an addressing mode changes its pointer cell (which may be the
// executing cell itself).
constexpr bool ChangesPointer(TValue mode) {
  using enum TAddressingMode;
  const auto m = static_cast<TAddressingMode>(mode);
  return m == Smaller || m == Greater || m == Open || m == Close;
}

// ---- One instruction -----------------------------------------------------------

// The rules of the loops: the design's, or those of the field's standard
// command line (the loops' turn budget, see unit_TleanLoops_version_001.h;
// here, an immediate B operand reads the executing cell as it stands after
// the A operand's change, where the design reads the instruction register).
enum class TLeanRules { Design, Field };

// A process queue as a loop holds it: its slots, the slot of the process
// that runs (the head) and the tail, as indexes (TSlotsQueue) or as the
// slots' addresses (TAddressQueue, which needs no register for the slots).
struct TSlotsQueue {
  uint16_t* Slots;
  TValue Head;
  TValue& Tail;
  VELDERAN_ALWAYS_INLINE void Push(TValue address) const { Slots[Tail++] = N16(address); }
  VELDERAN_ALWAYS_INLINE TValue Held() const { return Tail - Head; }
};
struct TAddressQueue {
  uint16_t* Head;
  uint16_t*& Tail;
  VELDERAN_ALWAYS_INLINE void Push(TValue address) const { *Tail++ = N16(address); }
  VELDERAN_ALWAYS_INLINE TValue Held() const { return static_cast<TValue>(Tail - Head); }
};

// Executes the instruction at pc for the process at the queue's head,
// queuing its next address or addresses at the queue's tail. kWord: the
// cell's word when fixed, else -1 (the generic path reads it). `core`:
// world.Core, passed on its own so that the loops keep it in a register of
// theirs (a copy of the world's fields lives on the stack). `pspace`: the
// warrior's p-space.
template <int kWord, TLeanRules kRules = TLeanRules::Design, typename TWorldOf, typename TQueue>
VELDERAN_ALWAYS_INLINE inline void Execute(const TWorldOf world, TLeanCell* const core, TValue pc,
                                           const TQueue queue, int16_t* pspace, TValue& pushed) {
  using enum TOpcode;
  using enum TModifier;
  constexpr bool kFixed = kWord >= 0;
  constexpr bool kWhole = !kFixed || ReadsWholeCells(static_cast<TValue>(kWord));
  const TValue size = world.CoreSize();
  const TLeanCell& fetched = core[pc];
  const TValue word = kFixed ? static_cast<TValue>(kWord) : fetched.Word;

  // The instruction register, fixed for the whole instruction.
  const TOperand ir = Latch<kWhole>(pc, fetched);
  const TOperand a = Evaluate<kWhole>(ModeA(word), ir.A, pc, ir, core, size);
  TOperand b = kRules == TLeanRules::Field && ModeB(word) == static_cast<TValue>(TAddressingMode::Number) &&
                       ChangesPointer(ModeA(word))
                   ? Latch<kWhole>(pc, core[pc])
                   : Evaluate<kWhole>(ModeB(word), ir.B, pc, ir, core, size);
  TLeanCell& t = core[b.Pointer];  // the cell that instructions write

  const TValue next = Increment(pc, size);
  const auto push = [&](TValue address) VELDERAN_ALWAYS_INLINE {
    queue.Push(address);
    pushed = address;
  };
  const auto jumpIf = [&](bool holds) VELDERAN_ALWAYS_INLINE { push(holds ? a.Pointer : next); };
  const auto skipIf = [&](bool holds) VELDERAN_ALWAYS_INLINE { push(holds ? Sum(pc, 2, size) : next); };

  const TValue opcodeByte = OpcodeByteOf(word);
  const TValue opcode = opcodeByte >> 3;
  const TValue modifier = opcodeByte & 7;
  // An opcode byte that names no instruction (modifier bits 7, opcodes
  // above STP) acts as NOP.
  if (modifier == 7 || opcode > static_cast<TValue>(STP)) {
    push(next);
    return;
  }
  const TPairs pairs = PairsOf(modifier);

  // t.x := op(b.x, a.y) for the selected pairs (ADD, SUB, MUL).
  const auto arithmetic = [&](auto op) VELDERAN_ALWAYS_INLINE {
    switch (pairs) {
      case TPairs::A: t.A = N16(op(b.A, a.A)); break;
      case TPairs::B: t.B = N16(op(b.B, a.B)); break;
      case TPairs::AB: t.B = N16(op(b.B, a.A)); break;
      case TPairs::BA: t.A = N16(op(b.A, a.B)); break;
      case TPairs::F: t.A = N16(op(b.A, a.A)); t.B = N16(op(b.B, a.B)); break;
      case TPairs::X: t.A = N16(op(b.A, a.B)); t.B = N16(op(b.B, a.A)); break;
    }
    push(next);
  };
  // DIV, MOD: each division whose divisor is not 0, in the family's order
  // (.X writes t.b first); the process dies when any divisor was 0.
  const auto division = [&](auto op) VELDERAN_ALWAYS_INLINE {
    bool survives = true;
    const auto divide = [&](uint16_t& target, TValue dividend, TValue divisor) VELDERAN_ALWAYS_INLINE {
      if (divisor == 0) {
        survives = false;
      } else {
        target = N16(op(dividend, divisor));
      }
    };
    switch (pairs) {
      case TPairs::A: divide(t.A, b.A, a.A); break;
      case TPairs::B: divide(t.B, b.B, a.B); break;
      case TPairs::AB: divide(t.B, b.B, a.A); break;
      case TPairs::BA: divide(t.A, b.A, a.B); break;
      case TPairs::F: divide(t.A, b.A, a.A); divide(t.B, b.B, a.B); break;
      case TPairs::X: divide(t.B, b.B, a.A); divide(t.A, b.A, a.B); break;
    }
    if (survives) push(next);
  };
  // Whether the selected number(s) of the B register are zero (JMZ, JMN, DJN).
  const auto bIsZero = [&]() VELDERAN_ALWAYS_INLINE {
    switch (pairs) {
      case TPairs::A: case TPairs::BA: return b.A == 0;
      case TPairs::B: case TPairs::AB: return b.B == 0;
      default: return (b.A | b.B) == 0;
    }
  };
  // Whether test(a.x, b.y) holds for every selected pair (SLT, SEQ, SNE).
  const auto holds = [&](auto test) VELDERAN_ALWAYS_INLINE {
    switch (pairs) {
      case TPairs::A: return test(a.A, b.A);
      case TPairs::B: return test(a.B, b.B);
      case TPairs::AB: return test(a.A, b.B);
      case TPairs::BA: return test(a.B, b.A);
      case TPairs::F: return test(a.A, b.A) && test(a.B, b.B);
      case TPairs::X: return test(a.A, b.B) && test(a.B, b.A);
    }
    __builtin_unreachable();
  };
  const auto less = [](TValue x, TValue y) { return x < y; };
  const auto equal = [](TValue x, TValue y) { return x == y; };
  // The p-space index of a number. REQUIRES PSpaceSize > 0.
  const auto slot = [&](TValue number) VELDERAN_ALWAYS_INLINE {
    return number % static_cast<TValue>(world.PSpaceSize);
  };

  switch (static_cast<TOpcode>(opcode)) {
    case DAT:  // die
      return;
    case MOV:  // T.x := A.y; MOV.I T := the whole A-instruction
      switch (static_cast<TModifier>(modifier)) {
        case A: t.A = N16(a.A); break;
        case B: t.B = N16(a.B); break;
        case AB: t.B = N16(a.A); break;
        case BA: t.A = N16(a.B); break;
        case F: t.A = N16(a.A); t.B = N16(a.B); break;
        case X: t.A = N16(a.B); t.B = N16(a.A); break;
        case I: StoreWhole(t, a.Whole); break;
      }
      push(next);
      return;
    case ADD:  // T.x := B.x + A.y
      return arithmetic([=](TValue x, TValue y) { return Sum(x, y, size); });
    case SUB:  // T.x := B.x - A.y
      return arithmetic([=](TValue x, TValue y) { return Difference(x, y, size); });
    case MUL:  // T.x := B.x * A.y mod CoreSize
      return arithmetic([=](TValue x, TValue y) { return x * y % size; });
    case DIV:  // T.x := B.x / A.y for each non-zero divisor; die if any was 0
      return division([](TValue x, TValue y) { return x / y; });
    case MOD:  // T.x := B.x mod A.y for each non-zero divisor; die if any was 0
      return division([](TValue x, TValue y) { return x % y; });
    case JMP:  // PC := A-pointer
      push(a.Pointer);
      return;
    case JMZ:  // jump if B's selected number(s) are zero
      return jumpIf(bIsZero());
    case JMN:  // jump if any selected number of B is non-zero
      return jumpIf(!bIsZero());
    case DJN:  // decrement T.x in the core and B.x in the register; jump if non-zero
      switch (pairs) {
        case TPairs::A: case TPairs::BA:
          t.A = N16(Decrement(t.A, size));
          b.A = Decrement(b.A, size);
          break;
        case TPairs::B: case TPairs::AB:
          t.B = N16(Decrement(t.B, size));
          b.B = Decrement(b.B, size);
          break;
        default:
          t.A = N16(Decrement(t.A, size));
          t.B = N16(Decrement(t.B, size));
          b.A = Decrement(b.A, size);
          b.B = Decrement(b.B, size);
          break;
      }
      return jumpIf(!bIsZero());
    case SPL: {  // queue PC+1, then the A-pointer unless the queue was full
      const TValue held = queue.Held();  // processes before this one left
      push(next);
      if (held < world.Capacity()) push(a.Pointer);
      return;
    }
    case SLT:  // skip if A.x < B.y for every selected pair
      return skipIf(holds(less));
    case SEQ:  // skip if A.x = B.y for every selected pair; .I compares whole cells
      return skipIf(modifier == static_cast<TValue>(I) ? a.Whole == b.Whole : holds(equal));
    case SNE:  // skip exactly when SEQ would not
      return skipIf(modifier == static_cast<TValue>(I) ? a.Whole != b.Whole : !holds(equal));
    case NOP:
      push(next);
      return;
    case LDP: {  // T.x := PS[A.y mod PSpaceSize], folded into the core; .F .X .I as .B
      if (world.PSpaceSize > 0) {
        const auto load = [&](TValue index) VELDERAN_ALWAYS_INLINE {
          const int32_t r = pspace[slot(index)] % static_cast<int32_t>(size);
          return N16(static_cast<TValue>(r < 0 ? r + static_cast<int32_t>(size) : r));
        };
        switch (static_cast<TModifier>(modifier)) {
          case A: t.A = load(a.A); break;
          case AB: t.B = load(a.A); break;
          case BA: t.A = load(a.B); break;
          default: t.B = load(a.B); break;
        }
      }
      push(next);
      return;
    }
    case STP:  // PS[B.y mod PSpaceSize] := A.x; .F .X .I as .B
      if (world.PSpaceSize > 0) {
        switch (static_cast<TModifier>(modifier)) {
          case A: pspace[slot(b.A)] = static_cast<int16_t>(a.A); break;
          case AB: pspace[slot(b.B)] = static_cast<int16_t>(a.A); break;
          case BA: pspace[slot(b.A)] = static_cast<int16_t>(a.B); break;
          default: pspace[slot(b.B)] = static_cast<int16_t>(a.B); break;
        }
      }
      push(next);
      return;
  }
  __builtin_unreachable();
}

// The same on a queue of slots `queue`, head and tail by index.
template <int kWord, TLeanRules kRules = TLeanRules::Design, typename TWorldOf>
VELDERAN_ALWAYS_INLINE inline void Execute(const TWorldOf world, TLeanCell* const core, TValue pc,
                                           uint16_t* queue, TValue head, TValue& tail, int16_t* pspace,
                                           TValue& pushed) {
  Execute<kWord, kRules>(world, core, pc, TSlotsQueue{queue, head, tail}, pspace, pushed);
}

// ---- The specialised words in the loops -------------------------------------

#ifndef VELDERAN_LEAN_WORDS
#define VELDERAN_LEAN_WORDS 1000000
#endif
// The specialised words that the loops give code of their own (all of
// lean_words.inc unless a build asks for fewer, to measure); the loops
// send the others' indexes to the generic path.
inline constexpr int kDispatchWords =
    kSpecialisedCount < VELDERAN_LEAN_WORDS ? kSpecialisedCount : VELDERAN_LEAN_WORDS;

}  // namespace lean

#endif  // VELDERAN_ENGINE_UNIT_TLEANSTEP_VERSION_001_H_
