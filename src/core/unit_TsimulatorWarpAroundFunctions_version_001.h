// Folding of loaded numbers into the core.
#ifndef VELDERAN_CORE_UNIT_TSIMULATORWARPAROUNDFUNCTIONS_VERSION_001_H_
#define VELDERAN_CORE_UNIT_TSIMULATORWARPAROUNDFUNCTIONS_VERSION_001_H_

#include <cstdint>

// (value + size) rem size, with the remainder taking the dividend's sign and
// the sum formed without overflow. Values >= -size land in 0 .. size-1;
// smaller ones stay negative, and a second application brings them into range.
// REQUIRES: size > 0.
inline int32_t WarpAround(int32_t value, int32_t size) {
  return static_cast<int32_t>((static_cast<int64_t>(value) + size) % size);
}

#endif  // VELDERAN_CORE_UNIT_TSIMULATORWARPAROUNDFUNCTIONS_VERSION_001_H_
