/*
 * Checks the score formula in its two steps: Parse takes the text once, then Evaluate computes it
 * for given W and S. Both return false and fill the error string when they fail.
 */
#include "mars/unit_TmarsScoreFormula_version_001.h"

#include <gtest/gtest.h>

namespace {

TEST(TmarsScoreFormula, EvaluatesWithCsOperatorsAndGrouping) {
  struct TCase {
    const char* Text;
    int64_t W, S, Expected;
  };
  // The && and || rows would divide by zero at S = 1 if the right side were evaluated. In W%S<<2|1
  // with 5 and 3, the steps are 2, 8 and 9.
  const TCase cases[] = {
      {"(W*W-1)/S", 2, 1, 3},   {"(W*W-1)/S", 2, 2, 1},    {"(W*W-1)/S", 6, 4, 8},
      {"W*W-1", 3, 3, 8},       {"1+2*3-4/2", 0, 0, 5},    {"-S+~0+!0", 2, 1, -1},
      {"S==1 ? 3 : S<W", 2, 2, 0}, {"S==1 ? 3 : S<W", 3, 2, 1}, {"W%S<<2|1", 5, 3, 9},
      {"S>1 && 10/(S-1)", 2, 1, 0}, {"S == 1 || 4/(S-1)", 2, 1, 1}, {" ( w * s ) ", 4, 2, 8},
  };
  for (const TCase& c : cases) {
    TmarsScoreFormula formula;
    std::string error;
    ASSERT_TRUE(formula.Parse(c.Text, error)) << c.Text << ": " << error;
    int64_t value = 0;
    ASSERT_TRUE(formula.Evaluate(c.W, c.S, value, error)) << c.Text << ": " << error;
    EXPECT_EQ(value, c.Expected) << c.Text << " W=" << c.W << " S=" << c.S;
  }
}

TEST(TmarsScoreFormula, RefusesFaultsWithTheirPlace) {
  for (const char* text : {"", "W*", "(W", "W S", "X+1", "W ? 1", "Survivors"}) {
    TmarsScoreFormula formula;
    std::string error;
    EXPECT_FALSE(formula.Parse(text, error)) << text;
    EXPECT_NE(error.find("column"), std::string::npos) << text << ": " << error;
  }
  TmarsScoreFormula formula;
  std::string error;
  // This text is well formed, so the fault appears only once S = 1 makes the divisor zero.
  ASSERT_TRUE(formula.Parse("10/(S-1)", error)) << error;
  int64_t value = 0;
  EXPECT_FALSE(formula.Evaluate(2, 1, value, error));
  EXPECT_NE(error.find("division by zero"), std::string::npos) << error;
}

}  // namespace
