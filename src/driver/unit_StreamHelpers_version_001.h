// Binary stream helpers for the program's files. Integers are 32-bit signed
// little-endian, assembled byte by byte; a string is an int32 length followed
// by that many 8-bit characters. Every helper reports success as a boolean
// (true only when the full width moved) and raises nothing.
#ifndef VELDERAN_DRIVER_UNIT_STREAMHELPERS_VERSION_001_H_
#define VELDERAN_DRIVER_UNIT_STREAMHELPERS_VERSION_001_H_

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// Reads one byte.
[[nodiscard]] bool ReadByteFromStream(std::istream& stream, uint8_t& value);
// Writes one byte.
[[nodiscard]] bool WriteByteToStream(std::ostream& stream, uint8_t value);
// Reads 4 bytes as a little-endian int32; `value` is untouched on failure.
[[nodiscard]] bool ReadIntegerFromStream(std::istream& stream, int32_t& value);
// Writes `value` as 4 little-endian bytes.
[[nodiscard]] bool WriteIntegerToStream(std::ostream& stream, int32_t value);
// Reads an int32 length, then that many characters into `value`. A length of
// 0 or less reads nothing more, succeeds and leaves `value` as it was. A
// length beyond the bytes left in the stream fails without allocating it.
[[nodiscard]] bool ReadStringFromStream(std::istream& stream, std::string& value);
// Writes the length of `value`, then its characters.
[[nodiscard]] bool WriteStringToStream(std::ostream& stream, const std::string& value);
// ReadStringFromStream into `name` and, only when that worked, into `path`.
[[nodiscard]] bool ReadWarriorEntryFromStream(std::istream& stream, std::string& name, std::string& path);

#endif  // VELDERAN_DRIVER_UNIT_STREAMHELPERS_VERSION_001_H_
