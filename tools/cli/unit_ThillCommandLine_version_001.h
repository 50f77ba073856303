// The velderan-hill program behind its main():
//
//   velderan-hill init HILL.db [--size N] [--seed S] [battle settings]
//   velderan-hill challenge HILL.db [--format text|json] [-j N] WARRIOR...
//   velderan-hill standings HILL.db [--format text|csv|json] [--report FILE.html]
//   velderan-hill history HILL.db [--format text|json]
//   velderan-hill verify HILL.db [--sample N] [-j N]
//
// Exit status: 0 on success, 1 for any error (one line each; a challenger
// refused, a difference found by verify). Owned by main(); one thread.
#ifndef VELDERAN_TOOLS_CLI_UNIT_THILLCOMMANDLINE_VERSION_001_H_
#define VELDERAN_TOOLS_CLI_UNIT_THILLCOMMANDLINE_VERSION_001_H_

#include <ostream>
#include <string>
#include <vector>

class ThillCommandLine {
 public:
  static constexpr int kSuccess = 0;
  static constexpr int kFailure = 1;

  ThillCommandLine(std::ostream& output, std::ostream& errors);
  ThillCommandLine(const ThillCommandLine&) = delete;
  ThillCommandLine& operator=(const ThillCommandLine&) = delete;

  // Runs the program; `arguments` without the program name. Returns the
  // exit status.
  int Run(const std::vector<std::string>& arguments);

 private:
  std::ostream& Output;
  std::ostream& Errors;
};

#endif  // VELDERAN_TOOLS_CLI_UNIT_THILLCOMMANDLINE_VERSION_001_H_
