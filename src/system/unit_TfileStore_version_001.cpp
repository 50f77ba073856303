/*
 * Reads a whole file into a string and replaces or fills one from a string or a producer of
 * pieces. Reading centres on TryReadAll, which reports a kind of failure with an errno value;
 * ReadAll turns that into an exception. The string forms of Write wrap their content in a
 * one-piece producer, so writing comes down to the two producer forms, which differ in whether "-"
 * goes to the caller's stream.
 */
#include "system/unit_TfileStore_version_001.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/unit_Exception_version_001.h"
#include "system/unit_TFileAccess_version_001.h"
#include "system/unit_ToutputFile_version_001.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void RaiseWriteError(const fs::path& path, int error) {
  throw EFileError("Cannot write file \"" + path.string() + "\". " + std::strerror(error));
}

}  // namespace

bool TfileStore::TryReadAll(const fs::path& path, std::string& text, TreadError& error, uint64_t limit) {
  const auto fail = [&error](TreadFailure failure, int systemError) {
    error = {failure, systemError};
    return false;
  };
  if (path.native().find('\0') != std::string::npos) return fail(TreadFailure::NulByte, EINVAL);
  std::error_code ec;
  // An error here is not fatal: a missing or unreachable path matches none of the refusals below,
  // and the open then supplies the reason.
  const fs::file_status status = fs::status(path, ec);
  if (fs::is_directory(status)) return fail(TreadFailure::Directory, EISDIR);
  if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_fifo(status))
    return fail(TreadFailure::Device, ENODEV);
  uintmax_t size = 0;
  if (fs::is_regular_file(status)) {
    size = fs::file_size(path, ec);
    // Without a size only the reservation and the early refusal are lost; the loop still enforces
    // `limit`.
    if (ec) size = 0;
    if (size > limit) return fail(TreadFailure::TooLarge, EFBIG);
  }
  // Cleared so that a value left by an earlier call is not reported as the reason.
  errno = 0;
  std::ifstream stream(path, std::ios::binary);
  if (!stream.is_open()) return fail(TreadFailure::Open, errno ? errno : ENOENT);
  text.clear();
  text.reserve(size);  // a regular file's, held once, without spare room
  char buffer[1 << 16];
  // The last, short block fails the read yet has bytes to keep: 70000 bytes come as 65536, then
  // 4464, then 0, which ends the loop.
  while (stream.read(buffer, sizeof buffer) || stream.gcount() > 0) {
    const auto got = static_cast<size_t>(stream.gcount());
    // Subtracting keeps the sum from wrapping when `limit` is UINT64_MAX. With limit 10 and 8
    // bytes held, 3 more exceed the 2 left.
    if (got > limit - std::min<uint64_t>(limit, text.size())) return fail(TreadFailure::TooLarge, EFBIG);
    text.append(buffer, got);
  }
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
    // TooLarge cannot arise here, as the default limit is UINT64_MAX.
    default: RaiseFileError("Cannot open file", path, std::strerror(error.SystemError));
  }
}

void TfileStore::Write(const fs::path& path, std::string_view content) {
  Write(path, [content](const std::function<void(std::string_view)>& put) { put(content); });
}

void TfileStore::Write(const fs::path& path, std::string_view content, std::ostream& standardOutput) {
  Write(path, [content](const std::function<void(std::string_view)>& put) { put(content); }, standardOutput);
}

void TfileStore::Write(const fs::path& path, const Tproducer& produce) {
  ToutputFile file;
  if (!file.Open(path)) RaiseWriteError(path, file.Error());
  // After a failed write the rest is not tried; Commit reports it. An
  // exception from `produce` abandons the file (the destructor).
  produce([&file](std::string_view piece) { (void)file.Append(piece); });
  if (!file.Commit()) RaiseWriteError(path, file.Error());
}

void TfileStore::Write(const fs::path& path, const Tproducer& produce, std::ostream& standardOutput) {
  if (!standardOutput.flush()) RaiseWriteError(path, EIO);
  if (path != "-") return Write(path, produce);
  produce([&standardOutput](std::string_view piece) {
    standardOutput.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
  // A piece that failed leaves the stream in error, so this one check covers them all.
  if (!standardOutput.flush()) RaiseWriteError(path, EIO);
}
