// Whole files in one piece: reading a file's entire content, and replacing a
// file so that no reader ever sees it half-written. A replacement goes to a
// temporary file beside the target ("PATH.tmp.PID"), which is flushed to the
// disk and then renamed over the target; on any failure the temporary file
// is removed and the target is left as it was. A process killed during the
// write leaves the old target too (and at most its temporary file, which a
// signal handler can remove through PendingTemporary).
//
// One thread at a time may write: the name of the temporary file being
// written is kept in a single static buffer for the signal handler.
#ifndef VELDERAN_SYSTEM_UNIT_TFILESTORE_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TFILESTORE_VERSION_001_H_

#include <filesystem>
#include <functional>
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
  };
  struct TreadError {
    TreadFailure Failure = TreadFailure::Open;
    int SystemError = 0;  // an errno value
  };
  // As ReadAll, but false with `error` set instead of throwing; `text` is
  // then unspecified.
  [[nodiscard]] static bool TryReadAll(const std::filesystem::path& path, std::string& text, TreadError& error);

  // Replaces `path` by `content` through its temporary file, as described
  // above. Throws EFileError "Cannot write file" (or "Cannot create file" for
  // a name too long to keep) with the path as given and the system's reason.
  static void WriteAtomically(const std::filesystem::path& path, std::string_view content);
  // The same, for content too large to hold: `produce` hands it, piece by
  // piece, to the function it is given. An exception from `produce` leaves
  // the target as it was and goes on to the caller.
  using Tproducer = std::function<void(const std::function<void(std::string_view)>&)>;
  static void WriteAtomically(const std::filesystem::path& path, const Tproducer& produce);

  // The temporary file being written now, or null. Async-signal-safe.
  static const char* PendingTemporary();
};

#endif  // VELDERAN_SYSTEM_UNIT_TFILESTORE_VERSION_001_H_
