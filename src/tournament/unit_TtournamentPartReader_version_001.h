// The one reader of the tournament document (the JSON that
// velderan-tournament writes with --format json, and the part file of a
// shard): it turns the document into the library's own types, in one of two
// modes over the same walk and the same key names (TtournamentSchema).
//
// Strict, for a part file to merge: the text may come from anywhere
// (another machine, a damaged disk, a stranger), and what is returned holds
// together as one run of this program would have written it, so that a
// merge can use it without further checks:
//
//   - the format is this program's, and so is the version (of the build
//     that wrote it)
//   - the settings are complete and accepted by velderan; the kind agrees
//     with the battle type; warriors are entrants (a benchmark's opponents
//     follow them) with 16-hex-digit hashes; pairing_count is the kind's
//   - each pairing is one of the tournament's (and of the part's shard),
//     at most once, with its warriors in battle order, max_rounds rounds,
//     one side per warrior whose wins, losses and ties add up to the rounds,
//     and 17 counters (none where "statistics" says "none")
//   - each side's points are what its wins and ties give under the scoring
//     rule, its detailed score what its counters give, and no counter is
//     more than its rounds can give; the sides fit together (a tie is
//     shared, the rounds won and tied are within the rounds played)
//   - each core map belongs to a pairing of the document, at most once, has
//     the settings' core size and ceil(core_size/8) bytes per layer and side
//
// Anything else is refused with one EtournamentPartError line naming the
// file and where in it, e.g.
//   part1.json: pairings[2].rounds: expected a whole number from 0 to 2147483647, found "6"
// Each value is checked alone as the document is walked, then the checks
// across fields compare what was read; of several faults the one named is
// the first in the document's order, whichever way it was found.
// Work and memory grow with the text's length only, never with a number
// written in it; a text longer than kMaxPartBytes and documents nested
// deeper than kMaxDepth are refused before they are parsed. Members the
// reader does not look at are skipped as they are parsed and pairings are
// parsed one at a time (TtournamentPartParser), so that a part takes about
// twice its length in memory while read, and its result about its length.
//
// Lenient, for the report: any JSON value gives a document and nothing
// throws. A missing or mistyped member reads as empty, zero or false (an
// unknown kind as none, an unknown role as an entrant, a setting the table
// does not accept as absent); an entry whose warrior or pairing index
// points nowhere, or a pairing whose index came before, is dropped.
//
// In both modes keys the reader does not know are ignored, and standings
// are taken as written (strict mode does not check them: a merge computes
// its own). Stateless; any thread.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTREADER_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTREADER_VERSION_001_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tournament/unit_TtournamentResult_version_001.h"

// A tournament document as read: the result it holds and what it says
// beyond the result.
struct TtournamentDocument {
  TtournamentResult Result;
  std::string Tool;       // "tool", "version": as written (strict: this program's)
  std::string Version;
  bool HasKind = false;   // "kind" names a kind (always, when strict)
  bool HasSeed = false;   // "seed" is a 64-bit number (always, when strict)
  // The counters' plain names (PlainCounterName), as the document lists
  // them (strict: this program's, whether listed or not); none when the
  // tournament kept no statistics (Result.Statistics false).
  std::vector<std::string> CounterNames;
  // How many leading entries of every side's Counters the document gave: the
  // names' count, or without names the longest list; at most
  // kStatisticsCounterCount.
  int CounterCount = 0;
  std::vector<TstandingRow> Standings;        // as written
  std::vector<TstandingRow> OpponentResults;  // as written (a benchmark's)
  // For each of Result.CoreMaps, its position in the document's "core_maps".
  std::vector<size_t> CoreMapSources;
};

enum class TdocumentMode { Strict, Lenient };

class TtournamentPartReader {
 public:
  // Arrays and objects inside each other; the documents written have 5.
  static constexpr int kMaxDepth = 64;
  // The longest part file read (256 MiB): about 400 000 pairings of duels
  // with statistics, a million without. A longer tournament is split into
  // more shards.
  static constexpr int64_t kMaxPartBytes = int64_t{256} << 20;
  // The one line that refuses a longer part, after "FILE: ".
  static std::string TooLargeMessage();

  // The part file in `text`, read strictly; `file` labels errors. The text
  // is let go once parsed (a caller that moves it in holds it no longer).
  // Throws EtournamentPartError.
  static TtournamentResult Read(std::string text, const std::string& file);

  // The parsed `document` in `mode`. Strict: throws EtournamentPartError
  // labelled with `file`. Lenient: never throws.
  static TtournamentDocument ReadDocument(const nlohmann::json& document, TdocumentMode mode,
                                          const std::string& file = "");

  // `text` as it may stand in a one-line message: control characters shown
  // as '?', cut after `limit` bytes (at a character boundary) with "...".
  static std::string Printable(const std::string& text, size_t limit = 40);
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTREADER_VERSION_001_H_
