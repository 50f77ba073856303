/*
 * Moves bytes, integers and strings between a stream and memory, the larger readers and writers
 * being built on the integer ones. The first step that fails ends the call, and the bytes already
 * moved are not taken back.
 */
#include "driver/unit_StreamHelpers_version_001.h"

#include <algorithm>

bool ReadByteFromStream(std::istream& stream, uint8_t& value) {
  char c;
  if (!stream.read(&c, 1)) return false;
  value = static_cast<uint8_t>(c);
  return true;
}

bool WriteByteToStream(std::ostream& stream, uint8_t value) {
  const char c = static_cast<char>(value);
  return static_cast<bool>(stream.write(&c, 1));
}

bool ReadIntegerFromStream(std::istream& stream, int32_t& value) {
  unsigned char b[4];
  if (!stream.read(reinterpret_cast<char*>(b), 4)) return false;
  // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more never shifts
  // into a signed sign bit. The bytes 2C 01 00 00 give 44 + 256 = 300.
  value = static_cast<int32_t>(uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) |
                               (uint32_t{b[3]} << 24));
  return true;
}

bool WriteIntegerToStream(std::ostream& stream, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                     static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
  return static_cast<bool>(stream.write(b, 4));
}

bool ReadStringFromStream(std::istream& stream, std::string& value) {
  int32_t length;
  if (!ReadIntegerFromStream(stream, length)) return false;
  if (length <= 0) return true;
  // Read in bounded chunks, so that a damaged length never allocates more
  // than the stream actually holds.
  std::string text;
  constexpr int32_t kChunk = 1 << 16;
  char buffer[kChunk];
  int32_t left = length;
  while (left > 0) {
    // A length of 70000 is read as 65536 and then 4464 characters.
    const int32_t n = std::min(left, kChunk);
    if (!stream.read(buffer, n)) return false;
    text.append(buffer, static_cast<size_t>(n));
    left -= n;
  }
  // Assigned only once the last chunk has arrived, so a failed read leaves the caller's string
  // unchanged.
  value = std::move(text);
  return true;
}

bool WriteStringToStream(std::ostream& stream, const std::string& value) {
  if (!WriteIntegerToStream(stream, static_cast<int32_t>(value.size()))) return false;
  return static_cast<bool>(stream.write(value.data(), static_cast<std::streamsize>(value.size())));
}

bool ReadWarriorEntryFromStream(std::istream& stream, std::string& name, std::string& path) {
  if (!ReadStringFromStream(stream, name)) return false;
  return ReadStringFromStream(stream, path);
}
