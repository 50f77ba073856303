// Test helpers: read load-file text back into cells by the load-file
// parser's rules (opcode, modifier, both modes, both numbers folded into the
// core, start offset = index of the first line containing "START" minus 3),
// and print cells as short Redcode text for table rows and messages.
// Independent of the assembler's own writer, so the two check each other.
#ifndef VELDERAN_TESTS_ASM_LOAD_TEXT_READER_H_
#define VELDERAN_TESTS_ASM_LOAD_TEXT_READER_H_

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/unit_Tinstruction_version_001.h"

namespace asm_test {

struct TloadText {
  std::vector<Tinstruction> Cells;
  int32_t StartOffset = 0;
  std::vector<std::string> BadLines;  // instruction lines that do not read
};

inline std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

inline int16_t FoldNumber(long long value, int32_t coreSize) {
  long long folded = value % coreSize;
  if (folded < 0) folded += coreSize;
  return static_cast<int16_t>(folded);
}

// Reads one operand "<symbol><signed number>" at `at`; false when malformed.
inline bool ReadOperand(const std::string& line, size_t& at, uint8_t& mode, long long& value) {
  while (at < line.size() && line[at] == ' ') ++at;
  if (at >= line.size()) return false;
  const std::string symbols = "#$@<>*{}";  // ORDER MODE
  const size_t index = symbols.find(line[at]);
  if (index == std::string::npos) return false;
  mode = static_cast<uint8_t>(index);
  ++at;
  const char* begin = line.c_str() + at;
  char* end = nullptr;
  value = std::strtoll(begin, &end, 10);
  if (end == begin) return false;
  at += static_cast<size_t>(end - begin);
  return true;
}

// One instruction line in the strict shape the assembler writes:
// [label] OPC.MOD <mode>number, <mode>number, with a blank after a
// one-letter modifier and nothing after the B number but blanks.
inline bool ReadInstructionLine(const std::string& line, int32_t coreSize, Tinstruction& cell) {
  const std::string upper = UpperCase(line);
  const size_t dot = upper.find('.');
  if (dot == std::string::npos || dot < 3) return false;
  std::string opcode = upper.substr(dot - 3, 3);
  if (opcode == "CMP") opcode = "SEQ";
  int op = -1;
  for (int i = 0; i < kOpcodeCount; ++i) {
    if (opcode == OpcodeNames[i]) op = i;
  }
  size_t at = dot + 1;
  size_t modEnd = at;
  while (modEnd < upper.size() && std::isalpha(static_cast<unsigned char>(upper[modEnd]))) ++modEnd;
  const std::string modifier = upper.substr(at, modEnd - at);
  const char* const kModifiers[kModifierCount] = {"A", "B", "AB", "BA", "F", "X", "I"};  // ORDER MOD
  int mod = -1;
  for (int i = 0; i < kModifierCount; ++i) {
    if (modifier == kModifiers[i]) mod = i;
  }
  if (op < 0 || mod < 0 || modEnd >= upper.size() || upper[modEnd] != ' ') return false;
  at = modEnd;
  uint8_t modeA = 0;
  uint8_t modeB = 0;
  long long a = 0;
  long long b = 0;
  if (!ReadOperand(upper, at, modeA, a)) return false;
  while (at < upper.size() && upper[at] == ' ') ++at;
  if (at >= upper.size() || upper[at] != ',') return false;
  ++at;
  if (!ReadOperand(upper, at, modeB, b)) return false;
  if (upper.find_first_not_of(' ', at) != std::string::npos) return false;
  cell = Tinstruction{};
  cell.SetOpcodeBits(static_cast<uint8_t>(op));
  cell.SetModifierBits(static_cast<uint8_t>(mod));
  cell.SetAddressingABits(modeA);
  cell.SetAddressingBBits(modeB);
  cell.ValueA = FoldNumber(a, coreSize);
  cell.ValueB = FoldNumber(b, coreSize);
  return true;
}

inline TloadText ReadLoadText(const std::string& text, int32_t coreSize) {
  TloadText load;
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  bool startFound = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!startFound && UpperCase(lines[i]).find("START") != std::string::npos) {
      load.StartOffset = static_cast<int32_t>(i) - 3;
      startFound = true;
    }
    if (!lines[i].empty() && lines[i][0] == ';') continue;
    Tinstruction cell;
    if (ReadInstructionLine(lines[i], coreSize, cell)) {
      load.Cells.push_back(cell);
    } else {
      load.BadLines.push_back(lines[i]);
    }
  }
  return load;
}

// "MOV.I $0, $-1": numbers printed signed, above half the core as negative.
inline std::string CellText(const Tinstruction& cell, int32_t coreSize = 8000) {
  auto number = [coreSize](int16_t value) { return std::to_string(value > coreSize / 2 ? value - coreSize : value); };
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
