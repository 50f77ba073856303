/*
 * Turns warrior arguments into tournament entrants: arguments become a list of files, and each
 * file's text becomes code, a start offset, a name and a hash. Source text first passes through
 * the assembler, so both kinds of input meet in the same load-line parser. Expected failures
 * become error entries, which lets a caller go on to the next file and report them together.
 * Nothing is shared between calls. Names are made unique in a separate step that needs the whole
 * list of warriors.
 */
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "asm/unit_EAssemblerError_version_001.h"
#include "asm/unit_TloadFileWriter_version_001.h"
#include "asm/unit_TredcodeAssembler_version_001.h"
#include "asm/unit_TredcodeSourceFile_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_TSimulatorWarrior_version_001.h"
#include "core/unit_Utf8Text_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "system/unit_TFileAccess_version_001.h"
#include "tournament/unit_Fnv1a_version_001.h"

namespace fs = std::filesystem;

namespace {

// The result keeps its dot, so "Imp.RED" gives ".red". The cast to unsigned char is needed because
// tolower is undefined for negative char values.
std::string LowerExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Strips spaces and tabs only. For "  Imp " first is 2 and the last non-blank is at 4, so 3
// characters are kept.
std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Parses `lines` as the program's loader does; every line it refuses goes to
// `errors` as "FILE:LINE: error: MESSAGE in "TEXT"".
bool ParseLoadLines(const std::string& file, const std::vector<std::string>& lines, int32_t coreSize,
                    TtournamentWarrior& warrior, std::vector<TwarriorLoadError>& errors) {
  // The first errors are kept, as the assembler's are, and the others counted.
  size_t faults = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Comment lines never reach the instruction parser; an empty line does.
    if (!lines[i].empty() && lines[i][0] == ';') continue;
    Tinstruction cell;
    try {
      ParseInstruction(lines[i], cell, coreSize);
    } catch (const Exception& e) {
      // Counts every refused line but stores only the first kMaxErrors, so the excess can be
      // worked out after the loop.
      if (faults++ >= TredcodeAssembler::kMaxErrors) continue;
      const auto line = static_cast<int32_t>(i + 1);
      errors.push_back({file, line, e.what(),
                        file + ":" + std::to_string(line) + ": error: " + e.what() + " in \"" + lines[i] + "\""});
    }
  }
  if (faults > TredcodeAssembler::kMaxErrors) {
    const std::string more = std::to_string(faults - TredcodeAssembler::kMaxErrors) + " more errors not shown";
    errors.push_back({file, 0, more, file + ": error: " + more});
  }
  if (faults > 0) return false;
  // Reached only when every line parsed by itself. The text is now parsed as a whole into a local,
  // so a refused file leaves the caller's warrior as it was.
  TSimulatorWarrior loaded;
  ParseLines(lines, loaded, coreSize);
  FindStartOffset(lines, loaded);
  NormaliseInstructions(loaded, coreSize);
  warrior.Instructions = std::move(loaded.Instructions);
  warrior.StartOffset = loaded.StartOffset;
  return true;
}

}  // namespace

// Keeps the order of the arguments, and a bad one does not stop the rest. A path that exists and
// is not a directory is taken whatever its extension.
std::vector<std::string> TtournamentWarriorLoader::ExpandInputs(const std::vector<std::string>& inputs,
                                                                std::vector<std::string>& errors) {
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    std::error_code ec;
    const fs::file_status status = fs::status(input, ec);
    // A missing path can show up in the file type without an error code, hence the second test and
    // the fixed text.
    if (ec || !fs::exists(status)) {
      errors.push_back(input + ": " + (ec ? ec.message() : std::string("No such file or directory")));
      continue;
    }
    if (!fs::is_directory(status)) {
      files.push_back(input);
      continue;
    }
    std::vector<fs::path> found;
    // Stems of the sources found. The set must be complete before any .load is judged, since a
    // directory is listed in no particular order: a.load, a.red and b.load give a.red and b.load.
    std::set<std::string> sourceStems;
    for (fs::directory_iterator it(input, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string extension = LowerExtension(it->path());
      if (extension != ".red" && extension != ".load") continue;
      if (!it->is_regular_file(ec)) continue;
      found.push_back(it->path());
      if (extension == ".red") sourceStems.insert(it->path().stem().string());
    }
    // Covers both a directory that cannot be opened and a listing that breaks off; what was found
    // so far is dropped, not half used.
    if (ec) {
      errors.push_back(input + ": " + ec.message());
      continue;
    }
    std::sort(found.begin(), found.end());
    const size_t before = files.size();
    for (const fs::path& path : found)
      if (LowerExtension(path) == ".red" || sourceStems.count(path.stem().string()) == 0)
        files.push_back(path.string());
    if (files.size() == before) errors.push_back(input + ": no .red or .load files in this directory");
  }
  return files;
}

// Reads the file according to its extension, leaves the rest to LoadText and passes on only the
// one-line messages of its errors.
bool TtournamentWarriorLoader::Load(const std::string& file, const TsimulatorSettings& settings,
                                    size_t warriorCount, TtournamentWarrior& warrior,
                                    std::vector<std::string>& errors, std::vector<std::string>& warnings,
                                    bool cPrecedence) {
  const bool isSource = IsSourceFile(file);
  std::string text;
  try {
    if (isSource) {
      text = ReadRedcodeFile(file);
    } else {
      // A load file must be a regular file (not a pipe or a device).
      CheckRedcodeFileSize(file);
      // Joined with line feeds because LoadText takes one text and splits it again.
      for (const std::string& line : ReadTextFileLines(file)) text += line + "\n";
    }
  } catch (const Exception& e) {
    errors.push_back(e.what());
    return false;
  }
  std::vector<TwarriorLoadError> found;
  const bool loaded =
      LoadText(file, text, isSource, settings, warriorCount, warrior, found, warnings, cPrecedence);
  for (const TwarriorLoadError& error : found) errors.push_back(error.Message);
  return loaded;
}

// On false the warrior is unchanged: its fields are written only after assembly and parsing have
// both succeeded.
bool TtournamentWarriorLoader::LoadText(const std::string& file, const std::string& text, bool isSource,
                                        const TsimulatorSettings& settings, size_t warriorCount,
                                        TtournamentWarrior& warrior, std::vector<TwarriorLoadError>& errors,
                                        std::vector<std::string>& warnings, bool cPrecedence) {
  std::vector<std::string> lines;
  try {
    lines = SplitLines(isSource ? AssembleRedcodeToLoadText(text, file,
                                                             TbattleSettingsDescription::AssemblerOptions(
                                                                 settings, warriorCount, cPrecedence),
                                                             &warnings)
                                : text);
  } catch (const EAssemblerError& e) {
    for (const TassemblerFault& fault : e.Faults) errors.push_back({file, fault.LineNumber, fault.Reason, fault.Message});
    // The exception may carry fewer faults than it counted: with a Total of 25 and 20 faults
    // listed, the extra entry says 5 more. It belongs to no line, so its line is 0.
    if (e.Total > e.Faults.size()) {
      const std::string more = std::to_string(e.Total - e.Faults.size()) + " more errors not shown";
      errors.push_back({file, 0, more, file + ": error: " + more});
    }
    return false;
  } catch (const Exception& e) {
    errors.push_back({file, 0, e.what(), e.what()});
    return false;
  }
  // A mark left in front would hide the leading ';' of the first line, which would then be parsed
  // as an instruction and missed by HeaderField.
  if (!isSource && !lines.empty()) lines.front() = std::string(WithoutByteOrderMark(lines.front()));
  if (!ParseLoadLines(file, lines, settings.CoreSize, warrior, errors)) return false;
  // Names and file names are shown and written as UTF-8 text.
  warrior.File = ValidUtf8(file);
  // For a source these are the assembled lines, so the name is taken from the assembler's output.
  // A ;name without text also falls back to the file stem.
  warrior.Name = ValidUtf8(HeaderField(lines, "name"));
  if (warrior.Name.empty()) warrior.Name = ValidUtf8(fs::path(file).stem().string());
  warrior.Length = static_cast<int32_t>(warrior.Instructions.size());
  warrior.Hash = Hash(warrior.Instructions, warrior.StartOffset);
  return true;
}

// The first matching line decides, even when nothing follows the keyword.
std::string TtournamentWarriorLoader::HeaderField(const std::vector<std::string>& lines, const std::string& keyword) {
  // Index just past ';' and the keyword, 5 for "name". ";Name Imp" has a blank there and gives
  // "Imp"; ";names x" has an 's' there and is passed over.
  const size_t end = keyword.size() + 1;
  for (const std::string& line : lines) {
    if (line.size() < end || line[0] != ';') continue;
    std::string word = line.substr(1, keyword.size());
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == keyword && (line.size() == end || line[end] == ' ' || line[end] == '\t')) return Trim(line.substr(end));
  }
  return {};
}

std::string TtournamentWarriorLoader::AuthorOf(const std::string& file) {
  std::vector<std::string> lines = ReadTextFileLines(file);
  if (!lines.empty()) lines.front() = std::string(WithoutByteOrderMark(lines.front()));
  return ValidUtf8(HeaderField(lines, "author"));
}

bool TtournamentWarriorLoader::IsSourceFile(const std::string& file) { return LowerExtension(file) == ".red"; }

// Covers code and start offset only, so the same program under another name or file has the same
// hash.
std::string TtournamentWarriorLoader::Hash(const TinstructionArray& instructions, int32_t startOffset) {
  Tfnv1a hash;
  for (const Tinstruction& cell : instructions) {
    // The low 16 bits of each value enter in a fixed byte order, which keeps the hash independent
    // of the machine's own.
    hash.AddLittleEndian(static_cast<uint16_t>(cell.ValueA), 2);
    hash.AddLittleEndian(static_cast<uint16_t>(cell.ValueB), 2);
    hash.Add(cell.Modes);
    hash.Add(cell.OpcodeByte);
  }
  hash.AddLittleEndian(static_cast<uint32_t>(startOffset), 4);
  // Sixteen digits and the terminating null; %016llx pads with leading zeros.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.Value));
  return text;
}

// The first holder of a name keeps it. All names are reserved beforehand, so a new suffix cannot
// collide with a later warrior: "A", "A", "A (2)" becomes "A", "A (3)", "A (2)".
void TtournamentWarriorLoader::MakeNamesUnique(std::vector<TtournamentWarrior>& warriors) {
  std::set<std::string> taken;
  for (const TtournamentWarrior& warrior : warriors) taken.insert(warrior.Name);
  std::set<std::string> seen;
  for (TtournamentWarrior& warrior : warriors) {
    if (seen.insert(warrior.Name).second) continue;
    for (int n = 2;; ++n) {
      const std::string candidate = warrior.Name + " (" + std::to_string(n) + ")";
      if (taken.insert(candidate).second) {
        warrior.Name = candidate;
        seen.insert(candidate);
        break;
      }
    }
  }
}
