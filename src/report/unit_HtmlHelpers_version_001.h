// Text helpers for writing HTML pages whose content comes from strangers
// (warrior names, file paths): everything put into the page passes through
// one of these, so no input can open a tag, close a script or end an
// attribute. Pure functions; any thread.
#ifndef VELDERAN_REPORT_UNIT_HTMLHELPERS_VERSION_001_H_
#define VELDERAN_REPORT_UNIT_HTMLHELPERS_VERSION_001_H_

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// `text` as well-formed UTF-8: each byte that does not start or continue a
// valid sequence (overlong forms, surrogates and values past U+10FFFF
// included) becomes U+FFFD, and so does each control character other than
// tab, line feed and carriage return.
std::string SanitizeUtf8(std::string_view text);

// `text` for element content and quoted attribute values: SanitizeUtf8, then
// & < > " ' as character references.
std::string EscapeHtml(std::string_view text);

// `document` as compact JSON that can stand between <script
// type="application/json"> and </script>: every '<', '>' and '&' (which JSON
// only has inside strings) is written as a \u escape, so the text holds no
// "</script" and no "<!--"; invalid UTF-8 in strings becomes U+FFFD.
std::string JsonForScriptBlock(const nlohmann::json& document);

// `value` in decimal with a narrow no-break space between groups of three
// digits (1 234 567), as the page shows counters and scores.
std::string GroupDigits(int64_t value);

// `value` with `decimals` digits after the point ("%.*f"); non-finite values
// give "–".
std::string FormatFixed(double value, int decimals);

#endif  // VELDERAN_REPORT_UNIT_HTMLHELPERS_VERSION_001_H_
