// velderan-tournament: plays tournaments of Core War warriors on every core.
// The program's logic is in tools/cli/; this file adds the process's
// own part: the signals that stop a run and the terminal test for the
// progress line.
//
// The first SIGINT or SIGTERM asks the run to stop: no new pairing starts,
// the finished ones are reported as partial, and the process ends with
// status 130 without waiting for the battles still running. A second one
// ends the process at once, removing an output file being written.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "cli/unit_TtournamentCommandLine_version_001.h"
#include "system/unit_ToutputFile_version_001.h"
#include "system/unit_TprocessHeap_version_001.h"

namespace {

std::atomic<bool> StopRequested{false};
std::atomic<int> SignalCount{0};

void OnStopSignal(int) {
  if (SignalCount.fetch_add(1) > 0) {
    if (const char* temporary = ToutputFile::PendingTemporary()) unlink(temporary);
    _exit(TtournamentCommandLine::kInterrupted);
  }
  StopRequested.store(true);
}

}  // namespace

int main(int argc, char** argv) {
  TprocessHeap::ShareAcrossThreads();  // the simulators' threads start and end without unmapping
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
                "the signal handler works on lock-free atomics only");
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  TtournamentCommandLine commandLine(std::cout, std::cerr, &StopRequested, isatty(STDERR_FILENO) == 1);
  commandLine.AbandonRunningBattles = true;
  const int status = commandLine.Run(arguments);
  if (status == TtournamentCommandLine::kInterrupted) {
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
  }
  return status;
}
