#include "system/unit_TspoolFile_version_001.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TTempDirectory.h"

namespace {

namespace fs = std::filesystem;

// TMPDIR set to a fresh folder for the guard's lifetime.
class TtemporaryFolder {
 public:
  TtemporaryFolder() {
    if (const char* old = std::getenv("TMPDIR")) Saved = old;
    setenv("TMPDIR", Folder.Path().c_str(), 1);
  }
  ~TtemporaryFolder() {
    if (Saved.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", Saved.c_str(), 1);
  }
  const fs::path& Path() const { return Folder.Path(); }

 private:
  TTempDirectory Folder;
  std::string Saved;
};

std::string ReadBack(TspoolFile& spool, std::vector<size_t>* pieces = nullptr) {
  std::string text;
  spool.Read([&](std::string_view piece) {
    if (pieces != nullptr) pieces->push_back(piece.size());
    text.append(piece);
  });
  return text;
}

TEST(SpoolFile, GivesBackWhatWasAppendedInPiecesOfAtMostOneMebibyte) {
  TtemporaryFolder folder;
  TspoolFile spool;
  // No name is left in the folder, not even while the file is open.
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  EXPECT_EQ(ReadBack(spool), "");
  std::string expected;
  for (int i = 0; i < 300000; ++i) {
    const std::string line = std::to_string(i) + (i % 7 == 0 ? std::string(1, '\0') : "") + ",row\n";
    spool.Append(line);
    expected += line;
  }
  spool.Append("");
  EXPECT_EQ(spool.Size(), static_cast<int64_t>(expected.size()));
  ASSERT_GT(expected.size(), size_t{2} << 20);
  std::vector<size_t> pieces;
  EXPECT_EQ(ReadBack(spool, &pieces), expected);
  for (const size_t piece : pieces) EXPECT_LE(piece, size_t{1} << 20);
  // Appends after a read come after what was read, and a second read sees all.
  spool.Append("last\n");
  EXPECT_EQ(ReadBack(spool), expected + "last\n");
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

}  // namespace
