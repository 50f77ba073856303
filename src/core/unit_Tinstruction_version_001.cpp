#include "core/unit_Tinstruction_version_001.h"

// ORDER OP
const char* const OpcodeNames[kOpcodeCount] = {"DAT", "MOV", "ADD", "SUB", "MUL", "DIV",
                                               "MOD", "JMP", "JMZ", "JMN", "DJN", "SPL",
                                               "SLT", "SEQ", "SNE", "NOP", "LDP", "STP"};
// ORDER MOD
const char* const ModifierNames[kModifierCount] = {".A ", ".B ", ".AB", ".BA", ".F ", ".X ", ".I "};
// ORDER MODE
const char* const AddressingSymbols[kAddressingModeCount] = {"#", "$", "@", "<", ">", "*", "{", "}"};
