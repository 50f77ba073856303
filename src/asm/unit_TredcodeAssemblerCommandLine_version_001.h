// The velderan-asm program behind its main(): options, files and messages.
//
//   velderan-asm [options] FILE.red...    writes FILE.load beside each source
//                                         (or into -o DIR); "-" reads standard
//                                         input and writes standard output
//
// Options set the predefined constants (--core-size N, also --core-size=N):
// --core-size, --max-processes, --max-cycles, --max-length, --min-distance,
// --pspace-size, --warriors, --rounds; --c-precedence groups operators as C
// does (TredcodeAssemblerOptions::CPrecedence). Errors and warnings go to the error
// stream as "FILE:LINE: error: ..." and "FILE:LINE: warning: ...". A failing
// source does not stop the others. Owned by main(); one thread.
#ifndef VELDERAN_ASM_UNIT_TREDCODEASSEMBLERCOMMANDLINE_VERSION_001_H_
#define VELDERAN_ASM_UNIT_TREDCODEASSEMBLERCOMMANDLINE_VERSION_001_H_

#include <iosfwd>
#include <string>
#include <vector>

#include "asm/unit_TredcodeAssembler_version_001.h"

class TredcodeAssemblerCommandLine {
 public:
  // Exit statuses of Run.
  static constexpr int kSuccess = 0;
  static constexpr int kAssemblyFailed = 1;  // some source did not assemble or write
  static constexpr int kUsageError = 2;      // bad options; nothing was assembled

  TredcodeAssemblerCommandLine(std::istream& input, std::ostream& output, std::ostream& errors);
  TredcodeAssemblerCommandLine(const TredcodeAssemblerCommandLine&) = delete;
  TredcodeAssemblerCommandLine& operator=(const TredcodeAssemblerCommandLine&) = delete;

  // Runs the program on `arguments` (without the program name); returns the
  // exit status. -h or --help prints the usage on the output stream, --version
  // the program's name and version.
  int Run(const std::vector<std::string>& arguments);

 private:
  bool ParseArguments(const std::vector<std::string>& arguments);
  bool AssembleOne(const std::string& path);

  std::istream& Input;
  std::ostream& Output;
  std::ostream& Errors;
  TredcodeAssemblerOptions Options;
  std::string OutputDirectory;  // empty: beside each source
  std::vector<std::string> Sources;
  bool HelpRequested = false;     // -h or --help: print the usage and stop
  bool VersionRequested = false;  // --version: print the version and stop
};

#endif  // VELDERAN_ASM_UNIT_TREDCODEASSEMBLERCOMMANDLINE_VERSION_001_H_
