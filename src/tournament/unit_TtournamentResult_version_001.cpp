/*
 * Turns played pairings into ranked standings. The totals are either added up from result.Pairings
 * on each call or taken from result.Sums, which AddToSums builds pairing by pairing. Both ways go
 * through the same adding routine; once Summed is set, Pairings is no longer read.
 */
#include "tournament/unit_TtournamentResult_version_001.h"

#include <algorithm>

namespace {

void Add(std::vector<TstandingRow>& rows, const TpairingResult& pairing) {
  for (size_t s = 0; s < pairing.Sides.size() && s < pairing.Warriors.size(); ++s) {
    const size_t w = static_cast<size_t>(pairing.Warriors[s]);
    // A negative index becomes a huge size_t in the cast, so this one test skips it as well.
    if (w >= rows.size()) continue;
    const TpairingSide& side = pairing.Sides[s];
    rows[w].Points += side.Points;
    rows[w].Wins += side.Wins;
    rows[w].Losses += side.Losses;
    rows[w].Ties += side.Ties;
    // Each side gets the full round count: a 100-round pairing of two warriors adds 100 to both
    // rows.
    rows[w].Rounds += pairing.Rounds;
    rows[w].DetailedScore += side.DetailedScore;
  }
}

}  // namespace

void AddToSums(TtournamentResult& result, const TpairingResult& pairing) {
  if (result.Sums.size() != result.Warriors.size()) {
    result.Sums.resize(result.Warriors.size());
    for (size_t w = 0; w < result.Sums.size(); ++w) result.Sums[w].Warrior = static_cast<int32_t>(w);
  }
  result.Summed = true;
  Add(result.Sums, pairing);
  ++result.SummedPairings;
}

int64_t PlayedPairings(const TtournamentResult& result) {
  return result.Summed ? result.SummedPairings : static_cast<int64_t>(result.Pairings.size());
}

namespace {

// The ranked rows of the warriors whose role `keep` accepts.
template <typename Tkeep>
std::vector<TstandingRow> RankedRows(const TtournamentResult& result, const Tkeep& keep) {
  std::vector<TstandingRow> all(result.Warriors.size());
  for (size_t w = 0; w < all.size(); ++w) all[w].Warrior = static_cast<int32_t>(w);
  if (result.Summed) {
    for (size_t w = 0; w < all.size() && w < result.Sums.size(); ++w) all[w] = result.Sums[w];
  } else {
    for (const TpairingResult& pairing : result.Pairings) Add(all, pairing);
  }
  std::vector<TstandingRow> rows;
  // Roles are filtered only after summing, because Add finds a row by its warrior index.
  for (size_t w = 0; w < all.size(); ++w)
    if (keep(result.Warriors[w].Role)) rows.push_back(all[w]);
  for (TstandingRow& row : rows) row.HillScore = TbattleSettingsDescription::HillScore(row.Points, row.Rounds);
  std::sort(rows.begin(), rows.end(), [](const TstandingRow& a, const TstandingRow& b) {
    if (a.Points != b.Points) return a.Points > b.Points;
    if (a.DetailedScore != b.DetailedScore) return a.DetailedScore > b.DetailedScore;
    // Warrior indexes are distinct, so no two rows compare equal and the unstable std::sort still
    // gives one fixed order. Equal scores thus get successive ranks, not a shared one.
    return a.Warrior < b.Warrior;
  });
  for (size_t i = 0; i < rows.size(); ++i) rows[i].Rank = static_cast<int32_t>(i + 1);
  return rows;
}

}  // namespace

std::vector<TstandingRow> ComputeStandings(const TtournamentResult& result) {
  const bool benchmark = result.Kind == TtournamentKind::Benchmark;
  return RankedRows(result, [benchmark](TwarriorRole role) { return !benchmark || role == TwarriorRole::Entrant; });
}

std::vector<TstandingRow> ComputeOpponentResults(const TtournamentResult& result) {
  if (result.Kind != TtournamentKind::Benchmark) return {};
  return RankedRows(result, [](TwarriorRole role) { return role == TwarriorRole::Opponent; });
}
