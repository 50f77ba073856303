// One core cell and its enumerations.
//
// A `Tinstruction` is six bytes: the signed 16-bit A- and B-numbers, a modes
// byte and an opcode byte.
//
//   byte 0-1  ValueA   signed 16 bits, a core address 0 .. CoreSize-1
//   byte 2-3  ValueB   signed 16 bits, a core address 0 .. CoreSize-1
//   byte 4    Modes    bits 0-2 AddressingA, bits 3-5 AddressingB, bits 6-7 zero
//   byte 5    OpByte   bits 0-2 Modifier, bits 3-7 Opcode
//
// OpByte read as a whole number is Opcode * 8 + Modifier (0 .. 142); the
// executor switches on it directly. Cells are plain values, copied freely.
#ifndef VELDERAN_CORE_UNIT_TINSTRUCTION_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TINSTRUCTION_VERSION_001_H_

#include <cstdint>
#include <vector>

// ORDER OP: OpcodeNames and the loader's opcode table follow this order.
enum class TOpcode : uint8_t {
  DAT,  // kill the process
  MOV,  // copy A into B
  ADD,  // B += A
  SUB,  // B -= A
  MUL,  // B *= A
  DIV,  // B /= A, dies on a zero divisor
  MOD,  // B %= A, dies on a zero divisor
  JMP,  // jump to A
  JMZ,  // jump to A if B is zero
  JMN,  // jump to A if B is non-zero
  DJN,  // decrement B, jump to A if non-zero
  SPL,  // continue and start a process at A
  SLT,  // skip if A < B
  SEQ,  // skip if A = B (CMP)
  SNE,  // skip if A != B
  NOP,  // continue
  LDP,  // B := p-space[A]
  STP,  // p-space[B] := A
};
constexpr int kOpcodeCount = 18;

// ORDER MOD
enum class TModifier : uint8_t { A, B, AB, BA, F, X, I };
constexpr int kModifierCount = 7;

// ORDER MODE
enum class TAddressingMode : uint8_t { Number, Dollar, At, Smaller, Greater, Asterix, Open, Close };
constexpr int kAddressingModeCount = 8;

// The enumerations are scoped; code that spells many of them opens them
// locally with `using enum`.

// Name tables, indexed by the enumerations above.
extern const char* const OpcodeNames[kOpcodeCount];
extern const char* const ModifierNames[kModifierCount];
extern const char* const AddressingSymbols[kAddressingModeCount];

// The opcode byte of an instruction: the key of the executor's switch.
constexpr uint8_t OpByte(TOpcode op, TModifier mod) {
  return static_cast<uint8_t>(static_cast<uint8_t>(op) * 8 + static_cast<uint8_t>(mod));
}
// The modes byte of an instruction.
constexpr uint8_t ModesByte(TAddressingMode a, TAddressingMode b) {
  return static_cast<uint8_t>(static_cast<uint8_t>(a) | (static_cast<uint8_t>(b) << 3));
}

struct Tinstruction {
  int16_t ValueA = 0;
  int16_t ValueB = 0;
  uint8_t Modes = 0;
  uint8_t OpcodeByte = 0;

  TOpcode Opcode() const { return static_cast<TOpcode>(OpcodeByte >> 3); }
  TModifier Modifier() const { return static_cast<TModifier>(OpcodeByte & 7); }
  TAddressingMode AddressingA() const { return static_cast<TAddressingMode>(Modes & 7); }
  TAddressingMode AddressingB() const { return static_cast<TAddressingMode>((Modes >> 3) & 7); }

  void SetOpcode(TOpcode op) { SetOpcodeBits(static_cast<uint8_t>(op)); }
  void SetModifier(TModifier mod) { SetModifierBits(static_cast<uint8_t>(mod)); }
  void SetAddressingA(TAddressingMode mode) { SetAddressingABits(static_cast<uint8_t>(mode)); }
  void SetAddressingB(TAddressingMode mode) { SetAddressingBBits(static_cast<uint8_t>(mode)); }

  // Raw bit-field writes; each keeps the other field of its byte.
  void SetOpcodeBits(uint8_t op) { OpcodeByte = static_cast<uint8_t>((OpcodeByte & 0x07) | ((op & 0x1F) << 3)); }
  void SetModifierBits(uint8_t mod) { OpcodeByte = static_cast<uint8_t>((OpcodeByte & 0xF8) | (mod & 7)); }
  void SetAddressingABits(uint8_t mode) { Modes = static_cast<uint8_t>((Modes & 0xF8) | (mode & 7)); }
  // Bits 6-7 of the modes byte are cleared as well.
  void SetAddressingBBits(uint8_t mode) { Modes = static_cast<uint8_t>((Modes & 0x07) | ((mode & 7) << 3)); }

  friend bool operator==(const Tinstruction&, const Tinstruction&) = default;
};
static_assert(sizeof(Tinstruction) == 6, "a core cell is six bytes");
static_assert(OpByte(TOpcode::STP, TModifier::I) == 142, "STP.I is the largest opcode byte");

// The cell that fills the core at the start of every round: DAT.F $0, $0.
constexpr Tinstruction kDefaultInstruction{0, 0, ModesByte(TAddressingMode::Dollar, TAddressingMode::Dollar),
                                           OpByte(TOpcode::DAT, TModifier::F)};

// Growable arrays; growing fills new elements with zero.
class TSimulatorWarrior;
using TinstructionArray = std::vector<Tinstruction>;
using TPSpaceArray = std::vector<int16_t>;
using TsimulatorWarriorArray = std::vector<TSimulatorWarrior*>;  // references only

#endif  // VELDERAN_CORE_UNIT_TINSTRUCTION_VERSION_001_H_
