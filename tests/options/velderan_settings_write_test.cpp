// velderan-settings replacing a Settings.bin whose write cannot complete: the
// built tool runs under a file size limit far below the new file's size, so
// that its write stops part of the way. Whether the write then fails (SIGXFSZ
// ignored) or the process is killed by SIGXFSZ, the old Settings.bin stays
// byte for byte and no temporary file is left beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/TShellCommand.h"

namespace {

namespace fs = std::filesystem;

class VelderanSettingsWrite : public testing::Test {
 protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("velderan_settings_write_" +
              std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
              std::to_string(getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Read(const std::string& name) const {
    std::ifstream stream(Folder / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Folder;
};

TEST_F(VelderanSettingsWrite, AWriteStoppedPartOfTheWayLeavesTheOldSettings) {
  // The load files are never there: only the writing is tried.
  const std::string tool = "'" VELDERAN_SETTINGS_TOOL "' -o Settings.bin --allow-missing";
  // About 20 KB of warrior entries, over any limit below (at most 4 KB).
  std::string entries;
  for (int i = 0; i < 20; ++i) entries += " W" + std::to_string(i) + std::string(1000, 'n') + "=w.load";
  struct Row {
    const char* Label;
    const char* Prefix;     // shell words before the limited run
    int Status;             // the shell's exit status: 128 + SIGXFSZ when killed
    const char* Message;    // expected in the output
  };
  const Row rows[] = {
      {"the write fails", "trap '' XFSZ;", 1, "velderan-settings: Cannot write file \"Settings.bin\". File too large"},
      {"killed by SIGXFSZ", "", 128 + 25, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    const TShellResult first = RunShellCommand(Folder, tool + " --max-rounds 7 Old=w.load");
    ASSERT_EQ(first.Status, 0) << first.Output;
    const std::string old = Read("Settings.bin");
    ASSERT_LT(old.size(), 512u);

    const TShellResult limited =
        RunShellCommand(Folder, std::string("(") + row.Prefix + " ulimit -f 4; exec " + tool + entries + ")");
    EXPECT_EQ(limited.Status, row.Status) << limited.Output;
    EXPECT_NE(limited.Output.find(row.Message), std::string::npos) << limited.Output;
    EXPECT_EQ(Read("Settings.bin"), old);
    EXPECT_EQ(Names(), std::vector<std::string>{"Settings.bin"});
  }
}

}  // namespace
