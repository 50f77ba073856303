// Instructions for a core of a given size, as tests write their warriors
// cell by cell.
#ifndef VELDERAN_TESTS_SUPPORT_TCORECELL_H_
#define VELDERAN_TESTS_SUPPORT_TCORECELL_H_

#include <cstdint>

#include "core/unit_Tinstruction_version_001.h"

// The maker of OP.MOD A, B cells for a core of `coreSize` cells, each
// value wrapped into 0 .. coreSize-1 as a loaded warrior's fields are:
//   const auto Cell = CellsOfCore(800);  ...  Cell(MOV, I, Dollar, 0, Dollar, 1)
inline auto CellsOfCore(int32_t coreSize) {
  return [coreSize](TOpcode op, TModifier mod, TAddressingMode a, int32_t valueA, TAddressingMode b,
                    int32_t valueB) {
    const auto wrap = [coreSize](int32_t v) { return static_cast<int16_t>(((v % coreSize) + coreSize) % coreSize); };
    return Tinstruction{wrap(valueA), wrap(valueB), ModesByte(a, b), OpByte(op, mod)};
  };
}

#endif  // VELDERAN_TESTS_SUPPORT_TCORECELL_H_
