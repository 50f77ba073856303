/*
 * Checks decimal parsing of whole strings into integers of different widths, with and without a
 * range. Each table row starts the output at a sentinel value, so one loop can check both the
 * returned flag and that a refused text leaves the output alone.
 */
#include "core/unit_NumberText_version_001.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The whole text is one decimal number of the type, or nothing is read.
TEST(NumberText, ParseDecimalTakesTheWholeTextOrNothing) {
  const struct {
    const char* Text;
    bool Read;
    int64_t Value;
  } rows[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-7", true, -7},
      {"007", true, 7},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"", false, 0},
      {"+1", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"0x10", false, 0},
      {"1e3", false, 0},
      {"-", false, 0},
  };
  for (const auto& row : rows) {
    // No accepted row has the value 99, so a parse that returned true without storing its result
    // would fail here as well.
    int64_t value = 99;
    EXPECT_EQ(ParseDecimal(row.Text, value), row.Read) << row.Text;
    EXPECT_EQ(value, row.Read ? row.Value : 99) << row.Text;  // untouched when refused
  }
  uint16_t small = 1;
  EXPECT_FALSE(ParseDecimal("-1", small));  // no sign for unsigned types
  // 65535 is the largest uint16_t, so 65536 must be refused and not wrapped to 0.
  EXPECT_FALSE(ParseDecimal("65536", small));
  EXPECT_TRUE(ParseDecimal("65535", small));
  EXPECT_EQ(small, 65535);
}

TEST(NumberText, ParseDecimalInKeepsToItsRange) {
  const struct {
    const char* Text;
    bool Read;
  } rows[] = {{"1", true}, {"1024", true}, {"0", false}, {"1025", false}, {"x", false}, {"-1", false}};
  for (const auto& row : rows) {
    // The sentinel lies outside 1 .. 1024. The text "1025" fits an int32_t, so only the upper
    // bound refuses it.
    int32_t value = -5;
    EXPECT_EQ(ParseDecimalIn(row.Text, int32_t{1}, int32_t{1024}, value), row.Read) << row.Text;
    EXPECT_EQ(value, row.Read ? std::stoi(row.Text) : -5) << row.Text;
  }
}

}  // namespace
