// The forms of a tournament's result: the standings as text or CSV, one CSV
// row per pairing, and the JSON document (also the part file of a shard),
// which this unit reads back for a merge. The JSON layout, version 1 in
// "format", is described in docs/tournaments.md ("JSON layout"); readers ignore keys
// they do not know.
//
// Every form is a function of the result alone: a merged result prints the
// same bytes as the run it was split from. Stateless; any thread may use it.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTREPORT_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTREPORT_VERSION_001_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tournament/unit_TtournamentResult_version_001.h"
#include "tournament/unit_TtournamentSchema_version_001.h"

// A part file or a set of parts that cannot be read or merged; the message
// is one line naming the file where there is one.
class EtournamentPartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TtournamentReport {
 public:
  static constexpr int kFormatVersion = TtournamentSchema::kFormatVersion;

  // The header lines and the standings table.
  static std::string Text(const TtournamentResult& result);
  // The standings: a header row, then one row per warrior.
  static std::string StandingsCsv(const TtournamentResult& result);
  // A header row, then one row per played pairing: index, rounds, and for
  // each side its name, points, wins, losses, ties and detailed score.
  static std::string PairingsCsv(const TtournamentResult& result);
  // The header row of PairingsCsv, and one of its rows.
  static std::string PairingsCsvHeader(const TtournamentResult& result);
  static std::string PairingsCsvRow(const TtournamentResult& result, const TpairingResult& pairing);
  // The whole document, ending with a line break.
  static std::string Json(const TtournamentResult& result);
  // The document around its "pairings", for pairings written one by one:
  // Json(result) is Head, then, when there are pairings, "\n", their
  // JsonPairingEntry texts joined by ",\n" and "\n ", then Tail.
  // result.Pairings is not read.
  struct TjsonFrame {
    std::string Text;  // the document without pairings
    size_t Split = 0;  // where the pairings go
    std::string_view Head() const { return std::string_view(Text).substr(0, Split); }
    std::string_view Tail() const { return std::string_view(Text).substr(Split); }
  };
  static TjsonFrame JsonFrame(const TtournamentResult& result);
  // One entry of the document's "pairings", indented as Json writes it.
  static std::string JsonPairingEntry(const TpairingResult& pairing, bool statistics);
  // One entry of the document's "pairings", on one line.
  static std::string PairingJson(const TpairingResult& pairing, bool statistics = true);
  // Reads a document written by Json from untrusted text, checking that it
  // holds together (TtournamentPartReader); `file` labels errors. Throws
  // EtournamentPartError.
  static TtournamentResult ReadJson(std::string text, const std::string& file);
  // The whole tournament from its parts (file name, content): same format,
  // kind, seed, settings and warriors (by hash and role), every pairing
  // exactly once, none partial. The parts' pairings and core maps are moved
  // into the result: a caller that moves its parts in holds them once.
  // Throws EtournamentPartError.
  static TtournamentResult Merge(std::vector<std::pair<std::string, TtournamentResult>> parts);

  // TtournamentSchema::CounterNames.
  static std::vector<std::string> CounterNames();
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTREPORT_VERSION_001_H_
