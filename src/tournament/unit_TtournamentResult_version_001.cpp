/*
 * Adds up each warrior's sides over the played pairings and turns the sums into ranked rows,
 * leaving the result itself unchanged.
 */
#include "tournament/unit_TtournamentResult_version_001.h"

#include <algorithm>

std::vector<TstandingRow> ComputeStandings(const TtournamentResult& result) {
  std::vector<TstandingRow> rows(result.Warriors.size());
  for (size_t w = 0; w < rows.size(); ++w) rows[w].Warrior = static_cast<int32_t>(w);
  for (const TpairingResult& pairing : result.Pairings)
    for (size_t s = 0; s < pairing.Sides.size() && s < pairing.Warriors.size(); ++s) {
      // A negative index becomes a huge size_t here, so the single test below skips indexes on
      // both sides of the range.
      const size_t w = static_cast<size_t>(pairing.Warriors[s]);
      if (w >= rows.size()) continue;
      const TpairingSide& side = pairing.Sides[s];
      rows[w].Points += side.Points;
      rows[w].Wins += side.Wins;
      rows[w].Losses += side.Losses;
      rows[w].Ties += side.Ties;
      rows[w].Rounds += pairing.Rounds;
      rows[w].DetailedScore += side.DetailedScore;
    }
  for (TstandingRow& row : rows) row.HillScore = TbattleSettingsDescription::HillScore(row.Points, row.Rounds);
  std::sort(rows.begin(), rows.end(), [](const TstandingRow& a, const TstandingRow& b) {
    if (a.Points != b.Points) return a.Points > b.Points;
    if (a.DetailedScore != b.DetailedScore) return a.DetailedScore > b.DetailedScore;
    // Warrior indexes differ, so rows with equal scores still have one fixed order and separate
    // ranks, although std::sort is not stable.
    return a.Warrior < b.Warrior;
  });
  for (size_t i = 0; i < rows.size(); ++i) rows[i].Rank = static_cast<int32_t>(i + 1);
  return rows;
}
