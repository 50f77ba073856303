// The body of ExecuteInstruction: one instruction of one process of the
// current warrior, defined inline so that the round runner's cycle loop
// compiles it into itself instead of calling it once per instruction.
// engine/unit_TsimulatorExecutor_version_001.cpp defines the member
// operation on top of it.
//
// Shape: pop PC, latch the instruction register, report the execution, one
// switch over the whole modes byte that evaluates the A and the B operand
// with their modes fixed (through one inline helper), then one switch over
// the opcode byte (Opcode * 8 + Modifier). The families share
// small helpers that take the per-field operation, so that a case names its
// opcode, its modifier and its outcome and nothing else. In the scores-only
// engine the 48 hottest forms take one switch instead (see kHotForms): the
// codes word picks the form, whose case latches the numbers and runs
// operands and opcode with all three fixed.
//
// Context: everything is read through a TExecutionContext taken
// into locals, with one lane per warrior of the run (TLane): the
// actor's process queue is worked on in its lane's copy (or, in the cycle
// loop of a duel or a multi battle, in the loop's own TRing), and the
// statistics through the lanes' pointers to their bit-set words.
//
// Registers: a latched cell is held as three machine words (its two
// numbers, and its modes and opcode bytes as one word), so that MOV.I's copy
// and SEQ.I's comparison each take three operations. Operands latch only
// their numbers; the few instructions that need the bytes read them then.
//
// Arithmetic: every number lives in 0 .. CoreSize-1. Sums are folded by one
// conditional subtraction, decrements and differences by one conditional
// addition; only MUL, DIV, MOD, LDP and STP use a true remainder.
// REQUIRES (not checked): 2 <= CoreSize <= 16384, every queued address and
// every cell number in 0 .. CoreSize-1.
//
// The types it shares with the activity events and the cycle loops (the
// lanes, the context, the rings, TStep and TLoopShape) are in
// engine/unit_TsimulatorExecutionTypes_version_001.h.
//
// Threads: the simulator's own thread; no locks, no allocation.
#ifndef VELDERAN_ENGINE_UNIT_TSIMULATOREXECUTOR_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TSIMULATOREXECUTOR_VERSION_001_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "engine/forced_inline.h"
#include "engine/unit_TsimulatorActivity_version_001.h"
#include "engine/unit_TsimulatorExecutionTypes_version_001.h"

namespace executor {

using TContext = TExecutionContext;

// Raises Exception("Invalid addressing detected in core executor !").
[[noreturn, gnu::cold, gnu::noinline]] void ThrowInvalidAddressing();

// ---- Core arithmetic ------------------------------------------------------
//
// Addresses and numbers are held as unsigned 32-bit values (TAddress): they
// lie in 0 .. CoreSize-1, so reading a cell's number as unsigned 16 bits
// gives the same value as reading it signed, and an unsigned index needs no
// widening.

using TAddress = uint32_t;

VELDERAN_ALWAYS_INLINE inline int16_t Narrow(TAddress value) { return static_cast<int16_t>(value); }
// A number of a cell, as an address.
VELDERAN_ALWAYS_INLINE inline TAddress Number(int16_t value) { return static_cast<uint16_t>(value); }

// x + y, less CoreSize when the sum reaches it.
VELDERAN_ALWAYS_INLINE inline TAddress WrappedSum(TAddress x, TAddress y, TAddress coreSize) {
  const int32_t over = static_cast<int32_t>(x + y) - static_cast<int32_t>(coreSize);
  return static_cast<TAddress>(over < 0 ? over + static_cast<int32_t>(coreSize) : over);
}
VELDERAN_ALWAYS_INLINE inline TAddress WrappedIncrement(TAddress x, TAddress coreSize) {
  const TAddress s = x + 1;
  return s == coreSize ? 0 : s;
}
VELDERAN_ALWAYS_INLINE inline TAddress WrappedDecrement(TAddress x, TAddress coreSize) {
  return x == 0 ? coreSize - 1 : x - 1;
}
// x - y, plus CoreSize when the difference is negative.
VELDERAN_ALWAYS_INLINE inline TAddress WrappedDifference(TAddress x, TAddress y, TAddress coreSize) {
  const int32_t d = static_cast<int32_t>(x) - static_cast<int32_t>(y);
  return static_cast<TAddress>(d < 0 ? d + static_cast<int32_t>(coreSize) : d);
}

// ---- Latched cells ----------------------------------------------------------
//
// A latch reads a cell in the widths in which the executor writes it: each
// number as its own 16-bit word, the modes and opcode bytes as one 16-bit
// word. A load that spans a narrower store still in flight (say a 32-bit
// read of both numbers just after a decrement wrote one of them) cannot take
// its value from that store and waits for it to reach the cache; loads of
// the stores' own widths never wait.

static_assert(offsetof(Tinstruction, ValueA) == 0 && offsetof(Tinstruction, ValueB) == 2 &&
                  offsetof(Tinstruction, Modes) == 4 && offsetof(Tinstruction, OpcodeByte) == 5,
              "a latch copies the modes and opcode bytes as one 16-bit word");

// A cell copied into registers: its two numbers, and its modes and opcode
// bytes in their order in the cell.
struct TLatch {
  TAddress ValueA;
  TAddress ValueB;
  uint16_t Codes;

  TAddress A() const { return ValueA; }
  TAddress B() const { return ValueB; }
  // The five opcode bits of the opcode byte (0 .. 31).
  uint32_t OpcodeBits() const {
    return static_cast<uint32_t>(std::bit_cast<std::array<uint8_t, 2>>(Codes)[1]) >> 3;
  }
  void SetA(TAddress a) { ValueA = a; }
  void SetB(TAddress b) { ValueB = b; }
  bool operator==(const TLatch&) const = default;
};

VELDERAN_ALWAYS_INLINE inline TLatch Latch(const Tinstruction& cell) {
  TLatch latch;
  latch.ValueA = Number(cell.ValueA);
  latch.ValueB = Number(cell.ValueB);
  std::memcpy(&latch.Codes, &cell.Modes, sizeof latch.Codes);
  return latch;
}

// The numbers of a cell; the codes are left 0 (see TOperand).
VELDERAN_ALWAYS_INLINE inline TLatch LatchNumbers(const Tinstruction& cell) {
  return TLatch{Number(cell.ValueA), Number(cell.ValueB), 0};
}

// The latch with the modes and opcode bytes of `cell`.
VELDERAN_ALWAYS_INLINE inline TLatch WithCodes(TLatch latch, const Tinstruction& cell) {
  std::memcpy(&latch.Codes, &cell.Modes, sizeof latch.Codes);
  return latch;
}

// The whole cell := latch.
VELDERAN_ALWAYS_INLINE inline void Store(Tinstruction& cell, const TLatch& latch) {
  cell.ValueA = Narrow(latch.ValueA);
  cell.ValueB = Narrow(latch.ValueB);
  std::memcpy(&cell.Modes, &latch.Codes, sizeof latch.Codes);
}

// ---- Operand evaluation ---------------------------------------------------

// An evaluated operand: its effective address and the numbers of the cell
// latched there. Its modes and opcode bytes are read from the core only by
// the instructions that use them (MOV.I, SEQ.I, SNE.I): operand evaluation
// changes only numbers, so those bytes still hold their latched values then.
struct TOperand {
  TAddress Pointer;
  TLatch Cell;
};

// Evaluates one operand of the instruction `ir` fetched at pc, with offset n
// and addressing `mode`, applying the mode's change to the pointer cell.
// Decrementing modes change the pointer cell before latching, incrementing
// modes after. REQUIRES: mode <= 7.
VELDERAN_ALWAYS_INLINE inline TOperand EvaluateOperand(uint32_t mode, TAddress n, TAddress pc,
                                                       const TLatch& ir, Tinstruction* core, TAddress coreSize) {
  using enum TAddressingMode;
  const TAddress p = WrappedSum(pc, n, coreSize);
  switch (static_cast<TAddressingMode>(mode)) {
    case Number:  // #n: the instruction register itself
      return {pc, ir};
    case Dollar:  // $n: the cell at PC+n
      return {p, LatchNumbers(core[p])};
    case At: {  // @n: through the B-number of the pointer cell
      const TAddress e = WrappedSum(p, executor::Number(core[p].ValueB), coreSize);
      return {e, LatchNumbers(core[e])};
    }
    case Smaller: {  // <n: decrement the pointer cell's B-number, then through it
      Tinstruction& pointerCell = core[p];
      const TAddress decremented = WrappedDecrement(executor::Number(pointerCell.ValueB), coreSize);
      pointerCell.ValueB = Narrow(decremented);
      const TAddress e = WrappedSum(p, decremented, coreSize);
      return {e, LatchNumbers(core[e])};
    }
    case Greater: {  // >n: through the pointer cell's B-number, then increment it
      Tinstruction& pointerCell = core[p];
      const TAddress number = executor::Number(pointerCell.ValueB);
      const TAddress e = WrappedSum(p, number, coreSize);
      const TOperand operand{e, LatchNumbers(core[e])};
      pointerCell.ValueB = Narrow(WrappedIncrement(number, coreSize));
      return operand;
    }
    case Asterix: {  // *n: through the A-number of the pointer cell
      const TAddress e = WrappedSum(p, executor::Number(core[p].ValueA), coreSize);
      return {e, LatchNumbers(core[e])};
    }
    case Open: {  // {n: decrement the pointer cell's A-number, then through it
      Tinstruction& pointerCell = core[p];
      const TAddress decremented = WrappedDecrement(executor::Number(pointerCell.ValueA), coreSize);
      pointerCell.ValueA = Narrow(decremented);
      const TAddress e = WrappedSum(p, decremented, coreSize);
      return {e, LatchNumbers(core[e])};
    }
    case Close: {  // }n: through the pointer cell's A-number, then increment it
      Tinstruction& pointerCell = core[p];
      const TAddress number = executor::Number(pointerCell.ValueA);
      const TAddress e = WrappedSum(p, number, coreSize);
      const TOperand operand{e, LatchNumbers(core[e])};
      pointerCell.ValueA = Narrow(WrappedIncrement(number, coreSize));
      return operand;
    }
    default:
      __builtin_unreachable();
  }
}

// ---- Family helpers -------------------------------------------------------
//
// `a` is the A-instruction, `b` the B-instruction (registers), `t` the core
// cell at the B-pointer. The modifier picks which numbers meet:
//   .A a->a   .B b->b   .AB a->b   .BA b->a   .F both straight   .X both crossed
// and .I is .F except where a family says otherwise.

// ADD, SUB, MUL: t.x = op(b.x, a.y) for the selected pairs.
template <TModifier M, typename TOp>
VELDERAN_ALWAYS_INLINE inline void Arithmetic(Tinstruction& t, const TLatch& a, const TLatch& b, TOp op) {
  using enum TModifier;
  if constexpr (M == A) {
    t.ValueA = op(b.A(), a.A());
  } else if constexpr (M == B) {
    t.ValueB = op(b.B(), a.B());
  } else if constexpr (M == AB) {
    t.ValueB = op(b.B(), a.A());
  } else if constexpr (M == BA) {
    t.ValueA = op(b.A(), a.B());
  } else if constexpr (M == F || M == I) {
    t.ValueA = op(b.A(), a.A());
    t.ValueB = op(b.B(), a.B());
  } else {  // X
    t.ValueA = op(b.A(), a.B());
    t.ValueB = op(b.B(), a.A());
  }
}

// One division: target = op(dividend, divisor) unless the divisor is 0.
// True when it was performed.
template <typename TOp>
VELDERAN_ALWAYS_INLINE inline bool Divide(int16_t& target, TAddress dividend, TAddress divisor, TOp op) {
  if (divisor == 0) return false;
  target = op(dividend, divisor);
  return true;
}

// DIV, MOD: every division whose divisor is not 0 is performed, in the
// family's order (.X writes t.b first); false when any divisor was 0.
template <TModifier M, typename TOp>
VELDERAN_ALWAYS_INLINE inline bool Division(Tinstruction& t, const TLatch& a, const TLatch& b, TOp op) {
  using enum TModifier;
  if constexpr (M == A) {
    return Divide(t.ValueA, b.A(), a.A(), op);
  } else if constexpr (M == B) {
    return Divide(t.ValueB, b.B(), a.B(), op);
  } else if constexpr (M == AB) {
    return Divide(t.ValueB, b.B(), a.A(), op);
  } else if constexpr (M == BA) {
    return Divide(t.ValueA, b.A(), a.B(), op);
  } else if constexpr (M == F || M == I) {
    const bool doneA = Divide(t.ValueA, b.A(), a.A(), op);
    const bool doneB = Divide(t.ValueB, b.B(), a.B(), op);
    return doneA && doneB;
  } else {  // X
    const bool doneB = Divide(t.ValueB, b.B(), a.A(), op);
    const bool doneA = Divide(t.ValueA, b.A(), a.B(), op);
    return doneA && doneB;
  }
}

// JMZ, JMN, DJN: is the selected number of b zero (both numbers for .F .X .I)?
template <TModifier M>
VELDERAN_ALWAYS_INLINE inline bool IsZero(const TLatch& b) {
  using enum TModifier;
  if constexpr (M == A || M == BA) {
    return b.A() == 0;
  } else if constexpr (M == B || M == AB) {
    return b.B() == 0;
  } else {
    return (b.A() | b.B()) == 0;
  }
}

// DJN: decrements the selected number(s) of the core cell t and of the
// register b, in the order t.a, t.b, b.a, b.b.
template <TModifier M>
VELDERAN_ALWAYS_INLINE inline void DecrementSelected(Tinstruction& t, TLatch& b, TAddress coreSize) {
  using enum TModifier;
  if constexpr (M == A || M == BA) {
    t.ValueA = Narrow(WrappedDecrement(Number(t.ValueA), coreSize));
    b.SetA(WrappedDecrement(b.A(), coreSize));
  } else if constexpr (M == B || M == AB) {
    t.ValueB = Narrow(WrappedDecrement(Number(t.ValueB), coreSize));
    b.SetB(WrappedDecrement(b.B(), coreSize));
  } else {
    t.ValueA = Narrow(WrappedDecrement(Number(t.ValueA), coreSize));
    t.ValueB = Narrow(WrappedDecrement(Number(t.ValueB), coreSize));
    b.SetA(WrappedDecrement(b.A(), coreSize));
    b.SetB(WrappedDecrement(b.B(), coreSize));
  }
}

// SLT, SEQ, SNE: does test(a.x, b.y) hold for every selected pair?
template <TModifier M, typename TTest>
VELDERAN_ALWAYS_INLINE inline bool Holds(const TLatch& a, const TLatch& b, TTest test) {
  using enum TModifier;
  if constexpr (M == A) {
    return test(a.A(), b.A());
  } else if constexpr (M == B) {
    return test(a.B(), b.B());
  } else if constexpr (M == AB) {
    return test(a.A(), b.B());
  } else if constexpr (M == BA) {
    return test(a.B(), b.A());
  } else if constexpr (M == F || M == I) {
    return test(a.A(), b.A()) && test(a.B(), b.B());
  } else {  // X
    return test(a.A(), b.B()) && test(a.B(), b.A());
  }
}

// The p-space index of a number; REQUIRES pspaceSize > 0, number >= 0.
VELDERAN_ALWAYS_INLINE inline size_t PSpaceIndex(TAddress number, int32_t pspaceSize) {
  return number % static_cast<uint32_t>(pspaceSize);
}

// A p-space value as a core number, folded into 0 .. CoreSize-1. P-space
// holds whatever was stored there; the round's survivor count, for one,
// reaches CoreSize in a core full of one-cell warriors.
VELDERAN_ALWAYS_INLINE inline int16_t PSpaceValueAsNumber(int16_t value, TAddress coreSize) {
  const int32_t r = value % static_cast<int32_t>(coreSize);
  return static_cast<int16_t>(r < 0 ? r + static_cast<int32_t>(coreSize) : r);
}

// LDP: t's selected number := PS[a's selected number mod PSpaceSize], folded
// into the core. .F, .X and .I act as .B. An empty p-space loads nothing.
template <TModifier M>
VELDERAN_ALWAYS_INLINE inline void LoadPSpace(Tinstruction& t, const TLatch& a, const int16_t* pspace,
                                              int32_t pspaceSize, TAddress coreSize) {
  using enum TModifier;
  if (pspaceSize <= 0) return;
  if constexpr (M == A) {
    t.ValueA = PSpaceValueAsNumber(pspace[PSpaceIndex(a.A(), pspaceSize)], coreSize);
  } else if constexpr (M == AB) {
    t.ValueB = PSpaceValueAsNumber(pspace[PSpaceIndex(a.A(), pspaceSize)], coreSize);
  } else if constexpr (M == BA) {
    t.ValueA = PSpaceValueAsNumber(pspace[PSpaceIndex(a.B(), pspaceSize)], coreSize);
  } else {  // B, F, X, I
    t.ValueB = PSpaceValueAsNumber(pspace[PSpaceIndex(a.B(), pspaceSize)], coreSize);
  }
}

// STP: PS[b's selected number mod PSpaceSize] := a's selected number.
// .F, .X and .I act as .B. An empty p-space stores nothing.
template <TModifier M>
VELDERAN_ALWAYS_INLINE inline void StorePSpace(const TLatch& a, const TLatch& b, int16_t* pspace,
                                               int32_t pspaceSize) {
  using enum TModifier;
  if (pspaceSize <= 0) return;
  if constexpr (M == A) {
    pspace[PSpaceIndex(b.A(), pspaceSize)] = Narrow(a.A());
  } else if constexpr (M == AB) {
    pspace[PSpaceIndex(b.B(), pspaceSize)] = Narrow(a.A());
  } else if constexpr (M == BA) {
    pspace[PSpaceIndex(b.A(), pspaceSize)] = Narrow(a.B());
  } else {  // B, F, X, I
    pspace[PSpaceIndex(b.B(), pspaceSize)] = Narrow(a.B());
  }
}

// ---- The process queue ----------------------------------------------------
//
// The executor works on a copy of the queue and leaves its count
// alone from the pop to the outcome: the popped process's slot is then free,
// so the one address of continue, skip and jump always fits and the count
// stays; a process that dies lowers it, and a split raises it when its second
// address finds room. Nothing reads the actor's count in between.
//
// The copy is the lane's own, or a cycle loop's TRing: the operations below
// take either (TQueue), through the fields both name alike.

// The oldest address of a ring queue (see TakeProcess's kRing) that holds a
// process, left in the queue: a cycle loop reads the next turn's address
// ahead (see ExecuteStep's kPeeked).
template <typename TQueue>
VELDERAN_ALWAYS_INLINE inline TAddress PeekProcess(const TQueue& queue) {
  const auto* const slots = reinterpret_cast<const uint16_t*>(queue.Items);
  return slots[static_cast<uint32_t>(queue.ReadIndex) & kRingMask];
}
// The oldest address, read with PeekProcess, leaves the ring queue.
template <typename TQueue>
VELDERAN_ALWAYS_INLINE inline void SkipProcess(TQueue& queue) {
  queue.ReadIndex = static_cast<int32_t>(static_cast<uint32_t>(queue.ReadIndex) + 1);
}

// Step 1: the oldest address, or false when the queue is empty.
// Addresses are read as unsigned 16-bit values: they lie in 0 .. CoreSize-1.
// kAlive: the caller knows that the queue holds a process.
// kRing: the queue's slots are a ring of kRingMask + 1 slots (a power of
// two, at least Capacity) and its indices count takes and puts without
// wrapping, the slot being the index masked; else the indices wrap by
// comparison with Capacity, which they never pass.
template <bool kAlive, bool kRing, typename TQueue>
VELDERAN_ALWAYS_INLINE inline bool TakeProcess(TQueue& queue, TAddress& pc) {
  if (!kAlive && queue.ProcessCount <= 0) return false;
  if constexpr (kRing) {
    pc = PeekProcess(queue);
    SkipProcess(queue);
  } else {
    pc = reinterpret_cast<const uint16_t*>(queue.Items)[static_cast<uint32_t>(queue.ReadIndex)];
    if (++queue.ReadIndex == queue.Capacity) [[unlikely]] queue.ReadIndex = 0;
  }
  return true;
}
// Continue, skip or jump: the process goes on at `address`.
template <bool kRing, typename TQueue>
VELDERAN_ALWAYS_INLINE inline void Requeue(TQueue& queue, TAddress address) {
  if constexpr (kRing) {
    const uint32_t index = static_cast<uint32_t>(queue.WriteIndex);
    queue.Items[index & kRingMask] = Narrow(address);
    queue.WriteIndex = static_cast<int32_t>(index + 1);
  } else {
    queue.Items[static_cast<uint32_t>(queue.WriteIndex)] = Narrow(address);
    if (++queue.WriteIndex == queue.Capacity) [[unlikely]] queue.WriteIndex = 0;
  }
}
// Die: the process is gone.
template <typename TQueue>
VELDERAN_ALWAYS_INLINE inline void Retire(TQueue& queue) {
  --queue.ProcessCount;
}
// Split: `next` for the process, then `spawned` for a new one unless the
// queue held Capacity processes before the pop.
template <bool kRing, typename TQueue>
VELDERAN_ALWAYS_INLINE inline void Split(TQueue& queue, TAddress next, TAddress spawned) {
  Requeue<kRing>(queue, next);
  if (queue.ProcessCount < queue.Capacity) {
    Requeue<kRing>(queue, spawned);
    ++queue.ProcessCount;
  }
}

// ---- One instruction --------------------------------------------------------

// ---- The hottest forms ------------------------------------------------------
//
// A form is an opcode byte with both modes: the key opcode byte * 256 +
// modes, which is the cell's modes and opcode bytes read as one 16-bit word
// (see FormKey). The forms below, the most executed by the '94 hill's
// warriors (counted over its duels, multi battles and sets of duels; the
// first 24 about 74 % of their instructions, all 48 about 90 %), take one
// dispatch each in the scores-only engine: a switch over their index in
// kHotFormIndex evaluates both operands and runs the opcode's case with all
// three fixed. Every other form, and every form in
// the full engine, takes the two switches, modes then opcode.

constexpr uint16_t HotForm(TOpcode op, TModifier mod, TAddressingMode a, TAddressingMode b) {
  return static_cast<uint16_t>(static_cast<uint32_t>(OpByte(op, mod)) << 8 |
                               (static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 3));
}
// The modes and the opcode byte of a form's key.
constexpr uint32_t FormModes(uint32_t key) { return key & 255; }
constexpr uint32_t FormOpcodeByte(uint32_t key) { return key >> 8; }

// The form key of a latched cell: on a little-endian machine its codes word
// as it is (the modes byte comes first in the cell), so that the dispatch
// indexes the table with the word that the latch loaded.
VELDERAN_ALWAYS_INLINE inline uint32_t FormKey(const TLatch& latch) {
  if constexpr (std::endian::native == std::endian::little) {
    return latch.Codes;
  } else {
    const auto bytes = std::bit_cast<std::array<uint8_t, 2>>(latch.Codes);
    return static_cast<uint32_t>(bytes[1]) << 8 | bytes[0];
  }
}

// ORDER HOT: the cases of ExecuteStep's form switch, most executed first.
inline constexpr uint16_t kHotForms[] = {
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::Number, TAddressingMode::Dollar),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Number, TAddressingMode::Asterix),
    HotForm(TOpcode::DAT, TModifier::F, TAddressingMode::Dollar, TAddressingMode::Dollar),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Dollar, TAddressingMode::Greater),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Number, TAddressingMode::Dollar),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::Dollar, TAddressingMode::Dollar),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::Number, TAddressingMode::Number),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::Number, TAddressingMode::Greater),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Number, TAddressingMode::Close),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::Number, TAddressingMode::Smaller),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::At, TAddressingMode::Greater),
    HotForm(TOpcode::DJN, TModifier::F, TAddressingMode::Dollar, TAddressingMode::Greater),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::Number, TAddressingMode::Close),
    HotForm(TOpcode::DJN, TModifier::B, TAddressingMode::Dollar, TAddressingMode::Smaller),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::Dollar, TAddressingMode::Smaller),
    HotForm(TOpcode::DJN, TModifier::B, TAddressingMode::Dollar, TAddressingMode::Open),
    HotForm(TOpcode::JMP, TModifier::B, TAddressingMode::Dollar, TAddressingMode::Smaller),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::At, TAddressingMode::Close),
    HotForm(TOpcode::DAT, TModifier::F, TAddressingMode::Smaller, TAddressingMode::Smaller),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Dollar, TAddressingMode::Smaller),
    HotForm(TOpcode::DJN, TModifier::F, TAddressingMode::Dollar, TAddressingMode::Smaller),
    HotForm(TOpcode::ADD, TModifier::F, TAddressingMode::Dollar, TAddressingMode::Dollar),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Dollar, TAddressingMode::Close),
    HotForm(TOpcode::ADD, TModifier::AB, TAddressingMode::Number, TAddressingMode::At),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Asterix, TAddressingMode::Greater),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Close, TAddressingMode::Greater),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::At, TAddressingMode::Smaller),
    HotForm(TOpcode::DJN, TModifier::F, TAddressingMode::Dollar, TAddressingMode::Open),
    HotForm(TOpcode::DAT, TModifier::F, TAddressingMode::Greater, TAddressingMode::Greater),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Dollar, TAddressingMode::Dollar),
    HotForm(TOpcode::STP, TModifier::I, TAddressingMode::Number, TAddressingMode::Close),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Dollar, TAddressingMode::Asterix),
    HotForm(TOpcode::DAT, TModifier::F, TAddressingMode::Smaller, TAddressingMode::Dollar),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Dollar, TAddressingMode::At),
    HotForm(TOpcode::JMP, TModifier::B, TAddressingMode::Dollar, TAddressingMode::Dollar),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::At, TAddressingMode::Close),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Greater, TAddressingMode::Dollar),
    HotForm(TOpcode::DAT, TModifier::F, TAddressingMode::Greater, TAddressingMode::Dollar),
    HotForm(TOpcode::JMZ, TModifier::F, TAddressingMode::Dollar, TAddressingMode::At),
    HotForm(TOpcode::STP, TModifier::B, TAddressingMode::Number, TAddressingMode::Open),
    HotForm(TOpcode::ADD, TModifier::AB, TAddressingMode::Number, TAddressingMode::Number),
    HotForm(TOpcode::DAT, TModifier::F, TAddressingMode::Close, TAddressingMode::Greater),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Open, TAddressingMode::Smaller),
    HotForm(TOpcode::MOV, TModifier::I, TAddressingMode::Close, TAddressingMode::Close),
    HotForm(TOpcode::SUB, TModifier::F, TAddressingMode::Dollar, TAddressingMode::At),
    HotForm(TOpcode::SPL, TModifier::B, TAddressingMode::Number, TAddressingMode::Open),
    HotForm(TOpcode::DJN, TModifier::A, TAddressingMode::Dollar, TAddressingMode::Smaller),
    HotForm(TOpcode::SPL, TModifier::I, TAddressingMode::Dollar, TAddressingMode::Dollar),
};
inline constexpr int kHotFormCount = static_cast<int>(std::size(kHotForms));

// For every key: 1 + the form's place in kHotForms, or 0 for a form
// without a case of its own. A whole 64K table, so that any codes word
// indexes it without a test; only the first 64 bytes of each opcode byte's
// row (the sound modes bytes) are ever read.
inline constexpr auto kHotFormIndex = [] {
  std::array<uint8_t, 256 * 256> index{};
  for (int k = 0; k < kHotFormCount; ++k) index[kHotForms[k]] = static_cast<uint8_t>(k + 1);
  return index;
}();

// Step 7 of ExecuteStep: the opcode's case on the evaluated operands of the
// instruction fetched at pc; kFixedOpcodeByte is the opcode byte when the
// caller fixes it (a hot form), else -1 and the step switches over
// `opcodeByte`.
template <TLoopShape kShape, int kFixedOpcodeByte, typename TQueue>
VELDERAN_ALWAYS_INLINE inline TStep Operate(const TContext& c, int32_t actor, TQueue& queue, const TLane& lane,
                                            TAddress pc, uint32_t fetchedOpcodeByte, TOperand& aOperand,
                                            TOperand& bOperand) {
  constexpr int kWarriors = kShape.Warriors;
  constexpr int kActor = kShape.Actor;
  constexpr bool kRing = kShape.Ring;
  constexpr bool kStatistics = kShape.Statistics;
  using TCell = TMarkCell<kShape.MarkBytes>;
  using enum TOpcode;
  using enum TModifier;
  const uint32_t opcodeByte =
      kFixedOpcodeByte >= 0 ? static_cast<uint32_t>(kFixedOpcodeByte) : fetchedOpcodeByte;
  const TAddress coreSize = static_cast<TAddress>(c.CoreSize);
  Tinstruction* const core = c.Core;

  const TLatch& a = aOperand.Cell;
  TLatch& b = bOperand.Cell;  // DJN decrements its register copy
  const TAddress aPointer = aOperand.Pointer;
  const TAddress bPointer = bOperand.Pointer;
  Tinstruction& t = core[bPointer];  // the cell that instructions write
  const TAddress next = WrappedIncrement(pc, coreSize);
  const int32_t pspaceSize = c.PSpaceSize;

  // The per-field operations of the arithmetic families, in range.
  const auto sum = [coreSize](TAddress x, TAddress y) { return Narrow(WrappedSum(x, y, coreSize)); };
  const auto difference = [coreSize](TAddress x, TAddress y) {
    return Narrow(WrappedDifference(x, y, coreSize));
  };
  const auto product = [coreSize](TAddress x, TAddress y) { return Narrow(x * y % coreSize); };
  const auto quotient = [](TAddress x, TAddress y) { return Narrow(x / y); };
  const auto remainder = [](TAddress x, TAddress y) { return Narrow(x % y); };
  const auto less = [](TAddress x, TAddress y) { return x < y; };
  const auto equal = [](TAddress x, TAddress y) { return x == y; };

  // The outcomes other than continue, and the decision events, spelled once;
  // continue is `break` and the requeue after the switch. The lambdas are
  // forced inline: a closure that the compiler keeps would be rebuilt on the
  // stack for every instruction.
  const auto jumpIf = [&](bool holds) VELDERAN_ALWAYS_INLINE {
    Requeue<kRing>(queue, holds ? aPointer : next);
  };
  const auto skipIf = [&](bool holds) VELDERAN_ALWAYS_INLINE {
    Requeue<kRing>(queue, holds ? WrappedSum(pc, 2, coreSize) : next);
  };
  const auto dieUnless = [&](bool survives) VELDERAN_ALWAYS_INLINE {
    if (survives) {
      Requeue<kRing>(queue, next);
    } else {
      if constexpr (kStatistics) activity::Killed<kWarriors, kActor, TCell>(c, actor, pc);
      Retire(queue);
    }
    return survives ? TStep::Executed : TStep::Retired;
  };
  const auto decision = [&]() VELDERAN_ALWAYS_INLINE {
    if constexpr (kStatistics) activity::Decision<kWarriors, kActor, TCell>(c, actor, pc, bPointer);
  };
  const auto decisionPair = [&]() VELDERAN_ALWAYS_INLINE {
    if constexpr (kStatistics) activity::DecisionPair<kWarriors, kActor, TCell>(c, actor, pc, aPointer, bPointer);
  };

  // Step 7. ORDER OP: cases follow TOpcode, modifiers in TModifier order.
  switch (opcodeByte) {
    // DAT: die.
    case OpByte(DAT, A): case OpByte(DAT, B): case OpByte(DAT, AB): case OpByte(DAT, BA):
    case OpByte(DAT, F): case OpByte(DAT, X): case OpByte(DAT, I):
      if constexpr (kStatistics) activity::Killed<kWarriors, kActor, TCell>(c, actor, pc);
      Retire(queue);
      return TStep::Retired;

    // MOV: T.x := A.y; MOV.I T := A (whole cell, moves ownership).
    case OpByte(MOV, A): t.ValueA = Narrow(a.A()); break;
    case OpByte(MOV, B): t.ValueB = Narrow(a.B()); break;
    case OpByte(MOV, AB): t.ValueB = Narrow(a.A()); break;
    case OpByte(MOV, BA): t.ValueA = Narrow(a.B()); break;
    case OpByte(MOV, F): t.ValueA = Narrow(a.A()); t.ValueB = Narrow(a.B()); break;
    case OpByte(MOV, X): t.ValueA = Narrow(a.B()); t.ValueB = Narrow(a.A()); break;
    case OpByte(MOV, I): {
      const TLatch source = WithCodes(a, core[aPointer]);
      if constexpr (kStatistics)
        activity::Copied<kWarriors, kActor, TCell>(c, actor, aPointer, bPointer, source.OpcodeBits());
      Store(t, source);
      break;
    }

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
    case OpByte(DIV, A): return dieUnless(Division<A>(t, a, b, quotient));
    case OpByte(DIV, B): return dieUnless(Division<B>(t, a, b, quotient));
    case OpByte(DIV, AB): return dieUnless(Division<AB>(t, a, b, quotient));
    case OpByte(DIV, BA): return dieUnless(Division<BA>(t, a, b, quotient));
    case OpByte(DIV, F): return dieUnless(Division<F>(t, a, b, quotient));
    case OpByte(DIV, X): return dieUnless(Division<X>(t, a, b, quotient));
    case OpByte(DIV, I): return dieUnless(Division<I>(t, a, b, quotient));

    // MOD: T.x := B.x mod A.y for each non-zero divisor; die if any was 0.
    case OpByte(MOD, A): return dieUnless(Division<A>(t, a, b, remainder));
    case OpByte(MOD, B): return dieUnless(Division<B>(t, a, b, remainder));
    case OpByte(MOD, AB): return dieUnless(Division<AB>(t, a, b, remainder));
    case OpByte(MOD, BA): return dieUnless(Division<BA>(t, a, b, remainder));
    case OpByte(MOD, F): return dieUnless(Division<F>(t, a, b, remainder));
    case OpByte(MOD, X): return dieUnless(Division<X>(t, a, b, remainder));
    case OpByte(MOD, I): return dieUnless(Division<I>(t, a, b, remainder));

    // JMP: PC := A-pointer.
    case OpByte(JMP, A): case OpByte(JMP, B): case OpByte(JMP, AB): case OpByte(JMP, BA):
    case OpByte(JMP, F): case OpByte(JMP, X): case OpByte(JMP, I):
      Requeue<kRing>(queue, aPointer);
      return TStep::Executed;

    // JMZ: jump if B's selected number(s) are zero.
    case OpByte(JMZ, A): decision(); jumpIf(IsZero<A>(b)); return TStep::Executed;
    case OpByte(JMZ, B): decision(); jumpIf(IsZero<B>(b)); return TStep::Executed;
    case OpByte(JMZ, AB): decision(); jumpIf(IsZero<AB>(b)); return TStep::Executed;
    case OpByte(JMZ, BA): decision(); jumpIf(IsZero<BA>(b)); return TStep::Executed;
    case OpByte(JMZ, F): decision(); jumpIf(IsZero<F>(b)); return TStep::Executed;
    case OpByte(JMZ, X): decision(); jumpIf(IsZero<X>(b)); return TStep::Executed;
    case OpByte(JMZ, I): decision(); jumpIf(IsZero<I>(b)); return TStep::Executed;

    // JMN: jump if any selected number of B is non-zero.
    case OpByte(JMN, A): decision(); jumpIf(!IsZero<A>(b)); return TStep::Executed;
    case OpByte(JMN, B): decision(); jumpIf(!IsZero<B>(b)); return TStep::Executed;
    case OpByte(JMN, AB): decision(); jumpIf(!IsZero<AB>(b)); return TStep::Executed;
    case OpByte(JMN, BA): decision(); jumpIf(!IsZero<BA>(b)); return TStep::Executed;
    case OpByte(JMN, F): decision(); jumpIf(!IsZero<F>(b)); return TStep::Executed;
    case OpByte(JMN, X): decision(); jumpIf(!IsZero<X>(b)); return TStep::Executed;
    case OpByte(JMN, I): decision(); jumpIf(!IsZero<I>(b)); return TStep::Executed;

    // DJN: decrement T.x in the core and B.x in the register, then jump if
    // any decremented register number is non-zero.
    case OpByte(DJN, A): case OpByte(DJN, BA):
      DecrementSelected<A>(t, b, coreSize);
      decision();
      jumpIf(!IsZero<A>(b));
      return TStep::Executed;
    case OpByte(DJN, B): case OpByte(DJN, AB):
      DecrementSelected<B>(t, b, coreSize);
      decision();
      jumpIf(!IsZero<B>(b));
      return TStep::Executed;
    case OpByte(DJN, F): case OpByte(DJN, X): case OpByte(DJN, I):
      DecrementSelected<F>(t, b, coreSize);
      decision();
      jumpIf(!IsZero<F>(b));
      return TStep::Executed;

    // SPL: queue PC+1, then the A-pointer (dropped when the queue is full).
    case OpByte(SPL, A): case OpByte(SPL, B): case OpByte(SPL, AB): case OpByte(SPL, BA):
    case OpByte(SPL, F): case OpByte(SPL, X): case OpByte(SPL, I):
      if constexpr (kStatistics) activity::Spawned<kWarriors, kActor, TCell>(c, actor, pc, aPointer);
      Split<kRing>(queue, next, aPointer);
      return TStep::Executed;

    // SLT: skip if A.x < B.y for every selected pair.
    case OpByte(SLT, A): decisionPair(); skipIf(Holds<A>(a, b, less)); return TStep::Executed;
    case OpByte(SLT, B): decisionPair(); skipIf(Holds<B>(a, b, less)); return TStep::Executed;
    case OpByte(SLT, AB): decisionPair(); skipIf(Holds<AB>(a, b, less)); return TStep::Executed;
    case OpByte(SLT, BA): decisionPair(); skipIf(Holds<BA>(a, b, less)); return TStep::Executed;
    case OpByte(SLT, F): decisionPair(); skipIf(Holds<F>(a, b, less)); return TStep::Executed;
    case OpByte(SLT, X): decisionPair(); skipIf(Holds<X>(a, b, less)); return TStep::Executed;
    case OpByte(SLT, I): decisionPair(); skipIf(Holds<I>(a, b, less)); return TStep::Executed;

    // SEQ: skip if A.x = B.y for every selected pair; .I compares whole cells.
    case OpByte(SEQ, A): decisionPair(); skipIf(Holds<A>(a, b, equal)); return TStep::Executed;
    case OpByte(SEQ, B): decisionPair(); skipIf(Holds<B>(a, b, equal)); return TStep::Executed;
    case OpByte(SEQ, AB): decisionPair(); skipIf(Holds<AB>(a, b, equal)); return TStep::Executed;
    case OpByte(SEQ, BA): decisionPair(); skipIf(Holds<BA>(a, b, equal)); return TStep::Executed;
    case OpByte(SEQ, F): decisionPair(); skipIf(Holds<F>(a, b, equal)); return TStep::Executed;
    case OpByte(SEQ, X): decisionPair(); skipIf(Holds<X>(a, b, equal)); return TStep::Executed;
    case OpByte(SEQ, I): decisionPair(); skipIf(WithCodes(a, core[aPointer]) == WithCodes(b, t)); return TStep::Executed;

    // SNE: skip exactly when SEQ would not.
    case OpByte(SNE, A): decisionPair(); skipIf(!Holds<A>(a, b, equal)); return TStep::Executed;
    case OpByte(SNE, B): decisionPair(); skipIf(!Holds<B>(a, b, equal)); return TStep::Executed;
    case OpByte(SNE, AB): decisionPair(); skipIf(!Holds<AB>(a, b, equal)); return TStep::Executed;
    case OpByte(SNE, BA): decisionPair(); skipIf(!Holds<BA>(a, b, equal)); return TStep::Executed;
    case OpByte(SNE, F): decisionPair(); skipIf(!Holds<F>(a, b, equal)); return TStep::Executed;
    case OpByte(SNE, X): decisionPair(); skipIf(!Holds<X>(a, b, equal)); return TStep::Executed;
    case OpByte(SNE, I): decisionPair(); skipIf(WithCodes(a, core[aPointer]) != WithCodes(b, t)); return TStep::Executed;

    // NOP: continue.
    case OpByte(NOP, A): case OpByte(NOP, B): case OpByte(NOP, AB): case OpByte(NOP, BA):
    case OpByte(NOP, F): case OpByte(NOP, X): case OpByte(NOP, I):
      break;

    // LDP: T.x := PS[A.y mod PSpaceSize] mod CoreSize.
    case OpByte(LDP, A): LoadPSpace<A>(t, a, lane.PSpace, pspaceSize, coreSize); break;
    case OpByte(LDP, B): LoadPSpace<B>(t, a, lane.PSpace, pspaceSize, coreSize); break;
    case OpByte(LDP, AB): LoadPSpace<AB>(t, a, lane.PSpace, pspaceSize, coreSize); break;
    case OpByte(LDP, BA): LoadPSpace<BA>(t, a, lane.PSpace, pspaceSize, coreSize); break;
    case OpByte(LDP, F): LoadPSpace<F>(t, a, lane.PSpace, pspaceSize, coreSize); break;
    case OpByte(LDP, X): LoadPSpace<X>(t, a, lane.PSpace, pspaceSize, coreSize); break;
    case OpByte(LDP, I): LoadPSpace<I>(t, a, lane.PSpace, pspaceSize, coreSize); break;

    // STP: PS[B.y mod PSpaceSize] := A.x.
    case OpByte(STP, A): StorePSpace<A>(a, b, lane.PSpace, pspaceSize); break;
    case OpByte(STP, B): StorePSpace<B>(a, b, lane.PSpace, pspaceSize); break;
    case OpByte(STP, AB): StorePSpace<AB>(a, b, lane.PSpace, pspaceSize); break;
    case OpByte(STP, BA): StorePSpace<BA>(a, b, lane.PSpace, pspaceSize); break;
    case OpByte(STP, F): StorePSpace<F>(a, b, lane.PSpace, pspaceSize); break;
    case OpByte(STP, X): StorePSpace<X>(a, b, lane.PSpace, pspaceSize); break;
    case OpByte(STP, I): StorePSpace<I>(a, b, lane.PSpace, pspaceSize); break;

    // Every byte that names no instruction (modifier bits 7, values above
    // 142) acts as NOP.
    default:
      break;
  }
  Requeue<kRing>(queue, next);
  return TStep::Executed;
}

// Executes one instruction of warrior `actor` on its lane, with the queue
// `queue` (the lane's own, or a cycle loop's TRing for it), in a loop of
// shape kShape.
template <TLoopShape kShape, typename TQueue>
VELDERAN_ALWAYS_INLINE inline TStep ExecuteStep(const TContext& c, int32_t actor, TQueue& queue,
                                                TAddress peeked = 0) {
  constexpr int kWarriors = kShape.Warriors;
  constexpr int kActor = kShape.Actor;
  constexpr bool kAlive = kShape.Alive;
  constexpr bool kRing = kShape.Ring;
  constexpr bool kSoundModes = kShape.SoundModes;
  constexpr bool kPeeked = kShape.Peeked;
  constexpr bool kStatistics = kShape.Statistics;
  using TCell = TMarkCell<kShape.MarkBytes>;
  using enum TOpcode;
  using enum TModifier;
  const TLane& lane = activity::Self<kActor, TCell>(c, actor);

  // Step 1: take the process; a warrior without processes does nothing.
  TAddress pc;
  if constexpr (kPeeked) {
    static_assert(kAlive && kRing);
    pc = peeked;
    SkipProcess(queue);
  } else {
    if (!TakeProcess<kAlive, kRing>(queue, pc)) return TStep::Idle;
  }

  const TAddress coreSize = static_cast<TAddress>(c.CoreSize);
  Tinstruction* const core = c.Core;

  // Steps 2 and 3: the instruction register, fixed for the whole instruction.
  const Tinstruction& fetched = core[pc];
  TLatch ir = Latch(fetched);
  // The modes and the opcode byte, read with the rest of the instruction
  // register: the loads are issued before the operands' (which change
  // numbers only). Where the hot forms' index serves, both come from the
  // form key, the one word that indexes it.
  constexpr bool kFormIndex = kSoundModes && !kStatistics;
  uint32_t formKey = FormKey(ir);
  uint32_t modes = kFormIndex ? FormModes(formKey) : fetched.Modes;
  uint32_t opcodeByte = kFormIndex ? FormOpcodeByte(formKey) : fetched.OpcodeByte;
  if constexpr (kStatistics) activity::Executed<kWarriors, kActor, TCell>(c, actor, pc);

  // Steps 4 to 6. The A mode is three bits and always valid. The B mode is
  // the rest of the modes byte: a byte of 64 or more stops the step after
  // the A side's change and before the B side.
  //
  // One switch over the whole modes byte picks both modes at once: each
  // case evaluates its two operands with the modes fixed, so that an
  // instruction takes one dispatch for its operands instead of two.
  const auto both = [&]<uint32_t kModes>(TOperand& aOperand, TOperand& bOperand) VELDERAN_ALWAYS_INLINE {
    aOperand = EvaluateOperand(kModes & 7, ir.A(), pc, ir, core, coreSize);
    if constexpr (kShape.ImmediateBAfterA && (kModes >> 3) == static_cast<uint32_t>(TAddressingMode::Number)) {
      bOperand = {pc, LatchNumbers(core[pc])};
    } else {
      bOperand = EvaluateOperand(kModes >> 3, ir.B(), pc, ir, core, coreSize);
    }
  };

  // Step 7 on the evaluated operands, below; kFixedOpcodeByte is the opcode
  // byte of a hot form, or -1 for the opcode switch.
  const auto operate = [&]<int kFixedOpcodeByte>(TOperand& aOperand, TOperand& bOperand)
                           VELDERAN_ALWAYS_INLINE -> TStep {
    return Operate<kShape, kFixedOpcodeByte>(c, actor, queue, lane, pc, opcodeByte, aOperand, bOperand);
  };

  // A hot form: one dispatch for operands and opcode (see kHotForms). Only
  // where no modes byte is damaged (the index covers sound bytes only), and
  // only in the scores-only engine: with the activity events inlined into
  // each form's case, the full engine's duel loop grew by a quarter in host
  // instructions and lost a sixth of its speed.
  if constexpr (kFormIndex) {
    const auto hot = [&]<int kForm>() VELDERAN_ALWAYS_INLINE -> TStep {
      // The numbers of the instruction register are read here, after the
      // dispatch, as in the other forms' path below: read before it, they
      // would wait in stack slots through the jump.
      asm("" : "+r"(pc));
      ir = Latch(core[pc]);
      TOperand aOperand;
      TOperand bOperand;
      both.template operator()<FormModes(kHotForms[kForm])>(aOperand, bOperand);
      return operate.template operator()<static_cast<int>(FormOpcodeByte(kHotForms[kForm]))>(aOperand,
                                                                                                     bOperand);
    };
    // The index holds nothing above kHotFormCount: the switch needs no
    // range test (its default is unreachable, 0 a case of its own).
#define HOT_FORM(k) \
  case k + 1:       \
    return hot.template operator()<k>();
    // clang-format off
    switch (kHotFormIndex[formKey]) {
      case 0:
        break;
      HOT_FORM(0) HOT_FORM(1) HOT_FORM(2) HOT_FORM(3) HOT_FORM(4) HOT_FORM(5)
      HOT_FORM(6) HOT_FORM(7) HOT_FORM(8) HOT_FORM(9) HOT_FORM(10) HOT_FORM(11)
      HOT_FORM(12) HOT_FORM(13) HOT_FORM(14) HOT_FORM(15) HOT_FORM(16) HOT_FORM(17)
      HOT_FORM(18) HOT_FORM(19) HOT_FORM(20) HOT_FORM(21) HOT_FORM(22) HOT_FORM(23)
      HOT_FORM(24) HOT_FORM(25) HOT_FORM(26) HOT_FORM(27) HOT_FORM(28) HOT_FORM(29)
      HOT_FORM(30) HOT_FORM(31) HOT_FORM(32) HOT_FORM(33) HOT_FORM(34) HOT_FORM(35)
      HOT_FORM(36) HOT_FORM(37) HOT_FORM(38) HOT_FORM(39) HOT_FORM(40) HOT_FORM(41)
      HOT_FORM(42) HOT_FORM(43) HOT_FORM(44) HOT_FORM(45) HOT_FORM(46) HOT_FORM(47)
      default:
        __builtin_unreachable();
    }
    // clang-format on
#undef HOT_FORM
    static_assert(kHotFormCount == 48, "one HOT_FORM case per form");
    // Any other form: the instruction register again, from the same cell
    // (nothing has written to the core since the latch). The empty asm
    // hides that the address is the same, so that the compiler reads the
    // cell anew here instead of keeping the first latch in stack slots
    // across the hot forms, which would cost every instruction a few
    // stores.
    asm("" : "+r"(pc));
    ir = Latch(core[pc]);
    formKey = FormKey(ir);
    modes = FormModes(formKey);
    opcodeByte = FormOpcodeByte(formKey);
  }

  TOperand aOperand;
  TOperand bOperand;
  // Case n evaluates both operands with the modes of the modes byte n.
#define BOTH_MODES(n) \
  case n:              \
    both.template operator()<n>(aOperand, bOperand); \
    break;
  // clang-format off
  switch (modes) {
    BOTH_MODES(0) BOTH_MODES(1) BOTH_MODES(2) BOTH_MODES(3)
    BOTH_MODES(4) BOTH_MODES(5) BOTH_MODES(6) BOTH_MODES(7)
    BOTH_MODES(8) BOTH_MODES(9) BOTH_MODES(10) BOTH_MODES(11)
    BOTH_MODES(12) BOTH_MODES(13) BOTH_MODES(14) BOTH_MODES(15)
    BOTH_MODES(16) BOTH_MODES(17) BOTH_MODES(18) BOTH_MODES(19)
    BOTH_MODES(20) BOTH_MODES(21) BOTH_MODES(22) BOTH_MODES(23)
    BOTH_MODES(24) BOTH_MODES(25) BOTH_MODES(26) BOTH_MODES(27)
    BOTH_MODES(28) BOTH_MODES(29) BOTH_MODES(30) BOTH_MODES(31)
    BOTH_MODES(32) BOTH_MODES(33) BOTH_MODES(34) BOTH_MODES(35)
    BOTH_MODES(36) BOTH_MODES(37) BOTH_MODES(38) BOTH_MODES(39)
    BOTH_MODES(40) BOTH_MODES(41) BOTH_MODES(42) BOTH_MODES(43)
    BOTH_MODES(44) BOTH_MODES(45) BOTH_MODES(46) BOTH_MODES(47)
    BOTH_MODES(48) BOTH_MODES(49) BOTH_MODES(50) BOTH_MODES(51)
    BOTH_MODES(52) BOTH_MODES(53) BOTH_MODES(54) BOTH_MODES(55)
    BOTH_MODES(56) BOTH_MODES(57) BOTH_MODES(58) BOTH_MODES(59)
    BOTH_MODES(60) BOTH_MODES(61) BOTH_MODES(62) BOTH_MODES(63)
    default:  // a damaged modes byte
      if constexpr (kSoundModes) __builtin_unreachable();
      EvaluateOperand(modes & 7, ir.A(), pc, ir, core, coreSize);
      return TStep::InvalidAddressing;
  }
  // clang-format on
#undef BOTH_MODES
  return operate.template operator()<-1>(aOperand, bOperand);
}


// The same on the lane's own queue.
template <TLoopShape kShape = TLoopShape{}>
VELDERAN_ALWAYS_INLINE inline TStep ExecuteStep(const TContext& c, int32_t actor) {
  TLane& lane = c.Lanes[activity::Actor<kShape.Actor>(actor)];
  return ExecuteStep<kShape>(c, actor, lane);
}

}  // namespace executor

#endif  // VELDERAN_ENGINE_UNIT_TSIMULATOREXECUTOR_VERSION_001_H_
