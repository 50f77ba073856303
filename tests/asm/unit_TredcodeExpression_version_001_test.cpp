#include "asm/unit_TredcodeExpression_version_001.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

bool Evaluate(const std::string& text, int64_t& value, std::string& error) {
  const TredcodeTokens tokens = TredcodeLexer::Tokenize(text);
  TredcodeExpression expression(tokens, [](const std::string& name, int64_t& result) {
    if (name != "ten") return false;
    result = 10;
    return true;
  });
  return expression.Evaluate(value, error);
}

TEST(TredcodeExpression, ValuesFollowC) {
  struct Trow {
    const char* Text;
    int64_t Value;
  };
  const Trow rows[] = {
      {"1+2*3", 7},
      {"(1+2)*3", 9},
      {"ten-3-2", 5},
      {"ten/3*3", 9},
      {"-ten%3", -1},
      {"ten%-3", 1},
      {"--ten", 10},
      {"!ten+1", 1},
      {"1<2==1", 1},
      {"2>1>0", 1},
      {"ten>=10&&ten<=10", 1},
      {"0||0&&1", 0},
      {"1||0&&0", 1},
      {"ten!=10||ten==9", 0},
      {"((ten))", 10},
      {"ten*ten-ten", 90},
      {"9223372036854775807+1", std::numeric_limits<int64_t>::min()},
  };
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Text);
    int64_t value = 0;
    std::string error;
    ASSERT_TRUE(Evaluate(row.Text, value, error)) << error;
    EXPECT_EQ(value, row.Value);
  }
}

TEST(TredcodeExpression, FailuresLeaveAReason) {
  struct Trow {
    const char* Text;
    const char* Error;
  };
  const Trow rows[] = {
      {"", "missing expression"},
      {"1/0", "division by zero"},
      {"ten%(ten-10)", "division by zero"},
      {"eleven", "unknown name 'eleven'"},
      {"(1", "missing ')'"},
      {"1)", "unexpected ')'"},
      {"2*", "missing operand at end of expression"},
      {"#1", "unexpected '#'"},
  };
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Text);
    int64_t value = 77;
    std::string error;
    EXPECT_FALSE(Evaluate(row.Text, value, error));
    EXPECT_EQ(error, row.Error);
    EXPECT_EQ(value, 77);
  }
}

}  // namespace
