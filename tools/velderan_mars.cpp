// velderan-mars: Core War battles with the field's standard command line and
// its results. The program's logic is in src/mars/.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "mars/unit_TmarsCommandLine_version_001.h"
#include "system/unit_TprocessHeap_version_001.h"

int main(int argc, char** argv) {
  TprocessHeap::ShareAcrossThreads();  // the simulators' threads start and end without unmapping
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    TmarsCommandLine commandLine(std::cin, std::cout, std::cerr);
    const int status = commandLine.Run(arguments);
    std::cout.flush();
    if (!std::cout) {
      std::cerr << "velderan-mars: the results could not be written to standard output\n";
      return TmarsCommandLine::kFailed;
    }
    return status;
  } catch (const std::exception& error) {
    // Out of memory, or no thread to be had: the run itself failed.
    std::cerr << "velderan-mars: " << error.what() << '\n';
    return TmarsCommandLine::kFailed;
  }
}
