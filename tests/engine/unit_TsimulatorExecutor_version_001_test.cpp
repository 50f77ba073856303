// ExecuteInstruction on a 16-cell core: operand evaluation in all modes and
// the semantics of every opcode and modifier, as tables of rows
// {label, cells before, PC, cells after, queue after, p-space after}.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/unit_Exception_version_001.h"
#include "engine/engine_fixture.h"

namespace engine_test {
namespace {

// Runs the executor one instruction at a time and checks what it leaves behind. Most cases are
// rows of this type: ExecutorSemantics sets up a core, a queue and a process limit from a row,
// calls Execute once and compares the whole core, the queue and p-space with the row. Rows come
// from constant tables or, where an opcode ignores its modifier, from ForEveryModifier; each
// INSTANTIATE line feeds one group into the same test body. The Executor tests at the end cover
// what a row can't express: an empty queue, exceptions, an empty p-space and undefined opcode
// bytes.
struct TSemanticsCase {
  std::string Label;
  std::vector<TPlacedCell> Before;  // the instruction at Pc and the cells it uses
  int32_t Pc;
  // A cell not listed here must come out exactly as it went in, so an empty list means the
  // instruction wrote nothing that differs from Before.
  std::vector<TPlacedCell> After;  // the cells expected to differ from Before
  // An empty queue means the process died, as after DAT or a division by zero.
  std::vector<int16_t> Queue;      // the warrior's queue afterwards, oldest first
  // The default lets most rows stop after Queue. Rows are filled by position, so one that needs
  // QueuedBefore or MaxProcesses has to spell out StartPSpace() first.
  std::vector<int16_t> PSpace = StartPSpace();  // the warrior's p-space afterwards
  // These wait behind Pc, so they are not executed in the single step; they fill the queue so that
  // SPL meets its limit.
  std::vector<int16_t> QueuedBefore = {};       // processes queued behind Pc
  int32_t MaxProcesses = kMaxProcesses;
};

// gtest needs parameter names that are unique within an instantiation and made of letters, digits
// and underscores, so every Label has to keep to that.
std::string CaseName(const testing::TestParamInfo<TSemanticsCase>& info) { return info.param.Label; }
// gtest finds this by argument lookup, so it must stay in the namespace of TSemanticsCase. Without
// it a failing row would be printed as a dump of its bytes.
void PrintTo(const TSemanticsCase& row, std::ostream* out) { *out << row.Label; }

// gtest builds a new fixture object for each row, so no core, queue or p-space content carries
// over from one row to the next.
class ExecutorSemantics : public testing::TestWithParam<TSemanticsCase>, public TEngineFixture {};

// Expectations are built from the core as placed, before the step, so a stray write to any of the
// cells fails the row even when the row doesn't mention that cell.
TEST_P(ExecutorSemantics, Executes) {
  const TSemanticsCase& row = GetParam();
  Place(row.Before);
  // Has to be copied after Place and before Execute: it holds the starting cells, on which the
  // next line overlays the expected changes.
  std::vector<Tinstruction> expected = Simulator->Core;
  for (const TPlacedCell& placed : row.After) expected[static_cast<size_t>(placed.Address)] = Cell(placed.Text);
  // The limit counts for the SPL rows; the others run with kMaxProcesses.
  SetMaxProcesses(0, row.MaxProcesses);
  // Pc goes in first because the step takes the oldest process. Successors are then appended
  // behind the QueuedBefore entries: with Pc 0 and six entries of 9, SPL.B $3 leaves six 9s, then
  // 1, then 3.
  Warriors[0].ProcessQueue.Push(static_cast<int16_t>(row.Pc));
  for (int16_t address : row.QueuedBefore) Warriors[0].ProcessQueue.Push(address);

  Execute(0);

  // Cells are compared as Redcode text, so a failure shows two readable instructions and the
  // address instead of raw bytes.
  for (int32_t address = 0; address < kCoreSize; ++address)
    EXPECT_EQ(ToRedcode(Core(address)), ToRedcode(expected[static_cast<size_t>(address)])) << "cell " << address;
  // Order matters here, not just content: SPL must queue the next cell before the new process.
  EXPECT_EQ(Queue(0), row.Queue);
  EXPECT_EQ(Warriors[0].PSpace, row.PSpace);
}

// The same rows for each modifier of an opcode that ignores its modifier.
std::vector<TSemanticsCase> ForEveryModifier(const std::string& opcode, const std::string& operands,
                                             const std::vector<TPlacedCell>& otherCells,
                                             const std::vector<TPlacedCell>& after, const std::vector<int16_t>& queue) {
  // The instruction sits in cell 0 with Pc 0. Since one set of after cells and one queue serve all
  // seven rows, a modifier that changed the outcome would fail its own row.
  std::vector<TSemanticsCase> rows;
  for (const char* modifier : {"A", "B", "AB", "BA", "F", "X", "I"}) {
    std::vector<TPlacedCell> before = otherCells;
    // The caller's otherCells must leave cell 0 free for this instruction.
    before.push_back({0, opcode + "." + modifier + " " + operands});
    // The label joins opcode and modifier, such as DAT_AB, which keeps the names unique beside the
    // handwritten rows. P-space and the process limit keep their defaults, so these rows also
    // check that p-space is left alone.
    rows.push_back({opcode + "_" + modifier, before, 0, after, queue});
  }
  return rows;
}

// ---- Operand evaluation ---------------------------------------------------
// Pointer cell 3 = DAT.F $4, $2; the cells it can lead to are all different.
const std::vector<TPlacedCell> kPointerCells = {{2, "SNE.A $2, $2"}, {3, "DAT.F $4, $2"},   {4, "NOP.A $4, $4"},
                                                {5, "JMP.B $5, $5"}, {6, "SLT.AB $6, $6"}, {7, "SPL.B $7, $7"},
                                                {8, "MUL.X $8, $8"}, {10, "ADD.F #1, #2"}};

// The pointer cells leave 0, 1 and 9 free: 0 for the instruction under test and 9 as the target of
// the A-operand rows. kPointerCells must be defined above kOperandCases, because that table calls
// this function while it is being initialised, and objects in one source file are initialised in
// the order of their definitions.
std::vector<TPlacedCell> WithPointerCells(std::vector<TPlacedCell> cells) {
  cells.insert(cells.begin(), kPointerCells.begin(), kPointerCells.end());
  return cells;
}

// Indirection counts from the pointer cell, not from the PC. With cell 3 = DAT.F $4, $2, @3 leads
// to 3+2 = 5 and *3 to 3+4 = 7. <3 first lowers the 2 to 1 and leads to cell 4, while >3 leads to
// cell 5 and then leaves 3 behind. At the edge, a decrement of 0 gives 15, and 3+15 = 18 folds to
// cell 2. The cells reached differ from each other, so a wrong address shows up as a wrong
// instruction in cell 9.
const TSemanticsCase kOperandCases[] = {
    // A operand: MOV.I copies the latched A-instruction to cell 9.
    {"A_immediate_latches_register", WithPointerCells({{0, "MOV.I #3, $9"}}), 0, {{9, "MOV.I #3, $9"}}, {1}},
    {"A_direct", WithPointerCells({{0, "MOV.I $3, $9"}}), 0, {{9, "DAT.F $4, $2"}}, {1}},
    {"A_direct_zero_is_register", WithPointerCells({{0, "MOV.I $0, $9"}}), 0, {{9, "MOV.I $0, $9"}}, {1}},
    {"A_indirect_B", WithPointerCells({{0, "MOV.I @3, $9"}}), 0, {{9, "JMP.B $5, $5"}}, {1}},
    {"A_predecrement_B", WithPointerCells({{0, "MOV.I <3, $9"}}), 0, {{3, "DAT.F $4, $1"}, {9, "NOP.A $4, $4"}}, {1}},
    {"A_postincrement_B", WithPointerCells({{0, "MOV.I >3, $9"}}), 0, {{3, "DAT.F $4, $3"}, {9, "JMP.B $5, $5"}}, {1}},
    {"A_indirect_A", WithPointerCells({{0, "MOV.I *3, $9"}}), 0, {{9, "SPL.B $7, $7"}}, {1}},
    {"A_predecrement_A", WithPointerCells({{0, "MOV.I {3, $9"}}), 0, {{3, "DAT.F $3, $2"}, {9, "SLT.AB $6, $6"}}, {1}},
    {"A_postincrement_A", WithPointerCells({{0, "MOV.I }3, $9"}}), 0, {{3, "DAT.F $5, $2"}, {9, "SPL.B $7, $7"}}, {1}},
    // B operand: MOV.I writes cell 10 (ADD.F #1, #2) at the B-pointer.
    {"B_immediate_is_PC", WithPointerCells({{0, "MOV.I $10, #3"}}), 0, {{0, "ADD.F #1, #2"}}, {1}},
    {"B_direct", WithPointerCells({{0, "MOV.I $10, $3"}}), 0, {{3, "ADD.F #1, #2"}}, {1}},
    {"B_indirect_B", WithPointerCells({{0, "MOV.I $10, @3"}}), 0, {{5, "ADD.F #1, #2"}}, {1}},
    {"B_predecrement_B", WithPointerCells({{0, "MOV.I $10, <3"}}), 0, {{3, "DAT.F $4, $1"}, {4, "ADD.F #1, #2"}}, {1}},
    {"B_postincrement_B", WithPointerCells({{0, "MOV.I $10, >3"}}), 0, {{3, "DAT.F $4, $3"}, {5, "ADD.F #1, #2"}}, {1}},
    {"B_indirect_A", WithPointerCells({{0, "MOV.I $10, *3"}}), 0, {{7, "ADD.F #1, #2"}}, {1}},
    {"B_predecrement_A", WithPointerCells({{0, "MOV.I $10, {3"}}), 0, {{3, "DAT.F $3, $2"}, {6, "ADD.F #1, #2"}}, {1}},
    {"B_postincrement_A", WithPointerCells({{0, "MOV.I $10, }3"}}), 0, {{3, "DAT.F $5, $2"}, {7, "ADD.F #1, #2"}}, {1}},
    // Decrement and increment at the edges of the number range.
    {"predecrement_of_zero_wraps_to_cell_before",
     {{0, "MOV.I <3, $9"}, {2, "SNE.A $2, $2"}, {3, "DAT.F $4, $0"}}, 0,
     {{3, "DAT.F $4, $15"}, {9, "SNE.A $2, $2"}}, {1}},
    {"predecrement_to_zero_latches_pointer_cell_after_change",
     {{0, "MOV.I <3, $9"}, {3, "DAT.F $4, $1"}}, 0, {{3, "DAT.F $4, $0"}, {9, "DAT.F $4, $0"}}, {1}},
    {"postincrement_of_zero_latches_pointer_cell_before_change",
     {{0, "MOV.I >3, $9"}, {3, "DAT.F $4, $0"}}, 0, {{3, "DAT.F $4, $1"}, {9, "DAT.F $4, $0"}}, {1}},
    {"postincrement_of_last_number_wraps_to_zero",
     {{0, "MOV.I >3, $9"}, {2, "SNE.A $2, $2"}, {3, "DAT.F $4, $15"}}, 0,
     {{3, "DAT.F $4, $0"}, {9, "SNE.A $2, $2"}}, {1}},
    {"predecrement_A_of_zero_wraps", {{0, "MOV.I {3, $9"}, {2, "SNE.A $2, $2"}, {3, "DAT.F $0, $4"}}, 0,
     {{3, "DAT.F $15, $4"}, {9, "SNE.A $2, $2"}}, {1}},
    // Both operands through one pointer cell: incremented twice, the B side
    // using the once-incremented number.
    {"both_postincrement_through_one_pointer", WithPointerCells({{0, "MOV.I >3, >3"}}), 0,
     {{3, "DAT.F $4, $4"}, {6, "JMP.B $5, $5"}}, {1}},
    // The B side's indirection sees the A side's decrement of cell 1.
    {"B_indirection_sees_A_side_change",
     {{0, "MOV.I <1, @1"}, {1, "DAT.F $0, $3"}, {3, "NOP.F $3, $3"}, {4, "JMP.F $4, $4"}}, 0,
     {{1, "DAT.F $0, $2"}}, {1}},
    // The B side's decrement does not reach the A-instruction latched from the same cell.
    {"A_latch_kept_from_B_side_change", {{0, "MOV.I $1, <1"}, {1, "DAT.F $0, $1"}}, 0, {}, {1}},
    // <0: the executing cell is the pointer cell. A B operand $0 reads the
    // decremented number from the core; #0 reads the register as fetched.
    {"self_predecrement_B_direct_sees_change", {{0, "ADD.B <0, $0"}}, 0, {{0, "ADD.B <0, $15"}}, {1}},
    {"self_predecrement_B_immediate_sees_register", {{0, "ADD.B <0, #0"}}, 0, {{0, "ADD.B <0, #0"}}, {1}},
    // >9 through the executing cell: its B-number becomes 10 in the core,
    // while the B operand $9 still takes 9 from the register.
    {"self_postincrement_B_keeps_register_offset", {{0, "MOV.I >0, $9"}, {9, "SPL.B $1, $1"}, {10, "JMP.B $2, $2"}},
     0, {{0, "MOV.I >0, $10"}}, {1}},
    // Address arithmetic at the end of the core.
    {"pc_last_plus_one_is_zero", {{15, "JMP.B $1, $0"}}, 15, {}, {0}},
    {"continue_from_last_cell_is_zero", {{15, "NOP.F $0, $0"}}, 15, {}, {0}},
    {"skip_from_last_cell_is_one", {{15, "SEQ.B $0, $0"}}, 15, {}, {1}},
    {"skip_from_next_to_last_cell_is_zero", {{14, "SEQ.B $0, $0"}}, 14, {}, {0}},
    {"operand_sum_wraps", {{12, "MOV.I $6, $7"}, {2, "SNE.A $2, $2"}}, 12, {{3, "SNE.A $2, $2"}}, {13}},
};
// Test names are built from prefix, suite and label, as in
// Operands/ExecutorSemantics.Executes/A_direct, which is the form a gtest filter needs to run one
// row. The last rows fold sums at 16: from cell 12, $6 reads cell 18-16 = 2 and $7 writes cell
// 19-16 = 3, and a skip from cell 15 goes to 17-16 = 1.
INSTANTIATE_TEST_SUITE_P(Operands, ExecutorSemantics, testing::ValuesIn(kOperandCases), CaseName);

// ---- DAT, MOV -------------------------------------------------------------
// The instruction at 0 with cell 1 (read through $1) and cell 2 (read
// through $2, the target); an empty text leaves the cell as it is.
std::vector<TPlacedCell> Pair(const std::string& instruction, const std::string& aCell = "SPL.X <3, >5",
                              const std::string& bCell = "DAT.F $7, $11") {
  // The default cells differ in opcode, modifier, both modes and both numbers. That lets a row
  // tell a copy of the numbers, as by MOV.F, from a copy of the whole cell, as by MOV.I.
  std::vector<TPlacedCell> cells = {{0, instruction}};
  // The jump rows pass an empty text, since their A operand $5 is a jump target and cell 1 plays
  // no part.
  if (!aCell.empty()) cells.push_back({1, aCell});
  if (!bCell.empty()) cells.push_back({2, bCell});
  return cells;
}

std::vector<TSemanticsCase> DatAndMovCases() {
  // DAT kills the process, hence the empty queue, but its operands are evaluated first: <1 lowers
  // the 5 in cell 1 to 4 and >2 raises the 5 in cell 2 to 6.
  std::vector<TSemanticsCase> rows =
      ForEveryModifier("DAT", "<1, >2", {{1, "NOP.F $0, $5"}, {2, "NOP.F $0, $5"}},
                       {{1, "NOP.F $0, $4"}, {2, "NOP.F $0, $6"}}, {});
  // The first modifier letter picks the number read and the second the number written. From A =
  // (3, 5) into B = (7, 11), .AB puts 3 into the B-number and gives (7, 3), .BA gives (5, 11), and
  // .X does both and gives (5, 3). In the immediate row the A-instruction is the executing cell
  // itself, so the value moved is its own A-number 6.
  const std::vector<TSemanticsCase> mov = {
      {"MOV_A", Pair("MOV.A $1, $2"), 0, {{2, "DAT.F $3, $11"}}, {1}},
      {"MOV_B", Pair("MOV.B $1, $2"), 0, {{2, "DAT.F $7, $5"}}, {1}},
      {"MOV_AB", Pair("MOV.AB $1, $2"), 0, {{2, "DAT.F $7, $3"}}, {1}},
      {"MOV_BA", Pair("MOV.BA $1, $2"), 0, {{2, "DAT.F $5, $11"}}, {1}},
      {"MOV_F_keeps_opcode_and_modes", Pair("MOV.F $1, $2"), 0, {{2, "DAT.F $3, $5"}}, {1}},
      {"MOV_X", Pair("MOV.X $1, $2"), 0, {{2, "DAT.F $5, $3"}}, {1}},
      {"MOV_I_copies_whole_cell", Pair("MOV.I $1, $2"), 0, {{2, "SPL.X <3, >5"}}, {1}},
      {"MOV_AB_immediate", Pair("MOV.AB #6, $2"), 0, {{2, "DAT.F $7, $6"}}, {1}},
      {"MOV_I_onto_itself", {{0, "MOV.I $0, $0"}}, 0, {}, {1}},
  };
  rows.insert(rows.end(), mov.begin(), mov.end());
  return rows;
}
// DAT and MOV rows share one instantiation, so their labels must not collide with each other.
INSTANTIATE_TEST_SUITE_P(DatMov, ExecutorSemantics, testing::ValuesIn(DatAndMovCases()), CaseName);

// ---- ADD, SUB, MUL ---------------------------------------------------------
// A = (3, 5), B = (7, 11); results wrap at 16.
const TSemanticsCase kArithmeticCases[] = {
    {"ADD_A", Pair("ADD.A $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $10, $11"}}, {1}},
    {"ADD_B_wraps", Pair("ADD.B $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $7, $0"}}, {1}},
    {"ADD_AB", Pair("ADD.AB $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $7, $14"}}, {1}},
    {"ADD_BA", Pair("ADD.BA $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $12, $11"}}, {1}},
    {"ADD_F", Pair("ADD.F $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $10, $0"}}, {1}},
    {"ADD_X", Pair("ADD.X $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $12, $14"}}, {1}},
    {"ADD_I", Pair("ADD.I $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $10, $0"}}, {1}},
    {"ADD_AB_immediate", Pair("ADD.AB #3, $2"), 0, {{2, "DAT.F $7, $14"}}, {1}},
    {"ADD_reads_B_register_not_T", {{0, "ADD.B $1, >2"}, {1, "DAT.F $0, $4"}, {2, "DAT.F $0, $0"}}, 0,
     {{2, "DAT.F $0, $4"}}, {1}},
    {"SUB_A", Pair("SUB.A $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $4, $11"}}, {1}},
    {"SUB_B", Pair("SUB.B $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $7, $6"}}, {1}},
    {"SUB_AB", Pair("SUB.AB $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $7, $8"}}, {1}},
    {"SUB_BA", Pair("SUB.BA $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $2, $11"}}, {1}},
    {"SUB_F", Pair("SUB.F $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $4, $6"}}, {1}},
    {"SUB_X", Pair("SUB.X $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $2, $8"}}, {1}},
    {"SUB_I", Pair("SUB.I $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $4, $6"}}, {1}},
    {"SUB_B_negative_wraps", Pair("SUB.B $1, $2", "DAT.F $3, $9", "DAT.F $7, $2"), 0, {{2, "DAT.F $7, $9"}}, {1}},
    {"MUL_A", Pair("MUL.A $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $5, $11"}}, {1}},
    {"MUL_B", Pair("MUL.B $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $7, $7"}}, {1}},
    {"MUL_AB", Pair("MUL.AB $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $7, $1"}}, {1}},
    {"MUL_BA", Pair("MUL.BA $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $3, $11"}}, {1}},
    {"MUL_F", Pair("MUL.F $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $5, $7"}}, {1}},
    {"MUL_X", Pair("MUL.X $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $3, $1"}}, {1}},
    {"MUL_I", Pair("MUL.I $1, $2", "DAT.F $3, $5"), 0, {{2, "DAT.F $5, $7"}}, {1}},
    {"MUL_A_largest_numbers", Pair("MUL.A $1, $2", "DAT.F $15, $0", "DAT.F $15, $0"), 0, {{2, "DAT.F $1, $0"}}, {1}},
};
// The B side is the left operand and receives the result: SUB.B gives 11-5 = 6, and 2-9 = -7 wraps
// to 9. Products are reduced after the full multiplication: 5*11 = 55 gives 7, and the largest
// case, 15*15 = 225, gives 1. In ADD_reads_B_register_not_T the >2 raises cell 2 to 1 in the core,
// yet the sum uses the latched 0, so the cell ends at 4 and not 5. The .I rows expect the same as
// .F.
INSTANTIATE_TEST_SUITE_P(Arithmetic, ExecutorSemantics, testing::ValuesIn(kArithmeticCases), CaseName);

// ---- DIV, MOD --------------------------------------------------------------
// A = (3, 5), B = (14, 13); a zero divisor kills after the other division.
const TSemanticsCase kDivisionCases[] = {
    {"DIV_A", Pair("DIV.A $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $4, $13"}}, {1}},
    {"DIV_B", Pair("DIV.B $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $2"}}, {1}},
    {"DIV_AB", Pair("DIV.AB $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $4"}}, {1}},
    {"DIV_BA", Pair("DIV.BA $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $2, $13"}}, {1}},
    {"DIV_F", Pair("DIV.F $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $4, $2"}}, {1}},
    {"DIV_X", Pair("DIV.X $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $2, $4"}}, {1}},
    {"DIV_I", Pair("DIV.I $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $4, $2"}}, {1}},
    {"MOD_A", Pair("MOD.A $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $2, $13"}}, {1}},
    {"MOD_B", Pair("MOD.B $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $3"}}, {1}},
    {"MOD_AB", Pair("MOD.AB $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $1"}}, {1}},
    {"MOD_BA", Pair("MOD.BA $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $4, $13"}}, {1}},
    {"MOD_F", Pair("MOD.F $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $2, $3"}}, {1}},
    {"MOD_X", Pair("MOD.X $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $4, $1"}}, {1}},
    {"MOD_I", Pair("MOD.I $1, $2", "DAT.F $3, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $2, $3"}}, {1}},
    // Zero divisors: the process dies; .F, .X and .I first do the other division.
    {"DIV_A_zero", Pair("DIV.A $1, $2", "DAT.F $0, $5", "DAT.F $14, $13"), 0, {}, {}},
    {"DIV_B_zero", Pair("DIV.B $1, $2", "DAT.F $3, $0", "DAT.F $14, $13"), 0, {}, {}},
    {"DIV_AB_zero", Pair("DIV.AB $1, $2", "DAT.F $0, $5", "DAT.F $14, $13"), 0, {}, {}},
    {"DIV_BA_zero", Pair("DIV.BA $1, $2", "DAT.F $3, $0", "DAT.F $14, $13"), 0, {}, {}},
    {"DIV_F_zero_A", Pair("DIV.F $1, $2", "DAT.F $0, $2", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $6"}}, {}},
    {"DIV_F_zero_B", Pair("DIV.F $1, $2", "DAT.F $3, $0", "DAT.F $14, $13"), 0, {{2, "DAT.F $4, $13"}}, {}},
    {"DIV_X_zero_A", Pair("DIV.X $1, $2", "DAT.F $0, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $2, $13"}}, {}},
    {"DIV_X_zero_B", Pair("DIV.X $1, $2", "DAT.F $3, $0", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $4"}}, {}},
    {"DIV_I_zero_both", Pair("DIV.I $1, $2", "DAT.F $0, $0", "DAT.F $14, $13"), 0, {}, {}},
    {"MOD_A_zero", Pair("MOD.A $1, $2", "DAT.F $0, $5", "DAT.F $14, $13"), 0, {}, {}},
    {"MOD_B_zero", Pair("MOD.B $1, $2", "DAT.F $3, $0", "DAT.F $14, $13"), 0, {}, {}},
    {"MOD_AB_zero", Pair("MOD.AB $1, $2", "DAT.F $0, $5", "DAT.F $14, $13"), 0, {}, {}},
    {"MOD_BA_zero", Pair("MOD.BA $1, $2", "DAT.F $3, $0", "DAT.F $14, $13"), 0, {}, {}},
    {"MOD_F_zero_A", Pair("MOD.F $1, $2", "DAT.F $0, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $3"}}, {}},
    {"MOD_X_zero_B", Pair("MOD.X $1, $2", "DAT.F $3, $0", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $1"}}, {}},
    {"MOD_I_zero_A", Pair("MOD.I $1, $2", "DAT.F $0, $5", "DAT.F $14, $13"), 0, {{2, "DAT.F $14, $3"}}, {}},
};
// As with SUB, the B side is divided by the A side: 14/3 = 4 with remainder 2, and 13/5 = 2 with
// remainder 3. .X crosses the divisors, so DIV.X gives 14/5 = 2 and 13/3 = 4. A zero divisor
// leaves its own target number unchanged: with A = (0, 2), DIV.F keeps 14, still writes 13/2 = 6
// and then queues no successor.
INSTANTIATE_TEST_SUITE_P(Division, ExecutorSemantics, testing::ValuesIn(kDivisionCases), CaseName);

// ---- JMP, JMZ, JMN, DJN -----------------------------------------------------
// Jumps go to 5; the tested cell is 2.
std::vector<TSemanticsCase> JumpCases() {
  // The queue holds 5 alone: a jump replaces the next address instead of adding to it.
  std::vector<TSemanticsCase> rows = ForEveryModifier("JMP", "$5, $2", {}, {}, {5});
  // For one-number tests the second modifier letter decides: .AB tests the B-number like .B, and
  // .BA the A-number like .A. With two numbers, JMZ needs both to be zero, while JMN and DJN jump
  // when at least one is not. DJN decrements before it tests, so 1 becomes 0 and continues, but 0
  // becomes 15 and jumps. With >2 on a cell holding 0, the latched 0 turns into 15 and causes the
  // jump, while the core's 1 goes back to 0.
  const std::vector<TSemanticsCase> more = {
      {"JMP_immediate_jumps_to_itself", {{0, "JMP.B #5, $2"}}, 0, {}, {0}},
      {"JMP_A_indirect", {{0, "JMP.B @1, $2"}, {1, "DAT.F $0, $6"}}, 0, {}, {7}},
      {"JMZ_A_jumps", Pair("JMZ.A $5, $2", "", "DAT.F $0, $3"), 0, {}, {5}},
      {"JMZ_B_continues", Pair("JMZ.B $5, $2", "", "DAT.F $0, $3"), 0, {}, {1}},
      {"JMZ_AB_jumps", Pair("JMZ.AB $5, $2", "", "DAT.F $3, $0"), 0, {}, {5}},
      {"JMZ_BA_continues", Pair("JMZ.BA $5, $2", "", "DAT.F $3, $0"), 0, {}, {1}},
      {"JMZ_F_one_zero_continues", Pair("JMZ.F $5, $2", "", "DAT.F $0, $5"), 0, {}, {1}},
      {"JMZ_F_both_zero_jumps", Pair("JMZ.F $5, $2", "", "DAT.F $0, $0"), 0, {}, {5}},
      {"JMZ_X_both_zero_jumps", Pair("JMZ.X $5, $2", "", "DAT.F $0, $0"), 0, {}, {5}},
      {"JMZ_I_one_zero_continues", Pair("JMZ.I $5, $2", "", "DAT.F $1, $0"), 0, {}, {1}},
      {"JMN_A_continues", Pair("JMN.A $5, $2", "", "DAT.F $0, $3"), 0, {}, {1}},
      {"JMN_B_jumps", Pair("JMN.B $5, $2", "", "DAT.F $0, $3"), 0, {}, {5}},
      {"JMN_AB_continues", Pair("JMN.AB $5, $2", "", "DAT.F $3, $0"), 0, {}, {1}},
      {"JMN_BA_jumps", Pair("JMN.BA $5, $2", "", "DAT.F $3, $0"), 0, {}, {5}},
      {"JMN_F_one_zero_jumps", Pair("JMN.F $5, $2", "", "DAT.F $0, $5"), 0, {}, {5}},
      {"JMN_F_both_zero_continues", Pair("JMN.F $5, $2", "", "DAT.F $0, $0"), 0, {}, {1}},
      {"JMN_X_one_zero_jumps", Pair("JMN.X $5, $2", "", "DAT.F $4, $0"), 0, {}, {5}},
      {"JMN_I_both_zero_continues", Pair("JMN.I $5, $2", "", "DAT.F $0, $0"), 0, {}, {1}},
      {"JMZ_tests_register_not_T", {{0, "JMZ.B $5, >2"}, {2, "DAT.F $0, $0"}}, 0, {{2, "DAT.F $0, $1"}}, {5}},
      {"DJN_A_to_zero_continues", Pair("DJN.A $5, $2", "", "DAT.F $1, $5"), 0, {{2, "DAT.F $0, $5"}}, {1}},
      {"DJN_B_to_zero_continues", Pair("DJN.B $5, $2", "", "DAT.F $5, $1"), 0, {{2, "DAT.F $5, $0"}}, {1}},
      {"DJN_B_from_zero_wraps_and_jumps", Pair("DJN.B $5, $2", "", "DAT.F $5, $0"), 0, {{2, "DAT.F $5, $15"}}, {5}},
      {"DJN_AB_as_B", Pair("DJN.AB $5, $2", "", "DAT.F $1, $2"), 0, {{2, "DAT.F $1, $1"}}, {5}},
      {"DJN_BA_as_A", Pair("DJN.BA $5, $2", "", "DAT.F $2, $1"), 0, {{2, "DAT.F $1, $1"}}, {5}},
      {"DJN_F_both_to_zero_continues", Pair("DJN.F $5, $2", "", "DAT.F $1, $1"), 0, {{2, "DAT.F $0, $0"}}, {1}},
      {"DJN_F_one_left_jumps", Pair("DJN.F $5, $2", "", "DAT.F $1, $2"), 0, {{2, "DAT.F $0, $1"}}, {5}},
      {"DJN_X_as_F", Pair("DJN.X $5, $2", "", "DAT.F $2, $1"), 0, {{2, "DAT.F $1, $0"}}, {5}},
      {"DJN_I_as_F", Pair("DJN.I $5, $2", "", "DAT.F $1, $1"), 0, {{2, "DAT.F $0, $0"}}, {1}},
      // #: T is the executing cell; the test uses the decremented register.
      {"DJN_immediate_B_decrements_own_cell", {{0, "DJN.B $5, #1"}}, 0, {{0, "DJN.B $5, #0"}}, {1}},
      // >: the latched B-number is 0 while the core already holds 1; both
      // are decremented on their own.
      {"DJN_T_and_register_decremented_separately", {{0, "DJN.B $5, >2"}, {2, "DAT.F $0, $0"}}, 0,
       {{2, "DAT.F $0, $0"}}, {5}},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}
// None of the JMP, JMZ and JMN rows expects a cell written by the test itself; the change in
// JMZ_tests_register_not_T comes from its >2 operand. DJN rows do list the decremented cell.
INSTANTIATE_TEST_SUITE_P(Jumps, ExecutorSemantics, testing::ValuesIn(JumpCases()), CaseName);

// ---- SPL ---------------------------------------------------------------------
std::vector<TSemanticsCase> SplitCases() {
  // The continuing process is queued ahead of the new one, so the expected order is 1, then 3.
  std::vector<TSemanticsCase> rows = ForEveryModifier("SPL", "$3, $0", {}, {}, {1, 3});
  // Taking the executing process off the queue frees one slot, and the next address gets it before
  // the split target. With seven others waiting, 1 fills the eighth place and 3 is dropped; with
  // six, both fit. At a limit of 1 there is room for the next address alone, so SPL acts like NOP.
  // An immediate A operand points at the executing cell, which gives 1, then 0.
  const std::vector<TSemanticsCase> more = {
      {"SPL_immediate_splits_to_itself", {{0, "SPL.B #3, $0"}}, 0, {}, {1, 0}},
      {"SPL_full_queue_keeps_only_next", {{0, "SPL.B $3, $0"}}, 0, {}, {9, 9, 9, 9, 9, 9, 9, 1},
       StartPSpace(), {9, 9, 9, 9, 9, 9, 9}},
      {"SPL_one_slot_never_adds", {{0, "SPL.B $3, $0"}}, 0, {}, {1}, StartPSpace(), {}, 1},
      {"SPL_into_last_free_slot", {{0, "SPL.B $3, $0"}}, 0, {}, {9, 9, 9, 9, 9, 9, 1, 3}, StartPSpace(),
       {9, 9, 9, 9, 9, 9}},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}
INSTANTIATE_TEST_SUITE_P(Split, ExecutorSemantics, testing::ValuesIn(SplitCases()), CaseName);

// ---- SLT, SEQ, SNE -------------------------------------------------------------
// Skips go to 2, continues to 1. A-instruction at 1, B-instruction at 2.
const TSemanticsCase kComparisonCases[] = {
    {"SLT_A_skips", Pair("SLT.A $1, $2", "DAT.F $3, $9", "DAT.F $4, $0"), 0, {}, {2}},
    {"SLT_A_equal_continues", Pair("SLT.A $1, $2", "DAT.F $4, $0", "DAT.F $4, $9"), 0, {}, {1}},
    {"SLT_B_skips", Pair("SLT.B $1, $2", "DAT.F $9, $3", "DAT.F $0, $4"), 0, {}, {2}},
    {"SLT_AB_skips", Pair("SLT.AB $1, $2", "DAT.F $3, $9", "DAT.F $0, $4"), 0, {}, {2}},
    {"SLT_AB_continues", Pair("SLT.AB $1, $2", "DAT.F $5, $0", "DAT.F $9, $4"), 0, {}, {1}},
    {"SLT_BA_skips", Pair("SLT.BA $1, $2", "DAT.F $9, $3", "DAT.F $4, $0"), 0, {}, {2}},
    {"SLT_F_skips", Pair("SLT.F $1, $2", "DAT.F $1, $2", "DAT.F $3, $4"), 0, {}, {2}},
    {"SLT_F_one_fails_continues", Pair("SLT.F $1, $2", "DAT.F $1, $5", "DAT.F $3, $4"), 0, {}, {1}},
    {"SLT_X_skips", Pair("SLT.X $1, $2", "DAT.F $1, $2", "DAT.F $3, $4"), 0, {}, {2}},
    {"SLT_X_one_fails_continues", Pair("SLT.X $1, $2", "DAT.F $5, $2", "DAT.F $3, $4"), 0, {}, {1}},
    {"SLT_I_as_F_not_X", Pair("SLT.I $1, $2", "DAT.F $1, $2", "DAT.F $3, $2"), 0, {}, {1}},
    {"SEQ_A_skips", Pair("SEQ.A $1, $2", "DAT.F $3, $1", "NOP.B $3, $2"), 0, {}, {2}},
    {"SEQ_B_continues", Pair("SEQ.B $1, $2", "DAT.F $3, $1", "NOP.B $3, $2"), 0, {}, {1}},
    {"SEQ_AB_skips", Pair("SEQ.AB $1, $2", "DAT.F $3, $1", "NOP.B $1, $3"), 0, {}, {2}},
    {"SEQ_BA_skips", Pair("SEQ.BA $1, $2", "DAT.F $3, $1", "NOP.B $1, $3"), 0, {}, {2}},
    {"SEQ_F_skips", Pair("SEQ.F $1, $2", "DAT.F $3, $1", "NOP.B $3, $1"), 0, {}, {2}},
    {"SEQ_F_one_differs_continues", Pair("SEQ.F $1, $2", "DAT.F $3, $1", "NOP.B $3, $2"), 0, {}, {1}},
    {"SEQ_X_skips", Pair("SEQ.X $1, $2", "DAT.F $3, $1", "NOP.B $1, $3"), 0, {}, {2}},
    {"SEQ_X_straight_pair_continues", Pair("SEQ.X $1, $2", "DAT.F $3, $1", "NOP.B $3, $1"), 0, {}, {1}},
    {"SEQ_I_same_cells_skips", Pair("SEQ.I $1, $2", "DAT.F $3, <1", "DAT.F $3, <1"), 0, {}, {2}},
    {"SEQ_I_modifier_differs_continues", Pair("SEQ.I $1, $2", "DAT.F $3, $1", "DAT.X $3, $1"), 0, {}, {1}},
    {"SEQ_I_B_mode_differs_continues", Pair("SEQ.I $1, $2", "DAT.F $3, $1", "DAT.F $3, #1"), 0, {}, {1}},
    {"SEQ_I_opcode_differs_continues", Pair("SEQ.I $1, $2", "DAT.F $3, $1", "NOP.F $3, $1"), 0, {}, {1}},
    {"SNE_A_continues", Pair("SNE.A $1, $2", "DAT.F $3, $1", "NOP.B $3, $2"), 0, {}, {1}},
    {"SNE_B_skips", Pair("SNE.B $1, $2", "DAT.F $3, $1", "NOP.B $3, $2"), 0, {}, {2}},
    {"SNE_AB_continues", Pair("SNE.AB $1, $2", "DAT.F $3, $1", "NOP.B $1, $3"), 0, {}, {1}},
    {"SNE_BA_skips", Pair("SNE.BA $1, $2", "DAT.F $3, $1", "NOP.B $2, $3"), 0, {}, {2}},
    {"SNE_F_one_differs_skips", Pair("SNE.F $1, $2", "DAT.F $3, $1", "NOP.B $3, $2"), 0, {}, {2}},
    {"SNE_F_same_continues", Pair("SNE.F $1, $2", "DAT.F $3, $1", "NOP.B $3, $1"), 0, {}, {1}},
    {"SNE_X_crossed_same_continues", Pair("SNE.X $1, $2", "DAT.F $3, $1", "NOP.B $1, $3"), 0, {}, {1}},
    {"SNE_I_modifier_differs_skips", Pair("SNE.I $1, $2", "DAT.F $3, $1", "DAT.X $3, $1"), 0, {}, {2}},
    {"SNE_I_same_cells_continues", Pair("SNE.I $1, $2", "DAT.F $3, $1", "DAT.F $3, $1"), 0, {}, {1}},
    {"SEQ_both_immediate_skips", {{0, "SEQ.B #3, #5"}}, 0, {}, {2}},
};
// SLT asks whether the A side is below the B side, so equal numbers continue. With two numbers,
// SLT and SEQ need both pairs to hold, while SNE skips as soon as one differs. For SLT.I the
// numbers (1, 2) and (3, 2) tell the pairings apart: straight, 2 < 2 fails and it continues;
// crossed, 1 < 2 and 2 < 3 would skip. SEQ.I and SNE.I also look at opcode, modifier and modes. In
// the last row both operands are the executing cell, so its B-number 5 is compared with itself.
INSTANTIATE_TEST_SUITE_P(Comparison, ExecutorSemantics, testing::ValuesIn(kComparisonCases), CaseName);

// ---- NOP, LDP, STP -------------------------------------------------------------
// P-space starts as {10, 11, 12, 13}. A = (5, 2) at 1, B = (6, 3) at 2.
std::vector<TSemanticsCase> PSpaceCases() {
  // These are the operand side effects of the DAT rows with the opposite end: the process goes on
  // to cell 1.
  std::vector<TSemanticsCase> rows =
      ForEveryModifier("NOP", "<1, >2", {{1, "DAT.F $0, $5"}, {2, "DAT.F $0, $5"}},
                       {{1, "DAT.F $0, $4"}, {2, "DAT.F $0, $6"}}, {1});
  // Indexes fold at the p-space size of 4. LDP uses the A side as index and writes into the core:
  // LDP.A with index 5 reads cell 1 and loads 11. STP uses the B side as index and writes the A
  // side's number: STP.A stores 5 in cell 6 mod 4 = 2, and STP.AB stores 5 in cell 3. .F, .X and
  // .I move a single number, just as .B does.
  const std::vector<TSemanticsCase> more = {
      {"LDP_A_index_wraps_at_pspace_size", Pair("LDP.A $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0,
       {{2, "DAT.F $11, $3"}}, {1}},
      {"LDP_B", Pair("LDP.B $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {{2, "DAT.F $6, $12"}}, {1}},
      {"LDP_AB", Pair("LDP.AB $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {{2, "DAT.F $6, $11"}}, {1}},
      {"LDP_BA", Pair("LDP.BA $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {{2, "DAT.F $12, $3"}}, {1}},
      {"LDP_F_as_B", Pair("LDP.F $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {{2, "DAT.F $6, $12"}}, {1}},
      {"LDP_X_as_B", Pair("LDP.X $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {{2, "DAT.F $6, $12"}}, {1}},
      {"LDP_I_as_B", Pair("LDP.I $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {{2, "DAT.F $6, $12"}}, {1}},
      {"LDP_AB_immediate_reads_cell_zero", {{0, "LDP.AB #0, $2"}}, 0, {{2, "DAT.F $0, $10"}}, {1}},
      {"STP_A", Pair("STP.A $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {}, {1}, {10, 11, 5, 13}},
      {"STP_B", Pair("STP.B $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {}, {1}, {10, 11, 12, 2}},
      {"STP_AB", Pair("STP.AB $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {}, {1}, {10, 11, 12, 5}},
      {"STP_BA", Pair("STP.BA $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {}, {1}, {10, 11, 2, 13}},
      {"STP_F_as_B", Pair("STP.F $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {}, {1}, {10, 11, 12, 2}},
      {"STP_X_as_B", Pair("STP.X $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {}, {1}, {10, 11, 12, 2}},
      {"STP_I_as_B", Pair("STP.I $1, $2", "DAT.F $5, $2", "DAT.F $6, $3"), 0, {}, {1}, {10, 11, 12, 2}},
      {"STP_into_cell_zero", {{0, "STP.AB #7, #4"}}, 0, {}, {1}, {7, 11, 12, 13}},
  };
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}
// STP rows expect no changed core cells and LDP rows the starting p-space, so each direction is
// also checked for writes to the wrong side.
INSTANTIATE_TEST_SUITE_P(NopPSpace, ExecutorSemantics, testing::ValuesIn(PSpaceCases()), CaseName);

// ---- Cases outside the tables ------------------------------------------------

class Executor : public testing::Test, public TEngineFixture {};

// A warrior without processes must be able to take a turn with no effect, not even the decrement
// and increment of the operands placed in cell 0.
TEST_F(Executor, EmptyQueueDoesNothing) {
  Place({{0, "MOV.I <1, >2"}});
  // Cell 0 is registered here as in the damaged-byte test below, where executing it brings the
  // count to 1. The 0 expected at the end therefore shows that no instruction was executed.
  Warriors[0].Statistics.CurrentOwners.Set(0);
  const std::vector<Tinstruction> before = Simulator->Core;

  Execute(0);

  EXPECT_EQ(Simulator->Core, before);
  EXPECT_TRUE(Queue(0).empty());
  EXPECT_EQ(Warriors[0].Statistics.UniqueCorePositionsExecuted, 0);
}

// Pins down the state left by an exception halfway through a step: work done before the throw is
// kept and not rolled back.
TEST_F(Executor, DamagedModesByteThrowsAfterTheASide) {
  Place({{0, "MOV.I <1, >2"}, {1, "DAT.F $0, $3"}, {2, "DAT.F $0, $3"}});
  // Raises the byte past 63 but leaves the lower bits alone, so the A side still reads as < and is
  // carried out before the B side fails.
  Core(0).Modes |= 0x40;
  Warriors[0].Statistics.CurrentOwners.Set(0);
  Warriors[0].ProcessQueue.Push(0);

  // A try block in place of EXPECT_THROW, because both the message and the kind name have to be
  // checked.
  try {
    Execute(0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Invalid addressing detected in core executor !");
    EXPECT_STREQ(e.KindName(), "Exception");
  }
  // The pointer number went from 3 to 2 before the throw and stays that way.
  EXPECT_EQ(ToRedcode(Core(1)), "DAT.F $0, $2");  // A side's decrement made
  EXPECT_EQ(ToRedcode(Core(2)), "DAT.F $0, $3");  // B side never evaluated
  // The process leaves the queue before its operands are evaluated, and the throw comes before a
  // successor is queued.
  EXPECT_TRUE(Queue(0).empty());                   // the process is gone
  // The execution is counted before the B side is evaluated, so the failed instruction still
  // counts.
  EXPECT_EQ(Warriors[0].Statistics.UniqueCorePositionsExecuted, 1);
}

TEST_F(Executor, EveryModesByteFrom64Throws) {
  // Takes 22 values from 64 to 253. A step of 9 adds 1 to the lowest three bits and to the three
  // above them, so the lower bits vary along with the high ones.
  for (int modes = 64; modes < 256; modes += 9) {
    SCOPED_TRACE(modes);
    // The byte is cast directly because ModesByte builds it from named modes. NOP as the opcode
    // leaves operand evaluation as the source of the exception.
    Core(0) = Tinstruction{1, 1, static_cast<uint8_t>(modes), OpByte(TOpcode::NOP, TModifier::F)};
    // Needed on every pass, since the throw in the previous one used up its process.
    Warriors[0].ProcessQueue.Push(0);
    EXPECT_THROW(Execute(0), Exception);
  }
}

// Indexes are normally folded by the p-space size, which can't be done with a size of 0. Both
// instructions must then do nothing and let the process continue.
TEST_F(Executor, EmptyPSpaceLoadsAndStoresNothing) {
  // The setting and the vector are changed together so that they agree on there being no cells.
  Settings.PSpaceSize = 0;
  Warriors[0].PSpace.clear();
  Place({{0, "LDP.B $1, $2"}, {1, "STP.B $1, $2"}, {2, "DAT.F $3, $4"}});
  // Both processes are queued before the first step. The first step runs cell 0 and appends 1,
  // leaving 1, 1; the second runs cell 1 and appends 2, leaving the expected 1, 2.
  Warriors[0].ProcessQueue.Push(0);
  Warriors[0].ProcessQueue.Push(1);

  Execute(0);
  Execute(0);

  // Cell 2 is the target of LDP, so its unchanged numbers show that no value was loaded.
  EXPECT_EQ(ToRedcode(Core(2)), "DAT.F $3, $4");
  EXPECT_EQ(Queue(0), (std::vector<int16_t>{1, 2}));
}

// Every byte value is one of the 126 instructions or behaves as NOP: it
// continues, writes nothing and emits only the executed event.
TEST_F(Executor, EveryOpcodeByteIsAnInstructionOrNop) {
  // Counts the skipped bytes, so that the final check catches a change to the opcode or modifier
  // counts that would alter what the loop covers.
  int defined = 0;
  for (int byte = 0; byte < 256; ++byte) {
    // The opcode is in the upper five bits and the modifier in the lower three. A byte is
    // undefined if its opcode is out of range or its modifier bits are 7; with 126 defined, 130
    // bytes are executed below.
    const int opcode = byte >> 3;
    const int modifier = byte & 7;
    if (opcode < kOpcodeCount && modifier < kModifierCount) {
      ++defined;
      continue;
    }
    SCOPED_TRACE(byte);
    // A separate fixture for each byte, since the counters checked below would otherwise add up
    // over the loop.
    TEngineFixture fixture;
    // The operands 1 and 2 lead from cell 4 to cells 5 and 6. Direct modes change no cell, so a
    // changed core could come from nothing but the opcode.
    fixture.Core(4) = Tinstruction{1, 2, ModesByte(TAddressingMode::Dollar, TAddressingMode::Dollar),
                                   static_cast<uint8_t>(byte)};
    // Cells 5 and 6 hold different instructions: a move or a sum into cell 6 would change the
    // core, and a skip would queue 6 in place of 5.
    fixture.Core(5) = Cell("SPL.B $3, $3");
    fixture.Core(6) = Cell("DAT.F $7, $11");
    fixture.Warriors[0].Statistics.CurrentOwners.Set(4);
    fixture.Warriors[0].ProcessQueue.Push(4);
    const std::vector<Tinstruction> before = fixture.Simulator->Core;

    fixture.Execute(0);

    EXPECT_EQ(fixture.Simulator->Core, before);
    EXPECT_EQ(fixture.Queue(0), std::vector<int16_t>{5});
    EXPECT_EQ(fixture.Warriors[0].PSpace, StartPSpace());
    // Counter 1 belongs to the executed event and must be 1. The rest must stay 0, and a stray
    // event is reported with its label.
    for (int k = 0; k < kStatisticsCounterCount; ++k)
      EXPECT_EQ(fixture.Warriors[0].Statistics.Counter(k), k == 1 ? 1 : 0) << StatisticsCounterLabels[k];
  }
  // 18 opcodes times 7 modifiers.
  EXPECT_EQ(defined, 126);
}

// The NOP-like bytes and the defined ones agree on which is which: a byte
// with modifier bits 7 next to a defined MOV acts differently from it.
TEST_F(Executor, ModifierBitsSevenActAsNopAfterTheOperands) {
  // <1 lowers the 5 to 4 and leads to cell 1+4 = 5. A real MOV.I would therefore copy SPL.B $5, $5
  // into cell 2, which makes the missing move visible.
  Place({{0, "MOV.I <1, $2"}, {1, "DAT.F $0, $5"}, {5, "SPL.B $5, $5"}});
  Core(0).OpcodeByte = static_cast<uint8_t>(OpByte(TOpcode::MOV, TModifier::I) + 1);
  Warriors[0].ProcessQueue.Push(0);

  Execute(0);

  EXPECT_EQ(ToRedcode(Core(1)), "DAT.F $0, $4");  // the operand's decrement happened
  EXPECT_EQ(ToRedcode(Core(2)), "DAT.F $0, $0");  // nothing was moved
  EXPECT_EQ(Queue(0), std::vector<int16_t>{1});
}

}  // namespace
}  // namespace engine_test
