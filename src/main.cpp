// Velderan: a console batch simulator for Core War. Started without
// arguments in a directory that holds Settings.bin.
#include <iostream>

#include "driver/unit_TConsoleDriver_version_001.h"

int main() {
  std::ios::sync_with_stdio(false);
  return VelderanMain(std::cout, std::cin, TDriverOptions{});
}
