// The program's main flow: banner, settings and warrior list from
// Settings.bin, the battle run through the battle system, the reports and
// Results.bin, teardown. Runs on the main thread. The entry point wraps it in
// the error handler that prints "<kind>: <message>".
//
// Settings.bin (little-endian, nothing between fields):
//
//   offset width  field
//   0      35     settings block (see TsimulatorSettings)
//   35     4      WarriorCount, int32
//   39     ...    WarriorCount entries: int32 N, N bytes Name, int32 P,
//                 P bytes Filename (a length <= 0 is followed by no bytes)
#ifndef VELDERAN_DRIVER_UNIT_TCONSOLEDRIVER_VERSION_001_H_
#define VELDERAN_DRIVER_UNIT_TCONSOLEDRIVER_VERSION_001_H_

#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>

class TSimulatorBattle;

// Exit statuses of a run.
constexpr int kExitSuccess = 0;  // complete results were printed and saved
constexpr int kExitFailure = 1;  // no Settings.bin, an error, or incomplete results

struct TDriverOptions {
  // The working directory: Settings.bin and Results.bin live here, and
  // relative warrior paths are taken from it.
  std::filesystem::path Directory = ".";
  // Seed the random source from the clock (tests seed it themselves).
  bool SeedFromClock = true;
  // Test only: called with the filled battle just before it is posted, to
  // plant what no load file can give (a damaged cell).
  std::function<void(TSimulatorBattle&)> TEST_BeforeBattlePosted;
};

// Runs the driver; errors escape to the caller. Returns the exit status.
int RunConsoleDriver(std::ostream& out, std::istream& in, const TDriverOptions& options);

// The entry point: runs the driver inside the error handler, which prints the
// error's kind name, ": " and its message as one line. Returns the exit status.
int VelderanMain(std::ostream& out, std::istream& in, const TDriverOptions& options);

#endif  // VELDERAN_DRIVER_UNIT_TCONSOLEDRIVER_VERSION_001_H_
