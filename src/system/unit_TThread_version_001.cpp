/*
 * Runs a derived class's Execute on its own thread and keeps an exception that escapes it for
 * FatalErrorMessage.
 */
#include "system/unit_TThread_version_001.h"

#include <stdexcept>

TThread::~TThread() { WaitFor(); }

void TThread::WaitFor() {
  if (Thread.joinable() && Thread.get_id() != std::this_thread::get_id()) Thread.join();
}

std::string TThread::FatalErrorMessage() const {
  if (!Finished() || !FatalError) return {};
  try {
    std::rethrow_exception(FatalError);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

void TThread::StartThread() { Thread = std::thread(&TThread::Run, this); }

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    FatalError = std::current_exception();
  }
  // Set last with release order, so a thread that sees Finished() true also sees the FatalError
  // stored above.
  FinishedFlag.store(true, std::memory_order_release);
}
