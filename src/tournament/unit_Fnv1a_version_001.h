// The 64-bit FNV-1a hash, byte by byte: the one hash of warrior code (the
// warrior hash of tournaments and hills) and of a hill's pair keys. A value
// type; any thread.
#ifndef VELDERAN_TOURNAMENT_UNIT_FNV1A_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_FNV1A_VERSION_001_H_

#include <cstdint>
#include <string_view>

class Tfnv1a {
 public:
  // Adds one byte.
  constexpr void Add(uint8_t byte) {
    Value ^= byte;
    Value *= kPrime;
  }
  // Adds the `bytes` lowest bytes of `value`, lowest first (little-endian).
  constexpr void AddLittleEndian(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) Add(static_cast<uint8_t>(value >> (8 * i)));
  }
  // Adds every character of `text`, as unsigned bytes.
  constexpr void Add(std::string_view text) {
    for (char c : text) Add(static_cast<uint8_t>(c));
  }

  static constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
  static constexpr uint64_t kPrime = 0x100000001b3ULL;
  // The hash of what was added so far (the offset basis before anything).
  uint64_t Value = kOffsetBasis;
};

#endif  // VELDERAN_TOURNAMENT_UNIT_FNV1A_VERSION_001_H_
