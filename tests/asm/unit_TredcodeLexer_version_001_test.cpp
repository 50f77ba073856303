/*
 * Checks on a single line how text is split into tokens and joined again.
 */
#include "asm/unit_TredcodeLexer_version_001.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TredcodeLexer, TokensAndTheirSpacing) {
  const TredcodeTokens tokens = TredcodeLexer::Tokenize("lbl: mov.i  #a_1,<=7z&&x\t;");
  std::string joined;
  for (const TredcodeToken& token : tokens) joined += "[" + token.Text + "]";
  EXPECT_EQ(joined, "[lbl][:][mov][.][i][#][a_1][,][<=][7][z][&&][x][;]");
  EXPECT_TRUE(tokens[0].IsIdentifier());
  EXPECT_EQ(tokens[9].Kind, TredcodeTokenKind::Number);
  EXPECT_TRUE(tokens[2].SpaceBefore);
  EXPECT_FALSE(tokens[10].SpaceBefore);
  // Joining keeps where space stood, not how much: the double space and the tab each return as one
  // space.
  EXPECT_EQ(TredcodeLexer::Join(tokens), "lbl: mov.i #a_1,<=7z&&x ;");
}

}  // namespace
