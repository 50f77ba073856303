/*
 * Checks the 64-bit FNV-1a hash: texts against known values, and AddLittleEndian against the same
 * bytes added one at a time.
 */
#include "tournament/unit_Fnv1a_version_001.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The published 64-bit FNV-1a values of a few texts.
TEST(Fnv1a, GivesThePublishedHashes) {
  const struct {
    const char* Text;
    uint64_t Hash;
  } rows[] = {{"", 0xcbf29ce484222325ULL}, {"a", 0xaf63dc4c8601ec8cULL}, {"foobar", 0x85944171f73967e8ULL}};
  for (const auto& row : rows) {
    Tfnv1a hash;
    hash.Add(row.Text);
    EXPECT_EQ(hash.Value, row.Hash) << row.Text;
  }
}

TEST(Fnv1a, LittleEndianValuesAreTheirBytesLowestFirst) {
  Tfnv1a bytes, value;
  for (uint8_t byte : {0x34, 0x12, 0x00}) bytes.Add(byte);
  // The count of 3 takes in a zero third byte as well: 0x1234 goes in as 0x34, 0x12, 0x00.
  value.AddLittleEndian(0x1234, 3);
  EXPECT_EQ(value.Value, bytes.Value);
  Tfnv1a text;
  text.Add("foo");
  Tfnv1a parts;
  parts.Add('f');
  parts.AddLittleEndian('o' | 'o' << 8, 2);
  EXPECT_EQ(parts.Value, text.Value);
}

}  // namespace
