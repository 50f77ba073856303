// The tournament report: one self-contained HTML page (style sheet, scripts,
// charting library and data inline; nothing fetched when it opens) with the
// standings, the matrix of pairings, each warrior's counter profile beside
// the field's median, and the core maps of the pairings that have one.
//
// The page is built from a tournament document (the JSON that
// velderan-tournament writes with --format json), which it also carries
// whole in a <script type="application/json" id="tournament-data"> block for
// other scripts. Every text from the document is escaped, so names and file
// paths from strangers cannot change the page. Any thread.
#ifndef VELDERAN_REPORT_UNIT_TTOURNAMENTHTMLREPORT_VERSION_001_H_
#define VELDERAN_REPORT_UNIT_TTOURNAMENTHTMLREPORT_VERSION_001_H_

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// How a page points at replays of its pairings' rounds: the command that
// plays one again, to which " --pairing K --round R" is added ("": the page
// names none), and, for some pairings, the address of a page of their last
// round (velderan-tournament replay -o).
struct TreportReplays {
  std::string Command;
  std::map<int64_t, std::string> Pages;
};

// A king of the hill's page: the page of its members' mutual pairings,
// headed as the hill, with each member's age beside its standing and the
// hill's last challenges below the standings.
struct TreportHillChallenge {
  int64_t Number = 0;      // the hill's count of challenges, from 1
  std::string At;          // UTC, ISO 8601
  std::string Challenger;  // its name
  int32_t Rank = 0;        // reached among the members and itself
  double Score = 0;
  bool PushedOffAtOnce = false;        // ranked past the hill's size
  std::vector<std::string> PushedOff;  // the members it pushed off
};
struct TreportHill {
  std::string Name;           // the hill's own (its database file's stem)
  int32_t Size = 0;           // members it keeps
  int64_t Challenges = 0;     // challenges it has had
  std::string LastChallenge;  // when the last one was, "" before any
  // The age of each warrior of the document, in its order: challenges it
  // has survived on the hill (-1: not known).
  std::vector<int64_t> Ages;
  std::vector<TreportHillChallenge> Recent;  // the last challenges, newest first
};

// Writes the page for `tournament` to `out`. Reading is lenient (see
// TtournamentView): a document missing parts gives a page with those parts
// empty, and nothing throws. The caller checks `out` for write failures.
void WriteTournamentHtmlReport(const nlohmann::json& tournament, std::ostream& out);
void WriteTournamentHtmlReport(const nlohmann::json& tournament, std::ostream& out, const TreportReplays& replays);

// The hill's page for `tournament`, the round robin of its members.
void WriteHillHtmlReport(const nlohmann::json& tournament, const TreportHill& hill, std::ostream& out);

// The same from the document's JSON text (as velderan-tournament --format
// json writes it); false, with nothing written, when `text` is not JSON.
[[nodiscard]] bool WriteTournamentHtmlReportFromText(std::string_view text, std::ostream& out);
[[nodiscard]] bool WriteTournamentHtmlReportFromText(std::string_view text, std::ostream& out,
                                                     const TreportReplays& replays);

#endif  // VELDERAN_REPORT_UNIT_TTOURNAMENTHTMLREPORT_VERSION_001_H_
