/*
 * Feeds expression texts through the lexer and the evaluator and compares the outcome with tables
 * of expected values or error texts. The tests go through one helper, which tokenizes the text,
 * supplies a small name resolver and passes on the grouping and the optional variable store. A
 * successful run is judged by its value, a refused one by a false return and, in most tables, the
 * exact message. The store belongs to the caller, so assignments made by one expression stay
 * visible to later ones that get the same store.
 */
#include "asm/unit_TredcodeExpression_version_001.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// With the default arguments a text is grouped the hills' way and has no variables, so "=" and
// unknown single letters are errors.
bool Evaluate(const std::string& text, int64_t& value, std::string& error,
              TredcodeGrouping grouping = TredcodeGrouping::Hills, TredcodeVariables* variables = nullptr) {
  const TredcodeTokens tokens = TredcodeLexer::Tokenize(text);
  TredcodeExpression expression(
      tokens,
      [](const std::string& name, int64_t& result) {
        // Returning false hands the name back to the evaluator: it becomes a variable if it may be
        // one, otherwise an "unknown name" error. The one-letter "t" is there to show that a
        // resolved name wins over a variable.
        if (name != "ten" && name != "t") return false;
        result = 10;
        return true;
      },
      grouping, variables);
  return expression.Evaluate(value, error);
}

// Depth 2 with "(", "7", ")" gives "((7))". An empty close gives prefix chains such as "--7", or
// parentheses that are never closed.
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Rows whose value is the same in either grouping.
TEST(TredcodeExpression, ValuesOfEitherGrouping) {
  struct Trow {
    const char* Text;
    int64_t Value;
  };
  // The remainder takes the sign of its left operand: -10%3 is -1 but 10%-3 is 1. Comparisons
  // yield 0 or 1 and chain from the left, so 2>1>0 is 1>0. The last row requires overflow to wrap
  // to the smallest value instead of failing.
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
    for (const TredcodeGrouping grouping : {TredcodeGrouping::Hills, TredcodeGrouping::C}) {
      SCOPED_TRACE(std::string(row.Text) + (grouping == TredcodeGrouping::C ? " (C)" : " (hills)"));
      int64_t value = 0;
      std::string error;
      ASSERT_TRUE(Evaluate(row.Text, value, error, grouping)) << error;
      EXPECT_EQ(value, row.Value);
    }
  }
}

// Chains of binary operators: the hills' assemblers apply the operator
// pending before a new one once, then whatever is left from right to left;
// C applies every pending operator that binds at least as tightly.
TEST(TredcodeExpression, GroupingTable) {
  struct Trow {
    const char* Text;
    int64_t Hills;
    int64_t C;
  };
  // In 10-2*3-1 the second "-" makes the hills' grouping apply only the pending "*", leaving 10, 6
  // and 1; from the right that is 6-1=5, then 10-5=5. C also applies the first "-" at that point:
  // 10-6=4, then 4-1=3. The columns agree when at most one operator is pending each time, as in
  // 10-3-2-1.
  const Trow rows[] = {
      {"10-2*3-1", 5, 3},            // 10-(6-1)
      {"10-3-2-1", 4, 4},            // equal levels apply one by one
      {"2*3-4*5+1", -15, -13},       // 6-(20+1)
      {"3+4*5-6*7+8", -27, -11},     // 3+(20-(42+8))
      {"3-4*5+6*7-8", -51, 17},      // 3-(20+(42-8))
      {"1-2*3-4*5-6", 9, -31},       // 1-(6-(20-6))
      {"100-10*2-5*3", 95, 65},      // 100-(20-15)
      {"100/10-2*3-1", 5, 3},        // 10-(6-1)
      {"50-6/2-1", 48, 46},          //
      {"50-6%4-1", 49, 47},          //
      {"9-2*2*2-1", 2, 0},           // 9-(8-1)
      {"9-2*(2*2)-1", 2, 0},         // a parenthesis is one operand
      {"10-(2*3-1)", 5, 5},          //
      {"10-2+3", 11, 11},            //
      {"2*3+4*5", 26, 26},           //
      {"20/2/5", 2, 2},              //
      {"7%3*2", 2, 2},               //
      {"-3*2-1", -7, -7},            // unary minus binds to its operand
      {"2*-3-1", -7, -7},            //
      {"1700-(80+15)*4-1", 1321, 1319},
      {"254-889*21+1", -18416, -18414},
      {"ten-ten*2-1", -9, -11},      // ten-(20-1)
      {"10-3>2-1", 1, 1},            // comparison looser than arithmetic
      {"5>3-3", 1, 1},               //
      {"1+1==2&&3>2", 1, 1},         //
      {"0||0&&1", 0, 0},             // && tighter than ||
      {"1||0&&0", 1, 1},             //
      {"2==2==1", 1, 1},             //
      {"3<4==0", 0, 0},              //
      {"(10-2*3-1)*2", 10, 6},       // grouping inside a parenthesis
      {"-(10-2*3-1)", -5, -3},       //
      {"1-1*1-1*1-1", 0, -2},        // 1-(1-(1-1))
      {"8/4/2*3-1", 2, 2},           //
  };
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Text);
    int64_t hills = 0;
    int64_t c = 0;
    std::string error;
    ASSERT_TRUE(Evaluate(row.Text, hills, error, TredcodeGrouping::Hills)) << error;
    ASSERT_TRUE(Evaluate(row.Text, c, error, TredcodeGrouping::C)) << error;
    EXPECT_EQ(hills, row.Hills);
    EXPECT_EQ(c, row.C);
  }
}

TEST(TredcodeExpression, VariablesAreAssignedAndReadInOrder) {
  struct Trow {
    const char* Text;
    int64_t Value;
  };
  const Trow rows[] = {
      {"(x=5)+x", 10},       // assigned before it is read
      {"f+(f=5)", 5},        // read before it is assigned (still 0)
      {"y=3+4", 7},          // everything after "=" is assigned
      {"(a=2)*(b=a+1)", 6},  //
      {"-(c=4)", -4},        //
      {"d=e=9", 9},          // chained assignments
      {"t+1", 11},           // a name the resolver knows is not a variable
  };
  // Value-initialised to zeros, which the row reading f before its assignment relies on. The rows
  // share this store but use different letters, so none depends on an earlier one.
  TredcodeVariables variables{};
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Text);
    int64_t value = 0;
    std::string error;
    ASSERT_TRUE(Evaluate(row.Text, value, error, TredcodeGrouping::Hills, &variables)) << error;
    EXPECT_EQ(value, row.Value);
  }
  // A letter's slot is its distance from 'a', so x is slot 23. Slot f must hold 5 although its
  // expression first read it as 0.
  EXPECT_EQ(variables['x' - 'a'], 5);
  EXPECT_EQ(variables['y' - 'a'], 7);
  EXPECT_EQ(variables['a' - 'a'], 2);
  EXPECT_EQ(variables['b' - 'a'], 3);
  EXPECT_EQ(variables['c' - 'a'], 4);
  EXPECT_EQ(variables['d' - 'a'], 9);
  EXPECT_EQ(variables['e' - 'a'], 9);
  EXPECT_EQ(variables['f' - 'a'], 5);

  // The Value column is unused here. Refused are a name the resolver owns, a capital letter, a
  // name of two letters, and an assignment with nothing after "=".
  const Trow failing[] = {{"t=1", 0}, {"X=1", 0}, {"ab=1", 0}, {"(x=)", 0}};
  for (const Trow& row : failing) {
    SCOPED_TRACE(row.Text);
    int64_t value = 0;
    std::string error;
    EXPECT_FALSE(Evaluate(row.Text, value, error, TredcodeGrouping::Hills, &variables));
  }
  // Without variables a single letter is an unknown name.
  int64_t value = 0;
  std::string error;
  EXPECT_FALSE(Evaluate("x", value, error));
  EXPECT_EQ(error, "unknown name 'x'");
}

TEST(TredcodeExpression, NestingHasALimitAndLongChainsHaveNone) {
  int64_t value = 0;
  std::string error;
  // A depth of exactly the limit must pass; one level more is refused below.
  ASSERT_TRUE(Evaluate(Nested(kMaxExpressionNesting, "(", "7", ")"), value, error)) << error;
  EXPECT_EQ(value, 7);
  // Unary operators count towards the same limit. The result is 7 and not -7 only because the
  // limit is an even number of minus signs.
  ASSERT_TRUE(Evaluate(Nested(kMaxExpressionNesting, "-", "7", ""), value, error)) << error;
  EXPECT_EQ(value, 7);
  // The last row never closes its parentheses, yet must report the depth and not a missing ")":
  // the limit is met on the way in.
  const std::string tooDeep[] = {
      Nested(kMaxExpressionNesting + 1, "(", "7", ")"),
      Nested(30000, "(", "1", ")"),
      Nested(30000, "-", "1", ""),
      Nested(30000, "!(", "1", ")"),
      Nested(30000, "(", "1", ""),
  };
  for (const std::string& text : tooDeep) {
    SCOPED_TRACE(text.substr(0, 20));
    EXPECT_FALSE(Evaluate(text, value, error));
    EXPECT_EQ(error, "expression nested too deeply");
  }
  // A long flat chain needs no nesting, in either grouping.
  std::string chain = "1";
  // Each pair of rounds adds 2*3-5 = 1, so 100000 rounds add 50000 to the leading 1.
  for (int i = 0; i < 100000; ++i) chain += i % 2 == 0 ? "+2*3" : "-5";
  for (const TredcodeGrouping grouping : {TredcodeGrouping::Hills, TredcodeGrouping::C}) {
    ASSERT_TRUE(Evaluate(chain, value, error, grouping)) << error;
  }
  EXPECT_EQ(value, 1 + 50000);
}

TEST(TredcodeExpression, FailuresLeaveAReason) {
  struct Trow {
    const char* Text;
    const char* Error;
  };
  // "1 2" and "(1))" fail on what is left after a complete expression, "()" on a ")" where an
  // operand is due. "ten=1" fails at "=" because no variables are passed.
  const Trow rows[] = {
      {"", "missing expression"},
      {"1/0", "division by zero"},
      {"ten%(ten-10)", "division by zero"},
      {"eleven", "unknown name 'eleven'"},
      {"(1", "missing ')'"},
      {"1)", "unexpected ')'"},
      {"2*", "missing operand at end of expression"},
      {"#1", "unexpected '#'"},
      {"()", "unexpected ')'"},
      {"1 2", "unexpected '2'"},
      {"(1))", "unexpected ')'"},
      {"ten=1", "unexpected '='"},
  };
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Text);
    // The marker 77 must survive, since a failed evaluation may not write to the caller's value.
    int64_t value = 77;
    std::string error;
    EXPECT_FALSE(Evaluate(row.Text, value, error));
    EXPECT_EQ(error, row.Error);
    EXPECT_EQ(value, 77);
  }
}

}  // namespace
