// The ranges within which a battle can run. The settings block is loaded
// unchecked; before the battle system starts, the driver refuses settings
// that would crash the run or exhaust memory, naming the field, its value and
// the accepted range.
#ifndef VELDERAN_CONFIG_UNIT_TSIMULATORSETTINGSLIMITS_VERSION_001_H_
#define VELDERAN_CONFIG_UNIT_TSIMULATORSETTINGSLIMITS_VERSION_001_H_

#include <cstdint>
#include <string>

#include "config/unit_TsimulatorSettings_version_001.h"

constexpr int32_t kMinCoreSize = 2;
constexpr int32_t kMaxCoreSize = 16384;
constexpr int32_t kMaxPSpaceSize = 1 << 20;
constexpr int32_t kMaxMaxWarriorSize = 1 << 30;
constexpr int32_t kMaxMaxWarriors = 1 << 20;
constexpr int32_t kMaxMaxProcesses = 1 << 24;
// Memory that all warriors of one battle together may take.
constexpr int64_t kWarriorMemoryBudget = int64_t{4} << 30;

// Empty when the settings can be run, else the message that refuses them,
// e.g. "CoreSize 1 is outside the accepted range 2 .. 16384".
std::string CheckSettingsForRun(const TsimulatorSettings& settings);
// Bytes one warrior takes with these settings, its code not counted.
int64_t WarriorMemoryEstimate(const TsimulatorSettings& settings);

#endif  // VELDERAN_CONFIG_UNIT_TSIMULATORSETTINGSLIMITS_VERSION_001_H_
