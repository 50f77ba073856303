/*
 * Tests the helpers that read and write integers, strings and warrior entries on streams. An
 * integer is four bytes, lowest first; a string is such an integer as its length, then the text;
 * an entry is a name string followed by a path string. A failed integer or string read returns
 * false and leaves its target unchanged.
 */
#include "driver/unit_StreamHelpers_version_001.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(StreamHelpers, IntegersAreLittleEndian) {
  std::ostringstream out;
  ASSERT_TRUE(WriteIntegerToStream(out, 0x04030201));
  ASSERT_TRUE(WriteIntegerToStream(out, -2));
  // -2 is 0xFFFFFFFE in two's complement, so its low byte FE comes first.
  EXPECT_EQ(out.str(), std::string("\x01\x02\x03\x04\xFE\xFF\xFF\xFF", 8));

  std::istringstream in(out.str());
  int32_t value = 0;
  ASSERT_TRUE(ReadIntegerFromStream(in, value));
  EXPECT_EQ(value, 0x04030201);
  ASSERT_TRUE(ReadIntegerFromStream(in, value));
  EXPECT_EQ(value, -2);
  EXPECT_FALSE(ReadIntegerFromStream(in, value));
  EXPECT_EQ(value, -2);
}

TEST(StreamHelpers, ShortIntegerFails) {
  std::istringstream in(std::string("\x01\x02\x03", 3));
  int32_t value = 7;
  EXPECT_FALSE(ReadIntegerFromStream(in, value));
  EXPECT_EQ(value, 7);
}

TEST(StreamHelpers, Strings) {
  struct Row {
    const char* Label;
    std::string Bytes;
    bool Ok;
    std::string Result;  // starting from "old"
  };
  // The literals are split after the length because "\x00abc" would read a, b and c as more hex
  // digits. The explicit sizes keep the zero bytes, which would otherwise end the string.
  const Row rows[] = {
      {"plain", std::string("\x03\x00\x00\x00" "abc", 7), true, "abc"},
      {"zero length keeps the old text", std::string("\x00\x00\x00\x00", 4), true, "old"},
      {"negative length keeps the old text", std::string("\xFF\xFF\xFF\xFF", 4), true, "old"},
      {"short text", std::string("\x05\x00\x00\x00" "ab", 6), false, "old"},
      {"huge length is refused without allocating it", std::string("\xFF\xFF\xFF\x7F" "ab", 6), false, "old"},
      {"short length", std::string("\x05\x00", 2), false, "old"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    std::istringstream in(row.Bytes);
    // Starting from known text tells "kept" apart from "emptied": a length of zero or less
    // succeeds without touching it.
    std::string text = "old";
    EXPECT_EQ(ReadStringFromStream(in, text), row.Ok);
    EXPECT_EQ(text, row.Result);
  }
}

TEST(StreamHelpers, WarriorEntryReadsPathOnlyAfterName) {
  std::ostringstream out;
  ASSERT_TRUE(WriteStringToStream(out, "imp"));
  ASSERT_TRUE(WriteStringToStream(out, "imp.load"));
  ASSERT_TRUE(WriteIntegerToStream(out, 0));  // name: keeps "imp"
  ASSERT_TRUE(WriteStringToStream(out, "b.load"));
  ASSERT_TRUE(WriteStringToStream(out, "cut"));
  std::istringstream in(out.str());
  std::string name, path;
  ASSERT_TRUE(ReadWarriorEntryFromStream(in, name, path));
  EXPECT_EQ(name, "imp");
  EXPECT_EQ(path, "imp.load");
  ASSERT_TRUE(ReadWarriorEntryFromStream(in, name, path));
  EXPECT_EQ(name, "imp");
  EXPECT_EQ(path, "b.load");
  // The name is stored before the path is read, so a false result can leave a new name beside the
  // path of the previous entry.
  EXPECT_FALSE(ReadWarriorEntryFromStream(in, name, path));  // ends inside the entry
  EXPECT_EQ(name, "cut");
}

}  // namespace
