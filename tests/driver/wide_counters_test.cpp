// A battle long enough to carry the detailed score past 2^31: two imps in a
// core of 16384 cells, each round as many cycles as cells. The statistics
// keep every count in 64 bits; Results.bin and the console, whose fields are
// 32-bit, show the largest 32-bit value instead of a wrapped one.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "battle/threadless_rounds_fixture.h"
#include "driver/unit_TResultsReport_version_001.h"

namespace {

// MOV.I $0, $1: moves one cell on every cycle, copying itself ahead.
constexpr Tinstruction kImp{0, 1, ModesByte(TAddressingMode::Dollar, TAddressingMode::Dollar),
                            OpByte(TOpcode::MOV, TModifier::I)};
constexpr int32_t kCells = 16384;
constexpr int32_t kRounds = 3600;  // 3600 * 16384 * (7 + 10 + 20) > 2^31

// The int32 at `offset` of `bytes`, little-endian.
int32_t At(const std::string& bytes, size_t offset) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                              (uint32_t{b[3]} << 24));
}

class WideCounters : public TThreadlessRoundsFixture {};

TEST_F(WideCounters, ALongBattlePassesTwoToTheThirtyOneWithoutWrapping) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "one thread plays these 59 million cycles, for minutes under ThreadSanitizer; "
                  "the plain and AddressSanitizer runs play them";
#endif
  Settings.CoreSize = kCells;
  Settings.MaxCycles = kCells;
  Settings.MaxRounds = kRounds;
  Settings.MaxWarriorSize = 1;
  Build({{kImp}, {kImp}});
  // The draws alternate between the first cell and the middle of the core
  // (a draw that does not fit is drawn again), so the two imps stand half the
  // core apart in every round. Side by side, the one behind could overwrite
  // the other's cell before that one executes it, every cycle of a round, and
  // the counts below would come up a round short.
  int32_t draws = 0;
  Simulator->PositionGenerator->TEST_SetDrawFunction(
      [](void* context, int32_t n) { return (*static_cast<int32_t*>(context))++ % 2 * (n / 2); }, &draws);
  Battle->ResetWarriors();
  Simulator->RunRounds();
  Battle->ComputeDetailedScores();

  // Each imp, half the core from the other, executes, owns and copies to every cell
  // once per round: 37 per cell.
  constexpr int64_t kCellRounds = int64_t{kCells} * kRounds;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TSimulatorWarriorStatistics& s = W(i).Statistics;
    EXPECT_EQ(s.UniqueCorePositionsOwned, kCellRounds);
    EXPECT_EQ(s.UniqueCorePositionsExecuted, kCellRounds);
    EXPECT_EQ(s.UniqueCorePositionsCopiedTo, kCellRounds);
    EXPECT_GE(s.DetailedScore, 37 * kCellRounds);
    EXPECT_GT(s.DetailedScore, int64_t{INT32_MAX});
    EXPECT_EQ(W(i).Score, kRounds);  // a tie every round
  }

  std::ostringstream file;
  ASSERT_TRUE(SaveBattleSimpleResultsToStream(Battle.get(), file));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(At(file.str(), 8 + 8 * static_cast<size_t>(i)), INT32_MAX);
  std::ostringstream out;
  PrintSimpleResults(out, Battle.get());
  EXPECT_NE(out.str().find("Score: 3600 Detailed Score: 2147483647\n"), std::string::npos) << out.str();
}

TEST(Saturated32, StopsAtTheEndsOfTheRange) {
  struct Row {
    int64_t In;
    int32_t Out;
  };
  for (const Row row : {Row{0, 0}, Row{INT32_MAX, INT32_MAX}, Row{int64_t{INT32_MAX} + 1, INT32_MAX},
                        Row{INT64_MAX, INT32_MAX}, Row{-5, -5}, Row{int64_t{INT32_MIN} - 1, INT32_MIN}}) {
    SCOPED_TRACE(row.In);
    EXPECT_EQ(Saturated32(row.In), row.Out);
  }
}

}  // namespace
