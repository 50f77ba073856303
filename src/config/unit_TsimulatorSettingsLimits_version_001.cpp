#include "config/unit_TsimulatorSettingsLimits_version_001.h"

#include <algorithm>

namespace {

std::string OutOfRange(const char* field, int32_t value, int64_t low, int64_t high) {
  return std::string(field) + " " + std::to_string(value) + " is outside the accepted range " +
         std::to_string(low) + " .. " + std::to_string(high);
}

}  // namespace

// Checks a settings block against a table of inclusive ranges and estimates the memory of one
// warrior. The first field out of range, in table order, decides the message, so later ones go
// unreported. A low bound of INT32_MIN leaves only the upper limit in force.
std::string CheckSettingsForRun(const TsimulatorSettings& settings) {
  struct TLimit {
    const char* Field;
    int32_t Value;
    int64_t Low, High;
  };
  const TLimit limits[] = {
      {"CoreSize", settings.CoreSize, kMinCoreSize, kMaxCoreSize},
      {"PSpaceSize", settings.PSpaceSize, 1, kMaxPSpaceSize},
      {"MaxWarriorSize", settings.MaxWarriorSize, 1, kMaxMaxWarriorSize},
      {"MaxWarriors", settings.MaxWarriors, INT32_MIN, kMaxMaxWarriors},
      {"MaxProcesses", settings.MaxProcesses, INT32_MIN, kMaxMaxProcesses},
  };
  for (const TLimit& limit : limits)
    if (limit.Value < limit.Low || limit.Value > limit.High)
      return OutOfRange(limit.Field, limit.Value, limit.Low, limit.High);
  return {};
}

// Negative sizes count as 0, and the 64-bit factors keep the products from overflowing. With the
// defaults: 16000 for the queue, 1000 for p-space, 80 x 125 words = 10000 for the bit sets, plus
// 1024, gives 28024.
int64_t WarriorMemoryEstimate(const TsimulatorSettings& settings) {
  const int64_t queue = 2 * int64_t{std::max(settings.MaxProcesses, 0)};
  const int64_t pspace = 2 * int64_t{std::max(settings.PSpaceSize, 0)};
  const int64_t bitSets = 10 * 8 * ((int64_t{std::max(settings.CoreSize, 0)} + 63) / 64);
  return queue + pspace + bitSets + 1024;
}
