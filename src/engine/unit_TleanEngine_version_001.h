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
//   loop   serves                          kept in locals
//   Duel   two warriors, both with a       one head for both queues and
//          process at the start            both tails, as addresses of
//                                          slots (warrior 1's queue at a
//                                          fixed distance), both next
//                                          addresses, both p-spaces'
//                                          addresses, the core
//   Multi  any other run: 1 to any         one head; the seats of the alive
//          number of warriors              warriors in run order (queue,
//                                          tail, p-space, warrior) in the
//                                          engine's array; the tails of
//                                          seats 0 to 3 (each with code of
//                                          its own) while a block lasts;
//                                          the running seat past them
//
// Each is compiled in three instances: Standard (CoreSize 8000 and 8000
// processes compiled in), General (any other settings) and Counting (the
// general one with every word on the generic path, raising WordCounts[word]
// for every executed instruction: the counts behind lean_words.inc).
// Standard and General are threaded: the code of every specialised word
// (and of the generic path) ends in a jump of its own, through a table of
// the loop's labels by dispatch index, to the next turn's word: in Duel a
// copy of every word per warrior, so that warrior 0's words jump to warrior
// 1's and back; in Multi a copy per seat for seats 0 to 3 and one more that
// the seats after them share. Counting plays every turn on the generic
// path.
//
// Queues are linear: a warrior's processes lie in its slots head .. tail-1,
// pushed at the tail, never wrapped; all alive warriors take one process
// per cycle, so one head serves them all. Between blocks of cycles, once
// the head has passed kRebaseAt, every queue moves back to slot 0.
//
// A round ends early, by proof, when its outcome can no longer change:
// every alive warrior holds more processes than it has turns left (a turn
// kills at most one process) and no STP can run; or no DAT, DIV, MOD or
// STP is left anywhere in the core (found by a scan every kLookEvery
// cycles; instructions are only copied, never made, so none can come
// back). The skipped turns count as executed instructions.
//
// Threads: one engine per simulator, used by its thread only.
#ifndef VELDERAN_ENGINE_UNIT_TLEANENGINE_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TLEANENGINE_VERSION_001_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/unit_Tinstruction_version_001.h"
#include "engine/unit_TleanCell_version_001.h"

namespace lean {

// What the cycles of a round left.
struct TLeanRound {
  int32_t Survivors = 0;    // warriors alive after the last cycle
  int64_t Executed = 0;     // instructions, skipped turns included
  bool EndedEarly = false;  // a proof ended the round
};

class TLeanEngine {
 public:
  // The cycles between two looks at the proofs (and at the queues' place),
  // and the head past which the queues move back to slot 0.
  static constexpr uint32_t kLookEvery = 4096;
  static constexpr uint32_t kRebaseAt = 32768;
  // The slots of each warrior's queue for queues of maxProcesses: the head
  // passes kRebaseAt by less than one block, and a queue holds at most
  // maxProcesses + 1 addresses during a turn.
  static constexpr size_t SlotsFor(uint32_t maxProcesses) {
    return size_t{kRebaseAt} + kLookEvery + maxProcesses + 2;
  }

  // Whether the lean engine plays runs of these settings: 2 <= CoreSize
  // <= 16384 (numbers fit the cells' 16 bits), 0 <= MaxProcesses <= 65535.
  static bool Serves(int32_t coreSize, int32_t maxProcesses);
  // Sizes the engine for runs of `warriors` warriors. REQUIRES Serves.
  void Prepare(int32_t coreSize, int32_t maxProcesses, int32_t maxCycles, int32_t pspaceSize, int32_t warriors);

  // Every cell := DAT.F $0, $0, and every queue empty.
  void ClearCore();
  // Copies `length` cells of code to the core from `position` on, wrapping.
  // REQUIRES: every modes byte below 64, numbers in 0 .. CoreSize-1.
  void Load(const TLeanCell* code, size_t length, int32_t position);
  // Queues warrior w's first process at `address` (dropped when the queue
  // has no slots).
  void AddProcess(int32_t w, int32_t address);
  // Whether an STP may be in the core this run (an STP in the warriors'
  // code); without one the processes proof holds on its own.
  bool StpPossible = true;

  // Plays at most MaxCycles cycles of the warriors 0 .. Warriors-1 in run
  // order until fewer than two are alive; pspaces[w] is warrior w's
  // p-space. REQUIRES MaxCycles > 0.
  TLeanRound Play(int16_t* const* pspaces);
  // Warrior w's processes after Play, oldest first.
  int32_t ProcessCount(int32_t w) const { return static_cast<int32_t>(Tails[Index(w)] - Heads[Index(w)]); }
  const uint16_t* Processes(int32_t w) const { return Queues.data() + Index(w) * QueueSlots + Heads[Index(w)]; }

  // The core as design cells (tests).
  Tinstruction CellAt(int32_t address) const { return DesignCell(Core[static_cast<size_t>(address)]); }

  // When set: 65536 counters, one per word, raised for every executed
  // instruction (the Counting instance).
  int64_t* WordCounts = nullptr;

  // Settings of the run (Prepare).
  int32_t CoreSize = 0;
  int32_t MaxProcesses = 0;
  int32_t MaxCycles = 0;
  int32_t PSpaceSize = 0;
  int32_t Warriors = 0;
  // Slots of each warrior's queue.
  size_t QueueSlots = 0;

  // Owned by the engine, sized by Prepare.
  std::vector<TLeanCell> Core;
  std::vector<uint16_t> Queues;  // QueueSlots per warrior
  std::vector<uint32_t> Heads;   // per warrior: its queue's head after Play
  std::vector<uint32_t> Tails;   // per warrior: its queue's tail
  // Where the last scan found a cell that can kill or write p-space.
  uint32_t LastKiller = 0;
  // The multi loop's seats: one per alive warrior, in run order.
  struct TSeat {
    uint16_t* Queue;
    uint64_t Tail;
    int16_t* PSpace;
    int32_t Warrior;
  };
  std::vector<TSeat> Seats;

 private:
  static size_t Index(int32_t w) { return static_cast<size_t>(w); }
};

// The loops' instances (unit_TleanEngine_version_001.cpp and
// unit_TleanEngineStandard_version_001.cpp).
TLeanRound PlayGeneral(TLeanEngine& engine, int16_t* const* pspaces);
TLeanRound PlayCounting(TLeanEngine& engine, int16_t* const* pspaces);
TLeanRound PlayStandard(TLeanEngine& engine, int16_t* const* pspaces);

}  // namespace lean

#endif  // VELDERAN_ENGINE_UNIT_TLEANENGINE_VERSION_001_H_
