// The parse of a part file's text, in memory that grows with what a merge
// reads rather than with the text: nlohmann's SAX walk builds a document of
// the members the strict reader looks at only, and keeps the pairings aside.
//
//   - A member the reader does not know (at the top, in the settings, in a
//     warrior, shard, pairing, side or core map, or any member of an object
//     found where something else belongs) is skipped as it is read: a
//     megabyte of unknown text costs nothing once passed. "standings" is
//     skipped too: a merge computes its own.
//   - Each entry of "pairings" is taken out of the document as it ends and
//     kept as its compact JSON text (no layout, no unknown members), which
//     the reader parses one entry at a time; "pairings" itself stays an
//     empty array. After the first entry the reader is sure to refuse (not
//     an object, its index missing, not a whole number, or an index that
//     came before) the rest are skipped: a file of repeated pairings costs
//     the memory of one.
//
// Everything the reader checks is the same as in the whole document
// (nlohmann's own parse errors, a member given twice taken at its last
// place), so that its messages are the same. Stateless; any thread.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTPARSER_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTPARSER_VERSION_001_H_

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct TtournamentPartText {
  nlohmann::json Document;
  // The entries of a top-level "pairings" array, in order; when "pairings"
  // is no array, none, and Document holds it as written.
  std::vector<std::string> Pairings;
  bool PairingsKeptAside = false;
};

class TtournamentPartParser {
 public:
  // Throws nlohmann::json::parse_error as nlohmann::json::parse does.
  static TtournamentPartText Parse(const std::string& text);
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTPARTPARSER_VERSION_001_H_
