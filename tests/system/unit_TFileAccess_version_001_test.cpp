#include "system/unit_TFileAccess_version_001.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/unit_Exception_version_001.h"
#include "support/TTempDirectory.h"

namespace {

using namespace std::string_literals;

// A path with a NUL byte inside: the system would take only "a", an existing
// file, so every operation refuses it and names the whole path, NUL shown as
// \0, with the reason. Nothing is read, created or emptied.
TEST(FileAccess, PathWithNulByteIsRefusedNotCut) {
  TTempDirectory dir;
  dir.Write("a", "START MOV.I $0, $1\n");
  const std::filesystem::path path = dir.Path() / "a\0b"s;
  const std::string expected = '"' + (dir.Path() / "a").string() + "\\0b\". Invalid argument";
  struct Row {
    const char* Label;
    void (*Call)(const std::filesystem::path&);
    const char* Action;
  };
  const Row rows[] = {
      {"read lines", [](const std::filesystem::path& p) { (void)ReadTextFileLines(p); }, "Cannot open file "},
      {"open", [](const std::filesystem::path& p) { (void)OpenFileForReading(p); }, "Cannot open file "},
      {"create", [](const std::filesystem::path& p) { (void)CreateFileForWriting(p); },
       "Cannot create file "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    try {
      row.Call(path);
      ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
      EXPECT_EQ(error.what(), row.Action + expected);
      EXPECT_STREQ(error.KindName(), "EFOpenError");
    }
    EXPECT_EQ(dir.Read("a"), "START MOV.I $0, $1\n");
  }
}

// Reading lines refuses what is not a regular file before opening it: a
// FIFO without a writer would block the run, a device would never end.
TEST(FileAccess, ReadingLinesRefusesFifosAndDevices) {
  TTempDirectory dir;
  const std::filesystem::path fifo = dir.Path() / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
    SCOPED_TRACE(path.string());
    try {
      (void)ReadTextFileLines(path);
      ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
      EXPECT_EQ(error.what(), "Cannot open file \"" + path.string() + "\". Not a regular file");
    }
  }
}

}  // namespace
