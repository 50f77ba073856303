#include "system/unit_TFileAccess_version_001.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <system_error>

#include "core/unit_Exception_version_001.h"

namespace fs = std::filesystem;

namespace {

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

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

[[noreturn]] void RaiseFileError(const char* action, const fs::path& path, int error) {
  RaiseFileError(action, path, std::string(std::strerror(error)));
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
  std::vector<std::string> lines;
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
  // and a device such as /dev/zero never ends, so neither is opened.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) RaiseFileError("Cannot open file", path, EISDIR);
  if (fs::exists(status) && !fs::is_regular_file(status))
    RaiseFileError("Cannot open file", path, std::string("Not a regular file"));
  std::ifstream stream = OpenFileForReading(path);
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  if (stream.bad()) RaiseFileError("Cannot read file", path, errno ? errno : EIO);
  return SplitLines(text);
}
