// The printed forms of a hill: standings as text, CSV or JSON, the outcome
// of challenges as text or JSON, and the history as text or JSON. Each is a
// function of the values given, so that tests can pin the bytes.
// Stateless; any thread.
#ifndef VELDERAN_HILL_UNIT_THILLREPORT_VERSION_001_H_
#define VELDERAN_HILL_UNIT_THILLREPORT_VERSION_001_H_

#include <cstdint>
#include <string>
#include <vector>

#include "hill/unit_Thill_version_001.h"

// What the standings forms print above the table.
struct ThillSummary {
  int32_t Size = 0;
  uint64_t Seed = 0;
  int64_t Challenges = 0;
};

class ThillReport {
 public:
  // Percent of `part` in `whole` rounds, 0 without rounds.
  static double Percent(int64_t part, int64_t whole);

  // A headline, then rank, name, author, score, win %, loss %, tie %, age.
  static std::string StandingsText(const ThillSummary& summary, const std::vector<ThillStanding>& rows);
  // A header row, then one row per member.
  static std::string StandingsCsv(const std::vector<ThillStanding>& rows);
  static std::string StandingsJson(const ThillSummary& summary, const std::vector<ThillStanding>& rows);

  // Three lines per challenger: rank and score, who left, pairings played and recalled.
  static std::string ChallengesText(const std::vector<TchallengeOutcome>& outcomes);
  static std::string ChallengesJson(const std::vector<TchallengeOutcome>& outcomes);

  static std::string HistoryText(const std::vector<ThillHistoryEntry>& entries);
  static std::string HistoryJson(const std::vector<ThillHistoryEntry>& entries);
};

#endif  // VELDERAN_HILL_UNIT_THILLREPORT_VERSION_001_H_
