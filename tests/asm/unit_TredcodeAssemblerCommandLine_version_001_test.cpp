/*
 * Runs the assembler's command line inside the test process, with string streams for its input,
 * output and errors, and checks the exit code, the printed text and the load files left on disk.
 * Each test has its own scratch folder: sources are written there, a run is given their paths, and
 * results are read back from it. The output and error streams are shared by the runs of one test
 * but emptied before each, so the text of one run must be checked before the next one starts.
 */
#include "asm/unit_TredcodeAssemblerCommandLine_version_001.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "velderan_version.h"

namespace {

namespace fs = std::filesystem;

// Source and load text are a matching pair, compared byte for byte. The source names no author, so
// the load text shows the default one, and its ;assert line keeps the error stream empty.
constexpr const char kImp[] = ";name Imp\n;assert 1\nimp mov.i 0, 1\n";
constexpr const char kImpLoad[] = ";redcode\n;name Imp\n;author Anonymous\nSTART  MOV.I  $0, $1\n";

// Runs the program on a fresh scratch folder with the given input text.
class TredcodeAssemblerCommandLineTest : public testing::Test {
 protected:
  void SetUp() override {
    // Test name and process id keep tests that run at the same time out of each other's folders.
    Folder =
        fs::temp_directory_path() /
        ("velderan_asm_cli_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(getpid()));
    // Load files left over in a folder of the same name would spoil the checks that nothing was
    // written.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  int Run(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::istringstream in(input);
    Output.str("");
    Errors.str("");
    // A new object for each call keeps the options of one run from reaching the next; files in
    // Folder do carry over.
    TredcodeAssemblerCommandLine commandLine(in, Output, Errors);
    return commandLine.Run(arguments);
  }
  std::string Write(const std::string& name, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the path is handed out.
    std::ofstream(Folder / name, std::ios::binary) << text;
    return (Folder / name).string();
  }
  static std::string Read(const fs::path& path) {
    // A file that cannot be opened reads as "", so a comparison with the expected text fails
    // instead of throwing.
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }

  fs::path Folder;
  std::ostringstream Output;
  std::ostringstream Errors;
};

TEST_F(TredcodeAssemblerCommandLineTest, DashReadsStandardInputAndWritesStandardOutput) {
  EXPECT_EQ(Run({"-"}, kImp), TredcodeAssemblerCommandLine::kSuccess);
  EXPECT_EQ(Output.str(), kImpLoad);
  EXPECT_EQ(Errors.str(), "");
}

TEST_F(TredcodeAssemblerCommandLineTest, WritesBesideEachSourceOrIntoTheOutputFolder) {
  const std::string imp = Write("imp.red", kImp);
  const std::string dwarf = Write("dwarf.red", "add #4, 3\nmov 2, @2\njmp -2\ndat 0\n");
  EXPECT_EQ(Run({imp, dwarf}), TredcodeAssemblerCommandLine::kSuccess);
  EXPECT_EQ(Read(Folder / "imp.load"), kImpLoad);
  EXPECT_TRUE(fs::exists(Folder / "dwarf.load"));
  // Only dwarf.red lacks an ;assert line. The warning goes to the error stream but leaves the exit
  // code at success.
  EXPECT_EQ(Errors.str(), dwarf + ": warning: no ;assert line\n");

  fs::create_directories(Folder / "out");
  EXPECT_EQ(Run({"-o", (Folder / "out").string(), imp}), TredcodeAssemblerCommandLine::kSuccess);
  EXPECT_EQ(Read(Folder / "out" / "imp.load"), kImpLoad);
}

TEST_F(TredcodeAssemblerCommandLineTest, AFailingSourceFailsTheRunButNotTheOthers) {
  const std::string bad = Write("bad.red", ";assert 1\ndat 0\njmp nowhere\n");
  const std::string imp = Write("imp.red", kImp);
  EXPECT_EQ(Run({bad, imp}), TredcodeAssemblerCommandLine::kAssemblyFailed);
  EXPECT_EQ(Errors.str(), bad + ":3:5: error: unknown name 'nowhere' in \"jmp nowhere\"\n" + bad + ": 1 error\n");
  EXPECT_FALSE(fs::exists(Folder / "bad.load"));
  EXPECT_EQ(Read(Folder / "imp.load"), kImpLoad);

  // A source that cannot be opened counts as a failed assembly, not as a usage error.
  EXPECT_EQ(Run({(Folder / "missing.red").string()}), TredcodeAssemblerCommandLine::kAssemblyFailed);
  EXPECT_NE(Errors.str().find("missing.red: error: Cannot open file"), std::string::npos) << Errors.str();
}

TEST_F(TredcodeAssemblerCommandLineTest, OptionsSetThePredefinedConstants) {
  const std::string source =
      ";assert 1\ndat #CORESIZE+1, #MAXLENGTH\ndat #MAXCYCLES, #MAXPROCESSES\n"
      "dat #MINDISTANCE, #PSPACESIZE\ndat #WARRIORS, #ROUNDS\n";
  // Options are given both as two arguments and with '='. The values all differ, so a swapped
  // constant would show. CORESIZE+1 is 1001, which folds to 1 in a core of 1000.
  EXPECT_EQ(Run({"--core-size", "1000", "--max-length=4", "--max-cycles", "7", "--max-processes=8",
                 "--min-distance", "9", "--pspace-size", "10", "--warriors", "11", "--rounds=12", "-"},
                source),
            TredcodeAssemblerCommandLine::kSuccess);
  EXPECT_EQ(Output.str(),
            ";redcode\n;name Unknown\n;author Anonymous\n"
            "START  DAT.F  #1, #4\n       DAT.F  #7, #8\n       DAT.F  #9, #10\n       DAT.F  #11, #12\n");

  EXPECT_EQ(Run({"--max-length", "3", "-"}, source), TredcodeAssemblerCommandLine::kAssemblyFailed);
  EXPECT_NE(Errors.str().find("<stdin>:5:1: error: warrior longer than MAXLENGTH"), std::string::npos);
}

TEST_F(TredcodeAssemblerCommandLineTest, CPrecedenceChangesTheGroupingAndTheWarningSaysSo) {
  // The hills read 10-(2*3-1) = 5, C reads (10-6)-1 = 3. The second operand, 10-2-3, is 5 either
  // way and so draws no warning.
  const std::string source = ";assert 1\ndat 10-2*3-1, 10-2-3\n";
  EXPECT_EQ(Run({"-"}, source), TredcodeAssemblerCommandLine::kSuccess);
  EXPECT_EQ(Output.str(), ";redcode\n;name Unknown\n;author Anonymous\nSTART  DAT.F  $5, $5\n");
  EXPECT_EQ(Errors.str(),
            "<stdin>:2: warning: \"10-2*3-1\" is 5 as the hills group operators, 3 in C's grouping "
            "(--c-precedence); 5 is used\n");

  EXPECT_EQ(Run({"--c-precedence", "-"}, source), TredcodeAssemblerCommandLine::kSuccess);
  EXPECT_EQ(Output.str(), ";redcode\n;name Unknown\n;author Anonymous\nSTART  DAT.F  $3, $5\n");
  EXPECT_EQ(Errors.str(),
            "<stdin>:2: warning: \"10-2*3-1\" is 5 as the hills group operators, 3 in C's grouping "
            "(--c-precedence); 3 is used\n");
}

TEST_F(TredcodeAssemblerCommandLineTest, BadArgumentsPrintUsageAndAssembleNothing) {
  // The source is sound, so a missing imp.load shows that the arguments stopped the run.
  const std::string imp = Write("imp.red", kImp);
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--core-size"},
      {"--core-size", "abc", imp},
      {"--core-size=1", imp},
      {"--core-size=40000", imp},
      {"--core-size=16385", imp},
      {"--rounds=0", imp},
      {"--frobnicate", imp},
      {"--c-precedence=yes", imp},
      {"-o"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments.empty() ? std::string("(none)") : arguments[0]);
    EXPECT_EQ(Run(arguments), TredcodeAssemblerCommandLine::kUsageError);
    EXPECT_NE(Errors.str().find("Usage: velderan-asm"), std::string::npos);
    EXPECT_FALSE(fs::exists(Folder / "imp.load"));
  }
  EXPECT_EQ(Run({"--help", imp}), TredcodeAssemblerCommandLine::kSuccess);
  // Searching backwards from position 0 can match only at the very start of the text.
  EXPECT_EQ(Output.str().rfind("Usage: velderan-asm", 0), 0u);
  EXPECT_FALSE(fs::exists(Folder / "imp.load"));
}

// The core sizes of every program: 2 .. kMaxCoreSize.
TEST_F(TredcodeAssemblerCommandLineTest, CoreSizesAreThoseOfEveryProgram) {
  EXPECT_EQ(Run({"--core-size", std::to_string(kMaxCoreSize + 1), "-"}, "dat 0, 0\n"),
            TredcodeAssemblerCommandLine::kUsageError);
  EXPECT_NE(Errors.str().find("--core-size must lie in 2 .. " + std::to_string(kMaxCoreSize) + "\n"), std::string::npos)
      << Errors.str();
  EXPECT_NE(Errors.str().find("CORESIZE, 2 .. " + std::to_string(kMaxCoreSize) + " (8000)"), std::string::npos);
  EXPECT_EQ(Run({"--core-size", std::to_string(kMaxCoreSize), "-"}, "dat #CORESIZE/2, 0\n"),
            TredcodeAssemblerCommandLine::kSuccess);
  EXPECT_NE(Output.str().find("DAT.F  #" + std::to_string(kMaxCoreSize / 2) + ", $0"), std::string::npos) << Output.str();
}

TEST_F(TredcodeAssemblerCommandLineTest, VersionPrintsNameAndVersionAndAssemblesNothing) {
  const std::string imp = Write("imp.red", kImp);
  EXPECT_EQ(Run({"--version", imp}), TredcodeAssemblerCommandLine::kSuccess);
  EXPECT_EQ(Output.str(), "velderan-asm " VELDERAN_VERSION "\n");
  EXPECT_EQ(Errors.str(), "");
  EXPECT_FALSE(fs::exists(Folder / "imp.load"));
}

}  // namespace
