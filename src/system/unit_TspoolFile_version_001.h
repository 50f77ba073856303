// A temporary file that text is appended to and read back from, for output
// that is made piece by piece and must not be held in memory: an unnamed
// file in the folder of TMPDIR (or /tmp), gone with the object or the
// process, even a killed one (where the file system has no unnamed files,
// a named one removed as soon as it is made). Appends are buffered; Read
// sees everything appended before it. Used by one thread at a time.
#ifndef VELDERAN_SYSTEM_UNIT_TSPOOLFILE_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TSPOOLFILE_VERSION_001_H_

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

class TspoolFile {
 public:
  // Creates the file. Throws EFileError when it cannot.
  TspoolFile();
  // Closes the file, which removes it.
  ~TspoolFile();
  TspoolFile(const TspoolFile&) = delete;
  TspoolFile& operator=(const TspoolFile&) = delete;

  // Appends `text`. Throws EFileError when the file cannot take it (a full
  // disk).
  void Append(std::string_view text);
  // Bytes appended so far.
  int64_t Size() const { return Written; }
  // Hands the content to `chunk` in pieces of at most 1 MiB, in order.
  // Throws EFileError when it cannot be read back.
  void Read(const std::function<void(std::string_view)>& chunk);

 private:
  void Flush();

  std::FILE* File = nullptr;
  int64_t Written = 0;
};

#endif  // VELDERAN_SYSTEM_UNIT_TSPOOLFILE_VERSION_001_H_
