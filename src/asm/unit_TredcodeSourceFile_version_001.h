// Reading a Redcode source or load file within the size the assembler
// accepts. A file larger than kMaxRedcodeFileBytes is refused before it is
// read whole: a regular file by its size, a pipe or a stream after one byte
// more than the limit. The refusal is one EAssemblerError line naming the
// file and the limit. Stateless; any thread.
#ifndef VELDERAN_ASM_UNIT_TREDCODESOURCEFILE_VERSION_001_H_
#define VELDERAN_ASM_UNIT_TREDCODESOURCEFILE_VERSION_001_H_

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>

// The most bytes a Redcode source or load file may hold: 1 MiB, more than a
// hundred times the longest published warrior. The assembler needs up to
// about fifteen times a source's size while it works.
inline constexpr size_t kMaxRedcodeFileBytes = size_t{1} << 20;

// Throws EAssemblerError "NAME: error: N bytes, over the limit of a Redcode
// file (1048576 bytes)" when `bytes` (of the file or text `name`) is over
// kMaxRedcodeFileBytes; "more than 1048576 bytes" unless `exact`.
void CheckRedcodeFileSize(const std::string& name, size_t bytes, bool exact = true);
// The size check alone, for a file to be read by other means: a regular
// file over the limit is refused; anything else is left to the reader.
void CheckRedcodeFileSize(const std::filesystem::path& path);
// The whole text of `path`, as TfileStore::ReadAll reads it (same refusals
// and messages), within the limit.
std::string ReadRedcodeFile(const std::filesystem::path& path);
// The rest of `input`, within the limit; `name` labels the refusal.
std::string ReadRedcodeStream(std::istream& input, const std::string& name);

#endif  // VELDERAN_ASM_UNIT_TREDCODESOURCEFILE_VERSION_001_H_
