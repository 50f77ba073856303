// The score formula of -=: an integer expression over W (the warriors of the
// battle) and S (the survivors of a round) with C's operators and grouping
// (?: || && | ^ & == != < <= > >= << >> + - * / % and the unary - + ! ~),
// worked in 64-bit integers. A round gives each survivor the formula's value.
//
// Threads: plain data, read-only after Parse.
#ifndef VELDERAN_MARS_UNIT_TMARSSCOREFORMULA_VERSION_001_H_
#define VELDERAN_MARS_UNIT_TMARSSCOREFORMULA_VERSION_001_H_

#include <cstdint>
#include <string>

class TmarsScoreFormula {
 public:
  // Reads `text`; false with `error` saying what is wrong and where.
  [[nodiscard]] bool Parse(const std::string& text, std::string& error);
  // The value for w warriors and s survivors; false with `error` on a
  // division by zero. REQUIRES: Parse succeeded.
  [[nodiscard]] bool Evaluate(int64_t w, int64_t s, int64_t& value, std::string& error) const;

 private:
  std::string Text;
};

#endif  // VELDERAN_MARS_UNIT_TMARSSCOREFORMULA_VERSION_001_H_
