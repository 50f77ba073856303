// ExecuteInstruction: one instruction of one process of the current warrior.
//
// Shape: cache the context in locals, pop PC, copy the instruction register,
// report the execution, evaluate the A and the B operand through one inline
// helper, then one switch over the opcode byte (Opcode * 8 + Modifier). The
// families share small helpers that take the per-field operation, so that a
// case names its opcode, its modifier and its outcome and nothing else.
//
// Arithmetic: every number lives in 0 .. CoreSize-1. Sums are folded by one
// conditional subtraction, decrements and differences by one conditional
// addition; only MUL, DIV, MOD, LDP and STP use a true remainder.
// REQUIRES (not checked): 2 <= CoreSize <= 16384, every queued address and
// every cell number in 0 .. CoreSize-1.
#include <cassert>
#include <cstdint>
#include <iterator>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_TSimulatorProcessQueue_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "engine/unit_TsimulatorActivity_version_001.h"

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

static_assert(OpByte(STP, I) == 142, "the switch below ends at STP.I, byte 142");
static_assert(static_cast<int>(STP) + 1 == kOpcodeCount && std::size(OpcodeNames) == kOpcodeCount);
static_assert(static_cast<int>(I) + 1 == kModifierCount && std::size(ModifierNames) == kModifierCount);
static_assert(static_cast<int>(Close) + 1 == kAddressingModeCount &&
              std::size(AddressingSymbols) == kAddressingModeCount);

constexpr const char* kInvalidAddressingMessage = "Invalid addressing detected in core executor !";

[[noreturn, gnu::cold, gnu::noinline]] void ThrowInvalidAddressing() { throw Exception(kInvalidAddressingMessage); }

// ---- Core arithmetic ------------------------------------------------------

inline int16_t Narrow(int32_t value) { return static_cast<int16_t>(value); }

inline int32_t WrappedSum(int32_t x, int32_t y, int32_t coreSize) {
  const int32_t s = x + y;
  return s >= coreSize ? s - coreSize : s;
}
inline int32_t WrappedIncrement(int32_t x, int32_t coreSize) { return WrappedSum(x, 1, coreSize); }
inline int32_t WrappedDecrement(int32_t x, int32_t coreSize) {
  const int32_t d = x - 1;
  return d < 0 ? d + coreSize : d;
}
inline int32_t WrappedDifference(int32_t x, int32_t y, int32_t coreSize) {
  const int32_t d = x - y;
  return d < 0 ? d + coreSize : d;
}

// ---- Operand evaluation ---------------------------------------------------

// An evaluated operand: its effective address and the cell latched there.
struct TOperand {
  int32_t Pointer;
  Tinstruction Cell;
};

// Evaluates one operand of the instruction `ir` fetched at pc, with offset n
// and addressing `mode`, applying the mode's change to the pointer cell.
// Decrementing modes change the pointer cell before latching, incrementing
// modes after. A mode above 7 (a damaged modes byte) throws before anything
// is read or written.
[[gnu::always_inline]] inline TOperand EvaluateOperand(TAddressingMode mode, int32_t n, int32_t pc,
                                                       const Tinstruction& ir, Tinstruction* core,
                                                       int32_t coreSize) {
  const int32_t p = WrappedSum(pc, n, coreSize);
  switch (mode) {
    case Number:  // #n: the instruction register itself
      return {pc, ir};
    case Dollar:  // $n: the cell at PC+n
      return {p, core[p]};
    case At: {  // @n: through the B-number of the pointer cell
      const int32_t e = WrappedSum(p, core[p].ValueB, coreSize);
      return {e, core[e]};
    }
    case Smaller: {  // <n: decrement the pointer cell's B-number, then through it
      Tinstruction& pointerCell = core[p];
      const int32_t e = WrappedDecrement(WrappedSum(p, pointerCell.ValueB, coreSize), coreSize);
      pointerCell.ValueB = Narrow(WrappedDecrement(pointerCell.ValueB, coreSize));
      return {e, core[e]};
    }
    case Greater: {  // >n: through the pointer cell's B-number, then increment it
      Tinstruction& pointerCell = core[p];
      const int32_t e = WrappedSum(p, pointerCell.ValueB, coreSize);
      const TOperand operand{e, core[e]};
      pointerCell.ValueB = Narrow(WrappedIncrement(pointerCell.ValueB, coreSize));
      return operand;
    }
    case Asterix: {  // *n: through the A-number of the pointer cell
      const int32_t e = WrappedSum(p, core[p].ValueA, coreSize);
      return {e, core[e]};
    }
    case Open: {  // {n: decrement the pointer cell's A-number, then through it
      Tinstruction& pointerCell = core[p];
      const int32_t e = WrappedDecrement(WrappedSum(p, pointerCell.ValueA, coreSize), coreSize);
      pointerCell.ValueA = Narrow(WrappedDecrement(pointerCell.ValueA, coreSize));
      return {e, core[e]};
    }
    case Close: {  // }n: through the pointer cell's A-number, then increment it
      Tinstruction& pointerCell = core[p];
      const int32_t e = WrappedSum(p, pointerCell.ValueA, coreSize);
      const TOperand operand{e, core[e]};
      pointerCell.ValueA = Narrow(WrappedIncrement(pointerCell.ValueA, coreSize));
      return operand;
    }
    default:
      ThrowInvalidAddressing();
  }
}

// MOV.I's whole-cell write, field by field. The latched cells live in
// registers and in stack slots of their fields; a whole-cell copy reads
// those slots back wider than they were written, a store-forwarding stall
// that cost an imp a quarter of its time.
inline void CopyCell(Tinstruction& to, const Tinstruction& from) {
  to.ValueA = from.ValueA;
  to.ValueB = from.ValueB;
  to.Modes = from.Modes;
  to.OpcodeByte = from.OpcodeByte;
}

// ---- Family helpers -------------------------------------------------------
//
// `a` is the A-instruction, `b` the B-instruction (registers), `t` the core
// cell at the B-pointer. The modifier picks which numbers meet:
//   .A a->a   .B b->b   .AB a->b   .BA b->a   .F both straight   .X both crossed
// and .I is .F except where a family says otherwise.

// ADD, SUB, MUL: t.x = op(b.x, a.y) for the selected pairs.
template <TModifier M, typename TOp>
inline void Arithmetic(Tinstruction& t, const Tinstruction& a, const Tinstruction& b, TOp op) {
  if constexpr (M == A) {
    t.ValueA = op(b.ValueA, a.ValueA);
  } else if constexpr (M == B) {
    t.ValueB = op(b.ValueB, a.ValueB);
  } else if constexpr (M == AB) {
    t.ValueB = op(b.ValueB, a.ValueA);
  } else if constexpr (M == BA) {
    t.ValueA = op(b.ValueA, a.ValueB);
  } else if constexpr (M == F || M == I) {
    t.ValueA = op(b.ValueA, a.ValueA);
    t.ValueB = op(b.ValueB, a.ValueB);
  } else {  // X
    t.ValueA = op(b.ValueA, a.ValueB);
    t.ValueB = op(b.ValueB, a.ValueA);
  }
}

// One division: target = op(dividend, divisor) unless the divisor is 0.
// True when it was performed.
template <typename TOp>
inline bool Divide(int16_t& target, int32_t dividend, int32_t divisor, TOp op) {
  if (divisor == 0) return false;
  target = op(dividend, divisor);
  return true;
}

// DIV, MOD: every division whose divisor is not 0 is performed, in the
// family's order (.X writes t.b first); false when any divisor was 0.
template <TModifier M, typename TOp>
inline bool Division(Tinstruction& t, const Tinstruction& a, const Tinstruction& b, TOp op) {
  if constexpr (M == A) {
    return Divide(t.ValueA, b.ValueA, a.ValueA, op);
  } else if constexpr (M == B) {
    return Divide(t.ValueB, b.ValueB, a.ValueB, op);
  } else if constexpr (M == AB) {
    return Divide(t.ValueB, b.ValueB, a.ValueA, op);
  } else if constexpr (M == BA) {
    return Divide(t.ValueA, b.ValueA, a.ValueB, op);
  } else if constexpr (M == F || M == I) {
    const bool doneA = Divide(t.ValueA, b.ValueA, a.ValueA, op);
    const bool doneB = Divide(t.ValueB, b.ValueB, a.ValueB, op);
    return doneA && doneB;
  } else {  // X
    const bool doneB = Divide(t.ValueB, b.ValueB, a.ValueA, op);
    const bool doneA = Divide(t.ValueA, b.ValueA, a.ValueB, op);
    return doneA && doneB;
  }
}

// JMZ, JMN, DJN: is the selected number of b zero (both numbers for .F .X .I)?
template <TModifier M>
inline bool IsZero(const Tinstruction& b) {
  if constexpr (M == A || M == BA) {
    return b.ValueA == 0;
  } else if constexpr (M == B || M == AB) {
    return b.ValueB == 0;
  } else {
    return b.ValueA == 0 && b.ValueB == 0;
  }
}

// DJN: decrements the selected number(s) of a cell, A-number first.
template <TModifier M>
inline void DecrementSelected(Tinstruction& cell, int32_t coreSize) {
  if constexpr (M == A || M == BA) {
    cell.ValueA = Narrow(WrappedDecrement(cell.ValueA, coreSize));
  } else if constexpr (M == B || M == AB) {
    cell.ValueB = Narrow(WrappedDecrement(cell.ValueB, coreSize));
  } else {
    cell.ValueA = Narrow(WrappedDecrement(cell.ValueA, coreSize));
    cell.ValueB = Narrow(WrappedDecrement(cell.ValueB, coreSize));
  }
}

// SLT, SEQ, SNE: does test(a.x, b.y) hold for every selected pair?
template <TModifier M, typename TTest>
inline bool Holds(const Tinstruction& a, const Tinstruction& b, TTest test) {
  if constexpr (M == A) {
    return test(a.ValueA, b.ValueA);
  } else if constexpr (M == B) {
    return test(a.ValueB, b.ValueB);
  } else if constexpr (M == AB) {
    return test(a.ValueA, b.ValueB);
  } else if constexpr (M == BA) {
    return test(a.ValueB, b.ValueA);
  } else if constexpr (M == F || M == I) {
    return test(a.ValueA, b.ValueA) && test(a.ValueB, b.ValueB);
  } else {  // X
    return test(a.ValueA, b.ValueB) && test(a.ValueB, b.ValueA);
  }
}

// SEQ.I, SNE.I: all six bytes (numbers, both modes and the bits above them,
// opcode and modifier).
inline bool SameInstruction(const Tinstruction& a, const Tinstruction& b) { return a == b; }

// The p-space index of a number; REQUIRES pspaceSize > 0, number >= 0.
inline size_t PSpaceIndex(int32_t number, int32_t pspaceSize) { return static_cast<size_t>(number % pspaceSize); }

// LDP: t's selected number := PS[a's selected number mod PSpaceSize].
// .F, .X and .I act as .B. An empty p-space loads nothing.
template <TModifier M>
inline void LoadPSpace(Tinstruction& t, const Tinstruction& a, const int16_t* pspace, int32_t pspaceSize) {
  if (pspaceSize <= 0) return;
  if constexpr (M == A) {
    t.ValueA = pspace[PSpaceIndex(a.ValueA, pspaceSize)];
  } else if constexpr (M == AB) {
    t.ValueB = pspace[PSpaceIndex(a.ValueA, pspaceSize)];
  } else if constexpr (M == BA) {
    t.ValueA = pspace[PSpaceIndex(a.ValueB, pspaceSize)];
  } else {  // B, F, X, I
    t.ValueB = pspace[PSpaceIndex(a.ValueB, pspaceSize)];
  }
}

// STP: PS[b's selected number mod PSpaceSize] := a's selected number.
// .F, .X and .I act as .B. An empty p-space stores nothing.
template <TModifier M>
inline void StorePSpace(const Tinstruction& a, const Tinstruction& b, int16_t* pspace, int32_t pspaceSize) {
  if (pspaceSize <= 0) return;
  if constexpr (M == A) {
    pspace[PSpaceIndex(b.ValueA, pspaceSize)] = a.ValueA;
  } else if constexpr (M == AB) {
    pspace[PSpaceIndex(b.ValueB, pspaceSize)] = a.ValueA;
  } else if constexpr (M == BA) {
    pspace[PSpaceIndex(b.ValueA, pspaceSize)] = a.ValueB;
  } else {  // B, F, X, I
    pspace[PSpaceIndex(b.ValueB, pspaceSize)] = a.ValueB;
  }
}

}  // namespace

void TSimulator::ExecuteInstruction(TSimulatorProcessQueue& processQueue, TPSpaceArray& pspace) {
  using enum TOpcode;
  using enum TModifier;

  // Step 1: take the process; a warrior without processes does nothing.
  int16_t pcValue;
  if (!processQueue.Pop(pcValue)) return;
  ++ExecutedInstructions;

  const TsimulatorSettings& settings = Settings();
  const int32_t coreSize = settings.CoreSize;
  const int32_t pspaceSize = settings.PSpaceSize;
  assert(static_cast<int32_t>(pspace.size()) == pspaceSize);
  Tinstruction* const core = Core.data();
  int16_t* const pspaceCells = pspace.data();
  const int32_t actor = CurrentWarriorIndex;
  const int32_t pc = pcValue;

  // Steps 2 and 3: the instruction register, fixed for the whole instruction.
  const Tinstruction ir = core[pc];
  TrackExecuted(actor, pc);

  // Steps 4 to 6. The A mode is three bits and always valid. The B mode is
  // the rest of the modes byte, so a byte of 64 or more reaches the helper's
  // default and throws after the A side's change and before the B side.
  const TOperand aOperand = EvaluateOperand(static_cast<TAddressingMode>(ir.Modes & 7), ir.ValueA, pc, ir, core, coreSize);
  const TOperand bOperand = EvaluateOperand(static_cast<TAddressingMode>(ir.Modes >> 3), ir.ValueB, pc, ir, core, coreSize);

  const Tinstruction& a = aOperand.Cell;
  Tinstruction b = bOperand.Cell;  // DJN decrements its register copy
  const int32_t aPointer = aOperand.Pointer;
  const int32_t bPointer = bOperand.Pointer;
  Tinstruction& t = core[bPointer];  // the cell that instructions write

  // The per-field operations of the arithmetic families, in range.
  const auto sum = [coreSize](int32_t x, int32_t y) { return Narrow(WrappedSum(x, y, coreSize)); };
  const auto difference = [coreSize](int32_t x, int32_t y) { return Narrow(WrappedDifference(x, y, coreSize)); };
  const auto product = [coreSize](int32_t x, int32_t y) { return Narrow(x * y % coreSize); };
  const auto quotient = [](int32_t x, int32_t y) { return Narrow(x / y); };
  const auto remainder = [](int32_t x, int32_t y) { return Narrow(x % y); };
  const auto less = [](int32_t x, int32_t y) { return x < y; };
  const auto equal = [](int32_t x, int32_t y) { return x == y; };

  // The outcomes other than continue; continue is `break` and the push
  // after the switch.
  const int16_t next = Narrow(WrappedIncrement(pc, coreSize));
  const auto jumpIf = [&](bool holds) { processQueue.Push(holds ? Narrow(aPointer) : next); };
  const auto skipIf = [&](bool holds) { processQueue.Push(holds ? Narrow(WrappedSum(pc, 2, coreSize)) : next); };
  const auto dieUnless = [&](bool survives) {
    if (survives) {
      processQueue.Push(next);
    } else {
      TrackKilled(actor, pc);
    }
  };

  // Step 7. ORDER OP: cases follow TOpcode, modifiers in TModifier order.
  switch (ir.OpcodeByte) {
    // DAT: die.
    case OpByte(DAT, A): case OpByte(DAT, B): case OpByte(DAT, AB): case OpByte(DAT, BA):
    case OpByte(DAT, F): case OpByte(DAT, X): case OpByte(DAT, I):
      TrackKilled(actor, pc);
      return;

    // MOV: T.x := A.y; MOV.I T := A (whole cell, moves ownership).
    case OpByte(MOV, A): t.ValueA = a.ValueA; break;
    case OpByte(MOV, B): t.ValueB = a.ValueB; break;
    case OpByte(MOV, AB): t.ValueB = a.ValueA; break;
    case OpByte(MOV, BA): t.ValueA = a.ValueB; break;
    case OpByte(MOV, F): t.ValueA = a.ValueA; t.ValueB = a.ValueB; break;
    case OpByte(MOV, X): t.ValueA = a.ValueB; t.ValueB = a.ValueA; break;
    case OpByte(MOV, I):
      TrackCopied(actor, aPointer, bPointer, a);
      CopyCell(t, a);
      break;

    // ADD: T.x := B.x + A.y (wrapped).
    case OpByte(ADD, A): Arithmetic<A>(t, a, b, sum); break;
    case OpByte(ADD, B): Arithmetic<B>(t, a, b, sum); break;
    case OpByte(ADD, AB): Arithmetic<AB>(t, a, b, sum); break;
    case OpByte(ADD, BA): Arithmetic<BA>(t, a, b, sum); break;
    case OpByte(ADD, F): Arithmetic<F>(t, a, b, sum); break;
    case OpByte(ADD, X): Arithmetic<X>(t, a, b, sum); break;
    case OpByte(ADD, I): Arithmetic<I>(t, a, b, sum); break;

    // SUB: T.x := B.x - A.y (wrapped).
    case OpByte(SUB, A): Arithmetic<A>(t, a, b, difference); break;
    case OpByte(SUB, B): Arithmetic<B>(t, a, b, difference); break;
    case OpByte(SUB, AB): Arithmetic<AB>(t, a, b, difference); break;
    case OpByte(SUB, BA): Arithmetic<BA>(t, a, b, difference); break;
    case OpByte(SUB, F): Arithmetic<F>(t, a, b, difference); break;
    case OpByte(SUB, X): Arithmetic<X>(t, a, b, difference); break;
    case OpByte(SUB, I): Arithmetic<I>(t, a, b, difference); break;

    // MUL: T.x := B.x * A.y mod CoreSize.
    case OpByte(MUL, A): Arithmetic<A>(t, a, b, product); break;
    case OpByte(MUL, B): Arithmetic<B>(t, a, b, product); break;
    case OpByte(MUL, AB): Arithmetic<AB>(t, a, b, product); break;
    case OpByte(MUL, BA): Arithmetic<BA>(t, a, b, product); break;
    case OpByte(MUL, F): Arithmetic<F>(t, a, b, product); break;
    case OpByte(MUL, X): Arithmetic<X>(t, a, b, product); break;
    case OpByte(MUL, I): Arithmetic<I>(t, a, b, product); break;

    // DIV: T.x := B.x / A.y for each non-zero divisor; die if any was 0.
    case OpByte(DIV, A): dieUnless(Division<A>(t, a, b, quotient)); return;
    case OpByte(DIV, B): dieUnless(Division<B>(t, a, b, quotient)); return;
    case OpByte(DIV, AB): dieUnless(Division<AB>(t, a, b, quotient)); return;
    case OpByte(DIV, BA): dieUnless(Division<BA>(t, a, b, quotient)); return;
    case OpByte(DIV, F): dieUnless(Division<F>(t, a, b, quotient)); return;
    case OpByte(DIV, X): dieUnless(Division<X>(t, a, b, quotient)); return;
    case OpByte(DIV, I): dieUnless(Division<I>(t, a, b, quotient)); return;

    // MOD: T.x := B.x mod A.y for each non-zero divisor; die if any was 0.
    case OpByte(MOD, A): dieUnless(Division<A>(t, a, b, remainder)); return;
    case OpByte(MOD, B): dieUnless(Division<B>(t, a, b, remainder)); return;
    case OpByte(MOD, AB): dieUnless(Division<AB>(t, a, b, remainder)); return;
    case OpByte(MOD, BA): dieUnless(Division<BA>(t, a, b, remainder)); return;
    case OpByte(MOD, F): dieUnless(Division<F>(t, a, b, remainder)); return;
    case OpByte(MOD, X): dieUnless(Division<X>(t, a, b, remainder)); return;
    case OpByte(MOD, I): dieUnless(Division<I>(t, a, b, remainder)); return;

    // JMP: PC := A-pointer.
    case OpByte(JMP, A): case OpByte(JMP, B): case OpByte(JMP, AB): case OpByte(JMP, BA):
    case OpByte(JMP, F): case OpByte(JMP, X): case OpByte(JMP, I):
      processQueue.Push(Narrow(aPointer));
      return;

    // JMZ: jump if B's selected number(s) are zero.
    case OpByte(JMZ, A): TrackDecision(actor, pc, bPointer); jumpIf(IsZero<A>(b)); return;
    case OpByte(JMZ, B): TrackDecision(actor, pc, bPointer); jumpIf(IsZero<B>(b)); return;
    case OpByte(JMZ, AB): TrackDecision(actor, pc, bPointer); jumpIf(IsZero<AB>(b)); return;
    case OpByte(JMZ, BA): TrackDecision(actor, pc, bPointer); jumpIf(IsZero<BA>(b)); return;
    case OpByte(JMZ, F): TrackDecision(actor, pc, bPointer); jumpIf(IsZero<F>(b)); return;
    case OpByte(JMZ, X): TrackDecision(actor, pc, bPointer); jumpIf(IsZero<X>(b)); return;
    case OpByte(JMZ, I): TrackDecision(actor, pc, bPointer); jumpIf(IsZero<I>(b)); return;

    // JMN: jump if any selected number of B is non-zero.
    case OpByte(JMN, A): TrackDecision(actor, pc, bPointer); jumpIf(!IsZero<A>(b)); return;
    case OpByte(JMN, B): TrackDecision(actor, pc, bPointer); jumpIf(!IsZero<B>(b)); return;
    case OpByte(JMN, AB): TrackDecision(actor, pc, bPointer); jumpIf(!IsZero<AB>(b)); return;
    case OpByte(JMN, BA): TrackDecision(actor, pc, bPointer); jumpIf(!IsZero<BA>(b)); return;
    case OpByte(JMN, F): TrackDecision(actor, pc, bPointer); jumpIf(!IsZero<F>(b)); return;
    case OpByte(JMN, X): TrackDecision(actor, pc, bPointer); jumpIf(!IsZero<X>(b)); return;
    case OpByte(JMN, I): TrackDecision(actor, pc, bPointer); jumpIf(!IsZero<I>(b)); return;

    // DJN: decrement T.x in the core and B.x in the register, then jump if
    // any decremented register number is non-zero.
    case OpByte(DJN, A): case OpByte(DJN, BA):
      DecrementSelected<A>(t, coreSize);
      DecrementSelected<A>(b, coreSize);
      TrackDecision(actor, pc, bPointer);
      jumpIf(!IsZero<A>(b));
      return;
    case OpByte(DJN, B): case OpByte(DJN, AB):
      DecrementSelected<B>(t, coreSize);
      DecrementSelected<B>(b, coreSize);
      TrackDecision(actor, pc, bPointer);
      jumpIf(!IsZero<B>(b));
      return;
    case OpByte(DJN, F): case OpByte(DJN, X): case OpByte(DJN, I):
      DecrementSelected<F>(t, coreSize);
      DecrementSelected<F>(b, coreSize);
      TrackDecision(actor, pc, bPointer);
      jumpIf(!IsZero<F>(b));
      return;

    // SPL: queue PC+1, then the A-pointer (dropped when the queue is full).
    case OpByte(SPL, A): case OpByte(SPL, B): case OpByte(SPL, AB): case OpByte(SPL, BA):
    case OpByte(SPL, F): case OpByte(SPL, X): case OpByte(SPL, I):
      TrackSpawned(actor, pc, aPointer);
      processQueue.Push(next);
      processQueue.Push(Narrow(aPointer));
      return;

    // SLT: skip if A.x < B.y for every selected pair.
    case OpByte(SLT, A): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<A>(a, b, less)); return;
    case OpByte(SLT, B): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<B>(a, b, less)); return;
    case OpByte(SLT, AB): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<AB>(a, b, less)); return;
    case OpByte(SLT, BA): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<BA>(a, b, less)); return;
    case OpByte(SLT, F): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<F>(a, b, less)); return;
    case OpByte(SLT, X): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<X>(a, b, less)); return;
    case OpByte(SLT, I): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<I>(a, b, less)); return;

    // SEQ: skip if A.x = B.y for every selected pair; .I compares whole cells.
    case OpByte(SEQ, A): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<A>(a, b, equal)); return;
    case OpByte(SEQ, B): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<B>(a, b, equal)); return;
    case OpByte(SEQ, AB): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<AB>(a, b, equal)); return;
    case OpByte(SEQ, BA): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<BA>(a, b, equal)); return;
    case OpByte(SEQ, F): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<F>(a, b, equal)); return;
    case OpByte(SEQ, X): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(Holds<X>(a, b, equal)); return;
    case OpByte(SEQ, I): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(SameInstruction(a, b)); return;

    // SNE: skip exactly when SEQ would not.
    case OpByte(SNE, A): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(!Holds<A>(a, b, equal)); return;
    case OpByte(SNE, B): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(!Holds<B>(a, b, equal)); return;
    case OpByte(SNE, AB): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(!Holds<AB>(a, b, equal)); return;
    case OpByte(SNE, BA): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(!Holds<BA>(a, b, equal)); return;
    case OpByte(SNE, F): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(!Holds<F>(a, b, equal)); return;
    case OpByte(SNE, X): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(!Holds<X>(a, b, equal)); return;
    case OpByte(SNE, I): TrackDecisionPair(actor, pc, aPointer, bPointer); skipIf(!SameInstruction(a, b)); return;

    // NOP: continue.
    case OpByte(NOP, A): case OpByte(NOP, B): case OpByte(NOP, AB): case OpByte(NOP, BA):
    case OpByte(NOP, F): case OpByte(NOP, X): case OpByte(NOP, I):
      break;

    // LDP: T.x := PS[A.y mod PSpaceSize].
    case OpByte(LDP, A): LoadPSpace<A>(t, a, pspaceCells, pspaceSize); break;
    case OpByte(LDP, B): LoadPSpace<B>(t, a, pspaceCells, pspaceSize); break;
    case OpByte(LDP, AB): LoadPSpace<AB>(t, a, pspaceCells, pspaceSize); break;
    case OpByte(LDP, BA): LoadPSpace<BA>(t, a, pspaceCells, pspaceSize); break;
    case OpByte(LDP, F): LoadPSpace<F>(t, a, pspaceCells, pspaceSize); break;
    case OpByte(LDP, X): LoadPSpace<X>(t, a, pspaceCells, pspaceSize); break;
    case OpByte(LDP, I): LoadPSpace<I>(t, a, pspaceCells, pspaceSize); break;

    // STP: PS[B.y mod PSpaceSize] := A.x.
    case OpByte(STP, A): StorePSpace<A>(a, b, pspaceCells, pspaceSize); break;
    case OpByte(STP, B): StorePSpace<B>(a, b, pspaceCells, pspaceSize); break;
    case OpByte(STP, AB): StorePSpace<AB>(a, b, pspaceCells, pspaceSize); break;
    case OpByte(STP, BA): StorePSpace<BA>(a, b, pspaceCells, pspaceSize); break;
    case OpByte(STP, F): StorePSpace<F>(a, b, pspaceCells, pspaceSize); break;
    case OpByte(STP, X): StorePSpace<X>(a, b, pspaceCells, pspaceSize); break;
    case OpByte(STP, I): StorePSpace<I>(a, b, pspaceCells, pspaceSize); break;

    // Every byte that names no instruction (modifier bits 7, values above
    // 142) acts as NOP.
    default:
      break;
  }
  processQueue.Push(next);
}
