// The program's contact with the file system, with TfileStore for whole
// files: finding, opening and creating files, and reading a text file as lines. Failures to open or
// create raise EFileError naming the full path and the system's reason. A
// path that holds a NUL byte is refused (EINVAL) rather than cut at the NUL,
// which would reach another file; the message shows the byte as \0.
#ifndef VELDERAN_SYSTEM_UNIT_TFILEACCESS_VERSION_001_H_
#define VELDERAN_SYSTEM_UNIT_TFILEACCESS_VERSION_001_H_

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Throws EFileError "<action> "<full path>". <reason>", a NUL byte of the
// path shown as \0.
[[noreturn]] void RaiseFileError(const char* action, const std::filesystem::path& path, const std::string& reason);
// The regular file in `directory` whose name equals `name` ignoring letter
// case, or an empty path when there is none. An exact match wins; among
// several others the first in byte order of their names wins.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& directory, const std::string& name);
// Opens an existing file for binary reading (others may read and write it too).
std::ifstream OpenFileForReading(const std::filesystem::path& path);
// Creates `path` anew (an existing file is emptied) for binary writing.
std::ofstream CreateFileForWriting(const std::filesystem::path& path);
// The lines of a text file; a line ends at CR, LF or CR LF, and a final line
// break adds no empty line. Anything but a regular file (a directory, a
// FIFO, a device) is refused unopened.
std::vector<std::string> ReadTextFileLines(const std::filesystem::path& path);
// Splits `text` into lines by the same rule.
std::vector<std::string> SplitLines(const std::string& text);

#endif  // VELDERAN_SYSTEM_UNIT_TFILEACCESS_VERSION_001_H_
