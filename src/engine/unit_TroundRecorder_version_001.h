// A record of one round, cycle by cycle, and the recorder that takes it.
//
// The round runner plays the round to record in the full engine's cycle
// loop for any number of warriors, compiled once more with a TroundRecorder
// as its observer (TSimulator::Recorder): the recorder looks at the core, the
// queues and the statistics before and after every step, and keeps what
// changed. The loops that play every other round are compiled without an
// observer and stay as they are.
//
// What a step records (TroundStep): the warrior, the address it executed,
// its process count after the step, the address of a process it spawned
// (one queued beyond the one that goes on), whether its process died, and
// lists of what changed: the cells written, with their new contents; the
// cells whose ownership moved (CurrentOwners); the actor's new bits in four
// of the core-map sets (executed, bombed, stunned, spawned); and every
// warrior's counters that moved. Writes are found by comparing the whole
// core with a copy of the previous step's, so whatever the instruction did,
// the record holds it.
//
// Threads: the simulator's thread fills it; afterwards it is plain data.
#ifndef VELDERAN_ENGINE_UNIT_TROUNDRECORDER_VERSION_001_H_
#define VELDERAN_ENGINE_UNIT_TROUNDRECORDER_VERSION_001_H_

#include <array>
#include <cstdint>
#include <vector>

#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "engine/unit_TsimulatorExecutionTypes_version_001.h"

class TSimulator;

// Bits of TroundMark::Layers: the sets of a core map other than ownership.
// ORDER LAYER: executed, bombed, stunned, spawned (the core map's order).
inline constexpr uint8_t kRecordedExecuted = 1;
inline constexpr uint8_t kRecordedBombed = 2;
inline constexpr uint8_t kRecordedStunned = 4;
inline constexpr uint8_t kRecordedSpawned = 8;

struct TroundWrite {
  int32_t Address = 0;
  Tinstruction Cell{};  // its contents after the step
};

struct TroundOwnerChange {
  int32_t Address = 0;
  int32_t Warrior = 0;
  bool Owns = false;  // the warrior owns the cell after the step
};

// Bits that went from clear to set in the actor's sets.
struct TroundMark {
  int32_t Address = 0;
  uint8_t Layers = 0;  // kRecorded... bits
};

struct TroundCounterChange {
  int32_t Warrior = 0;
  int32_t Counter = 0;  // 0 .. kStatisticsCounterCount-1, the printed order
  int32_t Delta = 0;
};

// One executed instruction. The lists are ranges of the record's vectors.
struct TroundStep {
  int32_t Cycle = 0;  // 1 .. Cycles
  int32_t Warrior = 0;
  int32_t Address = 0;         // executed
  int32_t Processes = 0;       // the warrior's process count after the step
  int32_t Spawned = -1;        // the new process's address, or -1
  bool Died = false;           // the executing process died
  bool InvalidAddressing = false;  // the round stopped here with an error
  uint32_t FirstWrite = 0, WriteCount = 0;
  uint32_t FirstOwnerChange = 0, OwnerChangeCount = 0;
  uint32_t FirstMark = 0, MarkCount = 0;
  uint32_t FirstCounterChange = 0, CounterChangeCount = 0;
};

// One warrior of the recorded round.
struct TroundWarrior {
  int32_t Position = -1;  // where its code was placed; -1: no room, not placed
  int32_t Length = 0;     // cells placed
  int32_t Start = -1;     // its first process's address
  // The counters of the round right after placement (the cells placed
  // counted as owned, all else 0).
  std::array<int32_t, kStatisticsCounterCount> StartCounters{};
  // How its round ended: the cycle of its last process's death (0: alive
  // at the end), the address where it died, and who last wrote that cell
  // (-1: nobody since the core was filled) and in which cycle (0: placed).
  int32_t DeathCycle = 0;
  int32_t DeathAddress = -1;
  int32_t KillerWriter = -1;
  int32_t KillerCycle = 0;
  // Processes and the oldest queued address at the end (-1: none).
  int32_t EndProcesses = 0;
  int32_t EndNext = -1;
};

struct TroundRecord {
  int32_t CoreSize = 0;
  int32_t MaxCycles = 0;
  int32_t Round = 0;
  int32_t Cycles = 0;  // cycles played
  std::vector<TroundWarrior> Warriors;
  std::vector<Tinstruction> StartCore;  // the core after placement
  std::vector<TroundStep> Steps;        // in execution order
  std::vector<TroundWrite> Writes;
  std::vector<TroundOwnerChange> OwnerChanges;
  std::vector<TroundMark> Marks;
  std::vector<TroundCounterChange> CounterChanges;

  // Seeking tools and tests start from keyframes this many cycles apart.
  static constexpr int32_t kKeyframeCycles = 1000;

  // The core at the end of cycle `cycle` (0: after placement).
  // REQUIRES: 0 <= cycle <= Cycles.
  std::vector<Tinstruction> CoreAt(int32_t cycle) const;
  // The core after the first `steps` steps. REQUIRES: steps <= Steps.size().
  std::vector<Tinstruction> CoreAfterSteps(size_t steps) const;
};

class TroundRecorder {
 public:
  // Records round `round` (0-based) of the next run of the simulator it is
  // given to.
  explicit TroundRecorder(int32_t round) : Round(round) {}
  TroundRecorder(const TroundRecorder&) = delete;
  TroundRecorder& operator=(const TroundRecorder&) = delete;

  const int32_t Round;
  TroundRecord Record;

  // Called by the round runner: after the round's placement, around every
  // step of its cycles, and after its last cycle.
  void Begin(const TSimulator& simulator);
  void BeforeStep(const executor::TExecutionContext& context, int32_t cycle, int32_t actor);
  void AfterStep(const executor::TExecutionContext& context, int32_t actor, executor::TStep step);
  void End(const TSimulator& simulator);

 private:
  struct TshadowWarrior {
    std::vector<uint64_t> Owners;
    std::array<std::vector<uint64_t>, 4> Layers;  // ORDER LAYER
    std::array<int32_t, kStatisticsCounterCount> Counters{};
  };
  std::vector<Tinstruction> Shadow;   // the core before the step
  std::vector<int32_t> LastWriter;    // per cell: the warrior that wrote it last, -1 none
  std::vector<int32_t> LastWritten;   // per cell: the cycle of that write (0: placement)
  std::vector<TshadowWarrior> Warriors;
  int32_t Cycle = 0;
  int32_t Pc = -1;                    // the address the step pops, -1 for none
  int32_t ProcessesBefore = 0;
};

#endif  // VELDERAN_ENGINE_UNIT_TROUNDRECORDER_VERSION_001_H_
