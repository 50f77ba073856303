#include "mars/unit_TmarsReport_version_001.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

// A cell's number as the field shows it: above half the core, negative.
int32_t Signed(int16_t number, int32_t coreSize) {
  const int32_t value = static_cast<uint16_t>(number);
  return value > coreSize / 2 ? value - coreSize : value;
}

// One cell in the listings' columns: a label field of seven, the opcode
// with its modifier in six and a blank, each operand as its mode and a
// number right-aligned in six, and five trailing blanks.
std::string CellLine(const std::string& label, const Tinstruction& cell, bool spelledCmp, int32_t coreSize) {
  const char* opcode = spelledCmp ? "CMP" : OpcodeNames[static_cast<int>(cell.Opcode())];
  const std::string name = std::string(opcode) + ModifierNames[static_cast<int>(cell.Modifier())];  // ".B ", ".AB"
  char line[96];
  std::snprintf(line, sizeof line, "%-7s%-6s %s%6d, %s%6d     \n", label.c_str(), name.c_str(),
                AddressingSymbols[static_cast<int>(cell.AddressingA())], Signed(cell.ValueA, coreSize),
                AddressingSymbols[static_cast<int>(cell.AddressingB())], Signed(cell.ValueB, coreSize));
  return line;
}

bool SpelledCmpAt(const TassembledWarrior& warrior, size_t i) {
  return i < warrior.SpelledCmp.size() && warrior.SpelledCmp[i];
}

}  // namespace

void WriteMarsListing(std::ostream& out, const TassembledWarrior& warrior, int32_t coreSize) {
  out << "Program \"" << warrior.Name << "\" (length " << warrior.Instructions.size() << ") by \""
      << warrior.Author << "\"\n\n";
  out << "       ORG      START\n";
  for (size_t i = 0; i < warrior.Instructions.size(); ++i) {
    const bool start = static_cast<int32_t>(i) == warrior.StartOffset;
    out << CellLine(start ? "START" : "", warrior.Instructions[i], SpelledCmpAt(warrior, i), coreSize);
  }
  out << "\n";
}

void WriteMarsAssembly(std::ostream& out, const TassembledWarrior& warrior, int32_t coreSize) {
  char line[64];
  std::snprintf(line, sizeof line, "       ORG    %7d\n", warrior.StartOffset);
  out << line;
  for (size_t i = 0; i < warrior.Instructions.size(); ++i)
    out << CellLine("", warrior.Instructions[i], SpelledCmpAt(warrior, i), coreSize);
  out << "       END\n";
}

void WriteMarsResults(std::ostream& out, const std::vector<std::string>& names, const TmarsTally& tally,
                      const TmarsResultsFormat& format) {
  const int32_t n = tally.Warriors;
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  if (format.SortByScore) {
    std::stable_sort(order.begin(), order.end(), [&](int32_t x, int32_t y) {
      return tally.Scores[static_cast<size_t>(x)] > tally.Scores[static_cast<size_t>(y)];
    });
  }
  for (const int32_t w : order) {
    const int64_t score = tally.Scores[static_cast<size_t>(w)];
    if (format.HillFormat) {
      if (n == 2) {
        // Two warriors: wins and ties.
        out << tally.Outcome(w, 1) << ' ' << tally.Outcome(w, 2) << '\n';
      } else {
        out << score;
        for (int32_t s = 1; s <= n; ++s) out << ' ' << tally.Outcome(w, s);
        out << ' ' << tally.Outcome(w, 0) << '\n';
      }
      continue;
    }
    out << names[static_cast<size_t>(w)] << " scores " << score << '\n';
    if (n > 2) {
      out << "  Results:";
      for (int32_t s = 1; s <= n; ++s) out << ' ' << tally.Outcome(w, s);
      out << ' ' << tally.Outcome(w, 0) << '\n';
    }
  }
  if (n == 2 && !format.HillFormat) {
    const int32_t first = order[0];
    const int32_t second = order[1];
    out << "Results: " << tally.Outcome(first, 1) << ' ' << tally.Outcome(second, 1) << ' ' << tally.Outcome(first, 2)
        << '\n';
  }
}

int32_t MarsChecksum(const std::vector<TassembledWarrior>& warriors) {
  // ORDER: the field's numbering of the opcodes, indexed by TOpcode; SEQ
  // written as CMP takes CMP's.
  static constexpr uint32_t kFieldOpcode[kOpcodeCount] = {
      12,  // DAT
      0,   // MOV
      1,   // ADD
      2,   // SUB
      3,   // MUL
      4,   // DIV
      5,   // MOD
      13,  // JMP
      6,   // JMZ
      7,   // JMN
      8,   // DJN
      11,  // SPL
      10,  // SLT
      14,  // SEQ (CMP is 9)
      15,  // SNE
      16,  // NOP
      17,  // LDP
      18,  // STP
  };
  // ORDER MODE: # $ @ < > as 0 .. 4, * { } as 0x82 .. 0x84.
  static constexpr uint32_t kFieldMode[kAddressingModeCount] = {0, 1, 2, 3, 4, 0x82, 0x83, 0x84};
  uint32_t sum = 0;
  uint32_t counter = 0;
  const auto add = [&](uint32_t field) { sum += field ^ counter++; };
  for (const TassembledWarrior& warrior : warriors) {
    for (size_t i = 0; i < warrior.Instructions.size(); ++i) {
      const Tinstruction& cell = warrior.Instructions[i];
      const uint32_t opcode = SpelledCmpAt(warrior, i) ? 9 : kFieldOpcode[static_cast<int>(cell.Opcode())];
      add(opcode * 8 + static_cast<uint32_t>(cell.Modifier()));
      add(kFieldMode[static_cast<int>(cell.AddressingA())]);
      add(kFieldMode[static_cast<int>(cell.AddressingB())]);
      add(static_cast<uint16_t>(cell.ValueA));
      add(static_cast<uint16_t>(cell.ValueB));
    }
  }
  return static_cast<int32_t>(sum);
}
