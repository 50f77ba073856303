// One test per row of docs/bad-input.md: each kind of bad
// input, run through the whole program in a temporary directory, ends in
// exactly the output and exit status that the table promises, and never in a
// damaged Results.bin. Most rows run the program in-process (VelderanMain);
// the damaged cell, which no load file can give, is planted through the
// driver's test hook and also checked at the battle-system level.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/unit_TsimulatorBattle_version_001.h"
#include "driver/driver_output.h"
#include "driver/unit_TConsoleDriver_version_001.h"
#include "support/TBattleInputBuilder.h"
#include "support/TFileSizeLimit.h"
#include "support/TTempDirectory.h"
#include "system/unit_TRandomSource_version_001.h"
#include "system/unit_TSimulatorBattleSystem_version_001.h"

namespace {

namespace fs = std::filesystem;
using B = TBattleInputBuilder;

const char* const kHeader = ";redcode\n;name test\n;author Velderan team\n";
const std::string kLooper = std::string(kHeader) + "START   JMP.A   $0, #0\n";

int32_t IntegerAt(const std::string& bytes, size_t offset) {
  if (offset + 4 > bytes.size()) return INT32_MIN;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                              (uint32_t{b[3]} << 24));
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A complete Results.bin of n warriors: 8 + 76n bytes, both counts n.
::testing::AssertionResult IsCompleteResults(const std::string& results, int32_t n) {
  if (results.size() != 8 + 76 * static_cast<size_t>(n))
    return ::testing::AssertionFailure() << "Results.bin holds " << results.size() << " bytes";
  if (IntegerAt(results, 0) != n || IntegerAt(results, 4 + 8 * static_cast<size_t>(n)) != n)
    return ::testing::AssertionFailure() << "wrong warrior counts in Results.bin";
  return ::testing::AssertionSuccess();
}

class DriverBadInput : public ::testing::Test {
 protected:
  DriverBadInput() {
    Settings.MaxRounds = 2;
    Settings.MaxCycles = 50;
  }

  // Writes a load file and lists it in the battle.
  void Warrior(const std::string& name, const std::string& file, const std::string& text) {
    Dir.Write(file, text);
    Entries += B::Entry(name, file);
    ++Count;
  }
  std::string SettingsFile() const { return B::Block(Settings) + B::Integer(Count) + Entries; }

  // Runs the program in the directory; Settings.bin must be written before.
  int Run(const TDriverOptions& extra = {}) {
    RandomSeed(7);
    Out.str("");
    std::istringstream in("\n");
    TDriverOptions options = extra;
    options.Directory = Dir.Path();
    options.SeedFromClock = false;
    return VelderanMain(Out, in, options);
  }
  std::string Path(const std::string& name) const { return (Dir.Path() / name).string(); }

  TTempDirectory Dir;
  TsimulatorSettings Settings;
  std::string Entries;
  int32_t Count = 0;
  std::ostringstream Out;
};

// Settings.bin missing, truncated or longer than its entries. Without a
// battle the earlier Results.bin stays as it was; a complete one replaces it.
TEST_F(DriverBadInput, SettingsFileMissingTruncatedOrOversized) {
  Dir.Write("imp.load", kLooper);
  const std::string block = B::Block(Settings);
  const std::string imp = B::Entry("Imp", "imp.load");
  struct Row {
    const char* Label;
    bool Write;
    std::string Bytes;
    int Status;
    std::string Tail;
    int32_t Warriors;  // of a complete Results.bin; -1: the earlier one kept
  };
  const Row rows[] = {
      {"missing", false, "", 1, " settings.bin not found !\npress enter to exit\n", -1},
      {"empty", true, "", 1, std::string("Loading simulator settings...\n") + kNoBattleTail, -1},
      {"inside the settings block", true, block.substr(0, 34), 1,
       std::string("Loading simulator settings...\n") + kNoBattleTail, -1},
      {"inside the warrior count", true, block + std::string("\x01\x00", 2), 1,
       std::string("ScoringType: 1 (wins plus ties)\n") + kNoBattleTail, -1},
      {"inside the second entry", true, block + B::Integer(2) + imp + B::Text("Imp2") + B::Integer(8) + "imp",
       0, "program finished\n", 1},
      {"bytes after the last entry", true, block + B::Integer(1) + imp + std::string(100, '\xff'), 0,
       "program finished\n", 1},
      {"warrior count past the file", true, block + B::Integer(INT32_MAX) + imp, 0, "program finished\n", 1},
      {"name length past the file", true, block + B::Integer(2) + imp + B::Integer(INT32_MAX) + "x", 0,
       "program finished\n", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    std::error_code ec;
    fs::remove(Dir.Path() / "Settings.bin", ec);
    Dir.Write("Results.bin", "earlier results");
    if (row.Write) Dir.Write("Settings.bin", row.Bytes);
    EXPECT_EQ(Run(), row.Status);
    EXPECT_TRUE(EndsWith(Out.str(), row.Tail)) << Out.str();
    const std::string results = Dir.Read("Results.bin");
    if (row.Warriors == -1)
      EXPECT_EQ(results, "earlier results");
    else
      EXPECT_TRUE(IsCompleteResults(results, row.Warriors));
  }
}

// Each setting outside its accepted range is refused after the settings are
// printed, before any warrior is read.
TEST_F(DriverBadInput, EachRefusedSetting) {
  struct Row {
    const char* Label;
    void (*Damage)(TsimulatorSettings&);
    const char* Line;
  };
  const Row rows[] = {
      {"CoreSize low", [](TsimulatorSettings& s) { s.CoreSize = 1; },
       "CoreSize 1 is outside the accepted range 2 .. 16384"},
      {"CoreSize high", [](TsimulatorSettings& s) { s.CoreSize = 16385; },
       "CoreSize 16385 is outside the accepted range 2 .. 16384"},
      {"PSpaceSize low", [](TsimulatorSettings& s) { s.PSpaceSize = -1; },
       "PSpaceSize -1 is outside the accepted range 1 .. 1048576"},
      {"PSpaceSize high", [](TsimulatorSettings& s) { s.PSpaceSize = 1048577; },
       "PSpaceSize 1048577 is outside the accepted range 1 .. 1048576"},
      {"MaxWarriorSize low", [](TsimulatorSettings& s) { s.MaxWarriorSize = 0; },
       "MaxWarriorSize 0 is outside the accepted range 1 .. 1073741824"},
      {"MaxWarriorSize high", [](TsimulatorSettings& s) { s.MaxWarriorSize = 1073741825; },
       "MaxWarriorSize 1073741825 is outside the accepted range 1 .. 1073741824"},
      {"MaxWarriors high", [](TsimulatorSettings& s) { s.MaxWarriors = 1048577; },
       "MaxWarriors 1048577 is outside the accepted range -2147483648 .. 1048576"},
      {"MaxProcesses high", [](TsimulatorSettings& s) { s.MaxProcesses = 16777217; },
       "MaxProcesses 16777217 is outside the accepted range -2147483648 .. 16777216"},
  };
  Warrior("Imp", "imp.load", kLooper);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    TsimulatorSettings settings;
    row.Damage(settings);
    Dir.Write("Settings.bin", B::Block(settings) + B::Integer(Count) + Entries);
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(
        EndsWith(Out.str(), std::string("ScoringType: 1 (wins plus ties)\nException: ") + row.Line + "\n"))
        << Out.str();
    EXPECT_EQ(Dir.Read("Results.bin"), "<missing>");
  }
}

// A battle whose warriors would pass the memory limit together is refused
// once the count is read, before any warrior is loaded.
TEST_F(DriverBadInput, BattleOverTheMemoryLimitIsRefusedBeforeAnyWarriorIsLoaded) {
  Settings.MaxProcesses = 16777216;  // 32 MiB of process queue a warrior
  Dir.Write("imp.load", kLooper);
  for (int i = 0; i < 200; ++i) {
    Entries += B::Entry("Imp" + std::to_string(i), "imp.load");
    ++Count;
  }
  Dir.Write("Settings.bin", SettingsFile());
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(EndsWith(Out.str(), "WarriorCount: 200\nException: 200 warriors would take the battle past the memory "
                                  "limit of 4096 MiB for all warriors (127 fit with these settings)\n"))
      << Out.str().substr(Out.str().size() > 600 ? Out.str().size() - 600 : 0);
  EXPECT_EQ(Out.str().find("Loading warrior:"), std::string::npos);
  EXPECT_EQ(Dir.Read("Results.bin"), "<missing>");
}

// A load file that is missing, a directory or a FIFO ends the run after
// its warrior's three lines, naming the full path and the reason.
TEST_F(DriverBadInput, LoadFileMissingADirectoryOrAFifo) {
  struct Row {
    const char* Label;
    const char* File;
    const char* Reason;
  };
  for (const Row& row : {Row{"missing", "ghost.load", "No such file or directory"},
                         Row{"directory", "sub", "Is a directory"},
                         Row{"fifo", "pipe", "Not a regular file"}}) {
    SCOPED_TRACE(row.Label);
    fs::create_directory(Dir.Path() / "sub");
    if (!fs::exists(Dir.Path() / "pipe")) {
      ASSERT_EQ(mkfifo((Dir.Path() / "pipe").c_str(), 0600), 0);
    }
    Dir.Write("Settings.bin", B::Block(Settings) + B::Integer(1) + B::Entry("Ghost", row.File));
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(EndsWith(Out.str(), std::string("Warrior[0].Filename: ") + row.File +
                                        "\nEFOpenError: Cannot open file \"" + Path(row.File) + "\". " +
                                        row.Reason + "\n"))
        << Out.str();
    EXPECT_EQ(Dir.Read("Results.bin"), "<missing>");
  }
}

// Each of the parser's seven errors ends the run with its message alone,
// before the battle system starts.
TEST_F(DriverBadInput, EachParserError) {
  struct Row {
    const char* Line;
    const char* Message;
  };
  const Row rows[] = {
      {"        ORG     START", "Failed to find instruction"},
      {"", "Failed to find instruction"},
      {"START   MOV     0, 1", "Failed to find modifier"},
      {"START   JMP.B   $-1", "Failed to find comma"},
      {"START   MOV.I   0, $1", "Failed to find addressing A"},
      {"START   MOV.I   $0, 1", "Failed to find addressing B"},
      {"START   JMP.B   $loop, $0", "Failed to read value A"},
      {"START   MOV.I   $0, $1 ; imp", "Failed to read value B"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Message);
    Dir.Write("w.load",
              std::string(kHeader) + "        SPL.B   $0, #0\n" + row.Line + "\n        DAT.F   #0, #0\n");
    Dir.Write("Settings.bin", B::Block(Settings) + B::Integer(1) + B::Entry("W", "w.load"));
    EXPECT_EQ(Run(), 1);
    EXPECT_TRUE(
        EndsWith(Out.str(), std::string("Warrior[0].Filename: w.load\nException: ") + row.Message + "\n"))
        << Out.str();
    EXPECT_EQ(Out.str().find("Starting battle system"), std::string::npos);
    EXPECT_EQ(Dir.Read("Results.bin"), "<missing>");
  }
}

// A warrior with no instruction line (an empty file, or comments only) loads
// with no code; its process starts on the empty cells of its own block and
// dies in the first cycle, so the other warrior wins every round.
TEST_F(DriverBadInput, EmptyWarriorFightsAndLoses) {
  for (const std::string& text : {std::string(), std::string(kHeader)}) {
    SCOPED_TRACE(text.empty() ? "empty file" : "comments only");
    Entries.clear();
    Count = 0;
    Warrior("Empty", "empty.load", text);
    Warrior("Imp", "imp.load", kLooper);
    Dir.Write("Settings.bin", SettingsFile());
    EXPECT_EQ(Run(), 0);
    const std::string results = Dir.Read("Results.bin");
    ASSERT_TRUE(IsCompleteResults(results, 2));
    EXPECT_EQ(IntegerAt(results, 4), 0);  // Empty's score
    EXPECT_EQ(IntegerAt(results, 12), 3 * Settings.MaxRounds);
    EXPECT_NE(Out.str().find("Warrior: Empty Score: 0 Detailed Score: 0\n"), std::string::npos) << Out.str();
  }
}

// A damaged cell (modes byte 64 or more) stops the battle with the
// executor's error; no results are printed and Results.bin is not touched.
TEST_F(DriverBadInput, DamagedCellAtRunTime) {
  Warrior("Imp", "imp.load", kLooper);
  Warrior("Imp2", "imp2.load", kLooper);
  Dir.Write("Settings.bin", SettingsFile());
  Dir.Write("Results.bin", "earlier results");
  TDriverOptions options;
  options.TEST_BeforeBattlePosted = [](TSimulatorBattle& battle) {
    battle.Warriors[1]->Instructions[0].Modes |= 64;
  };
  EXPECT_EQ(Run(options), 1);
  EXPECT_TRUE(EndsWith(
      Out.str(), "Starting battle system... \nException: Invalid addressing detected in core executor !\n"))
      << Out.str();
  EXPECT_EQ(Dir.Read("Results.bin"), "earlier results");
}

// Results.bin that cannot be created ends the run after the simple results.
TEST_F(DriverBadInput, ResultsFileCannotBeCreated) {
  Warrior("Imp", "imp.load", kLooper);
  Dir.Write("Settings.bin", SettingsFile());
  fs::create_directory(Dir.Path() / "Results.bin");
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(EndsWith(Out.str(), "Saving battle scores to Results.bin\nEFOpenError: Cannot create file \"" +
                                      Path("Results.bin") + "\". Is a directory\n"))
      << Out.str();
}

// Results.bin on a full disk: both writers report the failure, the run
// finishes, and the status says the results are incomplete.
TEST_F(DriverBadInput, ResultsFileCannotBeWrittenWhole) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Warrior("Imp", "imp.load", kLooper);
  Dir.Write("Settings.bin", SettingsFile());
  fs::create_symlink("/dev/full", Dir.Path() / "Results.bin");
  EXPECT_EQ(Run(), 1);
  const std::string out = Out.str();
  EXPECT_NE(out.find("\nSaveBattleSimpleResultsToStream failed.\n"), std::string::npos) << out;
  EXPECT_TRUE(EndsWith(out, "\nSaveBattleDetailedResultsToStream failed.\nprogram finished\n")) << out;
}

// Results.bin that the disk cannot take whole (the file size limit reached
// inside the simple block, inside the detailed block, or at its first byte):
// the old file stays byte for byte, nothing is left beside it, and the
// failure lines and status say the results were not saved.
TEST_F(DriverBadInput, ResultsFileOnAFullDiskLeavesTheOldOne) {
  Warrior("Imp", "imp.load", kLooper);
  Warrior("Imp2", "imp2.load", kLooper);
  Dir.Write("Settings.bin", SettingsFile());
  struct Row {
    const char* Label;
    rlim_t Limit;
    bool SimpleSaved;
  };
  const Row rows[] = {{"at the first byte", 0, false}, {"inside the simple block", 10, false},
                      {"inside the detailed block", 40, true}};  // the simple block is 20 bytes
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    Dir.Write("Results.bin", "earlier results");
    int status = 0;
    {
      TFileSizeLimit limit(row.Limit);
      status = Run();
    }
    EXPECT_EQ(status, 1);
    const std::string out = Out.str();
    EXPECT_NE(out.find(row.SimpleSaved ? "\nSaveBattleSimpleResultsToStream successfull.\n"
                                       : "\nSaveBattleSimpleResultsToStream failed.\n"),
              std::string::npos)
        << out;
    EXPECT_TRUE(EndsWith(out, "\nSaveBattleDetailedResultsToStream failed.\nprogram finished\n")) << out;
    EXPECT_EQ(Dir.Read("Results.bin"), "earlier results");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Dir.Path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names.size(), 4u);  // Settings.bin, two load files, Results.bin
  }
  Run();
  EXPECT_TRUE(IsCompleteResults(Dir.Read("Results.bin"), 2));
}

// Results.bin as a link, a FIFO or a device is written as what it is: the
// link's file replaced (the link kept), the FIFO's reader given the bytes,
// the device written in place.
TEST_F(DriverBadInput, ResultsFileThroughALinkAFifoOrADevice) {
  Warrior("Imp", "imp.load", kLooper);
  Dir.Write("Settings.bin", SettingsFile());
  fs::create_directory(Dir.Path() / "kept");
  Dir.Write("kept/results", "old");
  fs::create_symlink("kept/results", Dir.Path() / "Results.bin");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fs::is_symlink(Dir.Path() / "Results.bin"));
  EXPECT_TRUE(IsCompleteResults(Dir.Read("kept/results"), 1));

  fs::remove(Dir.Path() / "Results.bin");
  fs::create_symlink("/dev/null", Dir.Path() / "Results.bin");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(fs::is_symlink(Dir.Path() / "Results.bin"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  fs::remove(Dir.Path() / "Results.bin");
  ASSERT_EQ(mkfifo(Path("Results.bin").c_str(), 0600), 0);
  const pid_t reader = fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    // Copies the FIFO to a file and ends.
    const int in = open(Path("Results.bin").c_str(), O_RDONLY);
    const int out = open(Path("kept/from-fifo").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char buffer[4096];
    ssize_t n;
    while (in >= 0 && out >= 0 && (n = read(in, buffer, sizeof buffer)) > 0)
      if (write(out, buffer, static_cast<size_t>(n)) != n) _exit(2);
    _exit(in >= 0 && out >= 0 ? 0 : 1);
  }
  EXPECT_EQ(Run(), 0);
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Dir.Path() / "Results.bin")));
  EXPECT_TRUE(IsCompleteResults(Dir.Read("kept/from-fifo"), 1));
}

// The battle system hands a battle that met a damaged cell back marked
// failed, with the executor's message, instead of scoring it.
TEST(BattleSystemBadInput, DamagedCellComesBackFailed) {
  TsimulatorSettings settings;
  settings.CoreSize = 64;
  settings.MaxWarriorSize = 8;
  settings.MaxRounds = 3;
  settings.MaxCycles = 20;
  TSimulatorBattleSystem battleSystem(settings);
  TSimulatorBattle* battle = nullptr;
  ASSERT_TRUE(battleSystem.FreeBattles->Take(battle, 1000));
  battle->Clear();
  for (int i = 0; i < 2; ++i) {
    TSimulatorWarrior* warrior = battle->AddWarrior(settings);
    warrior->Name = i == 0 ? "W0" : "W1";
    // MOV.I $0, $1; warrior 1's modes byte has bit 6 set.
    Tinstruction cell{0, 1, ModesByte(TAddressingMode::Dollar, TAddressingMode::Dollar),
                      OpByte(TOpcode::MOV, TModifier::I)};
    if (i == 1) cell.Modes |= 64;
    warrior->Instructions = {cell};
  }
  ASSERT_TRUE(battleSystem.PendingBattles->Put(battle, 1000));
  battleSystem.Start();
  TSimulatorBattle* finished = nullptr;
  for (int tries = 0; tries < 30 && !battleSystem.FinishedBattles->Take(finished, 1000); ++tries) {
  }
  ASSERT_EQ(finished, battle);
  EXPECT_TRUE(finished->Failed);
  EXPECT_EQ(finished->FailureMessage, "Invalid addressing detected in core executor !");
}

// Files the user may not read. Root reads everything, so as root the run
// happens in a child process that has become the unprivileged user nobody.
class BadInputUnreadable : public ::testing::Test {
 protected:
  // Runs the program in the directory with the named file made unreadable;
  // false when the test cannot drop privileges here.
  bool RunWithUnreadable(const std::string& file) {
    fs::permissions(Dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    for (const fs::directory_entry& entry : fs::directory_iterator(Dir.Path()))
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);
    fs::permissions(Dir.Path() / file, fs::perms::none);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
      std::ostringstream out;
      std::istringstream in;
      TDriverOptions options;
      options.Directory = Dir.Path();
      options.SeedFromClock = false;
      const int status = VelderanMain(out, in, options);
      const std::string text = out.str();
      size_t written = 0;
      while (written < text.size()) {
        const ssize_t n = write(pipeEnds[1], text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
      }
      _exit(status);
    }
    close(pipeEnds[1]);
    Output.clear();
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) Output.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return Status != 77;
  }

  TTempDirectory Dir;
  std::string Output;
  int Status = -1;
};

TEST_F(BadInputUnreadable, SettingsFile) {
  Dir.Write("Settings.bin", B::Block(TsimulatorSettings()) + B::Integer(0));
  if (!RunWithUnreadable("Settings.bin")) GTEST_SKIP() << "cannot drop privileges here";
  EXPECT_EQ(Status, 1);
  EXPECT_TRUE(EndsWith(Output, "Loading simulator settings...\nEFOpenError: Cannot open file \"" +
                                   (Dir.Path() / "Settings.bin").string() + "\". Permission denied\n"))
      << Output;
}

TEST_F(BadInputUnreadable, LoadFile) {
  Dir.Write("w.load", kLooper);
  Dir.Write("Settings.bin", B::Block(TsimulatorSettings()) + B::Integer(1) + B::Entry("W", "w.load"));
  if (!RunWithUnreadable("w.load")) GTEST_SKIP() << "cannot drop privileges here";
  EXPECT_EQ(Status, 1);
  EXPECT_TRUE(EndsWith(Output, "Warrior[0].Filename: w.load\nEFOpenError: Cannot open file \"" +
                                   (Dir.Path() / "w.load").string() + "\". Permission denied\n"))
      << Output;
}

}  // namespace
