/*
 * Checks how an instruction cell packs into six bytes and how addresses are folded into the core.
 * Two 16-bit values come first, then a modes byte with A in bits 0-2 and B in bits 3-5, then a
 * byte holding opcode * 8 + modifier. Setters change one field of a shared byte, so their effect
 * on its neighbour is tested too.
 */
#include "core/unit_Tinstruction_version_001.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/unit_TsimulatorWarpAroundFunctions_version_001.h"

namespace {

TEST(Tinstruction, DefaultCellBytes) {
  // Dollar is 1, so both modes give 1 | 1 << 3 = 0x09. DAT is 0 and F is 4, which gives 0 * 8 + 4
  // = 0x04.
  Tinstruction cell = kDefaultInstruction;
  EXPECT_EQ(cell.Modes, 0x09);
  EXPECT_EQ(cell.OpcodeByte, 0x04);
  EXPECT_EQ(cell.Opcode(), TOpcode::DAT);
  EXPECT_EQ(cell.Modifier(), TModifier::F);
  EXPECT_EQ(cell.AddressingA(), TAddressingMode::Dollar);
  EXPECT_EQ(cell.AddressingB(), TAddressingMode::Dollar);
}

// Zeroed memory reads as DAT.A with Number modes, not as the default DAT.F with Dollar, so a
// memset cannot stand in for copying kDefaultInstruction.
TEST(Tinstruction, ZeroBytesReadAsDatANumber) {
  Tinstruction cell;
  std::memset(static_cast<void*>(&cell), 0, sizeof cell);
  EXPECT_EQ(cell.Opcode(), TOpcode::DAT);
  EXPECT_EQ(cell.Modifier(), TModifier::A);
  EXPECT_EQ(cell.AddressingA(), TAddressingMode::Number);
  EXPECT_EQ(cell.AddressingB(), TAddressingMode::Number);
}

TEST(Tinstruction, LayoutIsValuesThenModesThenOpcode) {
  Tinstruction cell{0x0102, 0x0304, ModesByte(TAddressingMode::Close, TAddressingMode::At),
                    OpByte(TOpcode::STP, TModifier::I)};
  unsigned char bytes[6];
  std::memcpy(bytes, &cell, 6);
  EXPECT_EQ(bytes[0], 0x02);
  EXPECT_EQ(bytes[1], 0x01);
  EXPECT_EQ(bytes[2], 0x04);
  EXPECT_EQ(bytes[3], 0x03);
  EXPECT_EQ(bytes[4], 7 | (2 << 3));
  EXPECT_EQ(bytes[5], 142);
}

TEST(Tinstruction, FieldWritesKeepTheOtherFieldOfTheByte) {
  Tinstruction cell;
  cell.Modes = 0xC0;  // damaged top bits
  cell.SetAddressingA(TAddressingMode::Close);
  EXPECT_EQ(cell.Modes, 0xC7);
  cell.SetAddressingB(TAddressingMode::Greater);  // B write clears bits 6-7
  // Greater is 4, so the byte becomes 4 << 3 | 7 = 0x27.
  EXPECT_EQ(cell.Modes, 0x27);
  cell.SetOpcode(TOpcode::SEQ);
  cell.SetModifier(TModifier::X);
  EXPECT_EQ(cell.OpcodeByte, 13 * 8 + 5);
  cell.SetOpcode(TOpcode::MOV);
  EXPECT_EQ(cell.Modifier(), TModifier::X);
}

TEST(Tinstruction, NameTables) {
  EXPECT_STREQ(OpcodeNames[13], "SEQ");
  EXPECT_STREQ(OpcodeNames[17], "STP");
  EXPECT_STREQ(ModifierNames[0], ".A ");
  EXPECT_STREQ(ModifierNames[2], ".AB");
  EXPECT_STREQ(AddressingSymbols[5], "*");
  EXPECT_EQ(OpByte(TOpcode::STP, TModifier::I), 0x8E);
}

// One call can leave a negative result when the value lies below -size: -12345 gives -4345, and a
// second call gives -4345 + 8000 = 3655. Callers that need an index must allow for this.
TEST(WarpAround, FoldsAsSpecifiedForSize8000) {
  struct Row {
    int32_t Value, Once, Twice;
  };
  const Row rows[] = {{0, 0, 0},          {7999, 7999, 7999},   {8000, 0, 0},
                      {20000, 4000, 4000}, {-1, 7999, 7999},    {-8000, 0, 0},
                      {-8001, -1, 7999},  {-16001, -1, 7999},   {-12345, -4345, 3655},
                      {-16000, 0, 0},     {INT32_MAX, 3647, 3647}, {INT32_MIN, -3648, 4352}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Value);
    EXPECT_EQ(WarpAround(row.Value, 8000), row.Once);
    EXPECT_EQ(WarpAround(WarpAround(row.Value, 8000), 8000), row.Twice);
  }
}

}  // namespace
