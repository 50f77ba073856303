// Lowers this process's file size limit (RLIMIT_FSIZE) for the guard's
// lifetime, with SIGXFSZ ignored, so that a write past the limit fails with
// EFBIG after the bytes below it have reached the file: a full disk that a
// test can set up without a file system of its own.
#ifndef VELDERAN_TESTS_SUPPORT_TFILESIZELIMIT_H_
#define VELDERAN_TESTS_SUPPORT_TFILESIZELIMIT_H_

#include <signal.h>
#include <sys/resource.h>

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &Saved);
    OldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = Saved;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &Saved);
    signal(SIGXFSZ, OldHandler);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit Saved{};
  sighandler_t OldHandler = SIG_DFL;
};

#endif  // VELDERAN_TESTS_SUPPORT_TFILESIZELIMIT_H_
