#include "system/unit_TspoolFile_version_001.h"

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
  // Made under a unique name, which is removed at once.
  const char* folder = std::getenv("TMPDIR");
  std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/velderan-spool-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) Fail("create", errno);
  ::unlink(pattern.c_str());
  File = ::fdopen(fd, "w+b");
  if (File == nullptr) {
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
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("read", n == 0 ? EIO : errno);
    chunk(std::string_view(buffer.data(), static_cast<size_t>(n)));
    offset += n;
  }
}
