// Reporting a scored battle: the simple and detailed results on the console
// and in Results.bin. Main thread only, after the worker has handed the
// battle back.
//
// Results.bin (int32 little-endian, nothing between fields; N warriors):
//
//   offset          width  field
//   0               4      N
//   4 + 8i          4      Score of warrior i
//   8 + 8i          4      DetailedScore of warrior i
//   4 + 8N          4      N
//   8 + 8N + 68i + 4k  4   counter k (0 .. 16) of warrior i
//
// A complete file is 8 + 76N bytes. The detailed score and the counters,
// 64-bit in the statistics, stop at 2147483647 here and on the console.
#ifndef VELDERAN_DRIVER_UNIT_TRESULTSREPORT_VERSION_001_H_
#define VELDERAN_DRIVER_UNIT_TRESULTSREPORT_VERSION_001_H_

#include <ostream>

#include "core/unit_TsimulatorBattle_version_001.h"

// Writes the simple block at the stream's position; false with no battle or
// at the first write that fails.
[[nodiscard]] bool SaveBattleSimpleResultsToStream(const TSimulatorBattle* battle, std::ostream& stream);
// The same for the detailed block.
[[nodiscard]] bool SaveBattleDetailedResultsToStream(const TSimulatorBattle* battle, std::ostream& stream);

// The console report of the simple results, up to and including the line
// "Saving battle scores to Results.bin".
void PrintSimpleResults(std::ostream& out, const TSimulatorBattle* battle);
// The console report of the detailed results (seventeen "%10d" counters per
// warrior).
void PrintDetailedResults(std::ostream& out, const TSimulatorBattle* battle);

#endif  // VELDERAN_DRIVER_UNIT_TRESULTSREPORT_VERSION_001_H_
