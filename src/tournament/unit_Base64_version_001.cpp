/*
 * Encoding packs three bytes into a 24-bit number and writes it as four 6-bit digits; decoding
 * reverses this group by group and refuses text that breaks the form.
 */
#include "tournament/unit_Base64_version_001.h"

std::string EncodeBase64(const std::vector<uint8_t>& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Bytes past the end count as zero bits, and their digits become '='. The single byte 0x4D
    // gives n = 0x4D0000, digits 19 and 16, so "TQ==".
    const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                       (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    text += kAlphabet[n >> 18 & 63];
    text += kAlphabet[n >> 12 & 63];
    text += i + 1 < bytes.size() ? kAlphabet[n >> 6 & 63] : '=';
    text += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return text;
}

bool DecodeBase64(const std::string& text, std::vector<uint8_t>& bytes) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const int padding = (text[i + 3] == '=') + (text[i + 2] == '=');
    // Padding may stand only in the last group, so two encoded texts joined together are refused
    // if the first is padded.
    if (padding > 0 && !last) return false;
    if (text[i + 2] == '=' && text[i + 3] != '=') return false;
    uint32_t n = 0;
    for (int k = 0; k < 4; ++k) {
      // Padding places count as 0; an '=' anywhere else reaches value, which gives -1 and ends the
      // decoding.
      const int v = k >= 4 - padding ? 0 : value(text[i + static_cast<size_t>(k)]);
      if (v < 0) return false;
      n = n << 6 | static_cast<uint32_t>(v);
    }
    bytes.push_back(static_cast<uint8_t>(n >> 16));
    // One '=' drops the last byte and two drop the last two: "TQ==" yields just 0x4D.
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(n >> 8));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(n));
  }
  return true;
}
