// velderan-hill: a king of the hill of Core War warriors kept in an SQLite
// database. The program's logic is in src/hill/, its command line in tools/cli/. A challenge killed by any
// signal leaves the hill as it was (its ranking changes in one transaction
// at the end), so no signal is caught here.
#include <iostream>
#include <string>
#include <vector>

#include "cli/unit_ThillCommandLine_version_001.h"
#include "system/unit_TprocessHeap_version_001.h"

int main(int argc, char** argv) {
  TprocessHeap::ShareAcrossThreads();  // the simulators' threads start and end without unmapping
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  ThillCommandLine commandLine(std::cout, std::cerr);
  return commandLine.Run(arguments);
}
