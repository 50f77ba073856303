// Fuzz target: any bytes as a warrior's load file.
//
// The bytes are written to a file and loaded with LoadWarrior, once for each
// of a few core sizes. A load must end in one of two ways:
//   - code whose every cell keeps the cell invariants (opcode 0..17,
//     modifier 0..6, modes byte below 64, both numbers in 0 .. CoreSize-1),
//     one cell per instruction line, each number the one written on its line
//     folded into the core, and the start offset of the first "START" line;
//   - an Exception carrying exactly one of the parser's seven messages, the
//     one that belongs to the first line that cannot be read.
// Anything else (another error, a broken invariant, a sanitizer report)
// aborts the run.
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/unit_Exception_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarpAroundFunctions_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "system/unit_TFileAccess_version_001.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& line = "") {
  std::fprintf(stderr, "load file: %s\n  line: \"%s\"\n", what.c_str(), line.c_str());
  std::abort();
}

void Require(bool holds, const char* what, const std::string& line = "") {
  if (!holds) Fail(what, line);
}

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

bool Contains(std::string_view text, std::string_view needle) {
  return text.find(needle) != std::string_view::npos;
}

// The number written after an operand's mode symbol, read independently of
// the parser with the C library: an optional sign, then decimal digits
// within 32 bits, or one to eight hexadecimal digits after "$", "x" or "0x"
// (a 32-bit pattern). Empty for anything else.
std::optional<int32_t> ReferenceNumber(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  } else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty() || (base == 16 && text.size() > 8)) return std::nullopt;
  for (char c : text)
    if (base == 10 ? !(c >= '0' && c <= '9') : !std::isxdigit(static_cast<unsigned char>(c)))
      return std::nullopt;
  const std::string digits(text);
  errno = 0;
  const unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, base);
  if (base == 16) {
    const auto pattern = static_cast<uint32_t>(magnitude);
    return static_cast<int32_t>(negative ? 0u - pattern : pattern);
  }
  if (errno == ERANGE || magnitude > (negative ? 2147483648ull : 2147483647ull)) return std::nullopt;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
}

// The expected number of one operand: the text after the first occurrence
// of its mode's symbol in its part of the line, folded into the core.
std::optional<int16_t> ExpectedValue(std::string_view upperPart, int mode, int32_t coreSize) {
  const std::string_view symbol = ParserAddressingSymbols[mode];
  const size_t at = upperPart.find(symbol);
  if (at == std::string_view::npos) return std::nullopt;
  const std::optional<int32_t> number = ReferenceNumber(upperPart.substr(at + symbol.size()));
  if (!number) return std::nullopt;
  return static_cast<int16_t>(WarpAround(WarpAround(*number, coreSize), coreSize));
}

// Index of the first entry of `table` found in `text`, or -1.
int FirstEntry(std::string_view text, const char* const* table, int count) {
  for (int i = 0; i < count; ++i)
    if (Contains(text, table[i])) return i;
  return -1;
}

// What loading one instruction line must give: the cell, or the message of
// the first step that fails.
struct TExpectedLine {
  const char* Error = nullptr;
  int Opcode = -1, Modifier = -1, ModeA = -1, ModeB = -1;
  int16_t ValueA = 0, ValueB = 0;
};

TExpectedLine ExpectLine(const std::string& line, int32_t coreSize) {
  TExpectedLine e;
  const std::string upper = UpperCased(line);
  for (int i = 0; i < kOpcodeCount && e.Opcode < 0; ++i)
    if (Contains(upper, ParserOpcodeNames[i]) ||
        (i == static_cast<int>(TOpcode::SEQ) && Contains(upper, "SEQ")))
      e.Opcode = i;
  if (e.Opcode < 0) return {kFailedToFindInstruction};
  e.Modifier = FirstEntry(upper, ParserModifierNames, kModifierCount);
  if (e.Modifier < 0) return {kFailedToFindModifier};
  if (e.Modifier == static_cast<int>(TModifier::A) && Contains(upper, ".AB"))
    e.Modifier = static_cast<int>(TModifier::AB);
  if (e.Modifier == static_cast<int>(TModifier::B) && Contains(upper, ".BA"))
    e.Modifier = static_cast<int>(TModifier::BA);
  const size_t comma = upper.find(',');
  if (comma == std::string::npos) return {kFailedToFindComma};
  const std::string_view partA = std::string_view(upper).substr(0, comma);
  const std::string_view partB = std::string_view(upper).substr(comma + 1);
  e.ModeA = FirstEntry(partA, ParserAddressingSymbols, kAddressingModeCount);
  if (e.ModeA < 0) return {kFailedToFindAddressingA};
  e.ModeB = FirstEntry(partB, ParserAddressingSymbols, kAddressingModeCount);
  if (e.ModeB < 0) return {kFailedToFindAddressingB};
  const std::optional<int16_t> a = ExpectedValue(partA, e.ModeA, coreSize);
  if (!a) return {kFailedToReadValueA};
  const std::optional<int16_t> b = ExpectedValue(partB, e.ModeB, coreSize);
  if (!b) return {kFailedToReadValueB};
  e.ValueA = *a;
  e.ValueB = *b;
  return e;
}

void CheckLoad(const std::string& path, const std::vector<std::string>& lines, int32_t coreSize) {
  // The first instruction line that cannot be read decides the error.
  std::vector<TExpectedLine> expected;
  const char* expectedError = nullptr;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == ';') continue;
    expected.push_back(ExpectLine(line, coreSize));
    if (expected.back().Error != nullptr) {
      expectedError = expected.back().Error;
      break;
    }
  }

  TSimulatorWarrior warrior;
  try {
    LoadWarrior(path, warrior, coreSize);
  } catch (const Exception& e) {
    if (expectedError == nullptr || std::string_view(e.what()) != expectedError)
      Fail(std::string("unexpected error: ") + e.KindName() + ": " + e.what());
    return;
  }
  if (expectedError != nullptr) Fail(std::string("no error, expected: ") + expectedError);

  Require(warrior.Instructions.size() == expected.size(), "one cell per instruction line");
  for (size_t i = 0; i < expected.size(); ++i) {
    const Tinstruction& cell = warrior.Instructions[i];
    const TExpectedLine& e = expected[i];
    Require(cell.Modes < 64, "modes byte below 64");
    Require(cell.ValueA >= 0 && cell.ValueA < coreSize && cell.ValueB >= 0 && cell.ValueB < coreSize,
            "numbers in 0 .. CoreSize-1");
    Require(static_cast<int>(cell.Opcode()) == e.Opcode, "opcode: the first table entry on the line");
    Require(static_cast<int>(cell.Modifier()) == e.Modifier, "modifier: the first table entry on the line");
    Require(
        static_cast<int>(cell.AddressingA()) == e.ModeA && static_cast<int>(cell.AddressingB()) == e.ModeB,
        "modes: the first symbol of each part");
    Require(cell.ValueA == e.ValueA && cell.ValueB == e.ValueB, "numbers: the ones written, folded");
  }

  int32_t start = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (Contains(UpperCased(lines[i]), "START")) {
      start = static_cast<int32_t>(i) - 3;
      break;
    }
  Require(warrior.StartOffset == start, "start offset: index of the first START line minus 3");
}

std::string TemporaryPath() {
  char pattern[] = "/tmp/velderan-fuzz-load-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0) Fail("mkstemp failed");
  close(fd);
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = TemporaryPath();
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file.flush()) Fail("cannot write the temporary load file");
  }
  const std::vector<std::string> lines = SplitLines(text);
  // The standard core, the largest one, and a small one that the input
  // picks, so that folding is tried at every scale.
  for (const int32_t coreSize : {8000, 16384, 1 + static_cast<int32_t>(size % 97)})
    CheckLoad(path, lines, coreSize);
  unlink(path.c_str());
  return 0;
}
