// The activity events, driven through ExecuteInstruction with three warriors
// on a 16-cell core. Each row sets up ownership (one character per cell:
// the owner's index or '.'), which warriors hold processes, which planted
// SPLs are marked, runs one instruction of the actor, and lists the counters
// that must be non-zero afterwards; every other counter must be 0.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "engine/engine_fixture.h"
#include "engine/unit_TsimulatorActivity_version_001.h"

namespace engine_test {
namespace {

using TStatistics = TSimulatorWarriorStatistics;
using TCounterField = TstatisticsCount TStatistics::*;

// These pointers to members let a table row name a counter without holding a statistics object.
// The test later applies the pointer to whichever warrior the row names. The UniqueCorePositions
// counters count a cell once, however often the same event hits it.
constexpr TCounterField kOwned = &TStatistics::UniqueCorePositionsOwned;
constexpr TCounterField kExecuted = &TStatistics::UniqueCorePositionsExecuted;
constexpr TCounterField kBombed = &TStatistics::UniqueCorePositionsBombed;
constexpr TCounterField kStunned = &TStatistics::UniqueCorePositionsStunned;
constexpr TCounterField kJumpInjected = &TStatistics::UniqueCorePositionsJumpInjected;
constexpr TCounterField kCopiedTo = &TStatistics::UniqueCorePositionsCopiedTo;
constexpr TCounterField kSpawned = &TStatistics::UniqueCorePositionsSpawned;
constexpr TCounterField kInternal = &TStatistics::UniqueCorePositionsInternalDecisions;
constexpr TCounterField kExternal = &TStatistics::UniqueCorePositionsExternalDecisions;
// Spawn counts go up for each process, not each cell. An SPL executed twice from one cell gives 2
// here but only 1 in UniqueCorePositionsSpawned.
constexpr TCounterField kFriendlySpawned = &TStatistics::FriendlyProcessesSpawned;
constexpr TCounterField kEnemySpawned = &TStatistics::EnemyProcessesSpawned;
constexpr TCounterField kEnemyKilled = &TStatistics::EnemyProcessesKilled;
constexpr TCounterField kEnemyBombed = &TStatistics::EnemyPositionsBombed;
constexpr TCounterField kEnemyStunned = &TStatistics::EnemyPositionsStunned;
constexpr TCounterField kEnemyJumpInjected = &TStatistics::EnemyPositionsJumpInjected;
constexpr TCounterField kEnemyInjected = &TStatistics::EnemyPositionsInjected;
// Unlike the unique counters, this one grows on each test of an enemy cell, so repeating one
// decision twice gives 2.
constexpr TCounterField kEnemyDecisions = &TStatistics::EnemyPositionsDecisions;

// One expected non-zero counter of one warrior. Values are assigned, not added, so if a row listed
// the same warrior and counter twice, the later entry would win.
struct TCount {
  int Warrior;
  TCounterField Counter;
  int32_t Value;
};

// Rows fill this aggregate by position or by designated initialisers. Designated ones must follow
// the declaration order, and positional ones depend on it, so a new field belongs at the end with
// a default value.
struct TActivityCase {
  std::string Label;
  std::vector<TPlacedCell> Cells;
  int32_t Pc;
  // Must be exactly kCoreSize characters long, which the test asserts before it runs the row.
  std::string Owners;            // owner of each cell before: '0'..'2' or '.'
  std::vector<TCount> Counters;  // the counters expected to be non-zero
  std::string OwnersAfter = "";  // owners afterwards; empty: as before
  // Indexed by warrior, so it needs one character for each of the three. "101" leaves warrior 1
  // without a process, which makes it dead to the events. The actor's own character is not read.
  std::string Alive = "111";     // '1': the warrior holds a process (the actor always does)
  // May stay empty, because marking loops over the characters of the map and not over the core.
  std::string Stunned = "";      // warrior whose PositionsStunned bit is set, per cell
  int Actor = 0;
  int Repeat = 1;                // times the instruction at Pc is executed
  int32_t MaxProcesses = kMaxProcesses;
};

std::string CaseName(const testing::TestParamInfo<TActivityCase>& info) { return info.param.Label; }
// GoogleTest finds this by argument-dependent lookup and prints the label where it would otherwise
// dump the bytes of the row.
void PrintTo(const TActivityCase& row, std::ostream* out) { *out << row.Label; }

// Index of a counter in the printed order.
int CounterIndex(TCounterField field) {
  // Pointers to members cannot be matched against an index directly, so both are applied to this
  // one object and the resulting addresses compared. Its counter values play no part.
  static TStatistics probe;
  for (int k = 0; k < kStatisticsCounterCount; ++k)
    if (&probe.Counter(k) == &(probe.*field)) return k;
  // The caller uses the result as an array index without checking it, so a row may only name
  // fields that Counter(k) can reach.
  return -1;
}

// GoogleTest builds a new object for each row, so the core, queues and statistics that come from
// the fixture base do not carry over between rows.
class Activity : public testing::TestWithParam<TActivityCase>, public TEngineFixture {
 protected:
  // Takes the bit set as a pointer to member so that one routine fills both CurrentOwners and
  // PositionsStunned. A digit picks the warrior: '2' at index 8 sets bit 8 for warrior 2. A map
  // has one character per cell, so it cannot express shared ownership; the ActivityEvents tests
  // set those bits directly.
  void MarkCells(const std::string& map, TBitSet TStatistics::*set) {
    for (int32_t c = 0; c < static_cast<int32_t>(map.size()); ++c)
      if (map[static_cast<size_t>(c)] != '.') (Warriors[map[static_cast<size_t>(c)] - '0'].Statistics.*set).Set(c);
  }
  // Rebuilds the map in the same form as the rows, so the two compare as strings. A cell with two
  // or more owners becomes '*', which matches no digit, so a former owner that was not stripped
  // shows up as a difference.
  std::string OwnerMap() const {
    std::string map(kCoreSize, '.');
    for (int w = 0; w < kWarriorCount; ++w)
      for (int32_t c = 0; c < kCoreSize; ++c)
        if (Warriors[w].Statistics.CurrentOwners.Test(c))
          map[static_cast<size_t>(c)] = map[static_cast<size_t>(c)] == '.' ? static_cast<char>('0' + w) : '*';
    return map;
  }
};

TEST_P(Activity, Counts) {
  const TActivityCase& row = GetParam();
  // A shorter map would leave the last cells unmarked and could never equal OwnerMap(), so the row
  // stops here.
  ASSERT_EQ(row.Owners.size(), static_cast<size_t>(kCoreSize));
  Place(row.Cells);
  MarkCells(row.Owners, &TStatistics::CurrentOwners);
  MarkCells(row.Stunned, &TStatistics::PositionsStunned);
  SetMaxProcesses(row.Actor, row.MaxProcesses);
  // The other warriors only need a non-empty queue to count as alive. Their process at cell 15 is
  // not run, since only the actor is executed.
  for (int w = 0; w < kWarriorCount; ++w)
    if (w != row.Actor && row.Alive[static_cast<size_t>(w)] == '1') Warriors[w].ProcessQueue.Push(15);

  for (int k = 0; k < row.Repeat; ++k) {
    // Drops whatever the previous pass left queued, such as the next address or a process split
    // off by SPL, so each pass executes the cell at Pc again.
    Warriors[row.Actor].ProcessQueue.Clear();
    Warriors[row.Actor].ProcessQueue.Push(static_cast<int16_t>(row.Pc));
    Execute(row.Actor);
  }

  // Starting from zero makes every counter a row does not list an expected 0, for the other
  // warriors as well as the actor. An unwanted extra event therefore fails the row too.
  int32_t expected[kWarriorCount][kStatisticsCounterCount] = {};
  for (const TCount& count : row.Counters) expected[count.Warrior][CounterIndex(count.Counter)] = count.Value;
  for (int w = 0; w < kWarriorCount; ++w)
    for (int k = 0; k < kStatisticsCounterCount; ++k)
      EXPECT_EQ(Warriors[w].Statistics.Counter(k), expected[w][k])
          << "warrior " << w << " " << StatisticsCounterLabels[k];
  // Rows that give no OwnersAfter still check something here: that the instruction moved no
  // ownership.
  EXPECT_EQ(OwnerMap(), row.OwnersAfter.empty() ? row.Owners : row.OwnersAfter);
}

// Execution counts only on a cell the actor owns, and a kill is credited only to another owner
// that is alive. In the MOD.F row, cell 1 supplies the divisors 0 and 3: one half can divide, yet
// the process still dies and warrior 1 gets the kill.
const TActivityCase kExecutedKilledRows[] = {
    {"executed_own_cell", {{0, "NOP.F $0, $0"}}, 0, "0...............", {{0, kExecuted, 1}}},
    {"executed_enemy_cell_not_counted", {{0, "NOP.F $0, $0"}}, 0, "1...............", {}},
    {"executed_nobodys_cell_not_counted", {{0, "NOP.F $0, $0"}}, 0, "................", {}},
    {.Label = "executed_same_cell_counts_once", .Cells = {{0, "JMP.B $0, $0"}}, .Pc = 0,
     .Owners = "0...............", .Counters = {{0, kExecuted, 1}}, .Repeat = 3},
    {.Label = "executed_by_second_warrior", .Cells = {{4, "NOP.F $0, $0"}}, .Pc = 4, .Owners = "....1...........",
     .Counters = {{1, kExecuted, 1}}, .Actor = 1},
    {"killed_on_own_dat_credits_nobody", {{0, "DAT.F $0, $0"}}, 0, "0...............", {{0, kExecuted, 1}}},
    {"killed_on_alive_enemy_dat", {{0, "DAT.B #1, #2"}}, 0, "1...............", {{1, kEnemyKilled, 1}}},
    {.Label = "killed_on_dead_enemy_dat_credits_nobody", .Cells = {{0, "DAT.F $0, $0"}}, .Pc = 0,
     .Owners = "1...............", .Counters = {}, .Alive = "101"},
    {"killed_on_nobodys_cell_credits_nobody", {{0, "DAT.F $0, $0"}}, 0, "................", {}},
    {"killed_by_zero_divisor_credits_owner_only", {{0, "DIV.A #0, $1"}}, 0, "2...............",
     {{2, kEnemyKilled, 1}}},
    {"killed_by_mod_f_after_its_division", {{0, "MOD.F $1, $2"}, {1, "DAT.F $0, $3"}}, 0, "1...............",
     {{1, kEnemyKilled, 1}}},
    {"no_kill_for_non_zero_divisor", {{0, "DIV.A #2, $1"}}, 0, "1...............", {}},
};
INSTANTIATE_TEST_SUITE_P(ExecutedKilled, Activity, testing::ValuesIn(kExecutedKilledRows), CaseName);

// A copy counts only for MOV.I from a source cell the actor owns. The copied opcode picks the
// counter: DAT bombs, SPL stuns, JMP injects a jump, others count as copied. In
// copy_dat_onto_alive_enemy, cell 5 lands on cell 8, which passes from warrior 1 to 0. When that
// is repeated, warrior 0 already owns cell 8, so the enemy counter stays at 1. An immediate source
// stands for the instruction's own cell.
const TActivityCase kCopyRows[] = {
    {"copy_from_unowned_source_counts_nothing", {{0, "MOV.I $5, $8"}}, 0, "0.......1.......", {{0, kExecuted, 1}}},
    {"copy_dat_onto_alive_enemy",
     {{0, "MOV.I $5, $8"}, {5, "DAT.A #1, #1"}},
     0,
     "0....0..1.......",
     {{0, kExecuted, 1}, {0, kBombed, 1}, {0, kOwned, 1}, {0, kEnemyBombed, 1}},
     "0....0..0......."},
    {.Label = "copy_repeated_counts_enemy_once",
     .Cells = {{0, "MOV.I $5, $8"}, {5, "DAT.F $0, $0"}},
     .Pc = 0,
     .Owners = "0....0..1.......",
     .Counters = {{0, kExecuted, 1}, {0, kBombed, 1}, {0, kOwned, 1}, {0, kEnemyBombed, 1}},
     .OwnersAfter = "0....0..0.......",
     .Repeat = 2},
    {.Label = "copy_onto_dead_enemy_still_takes_cell",
     .Cells = {{0, "MOV.I $5, $8"}, {5, "DAT.F $0, $0"}},
     .Pc = 0,
     .Owners = "0....0..1.......",
     .Counters = {{0, kExecuted, 1}, {0, kBombed, 1}, {0, kOwned, 1}},
     .OwnersAfter = "0....0..0.......",
     .Alive = "101"},
    {"copy_spl_stuns",
     {{0, "MOV.I $5, $8"}, {5, "SPL.B $0, $0"}},
     0,
     "0....0..1.......",
     {{0, kExecuted, 1}, {0, kStunned, 1}, {0, kOwned, 1}, {0, kEnemyStunned, 1}},
     "0....0..0......."},
    {"copy_jmp_injects_jump",
     {{0, "MOV.I $5, $8"}, {5, "JMP.X $0, $0"}},
     0,
     "0....0..1.......",
     {{0, kExecuted, 1}, {0, kJumpInjected, 1}, {0, kOwned, 1}, {0, kEnemyJumpInjected, 1}},
     "0....0..0......."},
    {"copy_other_opcode_is_copied_to",
     {{0, "MOV.I $5, $8"}, {5, "MOV.F $1, $2"}},
     0,
     "0....0..1.......",
     {{0, kExecuted, 1}, {0, kCopiedTo, 1}, {0, kOwned, 1}, {0, kEnemyInjected, 1}},
     "0....0..0......."},
    {"copy_immediate_source_is_owned_pc",
     {{0, "MOV.I #0, $8"}},
     0,
     "0.......1.......",
     {{0, kExecuted, 1}, {0, kCopiedTo, 1}, {0, kOwned, 1}, {0, kEnemyInjected, 1}},
     "0.......0......."},
    {"copy_immediate_source_unowned_pc_counts_nothing", {{0, "MOV.I #0, $8"}}, 0, "........1.......", {}},
    {"copy_onto_nobodys_cell_takes_it",
     {{0, "MOV.I $5, $8"}, {5, "DAT.F $0, $0"}},
     0,
     "0....0..........",
     {{0, kExecuted, 1}, {0, kBombed, 1}, {0, kOwned, 1}},
     "0....0..0......."},
    {"copy_onto_itself_keeps_it",
     {{0, "MOV.I $5, $5"}, {5, "DAT.F $0, $0"}},
     0,
     "0....0..........",
     {{0, kExecuted, 1}, {0, kBombed, 1}, {0, kOwned, 1}}},
    {.Label = "copy_by_second_warrior_onto_third",
     .Cells = {{3, "MOV.I $1, $5"}, {4, "DAT.F $0, $0"}},
     .Pc = 3,
     .Owners = "...11...2.......",
     .Counters = {{1, kExecuted, 1}, {1, kBombed, 1}, {1, kOwned, 1}, {1, kEnemyBombed, 1}},
     .OwnersAfter = "...11...1.......",
     .Actor = 1},
    {"mov_f_moves_no_ownership", {{0, "MOV.F $5, $8"}}, 0, "0....0..1.......", {{0, kExecuted, 1}}},
    {"mov_x_moves_no_ownership", {{0, "MOV.X $5, $8"}}, 0, "0....0..1.......", {{0, kExecuted, 1}}},
};
INSTANTIATE_TEST_SUITE_P(Copied, Activity, testing::ValuesIn(kCopyRows), CaseName);

// A spawn is credited to an enemy only if it owns the SPL's cell now and also has that cell marked
// in PositionsStunned. If that enemy is dead, nobody is credited. With owner 2 and the mark held
// by warrior 1, the two do not match, so the spawn is the actor's own.
const TActivityCase kSpawnRows[] = {
    {"spawn_own_spl", {{0, "SPL.B $3, $0"}}, 0, "0...............",
     {{0, kExecuted, 1}, {0, kFriendlySpawned, 1}, {0, kSpawned, 1}}},
    {"spawn_nobodys_spl_is_own", {{0, "SPL.A $3, $0"}}, 0, "................",
     {{0, kFriendlySpawned, 1}, {0, kSpawned, 1}}},
    {"spawn_enemy_placed_spl_is_own", {{0, "SPL.B $3, $0"}}, 0, "1...............",
     {{0, kFriendlySpawned, 1}, {0, kSpawned, 1}}},
    {.Label = "spawn_enemy_planted_spl_credits_enemy", .Cells = {{0, "SPL.B $3, $0"}}, .Pc = 0,
     .Owners = "1...............", .Counters = {{1, kEnemyStunned, 1}, {1, kEnemySpawned, 1}},
     .Stunned = "1..............."},
    {.Label = "spawn_dead_enemy_planted_spl_credits_nobody", .Cells = {{0, "SPL.B $3, $0"}}, .Pc = 0,
     .Owners = "1...............", .Counters = {}, .Alive = "101", .Stunned = "1..............."},
    {.Label = "spawn_planted_by_former_owner_is_own", .Cells = {{0, "SPL.B $3, $0"}}, .Pc = 0,
     .Owners = "2...............", .Counters = {{0, kFriendlySpawned, 1}, {0, kSpawned, 1}},
     .Stunned = "1..............."},
    {.Label = "spawn_with_full_queue_still_counts", .Cells = {{0, "SPL.B $3, $0"}}, .Pc = 0,
     .Owners = "0...............", .Counters = {{0, kExecuted, 1}, {0, kFriendlySpawned, 1}, {0, kSpawned, 1}},
     .MaxProcesses = 1},
    {.Label = "spawn_repeated_counts_each_process", .Cells = {{0, "SPL.B $3, $0"}}, .Pc = 0,
     .Owners = "0...............", .Counters = {{0, kExecuted, 1}, {0, kFriendlySpawned, 2}, {0, kSpawned, 1}},
     .Repeat = 2},
};
INSTANTIATE_TEST_SUITE_P(Spawned, Activity, testing::ValuesIn(kSpawnRows), CaseName);

// The tested cell decides between internal and external, and the actor must own the instruction's
// cell. For DJN.B $5, @2 the B-field of cell 2 is 3, so the tested cell is 2 + 3 = 5, owned by
// warrior 1. SEQ, SLT and SNE test two cells: SNE.I $2, $3 meets owners 2 and 1 and counts two
// external decisions. Enemies count here even when dead.
const TActivityCase kDecisionRows[] = {
    {"decision_on_own_cell_is_internal", {{0, "JMZ.B $5, $3"}}, 0, "0..0............",
     {{0, kExecuted, 1}, {0, kInternal, 1}}},
    {.Label = "decision_on_enemy_cell_counts_enemy_every_time", .Cells = {{0, "JMN.F $5, $3"}}, .Pc = 0,
     .Owners = "0..1............", .Counters = {{0, kExecuted, 1}, {0, kExternal, 1}, {0, kEnemyDecisions, 2}},
     .Repeat = 2},
    {.Label = "decision_on_dead_enemy_cell_still_counts", .Cells = {{0, "JMZ.A $5, $3"}}, .Pc = 0,
     .Owners = "0..1............", .Counters = {{0, kExecuted, 1}, {0, kExternal, 1}, {0, kEnemyDecisions, 1}},
     .Alive = "101"},
    {"decision_on_nobodys_cell_is_external", {{0, "JMZ.B $5, $3"}}, 0, "0...............",
     {{0, kExecuted, 1}, {0, kExternal, 1}}},
    {"decision_from_unowned_cell_not_counted", {{0, "JMN.B $5, $3"}}, 0, "1..1............", {}},
    {"djn_decision_tests_the_b_pointer", {{0, "DJN.B $5, @2"}, {2, "DAT.F $0, $3"}}, 0, "0.0..1..........",
     {{0, kExecuted, 1}, {0, kExternal, 1}, {0, kEnemyDecisions, 1}}},
    {"seq_both_immediate_records_pc_once", {{0, "SEQ.B #0, #0"}}, 0, "0...............",
     {{0, kExecuted, 1}, {0, kInternal, 1}}},
    {"slt_pair_internal_then_external", {{0, "SLT.A $2, $3"}}, 0, "0.01............",
     {{0, kExecuted, 1}, {0, kInternal, 1}, {0, kExternal, 1}, {0, kEnemyDecisions, 1}}},
    {"sne_pair_both_external", {{0, "SNE.I $2, $3"}}, 0, "0.21............",
     {{0, kExecuted, 1}, {0, kExternal, 2}, {0, kEnemyDecisions, 2}}},
};
INSTANTIATE_TEST_SUITE_P(Decisions, Activity, testing::ValuesIn(kDecisionRows), CaseName);

// Instructions that emit nothing but the executed event, aimed at an
// alive enemy's cell.
const TActivityCase kSilentRows[] = {
    {"jmp_silent", {{0, "JMP.B $3, $3"}}, 0, "0..1............", {{0, kExecuted, 1}}},
    {"add_silent", {{0, "ADD.AB #1, $3"}}, 0, "0..1............", {{0, kExecuted, 1}}},
    {"sub_mul_silent", {{0, "MUL.F $0, $3"}}, 0, "0..1............", {{0, kExecuted, 1}}},
    {"nop_silent", {{0, "NOP.F $3, $3"}}, 0, "0..1............", {{0, kExecuted, 1}}},
    {"ldp_silent", {{0, "LDP.B $3, $3"}}, 0, "0..1............", {{0, kExecuted, 1}}},
    {"stp_silent", {{0, "STP.B $3, $3"}}, 0, "0..1............", {{0, kExecuted, 1}}},
    {"predecrement_moves_no_ownership", {{0, "NOP.F <3, {3"}}, 0, "0..1............", {{0, kExecuted, 1}}},
};
INSTANTIATE_TEST_SUITE_P(Silent, Activity, testing::ValuesIn(kSilentRows), CaseName);

// The events called directly, where an executor run cannot set the scene:
// two warriors owning one cell (an overlap the events must still handle).
class ActivityEvents : public testing::Test, public TEngineFixture {};

// Cell 7 starts with all three owners. Warriors 1 and 2 both lose it, but only warrior 1 is alive,
// so the bombed count is 1 and not 2.
TEST_F(ActivityEvents, CopyStripsEveryOtherOwnerAndCreditsEachAliveOne) {
  for (int w = 0; w < kWarriorCount; ++w) Warriors[w].Statistics.CurrentOwners.Set(7);
  // The actor must own the source cell, or the copy would count nothing and strip nobody.
  Warriors[0].Statistics.CurrentOwners.Set(2);
  Warriors[1].ProcessQueue.Push(0);  // 1 alive, 2 not

  Simulator->TrackCopied(0, 2, 7, Cell("DAT.F $0, $0"));

  EXPECT_EQ(Warriors[0].Statistics.EnemyPositionsBombed, 1);
  EXPECT_TRUE(Warriors[0].Statistics.CurrentOwners.Test(7));
  EXPECT_FALSE(Warriors[1].Statistics.CurrentOwners.Test(7));
  EXPECT_FALSE(Warriors[2].Statistics.CurrentOwners.Test(7));
}

// Cell 9 has two other owners, so the enemy count rises by 2 while the external count, kept per
// cell, rises by 1. Neither owner is given a process, since decisions do not ask whether the owner
// is alive.
TEST_F(ActivityEvents, DecisionCountsEveryOtherOwner) {
  Warriors[0].Statistics.CurrentOwners.Set(0);
  Warriors[1].Statistics.CurrentOwners.Set(9);
  Warriors[2].Statistics.CurrentOwners.Set(9);

  Simulator->TrackDecision(0, 0, 9);

  EXPECT_EQ(Warriors[0].Statistics.EnemyPositionsDecisions, 2);
  EXPECT_EQ(Warriors[0].Statistics.UniqueCorePositionsExternalDecisions, 1);
}

// Warrior 1 dies on a cell that all three own. Warriors 0 and 2 each get a full kill, and the
// victim gets none for its own death although it is an owner with a process.
TEST_F(ActivityEvents, KillCreditsEveryAliveOwner) {
  for (int w = 0; w < kWarriorCount; ++w) {
    Warriors[w].Statistics.CurrentOwners.Set(4);
    Warriors[w].ProcessQueue.Push(0);
  }

  Simulator->TrackKilled(1, 4);

  EXPECT_EQ(Warriors[0].Statistics.EnemyProcessesKilled, 1);
  EXPECT_EQ(Warriors[1].Statistics.EnemyProcessesKilled, 0);
  EXPECT_EQ(Warriors[2].Statistics.EnemyProcessesKilled, 1);
}

}  // namespace
}  // namespace engine_test
