// Reads a tournament document (the JSON that velderan-tournament writes
// with --format json, and the part file of a shard) from text that may come
// from anywhere: another machine, a damaged disk, a stranger. What it
// returns holds together as one run of this program would have written it,
// so that a merge and the reports can use it without further checks:
//
//   - the format is this program's, and so is the version (of the build
//     that wrote it)
//   - the settings are complete and accepted by velderan; the kind agrees
//     with the battle type; warriors are entrants (a benchmark's opponents
//     follow them) with 16-hex-digit hashes; pairing_count is the kind's
//   - each pairing is one of the tournament's (and of the part's shard),
//     at most once, with its warriors in battle order, max_rounds rounds,
//     one side per warrior whose wins, losses and ties add up to the rounds,
//     and 17 counters
//   - each core map belongs to a pairing of the document, at most once, has
//     the settings' core size and ceil(core_size/8) bytes per layer and side
//
// Anything else is refused with one EtournamentPartError line naming the
// file and where in it, e.g.
//   part1.json: pairings[2].rounds: expected a whole number from 0 to 2147483647, found "6"
// Keys it does not know are ignored. Work and memory grow with the text's
// length only, never with a number written in it; documents nested deeper
// than kMaxDepth are refused before they are parsed. Stateless; any thread.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTREADER_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTREADER_VERSION_001_H_

#include <cstddef>
#include <string>

#include "tournament/unit_TtournamentResult_version_001.h"

class TtournamentPartReader {
 public:
  // Arrays and objects inside each other; the documents written have 5.
  static constexpr int kMaxDepth = 64;

  // The document in `text`; `file` labels errors. Throws EtournamentPartError.
  static TtournamentResult Read(const std::string& text, const std::string& file);

  // `text` as it may stand in a one-line message: control characters shown
  // as '?', cut after `limit` bytes (at a character boundary) with "...".
  static std::string Printable(const std::string& text, size_t limit = 40);
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTREADER_VERSION_001_H_
