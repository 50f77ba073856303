// Reads the warriors of a tournament. A WARRIOR argument is a Redcode
// source (.red, any letter case), a load file (any other file), or a
// directory, which stands for its .red and .load files in name order (a
// .load beside a .red of the same name is left out: the source is assembled
// with the tournament's settings). A source is assembled into load-file text
// and read by the load-file parser, exactly as velderan-settings and
// velderan would, so a warrior plays the same in both.
//
// Nothing throws: every problem is appended to `errors` as one line naming
// the file (and the line, when there is one), so that all of them can be
// listed before anything runs. Stateless; any thread may use it.
#ifndef VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTWARRIORLOADER_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTWARRIORLOADER_VERSION_001_H_

#include <cstdint>
#include <string>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"

// One problem found while reading a warrior: the file (or the label a text
// was given), the 1-based line (0 when it belongs to no line), the reason
// alone, and the whole one-line message naming all three.
struct TwarriorLoadError {
  std::string File;
  int32_t Line = 0;
  std::string Reason;
  std::string Message;
};

class TtournamentWarriorLoader {
 public:
  // The warrior files that `inputs` name, in order.
  static std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs,
                                               std::vector<std::string>& errors);
  // Reads `file` into `warrior` (code, start, name, length, hash) for a
  // tournament of `warriorCount` warriors; false when it cannot. The
  // assembler's warnings are appended to `warnings`. A source is assembled
  // with C's grouping of operators when `cPrecedence`.
  static bool Load(const std::string& file, const TsimulatorSettings& settings, size_t warriorCount,
                   TtournamentWarrior& warrior, std::vector<std::string>& errors,
                   std::vector<std::string>& warnings, bool cPrecedence = false);
  // As Load, for the text of a file already read: a Redcode source when
  // `isSource`, else a load file; `file` labels the errors and becomes
  // warrior.File. The name is the ;name of the source or load file, else
  // the stem of `file`.
  static bool LoadText(const std::string& file, const std::string& text, bool isSource,
                       const TsimulatorSettings& settings, size_t warriorCount, TtournamentWarrior& warrior,
                       std::vector<TwarriorLoadError>& errors, std::vector<std::string>& warnings,
                       bool cPrecedence = false);
  // The text after ";KEYWORD" (any letter case, then a blank or the end of
  // the line) on the first comment line that has one, without the blanks
  // around it; empty when no line has it. `keyword` in lower case.
  static std::string HeaderField(const std::vector<std::string>& lines, const std::string& keyword);
  // The ;author of the warrior `file` (its own text, not the assembled
  // code, after a byte-order mark), as UTF-8 text; empty when it has none.
  // Throws EFileError when it cannot be read.
  static std::string AuthorOf(const std::string& file);
  // True for the name of a Redcode source: the extension .red, any letter case.
  static bool IsSourceFile(const std::string& file);
  // 16 hex digits of a 64-bit FNV-1a hash over every cell (ValueA, ValueB
  // little-endian, modes byte, opcode byte) and then the start offset.
  static std::string Hash(const TinstructionArray& instructions, int32_t startOffset);
  // Gives every name that repeats an earlier one the suffix " (2)", " (3)",
  // ..., the first free one.
  static void MakeNamesUnique(std::vector<TtournamentWarrior>& warriors);
};

#endif  // VELDERAN_TOURNAMENT_UNIT_TTOURNAMENTWARRIORLOADER_VERSION_001_H_
