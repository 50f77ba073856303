// The lean engine: the cycles of one round for the scores-only runs, on a
// core of lean cells (engine/unit_TleanCell_version_001.h, which says how a
// cell, its word and its index fit together) with the instruction routine
// of engine/unit_TleanStep_version_001.h. It keeps no statistics; for the
// same placements it leaves every warrior with the same processes alive,
// the same p-space and the same count of instructions as the design's
// executor. The round runner (battle/) places the warriors, records the
// outcome and scores; this class plays what lies between.
//
// Its loops (engine/unit_TleanLoops_version_001.h):
//
//   loop        serves                          kept in locals
//   PlayDuel    two warriors, both with a       one head for both queues (the
//               process at the start            cycle count), both tails and
//                                               queue pointers, the core
//   PlayMulti   any other run, 1 to any         one head, the seats of the
//               number of warriors              alive warriors in run order
//                                               (queue, tail, p-space)
//
// Each comes in two instances: CoreSize 8000 and 8000 processes compiled
// in (the standard settings), and the general one. With WordCounts set,
// the general instances count the words they execute and dispatch every
// word to the generic path (the counts behind lean_words.inc).
//
// Queues are linear: a warrior's processes lie in its slots head .. tail-1,
// pushed at the tail, never wrapped; all alive warriors take one process
// per cycle, so one head serves them all. The slots are many enough for
// 65536 cycles and a full queue; a longer round moves the queues back to
// slot 0 between blocks of cycles.
//
// A round ends early, by proof, when its outcome can no longer change:
// every alive warrior holds more processes than it has turns left (a turn
// kills at most one process) and no STP is in the core; or no DAT, DIV,
// MOD or STP is left anywhere in the core (found by a scan every few
// thousand cycles; instructions are only copied, never made). The skipped
// turns count as executed instructions.
//
// Threads: one engine per simulator, used by its thread only.
#ifndef VELDERAN_ENGINE_UNIT_TLEANENGINE_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TLEANENGINE_VERSION_001_H_

#include <cstdint>
#include <vector>

#include "core/unit_Tinstruction_version_001.h"
#include "engine/unit_TleanCell_version_001.h"

namespace lean {

// What the cycles of a round left.
struct TLeanRound {
  int32_t Survivors = 0;     // warriors alive after the last cycle
  int64_t Executed = 0;      // instructions, skipped turns included
  bool EndedEarly = false;   // a proof ended the round
};

class TLeanEngine {
 public:
  // Sizes the engine for runs of `warriors` warriors. False, with nothing
  // usable, when the settings lie outside what the lean engine plays
  // (CoreSize outside 2 .. 16384, no cycles): the caller keeps the
  // design's engine.
  bool Prepare(int32_t coreSize, int32_t maxProcesses, int32_t maxCycles, int32_t pspaceSize, int32_t warriors);

  // Every cell := DAT.F $0, $0, and every queue empty.
  void ClearCore();
  // Copies `length` cells of code to the core from `position` on, wrapping.
  // REQUIRES: every modes byte below 64, numbers in 0 .. CoreSize-1.
  void Load(const Tinstruction* code, size_t length, int32_t position);
  // Queues warrior w's first process at `address` (dropped when its queue
  // has no slots).
  void AddProcess(int32_t w, int32_t address);
  // Whether an STP may be anywhere in the core this run (an STP in the
  // warriors' code); without one the processes proof needs no scan.
  bool StpPossible = true;

  // Plays at most MaxCycles cycles of the warriors 0 .. warriors-1 in run
  // order until fewer than two are alive; pspaces[w] is warrior w's p-space.
  TLeanRound Play(int16_t* const* pspaces);
  // Warrior w's processes after Play.
  int32_t ProcessCount(int32_t w) const { return Counts[static_cast<size_t>(w)]; }

  // The core as design cells (tests).
  Tinstruction CellAt(int32_t address) const { return DesignCell(Core[static_cast<size_t>(address)]); }

  // When set: 65536 counters, one per word, raised for every executed
  // instruction (the general instance, all words generic).
  int64_t* WordCounts = nullptr;

  // Settings of the run (Prepare).
  int32_t CoreSize = 0;
  int32_t MaxProcesses = 0;
  int32_t MaxCycles = 0;
  int32_t PSpaceSize = 0;
  int32_t Warriors = 0;
  // Slots of each warrior's queue.
  uint32_t QueueSlots = 0;

  // Owned by the engine, sized by Prepare.
  std::vector<TLeanCell> Core;
  std::vector<uint16_t> Queues;   // QueueSlots per warrior
  std::vector<uint32_t> Tails;    // per warrior: its queue's tail (head 0 at the start)
  std::vector<int32_t> Counts;    // per warrior: processes after Play
};

// The loops' instances (unit_TleanEngine_version_001.cpp and
// unit_TleanEngineStandard_version_001.cpp).
TLeanRound PlayGeneral(TLeanEngine& engine, int16_t* const* pspaces);
TLeanRound PlayCounting(TLeanEngine& engine, int16_t* const* pspaces);
TLeanRound PlayStandard(TLeanEngine& engine, int16_t* const* pspaces);

}  // namespace lean

#endif  // VELDERAN_ENGINE_UNIT_TLEANENGINE_VERSION_001_H_
