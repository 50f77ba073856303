// Lines velderan writes to its console, as the driver's tests expect them.
#ifndef VELDERAN_TESTS_DRIVER_DRIVER_OUTPUT_H_
#define VELDERAN_TESTS_DRIVER_DRIVER_OUTPUT_H_

#include <string>

// The report of a battle with no results, from "Starting battle system..."
// to "program finished": both saves `saved` ("successfull", as the program
// spells it) or failed.
inline std::string EmptyBattleReport(bool saved) {
  const std::string outcome = saved ? "successfull.\n" : "failed.\n";
  return "Starting battle system... \n"
         "\n"
         "simple results:\n"
         "\n"
         "\n"
         "Saving battle scores to Results.bin\n"
         "SaveBattleSimpleResultsToStream " +
         outcome +
         "detailed results:\n"
         "\n"
         "SaveBattleDetailedResultsToStream " +
         outcome + "program finished\n";
}

// The end of a run that posts no battle (its settings or warriors could not
// be read): no results are saved.
inline const std::string kNoBattleTail = "Loading warriors... \n" + EmptyBattleReport(false);

#endif  // VELDERAN_TESTS_DRIVER_DRIVER_OUTPUT_H_
