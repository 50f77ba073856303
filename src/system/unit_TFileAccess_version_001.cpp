#include "system/unit_TFileAccess_version_001.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/unit_Exception_version_001.h"
#include "system/unit_TfileStore_version_001.h"

namespace fs = std::filesystem;

[[noreturn]] void RaiseFileError(const char* action, const fs::path& path, const std::string& reason) {
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  if (ec) full = path;
  // A NUL byte would end the message early (what() is a C string), so it
  // is shown as \0.
  std::string shown;
  for (const char c : full.string()) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  throw EFileError(std::string(action) + " \"" + shown + "\". " + reason);
}

namespace {

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

[[noreturn]] void RaiseFileError(const char* action, const fs::path& path, int error) {
  ::RaiseFileError(action, path, std::string(std::strerror(error)));
}

// The system's calls take a name up to its first NUL byte, so a path that
// holds one would reach another file: refuse it.
void RequireNoNulByte(const char* action, const fs::path& path) {
  if (path.native().find('\0') != std::string::npos) RaiseFileError(action, path, EINVAL);
}

}  // namespace

fs::path FindFileIgnoringCase(const fs::path& directory, const std::string& name) {
  std::error_code ec;
  const fs::path exact = directory / name;
  if (fs::is_regular_file(exact, ec)) return exact;
  const std::string wanted = Lowered(name);
  std::vector<std::string> matches;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    std::error_code typeError;
    if (Lowered(candidate) == wanted && it->is_regular_file(typeError)) matches.push_back(candidate);
  }
  if (matches.empty()) return {};
  return directory / *std::min_element(matches.begin(), matches.end());
}

std::ifstream OpenFileForReading(const fs::path& path) {
  RequireNoNulByte("Cannot open file", path);
  errno = 0;
  std::ifstream stream(path, std::ios::binary);
  if (!stream.is_open()) RaiseFileError("Cannot open file", path, errno ? errno : ENOENT);
  return stream;
}

std::ofstream CreateFileForWriting(const fs::path& path) {
  RequireNoNulByte("Cannot create file", path);
  errno = 0;
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  if (!stream.is_open()) RaiseFileError("Cannot create file", path, errno ? errno : EACCES);
  return stream;
}

std::vector<std::string> SplitLines(const std::string& text) {
  // Counted first: a text of a million short lines takes their own room
  // and no more.
  size_t count = 1;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++count;
  std::vector<std::string> lines;
  lines.reserve(count);
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> ReadTextFileLines(const fs::path& path) {
  RequireNoNulByte("Cannot open file", path);
  // A text file is a regular file. Opening a FIFO would wait for a writer,
  // so it is refused here; the store refuses directories and devices.
  std::error_code ec;
  if (fs::is_fifo(fs::status(path, ec))) RaiseFileError("Cannot open file", path, std::string("Not a regular file"));
  return SplitLines(TfileStore::ReadAll(path));
}
