// A made-up round-robin tournament document in the layout velderan-tournament
// writes, for sizing and looking at reports without playing one: warriors
// of four kinds (bomber, scanner, replicator, imp) with counters and core
// maps shaped like theirs, standings summed from the pairings. The same
// options always give the same document.
#ifndef VELDERAN_TESTS_REPORT_TSYNTHETICTOURNAMENT_H_
#define VELDERAN_TESTS_REPORT_TSYNTHETICTOURNAMENT_H_

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct TsyntheticOptions {
  int Warriors = 4;
  int CoreSize = 8000;
  int Rounds = 100;
  // "all": every pairing gets a map; "top": each warrior's pairing against
  // the top-ranked one; "none".
  std::string Maps = "top";
  // Names given to the first warriors instead of made-up ones.
  std::vector<std::string> Names;
  uint64_t Seed = 1;
};

nlohmann::json SyntheticTournament(const TsyntheticOptions& options);

// The console labels of the seventeen counters, in their printed order.
const std::vector<std::string>& SyntheticCounterLabels();

// Warrior names meant to break a page that does not escape them: a script
// end tag, markup with an event handler, quotes and comment openers, bytes
// that are not UTF-8 and control characters, and plain non-ASCII text. A
// page that runs any of them sets data-pwned on its <html> element.
const std::vector<std::string>& HostileNames();

#endif  // VELDERAN_TESTS_REPORT_TSYNTHETICTOURNAMENT_H_
