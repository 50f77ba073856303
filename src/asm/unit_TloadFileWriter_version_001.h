// Writes an assembled warrior as a load file, the text the simulator's
// load-file parser reads:
//
//   ;redcode
//   ;name NAME
//   ;author AUTHOR
//   <label> OPC.MOD A, B        one line per instruction, nothing between
//
// The label column holds "START" on the start instruction and blanks
// elsewhere; the opcode column is padded so that a one-letter modifier is
// followed by blanks; every operand has its mode symbol and a signed number
// in -(CoreSize-1)/2 .. CoreSize/2, as assemblers print relative addresses.
// Because the parser takes the first line of any kind that contains "start"
// in any letter case as the start marker, the name and author are rewritten
// so that they never contain it. Stateless; any thread may use it.
#ifndef VELDERAN_ASM_UNIT_TLOADFILEWRITER_VERSION_001_H_
#define VELDERAN_ASM_UNIT_TLOADFILEWRITER_VERSION_001_H_

#include <cstdint>
#include <string>
#include <vector>

#include "asm/unit_TredcodeAssembler_version_001.h"
#include "core/unit_Tinstruction_version_001.h"

class TloadFileWriter {
 public:
  // The whole load file, each line ended by "\n". REQUIRES: coreSize >= 1.
  static std::string Format(const TassembledWarrior& warrior, int32_t coreSize);
  // One instruction line without its line end, e.g. "START  MOV.I  $0, $1".
  static std::string FormatInstruction(const Tinstruction& cell, bool isStart, int32_t coreSize);
  // `text` on one line, trimmed, control characters turned into blanks and
  // every "start" (any case) broken up as "s-tart" so the marker cannot match.
  static std::string HeaderText(const std::string& text);
};

// Assembles one source text and writes it as a load file: the one call that
// tools taking Redcode sources need. `fileName` labels messages; warnings are
// appended to `warnings` when it is given. Throws EAssemblerError.
std::string AssembleRedcodeToLoadText(const std::string& source, const std::string& fileName,
                                      const TredcodeAssemblerOptions& options,
                                      std::vector<std::string>* warnings = nullptr);

#endif  // VELDERAN_ASM_UNIT_TLOADFILEWRITER_VERSION_001_H_
