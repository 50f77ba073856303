/*
 * Checks the text written for an assembled warrior, from header fields and single instructions up
 * to a whole load file. Three tests compare exact strings, which pins the columns, the printed
 * signs and the place of the START marker. The last works the other way round: it formats one cell
 * per pair of opcode and modifier, parses the text with ReadLoadText and expects the same cells
 * and start offset.
 */
#include "asm/unit_TloadFileWriter_version_001.h"

#include <gtest/gtest.h>

#include <string>

#include "asm/load_text_reader.h"

namespace {

TEST(TloadFileWriter, GoldenLoadFile) {
  const std::string source =
      ";redcode-94\n"
      ";name Example\n"
      ";author Example\n"
      ";assert CORESIZE == 8000\n"
      "        dat     #0\n"
      "start   add.ab  #4, -1\n"
      "        mov     2, @-2\n"
      "        jmp     -2\n"
      "        end     start\n";
  const std::string expected =
      ";redcode\n"
      ";name Example\n"
      ";author Example\n"
      "       DAT.F  #0, #0\n"
      "START  ADD.AB #4, $-1\n"
      "       MOV.I  $2, @-2\n"
      "       JMP.B  $-2, $0\n";
  EXPECT_EQ(AssembleRedcodeToLoadText(source, "example.red", TredcodeAssemblerOptions{}), expected);
}

TEST(TloadFileWriter, NumbersPrintSignedAroundHalfTheCore) {
  // A value up to half the core prints as it is, a larger one minus the core size: 4000 stays,
  // 4001 gives 4001 - 8000 = -3999.
  Tinstruction cell{4000, 4001, ModesByte(TAddressingMode::Number, TAddressingMode::Close),
                    OpByte(TOpcode::SNE, TModifier::X)};
  EXPECT_EQ(TloadFileWriter::FormatInstruction(cell, false, 8000), "       SNE.X  #4000, }-3999");
  // With an odd core the half rounds down: 7 / 2 = 3, so 3 stays positive and 4 gives 4 - 7 = -3.
  cell.ValueA = 3;
  cell.ValueB = 4;
  EXPECT_EQ(TloadFileWriter::FormatInstruction(cell, true, 7), "START  SNE.X  #3, }-3");
}

TEST(TloadFileWriter, HeaderTextNeverHoldsTheStartMarker) {
  struct Trow {
    const char* Text;
    const char* Expected;
  };
  const Trow rows[] = {
      {"Restart", "Res-tart"},
      {"  STARTER kit\t", "S-TARTER kit"},
      {"startstart", "s-tarts-tart"},
      {"line\rbreak", "line break"},
      {"plain", "plain"},
  };
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Text);
    EXPECT_EQ(TloadFileWriter::HeaderText(row.Text), row.Expected);
  }
}

// Every line must read back by the load-file rules, with the start marker
// found on the start instruction and nowhere in the header.
TEST(TloadFileWriter, OutputReadsBackByTheLoadFileRules) {
  TassembledWarrior warrior;
  warrior.Name = "Start me up";
  warrior.Author = "Mr. Startup";
  for (int op = 0; op < kOpcodeCount; ++op) {
    for (int mod = 0; mod < kModifierCount; ++mod) {
      Tinstruction cell;
      cell.SetOpcodeBits(static_cast<uint8_t>(op));
      cell.SetModifierBits(static_cast<uint8_t>(mod));
      cell.SetAddressingABits(static_cast<uint8_t>((op + mod) % kAddressingModeCount));
      cell.SetAddressingBBits(static_cast<uint8_t>((op * 3 + mod) % kAddressingModeCount));
      // The remainders keep both values in 0 .. 7999, the range ReadLoadText folds into; a value
      // outside it would come back changed and fail the comparison.
      cell.ValueA = static_cast<int16_t>((op * 997 + mod) % 8000);
      cell.ValueB = static_cast<int16_t>((mod * 1231 + op * 7) % 8000);
      warrior.Instructions.push_back(cell);
    }
  }
  warrior.StartOffset = 57;
  const std::string text = TloadFileWriter::Format(warrior, 8000);
  const asm_test::TloadText load = asm_test::ReadLoadText(text, 8000);
  EXPECT_EQ(load.Error, "");
  EXPECT_EQ(load.Cells, warrior.Instructions);
  EXPECT_EQ(load.StartOffset, 57);
}

}  // namespace
