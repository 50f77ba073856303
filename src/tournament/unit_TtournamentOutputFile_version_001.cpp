#include "tournament/unit_TtournamentOutputFile_version_001.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/unit_Exception_version_001.h"

namespace {

char TemporaryName[4096];                    // written before Pending is set
std::atomic<bool> Pending{false};

}  // namespace

void TtournamentOutputFile::Write(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".tmp." + std::to_string(getpid());
  if (temporary.size() >= sizeof TemporaryName) throw EFileError("Cannot create file \"" + path + "\". File name too long");
  std::memcpy(TemporaryName, temporary.c_str(), temporary.size() + 1);
  Pending.store(true);
  std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
  const bool opened = static_cast<bool>(file);
  const bool written = opened && file.write(content.data(), static_cast<std::streamsize>(content.size())) && file.flush();
  const int writeError = errno;
  file.close();
  if (!opened || !written || file.fail() || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = opened && written ? errno : writeError;
    std::remove(temporary.c_str());
    Pending.store(false);
    throw EFileError("Cannot write file \"" + path + "\". " + std::strerror(error));
  }
  Pending.store(false);
}

const char* TtournamentOutputFile::PendingTemporary() { return Pending.load() ? TemporaryName : nullptr; }
