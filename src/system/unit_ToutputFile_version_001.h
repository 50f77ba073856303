// One output file being written, treated as what is already at its path,
// the way Unix tools treat it:
//
//   - "-" is standard output, and /dev/fd/N, /dev/stdout, /proc/self/fd/N
//     are the process's own descriptor N: written there, at its offset,
//     and left open;
//   - a FIFO or a character device (a terminal, /dev/null) is opened and
//     written in place;
//   - a symbolic link is followed (to its end, relative links from their
//     own folder) and the file it names is replaced, the link staying;
//   - a regular file, or nothing yet, is replaced as a whole: the bytes go
//     to an unnamed file in the target's folder (O_TMPFILE), which Commit
//     flushes to the disk, gives the old file's permission bits, links
//     beside the target and renames over it. A failure or a kill at any
//     point before leaves the old file as it was and nothing else; only
//     between the link and the rename, two system calls, does a kill leave
//     the complete new file under "TARGET.tmp.PID". Where the file system
//     has no unnamed files the bytes go to "TARGET.tmp.PID" from the start.
//
// A directory, a block device or a socket is refused. Failures are told
// as an errno value (Error); nothing throws, so that callers word their
// own messages (TfileStore::Write throws one for them).
//
// One object writes one file and is not copied. One thread at a time may
// write: the name of a named temporary file is kept in a single static
// buffer for a signal handler (PendingTemporary).
#ifndef VELDERAN_SYSTEM_UNIT_TOUTPUTFILE_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TOUTPUTFILE_VERSION_001_H_

#include <filesystem>
#include <string>
#include <string_view>

class ToutputFile {
 public:
  ToutputFile() = default;
  // Abandons the file unless committed: the target stays as it was.
  ~ToutputFile();
  ToutputFile(const ToutputFile&) = delete;
  ToutputFile& operator=(const ToutputFile&) = delete;

  // Starts writing `path` as described above. False, with Error set, when
  // the path is refused or nothing can be created there.
  // REQUIRES: not open.
  [[nodiscard]] bool Open(const std::filesystem::path& path);
  // Writes all of `bytes` after what was written before, resuming after
  // signals and short writes. False, with Error set, once any write failed.
  [[nodiscard]] bool Append(std::string_view bytes);
  // Makes what was written the file's content (see above) and closes it.
  // False, with Error set, when it cannot; the target is then as it was
  // (a file written in place keeps what reached it).
  [[nodiscard]] bool Commit();
  // Drops what was written: an unnamed or named temporary file is removed,
  // a descriptor or device is left. Safe to call at any time.
  void Abandon();

  // The errno value of the first failure, 0 before any.
  int Error() const { return Failure; }

  // The named temporary file that exists now, or null. Async-signal-safe.
  static const char* PendingTemporary();

  // Test only: write through a named temporary file as where the file
  // system has no unnamed ones.
  static bool TEST_WithoutUnnamedFiles;

 private:
  enum class Tkind { Closed, Descriptor, InPlace, Unnamed, Named };

  bool Fail(int error);
  // Follows links from `path` to what is to be written; sets Kind (and Fd
  // for a descriptor of the process's own) or fails.
  bool Resolve(const std::filesystem::path& path);
  bool OpenReplacement();
  // Gives the unnamed file a name: `name`, the target's, or "TARGET.tmp.PID"
  // renamed over the target.
  bool LinkUnnamed(const std::string& name);
  bool PlaceUnnamed();

  Tkind Kind = Tkind::Closed;
  int Fd = -1;
  int Failure = 0;
  std::filesystem::path Target;  // the file replaced or opened, links followed
  std::string Temporary;         // "TARGET.tmp.PID"
};

#endif  // VELDERAN_SYSTEM_UNIT_TOUTPUTFILE_VERSION_001_H_
