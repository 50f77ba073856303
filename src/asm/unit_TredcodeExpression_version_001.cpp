#include "asm/unit_TredcodeExpression_version_001.h"

#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Thrown inside the evaluator only; Evaluate turns it into its false result.
struct TexpressionFailure {
  std::string Message;
};

// Binary operators by level, loosest first. ORDER LEVEL
constexpr int kLevelCount = 6;
constexpr const char* kOperators[kLevelCount][4] = {
    {"||", nullptr, nullptr, nullptr}, {"&&", nullptr, nullptr, nullptr},
    {"==", "!=", nullptr, nullptr},    {"<", ">", "<=", ">="},
    {"+", "-", nullptr, nullptr},      {"*", "/", "%", nullptr},
};

// Wrapping arithmetic: the sums are formed on unsigned values, so overflow
// is defined and gives the two's-complement result.
int64_t Wrap(uint64_t value) { return static_cast<int64_t>(value); }

int64_t Apply(const std::string& op, int64_t left, int64_t right) {
  const uint64_t l = static_cast<uint64_t>(left);
  const uint64_t r = static_cast<uint64_t>(right);
  if (op == "+") return Wrap(l + r);
  if (op == "-") return Wrap(l - r);
  if (op == "*") return Wrap(l * r);
  if (op == "/" || op == "%") {
    if (right == 0) throw TexpressionFailure{"division by zero"};
    if (right == -1) return op == "/" ? Wrap(0 - l) : 0;  // INT64_MIN / -1 wraps
    return op == "/" ? left / right : left % right;
  }
  if (op == "==") return left == right;
  if (op == "!=") return left != right;
  if (op == "<") return left < right;
  if (op == ">") return left > right;
  if (op == "<=") return left <= right;
  if (op == ">=") return left >= right;
  if (op == "&&") return left != 0 && right != 0;
  return left != 0 || right != 0;  // "||"
}

}  // namespace

TredcodeExpression::TredcodeExpression(const TredcodeTokens& tokens, TResolver resolver)
    : Tokens(tokens), Resolver(std::move(resolver)) {}

bool TredcodeExpression::Evaluate(int64_t& value, std::string& error) {
  Position = 0;
  try {
    if (Tokens.empty()) Fail("missing expression");
    const int64_t result = ParseBinary(0);
    if (Position < Tokens.size()) Fail("unexpected '" + Tokens[Position].Text + "'");
    value = result;
    return true;
  } catch (const TexpressionFailure& failure) {
    error = failure.Message;
    return false;
  }
}

int64_t TredcodeExpression::ParseBinary(int level) {
  if (level == kLevelCount) return ParseUnary();
  int64_t left = ParseBinary(level + 1);
  for (;;) {
    const char* matched = nullptr;
    for (const char* op : kOperators[level]) {
      if (op != nullptr && Position < Tokens.size() && Tokens[Position].IsSymbol(op)) matched = op;
    }
    if (matched == nullptr) return left;
    ++Position;
    const int64_t right = ParseBinary(level + 1);
    left = Apply(matched, left, right);
  }
}

int64_t TredcodeExpression::ParseUnary() {
  if (Accept("-")) return Wrap(0 - static_cast<uint64_t>(ParseUnary()));
  if (Accept("+")) return ParseUnary();
  if (Accept("!")) return ParseUnary() == 0;
  return ParsePrimary();
}

int64_t TredcodeExpression::ParsePrimary() {
  if (Position >= Tokens.size()) Fail("missing operand at end of expression");
  const TredcodeToken& token = Tokens[Position++];
  switch (token.Kind) {
    case TredcodeTokenKind::Number: {
      int64_t value = 0;
      for (char c : token.Text) {
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
          Fail("number too large: " + token.Text);
        value = value * 10 + (c - '0');
      }
      return value;
    }
    case TredcodeTokenKind::Identifier: {
      int64_t value = 0;
      if (!Resolver(token.Text, value)) Fail("unknown name '" + token.Text + "'");
      return value;
    }
    case TredcodeTokenKind::Symbol:
      break;
  }
  if (token.Text == "(") {
    const int64_t value = ParseBinary(0);
    if (!Accept(")")) Fail("missing ')'");
    return value;
  }
  Fail("unexpected '" + token.Text + "'");
}

bool TredcodeExpression::Accept(const char* symbol) {
  if (Position < Tokens.size() && Tokens[Position].IsSymbol(symbol)) {
    ++Position;
    return true;
  }
  return false;
}

void TredcodeExpression::Fail(const std::string& message) const { throw TexpressionFailure{message}; }
