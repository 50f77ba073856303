// Test support for the engine: cells written as Redcode text and printed
// back, and a fixture holding a threadless simulator with a 16-cell core (so
// that wrap-around shows) and three warriors set up by hand.
#ifndef VELDERAN_TESTS_ENGINE_ENGINE_FIXTURE_H_
#define VELDERAN_TESTS_ENGINE_ENGINE_FIXTURE_H_

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"
#include "core/unit_TsimulatorWarpAroundFunctions_version_001.h"

namespace engine_test {

constexpr int32_t kCoreSize = 16;
constexpr int32_t kPSpaceSize = 4;
constexpr int32_t kMaxProcesses = 8;
constexpr int kWarriorCount = 3;

// The p-space every warrior starts a test with.
inline std::vector<int16_t> StartPSpace() { return {10, 11, 12, 13}; }

inline std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

// "MOV.I $0, >-1" -> a cell. Numbers fold into 0 .. kCoreSize-1, so -1
// reads as 15. Throws std::invalid_argument on text it cannot read.
inline Tinstruction Cell(const std::string& text) {
  const size_t dot = text.find('.');
  const size_t space = text.find(' ', dot);
  const size_t comma = text.find(',', space);
  if (dot == std::string::npos || space == std::string::npos || comma == std::string::npos)
    throw std::invalid_argument("bad cell text: " + text);
  const std::string opcode = text.substr(0, dot);
  const std::string modifier = text.substr(dot + 1, space - dot - 1);
  const std::string operands[2] = {Trimmed(text.substr(space + 1, comma - space - 1)),
                                   Trimmed(text.substr(comma + 1))};
  Tinstruction cell;
  int op = 0;
  while (op < kOpcodeCount && opcode != OpcodeNames[op]) ++op;
  int mod = 0;
  while (mod < kModifierCount && modifier != Trimmed(ModifierNames[mod]).substr(1)) ++mod;
  if (op == kOpcodeCount || mod == kModifierCount) throw std::invalid_argument("bad opcode: " + text);
  cell.OpcodeByte = OpByte(static_cast<TOpcode>(op), static_cast<TModifier>(mod));
  int modes[2];
  int16_t values[2];
  for (int side = 0; side < 2; ++side) {
    const std::string& operand = operands[side];
    modes[side] = 0;
    while (modes[side] < kAddressingModeCount && operand.substr(0, 1) != AddressingSymbols[modes[side]]) ++modes[side];
    if (operand.empty() || modes[side] == kAddressingModeCount) throw std::invalid_argument("bad operand: " + text);
    values[side] = static_cast<int16_t>(WarpAround(WarpAround(std::stoi(operand.substr(1)), kCoreSize), kCoreSize));
  }
  cell.Modes = ModesByte(static_cast<TAddressingMode>(modes[0]), static_cast<TAddressingMode>(modes[1]));
  cell.ValueA = values[0];
  cell.ValueB = values[1];
  return cell;
}

// A cell as Redcode text; bytes that name no instruction and damaged modes
// bytes are shown raw, so two different cells never print alike.
inline std::string ToRedcode(const Tinstruction& cell) {
  const int op = cell.OpcodeByte >> 3;
  const int mod = cell.OpcodeByte & 7;
  std::string text = op < kOpcodeCount && mod < kModifierCount
                         ? std::string(OpcodeNames[op]) + "." + Trimmed(ModifierNames[mod]).substr(1)
                         : "byte" + std::to_string(cell.OpcodeByte);
  text += std::string(" ") + AddressingSymbols[cell.Modes & 7] + std::to_string(cell.ValueA) + ", ";
  if (cell.Modes >= 64) text += "[modes " + std::to_string(cell.Modes) + "]";
  text += AddressingSymbols[(cell.Modes >> 3) & 7] + std::to_string(cell.ValueB);
  return text;
}

// A cell placed at a core address, as the rows of the tables write it.
struct TPlacedCell {
  int32_t Address;
  std::string Text;
};

// A threadless simulator on a 16-cell core filled with DAT.F $0, $0, and
// three warriors in RoundWarriors with queues, p-space and statistics sized
// as the battle sizes them. Nobody owns any cell and no queue holds a
// process until a test says so.
class TEngineFixture {
 public:
  TEngineFixture() {
    Settings.CoreSize = kCoreSize;
    Settings.PSpaceSize = kPSpaceSize;
    Settings.MaxProcesses = kMaxProcesses;
    Settings.MaxWarriors = kWarriorCount;
    Simulator = std::make_unique<TSimulator>(Settings);
    Simulator->Core.assign(kCoreSize, kDefaultInstruction);
    Simulator->RoundWarriors.assign(kWarriorCount, nullptr);
    for (int w = 0; w < kWarriorCount; ++w) {
      TSimulatorWarrior& warrior = Warriors[w];
      warrior.ProcessQueue.SetCapacity(kMaxProcesses);
      warrior.PSpace = StartPSpace();
      warrior.Statistics.SetCoreSize(kCoreSize);
      Simulator->RoundWarriors[static_cast<size_t>(w)] = &warrior;
    }
    Simulator->RoundWarriorCount = kWarriorCount;
  }

  // Gives warrior w a queue of `capacity` slots (it must be empty).
  void SetMaxProcesses(int w, int32_t capacity) { Warriors[w].ProcessQueue.SetCapacity(capacity); }

  void Place(const std::vector<TPlacedCell>& cells) {
    for (const TPlacedCell& placed : cells) Core(placed.Address) = Cell(placed.Text);
  }
  Tinstruction& Core(int32_t address) { return Simulator->Core[static_cast<size_t>(address)]; }

  // Runs one instruction of warrior w, as the round runner does.
  void Execute(int w) {
    Simulator->CurrentWarrior = &Warriors[w];
    Simulator->CurrentWarriorIndex = w;
    Simulator->ExecuteInstruction(Warriors[w].ProcessQueue, Warriors[w].PSpace);
  }

  // The addresses in warrior w's queue, oldest first (the queue is kept).
  std::vector<int16_t> Queue(int w) const {
    const TSimulatorProcessQueue& queue = Warriors[w].ProcessQueue;
    std::vector<int16_t> addresses;
    for (int32_t k = 0, slot = queue.ReadIndex; k < queue.ProcessCount; ++k, slot = (slot + 1) % queue.Capacity)
      addresses.push_back(queue.Items[static_cast<size_t>(slot)]);
    return addresses;
  }

  TsimulatorSettings Settings;
  std::unique_ptr<TSimulator> Simulator;
  TSimulatorWarrior Warriors[kWarriorCount];
};

}  // namespace engine_test

#endif  // VELDERAN_TESTS_ENGINE_ENGINE_FIXTURE_H_
