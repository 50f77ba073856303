/*
 * Evaluates an integer expression given as tokens in one left-to-right pass, with one stack of
 * values and one of waiting operators. Evaluate alternates between expecting an operand and
 * expecting a binary operator, while PushOperand and ApplyTop reduce finished parts to single
 * values. Names go to Resolver first; a single letter it does not know is read from or assigned in
 * Variables. The grouping only decides how many waiting operators a new binary operator applies.
 * Helpers throw TexpressionFailure, which Evaluate returns as false plus a message.
 */
#include "asm/unit_TredcodeExpression_version_001.h"

#include <limits>
#include <string_view>
#include <utility>

namespace {

// Thrown inside the evaluator only; Evaluate turns it into its false result.
struct TexpressionFailure {
  std::string Message;
};

// Binary operators and their binding strength, higher is tighter.
struct TbinaryOperator {
  const char* Symbol;
  int Level;
};
constexpr TbinaryOperator kBinaryOperators[] = {
    {"||", 1}, {"&&", 2}, {"==", 3}, {"!=", 3}, {"<", 4}, {">", 4}, {"<=", 4},
    {">=", 4}, {"+", 5},  {"-", 5},  {"*", 6},  {"/", 6}, {"%", 6},
};

const TbinaryOperator* BinaryOperator(const TredcodeToken& token) {
  if (token.Kind != TredcodeTokenKind::Symbol) return nullptr;
  for (const TbinaryOperator& op : kBinaryOperators) {
    if (token.Text == op.Symbol) return &op;
  }
  return nullptr;
}

// Wrapping arithmetic: the sums are formed on unsigned values, so overflow
// is defined and gives the two's-complement result.
int64_t Wrap(uint64_t value) { return static_cast<int64_t>(value); }

int64_t ApplyBinary(const char* op, int64_t left, int64_t right) {
  const uint64_t l = static_cast<uint64_t>(left);
  const uint64_t r = static_cast<uint64_t>(right);
  const std::string_view name(op);
  if (name == "+") return Wrap(l + r);
  if (name == "-") return Wrap(l - r);
  if (name == "*") return Wrap(l * r);
  // Division truncates toward zero: -7 / 2 gives -3 and -7 % 2 gives -1. The divisors 0 and -1 are
  // taken out first because the built-in operators are undefined for 0, and for INT64_MIN with -1.
  if (name == "/" || name == "%") {
    if (right == 0) throw TexpressionFailure{"division by zero"};
    if (right == -1) return name == "/" ? Wrap(0 - l) : 0;  // INT64_MIN / -1 wraps
    return name == "/" ? left / right : left % right;
  }
  if (name == "==") return left == right;
  if (name == "!=") return left != right;
  if (name == "<") return left < right;
  if (name == ">") return left > right;
  if (name == "<=") return left <= right;
  if (name == ">=") return left >= right;
  // Both sides were computed before this call, so nothing is short-circuited: "0 && 1/0" still
  // fails with division by zero.
  if (name == "&&") return left != 0 && right != 0;
  return left != 0 || right != 0;  // "||"
}

int64_t ParseNumber(const std::string& text) {
  int64_t value = 0;
  for (char c : text) {
    // Tests before multiplying, so that value * 10 + digit cannot overflow: 9223372036854775807
    // passes, while a last digit of 8 fails. The text must hold digits only; a sign arrives as its
    // own token.
    if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
      throw TexpressionFailure{"number too large: " + text};
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

TredcodeExpression::TredcodeExpression(std::span<const TredcodeToken> tokens, TResolver resolver, TredcodeGrouping grouping,
                                       TredcodeVariables* variables)
    : Tokens(tokens), Resolver(std::move(resolver)), Grouping(grouping), Variables(variables) {}

// On failure `value` is left alone, but assignments already applied stay in Variables.
bool TredcodeExpression::Evaluate(int64_t& value, std::string& error) {
  Values.clear();
  Operators.clear();
  Nesting = 0;
  try {
    if (Tokens.empty()) Fail("missing expression");
    bool expectOperand = true;
    for (size_t i = 0; i < Tokens.size(); ++i) {
      const TredcodeToken& token = Tokens[i];
      Toperator op;
      if (expectOperand) {
        switch (token.Kind) {
          case TredcodeTokenKind::Number:
            PushOperand(ParseNumber(token.Text));
            expectOperand = false;
            continue;
          case TredcodeTokenKind::Identifier: {
            // An assignment waits like a prefix operator, and binary operators do not pop it, so
            // it takes all that follows up to the closing parenthesis or the end: "1 + a = 2 + 3"
            // sets a to 5 and gives 6.
            if (IsVariable(token.Text) && i + 1 < Tokens.size() && Tokens[i + 1].IsSymbol("=")) {
              op.Kind = Toperator::Tkind::Assign;
              op.Letter = token.Text[0];
              ++i;  // the "="
              break;
            }
            int64_t named = 0;
            if (Resolver(token.Text, named)) {
              PushOperand(named);
            } else if (IsVariable(token.Text)) {
              PushOperand((*Variables)[static_cast<size_t>(token.Text[0] - 'a')]);
            } else {
              Fail("unknown name '" + token.Text + "'");
            }
            expectOperand = false;
            continue;
          }
          case TredcodeTokenKind::Symbol:
            if (token.Text == "(") {
              op.Kind = Toperator::Tkind::Open;
            } else if (token.Text == "-" || token.Text == "+" || token.Text == "!") {
              op.Kind = Toperator::Tkind::Unary;
              op.Letter = token.Text[0];
            } else {
              Fail("unexpected '" + token.Text + "'");
            }
            break;
        }
        // Counts open parentheses, unary operators and assignments still waiting; ")" and ApplyTop
        // count them down again.
        if (++Nesting > kMaxExpressionNesting) Fail("expression nested too deeply");
        Operators.push_back(op);
        continue;
      }
      if (token.IsSymbol(")")) {
        while (!Operators.empty() && Operators.back().Kind != Toperator::Tkind::Open) ApplyTop();
        if (Operators.empty()) Fail("unexpected ')'");
        Operators.pop_back();
        --Nesting;
        // The parenthesis is an operand now: unary operators before it apply.
        while (!Operators.empty() && Operators.back().Kind == Toperator::Tkind::Unary) ApplyTop();
        continue;
      }
      const TbinaryOperator* binary = BinaryOperator(token);
      if (binary == nullptr) Fail("unexpected '" + token.Text + "'");
      auto pendingBindsAsTightly = [this, binary]() {
        return !Operators.empty() && Operators.back().Kind == Toperator::Tkind::Binary &&
               Operators.back().Level >= binary->Level;
      };
      // Hills applies at most one waiting operator, C all that bind at least as tightly. For "1 -
      // 2 * 3 - 4" both reduce 2 * 3 at the second "-"; C then also applies the first "-" and ends
      // at -9, while Hills leaves it waiting and gets 1 - (6 - 4) = -1.
      if (Grouping == TredcodeGrouping::Hills) {
        if (pendingBindsAsTightly()) ApplyTop();
      } else {
        while (pendingBindsAsTightly()) ApplyTop();
      }
      op.Kind = Toperator::Tkind::Binary;
      op.Symbol = binary->Symbol;
      op.Level = binary->Level;
      Operators.push_back(op);
      expectOperand = true;
    }
    if (expectOperand) Fail("missing operand at end of expression");
    while (!Operators.empty()) {
      if (Operators.back().Kind == Toperator::Tkind::Open) Fail("missing ')'");
      ApplyTop();
    }
    value = Values.back();
    return true;
  } catch (const TexpressionFailure& failure) {
    error = failure.Message;
    return false;
  }
}

// A name known to Resolver is not a variable, so a label called "a" hides the variable a. Null
// Variables turns variables off.
bool TredcodeExpression::IsVariable(const std::string& name) const {
  if (Variables == nullptr || name.size() != 1 || name[0] < 'a' || name[0] > 'z') return false;
  int64_t ignored = 0;
  return !Resolver(name, ignored);
}

// A finished operand: the unary operators written just before it apply.
void TredcodeExpression::PushOperand(int64_t value) {
  Values.push_back(value);
  while (!Operators.empty() && Operators.back().Kind == Toperator::Tkind::Unary) ApplyTop();
}

// Applies the operator on top of the stack to the values it takes.
void TredcodeExpression::ApplyTop() {
  // Copied, since pop_back would invalidate a reference.
  const Toperator op = Operators.back();
  Operators.pop_back();
  switch (op.Kind) {
    case Toperator::Tkind::Binary: {
      const int64_t right = Values.back();
      Values.pop_back();
      Values.back() = ApplyBinary(op.Symbol, Values.back(), right);
      return;
    }
    case Toperator::Tkind::Unary: {
      int64_t& operand = Values.back();
      if (op.Letter == '-') operand = Wrap(0 - static_cast<uint64_t>(operand));
      if (op.Letter == '!') operand = operand == 0;
      --Nesting;
      return;
    }
    // The value stays on the stack as the assignment's own result, so "a = b = 2" sets both.
    case Toperator::Tkind::Assign:
      (*Variables)[static_cast<size_t>(op.Letter - 'a')] = Values.back();
      --Nesting;
      return;
    // Not reached: the callers stop at an open parenthesis or fail on it.
    case Toperator::Tkind::Open:
      break;
  }
}

void TredcodeExpression::Fail(const std::string& message) const { throw TexpressionFailure{message}; }
