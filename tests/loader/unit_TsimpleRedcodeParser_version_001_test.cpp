/*
 * Checks how a line of load-file text becomes a Tinstruction cell, and how a whole file becomes a
 * warrior's code and start offset. Many cases are rows of input and expected output, with
 * SCOPED_TRACE naming the row that fails. Numbers are folded in two steps that the tests keep
 * apart: ParseInstruction folds once and may leave a negative value, while LoadWarrior ends with a
 * pass that brings the rest into 0 .. 7999. The fixture gives a test its own directory and one
 * Warrior that lives through all loads of that test, so tests preset it with values that a load
 * has to overwrite.
 */
#include "loader/unit_TsimpleRedcodeParser_version_001.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/unit_Exception_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "system/unit_TFileAccess_version_001.h"

// Failure messages show cells as Redcode text (found by gtest through ADL).
static void PrintTo(const Tinstruction& cell, std::ostream* out) {
  // The opcode sits in the upper five bits and the modifier in the lower three, so damaged bytes
  // can hold numbers past the name tables. Those print as numbers: 0xFF gives "op31" and ".mod7".
  const int op = cell.OpcodeByte >> 3;
  const int mod = cell.OpcodeByte & 7;
  if (op < kOpcodeCount) *out << OpcodeNames[op]; else *out << "op" << op;
  if (mod < kModifierCount) *out << ModifierNames[mod]; else *out << ".mod" << mod << ' ';
  *out << AddressingSymbols[static_cast<int>(cell.AddressingA())] << cell.ValueA << ", "
       << AddressingSymbols[static_cast<int>(cell.AddressingB())] << cell.ValueB;
  // The two modes fill the low six bits. Anything in the top two would not show in the symbols,
  // yet makes two cells unequal, so it is printed separately.
  if (cell.Modes & 0xC0) *out << " [modes byte " << static_cast<int>(cell.Modes) << "]";
}

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;
namespace fs = std::filesystem;

// The folded numbers in the expected cells, such as 7999 for -1, depend on this size.
constexpr int32_t kCoreSize = 8000;

// Takes its arguments in the order of Redcode text, while Tinstruction holds both values first,
// then the modes byte, then the opcode byte.
Tinstruction Cell(TOpcode op, TModifier mod, TAddressingMode modeA, int16_t valueA, TAddressingMode modeB,
                  int16_t valueB) {
  return Tinstruction{valueA, valueB, ModesByte(modeA, modeB), OpByte(op, mod)};
}

// A cell whose every bit is set, so that any field the parser forgets shows.
constexpr Tinstruction kGarbageCell{-1, -1, 0xFF, 0xFF};

// The message of the Exception that `parse` raises, or "" when it raises none.
template <typename Parse>
std::string MessageOf(Parse parse) {
  // Only Exception is turned into text. An error of an unrelated type passes through and makes
  // gtest fail the test, so a wrong error type cannot look like a wrong message.
  try {
    parse();
  } catch (const Exception& error) {
    return error.what();
  }
  return "";
}

// ---------------------------------------------------------------------------
// ParseInstruction, one line at a time.

struct AcceptedLine {
  const char* Line;
  Tinstruction Expected;  // numbers after the first fold only
};

// The expected numbers follow one rule: a negative number gets the core size added once, then the
// remainder by the core size is taken. So -1 gives 7999, -8001 gives -1, -16000 gives -8000 and
// then 0, and -2147483648 gives -3648. The remainder keeps its sign in C++, which is why negative
// results are correct here.
TEST(ParseInstruction, AcceptedLinesFillEveryField) {
  const AcceptedLine rows[] = {
      {"MOV.I $0, $1", Cell(MOV, I, Dollar, 0, Dollar, 1)},
      {"mov.i $0, $1", Cell(MOV, I, Dollar, 0, Dollar, 1)},
      {"MOV.I $0,$1", Cell(MOV, I, Dollar, 0, Dollar, 1)},
      {"\t MOV.I \t $0 \t,\t $1 \t", Cell(MOV, I, Dollar, 0, Dollar, 1)},
      {"START   ADD.AB  #4, $-1", Cell(ADD, AB, Number, 4, Dollar, 7999)},
      {"CMP.I $1, $2", Cell(SEQ, I, Dollar, 1, Dollar, 2)},
      {"SEQ.I $1, $2", Cell(SEQ, I, Dollar, 1, Dollar, 2)},
      // The label holds "DAT", the first opcode name of the table.
      {"DATA    JMP.B $-1, $0", Cell(DAT, B, Dollar, 7999, Dollar, 0)},
      {"MOV.AB #1, $2", Cell(MOV, AB, Number, 1, Dollar, 2)},
      {"MOV.BA #1, $2", Cell(MOV, BA, Number, 1, Dollar, 2)},
      // ".A " is found first, but ".AB" anywhere in the line wins.
      {"X.AB    MOV.A #1, $2", Cell(MOV, AB, Number, 1, Dollar, 2)},
      // "$" comes before "*" in the table, whatever the positions.
      {"MOV.I *$1, $0", Cell(MOV, I, Dollar, 1, Dollar, 0)},
      {"DAT.F @1, <2", Cell(DAT, F, At, 1, Smaller, 2)},
      {"DAT.F >1, *2", Cell(DAT, F, Greater, 1, Asterix, 2)},
      {"DAT.F {1, }2", Cell(DAT, F, Open, 1, Close, 2)},
      // Folding: 8001 -> 1, -1 -> 7999, -8001 stays -1 until the final pass.
      {"DAT.F #8001, $-1", Cell(DAT, F, Number, 1, Dollar, 7999)},
      {"DAT.F @-8001, $-16000", Cell(DAT, F, At, -1, Dollar, 0)},
      {"DAT.F #+7, #-0", Cell(DAT, F, Number, 7, Number, 0)},
      {"DAT.F #2147483647, #-2147483648", Cell(DAT, F, Number, 3647, Number, -3648)},
      {"DAT.F #0000000000012, #-00", Cell(DAT, F, Number, 12, Number, 0)},
      // Hexadecimal after "$", "x", "X", "0x", "0X", as 32-bit patterns.
      {"DAT.F #$FFFFFFFF, #$80000000", Cell(DAT, F, Number, 7999, Number, -3648)},
      {"DAT.F #0x1f, #0X1F", Cell(DAT, F, Number, 31, Number, 31)},
      {"DAT.F #x10, #X10", Cell(DAT, F, Number, 16, Number, 16)},
      {"DAT.F #-$10, #+0x10", Cell(DAT, F, Number, 7984, Number, 16)},
      {"DAT.F $$10, $0", Cell(DAT, F, Dollar, 16, Dollar, 0)},
      // Bytes outside ASCII in a label are only text.
      {"\xC3\xA9t\xFF\x01 NOP.X #1, #2", Cell(NOP, X, Number, 1, Number, 2)},
  };
  for (const AcceptedLine& row : rows) {
    SCOPED_TRACE(row.Line);
    // Starting from all bits set makes a field that was not written differ from the expected cell;
    // a zeroed cell would hide it behind DAT, Number and 0.
    Tinstruction cell = kGarbageCell;
    ParseInstruction(row.Line, cell, kCoreSize);
    EXPECT_EQ(cell, row.Expected);
  }
}

TEST(ParseInstruction, EveryOpcodeAndModifierName) {
  // The names are spelled out here instead of being taken from the parser's tables, so a
  // misspelled table entry fails. Their order has to be that of TOpcode, because the index is cast
  // to it; "CMP" stands at the place of SEQ.
  const char* const opcodeTexts[kOpcodeCount] = {"DAT", "MOV", "ADD", "SUB", "MUL", "DIV", "MOD", "JMP", "JMZ",
                                                 "JMN", "DJN", "SPL", "SLT", "CMP", "SNE", "NOP", "LDP", "STP"};
  const char* const modifierTexts[kModifierCount] = {"A", "B", "AB", "BA", "F", "X", "I"};
  for (int op = 0; op < kOpcodeCount; ++op) {
    for (int mod = 0; mod < kModifierCount; ++mod) {
      // The line for op 1 and mod 2 is "MOV.AB }3, {4". The two modes and the two values differ,
      // so swapped operands are noticed.
      const std::string line = std::string(opcodeTexts[op]) + "." + modifierTexts[mod] + " }3, {4";
      SCOPED_TRACE(line);
      Tinstruction cell = kGarbageCell;
      ParseInstruction(line, cell, kCoreSize);
      EXPECT_EQ(cell, Cell(static_cast<TOpcode>(op), static_cast<TModifier>(mod), Close, 3, Open, 4));
    }
  }
}

struct RejectedLine {
  const char* Line;
  const char* Message;
};

// A line with several faults reports the first step that fails: "MOV 0, 1" lacks both a modifier
// and addressing symbols, and raises the modifier message. The modifier needs a space right after
// it, so a tab or the end of the line there counts as no modifier.
TEST(ParseInstruction, RejectedLinesRaiseTheirStepMessage) {
  const RejectedLine rows[] = {
      // Common Redcode that the load-file format does not carry.
      {"MOV 0, 1", "Failed to find modifier"},
      {"MOV.I\t$0, $1", "Failed to find modifier"},
      {"MOV.I", "Failed to find modifier"},
      {"JMP.B $-1", "Failed to find comma"},
      {"MOV.I 0, $1", "Failed to find addressing A"},
      {"MOV.I $0, 1", "Failed to find addressing B"},
      {"MOV.I $0, $1 ; imp", "Failed to read value B"},
      {"JMP.B $loop, $0", "Failed to read value A"},
      {"ORG START", "Failed to find instruction"},
      {"END", "Failed to find instruction"},
      {"", "Failed to find instruction"},
      {"  ;comment", "Failed to find instruction"},
      {"\x80\xFF\x01\x7F", "Failed to find instruction"},
      // The B part is everything after the first comma.
      {"DAT.F #0, #0 , #0", "Failed to read value B"},
      // Numbers that are not plain 32-bit integers.
      {"DAT.F #12x, #0", "Failed to read value A"},
      {"DAT.F #, #0", "Failed to read value A"},
      {"DAT.F #-, #0", "Failed to read value A"},
      {"DAT.F #+-1, #0", "Failed to read value A"},
      {"DAT.F #- 1, #0", "Failed to read value A"},
      {"DAT.F #1 2, #0", "Failed to read value A"},
      {"DAT.F #0x, #0", "Failed to read value A"},
      {"DAT.F #$, #0", "Failed to read value A"},
      {"DAT.F #$-1, #0", "Failed to read value A"},
      {"DAT.F #$123456789, #0", "Failed to read value A"},
      {"DAT.F #$FG, #0", "Failed to read value A"},
      {"DAT.F #2147483648, #0", "Failed to read value A"},
      {"DAT.F #-2147483649, #0", "Failed to read value A"},
      {"DAT.F #99999999999999999999999999, #0", "Failed to read value A"},
      {"DAT.F #0, #12x", "Failed to read value B"},
      {"DAT.F #0, #", "Failed to read value B"},
      {"DAT.F #0, #2147483648", "Failed to read value B"},
  };
  for (const RejectedLine& row : rows) {
    SCOPED_TRACE(row.Line);
    Tinstruction cell = kGarbageCell;
    EXPECT_EQ(MessageOf([&] { ParseInstruction(row.Line, cell, kCoreSize); }), row.Message);
  }
}

TEST(ParseInstruction, LongLinesEndInACellOrAnError) {
  // About a million characters, with no opcode name in them. The first call has to find the
  // instruction behind them, the second has to give up with the usual message.
  const std::string padding(1 << 20, 'Q');
  Tinstruction cell = kGarbageCell;
  ParseInstruction(padding + " SPL.B $1, $2", cell, kCoreSize);
  EXPECT_EQ(cell, Cell(SPL, B, Dollar, 1, Dollar, 2));
  EXPECT_EQ(MessageOf([&] { ParseInstruction(padding, cell, kCoreSize); }),
            "Failed to find instruction");
  EXPECT_EQ(MessageOf([&] {
              // A million digits must end as an unreadable value and not as a number that wrapped
              // around.
              ParseInstruction("DAT.F #" + std::string(1 << 20, '7') + ", #0", cell, kCoreSize);
            }),
            "Failed to read value A");
}

// A number cannot be folded into a core without cells. This is an error of the caller and not of
// the line, so it comes as std::invalid_argument instead of an Exception with a step message.
TEST(ParseInstruction, RefusesACoreSizeBelowOne) {
  Tinstruction cell;
  EXPECT_THROW(ParseInstruction("DAT.F #0, #0", cell, 0), std::invalid_argument);
}

TEST(NormaliseInstructions, BringsDamagedCellsIntoRange) {
  TSimulatorWarrior warrior;
  // Opcode and modifier wrap by their counts: 0xFF holds 31 and 7, which become 31 - 18 = 13 (SEQ)
  // and 7 - 7 = 0 (A). Opcode 18 in the third cell becomes 0 (DAT), while its modifier 6 (I) is in
  // range and stays. The bits above the two modes are cleared, so 0x40 turns into Number for both.
  warrior.Instructions = {kGarbageCell, Tinstruction{8001, 8000, ModesByte(Close, Open), OpByte(STP, I)},
                          Tinstruction{5, 6, 0x40, static_cast<uint8_t>((18 << 3) | 6)}};
  NormaliseInstructions(warrior, kCoreSize);
  EXPECT_EQ(warrior.Instructions,
            (TinstructionArray{Tinstruction{7999, 7999, ModesByte(Close, Close), OpByte(SEQ, A)},
                               Cell(STP, I, Close, 1, Open, 0), Cell(DAT, I, Number, 5, Number, 6)}));
}

TEST(ParserTables, MatchTheCellTablesExceptCmp) {
  for (int op = 0; op < kOpcodeCount; ++op) {
    // SEQ is the one opcode whose text differs between the tables, so it is skipped here and
    // checked after the loop.
    if (op == static_cast<int>(SEQ)) continue;
    EXPECT_STREQ(ParserOpcodeNames[op], OpcodeNames[op]);
  }
  EXPECT_STREQ(ParserOpcodeNames[static_cast<int>(SEQ)], "CMP");
  for (int mod = 0; mod < kModifierCount; ++mod) EXPECT_STREQ(ParserModifierNames[mod], ModifierNames[mod]);
  for (int mode = 0; mode < kAddressingModeCount; ++mode) {
    EXPECT_STREQ(ParserAddressingSymbols[mode], AddressingSymbols[mode]);
    // Every addressing name has to be exactly seven characters long; "Asterix", checked below,
    // fills that width by itself.
    EXPECT_EQ(std::string(AddressingNames[mode]).size(), 7u);
  }
  EXPECT_STREQ(AddressingNames[static_cast<int>(Asterix)], "Asterix");
}

// ---------------------------------------------------------------------------
// LoadWarrior on files in a temporary directory of each test.

class LoadWarriorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name is part of the path, so different tests of this fixture can run at the same
    // time in separate processes without sharing files.
    Directory = fs::path(::testing::TempDir()) / (std::string("velderan_parser_") + info->name());
    // A run that was aborted never reached TearDown; its files are removed so that they cannot
    // affect this one.
    fs::remove_all(Directory);
    fs::create_directories(Directory);
  }
  void TearDown() override { fs::remove_all(Directory); }

  // Writes `bytes` unchanged into a file of the test directory.
  fs::path WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path path = Directory / name;
    // The stream is closed when this function returns, which writes out what it still buffers.
    // Load relies on this, because LoadWarrior opens the file straight afterwards.
    std::ofstream stream = CreateFileForWriting(path);
    stream << bytes;
    return path;
  }
  // Writes `lines`, each ended by `lineEnd`, and loads the file.
  void Load(const std::vector<std::string>& lines, const std::string& lineEnd = "\n") {
    // The last line gets a line end too; a file without one has to be written with WriteFile
    // directly. Repeated calls in a test reuse the same file name.
    std::string bytes;
    for (const std::string& line : lines) bytes += line + lineEnd;
    LoadWarrior(WriteFile("warrior.load", bytes), Warrior, kCoreSize);
  }

  fs::path Directory;
  // Not reset between loads of one test, but new for each test, since gtest builds a fixture
  // object per test.
  TSimulatorWarrior Warrior;
};

// Three header lines put the first instruction at line index 3. START stands at index 4, which
// gives the start offset 4 - 3 = 1.
const std::vector<std::string> kExampleFile = {
    ";redcode", ";name Example", ";author Example",     "        DAT.F   #0, #0",
    "START   ADD.AB  #4, $-1", "        MOV.I   $2, @-2", "        JMP.A   $-2, #0",
};
// The same code after folding: -1 has become 7999 and -2 has become 7998.
const TinstructionArray kExampleCode = {
    Cell(DAT, F, Number, 0, Number, 0),
    Cell(ADD, AB, Number, 4, Dollar, 7999),
    Cell(MOV, I, Dollar, 2, At, 7998),
    Cell(JMP, A, Dollar, 7998, Number, 0),
};

TEST_F(LoadWarriorTest, LoadsTheExampleFileWithEveryLineEnd) {
  struct Ending {
    const char* Name;
    std::string Bytes;
  };
  const Ending endings[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.Name);
    Warrior.Instructions.clear();
    // No load in this test gives 42, so finding 1 afterwards proves that the load wrote the
    // offset.
    Warrior.StartOffset = 42;
    Load(kExampleFile, ending.Bytes);
    EXPECT_EQ(Warrior.Instructions, kExampleCode);
    EXPECT_EQ(Warrior.StartOffset, 1);
  }
  // Mixed line ends and no break after the last line.
  const fs::path mixed =
      WriteFile("mixed.load", ";redcode\r;name Example\r\n;author Example\n        DAT.F   #0, #0\r\n"
                              "START   ADD.AB  #4, $-1\r        MOV.I   $2, @-2\n        JMP.A   $-2, #0");
  LoadWarrior(mixed, Warrior, kCoreSize);
  EXPECT_EQ(Warrior.Instructions, kExampleCode);
  EXPECT_EQ(Warrior.StartOffset, 1);
}

// Follows numbers through both folds. -12345 becomes -4345 when its line is parsed and 3655 in the
// final pass. $FFFF0000 is -65536, which becomes -57536, then the remainder -1536, and finally
// 6464.
TEST_F(LoadWarriorTest, FinalPassFoldsNumbersBelowMinusCoreSize) {
  Load({";", ";", ";", "DAT.F @-8001, $-16001", "DAT.F #-12345, #$FFFF0000"});
  EXPECT_EQ(Warrior.Instructions,
            (TinstructionArray{Cell(DAT, F, At, 7999, Dollar, 7999), Cell(DAT, F, Number, 3655, Number, 6464)}));
}

TEST_F(LoadWarriorTest, CodeGrowsPastOneHundredCellsAndIsCut) {
  std::vector<std::string> lines = {";redcode", ";name Long", ";author Velderan team"};
  // The A value carries the index of the line, so a cell that is lost, doubled or moved while the
  // code grows shows at its position.
  for (int i = 0; i < 150; ++i) lines.push_back("NOP.F $" + std::to_string(i) + ", #0");
  Load(lines);
  // An assertion that ends the test, because the loop below indexes 150 cells and must not run on
  // shorter code.
  ASSERT_EQ(Warrior.Instructions.size(), 150u);
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(Warrior.Instructions[i], Cell(NOP, F, Dollar, static_cast<int16_t>(i), Number, 0)) << i;
  }
}

TEST_F(LoadWarriorTest, CommentsOnlyOrNothingGiveNoCode) {
  // Cells left from an earlier load must not survive a file that holds no instructions.
  Warrior.Instructions.assign(5, kDefaultInstruction);
  Load({";redcode", ";name Empty", ";author Velderan team"});
  EXPECT_TRUE(Warrior.Instructions.empty());
  EXPECT_EQ(Warrior.StartOffset, 0);

  LoadWarrior(WriteFile("empty.load", ""), Warrior, kCoreSize);
  EXPECT_TRUE(Warrior.Instructions.empty());
}

// The subtraction is fixed at three, however many header lines there are, so a marker in the
// header gives a negative offset. The search ignores case, looks into comments and takes the first
// hit: "Restart" at index 1 gives -2 although a real START follows at index 3. The result is not
// limited to the code either: index 7 gives 4 with a single cell loaded.
TEST_F(LoadWarriorTest, StartOffsetIsTheMarkerLineIndexMinusThree) {
  struct Row {
    const char* Label;
    std::vector<std::string> Lines;
    int32_t Expected;
  };
  const std::string dat = "DAT.F #0, #0";
  const Row rows[] = {
      {"no marker", {";a", ";b", ";c", dat, dat}, 0},
      {"marker on instruction 1", {";a", ";b", ";c", dat, "START " + dat, dat}, 1},
      {"lower case marker", {";a", ";b", ";c", dat, dat, "start " + dat}, 2},
      {"marker on the first line", {";START", ";b", ";c", dat}, -3},
      {"header comment first", {";redcode", ";name Restart", ";c", "START " + dat}, -2},
      {"first of two markers", {";a", ";b", ";c", "START " + dat, "START " + dat}, 0},
      {"marker past the code", {";a", ";b", ";c", dat, ";", ";", ";", ";START"}, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    Warrior.StartOffset = 42;
    Load(row.Lines);
    EXPECT_EQ(Warrior.StartOffset, row.Expected);
  }
}

// A failed load leaves the warrior half changed: cells before the bad line are already stored,
// while the start offset keeps its old value. A caller that catches the error must not run such a
// warrior.
TEST_F(LoadWarriorTest, BadLineStopsTheLoadAndLeavesTheCodeUncut) {
  Warrior.StartOffset = 42;
  EXPECT_EQ(MessageOf([&] { Load({";redcode", ";name Bad", ";author x", "START MOV.I $0, $1", "MOV.I $0 $1"}); }),
            "Failed to find comma");
  // While loading, the code has a working length of 100 cells; the cut to the real length comes
  // after the last line, which this load never reaches.
  ASSERT_EQ(Warrior.Instructions.size(), 100u);
  EXPECT_EQ(Warrior.Instructions[0], Cell(MOV, I, Dollar, 0, Dollar, 1));
  EXPECT_EQ(Warrior.StartOffset, 42);

  // An empty line between instructions is an instruction line.
  EXPECT_EQ(MessageOf([&] { Load({";redcode", "MOV.I $0, $1", "", "MOV.I $0, $1"}); }),
            "Failed to find instruction");
}

TEST_F(LoadWarriorTest, MissingFileRaisesAFileErrorNamingThePath) {
  const fs::path missing = Directory / "no_such_warrior.load";
  try {
    LoadWarrior(missing, Warrior, kCoreSize);
    // Reached only when the load returns normally; without it a silent success would pass the
    // test.
    FAIL() << "no error raised";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find("no_such_warrior.load"), std::string::npos) << error.what();
  }
}

// ---------------------------------------------------------------------------
// The warriors of examples/duel.

TEST(ExampleWarriors, LoadAsWritten) {
  struct Row {
    const char* File;
    TinstructionArray Code;
  };
  // Numbers are given as folded: 7998 is what -2 gives and 7994 is what -6 gives.
  const Row rows[] = {
      {"imp.load", {Cell(MOV, I, Dollar, 0, Dollar, 1)}},
      {"dwarf.load",
       {Cell(ADD, AB, Number, 4, Dollar, 3), Cell(MOV, I, Dollar, 2, At, 2), Cell(JMP, A, Dollar, 7998, Number, 0),
        Cell(DAT, F, Number, 0, Number, 0)}},
      {"replicator.load",
       {Cell(MOV, AB, Number, 9, Dollar, 3), Cell(MOV, F, Dollar, 7, Dollar, 6), Cell(MOV, I, Open, 5, Smaller, 5),
        Cell(DJN, B, Dollar, 7999, Number, 9), Cell(SPL, B, At, 3, Number, 0), Cell(ADD, AB, Number, 1009, Dollar, 3),
        Cell(JMP, A, Dollar, 7994, Number, 0), Cell(DAT, F, Dollar, 2, Dollar, 1011),
        Cell(DAT, F, Dollar, 2, Dollar, 1011)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.File);
    TSimulatorWarrior warrior;
    warrior.StartOffset = 42;
    // The path starts from a directory set at build time, so the test does not depend on the
    // directory it is run from.
    LoadWarrior(fs::path(VELDERAN_SOURCE_DIR) / "examples" / "duel" / row.File, warrior,
                                      kCoreSize);
    EXPECT_EQ(warrior.Instructions, row.Code);
    EXPECT_EQ(warrior.StartOffset, 0);
  }
}

}  // namespace
