// Fuzz target: ExecuteInstruction on random cores.
//
// The input picks a core size (2 .. 16384, often tiny so that wrap-around
// and self-modification are common), a p-space size, one to four warriors
// with random process queues, p-space and ownership bits, and the core's
// cells. Every cell respects the invariants that the loader and the round
// runner keep: numbers in 0 .. CoreSize-1, opcode 0..17, modifier 0..6,
// modes byte below 64; queued addresses lie in 0 .. CoreSize-1 as well.
// P-space cells are any signed 16-bit values: nothing bounds what a warrior
// finds there. When the input asks for it, a few cells get a
// damaged modes byte (64 or more), which the executor must refuse with its
// one error.
//
// Then the warriors execute in turn, as the round runner calls them. After
// every ExecuteInstruction: every number in the core and every queued
// address is in 0 .. CoreSize-1, the queue holds at most MaxProcesses
// and changed by at most one process, no modes byte of 64 or more appeared
// that was not planted, and no statistics counter went down. A call raises
// an error exactly when the fetched cell is damaged, and then only
// Exception("Invalid addressing detected in core executor !").
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"

namespace {

constexpr int kMaxWarriors = 4;
constexpr int32_t kMaxProcesses = 64;
// Calls times CoreSize, the cost of checking the whole core after each call.
constexpr int64_t kCheckBudget = 600'000;
constexpr int32_t kMaxCalls = 2048;

[[noreturn]] void Fail(const char* what, int64_t call, int64_t detail) {
  std::fprintf(stderr, "executor invariant broken after call %lld: %s (%lld)\n", static_cast<long long>(call),
               what, static_cast<long long>(detail));
  std::abort();
}

// A small deterministic generator for the cells that the input does not spell out.
struct TXorShift {
  uint64_t State;
  uint64_t Next() {
    State ^= State << 13;
    State ^= State >> 7;
    State ^= State << 17;
    return State;
  }
};

// A cell that keeps the invariants, from six raw bytes; with `damage`, a
// modes byte whose two top bits are set is kept as it is.
Tinstruction MakeCell(const std::array<uint8_t, 6>& raw, int32_t coreSize, bool damage) {
  Tinstruction cell;
  cell.ValueA = static_cast<int16_t>((raw[0] | (raw[1] << 8)) % coreSize);
  cell.ValueB = static_cast<int16_t>((raw[2] | (raw[3] << 8)) % coreSize);
  cell.Modes = damage && (raw[4] & 0xC0) == 0xC0 ? raw[4] : static_cast<uint8_t>(raw[4] & 63);
  cell.OpcodeByte = OpByte(static_cast<TOpcode>((raw[5] >> 3) % kOpcodeCount),
                           static_cast<TModifier>((raw[5] & 7) % kModifierCount));
  return cell;
}

std::array<int32_t, kStatisticsCounterCount> Counters(const TSimulatorWarriorStatistics& statistics) {
  std::array<int32_t, kStatisticsCounterCount> counters{};
  for (int k = 0; k < kStatisticsCounterCount; ++k) counters[static_cast<size_t>(k)] = statistics.Counter(k);
  return counters;
}

bool InCore(int32_t value, int32_t coreSize) { return value >= 0 && value < coreSize; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);

  TsimulatorSettings settings;
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      settings.CoreSize = input.ConsumeIntegralInRange<int32_t>(2, 16);
      break;
    case 1:
      settings.CoreSize = input.ConsumeIntegralInRange<int32_t>(2, 300);
      break;
    case 2:
      settings.CoreSize = input.PickValueInArray({8000, 16384, 16383, 2, 3});
      break;
    default:
      settings.CoreSize = input.ConsumeIntegralInRange<int32_t>(2, 16384);
      break;
  }
  const int32_t coreSize = settings.CoreSize;
  settings.PSpaceSize = input.ConsumeIntegralInRange<int32_t>(1, 600);
  settings.MaxProcesses = input.ConsumeIntegralInRange<int32_t>(0, kMaxProcesses);
  const int warriorCount = input.ConsumeIntegralInRange<int>(1, kMaxWarriors);
  const bool damage = input.ConsumeBool();
  const int64_t calls =
      std::min<int64_t>(input.ConsumeIntegralInRange<int32_t>(1, kMaxCalls), kCheckBudget / coreSize + 8);
  TXorShift random{input.ConsumeIntegral<uint64_t>() | 1};

  TSimulator simulator(settings);
  std::vector<std::unique_ptr<TSimulatorWarrior>> warriors;
  simulator.RoundWarriors.assign(static_cast<size_t>(warriorCount), nullptr);
  simulator.RoundWarriorCount = warriorCount;
  for (int w = 0; w < warriorCount; ++w) {
    auto warrior = std::make_unique<TSimulatorWarrior>();
    warrior->ProcessQueue.SetCapacity(settings.MaxProcesses);
    const int queued = input.ConsumeIntegralInRange<int>(0, kMaxProcesses);
    for (int i = 0; i < queued; ++i)
      warrior->ProcessQueue.Push(
          static_cast<int16_t>(input.ConsumeIntegralInRange<int32_t>(0, coreSize - 1)));
    warrior->PSpace.resize(static_cast<size_t>(settings.PSpaceSize));
    for (int16_t& cell : warrior->PSpace) cell = static_cast<int16_t>(random.Next());
    TSimulatorWarriorStatistics& statistics = warrior->Statistics;
    statistics.SetCoreSize(coreSize);
    // A block of owned cells, and a few stunned ones.
    const int32_t start = input.ConsumeIntegralInRange<int32_t>(0, coreSize - 1);
    const int32_t length = input.ConsumeIntegralInRange<int32_t>(0, std::min(coreSize, 120));
    for (int32_t i = 0; i < length; ++i) statistics.CurrentOwners.Set((start + i) % coreSize);
    for (int i = input.ConsumeIntegralInRange<int>(0, 4); i > 0; --i)
      statistics.PositionsStunned.Set(static_cast<int32_t>(random.Next() % static_cast<uint64_t>(coreSize)));
    simulator.RoundWarriors[static_cast<size_t>(w)] = warrior.get();
    warriors.push_back(std::move(warrior));
  }

  // The cells: spelled out by the rest of the input from address 0 on, the
  // others from the generator.
  simulator.Core.resize(static_cast<size_t>(coreSize));
  for (Tinstruction& cell : simulator.Core) {
    std::array<uint8_t, 6> raw;
    if (input.remaining_bytes() >= raw.size()) {
      for (uint8_t& b : raw) b = input.ConsumeIntegral<uint8_t>();
    } else {
      const uint64_t bits = random.Next();
      for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    cell = MakeCell(raw, coreSize, damage);
  }

  // Every warrior's counters after the previous call.
  std::array<std::array<int32_t, kStatisticsCounterCount>, kMaxWarriors> counters{};
  for (int w = 0; w < warriorCount; ++w)
    counters[static_cast<size_t>(w)] = Counters(warriors[static_cast<size_t>(w)]->Statistics);
  const Tinstruction* const core = simulator.Core.data();

  for (int64_t call = 0; call < calls; ++call) {
    const int a = static_cast<int>(call % warriorCount);
    TSimulatorWarrior& warrior = *warriors[static_cast<size_t>(a)];
    TSimulatorProcessQueue& queue = warrior.ProcessQueue;
    simulator.CurrentWarrior = &warrior;
    simulator.CurrentWarriorIndex = a;

    const int32_t before = queue.ProcessCount;
    const bool fetchesDamage =
        before > 0 && core[queue.Items[static_cast<size_t>(queue.ReadIndex)]].Modes >= 64;

    bool raised = false;
    try {
      simulator.ExecuteInstruction(queue, warrior.PSpace);
    } catch (const Exception& e) {
      if (std::string(e.what()) != "Invalid addressing detected in core executor !")
        Fail("unexpected message", call, 0);
      raised = true;
    }
    if (raised != fetchesDamage)
      Fail("an error exactly when the fetched modes byte is damaged", call, raised);

    const int32_t after = queue.ProcessCount;
    if (after < 0 || after > queue.Capacity) Fail("process count within the queue's capacity", call, after);
    if (after - before > 1 || before - after > 1 || (raised && after != before - 1))
      Fail("one call takes one process and queues at most two", call, after - before);
    for (int w = 0; w < warriorCount; ++w) {
      const TSimulatorWarrior& each = *warriors[static_cast<size_t>(w)];
      const TSimulatorProcessQueue& q = each.ProcessQueue;
      for (int32_t i = 0, slot = q.ReadIndex; i < q.ProcessCount; ++i, slot = (slot + 1) % q.Capacity)
        if (!InCore(q.Items[static_cast<size_t>(slot)], coreSize))
          Fail("queued address in the core", call, q.Items[static_cast<size_t>(slot)]);
      const auto now = Counters(each.Statistics);
      for (int k = 0; k < kStatisticsCounterCount; ++k)
        if (now[static_cast<size_t>(k)] < counters[static_cast<size_t>(w)][static_cast<size_t>(k)])
          Fail("a counter went down", call, k);
      counters[static_cast<size_t>(w)] = now;
    }
    for (int32_t i = 0; i < coreSize; ++i) {
      const Tinstruction& cell = core[i];
      if (!InCore(cell.ValueA, coreSize) || !InCore(cell.ValueB, coreSize))
        Fail("core number in 0 .. CoreSize-1", call, i);
      if (cell.Opcode() > TOpcode::STP || cell.Modifier() > TModifier::I)
        Fail("opcode and modifier in range", call, i);
      // Only planted damaged bytes, and MOV.I copies of them, may exist.
      if (cell.Modes >= 64 && !damage) Fail("a damaged modes byte appeared", call, i);
    }
  }
  return 0;
}
