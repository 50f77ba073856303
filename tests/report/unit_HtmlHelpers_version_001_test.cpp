/*
 * Checks the helpers that turn raw bytes, JSON and numbers into text that can stand in an HTML
 * page. The sanitizing and escaping tests run tables of TtextCase rows and put the label in the
 * failure message. The JSON tests judge the output by parsing it back, and the number tests
 * compare exact bytes, since the separators and dashes are not ASCII.
 */
#include "report/unit_HtmlHelpers_version_001.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// U+FFFD in UTF-8. Joining it with + keeps a following letter out of the \x escape, which takes in
// every hex digit after it.
const std::string kFffd = "\xEF\xBF\xBD";
const std::string kThin = "\xE2\x80\xAF";

struct TtextCase {
  const char* Label;
  std::string Input;
  std::string Expected;
};

// One U+FFFD stands for each bad byte, not for each bad sequence: E6 97 before a z gives two and
// keeps the z. DEL and control characters count as bad too, except tab, line feed and carriage
// return.
TEST(HtmlHelpers, SanitizeUtf8KeepsValidTextAndReplacesEveryBadByte) {
  const TtextCase cases[] = {
      {"ascii", "Dwarf 2.0", "Dwarf 2.0"},
      {"two, three and four bytes", "Zo\xC3\xAB \xE6\x97\xA5 \xF0\x9F\x90\x89", "Zo\xC3\xAB \xE6\x97\xA5 \xF0\x9F\x90\x89"},
      {"tab, line feed, carriage return", "a\tb\nc\r", "a\tb\nc\r"},
      {"stray continuation byte", "a\x80z", "a" + kFffd + "z"},
      {"invalid lead bytes", "\xFF\xFE", kFffd + kFffd},
      {"sequence cut by the end", "ab\xC3", "ab" + kFffd},
      {"sequence cut by ascii", "\xE6\x97z", kFffd + kFffd + "z"},
      {"overlong two-byte slash", "\xC0\xAF", kFffd + kFffd},
      {"overlong three-byte", "\xE0\x80\xAF", kFffd + kFffd + kFffd},
      {"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
      {"past U+10FFFF", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
      {"control characters", std::string("a\x01") + '\0' + "\x1B\x7F" + "b", "a" + kFffd + kFffd + kFffd + kFffd + "b"},
  };
  for (const TtextCase& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(SanitizeUtf8(c.Input), c.Expected);
  }
}

TEST(HtmlHelpers, EscapeHtmlLeavesNoMarkupCharacter) {
  const TtextCase cases[] = {
      {"plain", "Paper Moon", "Paper Moon"},
      {"all five", "<a href='x'>\"&", "&lt;a href=&#39;x&#39;&gt;&quot;&amp;"},
      {"script end", "</script><script>", "&lt;/script&gt;&lt;script&gt;"},
      {"comment", "<!-- x -->", "&lt;!-- x --&gt;"},
      {"reference stays text", "&amp;", "&amp;amp;"},
      {"bad bytes replaced first", "<\xFF>", "&lt;" + kFffd + "&gt;"},
  };
  for (const TtextCase& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(EscapeHtml(c.Input), c.Expected);
  }
}

// No raw <, > or & may appear, in a key or a value, yet parsing must return the same document, so
// they have to be written as JSON escapes and not as HTML references.
TEST(HtmlHelpers, JsonForScriptBlockCannotEndTheBlockAndReadsBackTheSame) {
  const nlohmann::json document = {{"name", "</script><!-- <script> & >"},
                                   {"list", {1, 2.5, "</SCRIPT"}},
                                   {"nested", {{"a<b", "c>d"}}}};
  const std::string text = JsonForScriptBlock(document);
  EXPECT_EQ(text.find('<'), std::string::npos) << text;
  EXPECT_EQ(text.find('>'), std::string::npos) << text;
  EXPECT_EQ(text.find('&'), std::string::npos) << text;
  EXPECT_EQ(nlohmann::json::parse(text), document);
}

TEST(HtmlHelpers, JsonForScriptBlockReplacesInvalidUtf8InsteadOfThrowing) {
  const nlohmann::json document = {{"name", "bad \xFF byte"}};
  std::string text;
  ASSERT_NO_THROW(text = JsonForScriptBlock(document));
  EXPECT_EQ(nlohmann::json::parse(text)["name"], "bad " + kFffd + " byte");
}

TEST(HtmlHelpers, GroupDigitsSeparatesThousands) {
  EXPECT_EQ(GroupDigits(0), "0");
  EXPECT_EQ(GroupDigits(999), "999");
  EXPECT_EQ(GroupDigits(1000), "1" + kThin + "000");
  EXPECT_EQ(GroupDigits(-1234567), "-1" + kThin + "234" + kThin + "567");
  // The lowest int64_t has no positive counterpart, so the digits cannot come from simply negating
  // the value.
  EXPECT_EQ(GroupDigits(std::numeric_limits<int64_t>::min()),
            "-9" + kThin + "223" + kThin + "372" + kThin + "036" + kThin + "854" + kThin + "775" + kThin + "808");
}

TEST(HtmlHelpers, FormatFixedRoundsAndMarksNonFiniteValues) {
  EXPECT_EQ(FormatFixed(187.5, 2), "187.50");
  EXPECT_EQ(FormatFixed(2.0 / 3.0, 1), "0.7");
  // NaN and infinity both come out as an en dash, whatever the number of decimals.
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "\xE2\x80\x93");
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "\xE2\x80\x93");
}

}  // namespace
