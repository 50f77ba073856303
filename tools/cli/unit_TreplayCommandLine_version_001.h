// velderan-tournament replay: one round of one pairing of a tournament,
// played again exactly as the tournament played it and recorded cycle by
// cycle, written as a page to watch it (-o FILE.html) and as JSON lines
// (--trace FILE); the end of the round goes to standard output.
//
//   velderan-tournament replay --seed S --pairing K --round R [settings] WARRIOR...
//   velderan-tournament replay --from results.json --pairing K --round R
//
// The second form takes the settings, seed, kind and warriors from what a
// tournament wrote with --format json, and refuses warriors whose files no
// longer hold what the tournament played (their hashes differ).
//
// Exit status: 0 done, 1 for any error (one line). Owned by the tournament
// program's command line; one thread.
#ifndef VELDERAN_TOOLS_CLI_UNIT_TREPLAYCOMMANDLINE_VERSION_001_H_
#define VELDERAN_TOOLS_CLI_UNIT_TREPLAYCOMMANDLINE_VERSION_001_H_

#include <ostream>
#include <string>
#include <vector>

class TreplayCommandLine {
 public:
  TreplayCommandLine(std::ostream& output, std::ostream& errors) : Output(output), Errors(errors) {}

  // Runs the subcommand; `arguments` follow the word "replay". Returns the
  // exit status.
  int Run(const std::vector<std::string>& arguments);

 private:
  std::ostream& Output;
  std::ostream& Errors;
};

#endif  // VELDERAN_TOOLS_CLI_UNIT_TREPLAYCOMMANDLINE_VERSION_001_H_
