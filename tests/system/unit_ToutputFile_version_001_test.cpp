#include "system/unit_ToutputFile_version_001.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/TTempDirectory.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

bool WriteWhole(const fs::path& path, const std::string& content, int* error = nullptr) {
  ToutputFile file;
  const bool done = file.Open(path) && file.Append(content) && file.Commit();
  if (error != nullptr) *error = file.Error();
  return done;
}

std::string ReadFd(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// Writes through a named temporary file for its lifetime, as on a file
// system without unnamed files.
class TwithoutUnnamedFiles {
 public:
  explicit TwithoutUnnamedFiles(bool on) { ToutputFile::TEST_WithoutUnnamedFiles = on; }
  ~TwithoutUnnamedFiles() { ToutputFile::TEST_WithoutUnnamedFiles = false; }
};

// What may be at the path before, each replaced by way of both kinds of
// temporary file: the file named (links followed) holds the new content with
// the old one's permissions, the links stay links, and nothing else is left.
TEST(OutputFile, ReplacesTheFileALinkNamesAndKeepsTheLink) {
  struct Row {
    const char* Label;
    const char* Setup;     // shell words run in the folder first
    const char* Path;      // written, relative to the folder
    const char* Written;   // the regular file that must hold the content
    std::vector<std::string> Left;
  };
  const Row rows[] = {
      {"nothing there", "", "out", "out", {"out"}},
      {"a regular file", "echo old >out && chmod 640 out", "out", "out", {"out"}},
      {"a relative link", "mkdir d && echo old >d/real && chmod 600 d/real && ln -s d/real out", "out", "d/real",
       {"d", "out"}},
      {"a link to a link in another folder", "mkdir d && echo old >d/real && ln -s real d/l1 && ln -s d/l1 out", "out",
       "d/real", {"d", "out"}},
      {"a dangling link", "mkdir d && ln -s d/new out", "out", "d/new", {"d", "out"}},
      {"a path through a linked folder", "mkdir d && ln -s d e && echo old >d/f", "e/f", "d/f", {"d", "e"}},
  };
  for (const bool named : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.Label) + (named ? ", named temporary" : ", unnamed temporary"));
      TTempDirectory dir;
      ASSERT_EQ(std::system(("cd '" + dir.Path().string() + "' && true " + (row.Setup[0] ? "&& " : "") + row.Setup)
                                .c_str()),
                0);
      struct stat before {};
      const bool existed = stat((dir.Path() / row.Written).c_str(), &before) == 0;
      TwithoutUnnamedFiles mode(named);
      ASSERT_TRUE(WriteWhole(dir.Path() / row.Path, "new content\n"));
      EXPECT_EQ(dir.Read(row.Written), "new content\n");
      struct stat after {};
      ASSERT_EQ(lstat((dir.Path() / row.Written).c_str(), &after), 0);
      EXPECT_TRUE(S_ISREG(after.st_mode));
      if (existed) {
        EXPECT_EQ(after.st_mode & 0777, before.st_mode & 0777);
      }
      if (std::string(row.Path) != row.Written && std::string(row.Path).find('/') == std::string::npos) {
        EXPECT_TRUE(fs::is_symlink(dir.Path() / row.Path));
      }
      EXPECT_EQ(Names(dir.Path()), row.Left);
      for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos) << entry.path();
      EXPECT_EQ(ToutputFile::PendingTemporary(), nullptr);
    }
  }
}

// A FIFO is written in place: its reader gets every byte and the FIFO stays.
TEST(OutputFile, WritesAFifoInPlace) {
  TTempDirectory dir;
  const fs::path fifo = dir.Path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  std::thread reader([&] {
    const int fd = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    got = ReadFd(fd);
    close(fd);
  });
  const std::string content(200000, 'x');  // more than a pipe holds at once
  EXPECT_TRUE(WriteWhole(fifo, content));
  reader.join();
  EXPECT_EQ(got, content);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"fifo"});
}

// A character device, directly or through a link, is written in place and
// stays what it is.
TEST(OutputFile, WritesADeviceInPlace) {
  TTempDirectory dir;
  fs::create_symlink("/dev/null", dir.Path() / "null");
  EXPECT_TRUE(WriteWhole("/dev/null", "discarded"));
  EXPECT_TRUE(WriteWhole(dir.Path() / "null", "discarded"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "null"));
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"null"});
  // A full device refuses the bytes: the write fails and says why.
  if (fs::exists("/dev/full")) {
    int error = 0;
    EXPECT_FALSE(WriteWhole("/dev/full", "x", &error));
    EXPECT_EQ(error, ENOSPC);
  }
}

// "-", /dev/stdout and /dev/fd/N are the process's own descriptors, written
// at their offset (appending where they append) and left open.
TEST(OutputFile, WritesTheProcessOwnDescriptors) {
  TTempDirectory dir;
  dir.Write("log", "old\n");
  const int fd = open((dir.Path() / "log").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat before {};
  ASSERT_EQ(stat((dir.Path() / "log").c_str(), &before), 0);
  EXPECT_TRUE(WriteWhole("/dev/fd/" + std::to_string(fd), "one\n"));
  EXPECT_TRUE(WriteWhole("/proc/self/fd/" + std::to_string(fd), "two\n"));

  // Standard output, pointed at the same file for a moment.
  fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  ASSERT_EQ(dup2(fd, STDOUT_FILENO), STDOUT_FILENO);
  const bool dash = WriteWhole("-", "three\n");
  const bool standard = WriteWhole("/dev/stdout", "four\n");
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_TRUE(dash);
  EXPECT_TRUE(standard);

  EXPECT_EQ(write(fd, "five\n", 5), 5);  // still open
  close(fd);
  EXPECT_EQ(dir.Read("log"), "old\none\ntwo\nthree\nfour\nfive\n");
  struct stat after {};
  ASSERT_EQ(stat((dir.Path() / "log").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a replacement
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"log"});
  int error = 0;
  EXPECT_FALSE(WriteWhole("/dev/fd/" + std::to_string(fd), "closed", &error));
  EXPECT_EQ(error, EBADF);
}

// What cannot be an output file is refused before anything is written.
TEST(OutputFile, RefusesWhatCannotBeWritten) {
  TTempDirectory dir;
  fs::create_directory(dir.Path() / "folder");
  fs::create_symlink("loop2", dir.Path() / "loop1");
  fs::create_symlink("loop1", dir.Path() / "loop2");
  using namespace std::string_literals;
  struct Row {
    fs::path Path;
    int Error;
  };
  const Row rows[] = {
      {dir.Path() / "folder", EISDIR},
      {dir.Path() / "loop1", ELOOP},
      {dir.Path() / "missing" / "out", ENOENT},
      {"a\0b"s, EINVAL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Path.string());
    ToutputFile file;
    EXPECT_FALSE(file.Open(row.Path));
    EXPECT_EQ(file.Error(), row.Error);
    EXPECT_FALSE(file.Append("x"));
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"folder", "loop1", "loop2"}));
}

// A file abandoned, or a process killed (SIGKILL, which nothing can catch)
// while writing, leaves the old file and nothing beside it.
TEST(OutputFile, AbandonedOrKilledLeavesTheOldFileAlone) {
  TTempDirectory dir;
  dir.Write("Results.bin", "old");
  const fs::path target = dir.Path() / "Results.bin";
  for (const bool named : {false, true}) {
    TwithoutUnnamedFiles mode(named);
    ToutputFile file;
    ASSERT_TRUE(file.Open(target));
    ASSERT_TRUE(file.Append("new"));
    file.Abandon();
    EXPECT_EQ(dir.Read("Results.bin"), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Results.bin"});
  }

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ToutputFile file;
    if (file.Open(target) && file.Append(std::string(1 << 20, 'n'))) kill(getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_EQ(dir.Read("Results.bin"), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"Results.bin"});
}

}  // namespace
