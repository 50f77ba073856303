/*
 * Records a round by difference. Begin copies the core, the bit sets' words and the counters; each
 * AfterStep compares the live state with those copies, appends what differs to the record's flat
 * vectors and brings the copies up to date. BeforeStep has to come first in each step, because the
 * address about to be popped and the earlier process count are taken from the queue before it
 * changes. End adds the cycle count and the final queues. CoreAt and CoreAfterSteps go the other
 * way, replaying recorded writes over the starting core.
 */
#include "engine/unit_TroundRecorder_version_001.h"

#include <cassert>
#include <cstring>

#include "battle/unit_Tsimulator_version_001.h"

namespace {

// The four recorded sets of a warrior's statistics. ORDER LAYER.
std::array<const TBitSet*, 4> LayerSets(const TSimulatorWarriorStatistics& s) {
  // Index l becomes bit 1 << l of a mark's Layers in AfterStep, so this order must match
  // kRecordedExecuted (1) to kRecordedSpawned (8).
  return {&s.PositionsExecuted, &s.PositionsBombed, &s.PositionsStunned, &s.PositionsSpawned};
}

// Rounds up so that a partly used last word is kept: 100 bits take (100 + 63) / 64 = 2 words.
std::vector<uint64_t> WordsOf(const TBitSet& set) {
  const uint64_t* words = set.WordData();
  return std::vector<uint64_t>(words, words + (set.Size() + 63) / 64);
}

bool SameCell(const Tinstruction& a, const Tinstruction& b) {
  return a.ValueA == b.ValueA && a.ValueB == b.ValueB && a.Modes == b.Modes && a.OpcodeByte == b.OpcodeByte;
}

}  // namespace

// Relies on Steps being in cycle order: with step cycles 1, 1, 2, cycle 1 replays two steps and
// cycle 0 none. Cycles is set by End, so until then the assert admits only cycle 0.
std::vector<Tinstruction> TroundRecord::CoreAt(int32_t cycle) const {
  assert(cycle >= 0 && cycle <= Cycles);
  size_t steps = 0;
  while (steps < Steps.size() && Steps[steps].Cycle <= cycle) ++steps;
  return CoreAfterSteps(steps);
}

std::vector<Tinstruction> TroundRecord::CoreAfterSteps(size_t steps) const {
  assert(steps <= Steps.size());
  // Works on a copy, so the record stays reusable. Writes are applied oldest first, since a later
  // write to the same cell must win.
  std::vector<Tinstruction> core = StartCore;
  for (size_t s = 0; s < steps; ++s)
    for (uint32_t k = 0; k < Steps[s].WriteCount; ++k) {
      const TroundWrite& write = Writes[Steps[s].FirstWrite + k];
      core[static_cast<size_t>(write.Address)] = write.Cell;
    }
  return core;
}

void TroundRecorder::Begin(const TSimulator& simulator) {
  const int32_t coreSize = simulator.Settings().CoreSize;
  const int32_t count = simulator.RoundWarriorCount;
  Record = TroundRecord{};
  Record.CoreSize = coreSize;
  Record.MaxCycles = simulator.Settings().MaxCycles;
  Record.Round = Round;
  Record.StartCore.assign(simulator.Core.begin(), simulator.Core.end());
  Shadow = Record.StartCore;
  LastWriter.assign(static_cast<size_t>(coreSize), -1);
  LastWritten.assign(static_cast<size_t>(coreSize), 0);
  Warriors.assign(static_cast<size_t>(count), {});
  Record.Warriors.assign(static_cast<size_t>(count), {});
  for (int32_t a = 0; a < count; ++a) {
    const TSimulatorWarrior& warrior = *simulator.RoundWarriors[static_cast<size_t>(a)];
    const TSimulatorWarriorStatistics& statistics = warrior.Statistics;
    TroundWarrior& entry = Record.Warriors[static_cast<size_t>(a)];
    TshadowWarrior& shadow = Warriors[static_cast<size_t>(a)];
    const TSimulatorProcessQueue& queue = warrior.ProcessQueue;
    // A warrior without a process keeps the defaults, Position and Start -1 and Length 0.
    if (queue.ProcessCount > 0) {
      entry.Start = queue.Items[static_cast<size_t>(queue.ReadIndex)];
      // The remainder takes the dividend's sign, hence the correction below: start 3 with offset 5
      // in a core of 8000 gives -2, then 7998.
      int64_t position = (int64_t{entry.Start} - warrior.StartOffset) % coreSize;
      entry.Position = static_cast<int32_t>(position < 0 ? position + coreSize : position);
      entry.Length = static_cast<int32_t>(warrior.Instructions.size());
    }
    // Placed cells count as written by their owner in cycle 0; the rest keep writer -1.
    for (int32_t c = 0; c < coreSize; ++c)
      if (statistics.CurrentOwners.Test(c)) LastWriter[static_cast<size_t>(c)] = a;
    // The round's counters start with the placed cells, owned.
    int32_t owned = 0;
    for (int32_t c = 0; c < coreSize; ++c) owned += statistics.PositionsOwned.Test(c);
    entry.StartCounters[0] = owned;
    shadow.Owners = WordsOf(statistics.CurrentOwners);
    const auto layers = LayerSets(statistics);
    for (size_t l = 0; l < layers.size(); ++l) shadow.Layers[l] = WordsOf(*layers[l]);
    // Takes the counters as they stand, whatever they hold, because steps record only the change
    // from here.
    for (int k = 0; k < kStatisticsCounterCount; ++k) shadow.Counters[static_cast<size_t>(k)] = statistics.Counter(k);
  }
  static_assert(kStatisticsCounterCount == 17);
  Cycle = 0;
}

void TroundRecorder::BeforeStep(const executor::TExecutionContext& context, int32_t cycle, int32_t actor) {
  const executor::TLane& lane = context.Lanes[actor];
  Cycle = cycle;
  ProcessesBefore = lane.ProcessCount;
  // The cast gives an address of 0 to 65535, which leaves -1 free to mean no process.
  Pc = lane.ProcessCount > 0 ? static_cast<uint16_t>(lane.Items[lane.ReadIndex]) : -1;
}

void TroundRecorder::AfterStep(const executor::TExecutionContext& context, int32_t actor, executor::TStep step) {
  if (Pc < 0 || step == executor::TStep::Idle) return;  // a warrior without processes does nothing
  const executor::TLane& lane = context.Lanes[actor];
  const int32_t coreSize = context.CoreSize;
  TroundStep entry;
  entry.Cycle = Cycle;
  entry.Warrior = actor;
  entry.Address = Pc;
  entry.InvalidAddressing = step == executor::TStep::InvalidAddressing;
  // After a damaged modes byte the popped process is gone, but not yet
  // counted off.
  entry.Processes = lane.ProcessCount - (entry.InvalidAddressing ? 1 : 0);
  // One process was popped, so this is how many the step queued. From 3 before: 4 after gives 2 (a
  // spawn), 3 gives 1 (it goes on), 2 gives 0 (it died).
  const int32_t queued = entry.Processes - (ProcessesBefore - 1);
  entry.Died = queued == 0;
  if (queued == 2) {
    // The newest entry lies just before WriteIndex, which wraps: index 0 means the last slot,
    // Capacity - 1.
    const int32_t newest = lane.WriteIndex == 0 ? lane.Capacity - 1 : lane.WriteIndex - 1;
    entry.Spawned = static_cast<uint16_t>(lane.Items[newest]);
  }
  TroundWarrior& warrior = Record.Warriors[static_cast<size_t>(actor)];
  // Must run before the core comparison below, which would replace the last writer of Pc if this
  // very step had written that cell.
  if (entry.Died && entry.Processes == 0) {
    warrior.DeathCycle = Cycle;
    warrior.DeathAddress = Pc;
    warrior.KillerWriter = LastWriter[static_cast<size_t>(Pc)];
    warrior.KillerCycle = LastWritten[static_cast<size_t>(Pc)];
  }

  // The cells written: the core against the copy, eight bytes at a time.
  entry.FirstWrite = static_cast<uint32_t>(Record.Writes.size());
  const auto* now = reinterpret_cast<const unsigned char*>(context.Core);
  auto* before = reinterpret_cast<unsigned char*>(Shadow.data());
  const size_t bytes = static_cast<size_t>(coreSize) * sizeof(Tinstruction);
  int32_t lastCell = -1;
  // A cell can straddle two blocks. Were cells 6 bytes long, cell 2 (bytes 12 to 17) would be
  // reached from blocks 8 to 15 and 16 to 23; lastCell makes sure it is examined once.
  const auto look = [&](size_t from, size_t to) {  // the cells holding bytes from .. to-1
    for (int32_t c = static_cast<int32_t>(from / sizeof(Tinstruction));
         c <= static_cast<int32_t>((to - 1) / sizeof(Tinstruction)); ++c) {
      if (c <= lastCell) continue;
      lastCell = c;
      Tinstruction& old = Shadow[static_cast<size_t>(c)];
      if (SameCell(old, context.Core[c])) continue;
      old = context.Core[c];
      Record.Writes.push_back({c, old});
      LastWriter[static_cast<size_t>(c)] = actor;
      LastWritten[static_cast<size_t>(c)] = Cycle;
    }
  };
  size_t offset = 0;
  for (; offset + 8 <= bytes; offset += 8) {
    uint64_t x, y;
    // Copying into integers avoids reading cells through a pointer of another type or alignment.
    std::memcpy(&x, now + offset, 8);
    std::memcpy(&y, before + offset, 8);
    if (x != y) [[unlikely]] look(offset, offset + 8);
  }
  // The tail of fewer than eight bytes that the loop leaves over.
  if (offset < bytes && std::memcmp(now + offset, before + offset, bytes - offset) != 0) look(offset, bytes);
  entry.WriteCount = static_cast<uint32_t>(Record.Writes.size()) - entry.FirstWrite;

  // Ownership, the actor's new marks, and every warrior's counters.
  entry.FirstOwnerChange = static_cast<uint32_t>(Record.OwnerChanges.size());
  entry.FirstMark = static_cast<uint32_t>(Record.Marks.size());
  entry.FirstCounterChange = static_cast<uint32_t>(Record.CounterChanges.size());
  const int32_t count = context.WarriorCount;
  // Every warrior is scanned, as a copy can strip others of a cell and a kill or a planted SPL
  // credits them. Ownership is read from CurrentOwners, so the observed loop must keep it there
  // and not in mark cells.
  for (int32_t a = 0; a < count; ++a) {
    TSimulatorWarriorStatistics& statistics = *context.Lanes[a].Statistics;
    TshadowWarrior& shadow = Warriors[static_cast<size_t>(a)];
    const uint64_t* owners = statistics.CurrentOwners.WordData();
    for (size_t w = 0; w < shadow.Owners.size(); ++w) {
      // XOR leaves the bits that differ, and each pass clears the lowest. Bit 5 of word 2 is cell
      // 2 * 64 + 5 = 133.
      for (uint64_t changed = owners[w] ^ shadow.Owners[w]; changed != 0; changed &= changed - 1) {
        const int32_t c = static_cast<int32_t>(w * 64 + static_cast<size_t>(__builtin_ctzll(changed)));
        Record.OwnerChanges.push_back({c, a, ((owners[w] >> (c % 64)) & 1) != 0});
      }
      shadow.Owners[w] = owners[w];
    }
    for (int k = 0; k < kStatisticsCounterCount; ++k) {
      int32_t& kept = shadow.Counters[static_cast<size_t>(k)];
      const int32_t value = statistics.Counter(k);
      if (value != kept) Record.CounterChanges.push_back({a, k, value - kept});
      kept = value;
    }
  }
  {
    TshadowWarrior& shadow = Warriors[static_cast<size_t>(actor)];
    // The actor's sets suffice: the activity events set these bits for the actor alone.
    const auto layers = LayerSets(*lane.Statistics);
    const size_t words = shadow.Owners.size();
    for (size_t w = 0; w < words; ++w) {
      uint64_t fresh[4];
      uint64_t any = 0;
      for (size_t l = 0; l < 4; ++l) {
        const uint64_t value = layers[l]->WordData()[w];
        // Only bits going from clear to set count; a cleared bit would update the copy without
        // leaving a mark.
        fresh[l] = value & ~shadow.Layers[l][w];
        shadow.Layers[l][w] = value;
        any |= fresh[l];
      }
      // Each cell gets one mark however many layers gained it: newly executed and bombed together
      // give 1 | 2 = 3.
      for (; any != 0; any &= any - 1) {
        const uint32_t bit = static_cast<uint32_t>(__builtin_ctzll(any));
        uint8_t layersSet = 0;
        for (size_t l = 0; l < 4; ++l) layersSet |= static_cast<uint8_t>(((fresh[l] >> bit) & 1) << l);
        Record.Marks.push_back({static_cast<int32_t>(w * 64 + bit), layersSet});
      }
    }
  }
  entry.OwnerChangeCount = static_cast<uint32_t>(Record.OwnerChanges.size()) - entry.FirstOwnerChange;
  entry.MarkCount = static_cast<uint32_t>(Record.Marks.size()) - entry.FirstMark;
  entry.CounterChangeCount = static_cast<uint32_t>(Record.CounterChanges.size()) - entry.FirstCounterChange;
  Record.Steps.push_back(entry);
}

void TroundRecorder::End(const TSimulator& simulator) {
  // The cycle last passed to BeforeStep, even if that warrior had nothing to execute; 0 if no step
  // was begun.
  Record.Cycles = Cycle;
  for (int32_t a = 0; a < simulator.RoundWarriorCount; ++a) {
    const TSimulatorProcessQueue& queue = simulator.RoundWarriors[static_cast<size_t>(a)]->ProcessQueue;
    TroundWarrior& entry = Record.Warriors[static_cast<size_t>(a)];
    entry.EndProcesses = queue.ProcessCount;
    entry.EndNext = queue.ProcessCount > 0 ? static_cast<uint16_t>(queue.Items[static_cast<size_t>(queue.ReadIndex)]) : -1;
  }
}
