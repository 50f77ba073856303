/*
 * Loads Redcode text under a byte limit by one of two routes. ReadRedcodeFile checks the size by
 * path, then hands anything but a pipe to the file store; a pipe goes through ReadRedcodeStream,
 * which measures while it reads. Both routes refuse through the same name-and-bytes check.
 */
#include "asm/unit_TredcodeSourceFile_version_001.h"

#include <fstream>
#include <system_error>

#include "asm/unit_EAssemblerError_version_001.h"
#include "system/unit_TFileAccess_version_001.h"
#include "system/unit_TfileStore_version_001.h"

namespace fs = std::filesystem;

void CheckRedcodeFileSize(const std::string& name, size_t bytes, bool exact) {
  if (bytes <= kMaxRedcodeFileBytes) return;
  const std::string limit = std::to_string(kMaxRedcodeFileBytes);
  throw EAssemblerError(name, 0,
                        (exact ? std::to_string(bytes) : "more than " + limit) +
                            " bytes, over the limit of a Redcode file (" + limit + " bytes)",
                        "");
}

void CheckRedcodeFileSize(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::status(path, ec))) return;
  const uintmax_t size = fs::file_size(path, ec);
  if (!ec) CheckRedcodeFileSize(path.string(), static_cast<size_t>(size), true);
}

std::string ReadRedcodeStream(std::istream& input, const std::string& name) {
  std::string text;
  char buffer[65536];
  // A short last chunk makes read fail but leaves gcount above 0, so it is still appended. Sixteen
  // full chunks are exactly 1048576 bytes and pass; one byte more throws.
  while (input.read(buffer, sizeof buffer) || input.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(input.gcount()));
    CheckRedcodeFileSize(name, text.size(), false);
  }
  return text;
}

std::string ReadRedcodeFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  CheckRedcodeFileSize(path);
  if (!fs::is_fifo(status)) return TfileStore::ReadAll(path);
  // A pipe tells no size: it is read up to one byte past the limit.
  std::ifstream stream(path, std::ios::binary);
  if (!stream.is_open()) return TfileStore::ReadAll(path);  // the store words the refusal
  std::string text = ReadRedcodeStream(stream, path.string());
  // A normal end sets eofbit and failbit too, so only badbit tells a read error apart.
  if (stream.bad()) RaiseFileError("Cannot read file", path, "Input/output error");
  return text;
}
