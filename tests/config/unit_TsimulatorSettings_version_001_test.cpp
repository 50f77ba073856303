/*
 * Pins the byte layout of the settings block by saving and loading it through string streams.
 * Saving writes one byte, eight 32-bit integers with the lowest byte first, then two more bytes: 1
 * + 8 * 4 + 2 = 35. Loading takes the fields in the same order straight into the object, so a
 * block that ends early returns false yet leaves the fields before the cut changed.
 */
#include "config/unit_TsimulatorSettings_version_001.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The 35 bytes of a fresh settings object, typed in by hand.
const std::string kDefaultBlock(
    "\x01"
    "\x40\x1F\x00\x00"
    "\xF4\x01\x00\x00"
    "\x64\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x40\x1F\x00\x00"
    "\x80\x38\x01\x00"
    "\x64\x00\x00\x00"
    "\x64\x00\x00\x00"
    "\x00"
    "\x01",
    35);

TEST(TsimulatorSettings, FreshObjectSavesTheDefaultBlock) {
  TsimulatorSettings settings;
  std::ostringstream out;
  ASSERT_TRUE(settings.SaveToStream(out));
  EXPECT_EQ(out.str(), kDefaultBlock);
}

TEST(TsimulatorSettings, LoadOfTheDefaultBlockStopsAtOffset35) {
  TsimulatorSettings settings;
  // The extra text shows that loading consumes exactly the block and leaves what follows for the
  // next reader.
  std::istringstream in(kDefaultBlock + "tail");
  ASSERT_TRUE(settings.LoadFromStream(in));
  EXPECT_EQ(in.tellg(), 35);
  std::ostringstream out;
  ASSERT_TRUE(settings.SaveToStream(out));
  EXPECT_EQ(out.str(), kDefaultBlock);
}

TEST(TsimulatorSettings, RoundTripKeepsEveryField) {
  TsimulatorSettings written;
  written.PSpaceEnabled = 0;
  written.CoreSize = 4000;
  written.PSpaceSize = 1000;  // not derived from CoreSize
  written.MaxWarriorSize = -7;
  written.MaxWarriors = 0x04030201;
  written.MaxProcesses = INT32_MIN;
  written.MaxCycles = INT32_MAX;
  written.MaxRounds = 3;
  written.MinDistance = 17;
  // Neither byte is checked or corrected on the way through, and 255 must come back as 255, not as
  // -1.
  written.BattleType = 7;
  written.ScoringType = 255;
  std::stringstream stream;
  ASSERT_TRUE(written.SaveToStream(stream));
  // MaxWarriors follows one byte and three integers, so it starts at 1 + 3 * 4 = 13. Its four
  // different bytes would reveal a swapped order.
  EXPECT_EQ(stream.str().substr(13, 4), std::string("\x01\x02\x03\x04", 4));

  TsimulatorSettings read;
  ASSERT_TRUE(read.LoadFromStream(stream));
  EXPECT_EQ(read.PSpaceEnabled, 0);
  EXPECT_EQ(read.CoreSize, 4000);
  EXPECT_EQ(read.PSpaceSize, 1000);
  EXPECT_EQ(read.MaxWarriorSize, -7);
  EXPECT_EQ(read.MaxWarriors, 0x04030201);
  EXPECT_EQ(read.MaxProcesses, INT32_MIN);
  EXPECT_EQ(read.MaxCycles, INT32_MAX);
  EXPECT_EQ(read.MaxRounds, 3);
  EXPECT_EQ(read.MinDistance, 17);
  EXPECT_EQ(read.BattleType, 7);
  EXPECT_EQ(read.ScoringType, 255);
}

TEST(TsimulatorSettings, TruncatedBlockKeepsTheFieldsAfterTheCut) {
  std::string block = kDefaultBlock;
  // 8000 is 0x1F40 with its low byte at offset 1. The result, 7952, differs from the default, so
  // finding it proves that the field was loaded.
  block[1] = 0x10;                     // CoreSize 8000 -> 0x1F10
  block[33] = 1;                       // BattleType multi
  {
    TsimulatorSettings settings;
    // Offsets 0 to 33 remain: BattleType at 33 still arrives, ScoringType at 34 does not.
    std::istringstream in(block.substr(0, 34));
    EXPECT_FALSE(settings.LoadFromStream(in));
    EXPECT_EQ(settings.CoreSize, 0x1F10);
    EXPECT_EQ(settings.BattleType, 1);
    EXPECT_EQ(settings.ScoringType, 1);  // default kept
  }
  {
    TsimulatorSettings settings;
    std::istringstream in(block.substr(0, 7));  // ends inside PSpaceSize
    EXPECT_FALSE(settings.LoadFromStream(in));
    EXPECT_EQ(settings.CoreSize, 0x1F10);
    EXPECT_EQ(settings.MaxWarriorSize, 100);
    EXPECT_EQ(settings.MaxCycles, 80000);
  }
  {
    TsimulatorSettings settings;
    std::istringstream in("");
    EXPECT_FALSE(settings.LoadFromStream(in));
    EXPECT_EQ(settings.PSpaceEnabled, 1);
    EXPECT_EQ(settings.CoreSize, 8000);
  }
}

}  // namespace
