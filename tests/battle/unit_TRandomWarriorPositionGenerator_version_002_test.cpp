/*
 * Checks how round positions for warriors are handed out as non-overlapping blocks of BlockSize
 * cells from a list of free segments. A request draws a cell over the whole core, draws again
 * until the block fits inside one free segment, then replaces that segment by what is left on
 * either side of the block. Reset has to come before the first request, since it puts the whole
 * core back as a single segment. Scripted draws make the exact cuts visible, while random fills
 * and seeded draws check the general rules and repeatability.
 */
#include "battle/unit_TRandomWarriorPositionGenerator_version_002.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/unit_TScriptedDraws_version_001.h"
#include "system/unit_TRandomSource_version_001.h"

namespace {

// Segments is allocated to its full capacity up front, so entries from SegmentCount on are not
// part of the list and must be left out of any comparison.
std::vector<TFreeSegment> SegmentsInUse(const TRandomWarriorPositionGenerator& g) {
  return std::vector<TFreeSegment>(g.Segments.begin(), g.Segments.begin() + g.SegmentCount);
}

// The segments in use in list order, as "(start,length) (start,length)".
std::string Describe(const TRandomWarriorPositionGenerator& g) {
  std::string text;
  for (const TFreeSegment& s : SegmentsInUse(g))
    text += (text.empty() ? "(" : " (") + std::to_string(s.Start) + "," + std::to_string(s.Length) + ")";
  return text;
}

TEST(TRandomWarriorPositionGenerator, CapacityFollowsSizes) {
  struct Row {
    int32_t CoreSize, BlockSize, MaxSegmentCount, SegmentCapacity;
  };
  // The rows fit CoreSize / (2 * BlockSize - 1) rounded down, with a capacity two above it: 8000 /
  // 199 gives 40 and 42, 8000 / 5999 gives 1 and 3, and 50 / 199 gives 0 and 2.
  const Row rows[] = {
      {8000, 100, 40, 42}, {8000, 3000, 1, 3}, {8000, 1, 8000, 8002}, {50, 100, 0, 2}, {2, 1, 2, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.CoreSize << "/" << row.BlockSize);
    TRandomWarriorPositionGenerator g;
    g.SetCoreSize(row.CoreSize);
    g.SetBlockSize(row.BlockSize);
    EXPECT_EQ(g.MaxSegmentCount, row.MaxSegmentCount);
    EXPECT_EQ(g.SegmentCapacity, row.SegmentCapacity);
    EXPECT_EQ(g.Segments.size(), static_cast<size_t>(row.SegmentCapacity));
    EXPECT_EQ(g.SegmentCount, 0);
  }
}

TEST(TRandomWarriorPositionGenerator, CreatedWithDefaults) {
  TRandomWarriorPositionGenerator g;
  EXPECT_EQ(g.CoreSize, 8000);
  EXPECT_EQ(g.BlockSize, 100);
  EXPECT_EQ(g.MaxSegmentCount, 40);
  EXPECT_EQ(g.SegmentCapacity, 42);
  EXPECT_EQ(g.SegmentCount, 0);
  int32_t position = -1;
  EXPECT_FALSE(g.NextPosition(position)) << "no segment before the first Reset";
}

TEST(TRandomWarriorPositionGenerator, ResetMakesTheWholeCoreFree) {
  TRandomWarriorPositionGenerator g;
  TScriptedDraws draws{{10, 500}};
  draws.InstallIn(g);
  int32_t position;
  g.Reset();
  ASSERT_TRUE(g.NextPosition(position));
  g.Reset();
  // The draw of 10 had left (110,7890), its front of 10 cells being too short to keep. A list
  // carried over would show here, whereas the next position, 500, would fit either way.
  EXPECT_EQ(Describe(g), "(0,8000)");
  ASSERT_TRUE(g.NextPosition(position));
  EXPECT_EQ(position, 500);
}

// One Reset with CoreSize 8000 and BlockSize 100, then requests fed by a
// script; a draw at which the block does not fit is drawn again.
TEST(TRandomWarriorPositionGenerator, CutsTheBlockOutOfItsSegment) {
  struct Row {
    const char* Label;
    std::vector<int32_t> Draws;
    std::vector<int32_t> Positions;
    const char* Left;  // the segments in use afterwards, in list order
  };
  // The cut entry leaves the list, later entries move up, and the remaining pieces go to the end,
  // front before back. In the last row 3000 leaves (0,3000) (3100,4900); 1000 turns that into
  // (3100,4900) (0,1000) (1100,1900); 5000 then cuts the entry now first. Pieces shorter than 100
  // cells are dropped, as the front of 50 is in the second row.
  const Row rows[] = {
      {"middle keeps both sides, before first", {3000}, {3000}, "(0,3000) (3100,4900)"},
      {"short front dropped", {50}, {50}, "(150,7850)"},
      {"block ends on the last cell", {7900}, {7900}, "(0,7900)"},
      {"past the end is drawn again", {7901, 7999, 7900}, {7900}, "(0,7900)"},
      {"first cell", {0}, {0}, "(100,7900)"},
      {"next block may touch", {0, 100}, {0, 100}, "(200,7800)"},
      {"draw inside a block is drawn again", {3000, 3050, 3099, 2900}, {3000, 2900}, "(3100,4900) (0,2900)"},
      {"cut entry removed, order kept", {3000, 1000, 5000}, {3000, 1000, 5000},
       "(0,1000) (1100,1900) (3100,1900) (5100,2900)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    TRandomWarriorPositionGenerator g;
    TScriptedDraws draws{row.Draws};
    draws.InstallIn(g);
    g.Reset();
    for (int32_t expected : row.Positions) {
      int32_t position = -1;
      ASSERT_TRUE(g.NextPosition(position));
      EXPECT_EQ(position, expected);
    }
    // Rejected draws count as used, so this shows that the script's misfits were really drawn and
    // refused.
    EXPECT_EQ(draws.Used(), row.Draws.size());
    EXPECT_EQ(draws.LastRange, 8000) << "draws cover the whole core";
    EXPECT_EQ(Describe(g), row.Left);
  }
}

// CoreSize 8000, BlockSize 3000: the first request always succeeds, the
// second only when the first block left 3000 free cells on one side, the
// third never. A failing request draws nothing.
TEST(TRandomWarriorPositionGenerator, LargeBlocksRunOutOfRoom) {
  struct Row {
    int32_t First;
    int32_t Second;  // the draw that fits, or -1 when the request fails
  };
  // The edge lies at 2000: the block ends at 5000 and leaves exactly 3000 cells, so 5000 is the
  // one start that fits. At 2001 the back has 2999 cells and the front 2001, both too short. From
  // 3000 on the front is long enough and 0 fits.
  const Row rows[] = {{0, 3000}, {1999, 4999}, {2000, 5000}, {2001, -1}, {2500, -1},
                      {2999, -1}, {3000, 0},    {5000, 0},    {4999, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "first at " << row.First);
    TRandomWarriorPositionGenerator g;
    g.SetBlockSize(3000);
    TScriptedDraws draws{{row.First}};
    if (row.Second >= 0) draws.Values.push_back(row.Second);
    draws.InstallIn(g);
    g.Reset();
    int32_t position = -1;
    ASSERT_TRUE(g.NextPosition(position));
    EXPECT_EQ(position, row.First);
    EXPECT_EQ(g.NextPosition(position), row.Second >= 0);
    if (row.Second >= 0) {
      EXPECT_EQ(position, row.Second);
    }
    // After a failed second request this repeats the failure; otherwise two blocks are placed and
    // neither side has 3000 cells left.
    EXPECT_FALSE(g.NextPosition(position));
    EXPECT_EQ(draws.Used(), draws.Values.size());
    EXPECT_EQ(g.SegmentCount, 0);
  }
}

// Sizes at which no block can ever be placed: every request fails at once,
// without drawing and without touching `position`.
TEST(TRandomWarriorPositionGenerator, NoRoomFailsWithoutDrawing) {
  struct Row {
    const char* Label;
    int32_t CoreSize, BlockSize;
  };
  const Row rows[] = {
      {"block larger than the core", 50, 100},
      {"zero block", 8000, 0},
      {"negative block", 8000, -5},
      {"zero core", 0, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    TRandomWarriorPositionGenerator g;
    g.SetCoreSize(row.CoreSize);
    g.SetBlockSize(row.BlockSize);
    TScriptedDraws draws;
    draws.InstallIn(g);
    for (int attempt = 0; attempt < 3; ++attempt) {
      g.Reset();
      // A value no request could have produced by accident here, so a write on failure would show.
      int32_t position = 1234;
      EXPECT_FALSE(g.NextPosition(position));
      EXPECT_EQ(position, 1234);
    }
    EXPECT_EQ(draws.Used(), 0u);
  }
}

TEST(TRandomWarriorPositionGenerator, NonPositiveBlockSizeKeepsTheList) {
  TRandomWarriorPositionGenerator g;
  // A block size that is not positive leaves the list's sizes alone, and so does a core size set
  // while it is in force.
  g.SetBlockSize(0);
  EXPECT_EQ(g.MaxSegmentCount, 40);
  EXPECT_EQ(g.SegmentCapacity, 42);
  g.SetCoreSize(4000);
  EXPECT_EQ(g.SegmentCapacity, 42);
  // The first valid block size sizes the list from the core size stored in between: 4000 / 199
  // gives 20, not the earlier 40.
  g.SetBlockSize(100);
  EXPECT_EQ(g.MaxSegmentCount, 20);
}

// Fills the core with the process-wide random source until no room is left,
// many times over, and checks every block and every free segment.
TEST(TRandomWarriorPositionGenerator, RandomBlocksNeverOverlap) {
  struct Row {
    int32_t CoreSize, BlockSize;
  };
  const Row rows[] = {{8000, 100}, {8000, 3000}, {300, 7}, {16, 1}, {101, 50}, {2, 2}};
  RandomSeed(20240611);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.CoreSize << "/" << row.BlockSize);
    TRandomWarriorPositionGenerator g;
    g.SetCoreSize(row.CoreSize);
    g.SetBlockSize(row.BlockSize);
    // Taken after both sizes are set, because setting them may resize the list; from here on the
    // address must stay the same.
    const TFreeSegment* const storage = g.Segments.data();
    for (int fill = 0; fill < 200; ++fill) {
      g.Reset();
      // One entry per core cell: -1 while free, otherwise the index of the block that took it.
      std::vector<int32_t> owner(static_cast<size_t>(row.CoreSize), -1);
      int32_t blocks = 0;
      int32_t position;
      while (g.NextPosition(position)) {
        ASSERT_GE(position, 0);
        ASSERT_LE(position + row.BlockSize, row.CoreSize) << "block runs past the last cell";
        for (int32_t c = position; c < position + row.BlockSize; ++c) {
          ASSERT_EQ(owner[static_cast<size_t>(c)], -1) << "cell " << c << " handed out twice";
          owner[static_cast<size_t>(c)] = blocks;
        }
        ++blocks;
        ASSERT_LE(g.SegmentCount, g.SegmentCapacity);
        for (const TFreeSegment& s : SegmentsInUse(g)) {
          // Redrawing depends on this rule: a segment in use has room for at least one block, so a
          // fitting draw exists whenever the list is not empty.
          ASSERT_GE(s.Length, row.BlockSize);
          for (int32_t c = s.Start; c < s.Start + s.Length; ++c)
            ASSERT_EQ(owner[static_cast<size_t>(c)], -1) << "free segment overlaps a block";
        }
      }
      // No row has a block larger than its core, so an empty core takes at least one; 2/2 takes
      // exactly one, at cell 0.
      ASSERT_GE(blocks, 1);
    }
    EXPECT_EQ(g.Segments.data(), storage) << "the list was reallocated while drawing";
  }
}

// The first `count` positions of rounds drawn after Reset, twenty rounds.
std::vector<int32_t> Rounds(TRandomWarriorPositionGenerator& g, int count) {
  std::vector<int32_t> positions;
  for (int round = 0; round < 20; ++round) {
    g.Reset();
    for (int i = 0; i < count; ++i) {
      int32_t position = -1;
      // A failed request adds nothing, so a short result reveals it.
      if (g.NextPosition(position)) positions.push_back(position);
    }
  }
  return positions;
}

TEST(TRandomWarriorPositionGenerator, SeededDrawsRepeatAndIgnoreTheProcessWideSource) {
  TRandomWarriorPositionGenerator first, second;
  first.SeedDraws(42);
  RandomSeed(1);
  const std::vector<int32_t> positions = Rounds(first, 3);
  second.SeedDraws(42);
  RandomSeed(2);  // another process-wide sequence changes nothing
  EXPECT_EQ(Rounds(second, 3), positions);
  EXPECT_TRUE(second.DrawsSeeded());
  // Twenty rounds of three: no request failed, so the comparison above covered full lists.
  ASSERT_EQ(positions.size(), 60u);

  // Seeding again replaces the sequence in progress, even on a generator already seeded.
  second.SeedDraws(43);
  EXPECT_NE(Rounds(second, 3), positions);

  // Back on the process-wide source: its seed decides.
  second.DrawFromRandomSource();
  EXPECT_FALSE(second.DrawsSeeded());
  RandomSeed(7);
  const std::vector<int32_t> fromSource = Rounds(second, 3);
  // Rounds begins with Reset, so no segments carry over and the same seed is enough to repeat the
  // positions.
  RandomSeed(7);
  EXPECT_EQ(Rounds(second, 3), fromSource);
}

}  // namespace
