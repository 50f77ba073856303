// Runs a shell command in a folder, with standard input empty, and collects
// its exit status and its standard output and error together.
#ifndef VELDERAN_TESTS_SUPPORT_TSHELLCOMMAND_H_
#define VELDERAN_TESTS_SUPPORT_TSHELLCOMMAND_H_

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

struct TShellResult {
  int Status = -1;     // exit status, -1 when the command did not exit normally
  std::string Output;  // standard output and standard error together
};

inline TShellResult RunShellCommand(const std::filesystem::path& folder, const std::string& command) {
  const std::string line = "cd '" + folder.string() + "' && " + command + " </dev/null 2>&1";
  TShellResult result;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.Output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

#endif  // VELDERAN_TESTS_SUPPORT_TSHELLCOMMAND_H_
