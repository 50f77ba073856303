// Whole numbers written as decimal text: the one parser of the program's
// command lines, settings and documents. The whole text must be the number:
// an optional '-' (for signed types only), then digits; no blanks, no '+',
// no base prefix, nothing after it. Values outside the type's range fail.
// Stateless; any thread.
#ifndef VELDERAN_CORE_UNIT_NUMBERTEXT_VERSION_001_H_
#define VELDERAN_CORE_UNIT_NUMBERTEXT_VERSION_001_H_

#include <charconv>
#include <concepts>
#include <string_view>
#include <system_error>

// True, with `value` set, when `text` is exactly one decimal number of type
// T; false, with `value` untouched, otherwise.
template <std::integral T>
[[nodiscard]] bool ParseDecimal(std::string_view text, T& value) {
  T parsed{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, parsed);
  if (text.empty() || error != std::errc() || stop != end) return false;
  value = parsed;
  return true;
}

// ParseDecimal, then `low` <= value <= `high`.
template <std::integral T>
[[nodiscard]] bool ParseDecimalIn(std::string_view text, T low, T high, T& value) {
  T parsed{};
  if (!ParseDecimal(text, parsed) || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

#endif  // VELDERAN_CORE_UNIT_NUMBERTEXT_VERSION_001_H_
