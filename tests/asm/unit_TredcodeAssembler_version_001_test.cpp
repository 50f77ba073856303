/*
 * Feeds small Redcode sources to the assembler and checks the cells, start offset, warnings and
 * errors that come back. Sources that must assemble mostly go through a table runner, which prints
 * each cell as short text, so that a row can be read next to its source. Sources that must fail
 * are caught as EAssemblerError, whose faults carry line, column and reason; the last test takes
 * the errors from a list instead. In the expected cells a label stands for its distance from the
 * instruction that uses it, and numbers are folded into the core and printed signed, so in the
 * default core of 8000 the value 7999 appears as -1.
 */
#include "asm/unit_TredcodeAssembler_version_001.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/load_text_reader.h"
#include "asm/unit_EAssemblerError_version_001.h"

namespace {

using asm_test::CellTexts;

// One source and the cells it must give (printed as by CellText).
struct TcellCase {
  const char* Label;
  const char* Source;
  std::vector<std::string> Cells;
  // Rows that leave this out still check that the warrior starts at its first instruction.
  int32_t StartOffset = 0;
};

// Each call makes a new assembler, so labels and variables of one source cannot reach the next.
// The name "test.red" is the prefix expected in messages. Errors are passed on to the caller as
// EAssemblerError.
TassembledWarrior AssembleText(const std::string& source, const TredcodeAssemblerOptions& options = {}) {
  TredcodeAssembler assembler(options, "test.red");
  return assembler.Assemble(source);
}

// Checks cells and start offset of each row but not its warnings, so rows may leave out the
// ;assert line. An error is caught inside the loop and recorded as a failure of that row, and the
// remaining rows still run.
void RunCellCases(const std::vector<TcellCase>& cases, const TredcodeAssemblerOptions& options = {}) {
  for (const TcellCase& row : cases) {
    SCOPED_TRACE(row.Label);
    try {
      const TassembledWarrior warrior = AssembleText(row.Source, options);
      // The core size must be the one used for assembly, as it decides which numbers print as
      // negative: 99 is -1 in a core of 100 but 99 in one of 8000.
      EXPECT_EQ(CellTexts(warrior.Instructions, options.CoreSize), row.Cells);
      EXPECT_EQ(warrior.StartOffset, row.StartOffset);
    } catch (const EAssemblerError& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

// A label alone on its line belongs to the next instruction, even across a blank line: "lonely"
// marks cell 1, so it reads as 0 there, while "a" on cell 0 reads as -1. In the folding row -16001
// becomes -1 after adding 16000, 4000 is still positive, and 4001 is already -3999.
TEST(TredcodeAssembler, LabelsCommentsAndOperandShapes) {
  RunCellCases({
      {"label with and without colon, backward and forward",
       "top: mov bomb, top\n"
       "next add #4, bomb\n"
       "bomb dat #0\n",
       {"MOV.I $2, $0", "ADD.AB #4, $1", "DAT.F #0, #0"}},
      {"several labels on one line and a label alone on its line",
       "a b: c jmp c\n"
       "lonely\n"
       "\n"
       "  dat a, lonely\n",
       {"JMP.B $0, $0", "DAT.F $-1, $0"}},
      {"comments everywhere",
       "; a comment line\n"
       "    ; an indented one\n"
       "loop jmp loop ; after an instruction\n",
       {"JMP.B $0, $0"}},
      {"missing modes are direct, a missing B operand is $0",
       "jmp 2\nspl -1\nmov 1, 2\n",
       {"JMP.B $2, $0", "SPL.B $-1, $0", "MOV.I $1, $2"}},
      {"DAT with one operand puts it in B behind #0", "dat 5\ndat <3\n", {"DAT.F #0, $5", "DAT.F #0, <3"}},
      {"all eight modes",
       "mov #1, $2\nmov @3, <4\nmov >5, *6\nmov {7, }8\n",
       {"MOV.AB #1, $2", "MOV.I @3, <4", "MOV.I >5, *6", "MOV.I {7, }8"}},
      {"letter case of opcodes and modifiers does not matter",
       "MoV.Ab #1, 2\nADD.x 1, 2\n",
       {"MOV.AB #1, $2", "ADD.X $1, $2"}},
      {"numbers fold into the core and print signed",
       "dat #-1, #8001\ndat #4000, #4001\ndat #-16001, #24000\n",
       {"DAT.F #-1, #1", "DAT.F #4000, #-3999", "DAT.F #-1, #0"}},
  });
}

// The first row has 20 source lines but 19 cells, because PIN makes none, and CMP and SEQ give the
// same cell. An omitted modifier depends on the opcode and on which operands are immediate. When
// both are, A decides, so mov #1, #2 becomes MOV.AB; a modifier that is written out stays, as in
// mov.i #1, 2.
TEST(TredcodeAssembler, EveryOpcodeWithItsDefaultModifier) {
  RunCellCases({
      {"opcodes in table order, CMP as SEQ, PIN ignored",
       "pin 12\n"
       "dat 1, 2\nmov 1, 2\nadd 1, 2\nsub 1, 2\nmul 1, 2\ndiv 1, 2\nmod 1, 2\n"
       "jmp 1, 2\njmz 1, 2\njmn 1, 2\ndjn 1, 2\nspl 1, 2\nslt 1, 2\ncmp 1, 2\n"
       "seq 1, 2\nsne 1, 2\nnop 1, 2\nldp 1, 2\nstp 1, 2\n",
       {"DAT.F $1, $2", "MOV.I $1, $2", "ADD.F $1, $2", "SUB.F $1, $2", "MUL.F $1, $2", "DIV.F $1, $2",
        "MOD.F $1, $2", "JMP.B $1, $2", "JMZ.B $1, $2", "JMN.B $1, $2", "DJN.B $1, $2", "SPL.B $1, $2",
        "SLT.B $1, $2", "SEQ.I $1, $2", "SEQ.I $1, $2", "SNE.I $1, $2", "NOP.F $1, $2", "LDP.B $1, $2",
        "STP.B $1, $2"}},
      {"immediate A gives .AB except for DAT, NOP and jumps",
       "dat #1, 2\nmov #1, 2\nadd #1, 2\nslt #1, 2\nsne #1, 2\nldp #1, 2\nnop #1, 2\njmz #1, 2\n",
       {"DAT.F #1, $2", "MOV.AB #1, $2", "ADD.AB #1, $2", "SLT.AB #1, $2", "SNE.AB #1, $2", "LDP.AB #1, $2",
        "NOP.F #1, $2", "JMZ.B #1, $2"}},
      {"immediate B alone gives .B for MOV, arithmetic and compares, not for SLT family",
       "mov 1, #2\nmul 1, #2\nseq 1, #2\nslt 1, #2\nstp 1, #2\ndjn 1, #2\n",
       {"MOV.B $1, #2", "MUL.B $1, #2", "SEQ.B $1, #2", "SLT.B $1, #2", "STP.B $1, #2", "DJN.B $1, #2"}},
      {"both immediate: A decides", "mov #1, #2\nsub #1, #2\n", {"MOV.AB #1, #2", "SUB.AB #1, #2"}},
      {"explicit modifiers are kept",
       "mov.a 1, 2\nmov.b 1, 2\nmov.ab 1, 2\nmov.ba 1, 2\nmov.f 1, 2\nmov.x 1, 2\nmov.i #1, 2\n",
       {"MOV.A $1, $2", "MOV.B $1, $2", "MOV.AB $1, $2", "MOV.BA $1, $2", "MOV.F $1, $2", "MOV.X $1, $2",
        "MOV.I #1, $2"}},
  });
}

// By the hills' grouping 1700-(80+15)*4-1 is 1700-(380-1) = 1321. The second operand,
// 254-889*21+1, is 254-(18669+1) = -18416, which folds to -2416. Chains of one level still group
// from the left: 10-4-3 is 3. In the label row b-a is 1 in the first cell, and in the second a+b
// is -1+0, since both labels are measured from the cell that uses them.
TEST(TredcodeAssembler, Expressions) {
  RunCellCases({
      {"precedence and parentheses",
       "dat 2+3*4, (2+3)*4\ndat 10-4-3, 100/10/5\ndat -2*-3, +7\n",
       {"DAT.F $14, $20", "DAT.F $3, $2", "DAT.F $6, $7"}},
      {"a-b*c-d groups as the hills do", "dat 1700-(80+15)*4-1, 254-889*21+1\n", {"DAT.F $1321, $-2416"}},
      {"division and remainder truncate toward zero",
       "dat -7/2, -7%2\ndat 7%-2, 7/-2\n",
       {"DAT.F $-3, $-1", "DAT.F $1, $-3"}},
      {"comparisons and logic give 1 or 0",
       "dat 3<4, 3>4\ndat 4<=4, 5>=6\ndat 2==2, 2!=2\ndat 2&&0, 2||0\ndat !0, !5\n",
       {"DAT.F $1, $0", "DAT.F $1, $0", "DAT.F $1, $0", "DAT.F $0, $1", "DAT.F $1, $0"}},
      {"comparison binds tighter than logic, looser than arithmetic",
       "dat 1+1==2 && 3>2, 0||1==2\n",
       {"DAT.F $1, $0"}},
      {"labels are relative to the instruction that uses them",
       "a dat b-a, b\nb dat a, a+b\n",
       {"DAT.F $1, $1", "DAT.F $-1, $-1"}},
  });
}

// The same two expressions as in the hills' table now give 1700-380-1 = 1319 and 254-18669+1 =
// -18414, folded to -2414. Only the mixed levels change; the second row gives 4 and 26 under
// either grouping.
TEST(TredcodeAssembler, CPrecedenceGroupsAsC) {
  TredcodeAssemblerOptions options;
  options.CPrecedence = true;
  RunCellCases({{"a-b*c-d groups as C does", "dat 1700-(80+15)*4-1, 254-889*21+1\n", {"DAT.F $1319, $-2414"}},
                {"chains of one level are the same", "dat 10-3-2-1, 2*3+4*5\n", {"DAT.F $4, $26"}}},
               options);
}

// An expression whose value depends on the grouping is named with its line
// and both values, whichever grouping is used; one that does not is not.
TEST(TredcodeAssembler, WarnsWhenTheGroupingsDiffer) {
  const std::string source =
      ";assert 1\n"
      "step equ 2*3\n"
      "dat 10-step-1, 10-3-2\n"
      "dat 2*3+4, (a=10-2*3-1)*0\n"
      "i for 2\n"
      "dat 10-2*3-1\n"
      "rof\n"
      "dat 4/(2-1*1-1)\n";
  const TassembledWarrior hills = AssembleText(source);
  EXPECT_EQ(CellTexts(hills.Instructions),
            (std::vector<std::string>{"DAT.F $5, $5", "DAT.F $10, $0", "DAT.F #0, $5", "DAT.F #0, $5",
                                      "DAT.F #0, $2"}));
  EXPECT_EQ(hills.Warnings,
            (std::vector<std::string>{
                "test.red:3: warning: \"10-2*3-1\" is 5 as the hills group operators, 3 in C's grouping "
                "(--c-precedence); 5 is used",
                "test.red:4: warning: \"(a=10-2*3-1)*0\" sets a to 5 as the hills group operators, 3 in C's "
                "grouping (--c-precedence); 5 is used",
                "test.red:6: warning: \"10-2*3-1\" is 5 as the hills group operators, 3 in C's grouping "
                "(--c-precedence); 5 is used",
                "test.red:8: warning: \"4/(2-1*1-1)\" is 2 as the hills group operators, division by zero in "
                "C's grouping (--c-precedence); 2 is used"}));

  // With C's grouping chosen the same two values are reported, and only the closing words change,
  // to say that 3 is used.
  TredcodeAssemblerOptions options;
  options.CPrecedence = true;
  const TassembledWarrior c = AssembleText(";assert 1\nx dat 10-2*3-1, 7\n", options);
  EXPECT_EQ(CellTexts(c.Instructions), std::vector<std::string>{"DAT.F $3, $7"});
  EXPECT_EQ(c.Warnings, std::vector<std::string>{"test.red:2: warning: \"10-2*3-1\" is 5 as the hills group "
                                                 "operators, 3 in C's grouping (--c-precedence); 3 is used"});
}

TEST(TredcodeAssembler, WarningsStopAtAHundred) {
  TredcodeAssemblerOptions options;
  // The default limit of 100 instructions would refuse the 150 made by the loop.
  options.MaxLength = 200;
  const TassembledWarrior warrior = AssembleText(";assert 1\ni for 150\ndat i-2*3-1\nrof\n", options);
  // The values differ in every round, -4 against -6 in the first, so no warning repeats another.
  // Of the 150, 100 are kept and one closing line is added, hence 101.
  ASSERT_EQ(warrior.Warnings.size(), 101u);
  EXPECT_EQ(warrior.Warnings.back(), "test.red: warning: more warnings are not shown");
}

// An assignment takes effect for whatever follows it in source order: a=4 gives 5 for a+1, and
// after a=a+10 both a and z, an EQU of a, read 14. A label distance is stored as a plain number:
// first-2 is -3 in cell 1, and a is still -3 in cell 2, where the label itself would have moved by
// one. In the last row x is read without having been assigned and gives 0.
TEST(TredcodeAssembler, VariablesKeepTheirValuesAcrossLines) {
  RunCellCases({
      {"assigned inside expressions, read in source order",
       "dat (a=4), a+1\n"
       "dat (b=a*2)+1, b\n"
       "z equ a\n"
       "dat z+1, (a=a+10)\n"
       "dat a, z\n",
       {"DAT.F $4, $5", "DAT.F $9, $8", "DAT.F $5, $14", "DAT.F $14, $14"}},
      {"an assignment as a whole operand, of a label distance",
       "first dat 0\ncmp a=first-2, b=first\ndat a, b\n",
       {"DAT.F #0, $0", "SEQ.I $-3, $-1", "DAT.F $-3, $-1"}},
      {"a variable in a loop",
       "k for 3\ndat (c=k*10), c+k\nrof\n",
       {"DAT.F $10, $11", "DAT.F $20, $22", "DAT.F $30, $33"}},
      {"a label of one letter keeps its meaning", "a dat a, x\n", {"DAT.F $0, $0"}},
  });
}

// Each option gets its own value, so a mixed-up constant would show. Folding into a core of 100
// alters some: 99 prints as -1, 64 as -36, and 5000 becomes 0. CURLINE is 4 because four
// instructions come before it, and VERSION>0 is a comparison that gives 1.
TEST(TredcodeAssembler, PredefinedConstantsFollowTheOptions) {
  TredcodeAssemblerOptions options;
  options.CoreSize = 100;
  options.MaxProcesses = 64;
  options.MaxCycles = 5000;
  options.MaxLength = 20;
  options.MinDistance = 30;
  options.PSpaceSize = 7;
  options.Warriors = 3;
  options.Rounds = 9;
  RunCellCases({{"every constant",
                 "dat #CORESIZE-1, #MAXPROCESSES\n"
                 "dat #MAXCYCLES, #MAXLENGTH\n"
                 "dat #MINDISTANCE, #PSPACESIZE\n"
                 "dat #WARRIORS, #ROUNDS\n"
                 "dat #CURLINE, #VERSION>0\n",
                 {"DAT.F #-1, #-36", "DAT.F #0, #20", "DAT.F #30, #7", "DAT.F #3, #9", "DAT.F #4, #1"}}},
               options);
}

// Since the text is pasted in, x*3 becomes 1+2*3 = 7, while (x)*3 gives 9. A label inside an EQU
// is measured from the line that uses it: with "there" in cell 2, there-1 is 1 from cell 0 and 0
// from cell 1. An EQU of several lines stands for whole lines, so it may bring in instructions or
// even a FOR block.
TEST(TredcodeAssembler, EquSubstitutesText) {
  RunCellCases({
      {"EQU is text, not a value", "x equ 1+2\ndat x*3, (x)*3\n", {"DAT.F $7, $9"}},
      {"EQU may hold a mode, an opcode or both operands",
       "imm equ #5\nop equ mov.ab\nboth equ 1, 2\nop imm, 0\nadd both\n",
       {"MOV.AB #5, $0", "ADD.F $1, $2"}},
      {"EQU naming a label stays relative to the user",
       "here equ (there-1)\njmp here\njmp here\nthere dat 0\n",
       {"JMP.B $1, $0", "JMP.B $0, $0", "DAT.F #0, $0"}},
      {"EQU of EQU, defined before or after use in operands",
       "a equ b+1\nb equ 10\ndat a, a*2\n",
       {"DAT.F $11, $12"}},
      {"an EQU over several lines expands to several instructions",
       "pair equ mov 0, 1\n     equ jmp -1\nstart pair\ndat 0\n",
       {"MOV.I $0, $1", "JMP.B $-1, $0", "DAT.F #0, $0"}},
      {"a multi-line EQU may carry a FOR block",
       "three equ for 3\n      equ dat 0\n      equ rof\nthree\n",
       {"DAT.F #0, $0", "DAT.F #0, $0", "DAT.F #0, $0"}},
  });
}

// The start is counted from the first instruction, so "end 1+1" means cell 2, not a distance from
// the END line. END also stops the reading: the ;assert 0 behind it would otherwise fail the row.
// A label on END itself is the address just past the last cell, here 1.
TEST(TredcodeAssembler, StartFromOrgAndEnd) {
  RunCellCases({
      {"no start: the first instruction", "dat 0\njmp -1\n", {"DAT.F #0, $0", "JMP.B $-1, $0"}, 0},
      {"ORG label ahead of the code", "org go\ndat 0\ngo jmp -1\n", {"DAT.F #0, $0", "JMP.B $-1, $0"}, 1},
      {"END label", "dat 0\ngo jmp -1\nend go\n", {"DAT.F #0, $0", "JMP.B $-1, $0"}, 1},
      {"END expression",
       "dat 0\ndat 0\ndat 0\nend 1+1\n",
       {"DAT.F #0, $0", "DAT.F #0, $0", "DAT.F #0, $0"},
       2},
      {"everything after END is ignored",
       "go jmp 0\nend go\nthis is not redcode\n;assert 0\n",
       {"JMP.B $0, $0"},
       0},
      {"a label on END marks the end of the code", "a dat b\nb end\n", {"DAT.F #0, $1"}, 0},
  });
}

// Joined with &, a counter is written in two digits, so round 1 makes x01, and 5z becomes 501. In
// the CURLINE row one instruction precedes the FOR, so the count is 2+1 = 3. In the row with w01
// and w02 the EQU is filled in afresh each round: outer 1 picks w01 and gives 10*1+1 = 11 and
// 10*2+1 = 21, outer 2 picks w02 and gives 21 and 41. Labels built in a loop remain: from cell 3,
// t01 is -3.
TEST(TredcodeAssembler, ForRofBlocks) {
  RunCellCases({
      {"counter runs from 1",
       "i for 3\ndat i, i*10\nrof\n",
       {"DAT.F $1, $10", "DAT.F $2, $20", "DAT.F $3, $30"}},
      {"count from an EQU and CURLINE",
       "n equ 2\ndat 0\nfor n+CURLINE\ndat 7\nrof\n",
       {"DAT.F #0, $0", "DAT.F #0, $7", "DAT.F #0, $7", "DAT.F #0, $7"}},
      {"& concatenation builds labels, written in two digits",
       "i for 2\nx&i dat i\nrof\njmp x01, x02\n",
       {"DAT.F #0, $1", "DAT.F #0, $2", "JMP.B $-2, $-1"}},
      {"a counter written onto a number joins its digits",
       "z for 2\ndat 5z\nrof\n",
       {"DAT.F #0, $501", "DAT.F #0, $502"}},
      {"nested blocks, inner counter concatenated after the outer one",
       "i for 2\nj for 2\ndat i, j\nrof\nrof\n",
       {"DAT.F $1, $1", "DAT.F $1, $2", "DAT.F $2, $1", "DAT.F $2, $2"}},
      {"a modifier letter is not the counter", "i for 1\nmov.i i, i\nrof\n", {"MOV.I $1, $1"}},
      {"FOR 0 skips its body, assertions included",
       "for 0\nthis is never read\n;assert 0\nrof\ndat 1\n",
       {"DAT.F #0, $1"}},
      {"labels before the counter label the next instruction",
       "dat here\nhere n for 2\ndat n\nrof\n",
       {"DAT.F #0, $1", "DAT.F #0, $1", "DAT.F #0, $2"}},
      {"a label alone on the line before FOR names the counter",
       "c\n for 3\n dat c, c*10\n rof\nk\n\n for 1\n mov {k, <k*7\n rof\n",
       {"DAT.F $1, $10", "DAT.F $2, $20", "DAT.F $3, $30", "MOV.I {1, <7"}},
      {"an EQU naming the counters is numbered where it is used in the loop",
       "w01 equ 10\nw02 equ 20\nfld equ (w&outer*inner+1)\nplain equ 3\n"
       "outer for 2\ninner for 2\ndat fld, plain\nrof\nrof\n",
       {"DAT.F $11, $3", "DAT.F $21, $3", "DAT.F $21, $3", "DAT.F $41, $3"}},
      {"an EQU of an EQU naming the counter",
       "deep equ i*2\nouter equ deep+1\ni for 2\ndat outer\nrof\n",
       {"DAT.F #0, $3", "DAT.F #0, $5"}},
      {"labels made in a loop are used after it",
       "i for 3\nt&i dat i\nrof\ndat t01, t03-t02\n",
       {"DAT.F #0, $1", "DAT.F #0, $2", "DAT.F #0, $3", "DAT.F $-3, $1"}},
  });
}

// The ;redcode line is recognised in capitals, indented and with words after it. Without that cut
// the mail header would be read as code and fail.
TEST(TredcodeAssembler, TextBeforeTheRedcodeLineAndAfterEndIsIgnored) {
  RunCellCases({{"a mail around the warrior",
                 "From someone@example.org Thu Jun 11 13:28:27 1998\n"
                 "Subject: my warrior: 1, 2\n"
                 "\n"
                 "  ;REDCODE-94 verbose\n"
                 ";assert 1\n"
                 "go mov.i 0, 1\n"
                 " end go\n"
                 "-- \n"
                 "signature, not Redcode\n",
                 {"MOV.I $0, $1"}}});
  try {
    AssembleText("not redcode\n;redcode\njmp nowhere\n");
    FAIL() << "assembled without error";
  } catch (const EAssemblerError& error) {
    EXPECT_EQ(error.LineNumber, 3) << "lines keep their numbers in the file";
  }
}

// An ORG without an operand sets no start, so the label "go" has no effect by its name alone and
// cell 0 starts. In the second source END may then still give the start, with no clash between the
// two.
TEST(TredcodeAssembler, OrgWithoutAStartWarnsAndTheFirstInstructionStarts) {
  const TassembledWarrior warrior = AssembleText(";assert 1\n org\n dat 1, 2\ngo mov.i 0, 1\n");
  EXPECT_EQ(warrior.StartOffset, 0);
  EXPECT_EQ(warrior.Warnings, std::vector<std::string>{"test.red:2: warning: ORG without a start is ignored"});
  EXPECT_EQ(AssembleText(";assert 1\norg\ndat 0\ngo dat 0\nend go\n").StartOffset, 1);
}

// The start named by END is DWARF, cell 1. BOMB is cell 0, so it reads as -1 from the ADD and as
// -2 from the MOV, and the JMP in cell 3 goes back 2.
TEST(TredcodeAssembler, Icws88Source) {
  RunCellCases({{"a dwarf as published in 1988",
                 ";redcode\n"
                 ";name Dwarf\n"
                 "BOMB    DAT             #0\n"
                 "DWARF:  ADD     #4,     BOMB\n"
                 "        MOV     BOMB,   @BOMB\n"
                 "        JMP     DWARF\n"
                 "        END     DWARF\n",
                 {"DAT.F #0, #0", "ADD.AB #4, $-1", "MOV.I $-2, @-2", "JMP.B $-2, $0"},
                 1}});
}

// Blanks around a name are cut and the last ;name line wins. A source without these lines gets
// default names, and only the lack of an ;assert line is worth a warning.
TEST(TredcodeAssembler, HeaderComments) {
  const TassembledWarrior named = AssembleText(
      ";redcode-94\n;name  First  \n;author A. Writer\n;strategy ignored\n;name Second\n;assert 1\ndat 0\n");
  EXPECT_EQ(named.Name, "Second");
  EXPECT_EQ(named.Author, "A. Writer");
  EXPECT_TRUE(named.Warnings.empty());

  const TassembledWarrior anonymous = AssembleText("dat 0\n");
  EXPECT_EQ(anonymous.Name, "Unknown");
  EXPECT_EQ(anonymous.Author, "Anonymous");
  EXPECT_EQ(anonymous.Warnings, std::vector<std::string>{"test.red: warning: no ;assert line"});
}

// The assertion uses len before the line that defines it, so it can be judged only once the labels
// have their addresses. The trailing label z marks address 2, just past the last cell, which makes
// z-a equal to 2. Text after a second ';' is a comment and no part of the condition.
TEST(TredcodeAssembler, AssertionsSeeLabelsEqusAndOptions) {
  TredcodeAssemblerOptions options;
  options.CoreSize = 55440;
  options.MaxLength = 200;
  EXPECT_NO_THROW(
      AssembleText(";assert CORESIZE == 55440 && MAXLENGTH >= 200 ; big hill\n;assert len == 2\n"
                   "a dat 0\ndat 0\nz\nlen equ z-a\n",
                   options));
}

// ORG names cell 1 and END cell 0. The warning is placed at the END line, where the second start
// turns up.
TEST(TredcodeAssembler, WarnsWhenOrgAndEndBothGiveAStart) {
  const TassembledWarrior warrior = AssembleText(";assert 1\norg b\na dat 0\nb dat 0\nend a\n");
  EXPECT_EQ(warrior.StartOffset, 1);
  EXPECT_EQ(warrior.Warnings,
            std::vector<std::string>{"test.red:5: warning: start given by both ORG and END, ORG counts"});
}

// One source that must fail, the line it must name and part of its reason.
struct TerrorCase {
  const char* Source;
  int LineNumber;
  // Part of the text is enough, as the full reason may say more.
  const char* Reason;
};

TEST(TredcodeAssembler, ErrorsNameLineAndConstruct) {
  const TerrorCase cases[] = {
      {"dat 0\nmov 0, nowhere\n", 2, "unknown name 'nowhere'"},
      {"a dat 0\na dat 0\n", 2, "'a' is defined twice"},
      {"x equ 1\nx dat 0\n", 2, "expected an opcode, found '1'"},
      {"5 mov 0, 1\n", 1, "expected an opcode, found '5'"},
      {"mov.q 0, 1\n", 1, "unknown modifier 'q'"},
      {"mov 0, 1, 2\n", 1, "more than two operands"},
      {"mov\n", 1, "missing operand"},
      {"mov 0,\n", 1, "missing operand"},
      {"mov #, 1\n", 1, "missing operand after '#'"},
      {"dat 1/0\n", 1, "division by zero"},
      {"dat 5%(2-2)\n", 1, "division by zero"},
      {"dat (1+2\n", 1, "missing ')'"},
      {"dat 1 2\n", 1, "unexpected '2'"},
      {"dat 1+\n", 1, "missing operand at end of expression"},
      {"for 2\ndat 0\n", 1, "FOR without matching ROF"},
      {"dat 0\nrof\n", 2, "ROF without FOR"},
      {"equ 5\n", 1, "EQU without a name"},
      {"a equ a+1\ndat a\n", 2, "EQU 'a' refers to itself"},
      {"a equ b\nb equ (c)\nc equ a*2\ndat 0, b\n", 4, "EQU 'b' refers to itself"},
      {"a equ dat 0\n  equ a\na\n", 3, "EQU 'a' refers to itself"},
      {"dat a=\n", 1, "missing operand at end of expression"},
      {"dat X=1\n", 1, "unknown name 'X'"},
      {"lbl dat lbl=1\n", 1, "unexpected '='"},
      {"two equ dat 0\n    equ dat 1\nmov two, 1\n", 3, "EQU 'two' of several lines used in an operand"},
      {";assert CORESIZE == 55440\ndat 0\n", 1, "assertion failed"},
      {";assert\ndat 0\n", 1, "empty ;assert"},
      {"dat 0\nend 1\n", 2, "start 1 lies outside the warrior"},
      {"; nothing here\n", 0, "no instructions"},
      {"for 101\ndat 0\nrof\n", 2, "warrior longer than MAXLENGTH (100 instructions)"},
      {"dat 99999999999999999999\n", 1, "number too large"},
      {"dat 0 ? 1\n", 1, "unexpected '?'"},
  };
  for (const TerrorCase& row : cases) {
    SCOPED_TRACE(row.Source);
    try {
      AssembleText(row.Source);
      ADD_FAILURE() << "assembled without error";
    } catch (const EAssemblerError& error) {
      EXPECT_EQ(error.LineNumber, row.LineNumber);
      EXPECT_NE(error.Reason.find(row.Reason), std::string::npos) << error.Reason;
    }
  }
}

TEST(TredcodeAssembler, ErrorMessageQuotesTheSourceLine) {
  try {
    AssembleText("dat 0\n   jmp   nowhere ; gone\n");
    FAIL() << "assembled without error";
  } catch (const EAssemblerError& error) {
    // Column 10 counts the leading blanks: three of them, jmp, then three more. The quoted line
    // loses its indentation but keeps its inner spacing and its comment. The closing count has no
    // line break after it.
    EXPECT_STREQ(error.what(), "test.red:2:10: error: unknown name 'nowhere' in \"jmp   nowhere ; gone\"\ntest.red: 1 error");
  }
}

// The faults of `source`, each as "LINE:COLUMN: REASON"; none when it assembles.
std::vector<std::string> FaultsOf(const std::string& source) {
  try {
    AssembleText(source);
  } catch (const EAssemblerError& error) {
    std::vector<std::string> faults;
    for (const TassemblerFault& fault : error.Faults)
      faults.push_back(std::to_string(fault.LineNumber) + ":" + std::to_string(fault.Column) + ": " + fault.Reason);
    return faults;
  }
  return {};
}

// The two lines with a wrong opcode are refused, yet the labels "loop", "bomb" and "ptr" still
// resolve, so only the real faults are listed. The third is in column 17: eight blanks, then the
// eight characters of "add #4, ".
TEST(TredcodeAssembler, EveryErrorOfASourceIsReportedInOrder) {
  const std::string source =
      ";assert 1\n"
      "loop    mvo.i bomb, @ptr\n"
      "        jmpp loop\n"
      "        add #4, nowhere\n"
      "bomb    dat 0, 0\n"
      "ptr     dat 0, 0\n"
      "        jmp loop\n";
  try {
    AssembleText(source);
    FAIL() << "assembled without error";
  } catch (const EAssemblerError& error) {
    EXPECT_STREQ(error.what(),
                 "test.red:2:9: error: unknown opcode 'mvo' (did you mean MOV?) in \"loop    mvo.i bomb, @ptr\"\n"
                 "test.red:3:9: error: unknown opcode 'jmpp' (did you mean JMP?) in \"jmpp loop\"\n"
                 "test.red:4:17: error: unknown name 'nowhere' in \"add #4, nowhere\"\n"
                 "test.red: 3 errors");
    EXPECT_EQ(error.Total, 3u);
    // For a source with several faults the exception's own line number is that of the first.
    EXPECT_EQ(error.LineNumber, 2);
  }
}

TEST(TredcodeAssembler, AMisspeltOpcodeIsNamedAsSuch) {
  struct Trow {
    const char* Source;
    std::vector<std::string> Faults;
  };
  // Line numbers in the rows count from the row's own first line; the loop below shifts them for
  // the ;assert line put in front.
  const Trow rows[] = {
      {"mvo.i 0, 1\n", {"1:1: unknown opcode 'mvo' (did you mean MOV?)"}},
      {"jmpp 0\n", {"1:1: unknown opcode 'jmpp' (did you mean JMP?)"}},
      {"x: spll #0, 0\n", {"1:4: unknown opcode 'spll' (did you mean SPL?)"}},
      {"start xyzzy #1\n", {"1:7: unknown opcode 'xyzzy'"}},
      {"mvo bomb, 1\nbomb dat 0\n", {"1:1: unknown opcode 'mvo' (did you mean MOV?)"}},
      {"# 1\n", {"1:1: expected an opcode, found '#'"}},
      // The refused line keeps its labels and its place: no error follows from it.
      {"top mvo 0, 1\n jmp top\n dat top\n", {"1:5: unknown opcode 'mvo' (did you mean MOV?)"}},
      // Names alone that are not one edit from an opcode are labels.
      {"start here\n jmp here\n", {}},
      {"dat1 dat2\n jmp dat2\n", {}},
      {"mov.q 0, 1\nmov.x #1, 0\njmp -2\n", {"1:5: unknown modifier 'q'"}},
      // A fault repeated by FOR is given once; MAXLENGTH once for the lot.
      {"for 3\ndat nowhere\nrof\n", {"2:5: unknown name 'nowhere'"}},
      {"jmp nowhere\nfor 102\ndat 0\nrof\n",
       {"1:5: unknown name 'nowhere'", "3:1: warrior longer than MAXLENGTH (100 instructions)"}},
      {"top loop\n jmp loop\n", {}},
      {"for 2\ndat 0\n", {"1:1: FOR without matching ROF"}},
  };
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Source);
    EXPECT_EQ(FaultsOf(std::string(";assert 1\n") + row.Source).size(), row.Faults.size());
    std::vector<std::string> expected;
    for (const std::string& fault : row.Faults) {  // one line down, past the ;assert line
      const size_t colon = fault.find(':');
      // Only the number before the first colon moves: "1:5: unknown name" becomes "2:5: unknown
      // name", and the column stays.
      expected.push_back(std::to_string(std::stoi(fault.substr(0, colon)) + 1) + fault.substr(colon));
    }
    EXPECT_EQ(FaultsOf(std::string(";assert 1\n") + row.Source), expected);
  }
}

TEST(TredcodeAssembler, AHundredErrorsAreKeptAndAllCounted) {
  std::string source = ";assert 1\n";
  for (int i = 0; i < 150; ++i) source += "jmp nowhere" + std::to_string(i) + "\n";
  TredcodeAssemblerOptions options;
  // With the default of 100 the length limit could add a fault of its own to the 150 expected
  // ones.
  options.MaxLength = 200;
  try {
    AssembleText(source, options);
    FAIL() << "assembled without error";
  } catch (const EAssemblerError& error) {
    EXPECT_EQ(error.Faults.size(), 100u);
    EXPECT_EQ(error.Total, 150u);
    const std::string text = error.what();
    // Cuts out the last line of the message, which gives the full count and says how many faults
    // were shown.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "test.red: 150 errors (the first 100 shown)");
  }
}

// The limit is inclusive: three instructions fit a MaxLength of 3 and the fourth is refused.
TEST(TredcodeAssembler, MaxLengthFollowsTheOption) {
  TredcodeAssemblerOptions options;
  options.MaxLength = 3;
  EXPECT_NO_THROW(AssembleText("dat 0\ndat 0\ndat 0\n", options));
  EXPECT_THROW(AssembleText("dat 0\ndat 0\ndat 0\ndat 0\n", options), EAssemblerError);
}

// Depth alone is no fault: a long chain of EQUs, each naming the one before,
// is neither a self-reference nor too large.
TEST(TredcodeAssembler, LongEquChainsAssemble) {
  std::string source = ";assert 1\nx0 equ 1\n";
  for (int i = 1; i <= 5000; ++i) {
    source += 'x';
    source += std::to_string(i);
    source += " equ x";
    source += std::to_string(i - 1);
    source += "+1\n";
  }
  source += "dat x5000, (x4000)\n";
  // Each link adds 1 to the first value of 1, so x5000 is 5001 and x4000 is 4001, which print as
  // -2999 and -3999 in a core of 8000.
  EXPECT_EQ(CellTexts(AssembleText(source).Instructions), std::vector<std::string>{"DAT.F $-2999, $-3999"});
}

TEST(TredcodeAssembler, RunawayExpansionIsStopped) {
  // The body is empty, so the loop makes no instructions and the length limit alone could not end
  // it. The second source has two EQUs that name each other, used as a whole line.
  EXPECT_THROW(AssembleText("for 100000000\nrof\ndat 0\n"), EAssemblerError);
  EXPECT_THROW(AssembleText("a equ b\nb equ a\na\n"), EAssemblerError);
}

}  // namespace

namespace {

// Listing every error: each line and instruction that cannot be assembled,
// in source order, and nothing for a sound source.
TEST(TredcodeAssembler, ListsEveryErrorWhenAskedTo) {
  struct TCase {
    const char* Source;
    std::vector<std::string> Starts;  // how each error begins
  };
  const TCase cases[] = {
      {"mov 0, 1\nmvo.i 0, 1\njmp nowhere\nadd #1, #2, #3\n",
       {"test.red:2:1: error: unknown opcode 'mvo'", "test.red:3:5: error: unknown name 'nowhere'",
        "test.red:4:1: error: more than two"}},
      {";assert 0\nmov 0, 1\n", {"test.red:1:1: error: assertion failed"}},
      {"; nothing\n", {"test.red: error: no instructions"}},
      {"imp mov 0, 1\n", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    std::vector<std::string> errors;
    TredcodeAssembler assembler(TredcodeAssemblerOptions{}, "test.red");
    // Errors are returned through the vector here instead of being thrown. The first row has no
    // ;assert line yet expects three entries, so warnings do not belong in this list.
    const TassembledWarrior warrior = assembler.AssembleListingErrors(c.Source, errors);
    // ASSERT, not EXPECT, because the loop below uses the same index for both lists and would run
    // past the end of the shorter one.
    ASSERT_EQ(errors.size(), c.Starts.size());
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.Starts[i], 0), 0u) << errors[i];
    // The returned warrior is checked only for a sound source, the single-instruction imp in the
    // last row.
    if (errors.empty()) {
      EXPECT_EQ(warrior.Instructions.size(), 1u);
    }
  }
}

}  // namespace
