// The tournament's output files (results, pairings, report), never seen
// half-written: a thin use of the system's TfileStore, which writes a
// temporary file beside the target and renames it over the target once it
// is complete. While one is being written its name is available to a signal
// handler (PendingTemporary), which may remove it before ending the process.
// Used by one thread at a time.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTOUTPUTFILE_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTOUTPUTFILE_VERSION_001_H_

#include <string>

#include "system/unit_TfileStore_version_001.h"

class TtournamentOutputFile {
 public:
  // Writes `content` to `path` through "PATH.tmp.PID". Throws EFileError
  // naming the file; the temporary is removed then.
  static void Write(const std::string& path, const std::string& content);
  // The same, the content handed piece by piece to the function `produce`
  // is given (TfileStore::Tproducer).
  static void Write(const std::string& path, const TfileStore::Tproducer& produce);
  // The temporary file being written now, or null. Async-signal-safe.
  static const char* PendingTemporary();
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTOUTPUTFILE_VERSION_001_H_
