// Pairings' results in the tournament tests: put in pairing order, and
// compared side by side.
#ifndef VELDERAN_TESTS_TOURNAMENT_PAIRING_RESULTS_H_
#define VELDERAN_TESTS_TOURNAMENT_PAIRING_RESULTS_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tournament/unit_TtournamentResult_version_001.h"

// Results and core maps by their pairings' indexes (a runner hands them over
// as its simulators finish).
inline void InPairingOrder(std::vector<TpairingResult>& results) {
  std::sort(results.begin(), results.end(),
            [](const TpairingResult& a, const TpairingResult& b) { return a.Index < b.Index; });
}
inline void InPairingOrder(std::vector<TcoreMap>& maps) {
  std::sort(maps.begin(), maps.end(), [](const TcoreMap& a, const TcoreMap& b) { return a.Pairing < b.Pairing; });
}

// Two sides alike in points, outcomes, counters and detailed score.
inline void ExpectSameSide(const TpairingSide& a, const TpairingSide& b) {
  EXPECT_EQ(a.Points, b.Points);
  EXPECT_EQ(a.Wins, b.Wins);
  EXPECT_EQ(a.Losses, b.Losses);
  EXPECT_EQ(a.Ties, b.Ties);
  EXPECT_EQ(a.Counters, b.Counters);
  EXPECT_EQ(a.DetailedScore, b.DetailedScore);
}

#endif  // VELDERAN_TESTS_TOURNAMENT_PAIRING_RESULTS_H_
