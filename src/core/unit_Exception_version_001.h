// The system's own error kind. Every hard failure that the program raises
// itself (parser, executor, semaphore wrapper, file access) is an
// `Exception` carrying a fixed message; the entry point prints it as
// "<KindName>: <message>".
#ifndef VELDERAN_CORE_UNIT_EXCEPTION_VERSION_001_H_
#define VELDERAN_CORE_UNIT_EXCEPTION_VERSION_001_H_

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}

  // Name of the error kind as printed by the entry point.
  virtual const char* KindName() const noexcept { return "Exception"; }
};

// A file that cannot be opened, created, read or written. The message names
// the file with its full path and gives the system's reason.
class EFileError : public Exception {
 public:
  using Exception::Exception;
  const char* KindName() const noexcept override { return "EFOpenError"; }
};

#endif  // VELDERAN_CORE_UNIT_EXCEPTION_VERSION_001_H_
