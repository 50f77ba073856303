#include "system/unit_ToutputFile_version_001.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fs = std::filesystem;

bool ToutputFile::TEST_WithoutUnnamedFiles = false;

namespace {

char PendingName[4096];  // written before Pending is set
std::atomic<bool> Pending{false};

// Links are followed at most this many times, as the kernel does.
constexpr int kMaxLinks = 40;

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

// True, with `fd` set, when `path` names one of this process's own
// descriptors: /dev/fd/N or /proc/{self,thread-self,PID}/fd/N.
bool OwnDescriptor(const fs::path& path, int& fd) {
  const std::string text = path.lexically_normal().string();
  const size_t slash = text.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string folder = text.substr(0, slash), number = text.substr(slash + 1);
  const std::string pid = std::to_string(::getpid());
  if (folder != "/dev/fd" && folder != "/proc/self/fd" && folder != "/proc/thread-self/fd" &&
      folder != "/proc/" + pid + "/fd")
    return false;
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  fd = std::stoi(number);
  return true;
}

void SetPending(const std::string& name) {
  std::memcpy(PendingName, name.c_str(), name.size() + 1);
  Pending.store(true);
}

}  // namespace

ToutputFile::~ToutputFile() { Abandon(); }

bool ToutputFile::Fail(int error) {
  if (Failure == 0) Failure = error != 0 ? error : EIO;
  return false;
}

bool ToutputFile::Open(const fs::path& path) {
  Failure = 0;
  if (!Resolve(path)) return false;
  switch (Kind) {
    case Tkind::InPlace:
      Fd = ::open(Target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (Fd < 0) {
        Kind = Tkind::Closed;
        return Fail(errno);
      }
      return true;
    case Tkind::Unnamed: return OpenReplacement();
    default: return true;
  }
}

bool ToutputFile::Resolve(const fs::path& path) {
  if (path.native().find('\0') != std::string::npos) return Fail(EINVAL);
  if (path == "-") {
    Kind = Tkind::Descriptor;
    Fd = STDOUT_FILENO;
    return true;
  }
  fs::path current = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    if (OwnDescriptor(current, Fd)) {
      Kind = Tkind::Descriptor;
      return true;
    }
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno != ENOENT) return Fail(errno);
      Target = current;  // a new file (or a dangling link's target)
      Kind = Tkind::Unnamed;
      return true;
    }
    if (S_ISLNK(status.st_mode)) {
      char link[PATH_MAX];
      const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
      if (n < 0) return Fail(errno);
      if (static_cast<size_t>(n) >= sizeof link) return Fail(ENAMETOOLONG);
      const fs::path next(std::string(link, static_cast<size_t>(n)));
      current = next.is_absolute() ? next : current.parent_path() / next;
      continue;
    }
    Target = current;
    if (S_ISREG(status.st_mode)) {
      Kind = Tkind::Unnamed;
      return true;
    }
    if (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)) {
      Kind = Tkind::InPlace;
      return true;
    }
    // A directory cannot be written; a block device or a socket is not
    // taken for an output file.
    return Fail(S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP);
  }
  return Fail(ELOOP);
}

bool ToutputFile::OpenReplacement() {
  const fs::path folder = Target.parent_path().empty() ? fs::path(".") : Target.parent_path();
  Temporary = Target.string() + ".tmp." + std::to_string(::getpid());
  if (Temporary.size() >= sizeof PendingName) {
    Kind = Tkind::Closed;
    return Fail(ENAMETOOLONG);
  }
  struct stat old {};
  const bool replacing = ::stat(Target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  Fd = TEST_WithoutUnnamedFiles ? -1 : ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // Kernels or file systems without unnamed files say so in one of these.
  if (Fd < 0 && (TEST_WithoutUnnamedFiles || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    Kind = Tkind::Named;
    SetPending(Temporary);
    Fd = ::open(Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd < 0) Pending.store(false);
  }
  if (Fd < 0) {
    Kind = Tkind::Closed;
    return Fail(errno);
  }
  // The new file keeps the old one's permissions (the owner's umask gave
  // a new one its own).
  if (replacing) (void)::fchmod(Fd, old.st_mode & 0777);
  return true;
}

bool ToutputFile::Append(std::string_view bytes) {
  if (Kind == Tkind::Closed) return Fail(EBADF);
  if (Failure != 0) return false;
  return WriteFully(Fd, bytes) || Fail(errno);
}

bool ToutputFile::LinkUnnamed(const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(Fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  // Without /proc, a process allowed to may link the descriptor itself.
  return errno == ENOENT && ::linkat(Fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0;
}

bool ToutputFile::PlaceUnnamed() {
  // A target that is not there yet gets the file's name at once.
  if (LinkUnnamed(Target.string())) return true;
  if (errno != EEXIST) return Fail(errno);
  // Otherwise the name goes beside the target and the rename replaces it;
  // a temporary file of an earlier process of this number is replaced.
  SetPending(Temporary);
  bool linked = LinkUnnamed(Temporary);
  if (!linked && errno == EEXIST && ::unlink(Temporary.c_str()) == 0) linked = LinkUnnamed(Temporary);
  int error = errno;
  if (linked && std::rename(Temporary.c_str(), Target.c_str()) != 0) {
    error = errno;
    ::unlink(Temporary.c_str());
    linked = false;
  }
  Pending.store(false);
  return linked || Fail(error);
}

bool ToutputFile::Commit() {
  if (Kind == Tkind::Closed) return Fail(EBADF);
  if (Failure != 0) {
    Abandon();
    return false;
  }
  const Tkind kind = Kind;
  if (kind == Tkind::Descriptor) {
    Kind = Tkind::Closed;
    Fd = -1;
    return true;
  }
  // A replacement's bytes reach the disk before its name does.
  bool done = kind == Tkind::InPlace || ::fsync(Fd) == 0 || Fail(errno);
  if (done && kind == Tkind::Unnamed) done = PlaceUnnamed();
  if (::close(Fd) != 0 && done) done = Fail(errno);
  Kind = Tkind::Closed;
  Fd = -1;
  if (kind == Tkind::Named) {
    if (done && std::rename(Temporary.c_str(), Target.c_str()) != 0) done = Fail(errno);
    if (!done) ::unlink(Temporary.c_str());
    Pending.store(false);
  }
  if (done && kind != Tkind::InPlace) SyncFolder(Target);
  return done;
}

void ToutputFile::Abandon() {
  switch (Kind) {
    case Tkind::Closed:
    case Tkind::Descriptor: break;
    case Tkind::InPlace:
    case Tkind::Unnamed: ::close(Fd); break;
    case Tkind::Named:
      ::close(Fd);
      ::unlink(Temporary.c_str());
      Pending.store(false);
      break;
  }
  Kind = Tkind::Closed;
  Fd = -1;
}

const char* ToutputFile::PendingTemporary() { return Pending.load() ? PendingName : nullptr; }
