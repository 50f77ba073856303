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

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"

class TreplayCommandLine {
 public:
  TreplayCommandLine(std::ostream& output, std::ostream& errors) : Output(output), Errors(errors) {}

  // Runs the subcommand; `arguments` follow the word "replay". Returns the
  // exit status.
  int Run(const std::vector<std::string>& arguments);

  // For velderan-tournament --replays: writes into `folder` (made when
  // missing) the page of the last round (of settings.MaxRounds) of every
  // pairing of the finished tournament `result` that has a core map, as pairing-K.html, naming `command` + " --pairing K
  // --round R" as what plays it again; `warriors` as loaded, in the
  // tournament's order. Returns the pages by pairing, as addresses relative
  // to the folder `beside` (the report's). Throws Exception, EFileError.
  static std::map<int64_t, std::string> WritePages(const TsimulatorSettings& settings,
                                                   const std::vector<TtournamentWarrior>& warriors,
                                                   const TtournamentResult& result, const std::string& folder,
                                                   const std::string& command, const std::string& beside,
                                                   std::ostream& output);
  // `argument` as one word for a POSIX shell: as it is when it holds only
  // characters no shell treats specially, else in single quotes.
  static std::string ShellWord(const std::string& argument);

 private:
  std::ostream& Output;
  std::ostream& Errors;
};

#endif  // VELDERAN_TOOLS_CLI_UNIT_TREPLAYCOMMANDLINE_VERSION_001_H_
