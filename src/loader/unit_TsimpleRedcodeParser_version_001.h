// The load-file parser: turns a warrior's load file into its code
// (`Instructions`) and its `StartOffset`.
//
// A load file holds one fully spelled-out instruction per line, with comment
// lines (";" in the first column) ahead of them:
//
//   ;redcode
//   ;name Dwarf
//   ;author Velderan team
//   START   ADD.AB  #4, $3
//           MOV.I   $2, @2
//
// The parser is not an assembler. It finds each part of a line by searching
// it for the fixed texts of its own name tables (containment, ignoring letter
// case, entries tried in table order, the first entry that occurs wins). The
// start instruction is the one on the line that contains "START", counted
// from line index 3 over all lines of the file. Any line it cannot read ends
// the load with an `Exception` carrying one of the seven fixed messages below.
//
// The parser keeps no state: its operations are free functions of this unit
// and its tables are global and read-only. The driver calls LoadWarrior on
// the main thread, before the warrior is handed to a simulator.
#ifndef VELDERAN_LOADER_UNIT_TSIMPLEREDCODEPARSER_VERSION_001_H_
#define VELDERAN_LOADER_UNIT_TSIMPLEREDCODEPARSER_VERSION_001_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Tinstruction_version_001.h"

// The parser's name tables. ORDER OP, ORDER MOD, ORDER MODE: the same order as
// the enumerations of core/unit_Tinstruction_version_001.h, and the searches
// depend on it. The opcode table differs from `OpcodeNames` at 13, which it
// calls "CMP" (the parser also accepts "SEQ" there).
extern const char* const ParserOpcodeNames[kOpcodeCount];
extern const char* const ParserModifierNames[kModifierCount];
extern const char* const ParserAddressingSymbols[kAddressingModeCount];
// Names of the addressing modes, padded to seven characters; no parsing step
// uses them.
extern const char* const AddressingNames[kAddressingModeCount];

// The fixed texts of the load-file format.
inline constexpr const char* kParserSeqName = "SEQ";
inline constexpr const char* kParserOperandSeparator = ",";
inline constexpr const char* kParserStartMarker = "START";

// The seven messages of a line that cannot be parsed, one per step of
// ParseInstruction. They name neither the file nor the line.
inline constexpr const char* kFailedToFindInstruction = "Failed to find instruction";
inline constexpr const char* kFailedToFindModifier = "Failed to find modifier";
inline constexpr const char* kFailedToFindComma = "Failed to find comma";
inline constexpr const char* kFailedToFindAddressingA = "Failed to find addressing A";
inline constexpr const char* kFailedToFindAddressingB = "Failed to find addressing B";
inline constexpr const char* kFailedToReadValueA = "Failed to read value A";
inline constexpr const char* kFailedToReadValueB = "Failed to read value B";

// Reads the file at `path` and sets the warrior's `Instructions` and
// `StartOffset` (ParseLines, FindStartOffset, NormaliseInstructions); every
// number of the code ends in 0 .. CoreSize-1. Raises EFileError when the file
// cannot be read, and Exception with one of the seven messages at the first
// line that cannot be parsed; the warrior then keeps its partly filled code
// and its old StartOffset.
// REQUIRES: CoreSize >= 1 (std::invalid_argument otherwise).
void LoadWarrior(const std::filesystem::path& path, TSimulatorWarrior& warrior, int32_t CoreSize);

// Fills all six bytes of `cell` from one instruction line, each number
// folded once by WarpAround (a number below -CoreSize stays negative until
// NormaliseInstructions). Raises Exception with the message of the first
// step that fails; the cell may then be partly written.
// REQUIRES: CoreSize >= 1 (std::invalid_argument otherwise).
void ParseInstruction(const std::string& line, Tinstruction& cell, int32_t CoreSize);

// The steps of LoadWarrior, public for tests and tools; the program itself
// calls only LoadWarrior.
// Parses every line that does not start with ";" into the warrior's code,
// which grows by 100 cells at a time and is cut to the count at the end.
// Raises as ParseInstruction, leaving the code uncut.
void ParseLines(const std::vector<std::string>& lines, TSimulatorWarrior& warrior, int32_t CoreSize);
// StartOffset := (index of the first line containing "START") - 3, or 0 when
// no line contains it. Comment lines count and are searched; the result is
// not checked against the code.
void FindStartOffset(const std::vector<std::string>& lines, TSimulatorWarrior& warrior);
// Brings every field of every cell into range: opcode mod 18, modifier mod 7,
// modes mod 8 (bits 6-7 cleared), each number folded once more by WarpAround,
// which puts any number ParseInstruction made into 0 .. CoreSize-1.
// REQUIRES: CoreSize >= 1 (std::invalid_argument otherwise).
void NormaliseInstructions(TSimulatorWarrior& warrior, int32_t CoreSize);

#endif  // VELDERAN_LOADER_UNIT_TSIMPLEREDCODEPARSER_VERSION_001_H_
