// Which instruction forms are legal: one byte per (opcode, modifier, A-mode,
// B-mode), 255 legal and 0 not, plus counts and flags derived level by level
// by UpdateSummaries. Preset 0 is the ICWS'88 set under '94 modifiers
// (124 forms); preset 1 makes all 8064 forms legal. Owned by the settings;
// written on the main thread before any battle runs, and consulted by nothing
// inside a battle.
#ifndef VELDERAN_CONFIG_UNIT_TREDCODEINSTRUCTIONSET_VERSION_001_H_
#define VELDERAN_CONFIG_UNIT_TREDCODEINSTRUCTIONSET_VERSION_001_H_

#include <cstdint>

#include "core/unit_Tinstruction_version_001.h"

class TredcodeInstructionSet {
 public:
  TredcodeInstructionSet() = default;
  TredcodeInstructionSet(const TredcodeInstructionSet&) = delete;
  TredcodeInstructionSet& operator=(const TredcodeInstructionSet&) = delete;

  // Clears Legal, applies preset 0 (SetPreset88) or 1 (SetAllLegal); any
  // other value adds nothing. Then UpdateSummaries.
  void LoadPreset(uint8_t preset);
  // Marks the 124 forms of preset 0 legal; touches nothing else.
  void SetPreset88();
  // Marks every form legal.
  void SetAllLegal();
  // Recomputes every count and flag from Legal alone.
  void UpdateSummaries();

  // Indexed [opcode][modifier][A-mode][B-mode]; any non-zero value is legal.
  uint8_t Legal[kOpcodeCount][kModifierCount][kAddressingModeCount][kAddressingModeCount] = {};
  uint8_t LegalOpcodeCount = 0;
  uint8_t LegalModifierCount[kOpcodeCount] = {};
  uint8_t LegalAModeCount[kOpcodeCount][kModifierCount] = {};
  uint8_t LegalBModeCount[kOpcodeCount][kModifierCount][kAddressingModeCount] = {};
  uint8_t OpcodeLegal[kOpcodeCount] = {};
  uint8_t ModifierLegal[kOpcodeCount][kModifierCount] = {};
  uint8_t AModeLegal[kOpcodeCount][kModifierCount][kAddressingModeCount] = {};
};

#endif  // VELDERAN_CONFIG_UNIT_TREDCODEINSTRUCTIONSET_VERSION_001_H_
