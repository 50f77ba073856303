// Test helpers: read load-file text back into cells with the simulator's own
// load-file parser (so every check also proves the parser accepts the text),
// and print cells as short Redcode text for table rows and messages.
#ifndef VELDERAN_TESTS_ASM_LOAD_TEXT_READER_H_
#define VELDERAN_TESTS_ASM_LOAD_TEXT_READER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/unit_Exception_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "system/unit_TFileAccess_version_001.h"

namespace asm_test {

struct TloadText {
  std::vector<Tinstruction> Cells;  // every number folded into 0 .. CoreSize-1
  int32_t StartOffset = 0;
  std::string Error;  // the parser's message when the text does not load
};

inline TloadText ReadLoadText(const std::string& text, int32_t coreSize) {
  TloadText load;
  const std::vector<std::string> lines = SplitLines(text);
  TSimulatorWarrior warrior;
  try {
    ParseLines(lines, warrior, coreSize);
    FindStartOffset(lines, warrior);
    NormaliseInstructions(warrior, coreSize);
  } catch (const Exception& error) {
    load.Error = error.what();
    return load;
  }
  load.Cells = warrior.Instructions;
  load.StartOffset = warrior.StartOffset;
  return load;
}

// "MOV.I $0, $-1": numbers printed signed, above half the core as negative.
inline std::string CellText(const Tinstruction& cell, int32_t coreSize = 8000) {
  auto number = [coreSize](int16_t value) {
    return std::to_string(value > coreSize / 2 ? value - coreSize : value);
  };
  std::string modifier = ModifierNames[static_cast<int>(cell.Modifier())];
  while (!modifier.empty() && modifier.back() == ' ') modifier.pop_back();
  return std::string(OpcodeNames[static_cast<int>(cell.Opcode())]) + modifier + " " +
         AddressingSymbols[static_cast<int>(cell.AddressingA())] + number(cell.ValueA) + ", " +
         AddressingSymbols[static_cast<int>(cell.AddressingB())] + number(cell.ValueB);
}

inline std::vector<std::string> CellTexts(const std::vector<Tinstruction>& cells, int32_t coreSize = 8000) {
  std::vector<std::string> texts;
  for (const Tinstruction& cell : cells) texts.push_back(CellText(cell, coreSize));
  return texts;
}

}  // namespace asm_test

#endif  // VELDERAN_TESTS_ASM_LOAD_TEXT_READER_H_
