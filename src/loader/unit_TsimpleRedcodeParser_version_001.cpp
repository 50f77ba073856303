#include "loader/unit_TsimpleRedcodeParser_version_001.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "core/unit_Exception_version_001.h"
#include "core/unit_TsimulatorWarpAroundFunctions_version_001.h"
#include "system/unit_TFileAccess_version_001.h"

// ORDER OP. Every entry is upper case: the searches compare against an
// upper-cased copy of the line.
const char* const ParserOpcodeNames[kOpcodeCount] = {"DAT", "MOV", "ADD", "SUB", "MUL", "DIV",
                                                     "MOD", "JMP", "JMZ", "JMN", "DJN", "SPL",
                                                     "SLT", "CMP", "SNE", "NOP", "LDP", "STP"};
// ORDER MOD. A one-letter modifier must be followed by a blank.
const char* const ParserModifierNames[kModifierCount] = {".A ", ".B ", ".AB", ".BA", ".F ", ".X ", ".I "};
// ORDER MODE
const char* const ParserAddressingSymbols[kAddressingModeCount] = {"#", "$", "@", "<", ">", "*", "{", "}"};
// ORDER MODE
const char* const AddressingNames[kAddressingModeCount] = {"Number ", "Dollar ", "At     ", "Smaller",
                                                           "Greater", "Asterix", "Open   ", "Close  "};

namespace {

constexpr size_t kCodeGrowth = 100;  // cells added whenever the code is full
constexpr int kStartLineOffset = 3;  // lines ahead of instruction 0 in a load file
constexpr size_t kMaxHexDigits = 8;

// A copy of `text` with the ASCII letters in upper case; every other byte,
// and so every position, is kept.
std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool Contains(std::string_view upperText, std::string_view upperNeedle) {
  return upperText.find(upperNeedle) != std::string_view::npos;
}

// Index of the first entry of `table` that occurs in `upperText`, or -1.
int FindFirstEntry(std::string_view upperText, const char* const* table, int count) {
  for (int i = 0; i < count; ++i) {
    if (Contains(upperText, table[i])) return i;
  }
  return -1;
}

// `text` without the characters of codes 0-32 at either end.
std::string_view Trimmed(std::string_view text) {
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the whole of `text` as a signed 32-bit integer: an optional sign,
// then decimal digits (within the 32-bit range) or one to eight hexadecimal
// digits after "$", "x", "X", "0x" or "0X" (a two's-complement pattern, so
// "$FFFFFFFF" is -1). False, with `value` untouched, for anything else.
bool TryReadInteger(std::string_view text, int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool hex = false;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  } else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
    hex = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return false;

  if (hex) {
    if (text.size() > kMaxHexDigits) return false;
    uint32_t pattern = 0;
    for (char c : text) {
      const int digit = HexDigitValue(c);
      if (digit < 0) return false;
      pattern = (pattern << 4) | static_cast<uint32_t>(digit);
    }
    value = static_cast<int32_t>(negative ? 0u - pattern : pattern);
    return true;
  }

  // The magnitude may reach 2^31 (for the most negative value); stop as soon
  // as it passes that, so any number of digits is safe.
  constexpr int64_t kMaxMagnitude = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kMaxMagnitude) return false;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

// The number of one operand: the text after the first occurrence of the
// mode symbol in `upperPart`, trimmed and read as an integer, folded once.
bool TryReadOperandValue(std::string_view upperPart, TAddressingMode mode, int32_t CoreSize, int16_t& value) {
  const std::string_view symbol = ParserAddressingSymbols[static_cast<int>(mode)];
  const size_t at = upperPart.find(symbol);
  int32_t number = 0;
  if (at == std::string_view::npos || !TryReadInteger(Trimmed(upperPart.substr(at + symbol.size())), number)) {
    return false;
  }
  value = static_cast<int16_t>(WarpAround(number, CoreSize));
  return true;
}

void RequireCoreSize(int32_t CoreSize) {
  if (CoreSize < 1) throw std::invalid_argument("the core size must be at least 1");
}

}  // namespace

void LoadWarrior(const std::filesystem::path& path, TSimulatorWarrior& warrior, int32_t CoreSize) {
  RequireCoreSize(CoreSize);
  const std::vector<std::string> lines = ReadTextFileLines(path);
  ParseLines(lines, warrior, CoreSize);
  FindStartOffset(lines, warrior);
  NormaliseInstructions(warrior, CoreSize);
}

void ParseInstruction(const std::string& line, Tinstruction& cell, int32_t CoreSize) {
  RequireCoreSize(CoreSize);
  const std::string upper = UpperCased(line);
  const std::string_view text(upper);

  // 1. Opcode: the first table entry found; "SEQ" counts as entry 13 after "CMP".
  int opcode = -1;
  for (int i = 0; i < kOpcodeCount && opcode < 0; ++i) {
    if (Contains(text, ParserOpcodeNames[i]) ||
        (i == static_cast<int>(TOpcode::SEQ) && Contains(text, kParserSeqName))) {
      opcode = i;
    }
  }
  if (opcode < 0) throw Exception(kFailedToFindInstruction);
  cell.SetOpcodeBits(static_cast<uint8_t>(opcode));

  // 2. Modifier: ".A " and ".B " give way to ".AB" and ".BA" found anywhere.
  int modifier = FindFirstEntry(text, ParserModifierNames, kModifierCount);
  if (modifier < 0) throw Exception(kFailedToFindModifier);
  const auto isModifier = [&modifier](TModifier m) { return modifier == static_cast<int>(m); };
  if (isModifier(TModifier::A) && Contains(text, ParserModifierNames[static_cast<int>(TModifier::AB)])) {
    modifier = static_cast<int>(TModifier::AB);
  } else if (isModifier(TModifier::B) && Contains(text, ParserModifierNames[static_cast<int>(TModifier::BA)])) {
    modifier = static_cast<int>(TModifier::BA);
  }
  cell.SetModifierBits(static_cast<uint8_t>(modifier));

  // 3. Split at the first comma; the A part keeps the label and the opcode.
  const size_t comma = text.find(kParserOperandSeparator);
  if (comma == std::string_view::npos) throw Exception(kFailedToFindComma);
  const std::string_view partA = text.substr(0, comma);
  const std::string_view partB = text.substr(comma + std::string_view(kParserOperandSeparator).size());

  // 4, 5. Modes: the first symbol of the table found in each part.
  const int modeA = FindFirstEntry(partA, ParserAddressingSymbols, kAddressingModeCount);
  if (modeA < 0) throw Exception(kFailedToFindAddressingA);
  cell.SetAddressingABits(static_cast<uint8_t>(modeA));
  const int modeB = FindFirstEntry(partB, ParserAddressingSymbols, kAddressingModeCount);
  if (modeB < 0) throw Exception(kFailedToFindAddressingB);
  cell.SetAddressingBBits(static_cast<uint8_t>(modeB));  // clears bits 6-7

  // 6, 7. Numbers.
  if (!TryReadOperandValue(partA, cell.AddressingA(), CoreSize, cell.ValueA)) {
    throw Exception(kFailedToReadValueA);
  }
  if (!TryReadOperandValue(partB, cell.AddressingB(), CoreSize, cell.ValueB)) {
    throw Exception(kFailedToReadValueB);
  }
}

void ParseLines(const std::vector<std::string>& lines, TSimulatorWarrior& warrior, int32_t CoreSize) {
  TinstructionArray& code = warrior.Instructions;
  code.resize(kCodeGrowth);
  size_t count = 0;
  for (const std::string& line : lines) {
    if (!line.empty() && line.front() == ';') continue;
    ParseInstruction(line, code[count], CoreSize);
    ++count;
    if (count == code.size()) code.resize(code.size() + kCodeGrowth);
  }
  code.resize(count);
}

void FindStartOffset(const std::vector<std::string>& lines, TSimulatorWarrior& warrior) {
  warrior.StartOffset = 0;
  for (size_t index = 0; index < lines.size(); ++index) {
    if (Contains(UpperCased(lines[index]), kParserStartMarker)) {
      // A file of more than 2^31 lines cannot be held in memory; the clamp
      // only keeps the arithmetic defined.
      const int64_t offset = static_cast<int64_t>(index) - kStartLineOffset;
      warrior.StartOffset = static_cast<int32_t>(std::min<int64_t>(offset, std::numeric_limits<int32_t>::max()));
      return;
    }
  }
}

void NormaliseInstructions(TSimulatorWarrior& warrior, int32_t CoreSize) {
  RequireCoreSize(CoreSize);
  for (Tinstruction& cell : warrior.Instructions) {
    cell.SetOpcodeBits(static_cast<uint8_t>(static_cast<int>(cell.Opcode()) % kOpcodeCount));
    cell.SetModifierBits(static_cast<uint8_t>(static_cast<int>(cell.Modifier()) % kModifierCount));
    cell.SetAddressingABits(static_cast<uint8_t>(static_cast<int>(cell.AddressingA()) % kAddressingModeCount));
    cell.SetAddressingBBits(static_cast<uint8_t>(static_cast<int>(cell.AddressingB()) % kAddressingModeCount));
    cell.ValueA = static_cast<int16_t>(WarpAround(cell.ValueA, CoreSize));
    cell.ValueB = static_cast<int16_t>(WarpAround(cell.ValueB, CoreSize));
  }
}
