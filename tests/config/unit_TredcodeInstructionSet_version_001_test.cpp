/*
 * Checks that the per-opcode, per-modifier and per-mode summaries of the instruction table agree
 * with its raw legality flags. A helper recounts the flags directly, so a wrong summary cannot
 * hide behind its own total. One test reads the table that default settings create; the other
 * loads several presets in turn into a single object, so leftovers from an earlier load would
 * show.
 */
#include "config/unit_TredcodeInstructionSet_version_001.h"

#include <gtest/gtest.h>

#include "config/unit_TsimulatorSettings_version_001.h"

namespace {

// Walks opcode, modifier, A-mode and B-mode, adding one per nonzero flag, so the total does not
// depend on which nonzero value marks legality.
int CountLegal(const TredcodeInstructionSet& set) {
  int n = 0;
  for (auto& op : set.Legal)
    for (auto& mod : op)
      for (auto& a : mod)
        for (uint8_t b : a) n += b != 0;
  return n;
}

constexpr int Op(TOpcode op) { return static_cast<int>(op); }
constexpr int Mod(TModifier mod) { return static_cast<int>(mod); }
constexpr int Mode(TAddressingMode mode) { return static_cast<int>(mode); }

TEST(TredcodeInstructionSet, Preset88Summaries) {
  using enum TOpcode;
  using enum TModifier;
  TsimulatorSettings settings;  // creates the table with preset 0
  const TredcodeInstructionSet& set = *settings.InstructionSet;
  EXPECT_EQ(CountLegal(set), 124);
  EXPECT_EQ(set.LegalOpcodeCount, 11);
  for (TOpcode op : {DAT, MOV, ADD, SUB, JMP, JMZ, JMN, DJN, SPL, SLT, SEQ}) EXPECT_EQ(set.OpcodeLegal[Op(op)], 255);
  for (TOpcode op : {MUL, DIV, MOD, SNE, NOP, LDP, STP}) {
    EXPECT_EQ(set.OpcodeLegal[Op(op)], 0);
    EXPECT_EQ(set.LegalModifierCount[Op(op)], 0);
  }
  for (TOpcode op : {DAT, JMP, JMZ, JMN, DJN, SPL}) EXPECT_EQ(set.LegalModifierCount[Op(op)], 1);
  for (TOpcode op : {MOV, ADD, SUB, SLT, SEQ}) EXPECT_EQ(set.LegalModifierCount[Op(op)], 2);
  // B-mode counts are kept per A-mode: MOV.AB has one legal A-mode, Number, with 3 B-modes, so its
  // Dollar entry must be 0.
  EXPECT_EQ(set.LegalAModeCount[Op(MOV)][Mod(AB)], 1);
  EXPECT_EQ(set.LegalAModeCount[Op(MOV)][Mod(I)], 3);
  EXPECT_EQ(set.LegalAModeCount[Op(DAT)][Mod(F)], 2);
  EXPECT_EQ(set.LegalAModeCount[Op(JMP)][Mod(B)], 3);
  EXPECT_EQ(set.LegalBModeCount[Op(JMP)][Mod(B)][Mode(TAddressingMode::Dollar)], 4);
  EXPECT_EQ(set.LegalBModeCount[Op(DAT)][Mod(F)][Mode(TAddressingMode::Number)], 2);
  EXPECT_EQ(set.LegalBModeCount[Op(MOV)][Mod(AB)][Mode(TAddressingMode::Number)], 3);
  EXPECT_EQ(set.LegalBModeCount[Op(MOV)][Mod(AB)][Mode(TAddressingMode::Dollar)], 0);
  // Relies on enumerator order: Greater and every mode after it must be illegal as an A-mode.
  for (int m = Mode(TAddressingMode::Greater); m < kAddressingModeCount; ++m)
    for (auto& op : set.AModeLegal)
      for (auto& mod : op) EXPECT_EQ(mod[m], 0);
}

TEST(TredcodeInstructionSet, PresetOneAndOthers) {
  TredcodeInstructionSet set;
  set.LoadPreset(1);
  // Everything is legal here: 18 opcodes * 7 modifiers * 8 A-modes * 8 B-modes = 8064.
  EXPECT_EQ(CountLegal(set), 8064);
  EXPECT_EQ(set.LegalOpcodeCount, 18);
  for (int op = 0; op < kOpcodeCount; ++op) {
    EXPECT_EQ(set.LegalModifierCount[op], 7);
    for (int mod = 0; mod < kModifierCount; ++mod) {
      EXPECT_EQ(set.LegalAModeCount[op][mod], 8);
      EXPECT_EQ(set.ModifierLegal[op][mod], 255);
      for (int a = 0; a < kAddressingModeCount; ++a) EXPECT_EQ(set.LegalBModeCount[op][mod][a], 8);
    }
  }

  set.LoadPreset(0);  // nothing of preset 1 survives
  EXPECT_EQ(CountLegal(set), 124);

  // Loading over preset 0 must bring both flags and summaries back to zero.
  set.LoadPreset(2);
  EXPECT_EQ(CountLegal(set), 0);
  EXPECT_EQ(set.LegalOpcodeCount, 0);
  EXPECT_EQ(set.OpcodeLegal[0], 0);
  EXPECT_EQ(set.LegalBModeCount[Op(TOpcode::JMP)][Mod(TModifier::B)][1], 0);
}

}  // namespace
