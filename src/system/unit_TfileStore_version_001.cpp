#include "system/unit_TfileStore_version_001.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/unit_Exception_version_001.h"
#include "system/unit_TFileAccess_version_001.h"

namespace fs = std::filesystem;

namespace {

char TemporaryName[4096];  // written before Pending is set
std::atomic<bool> Pending{false};

[[noreturn]] void RaiseWriteError(const std::string& path, int error) {
  throw EFileError("Cannot write file \"" + path + "\". " + std::strerror(error));
}

// Writes all of `content` to `fd`, resuming after signals and short writes.
bool WriteFully(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Flushes the folder's entry of a renamed file; where the file system does
// not support it the rename stands all the same.
void SyncFolder(const fs::path& file) {
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

bool TfileStore::TryReadAll(const fs::path& path, std::string& text, TreadError& error) {
  const auto fail = [&error](TreadFailure failure, int systemError) {
    error = {failure, systemError};
    return false;
  };
  if (path.native().find('\0') != std::string::npos) return fail(TreadFailure::NulByte, EINVAL);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return fail(TreadFailure::Directory, EISDIR);
  if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_fifo(status))
    return fail(TreadFailure::Device, ENODEV);
  errno = 0;
  std::ifstream stream(path, std::ios::binary);
  if (!stream.is_open()) return fail(TreadFailure::Open, errno ? errno : ENOENT);
  text.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  if (stream.bad()) return fail(TreadFailure::Read, errno ? errno : EIO);
  return true;
}

std::string TfileStore::ReadAll(const fs::path& path) {
  std::string text;
  TreadError error;
  if (TryReadAll(path, text, error)) return text;
  switch (error.Failure) {
    case TreadFailure::Device: RaiseFileError("Cannot open file", path, "Not a regular file");
    case TreadFailure::Read: RaiseFileError("Cannot read file", path, std::strerror(error.SystemError));
    default: RaiseFileError("Cannot open file", path, std::strerror(error.SystemError));
  }
}

void TfileStore::WriteAtomically(const fs::path& path, std::string_view content) {
  WriteAtomically(path, [content](const std::function<void(std::string_view)>& put) { put(content); });
}

void TfileStore::WriteAtomically(const fs::path& path, const Tproducer& produce) {
  const std::string target = path.string();
  if (target.find('\0') != std::string::npos) RaiseWriteError(target, EINVAL);
  const std::string temporary = target + ".tmp." + std::to_string(::getpid());
  if (temporary.size() >= sizeof TemporaryName)
    throw EFileError("Cannot create file \"" + target + "\". File name too long");
  std::memcpy(TemporaryName, temporary.c_str(), temporary.size() + 1);
  Pending.store(true);

  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    Pending.store(false);
    RaiseWriteError(target, error);
  }
  bool done = true;
  int error = 0;
  try {
    produce([&](std::string_view piece) {
      if (done && !WriteFully(fd, piece)) {
        done = false;
        error = errno;
      }
    });
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    Pending.store(false);
    throw;
  }
  if (done && ::fsync(fd) != 0) {
    done = false;
    error = errno;
  }
  if (::close(fd) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && std::rename(temporary.c_str(), target.c_str()) != 0) {
    done = false;
    error = errno;
  }
  if (!done) {
    ::unlink(temporary.c_str());
    Pending.store(false);
    RaiseWriteError(target, error);
  }
  Pending.store(false);
  SyncFolder(path);
}

const char* TfileStore::PendingTemporary() { return Pending.load() ? TemporaryName : nullptr; }
