#include "core/unit_TBitSet_version_001.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TBitSet, WordBoundariesAndResizeClears) {
  TBitSet set;
  set.Resize(130);
  for (int32_t i : {0, 63, 64, 129}) {
    EXPECT_FALSE(set.Test(i));
    EXPECT_TRUE(set.SetIfClear(i));
    EXPECT_FALSE(set.SetIfClear(i));
    EXPECT_TRUE(set.Test(i));
  }
  EXPECT_EQ(set.Count(), 4);
  set.Clear(63);
  EXPECT_FALSE(set.Test(63));
  EXPECT_TRUE(set.Test(64));

  set.Resize(64);  // drops 64 and 129
  set.Resize(130);  // gained bits come back clear
  EXPECT_FALSE(set.Test(64));
  EXPECT_FALSE(set.Test(129));
  EXPECT_TRUE(set.Test(0));
  EXPECT_EQ(set.Count(), 1);
  set.ClearAll();
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.Size(), 130);
}

// The static forms work on the words of WordData() as the set's own
// operations do, and a count over words skips none of the set bits.
TEST(TBitSet, StaticFormsActOnTheSetsWords) {
  TBitSet set;
  set.Resize(200);
  uint64_t* words = set.WordData();
  for (uint32_t i : {1u, 64u, 127u, 199u}) {
    EXPECT_TRUE(TBitSet::SetIfClear(words, i));
    EXPECT_TRUE(set.Test(static_cast<int32_t>(i)));
  }
  EXPECT_FALSE(TBitSet::SetIfClear(words, 64));
  TBitSet::Clear(words, 127);
  EXPECT_FALSE(set.Test(127));
  TBitSet::Set(words, 0);
  EXPECT_TRUE(TBitSet::Test(words, 0));
  EXPECT_EQ(TBitSet::Count(words, 4), 4);  // 0, 1, 64, 199
  EXPECT_EQ(TBitSet::Count(words, 1), 2);  // the first word: 0 and 1
  EXPECT_EQ(TBitSet::Count(words, 0), 0);
  EXPECT_EQ(set.Count(), 4);

  set.Resize(65);  // bits past the new size are dropped, even within a word
  EXPECT_EQ(set.Count(), 3);
  set.Resize(-5);
  EXPECT_EQ(set.Size(), 0);
  EXPECT_EQ(set.Count(), 0);
}

}  // namespace
