/*
 * Works out an integer expression over W and S straight from its text, reading it afresh on each
 * call. Precedence comes from the chain of methods from Conditional down to Primary, where tighter
 * operators sit lower. They share one cursor, the first error and a count of skipped parts, so an
 * operand is read even when its value is dropped. Parse stores the text and makes a trial run;
 * Evaluate then runs it with the caller's numbers.
 */
#include "mars/unit_TmarsScoreFormula_version_001.h"

#include <cctype>

namespace {

// A recursive descent over the text, evaluating as it reads (the formula is
// read once per survivor count, so there is no tree to keep).
class Tevaluator {
 public:
  Tevaluator(const std::string& text, int64_t w, int64_t s) : Text(text), W(w), S(s) {}

  bool Run(int64_t& value, std::string& error) {
    value = Conditional();
    Skip();
    if (Error.empty() && At < Text.size()) Fail("unexpected '" + std::string(1, Text[At]) + "'");
    error = Error;
    return Error.empty();
  }

 private:
  void Fail(const std::string& what) {
    // Only the first error is kept. In "W / )" the bad operand reads as 0, and the division by
    // zero that follows must not replace the real message.
    if (Error.empty()) Error = what + " at column " + std::to_string(At + 1);
  }
  void Skip() {
    while (At < Text.size() && std::isspace(static_cast<unsigned char>(Text[At])) != 0) ++At;
  }
  // Takes `op` when it comes next (and is not the start of a longer operator
  // named in `not_followed_by`).
  bool Take(const char* op, const char* notFollowedBy = "") {
    Skip();
    size_t n = 0;
    while (op[n] != '\0') {
      if (At + n >= Text.size() || Text[At + n] != op[n]) return false;
      ++n;
    }
    if (At + n < Text.size()) {
      for (const char* p = notFollowedBy; *p != '\0'; ++p) {
        if (Text[At + n] == *p) return false;
      }
    }
    At += n;
    return true;
  }

  // Reads a part that C would not evaluate when `skipped`: a division by
  // zero there is no fault.
  template <typename TPart>
  int64_t Unevaluated(bool skipped, TPart part) {
    // A count, not a flag, because skipped parts can nest. The text is still read and checked for
    // syntax, and the cursor moves past it.
    Dead += skipped;
    const int64_t v = part();
    Dead -= skipped;
    return v;
  }

  int64_t Conditional() {
    const int64_t condition = LogicalOr();
    if (!Take("?")) return condition;
    // With S = 0, "S ? W / S : 0" reads the division as a skipped part, raises no fault and gives
    // 0.
    const int64_t yes = Unevaluated(condition == 0, [&] { return Conditional(); });
    if (!Take(":")) Fail("expected ':'");
    const int64_t no = Unevaluated(condition != 0, [&] { return Conditional(); });
    return condition != 0 ? yes : no;
  }
  int64_t LogicalOr() {
    int64_t v = LogicalAnd();
    while (Take("||")) v = (Unevaluated(v != 0, [&] { return LogicalAnd(); }) != 0) | (v != 0);
    return v;
  }
  int64_t LogicalAnd() {
    int64_t v = BitOr();
    while (Take("&&")) v = (Unevaluated(v == 0, [&] { return BitOr(); }) != 0) & (v != 0);
    return v;
  }
  int64_t BitOr() {
    int64_t v = BitXor();
    while (Take("|", "|")) v |= BitXor();
    return v;
  }
  int64_t BitXor() {
    int64_t v = BitAnd();
    while (Take("^")) v ^= BitAnd();
    return v;
  }
  int64_t BitAnd() {
    int64_t v = Equality();
    while (Take("&", "&")) v &= Equality();
    return v;
  }
  int64_t Equality() {
    int64_t v = Relation();
    for (;;) {
      if (Take("==")) {
        v = v == Relation();
      } else if (Take("!=")) {
        v = v != Relation();
      } else {
        return v;
      }
    }
  }
  int64_t Relation() {
    int64_t v = Shift();
    for (;;) {
      // The two-character forms come first: "<" is refused only before another "<", so it would
      // take the start of "<=".
      if (Take("<=")) {
        v = v <= Shift();
      } else if (Take(">=")) {
        v = v >= Shift();
      } else if (Take("<", "<")) {
        v = v < Shift();
      } else if (Take(">", ">")) {
        v = v > Shift();
      } else {
        return v;
      }
    }
  }
  int64_t Shift() {
    int64_t v = Sum();
    for (;;) {
      if (Take("<<")) {
        const int64_t n = Sum();
        v = n < 0 || n > 62 ? 0 : static_cast<int64_t>(static_cast<uint64_t>(v) << n);
      } else if (Take(">>")) {
        const int64_t n = Sum();
        // A count outside 0 .. 62 never reaches the shift and leaves just the sign: -5 >> 70 is
        // -1, 5 >> 70 is 0.
        v = n < 0 || n > 62 ? (v < 0 ? -1 : 0) : v >> n;
      } else {
        return v;
      }
    }
  }
  int64_t Sum() {
    int64_t v = Product();
    for (;;) {
      if (Take("+")) {
        v = static_cast<int64_t>(static_cast<uint64_t>(v) + static_cast<uint64_t>(Product()));
      } else if (Take("-")) {
        v = static_cast<int64_t>(static_cast<uint64_t>(v) - static_cast<uint64_t>(Product()));
      } else {
        return v;
      }
    }
  }
  int64_t Product() {
    int64_t v = Unary();
    for (;;) {
      if (Take("*")) {
        v = static_cast<int64_t>(static_cast<uint64_t>(v) * static_cast<uint64_t>(Unary()));
      } else if (Take("/") || Take("%")) {
        const bool divide = Text[At - 1] == '/';
        const int64_t d = Unary();
        if (d == 0) {
          // Keeps the old v and reads on. The enclosing skipped part drops the value, but the rest
          // of its text must still be passed.
          if (Dead > 0) continue;
          Fail("division by zero (W=" + std::to_string(W) + ", S=" + std::to_string(S) + ")");
          return 0;
        }
        // The lowest 64-bit value divided by -1 does not fit and is undefined in C++, so this case
        // negates in unsigned arithmetic instead.
        if (d == -1) {
          v = divide ? static_cast<int64_t>(0 - static_cast<uint64_t>(v)) : 0;
        } else {
          v = divide ? v / d : v % d;
        }
      } else {
        return v;
      }
    }
  }
  int64_t Unary() {
    // Signs may repeat, as each call takes one: "--3" is 3 and "!!S" is 0 or 1.
    if (Take("-")) return static_cast<int64_t>(0 - static_cast<uint64_t>(Unary()));
    if (Take("+")) return Unary();
    if (Take("!")) return Unary() == 0;
    if (Take("~")) return ~Unary();
    return Primary();
  }
  int64_t Primary() {
    Skip();
    if (!Error.empty()) return 0;
    if (Take("(")) {
      const int64_t v = Conditional();
      if (!Take(")")) Fail("expected ')'");
      return v;
    }
    if (At >= Text.size()) {
      Fail("the formula ends too soon");
      return 0;
    }
    const char c = Text[At];
    if (c == 'W' || c == 'w' || c == 'S' || c == 's') {
      ++At;
      // A letter, digit or underscore right after the name makes it another word, so "W2" is
      // refused rather than read as W.
      if (At < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[At])) != 0 || Text[At] == '_')) {
        Fail("unknown name");
        return 0;
      }
      return c == 'W' || c == 'w' ? W : S;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      uint64_t v = 0;
      while (At < Text.size() && std::isdigit(static_cast<unsigned char>(Text[At])) != 0) {
        v = v * 10 + static_cast<uint64_t>(Text[At] - '0');
        ++At;
      }
      return static_cast<int64_t>(v);
    }
    Fail("unexpected '" + std::string(1, c) + "'");
    return 0;
  }

  // Held by reference, so the string must outlive the evaluator; both callers pass the formula's
  // own Text.
  const std::string& Text;
  int64_t W;
  int64_t S;
  size_t At = 0;
  int Dead = 0;  // inside parts that are not evaluated
  std::string Error;
};

}  // namespace

bool TmarsScoreFormula::Parse(const std::string& text, std::string& error) {
  Text = text;
  int64_t value = 0;
  // A trial with W and S 2 finds every fault of syntax; the values alone
  // decide a division by zero, which Evaluate reports.
  Tevaluator trial(Text, 2, 2);
  if (trial.Run(value, error)) return true;
  // A division by zero in the trial, as in "W / (S - 2)", is accepted because other numbers may
  // work. The test rests on the wording Product gives to Fail.
  return error.rfind("division by zero", 0) == 0;
}

bool TmarsScoreFormula::Evaluate(int64_t w, int64_t s, int64_t& value, std::string& error) const {
  Tevaluator evaluator(Text, w, s);
  return evaluator.Run(value, error);
}
