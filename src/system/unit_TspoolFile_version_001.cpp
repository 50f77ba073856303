/*
 * Text goes through a buffered stdio stream into a temporary file and comes back through the
 * descriptor beneath it. Written counts the bytes the stream has accepted and tells Read where to
 * end, so Read has to flush before it looks at the file. System failures leave through Fail, which
 * turns an error code into an EFileError.
 */
#include "system/unit_TspoolFile_version_001.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/unit_Exception_version_001.h"

namespace {

constexpr size_t kChunk = size_t{1} << 20;

[[noreturn]] void Fail(const char* what, int error) {
  throw EFileError(std::string("Cannot ") + what + " a temporary file. " + std::strerror(error));
}

}  // namespace

TspoolFile::TspoolFile() {
  const char* variable = std::getenv("TMPDIR");
  const std::string folder = variable != nullptr && *variable != '\0' ? variable : "/tmp";
  // A file without a name where the file system has them (a kill leaves
  // nothing), else one made under a unique name that is removed at once.
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string pattern = folder + "/velderan-spool-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) Fail("create", errno);
    ::unlink(pattern.c_str());
  }
  File = ::fdopen(fd, "w+b");
  if (File == nullptr) {
    // The code is saved first because close may overwrite errno. A failed fdopen has not taken
    // over fd, so it is closed here.
    const int error = errno;
    ::close(fd);
    Fail("create", error);
  }
}

TspoolFile::~TspoolFile() {
  if (File != nullptr) std::fclose(File);
}

void TspoolFile::Append(std::string_view text) {
  if (text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), File) != text.size()) Fail("write", errno != 0 ? errno : EIO);
  Written += static_cast<int64_t>(text.size());
}

void TspoolFile::Flush() {
  if (std::fflush(File) != 0) Fail("write", errno != 0 ? errno : EIO);
}

void TspoolFile::Read(const std::function<void(std::string_view)>& chunk) {
  Flush();
  std::vector<char> buffer(kChunk);
  const int fd = ::fileno(File);
  for (int64_t offset = 0; offset < Written;) {
    // pread uses its own offset and leaves the stream's position alone, so appending can go on
    // after a read. It may return fewer bytes than asked for, hence the step by n.
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before Written bytes; that sets no errno, so EIO is reported.
    if (n <= 0) Fail("read", n == 0 ? EIO : errno);
    chunk(std::string_view(buffer.data(), static_cast<size_t>(n)));
    offset += n;
  }
}
