// Every parameter of a battle, and its 35-byte stream block.
//
// The settings block (little-endian, nothing between fields):
//
//   offset width field
//   0      1     PSpaceEnabled   byte, 0 false, anything else true
//   1      4     CoreSize        int32
//   5      4     PSpaceSize      int32
//   9      4     MaxWarriorSize  int32
//   13     4     MaxWarriors     int32
//   17     4     MaxProcesses    int32
//   21     4     MaxCycles       int32
//   25     4     MaxRounds       int32
//   29     4     MinDistance     int32
//   33     1     BattleType      byte, 0 duel, 1 multi
//   34     1     ScoringType     byte, 0 wins only, 1 wins plus ties, 2 survivors
//
// One settings object per run, owned by the driver. Written on the main
// thread only before the battle system starts; read-only afterwards, when
// simulator threads read it without a lock.
#ifndef VELDERAN_CONFIG_UNIT_TSIMULATORSETTINGS_VERSION_001_H_
#define VELDERAN_CONFIG_UNIT_TSIMULATORSETTINGS_VERSION_001_H_

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>

#include "config/unit_TredcodeInstructionSet_version_001.h"

constexpr int kSettingsBlockSize = 35;

class TsimulatorSettings {
 public:
  // Defaults in place; the legality table is created with preset 0.
  TsimulatorSettings();
  virtual ~TsimulatorSettings() = default;
  TsimulatorSettings(const TsimulatorSettings&) = delete;
  TsimulatorSettings& operator=(const TsimulatorSettings&) = delete;

  // Writes the block field by field; false at the first field not written whole.
  [[nodiscard]] virtual bool SaveToStream(std::ostream& stream) const;
  // Reads the block field by field straight into the fields; false at the
  // first field not read whole, which keeps its value, as do all after it.
  [[nodiscard]] virtual bool LoadFromStream(std::istream& stream);

  uint8_t PSpaceEnabled = 1;
  int32_t CoreSize = 8000;
  int32_t PSpaceSize = 8000 / 16;
  int32_t MaxWarriorSize = 100;
  int32_t MaxWarriors = 0;
  int32_t MaxProcesses = 8000;
  int32_t MaxCycles = 80000;
  int32_t MaxRounds = 100;
  int32_t MinDistance = 100;
  uint8_t BattleType = 0;
  uint8_t ScoringType = 1;
  std::unique_ptr<TredcodeInstructionSet> InstructionSet;
};

#endif  // VELDERAN_CONFIG_UNIT_TSIMULATORSETTINGS_VERSION_001_H_
