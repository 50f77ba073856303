// Random, non-overlapping placement of warriors in the core. Keeps the free
// stretches of the core (treated as a line 0 .. CoreSize-1, never wrapping),
// draws a uniformly random start cell until a block of BlockSize cells fits
// inside one stretch, and cuts the block out; remainders shorter than a block
// are dropped until the next Reset. Owned by one simulator and used only on
// its thread; the draws come from the process-wide random source, which is
// lock-protected, so several simulators may draw at once, or, once seeded,
// from a generator of its own (SeedDraws), or it replays positions drawn
// before (ReplayPositions). Nothing is allocated while drawing: Segments is
// sized only when a size changes.
#ifndef VELDERAN_BATTLE_UNIT_TRANDOMWARRIORPOSITIONGENERATOR_VERSION_002_H_
#define VELDERAN_BATTLE_UNIT_TRANDOMWARRIORPOSITIONGENERATOR_VERSION_002_H_

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

struct TFreeSegment {
  int32_t Start = 0;   // first free cell
  int32_t Length = 0;  // number of free cells
};

// A source of draws: a uniformly distributed integer in 0 .. n-1 (n >= 1).
using TPositionDrawFunction = int32_t (*)(void* context, int32_t n);

class TRandomWarriorPositionGenerator {
 public:
  // CoreSize 8000, BlockSize 100, list sized for them, no segment in use.
  TRandomWarriorPositionGenerator();
  TRandomWarriorPositionGenerator(const TRandomWarriorPositionGenerator&) = delete;
  TRandomWarriorPositionGenerator& operator=(const TRandomWarriorPositionGenerator&) = delete;

  // Each changes its size and re-sizes the list only when n differs.
  void SetCoreSize(int32_t n);
  void SetBlockSize(int32_t n);
  // MaxSegmentCount := CoreSize div (2*BlockSize-1), SegmentCapacity := +2,
  // Segments resized; nothing when BlockSize <= 0.
  void UpdateSegmentCapacity();
  // The whole core is one free segment.
  void Reset();
  // True and the first cell of a new block, or false when no free segment
  // can take another block (nothing is drawn then). BlockSize <= 0 never
  // fits: the result is always false.
  [[nodiscard]] bool NextPosition(int32_t& position);

  // Draws come from a generator of this object's own, seeded with `seed`,
  // until DrawFromRandomSource: the same seed gives the same positions.
  void SeedDraws(uint64_t seed);
  // Draws come from the process-wide random source (the initial choice).
  void DrawFromRandomSource();
  // True after SeedDraws, until DrawFromRandomSource or TEST_SetDrawFunction.
  bool DrawsSeeded() const { return Seeded; }

  // NextPosition hands out positions[0], positions[1], ... in turn, without
  // drawing or looking at the segments: false for a negative entry (a
  // warrior that found no room when the positions were drawn) and once all
  // `count` are handed out. Reset leaves the turn where it is. Lasts until
  // SeedDraws, DrawFromRandomSource or TEST_SetDrawFunction; `positions`
  // must outlive it.
  void ReplayPositions(const int32_t* positions, size_t count);
  bool ReplaysPositions() const { return Replayed != nullptr; }

  // Test only: draws come from draw(context, n) instead of the process-wide
  // random source; a null `draw` restores the random source.
  void TEST_SetDrawFunction(TPositionDrawFunction draw, void* context);

  int32_t CoreSize = 8000;
  int32_t BlockSize = 100;
  int32_t MaxSegmentCount = 0;
  int32_t SegmentCount = 0;
  int32_t SegmentCapacity = 0;
  std::vector<TFreeSegment> Segments;

 private:
  // True when a segment in use is at least BlockSize long.
  bool HasRoom() const;

  TPositionDrawFunction DrawFunction;
  void* DrawContext = nullptr;
  bool Seeded = false;
  std::mt19937_64 SeededDraws;
  const int32_t* Replayed = nullptr;  // ReplayPositions: the positions, their count and the next turn
  size_t ReplayedCount = 0;
  size_t ReplayedNext = 0;
};

#endif  // VELDERAN_BATTLE_UNIT_TRANDOMWARRIORPOSITIONGENERATOR_VERSION_002_H_
