// Text that is always valid UTF-8: names, authors and file names read from
// warriors and stored hills go through ValidUtf8 before anything shows or
// writes them. Stateless; any thread.
#ifndef VELDERAN_CORE_UNIT_UTF8TEXT_VERSION_001_H_
#define VELDERAN_CORE_UNIT_UTF8TEXT_VERSION_001_H_

#include <cstddef>
#include <string>
#include <string_view>

// The three bytes that may open a UTF-8 file to mark it as such.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence that starts at text[at], or
// 0 when none does. When none does, `bad` is set to the number of bytes of
// the longest beginning of a well-formed sequence there (at least 1): the
// bytes that one replacement character stands for.
inline size_t Utf8SequenceAt(std::string_view text, size_t at, size_t& bad) {
  const auto lead = static_cast<unsigned char>(text[at]);
  bad = 1;
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) return 0;
    const auto next = static_cast<unsigned char>(text[at + i]);
    if (next < low || next > high) return 0;
    low = 0x80;
    high = 0xBF;
    bad = i + 1;
  }
  return length;
}

// `text` with every ill-formed part replaced by U+FFFD (one for each
// longest beginning of a sequence, as Unicode recommends); valid text comes
// back unchanged.
inline std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    size_t bad = 0;
    const size_t length = Utf8SequenceAt(text, at, bad);
    if (length > 0) {
      out.append(text.substr(at, length));
      at += length;
    } else {
      out.append("\xEF\xBF\xBD");
      at += bad;
    }
  }
  return out;
}

// `text` without a leading byte-order mark.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark ? text.substr(kUtf8ByteOrderMark.size())
                                                                          : text;
}

#endif  // VELDERAN_CORE_UNIT_UTF8TEXT_VERSION_001_H_
