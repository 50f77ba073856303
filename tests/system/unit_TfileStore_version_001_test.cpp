#include "system/unit_TfileStore_version_001.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/unit_Exception_version_001.h"
#include "support/TFileSizeLimit.h"
#include "support/TTempDirectory.h"
#include "system/unit_ToutputFile_version_001.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A write that fails part of the way (the file size limit is reached after
// some bytes of the temporary file, or at its first byte) leaves the old file
// byte for byte and no temporary file; the error names the target and why.
TEST(FileStore, WriteFailingHalfWayLeavesTheOldFileAndNoTemporary) {
  struct Row {
    const char* Label;
    rlim_t Limit;
    size_t NewSize;
  };
  const Row rows[] = {
      {"fails after 100 of 1000 bytes", 100, 1000},
      {"fails after 4096 of 70000 bytes", 4096, 70000},
      {"fails at the first byte", 0, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    TTempDirectory dir;
    const std::string old = "old\0content\r\n"s;
    dir.Write("Settings.bin", old);
    const fs::path target = dir.Path() / "Settings.bin";
    try {
      TFileSizeLimit limit(row.Limit);
      TfileStore::Write(target, std::string(row.NewSize, 'n'));
      ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
      EXPECT_EQ(error.what(), "Cannot write file \"" + target.string() + "\". File too large");
    }
    EXPECT_EQ(dir.Read("Settings.bin"), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Settings.bin"});
    EXPECT_EQ(ToutputFile::PendingTemporary(), nullptr);
  }
}

// Failures at the other steps: the temporary file cannot be created (no such
// folder), or the rename cannot replace the target (it is a folder). Nothing
// but what was there before is left.
TEST(FileStore, FailingCreateOrRenameLeavesNothingBehind) {
  TTempDirectory dir;
  fs::create_directory(dir.Path() / "folder");
  dir.Write("folder/keep", "k");
  struct Row {
    const char* Label;
    fs::path Target;
    const char* Reason;
  };
  const Row rows[] = {
      {"no such folder", dir.Path() / "missing" / "Settings.bin", "No such file or directory"},
      {"target is a folder", dir.Path() / "folder", "Is a directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    try {
      TfileStore::Write(row.Target, "new");
      ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
      EXPECT_EQ(error.what(), "Cannot write file \"" + row.Target.string() + "\". " + row.Reason);
    }
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"folder"});
    EXPECT_EQ(dir.Read("folder/keep"), "k");
  }
}

// A write replaces the old content, longer or shorter, byte for byte, and
// creates a missing file; only the target is left in its folder.
TEST(FileStore, WriteReplacesTheWholeFile) {
  TTempDirectory dir;
  const fs::path target = dir.Path() / "out.json";
  for (const std::string& content : {"first, the longer one\n"s, "\0\xff"s, ""s}) {
    TfileStore::Write(target, content);
    EXPECT_EQ(dir.Read("out.json"), content);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"out.json"});
  }
}

// Reading returns every byte, NULs and line ends untouched; a folder, a
// device and a missing file are refused with the full path and the reason.
TEST(FileStore, ReadAllReturnsEveryByteAndRefusesWhatIsNotAFile) {
  TTempDirectory dir;
  const std::string bytes = "a\r\nb\0c\n\xff"s;
  dir.Write("f", bytes);
  EXPECT_EQ(TfileStore::ReadAll(dir.Path() / "f"), bytes);
  struct Row {
    fs::path Path;
    std::string Reason;
  };
  const Row rows[] = {
      {dir.Path(), "Is a directory"},
      {"/dev/zero", "Not a regular file"},
      {dir.Path() / "missing", "No such file or directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Path.string());
    try {
      (void)TfileStore::ReadAll(row.Path);
      ADD_FAILURE() << "no error";
    } catch (const EFileError& error) {
      EXPECT_EQ(error.what(), "Cannot open file \"" + row.Path.string() + "\". " + row.Reason);
    }
  }
}

// The same refusals without an exception, told apart for callers that word
// their own messages; a pipe is read to its end.
TEST(FileStore, TryReadAllTellsWhyItFailed) {
  TTempDirectory dir;
  dir.Write("f", "part");
  std::string text;
  TfileStore::TreadError error;
  ASSERT_TRUE(TfileStore::TryReadAll(dir.Path() / "f", text, error));
  EXPECT_EQ(text, "part");
  struct Row {
    fs::path Path;
    TfileStore::TreadFailure Failure;
    int SystemError;
  };
  const Row rows[] = {
      {dir.Path(), TfileStore::TreadFailure::Directory, EISDIR},
      {"/dev/zero", TfileStore::TreadFailure::Device, ENODEV},
      {dir.Path() / "missing", TfileStore::TreadFailure::Open, ENOENT},
      {dir.Path() / "f" / "below", TfileStore::TreadFailure::Open, ENOTDIR},
      {"f\0g"s, TfileStore::TreadFailure::NulByte, EINVAL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Path.string());
    error = {};
    EXPECT_FALSE(TfileStore::TryReadAll(row.Path, text, error));
    EXPECT_EQ(error.Failure, row.Failure);
    EXPECT_EQ(error.SystemError, row.SystemError);
  }
}

// Content made piece by piece is written as one; a producer that throws
// leaves the old file and no temporary.
TEST(FileStore, WriteFromAProducerJoinsItsPiecesOrLeavesTheOldFile) {
  TTempDirectory dir;
  dir.Write("f", "old");
  TfileStore::Write(dir.Path() / "f", [](const std::function<void(std::string_view)>& put) {
    put("head,");
    put("");
    put(std::string(3 << 20, 'x'));
    put(",tail");
  });
  EXPECT_EQ(dir.Read("f"), "head," + std::string(3 << 20, 'x') + ",tail");
  dir.Write("f", "old");
  EXPECT_THROW(TfileStore::Write(dir.Path() / "f",
                                           [](const std::function<void(std::string_view)>& put) {
                                             put("new");
                                             throw EFileError("the spool cannot be read");
                                           }),
               EFileError);
  EXPECT_EQ(dir.Read("f"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  EXPECT_EQ(ToutputFile::PendingTemporary(), nullptr);
}

// A limit on what is read: a regular file over it is refused before it is
// read (even one far larger than memory, here a sparse 64 GiB file), a
// pipe once one byte past it has come; at the limit both are read whole.
TEST(FileStore, TryReadAllRefusesWhatIsLongerThanItsLimit) {
  TTempDirectory dir;
  dir.Write("ten", "0123456789");
  {
    std::ofstream(dir.Path() / "huge");
  }
  fs::resize_file(dir.Path() / "huge", uintmax_t{64} << 30);
  struct Row {
    std::string Command;  // a file, or a shell command whose output is read through a pipe
    uint64_t Limit;
    bool Read;
  };
  const Row rows[] = {
      {"ten", 10, true}, {"ten", 9, false}, {"huge", 1 << 20, false},
      {"printf 0123456789 |", 10, true}, {"printf 0123456789 |", 9, false}, {"cat /dev/zero |", 1 << 20, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Command + " " + std::to_string(row.Limit));
    std::string text;
    TfileStore::TreadError error;
    bool read = false;
    if (row.Command.back() != '|') {
      read = TfileStore::TryReadAll(dir.Path() / row.Command, text, error, row.Limit);
    } else {
      std::FILE* pipe = ::popen((row.Command.substr(0, row.Command.size() - 1) + " 2>/dev/null").c_str(), "r");
      ASSERT_NE(pipe, nullptr);
      read = TfileStore::TryReadAll("/dev/fd/" + std::to_string(::fileno(pipe)), text, error, row.Limit);
      ::pclose(pipe);
    }
    EXPECT_EQ(read, row.Read);
    if (row.Read) {
      EXPECT_EQ(text, "0123456789");
    } else {
      EXPECT_EQ(error.Failure, TfileStore::TreadFailure::TooLarge);
      EXPECT_EQ(error.SystemError, EFBIG);
      EXPECT_LE(text.size(), row.Limit);
    }
  }
}

}  // namespace
