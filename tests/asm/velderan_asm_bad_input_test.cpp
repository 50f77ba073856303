// Hostile Redcode sources through the built tools: each gets one clear
// error line naming the file and line, exit status 1 and no load file, and
// never a crash, however deep or large the source makes the assembler go.
// These are the assembler's rows of docs/bad-input.md.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/TPeakMemory.h"
#include "support/TShellCommand.h"

namespace {

namespace fs = std::filesystem;

std::string Repeated(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

class VelderanAsmBadInput : public testing::Test {
 protected:
  void SetUp() override {
    Folder =
        fs::temp_directory_path() /
        ("velderan_asm_bad_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }

  void Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps control bytes and line ends as given. The temporary stream closes at the
    // end of the statement, so the file is complete before a tool reads it.
    std::ofstream(Folder / name, std::ios::binary) << text;
  }
  TShellResult Assemble(const std::string& name, const std::string& options = "") const {
    // The tool's path is a string literal joined in by the preprocessor macro and quoted for the
    // shell. Options and name are left unquoted, so options may hold several words.
    return RunShellCommand(Folder, "'" VELDERAN_ASM_TOOL "' " + options + " " + name);
  }

  fs::path Folder;
};

// 30,000 nested parentheses or unary operators: once a stack overflow.
TEST_F(VelderanAsmBadInput, DeepNestingIsRefusedByBothTools) {
  const std::vector<std::string> lines = {
      "dat " + Repeated("(", 30000) + "1" + Repeated(")", 30000) + ", 0",
      "dat " + Repeated("-", 30000) + "1, 0",
      "dat 0, " + Repeated("!(", 30000) + "1" + Repeated(")", 30000),
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 12));
    Write("deep.red", ";assert 1\n" + line + "\n");
    const TShellResult asmResult = Assemble("deep.red");
    EXPECT_EQ(asmResult.Status, 1);
    EXPECT_EQ(asmResult.Output.rfind("deep.red:2:1: error: expression nested too deeply in \"dat ", 0), 0u)
        << asmResult.Output.substr(0, 300);
    EXPECT_NE(asmResult.Output.find("...\"\n"), std::string::npos) << "the quoted line is cut short";
    EXPECT_LT(asmResult.Output.size(), 300u);
    EXPECT_FALSE(fs::exists(Folder / "deep.load"));

#ifdef VELDERAN_SETTINGS_TOOL
    const TShellResult settings =
        RunShellCommand(Folder, "'" VELDERAN_SETTINGS_TOOL "' -o Settings.bin Deep=deep.red");
    EXPECT_EQ(settings.Status, 1);
    EXPECT_NE(settings.Output.find("deep.red:2:1: error: expression nested too deeply"), std::string::npos)
        << settings.Output.substr(0, 300);
    EXPECT_FALSE(fs::exists(Folder / "Settings.bin"));
#endif
  }
#ifndef VELDERAN_SETTINGS_TOOL
  GTEST_SKIP() << "velderan-settings was not built (it needs libcli11-dev): only velderan-asm was tried";
#endif
}

// One source per row: the message the tool must print.
TEST_F(VelderanAsmBadInput, EachRefusedSource) {
  std::string doubling = "x0 equ 1\n";
  for (int i = 1; i <= 5000; ++i) {
    const std::string before = std::to_string(i - 1);
    doubling += 'x';
    doubling += std::to_string(i);
    doubling += " equ x" + before;
    doubling += "+x" + before;
    doubling += '\n';
  }
  std::string manyUses = "big equ " + Repeated("1+", 5000) + "1\n";
  for (int i = 0; i < 100; ++i) manyUses += "dat big, big\n";
  // 1203 work units a line (its 1201 tokens, ORG and the line): the
  // 1663rd ORG passes the bound of two million.
  std::string longLines = "dat 0\n";
  for (int i = 0; i < 2000; ++i) longLines += "org " + Repeated("1+", 600) + "1\n";
  std::string nestedFor;
  for (int i = 0; i < 70; ++i) nestedFor += "for 1\n";
  nestedFor += "dat 0\n" + Repeated("rof\n", 70);
  struct Trow {
    std::string Label;
    std::string Source;
    std::string Message;
  };
  const Trow rows[] = {
      {"EQU doubling at each step", doubling + "dat x5000\n", "bad.red:5002:1: error: EQU expansion too large"},
      {"EQU used often", manyUses, "error: EQU expansion too large"},
      {"EQU through others", "a equ b\nb equ (c)\nc equ a*2\ndat 0, b\n",
       "bad.red:4:8: error: EQU 'b' refers to itself in \"dat 0, b\""},
      {"EQU of lines expanding itself", "a equ dat 0\n  equ a\na\n", "bad.red:3:1: error: EQU 'a' refers to itself"},
      {"FOR of a hundred million rounds", "for 100000000\nrof\ndat 0\n",
       "bad.red:1:1: error: too many lines after FOR and EQU expansion"},
      {"FOR copying long lines", "for 900000\npin " + Repeated("1 ", 40) + "\nrof\ndat 0\n",
       "error: FOR and EQU expansion too large"},
      // Few tokens but many bytes: a hundred copies of a 400 KB ;assert took
      // about 1 GB, a million of them all the memory there was.
      {"FOR copying a long ;assert", "i for 100\n;assert " + Repeated("1+", 200000) + "1\nrof\ndat 0\n",
       "error: FOR and EQU expansion too large"},
      // Both are larger than a Redcode file may be: refused before they are read.
      {"a line of a million tokens", "dat " + Repeated("1+", 1000000) + "1\n",
       "bad.red: error: 2000006 bytes, over the limit of a Redcode file (1048576 bytes)"},
      {"lines of many tokens, with no FOR or EQU", longLines,
       "bad.red: error: 2412006 bytes, over the limit of a Redcode file (1048576 bytes)"},
      {"a line of 150 000 tokens", "dat " + Repeated("1+", 75000) + "1\n",
       "bad.red:1:1: error: a line of more than 100000 tokens in \"dat 1+1+1+"},
      {"a number of a million digits", "dat " + std::string(1000000, '9') + "\n",
       "bad.red:1:1: error: number too large: 999999999"},
      {"a name of a million letters", "dat " + std::string(1000000, 'x') + "\n",
       "bad.red:1:5: error: unknown name 'xxxxxxxxx"},
      {"FOR nested 70 deep", nestedFor, "error: FOR or EQU nested too deeply"},
      {"longer than MAXLENGTH", "for 101\ndat 0\nrof\n",
       "bad.red:2:1: error: warrior longer than MAXLENGTH (100 instructions)"},
      {"binary bytes", std::string("\x7f" "ELF\x02\x01\x01\x00\x00\x1b[2J", 13),
       "bad.red:1:1: error: expected an opcode, found '?' in \"?ELF??????[2J\""},
      {"unknown name", "jmp nowhere\n", "bad.red:1:5: error: unknown name 'nowhere' in \"jmp nowhere\""},
      {"empty file", "", "bad.red: error: no instructions"},
      {"false assertion", ";assert CORESIZE == 55440\ndat 0\n", "bad.red:1:1: error: assertion failed"},
  };
  for (const Trow& row : rows) {
    SCOPED_TRACE(row.Label);
    Write("bad.red", row.Source);
    const TShellResult result = Assemble("bad.red");
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Output.find(row.Message), std::string::npos) << result.Output.substr(0, 300);
    // One line for the error, then the count of the assembly's errors (a
    // file refused by its size is not assembled).
    const size_t end = result.Output.find('\n');
    const bool assembled = row.Message.find("over the limit") == std::string::npos;
    EXPECT_EQ(result.Output.substr(end + 1), assembled ? "bad.red: 1 error\n" : "")
        << "one line: " << result.Output.substr(0, 300);
    EXPECT_LT(result.Output.size(), 400u) << "a short line: " << result.Output.substr(0, 300);
    EXPECT_FALSE(fs::exists(Folder / "bad.load"));
  }

  const TShellResult missing = Assemble("missing.red");
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Output.rfind("missing.red: error: Cannot open file", 0), 0u) << missing.Output;
}

// A source over the size limit is refused before it is read whole, however
// it comes: a file by its size, standard input or a pipe one byte past the
// limit. A source at the limit is read.
TEST_F(VelderanAsmBadInput, ASourceOverTheSizeLimitIsRefusedBeforeItIsRead) {
  const size_t limit = 1048576;
  Write("big.red", ";assert 1\ndat 0\n" + std::string(limit, ';'));
  Write("fits.red", ";assert 1\ndat 0\n" + std::string(limit - 16, ';'));
  const std::string tool = "'" VELDERAN_ASM_TOOL "'";
  const std::string over = " bytes, over the limit of a Redcode file (1048576 bytes)\n";
  const std::pair<std::string, std::string> rows[] = {
      {tool + " big.red", "big.red: error: 1048592" + over},
      {"{ cat big.red | " + tool + " -; }", "<stdin>: error: more than 1048576" + over},
      {"{ mkfifo pipe.red && { cat big.red > pipe.red & } && " + tool + " pipe.red; rm -f pipe.red; }",
       "pipe.red: error: more than 1048576" + over},
  };
  for (const auto& [command, message] : rows) {
    SCOPED_TRACE(command);
    const TShellResult result = RunShellCommand(Folder, command);
    EXPECT_EQ(result.Output, message);
    EXPECT_FALSE(fs::exists(Folder / "big.load"));
  }
  const TShellResult fits = Assemble("fits.red");
  EXPECT_EQ(fits.Status, 0) << fits.Output;
  EXPECT_TRUE(fs::exists(Folder / "fits.load"));
}

// A hundred thousand FOR lines without a ROF: each is an error, found in
// one walk over the source (each FOR once walked the rest of the source
// for its ROF: 22 seconds for twenty thousand, ten minutes for these).
TEST_F(VelderanAsmBadInput, ManyForLinesWithoutRofAreEachAnError) {
  Write("bad.red", Repeated("for 1\n", 100000) + "dat 0\n");
  const TShellResult result = Assemble("bad.red");
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Output.rfind("bad.red:1:1: error: FOR without matching ROF in \"for 1\"\n", 0), 0u)
      << result.Output.substr(0, 300);
  const std::string last = "bad.red: 100000 errors (the first 100 shown)\n";
  ASSERT_GE(result.Output.size(), last.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - last.size()), last);
  EXPECT_FALSE(fs::exists(Folder / "bad.load"));
}

// A source whose numbers depend on how operators group still assembles;
// the warning gives both values.
TEST_F(VelderanAsmBadInput, GroupingDifferenceOnlyWarns) {
  Write("w.red", ";assert 1\ndat 10-2*3-1\n");
  const TShellResult result = Assemble("w.red");
  EXPECT_EQ(result.Status, 0);
  // The whole output is compared, so the warning must be the only thing printed.
  EXPECT_EQ(result.Output,
            "w.red:2: warning: \"10-2*3-1\" is 5 as the hills group operators, 3 in C's grouping "
            "(--c-precedence); 5 is used\n");
  EXPECT_TRUE(fs::exists(Folder / "w.load"));
}

// The worst sources at the size limit we know of, each filling another of
// the assembler's stores: a fault on every line, the same label on every
// line (each defined twice), a new label or a new EQU on every line, one
// FOR block around every line, lines of 100 000 tokens. Each takes at most
// 16 times its size beyond what a one-line source takes; measured, about 7,
// 12, 11, 13, 7 and 8 times, where reading every line's tokens before
// assembling took up to 140 times (the same label) and 373 (the FOR block).
TEST_F(VelderanAsmBadInput, SourcesAtTheSizeLimitTakeASmallMultipleOfTheirSize) {
  if (!kPeakMemoryIsMeasured)
    GTEST_SKIP() << "peak memory under a sanitizer is its shadow memory and quarantine, not the program's";
  const size_t limit = 1048576;
  // A name of letters for each number, none of them a keyword.
  const auto name = [](size_t number) {
    std::string text = "z";
    for (; number > 0; number /= 26) text += static_cast<char>('a' + number % 26);
    return text;
  };
  struct Tcase {
    std::string Label;
    std::string First;  // the first line, then Line(1), Line(2), ... up to the limit
    std::function<std::string(size_t)> Line;
    std::string Last;
  };
  const std::string operators = "dat " + Repeated("1+", 49999) + "1";
  const std::vector<Tcase> cases = {
      {"a fault on every line", "", [](size_t) { return std::string("1"); }, ""},
      {"the same label on every line", "", [](size_t) { return std::string("a"); }, ""},
      {"a new label on every line", "", name, ""},
      {"a new EQU on every line", "", [&name](size_t i) { return name(i) + " equ 1"; }, ""},
      {"a FOR block around every line", "i for 1", [](size_t) { return std::string("i"); }, "rof"},
      {"lines of 100 000 tokens", "", [&operators](size_t) { return operators; }, ""},
  };
  Write("one.red", "dat 0\n");
  const TPeakMemoryRun one = RunMeasuringPeakMemory(Folder, {VELDERAN_ASM_TOOL, "one.red"});
  ASSERT_EQ(one.Status, 0);
  for (const Tcase& c : cases) {
    SCOPED_TRACE(c.Label);
    size_t size = 0;
    {
      std::ofstream file(Folder / "big.red", std::ios::binary);
      const auto put = [&](const std::string& line) {
        file << line << '\n';
        size += line.size() + 1;
      };
      if (!c.First.empty()) put(c.First);
      const size_t room = limit - (c.Last.empty() ? 0 : c.Last.size() + 1);
      for (size_t i = 1;; ++i) {
        const std::string line = c.Line(i);
        if (size + line.size() + 1 > room) break;
        put(line);
      }
      if (!c.Last.empty()) put(c.Last);
    }
    ASSERT_LE(size, limit);
    ASSERT_GT(size, limit - 110000);
    const TPeakMemoryRun run = RunMeasuringPeakMemory(Folder, {VELDERAN_ASM_TOOL, "big.red"});
    ASSERT_TRUE(run.Status == 0 || run.Status == 1) << run.Status;
    EXPECT_LT(static_cast<double>(run.PeakKibibytes - one.PeakKibibytes) * 1024 / static_cast<double>(size), 16.0)
        << run.PeakKibibytes << " KiB for a source of " << size << " bytes, " << one.PeakKibibytes
        << " KiB for one line";
  }
}

}  // namespace
