/*
 * Checks that ill-formed UTF-8 is replaced while valid text passes through unchanged, and that a
 * byte order mark is removed only at the very start.
 */
#include "core/unit_Utf8Text_version_001.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// U+FFFD, the replacement character, in UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf8Text, IllFormedPartsAreReplacedAndValidTextKept) {
  // A cut-off sequence that began validly gives one replacement, as E2 82 does. In E0 80 AF the 80
  // may not follow E0, so each of the three bytes gets its own. Some literals are split because a
  // hex escape would otherwise swallow a following letter such as b.
  const std::pair<std::string, std::string> rows[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xFF", kReplacement},
      {"a\xFE\xFF" "b", "a" + kReplacement + kReplacement + "b"},
      {"\xC0\xAF", kReplacement + kReplacement},                   // overlong '/'
      {"\xE0\x80\xAF", kReplacement + kReplacement + kReplacement},  // overlong, three bytes
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // a surrogate
      {"\xF4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},  // above U+10FFFF
      {"\xE2\x82", kReplacement},                                  // cut short at the end
      {"\xE2\x82" "x", kReplacement + "x"},                        // cut short before ASCII
      {"\xF0\x9F\x98" "\xC3\xA9", kReplacement + "\xC3\xA9"},
      {"\x80\x80", kReplacement + kReplacement},                   // continuation bytes alone
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(ValidUtf8(text), expected) << text;
}

TEST(Utf8Text, OnlyALeadingByteOrderMarkIsSkipped) {
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBF;name x"), ";name x");
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBF"), "");
  EXPECT_EQ(WithoutByteOrderMark(";name \xEF\xBB\xBF"), ";name \xEF\xBB\xBF");
  EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
}

}  // namespace
