// A worker thread over std::thread, with a terminate flag that any thread may
// set and the body polls, and a wait for the body's end. A derived class
// starts the thread at the end of its own constructor (StartThread), so the
// body never runs on a half-built object. An error escaping the body ends the
// thread and is kept as its fatal error.
#ifndef VELDERAN_SYSTEM_UNIT_TTHREAD_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TTHREAD_VERSION_001_H_

#include <atomic>
#include <exception>
#include <string>
#include <thread>

class TThread {
 public:
  TThread() = default;
  // REQUIRES: the derived destructor has already called WaitFor().
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Sets the terminate flag; safe from any thread.
  void Terminate() { TerminateFlag.store(true, std::memory_order_release); }
  bool Terminated() const { return TerminateFlag.load(std::memory_order_acquire); }
  // The flag itself, for waits that a terminate request should cut short.
  const std::atomic<bool>* TerminateRequest() const { return &TerminateFlag; }
  // Waits until the body has ended (no-op when never started or already joined).
  void WaitFor();
  // True once the body has returned or thrown.
  bool Finished() const { return FinishedFlag.load(std::memory_order_acquire); }
  // The message of the error that ended the body, empty when none did.
  // Valid after Finished() is true.
  std::string FatalErrorMessage() const;

 protected:
  // Starts the body. Call once, as the last step of the derived constructor.
  void StartThread();
  // The thread body.
  virtual void Execute() = 0;

 private:
  void Run();

  std::thread Thread;
  std::atomic<bool> TerminateFlag{false};
  std::atomic<bool> FinishedFlag{false};
  std::exception_ptr FatalError;  // written by the body before FinishedFlag
};

#endif  // VELDERAN_SYSTEM_UNIT_TTHREAD_VERSION_001_H_
