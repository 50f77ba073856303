// velderan-mars: Core War battles with the field's standard command line and
// its results. The program's logic is in src/mars/.
#include <iostream>
#include <string>
#include <vector>

#include "mars/unit_TmarsCommandLine_version_001.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  TmarsCommandLine commandLine(std::cin, std::cout, std::cerr);
  return commandLine.Run(arguments);
}
