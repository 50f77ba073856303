// Evaluates one integer expression of Redcode source.
//
// The grammar is C's for the operators it has, loosest first:
//   ||   &&   == !=   < > <= >=   + -   * / %   unary - + !
// with parentheses, decimal numbers and names. Arithmetic is 64-bit two's
// complement that wraps on overflow; / and % truncate toward zero as in C;
// comparisons and logical operators give 1 or 0. A name is looked up through
// the caller's resolver. One object evaluates one token list once; it is
// owned by its caller and used on one thread.
#ifndef VELDERAN_ASM_UNIT_TREDCODEEXPRESSION_VERSION_001_H_
#define VELDERAN_ASM_UNIT_TREDCODEEXPRESSION_VERSION_001_H_

#include <cstdint>
#include <functional>
#include <string>

#include "asm/unit_TredcodeLexer_version_001.h"

class TredcodeExpression {
 public:
  // Gives the value of `name`; false when the name is unknown.
  using TResolver = std::function<bool(const std::string& name, int64_t& value)>;

  // `tokens` must outlive the object.
  TredcodeExpression(const TredcodeTokens& tokens, TResolver resolver);

  // True with `value` when the tokens form exactly one expression. False
  // with a one-line reason in `error` otherwise (unknown name, division by
  // zero, stray or missing token).
  [[nodiscard]] bool Evaluate(int64_t& value, std::string& error);

 private:
  int64_t ParseBinary(int level);
  int64_t ParseUnary();
  int64_t ParsePrimary();
  bool Accept(const char* symbol);
  [[noreturn]] void Fail(const std::string& message) const;

  const TredcodeTokens& Tokens;
  TResolver Resolver;
  size_t Position = 0;
};

#endif  // VELDERAN_ASM_UNIT_TREDCODEEXPRESSION_VERSION_001_H_
