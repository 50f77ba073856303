// Evaluates one integer expression of Redcode source.
//
// The operators, loosest first:
//   =   ||   &&   == !=   < > <= >=   + -   * / %   unary - + !
// with parentheses, decimal numbers and names. Arithmetic is 64-bit two's
// complement that wraps on overflow; / and % truncate toward zero as in C;
// comparisons and logical operators give 1 or 0. A name is looked up through
// the caller's resolver. A single lower-case letter the resolver does not
// know is a variable: `x=EXPR` stores the value of EXPR in it and gives that
// value, `x` alone reads it (0 before its first assignment).
//
// Chains of binary operators group in one of two ways:
//   Hills  (the default) reading left to right, a binary operator applies the
//          operator pending just before it once, and only once, when that one
//          binds at least as tightly; whatever is still pending when the
//          expression or a parenthesis closes is applied from right to left.
//          So 10-2*3-1 is 10-(6-1) = 5 and 3+4*5-6*7+8 is 3+(20-(42+8)) = -27,
//          while 10-3-2-1 is 4. This is how the assemblers of the public hills
//          read expressions, and so what published warriors' numbers mean.
//   C      every pending operator that binds at least as tightly is applied:
//          C's precedence and left-to-right associativity.
// Unary operators bind to the operand or parenthesis right after them.
//
// The evaluator uses no recursion; an operand may nest at most
// kMaxExpressionNesting parentheses, unary operators and assignments.
// One object evaluates one token list once; it is owned by its caller and
// used on one thread.
#ifndef VELDERAN_ASM_UNIT_TREDCODEEXPRESSION_VERSION_001_H_
#define VELDERAN_ASM_UNIT_TREDCODEEXPRESSION_VERSION_001_H_

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "asm/unit_TredcodeLexer_version_001.h"

enum class TredcodeGrouping : uint8_t { Hills, C };

// The values of the variables a .. z, in letter order.
using TredcodeVariables = std::array<int64_t, 26>;

// Deepest nesting of parentheses, unary operators and assignments accepted
// in one expression.
constexpr int kMaxExpressionNesting = 1000;

class TredcodeExpression {
 public:
  // Gives the value of `name`; false when the name is unknown.
  using TResolver = std::function<bool(const std::string& name, int64_t& value)>;

  // `tokens` must outlive the object. Without `variables` a single letter is
  // looked up like any other name.
  TredcodeExpression(std::span<const TredcodeToken> tokens, TResolver resolver,
                     TredcodeGrouping grouping = TredcodeGrouping::Hills, TredcodeVariables* variables = nullptr);

  // True with `value` when the tokens form exactly one expression. False
  // with a one-line reason in `error` otherwise (unknown name, division by
  // zero, stray or missing token, nesting past the limit). Assignments made
  // before a failure stay made.
  [[nodiscard]] bool Evaluate(int64_t& value, std::string& error);

 private:
  // An entry of the operator stack.
  struct Toperator {
    enum class Tkind : uint8_t { Binary, Unary, Assign, Open } Kind = Tkind::Open;
    const char* Symbol = "";  // a binary operator's text
    char Letter = 0;          // the unary operator; the variable's letter for Assign
    int Level = 0;            // binding strength of a binary operator, higher is tighter
  };

  bool IsVariable(const std::string& name) const;
  void PushOperand(int64_t value);
  void ApplyTop();
  [[noreturn]] void Fail(const std::string& message) const;

  std::span<const TredcodeToken> Tokens;
  TResolver Resolver;
  TredcodeGrouping Grouping;
  TredcodeVariables* Variables;
  std::vector<int64_t> Values;
  std::vector<Toperator> Operators;
  int Nesting = 0;  // Open, Unary and Assign entries on the operator stack
};

#endif  // VELDERAN_ASM_UNIT_TREDCODEEXPRESSION_VERSION_001_H_
