// Expectations on pairings' results shared by the tournament tests.
#ifndef VELDERAN_TESTS_TOURNAMENT_PAIRING_EXPECTATIONS_H_
#define VELDERAN_TESTS_TOURNAMENT_PAIRING_EXPECTATIONS_H_

#include <gtest/gtest.h>

#include "tournament/unit_TtournamentResult_version_001.h"

// Two sides alike in points, outcomes, counters and detailed score.
inline void ExpectSameSide(const TpairingSide& a, const TpairingSide& b) {
  EXPECT_EQ(a.Points, b.Points);
  EXPECT_EQ(a.Wins, b.Wins);
  EXPECT_EQ(a.Losses, b.Losses);
  EXPECT_EQ(a.Ties, b.Ties);
  EXPECT_EQ(a.Counters, b.Counters);
  EXPECT_EQ(a.DetailedScore, b.DetailedScore);
}

#endif  // VELDERAN_TESTS_TOURNAMENT_PAIRING_EXPECTATIONS_H_
