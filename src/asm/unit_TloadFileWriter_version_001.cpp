/*
 * Turns an assembled warrior into load-file text: three header lines, then one line per
 * instruction in address order. Format builds the whole from HeaderText, which keeps the start
 * marker out of the name and author, and FormatInstruction, which pads the columns and prints
 * operands as signed offsets. AssembleRedcodeToLoadText runs the assembler first and hands on its
 * warnings and exceptions.
 */
#include "asm/unit_TloadFileWriter_version_001.h"

#include <cctype>

namespace {

constexpr size_t kLabelColumn = 7;
constexpr size_t kOpcodeColumn = 7;
constexpr const char kStartMarker[] = "START";

std::string PadRight(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A folded number as a signed offset: values above half the core read back
// as negative ones.
std::string Signed(int16_t value, int32_t coreSize) {
  // With a core of 8000, 7999 prints as -1 and 4001 as -3999, while 4000, exactly half, stays
  // positive.
  const int32_t folded = value;
  return std::to_string(folded > coreSize / 2 ? folded - coreSize : folded);
}

bool StartsWithStartMarker(const std::string& text, size_t at) {
  if (at + 5 > text.size()) return false;
  for (size_t i = 0; i < 5; ++i) {
    if (std::toupper(static_cast<unsigned char>(text[at + i])) != kStartMarker[i]) return false;
  }
  return true;
}

}  // namespace

std::string TloadFileWriter::Format(const TassembledWarrior& warrior, int32_t coreSize) {
  std::string text =
      ";redcode\n;name " + HeaderText(warrior.Name) + "\n;author " + HeaderText(warrior.Author) + "\n";
  for (size_t i = 0; i < warrior.Instructions.size(); ++i) {
    const bool isStart = static_cast<int64_t>(i) == warrior.StartOffset;
    text += FormatInstruction(warrior.Instructions[i], isStart, coreSize) + "\n";
  }
  return text;
}

std::string TloadFileWriter::FormatInstruction(const Tinstruction& cell, bool isStart, int32_t coreSize) {
  const std::string label = isStart ? kStartMarker : "";
  // ModifierNames pads one-letter modifiers with a blank; the column adds more.
  const std::string opcode = std::string(OpcodeNames[static_cast<int>(cell.Opcode())]) +
                             ModifierNames[static_cast<int>(cell.Modifier())];
  return PadRight(label, kLabelColumn) + PadRight(opcode, kOpcodeColumn) +
         AddressingSymbols[static_cast<int>(cell.AddressingA())] + Signed(cell.ValueA, coreSize) + ", " +
         AddressingSymbols[static_cast<int>(cell.AddressingB())] + Signed(cell.ValueB, coreSize);
}

std::string TloadFileWriter::HeaderText(const std::string& text) {
  std::string line;
  // The cast keeps bytes above 0x7F, negative where char is signed, from being taken for control
  // characters and blanked.
  for (char c : text) line += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
  const size_t begin = line.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  line = line.substr(begin, line.find_last_not_of(' ') - begin + 1);
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    out += line[i];
    // The hyphen follows the first letter, so "Restart" becomes "Res-tart". The scan reads `line`
    // and writes `out`, so an inserted hyphen never shifts the positions still to be tested.
    if (StartsWithStartMarker(line, i)) out += '-';
  }
  return out;
}

std::string AssembleRedcodeToLoadText(const std::string& source, const std::string& fileName,
                                      const TredcodeAssemblerOptions& options,
                                      std::vector<std::string>* warnings) {
  TredcodeAssembler assembler(options, fileName);
  // A source that fails throws here, before any warning is appended, so the caller's list is
  // unchanged in that case.
  const TassembledWarrior warrior = assembler.Assemble(source);
  if (warnings != nullptr)
    warnings->insert(warnings->end(), warrior.Warnings.begin(), warrior.Warnings.end());
  return TloadFileWriter::Format(warrior, options.CoreSize);
}
