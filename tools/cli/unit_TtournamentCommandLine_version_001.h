// The velderan-tournament program behind its main(): options, warriors,
// the run, and its outputs.
//
//   velderan-tournament [options] WARRIOR...        play a tournament
//   velderan-tournament merge [options] PART...     merge the part files of shards
//
// Exit status: 0 for complete results, 1 for any error (usage errors
// included, reported in one line; warriors that cannot be read are all
// listed), 130 when stopped by *Stop before every pairing was played. Owned
// by main(); runs on one thread, which may be interrupted only through Stop.
#ifndef VELDERAN_TOOLS_CLI_UNIT_TTOURNAMENTCOMMANDLINE_VERSION_001_H_
#define VELDERAN_TOOLS_CLI_UNIT_TTOURNAMENTCOMMANDLINE_VERSION_001_H_

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tournament/unit_TtournamentCoreMaps_version_001.h"
#include "tournament/unit_TtournamentPartReader_version_001.h"

class TtournamentCommandLine {
 public:
  static constexpr int kSuccess = 0;
  static constexpr int kFailure = 1;
  static constexpr int kInterrupted = 130;

  // `stop` may be null; when it becomes true no new pairing starts and the
  // partial results are written. `progressTerminal`: the error stream is a
  // terminal, so a progress line is shown there (unless --quiet).
  TtournamentCommandLine(std::ostream& output, std::ostream& errors, const std::atomic<bool>* stop,
                         bool progressTerminal);
  TtournamentCommandLine(const TtournamentCommandLine&) = delete;
  TtournamentCommandLine& operator=(const TtournamentCommandLine&) = delete;

  // Runs the program; `arguments` without the program name. Returns the
  // exit status.
  int Run(const std::vector<std::string>& arguments);

  // When set, an interrupted Run leaves the battles that simulators are
  // still playing running (and their memory in place) instead of waiting
  // for them; the caller must then end the process at once (std::_Exit).
  bool AbandonRunningBattles = false;
  // Core maps of every pairing are kept while the tournament runs (so that
  // the top-ranked warrior's can be picked at the end) when they take at
  // most this many bytes; otherwise the chosen pairings are played again
  // with their seeds.
  int64_t KeptCoreMapsBudget = TtournamentCoreMaps::kKeptMapsBudget;
  // A shard's part longer than this many bytes is written with a warning
  // that merge will refuse it: the longest part merge reads.
  int64_t LongestPartBytes = TtournamentPartReader::kMaxPartBytes;

 private:
  std::ostream& Output;
  std::ostream& Errors;
  const std::atomic<bool>* Stop;
  bool ProgressTerminal;
};

#endif  // VELDERAN_TOOLS_CLI_UNIT_TTOURNAMENTCOMMANDLINE_VERSION_001_H_
