// Runs a program in a folder, its standard input, output and error on
// /dev/null (or its standard error into a file of the folder), and measures
// its peak resident memory (ru_maxrss of the child).
// The child starts from the memory its parent held at the fork, so a test
// compares runs of the same process against each other, not with zero.
#ifndef VELDERAN_TESTS_SUPPORT_TPEAKMEMORY_H_
#define VELDERAN_TESTS_SUPPORT_TPEAKMEMORY_H_

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Instrumented builds keep shadow memory and freed blocks: their peaks say
// nothing of the program's own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kPeakMemoryIsMeasured = false;
#else
inline constexpr bool kPeakMemoryIsMeasured = true;
#endif

struct TPeakMemoryRun {
  int Status = -1;          // exit status; -1 when the program did not exit normally
  long PeakKibibytes = -1;  // peak resident memory
};

// `command` is the program's path then its arguments; a non-empty
// `errorsFile` names the file of `folder` that takes its standard error.
inline TPeakMemoryRun RunMeasuringPeakMemory(const std::filesystem::path& folder,
                                             const std::vector<std::string>& command,
                                             const std::string& errorsFile = "") {
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  TPeakMemoryRun run;
  const pid_t pid = fork();
  if (pid < 0) return run;
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (chdir(folder.c_str()) != 0 || null < 0) _exit(127);
    const int errors = errorsFile.empty() ? null : open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (errors < 0) _exit(127);
    dup2(null, 0);
    dup2(null, 1);
    dup2(errors, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return run;
  run.Status = WEXITSTATUS(status);
  run.PeakKibibytes = usage.ru_maxrss;
  return run;
}

#endif  // VELDERAN_TESTS_SUPPORT_TPEAKMEMORY_H_
