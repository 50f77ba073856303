#include "battle/unit_TRandomWarriorPositionGenerator_version_002.h"

#include <cassert>
#include <cstddef>

#include "system/unit_TRandomSource_version_001.h"

namespace {

int32_t DrawFromProcessSource(void*, int32_t n) { return RandomInteger(n); }

int32_t DrawFromSeededGenerator(void* generator, int32_t n) {
  return RandomIntegerFrom(*static_cast<std::mt19937_64*>(generator), n);
}

}  // namespace

TRandomWarriorPositionGenerator::TRandomWarriorPositionGenerator() : DrawFunction(DrawFromProcessSource) {
  UpdateSegmentCapacity();
}

void TRandomWarriorPositionGenerator::SetCoreSize(int32_t n) {
  if (n == CoreSize) return;
  CoreSize = n;
  UpdateSegmentCapacity();
}

void TRandomWarriorPositionGenerator::SetBlockSize(int32_t n) {
  if (n == BlockSize) return;
  BlockSize = n;
  UpdateSegmentCapacity();
}

void TRandomWarriorPositionGenerator::UpdateSegmentCapacity() {
  if (BlockSize <= 0) return;
  // 64-bit so that 2*BlockSize-1 cannot overflow; the quotient fits 32 bits.
  MaxSegmentCount = static_cast<int32_t>(int64_t{CoreSize} / (2 * int64_t{BlockSize} - 1));
  SegmentCapacity = MaxSegmentCount + 2;
  // A negative CoreSize gives a negative count: keep at least the one entry
  // that Reset writes, so an out-of-range size cannot break the list.
  Segments.resize(static_cast<size_t>(SegmentCapacity > 1 ? SegmentCapacity : 1));
}

void TRandomWarriorPositionGenerator::Reset() {
  SegmentCount = 0;
  if (Segments.empty()) return;  // only before the first valid BlockSize
  Segments[0] = TFreeSegment{0, CoreSize};
  SegmentCount = 1;
}

bool TRandomWarriorPositionGenerator::HasRoom() const {
  if (BlockSize <= 0) return false;
  for (int32_t i = 0; i < SegmentCount; ++i)
    if (Segments[static_cast<size_t>(i)].Length >= BlockSize) return true;
  return false;
}

bool TRandomWarriorPositionGenerator::NextPosition(int32_t& position) {
  if (Replayed != nullptr) {
    if (ReplayedNext >= ReplayedCount) return false;
    const int32_t replayed = Replayed[ReplayedNext++];
    if (replayed < 0) return false;
    position = replayed;
    return true;
  }
  if (SegmentCount <= 0 || !HasRoom()) return false;

  TFreeSegment* const segments = Segments.data();
  const int32_t count = SegmentCount;
  const int64_t blockSize = BlockSize;

  // Redraw over the whole core until the block fits inside one segment, so
  // that every start cell that fits is equally likely.
  int32_t a;
  int32_t found;
  for (;;) {
    a = DrawFunction(DrawContext, CoreSize);
    found = -1;
    for (int32_t i = 0; i < count; ++i) {
      const TFreeSegment& s = segments[i];
      if (s.Start <= a && a + blockSize <= int64_t{s.Start} + s.Length) {
        found = i;
        break;
      }
    }
    if (found >= 0) break;
  }

  // Cut the block out: keep the stretches before and after it that can
  // still take a block, appended in that order; shorter ones are dropped.
  const TFreeSegment cut = segments[found];
  const int32_t before = a - cut.Start;
  const int32_t after = cut.Length - before - BlockSize;
  // Each draw removes one entry and adds at most two; MaxSegmentCount + 2
  // entries cover the worst case while the sizes stay those of the last
  // Reset. The bound check only guards a size changed in mid-round.
  const int32_t room = static_cast<int32_t>(Segments.size());
  assert(SegmentCount + (before >= BlockSize) + (after >= BlockSize) <= room);
  if (before >= BlockSize && SegmentCount < room) segments[SegmentCount++] = TFreeSegment{cut.Start, before};
  if (after >= BlockSize && SegmentCount < room)
    segments[SegmentCount++] = TFreeSegment{cut.Start + before + BlockSize, after};

  // Remove the cut entry, keeping the order of the rest.
  for (int32_t i = found; i + 1 < SegmentCount; ++i) segments[i] = segments[i + 1];
  --SegmentCount;

  position = a;
  return true;
}

void TRandomWarriorPositionGenerator::SeedDraws(uint64_t seed) {
  Replayed = nullptr;
  SeededDraws.seed(seed);
  DrawFunction = DrawFromSeededGenerator;
  DrawContext = &SeededDraws;
  Seeded = true;
}

void TRandomWarriorPositionGenerator::DrawFromRandomSource() {
  Replayed = nullptr;
  DrawFunction = DrawFromProcessSource;
  DrawContext = nullptr;
  Seeded = false;
}

void TRandomWarriorPositionGenerator::ReplayPositions(const int32_t* positions, size_t count) {
  Replayed = positions;
  ReplayedCount = count;
  ReplayedNext = 0;
}

void TRandomWarriorPositionGenerator::TEST_SetDrawFunction(TPositionDrawFunction draw, void* context) {
  Replayed = nullptr;
  Seeded = false;
  DrawFunction = draw != nullptr ? draw : DrawFromProcessSource;
  DrawContext = draw != nullptr ? context : nullptr;
}
