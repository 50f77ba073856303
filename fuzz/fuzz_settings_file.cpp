// Fuzz target: any bytes as Settings.bin, through the whole program.
//
// Each input becomes Settings.bin in a temporary directory that also holds a
// few load files with one-letter names (a .. f, see kLoadFiles), and the
// program runs there in-process (VelderanMain). Every run must end in one of
// the outcomes the program promises:
//   - status 0, "program finished" last, and a complete Results.bin
//     (8 + 76N bytes, N the number of warriors listed and loaded);
//   - status 1 with "program finished" last and an empty Results.bin (no
//     battle was posted: the file ends before the warrior count);
//   - status 1 with one error line last: a refused setting, the memory
//     limit, one of the parser's seven messages, or a file error.
// A crash, a sanitizer report, any other ending, a run past libFuzzer's
// -timeout or an allocation past its -malloc_limit_mb is a finding.
//
// Every count in a complete Results.bin is at least 0: a counter that
// wrapped past 2^31 - 1 shows as a negative one, and is a finding too.
//
// Run time grows with rounds x cycles x pairs of warriors, all of which the
// file sets. The harness therefore folds the values that the program accepts
// into small ones before the run; values of 0 or less, and values that the
// program refuses, are left as they are. Most inputs are short (MaxRounds
// 1..3, MaxCycles 1..300, MaxProcesses 1..4096, WarriorCount 1..6). An input
// whose MaxRounds has bit 30 set is long: two warriors at most, MaxRounds
// 1..4096 and MaxCycles 1..16384, up to 67 million cycles, which carries
// the counters of a full core past 2^31 (a detailed score of two imps in a
// core of 16384 cells passes it after 3600 such rounds) within a few seconds.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "driver/unit_TConsoleDriver_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "system/unit_TRandomSource_version_001.h"

namespace fs = std::filesystem;

namespace {

// The load files beside Settings.bin; seeds and mutations name them.
struct TLoadFile {
  const char* Name;
  const char* Text;
};
const TLoadFile kLoadFiles[] = {
    {"a", ";redcode\n;name imp\n;author fuzz\nSTART MOV.I $0, $1\n"},
    {"b",
     ";redcode\n;name dwarf\n;author fuzz\nSTART ADD.AB #4, $3\n MOV.I $2, @2\n JMP.A $-2, #0\n DAT.F #0, "
     "#0\n"},
    {"c", ";redcode\n;name splitter\n;author fuzz\nSTART SPL.B $0, #0\n MOV.I }-1, >-1\n DJN.F $-2, <-3\n"},
    {"d",
     ";redcode\n;name p-space\n;author fuzz\nSTART LDP.AB #0, $2\n STP.B $1, #7\n SEQ.I $-2, }1\n"
     " JMZ.F $-3, $-1\n SLT.AB #3, @-1\n MUL.X >1, {2\n DIV.BA <-1, *1\n MOD.F $1, $-1\n"},
    {"e", ";redcode\n;name empty\n;author fuzz\n"},
    {"f", ";redcode\n;name broken\n;author fuzz\nSTART MOV.I $0\n"},
};

// Offsets in Settings.bin of the values that the harness folds.
constexpr size_t kMaxProcessesOffset = 17;
constexpr size_t kMaxCyclesOffset = 21;
constexpr size_t kMaxRoundsOffset = 25;
constexpr size_t kWarriorCountOffset = 35;
// The bit of MaxRounds that makes an input long (see above).
constexpr int32_t kLongRunBit = 1 << 30;

int32_t ReadInt32(const std::string& bytes, size_t offset) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                              (uint32_t{b[3]} << 24));
}

void WriteInt32(std::string& bytes, size_t offset, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Folds a value in 1 .. accepted into 1 .. limit; leaves the others alone.
void Tame(std::string& bytes, size_t offset, int32_t limit, int64_t accepted = INT32_MAX) {
  if (bytes.size() < offset + 4) return;
  const int32_t value = ReadInt32(bytes, offset);
  if (value > 0 && value <= accepted) WriteInt32(bytes, offset, 1 + (value - 1) % limit);
}

[[noreturn]] void Fail(const std::string& what, const std::string& output) {
  std::fprintf(stderr, "run of Settings.bin: %s\n--- output ---\n", what.c_str());
  std::fwrite(output.data(), 1, output.size(), stderr);
  std::fprintf(stderr, "--- end ---\n");
  std::abort();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The last line of the output, without its line break.
std::string_view LastLine(std::string_view output) {
  if (!output.empty() && output.back() == '\n') output.remove_suffix(1);
  const size_t at = output.rfind('\n');
  return at == std::string_view::npos ? output : output.substr(at + 1);
}

// The error report that a bad Settings.bin or load file may end a run with:
// a refused setting, the memory limit, one of the parser's seven messages,
// or a file error. A file error names the path as listed, so it may span
// lines when the path holds line breaks.
bool EndsWithExpectedError(std::string_view output) {
  const size_t fileError = output.rfind("\nEFOpenError: Cannot ");
  if (fileError != std::string_view::npos && output.find("\". ", fileError) != std::string_view::npos &&
      EndsWith(output, "\n"))
    return true;
  const std::string_view line = LastLine(output);
  if (!StartsWith(line, "Exception: ")) return false;
  const std::string_view message = line.substr(11);
  for (const char* parserMessage :
       {kFailedToFindInstruction, kFailedToFindModifier, kFailedToFindComma, kFailedToFindAddressingA,
        kFailedToFindAddressingB, kFailedToReadValueA, kFailedToReadValueB})
    if (message == parserMessage) return true;
  if (message.find(" is outside the accepted range ") != std::string_view::npos) return true;
  return EndsWith(message, " fit with these settings)") &&
         message.find(" warriors would take the battle past the memory limit of ") != std::string_view::npos;
}

// The number of warrior entries that the program reads from `bytes`: whole
// entries, at most WarriorCount of them, after the settings block. Counted
// from the file, not from the output, where names may hold any text.
int32_t CountEntries(const std::string& bytes) {
  if (bytes.size() < kWarriorCountOffset + 4) return 0;
  const int32_t declared = ReadInt32(bytes, kWarriorCountOffset);
  size_t at = kWarriorCountOffset + 4;
  const auto skipString = [&bytes, &at]() {
    if (bytes.size() - at < 4) return false;
    const int32_t length = ReadInt32(bytes, at);
    at += 4;
    if (length <= 0) return true;
    if (bytes.size() - at < static_cast<size_t>(length)) return false;
    at += static_cast<size_t>(length);
    return true;
  };
  int32_t entries = 0;
  while (entries < declared && skipString() && skipString()) ++entries;
  return entries;
}

void CheckRun(int status, const std::string& output, const fs::path& directory, int32_t entries) {
  const std::string results = ReadWhole(directory / "Results.bin");
  const bool finished = EndsWith(output, "\nprogram finished\n");
  if (status == kExitSuccess) {
    if (!finished) Fail("status 0 without \"program finished\"", output);
    if (results.size() < 8) Fail("status 0 with a short Results.bin", output);
    const int32_t n = ReadInt32(results, 0);
    if (n < 0 || results.size() != 8 + 76 * static_cast<size_t>(n))
      Fail("Results.bin is not 8 + 76N bytes", output);
    if (ReadInt32(results, 4 + 8 * static_cast<size_t>(n)) != n)
      Fail("the two counts of Results.bin differ", output);
    if (n != entries) Fail("Results.bin lost a warrior", output);
    for (size_t at = 4; at + 4 <= results.size(); at += 4)
      if (ReadInt32(results, at) < 0) Fail("a negative count in Results.bin (a counter wrapped)", output);
    return;
  }
  if (status != kExitFailure) Fail("exit status " + std::to_string(status), output);
  if (finished) {
    if (!results.empty() || output.find("\nSaveBattleSimpleResultsToStream failed.\n") == std::string::npos)
      Fail("status 1 after \"program finished\" with results", output);
    return;
  }
  if (!EndsWithExpectedError(output)) Fail("unexpected ending", output);
}

fs::path MakeDirectory() {
  std::string pattern = (fs::temp_directory_path() / "velderan-fuzz-run-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp failed", "");
  const fs::path directory = pattern;
  for (const TLoadFile& file : kLoadFiles)
    std::ofstream(directory / file.Name, std::ios::binary) << file.Text;
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path directory = MakeDirectory();

  std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool longRun =
      bytes.size() >= kMaxRoundsOffset + 4 && (ReadInt32(bytes, kMaxRoundsOffset) & kLongRunBit) != 0;
  Tame(bytes, kMaxProcessesOffset, 4096, kMaxMaxProcesses);
  Tame(bytes, kMaxCyclesOffset, longRun ? 16384 : 300);
  Tame(bytes, kMaxRoundsOffset, longRun ? 4096 : 3);
  Tame(bytes, kWarriorCountOffset, longRun ? 2 : 6);
  std::ofstream(directory / "Settings.bin", std::ios::binary | std::ios::trunc) << bytes;
  std::error_code ec;
  fs::remove(directory / "Results.bin", ec);

  RandomSeed(size);
  std::ostringstream out;
  std::istringstream in;
  TDriverOptions options;
  options.Directory = directory;
  options.SeedFromClock = false;
  const int status = VelderanMain(out, in, options);
  CheckRun(status, out.str(), directory, CountEntries(bytes));
  return 0;
}
