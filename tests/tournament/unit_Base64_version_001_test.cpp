/*
 * Checks Base64 encoding and decoding against fixed pairs, malformed texts and a round trip of all
 * 256 byte values.
 */
#include "tournament/unit_Base64_version_001.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Base64, FollowsTheStandardAlphabetAndPadding) {
  // One, two and three bytes cover both padding lengths and none. The last row reaches + and /:
  // 0xfb 0xff starts with the six-bit values 62 and 63.
  const std::pair<std::vector<uint8_t>, std::string> rows[] = {
      {{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xfb, 0xff, 0x01, 0x80}, "+/8BgA=="}};
  for (const auto& [bytes, text] : rows) {
    EXPECT_EQ(EncodeBase64(bytes), text);
    std::vector<uint8_t> back;
    EXPECT_TRUE(DecodeBase64(text, back)) << text;
    EXPECT_EQ(back, bytes) << text;
  }
  std::vector<uint8_t> bytes;
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zm9"}) EXPECT_FALSE(DecodeBase64(bad, bytes)) << bad;
}

TEST(Base64, EveryByteValueComesBack) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<uint8_t>(i));
  const std::string text = EncodeBase64(bytes);
  // 256 bytes make 85 full groups of three and one byte over, so 86 groups of four characters, 344
  // in all.
  EXPECT_EQ(text.size(), 344u);
  std::vector<uint8_t> back;
  EXPECT_TRUE(DecodeBase64(text, back));
  EXPECT_EQ(back, bytes);
}

}  // namespace
