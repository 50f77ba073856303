// velderan-asm: assembles Redcode sources into load files for velderan.
#include <iostream>
#include <string>
#include <vector>

#include "asm/unit_TredcodeAssemblerCommandLine_version_001.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  TredcodeAssemblerCommandLine commandLine(std::cin, std::cout, std::cerr);
  return commandLine.Run(arguments);
}
