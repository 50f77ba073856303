// Whole files in one piece: reading a file's entire content, and writing
// one through ToutputFile, so that a file replaced is never seen
// half-written and a FIFO, a device, a link or "-" is written as what it is.
// One thread at a time may write (ToutputFile).
#ifndef VELDERAN_SYSTEM_UNIT_TFILESTORE_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TFILESTORE_VERSION_001_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

class TfileStore {
 public:
  // The whole content of `path`, a regular file or a pipe (which is read to
  // its end). A directory, a device (which may never end) or a path holding
  // a NUL byte is refused unopened. Throws EFileError "Cannot open file" or
  // "Cannot read file" with the full path and the system's reason.
  static std::string ReadAll(const std::filesystem::path& path);

  // Why a read of ReadAll's failed, for callers that word their own messages.
  enum class TreadFailure {
    NulByte,    // the path holds a NUL byte
    Directory,  // the path is a directory
    Device,     // neither a regular file nor a pipe
    Open,       // cannot be opened; SystemError tells why
    Read,       // failed while reading; SystemError tells why
    TooLarge,   // longer than the limit asked for (EFBIG)
  };
  struct TreadError {
    TreadFailure Failure = TreadFailure::Open;
    int SystemError = 0;  // an errno value
  };
  // As ReadAll, but false with `error` set instead of throwing; `text` is
  // then unspecified. A file longer than `limit` bytes is refused as
  // TooLarge: a regular file before it is read, a pipe once `limit` + 1
  // bytes have come, so that no more than that is ever held.
  [[nodiscard]] static bool TryReadAll(const std::filesystem::path& path, std::string& text, TreadError& error,
                                       uint64_t limit = UINT64_MAX);

  // Writes `content` to `path` through ToutputFile: a file there is
  // replaced whole or left as it was. Throws EFileError "Cannot write file"
  // with the path as given and the system's reason.
  static void Write(const std::filesystem::path& path, std::string_view content);
  // The same, except that "-" is `standardOutput` (flushed), for programs
  // whose standard output is a stream of their own; `standardOutput` is
  // flushed first whatever the path, so that what it holds comes first on
  // a shared descriptor. Throws EFileError as Write.
  static void Write(const std::filesystem::path& path, std::string_view content, std::ostream& standardOutput);

  // Both again, for content too large to hold: `produce` hands it, piece by
  // piece, to the function it is given. An exception from `produce` leaves
  // a replaced file as it was (what reached a FIFO or a device stays there)
  // and goes on to the caller.
  using Tproducer = std::function<void(const std::function<void(std::string_view)>&)>;
  static void Write(const std::filesystem::path& path, const Tproducer& produce);
  static void Write(const std::filesystem::path& path, const Tproducer& produce, std::ostream& standardOutput);
};

#endif  // VELDERAN_SYSTEM_UNIT_TFILESTORE_VERSION_001_H_
