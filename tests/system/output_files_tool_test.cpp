// Every file the companion programs write, run as a user runs them, with
// something other than a plain file at the path: a link (its file replaced,
// the link kept), a FIFO (its reader given the bytes), a device (written in
// place and left a device), "-" (standard output) and /dev/fd/N (a
// descriptor the shell opened). Each must receive exactly the bytes that a
// plain file gets. Results.bin of velderan is tested the same way in
// tests/driver.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/TShellCommand.h"
#include "support/TTempDirectory.h"
#include "tournament/tournament_warriors.h"

namespace {

namespace fs = std::filesystem;
namespace tw = tournament_warriors;

const std::string kTournament = std::string("'") + VELDERAN_TOURNAMENT_TOOL + "' -q --seed 9 --max-rounds 4 --max-cycles 2000 ";
const std::string kSettings = std::string("'") + VELDERAN_SETTINGS_TOOL + "'";
const std::string kHill = std::string("'") + VELDERAN_HILL_TOOL + "'";

struct Twriter {
  const char* Label;
  std::string Command;  // FILE stands for the output path
};

// The row's label in test names and failure messages.
void PrintTo(const Twriter& writer, std::ostream* out) { *out << writer.Label; }

std::string WithFile(std::string command, const std::string& file) {
  command.replace(command.find("FILE"), 4, file);
  return command;
}

class OutputFiles : public testing::TestWithParam<Twriter> {
 protected:
  void SetUp() override {
    tw::WriteAll(Folder.Path() / "w", tw::AllSix());
    Shell(kHill + " init h.db --size 2 --max-rounds 4 --max-cycles 2000 --seed 5 && " + kHill +
          " challenge h.db w/imp.load w/dwarf.load >/dev/null");
    const TShellResult plain = Shell(WithFile(GetParam().Command, "plain.out"));
    ASSERT_EQ(plain.Status, 0) << plain.Output;
    Expected = Folder.Read("plain.out");
    ASSERT_FALSE(Expected.empty());
  }
  TShellResult Shell(const std::string& command) const { return RunShellCommand(Folder.Path(), command); }
  bool IsLink(const std::string& name) const { return fs::is_symlink(Folder.Path() / name); }

  TTempDirectory Folder;
  std::string Expected;
};

TEST_P(OutputFiles, ALinkKeepsItsPlaceAndItsFileIsReplaced) {
  Shell("mkdir d && echo old >d/real && ln -s d/real link");
  const TShellResult run = Shell(WithFile(GetParam().Command, "link"));
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_TRUE(IsLink("link"));
  EXPECT_EQ(Folder.Read("d/real"), Expected);
}

TEST_P(OutputFiles, AFifoIsWrittenInPlace) {
  const TShellResult run =
      Shell("mkfifo fifo && { cat fifo >got & } && " + WithFile(GetParam().Command, "fifo") + " && wait");
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Folder.Path() / "fifo")));
  EXPECT_EQ(Folder.Read("got"), Expected);
}

TEST_P(OutputFiles, ADeviceIsWrittenInPlace) {
  // A device node of the test's own where it may make one, /dev/null itself
  // through a link where not.
  if (Shell("mknod devnull c 1 3").Status != 0) Shell("ln -s /dev/null devnull");
  const TShellResult run = Shell(WithFile(GetParam().Command, "devnull"));
  EXPECT_EQ(run.Status, 0) << run.Output;
  EXPECT_TRUE(fs::is_character_file(Folder.Path() / "devnull"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_P(OutputFiles, DashIsStandardOutputAndDevFdADescriptor) {
  const TShellResult dash = Shell(WithFile(GetParam().Command, "-") + " >stdout.out");
  EXPECT_EQ(dash.Status, 0) << dash.Output;
  const std::string out = Folder.Read("stdout.out");
  // After anything else the program prints there.
  ASSERT_GE(out.size(), Expected.size());
  EXPECT_EQ(out.substr(out.size() - Expected.size()), Expected);
  EXPECT_FALSE(fs::exists(Folder.Path() / "-"));

  const TShellResult fd = Shell("echo kept >fd.out && " + WithFile(GetParam().Command, "/dev/fd/3") + " 3>>fd.out");
  EXPECT_EQ(fd.Status, 0) << fd.Output;
  EXPECT_EQ(Folder.Read("fd.out"), "kept\n" + Expected);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, OutputFiles,
    testing::Values(Twriter{"tournament_output", kTournament + "--format json -o FILE w/imp.load w/dwarf.load"},
                    Twriter{"tournament_pairings", kTournament + "--pairings FILE w/imp.load w/dwarf.load"},
                    Twriter{"tournament_report", kTournament + "--report FILE w/imp.load w/dwarf.load"},
                    Twriter{"settings_output", kSettings + " --allow-missing -o FILE Imp=w/imp.load Dwarf=w/dwarf.load"},
                    Twriter{"hill_standings_report", kHill + " standings h.db --report FILE"}),
    [](const testing::TestParamInfo<Twriter>& row) { return std::string(row.param.Label); });

}  // namespace
