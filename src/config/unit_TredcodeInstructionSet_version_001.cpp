/*
 * Builds a table of legal instruction forms and derives summaries from it at four levels: opcode,
 * modifier, A-mode and B-mode. LoadPreset clears the table, lets a preset mark its forms, then
 * recomputes the summaries. The preset methods write the table alone, so a caller that uses them
 * or edits the table directly must call UpdateSummaries afterwards, or the flags and counts go
 * stale.
 */
#include "config/unit_TredcodeInstructionSet_version_001.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr uint8_t kLegal = 255;

// One row of preset 0: every pair of the listed A-modes and B-modes.
struct TPresetRow {
  TOpcode Opcode;
  TModifier Modifier;
  // A view, not a copy: the lists named in SetPreset88 hold the elements and must outlive the
  // rows.
  std::initializer_list<TAddressingMode> AModes;
  std::initializer_list<TAddressingMode> BModes;
};

}  // namespace

void TredcodeInstructionSet::LoadPreset(uint8_t preset) {
  // SetPreset88 only adds forms, so without this clear those of an earlier preset would stay
  // legal.
  std::memset(Legal, 0, sizeof Legal);
  if (preset == 0) SetPreset88();
  if (preset == 1) SetAllLegal();
  UpdateSummaries();
}

void TredcodeInstructionSet::SetPreset88() {
  using enum TOpcode;
  using enum TModifier;
  using M = TAddressingMode;
  const auto imm = {M::Number};
  const auto dir = {M::Dollar, M::At, M::Smaller};
  const auto any = {M::Number, M::Dollar, M::At, M::Smaller};
  const auto datModes = {M::Number, M::Smaller};
  const TPresetRow rows[] = {
      {DAT, F, datModes, datModes}, {MOV, AB, imm, dir}, {MOV, I, dir, dir},  {ADD, AB, imm, dir},
      {ADD, F, dir, dir},           {SUB, AB, imm, dir}, {SUB, F, dir, dir},  {JMP, B, dir, any},
      {JMZ, B, dir, any},           {JMN, B, dir, any},  {DJN, B, dir, any},  {SPL, B, dir, any},
      {SLT, AB, imm, dir},          {SLT, B, dir, dir},  {SEQ, AB, imm, dir}, {SEQ, I, dir, dir},
  };
  // Each row adds its A-modes times its B-modes: MOV gives 1 x 3 forms under AB and 3 x 3 under I,
  // 12 in all.
  for (const TPresetRow& row : rows)
    for (TAddressingMode a : row.AModes)
      for (TAddressingMode b : row.BModes)
        Legal[static_cast<int>(row.Opcode)][static_cast<int>(row.Modifier)][static_cast<int>(a)]
             [static_cast<int>(b)] = kLegal;
}

void TredcodeInstructionSet::SetAllLegal() { std::memset(Legal, kLegal, sizeof Legal); }

void TredcodeInstructionSet::UpdateSummaries() {
  // Opcodes.
  LegalOpcodeCount = 0;
  for (int op = 0; op < kOpcodeCount; ++op) {
    OpcodeLegal[op] = 0;
    // The break leaves only the B-mode loop; the flag in the outer conditions ends the rest of the
    // search at the first legal form.
    for (int mod = 0; mod < kModifierCount && !OpcodeLegal[op]; ++mod)
      for (int a = 0; a < kAddressingModeCount && !OpcodeLegal[op]; ++a)
        for (int b = 0; b < kAddressingModeCount; ++b)
          if (Legal[op][mod][a][b]) {
            OpcodeLegal[op] = kLegal;
            break;
          }
    if (OpcodeLegal[op]) ++LegalOpcodeCount;
  }
  // Modifiers.
  std::memset(LegalModifierCount, 0, sizeof LegalModifierCount);
  for (int op = 0; op < kOpcodeCount; ++op)
    for (int mod = 0; mod < kModifierCount; ++mod) {
      ModifierLegal[op][mod] = 0;
      for (int a = 0; a < kAddressingModeCount && !ModifierLegal[op][mod]; ++a)
        for (int b = 0; b < kAddressingModeCount; ++b)
          if (Legal[op][mod][a][b]) {
            ModifierLegal[op][mod] = kLegal;
            break;
          }
      if (ModifierLegal[op][mod]) ++LegalModifierCount[op];
    }
  // A-modes.
  std::memset(LegalAModeCount, 0, sizeof LegalAModeCount);
  for (int op = 0; op < kOpcodeCount; ++op)
    for (int mod = 0; mod < kModifierCount; ++mod)
      for (int a = 0; a < kAddressingModeCount; ++a) {
        AModeLegal[op][mod][a] = 0;
        // One legal B-mode is enough, so the count is of usable A-modes, not of pairs: under
        // preset 0, MOV with AB counts 1 A-mode, though that mode has 3 B-modes.
        for (int b = 0; b < kAddressingModeCount; ++b)
          if (Legal[op][mod][a][b]) {
            AModeLegal[op][mod][a] = kLegal;
            break;
          }
        if (AModeLegal[op][mod][a]) ++LegalAModeCount[op][mod];
      }
  // B-modes.
  std::memset(LegalBModeCount, 0, sizeof LegalBModeCount);
  // The lowest level has no flag of its own, as the table already holds it; every B-mode is
  // counted, hence no early exit.
  for (int op = 0; op < kOpcodeCount; ++op)
    for (int mod = 0; mod < kModifierCount; ++mod)
      for (int a = 0; a < kAddressingModeCount; ++a)
        for (int b = 0; b < kAddressingModeCount; ++b)
          if (Legal[op][mod][a][b]) ++LegalBModeCount[op][mod][a];
}
