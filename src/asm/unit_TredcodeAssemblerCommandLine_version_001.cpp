/*
 * Turns a list of program arguments into assembler options and a list of sources, then assembles
 * each source into load-file text. Run parses everything first, so a bad argument stops the
 * program before a source is read. It then hands the sources one by one to AssembleOne, which
 * reports a failing source on the error stream and returns false, and this only changes the exit
 * status. The options and sources are gathered in members that Run does not reset, so an object is
 * meant for one Run.
 */
#include "asm/unit_TredcodeAssemblerCommandLine_version_001.h"

#include <filesystem>
#include <limits>
#include <istream>
#include <iterator>
#include <ostream>

#include "asm/unit_EAssemblerError_version_001.h"
#include "asm/unit_TloadFileWriter_version_001.h"
#include "asm/unit_TredcodeSourceFile_version_001.h"
#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_NumberText_version_001.h"
#include "system/unit_TfileStore_version_001.h"
#include "velderan_version.h"

namespace {

// The usage text; the core sizes are those every program accepts.
std::string Usage() {
  // The defaults in parentheses are plain text, not read from the options, so a changed default
  // must be edited here too.
  return "Usage: velderan-asm [options] FILE.red...\n"
         "Writes FILE.load beside each source; \"-\" reads standard input and writes standard output.\n"
         "\n"
         "Options:\n"
         "  -o DIR               write the load files into DIR\n"
         "  --core-size N        CORESIZE, " +
         std::to_string(kMinCoreSize) + " .. " + std::to_string(kMaxCoreSize) +
         " (8000)\n"
         "  --max-processes N    MAXPROCESSES (8000)\n"
         "  --max-cycles N       MAXCYCLES (80000)\n"
         "  --max-length N       MAXLENGTH, the longest warrior accepted (100)\n"
         "  --min-distance N     MINDISTANCE (100)\n"
         "  --pspace-size N      PSPACESIZE (500)\n"
         "  --warriors N         WARRIORS (2)\n"
         "  --rounds N           ROUNDS (1)\n"
         "  --c-precedence       group chains of operators as C does; by default they group as the\n"
         "                       hills' assemblers group them (10-2*3-1 is 5, in C 3), which is what\n"
         "                       published warriors' numbers mean\n"
         "  -h, --help           show this text\n"
         "  --version            show the version\n";
}

// A positive decimal int32 with nothing around it.
bool ParsePositive(const std::string& text, int32_t& value) {
  return ParseDecimalIn(text, int32_t{1}, std::numeric_limits<int32_t>::max(), value);
}

}  // namespace

// The streams are held by reference and must outlive the object.
TredcodeAssemblerCommandLine::TredcodeAssemblerCommandLine(std::istream& input, std::ostream& output,
                                                           std::ostream& errors)
    : Input(input), Output(output), Errors(errors) {}

int TredcodeAssemblerCommandLine::Run(const std::vector<std::string>& arguments) {
  if (!ParseArguments(arguments)) {
    Errors << Usage();
    return kUsageError;
  }
  if (HelpRequested) {
    Output << Usage();
    return kSuccess;
  }
  if (VersionRequested) {
    Output << "velderan-asm " VELDERAN_VERSION "\n";
    return kSuccess;
  }
  bool allGood = true;
  // AssembleOne stands to the left of &&, so it also runs after an earlier failure; the other way
  // round, the first bad source would skip the rest.
  for (const std::string& source : Sources) allGood = AssembleOne(source) && allGood;
  return allGood ? kSuccess : kAssemblyFailed;
}

// Returns false only after writing the reason to Errors; Run then adds the usage text.
bool TredcodeAssemblerCommandLine::ParseArguments(const std::vector<std::string>& arguments) {
  // Each name is paired with a pointer into Options, so a parsed number lands in its field
  // directly and a repeated option keeps the last value.
  const std::pair<const char*, int32_t*> numeric[] = {
      {"--core-size", &Options.CoreSize},       {"--max-processes", &Options.MaxProcesses},
      {"--max-cycles", &Options.MaxCycles},     {"--max-length", &Options.MaxLength},
      {"--min-distance", &Options.MinDistance}, {"--pspace-size", &Options.PSpaceSize},
      {"--warriors", &Options.Warriors},        {"--rounds", &Options.Rounds},
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    std::string value;
    bool hasValue = false;
    // Splits at the first "=": "--core-size=800" becomes "--core-size" and "800". Only long
    // options are split, so "-o=out" ends up as an unknown option.
    if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos) {
      value = argument.substr(argument.find('=') + 1);
      argument = argument.substr(0, argument.find('='));
      hasValue = true;
    }
    // Without an inline value the next argument is taken whatever it looks like, and advancing i
    // keeps the loop from reading it again: "-o --version" names a directory.
    auto takeValue = [&]() {
      if (hasValue) return true;
      if (i + 1 >= arguments.size()) {
        Errors << "velderan-asm: " << argument << " needs a value\n";
        return false;
      }
      value = arguments[++i];
      return true;
    };
    // Returning here skips later arguments and the checks after the loop, so help needs no source
    // file.
    if (argument == "-h" || argument == "--help") {
      HelpRequested = true;
      return true;
    }
    if (argument == "--version") {
      VersionRequested = true;
      return true;
    }
    if (argument == "--c-precedence") {
      if (hasValue) {
        Errors << "velderan-asm: --c-precedence takes no value\n";
        return false;
      }
      Options.CPrecedence = true;
      continue;
    }
    if (argument == "-o") {
      if (!takeValue()) return false;
      OutputDirectory = value;
      continue;
    }
    bool matched = false;
    for (const auto& [name, field] : numeric) {
      if (argument != name) continue;
      matched = true;
      if (!takeValue()) return false;
      if (!ParsePositive(value, *field)) {
        Errors << "velderan-asm: " << argument << " needs a positive whole number, not \"" << value << "\"\n";
        return false;
      }
    }
    if (matched) continue;
    // The size test lets a lone "-" through as a source, meaning standard input.
    if (argument.size() > 1 && argument[0] == '-') {
      Errors << "velderan-asm: unknown option " << argument << "\n";
      return false;
    }
    Sources.push_back(argument);
  }
  // Checked after the loop, so it sees the final value; the other numbers need only be positive.
  if (Options.CoreSize < kMinCoreSize || Options.CoreSize > kMaxCoreSize) {
    Errors << "velderan-asm: --core-size must lie in " << kMinCoreSize << " .. " << kMaxCoreSize << "\n";
    return false;
  }
  if (Sources.empty()) {
    Errors << "velderan-asm: no source files given\n";
    return false;
  }
  return true;
}

bool TredcodeAssemblerCommandLine::AssembleOne(const std::string& path) {
  namespace fs = std::filesystem;
  const bool standardStreams = path == "-";
  const std::string displayName = standardStreams ? "<stdin>" : path;
  try {
    std::string source;
    source = standardStreams ? ReadRedcodeStream(Input, displayName) : ReadRedcodeFile(path);
    std::vector<std::string> warnings;
    // The whole text exists before anything is written, so a source that fails to assemble leaves
    // an existing load file untouched. Its warnings are then not printed, as the exception skips
    // the loop below.
    const std::string loadText = AssembleRedcodeToLoadText(source, displayName, Options, &warnings);
    for (const std::string& warning : warnings) Errors << warning << "\n";
    if (standardStreams) {
      Output << loadText;
      return true;
    }
    // "w/a.red" gives "w/a.load", or "out/a.load" with "-o out"; a bare "a.red" has an empty
    // parent path and gives "a.load".
    const fs::path target =
        (OutputDirectory.empty() ? fs::path(path).parent_path() : fs::path(OutputDirectory)) /
        (fs::path(path).stem().string() + ".load");
    TfileStore::Write(target, loadText);
    return true;
  } catch (const EAssemblerError& error) {
    // This message already carries the file name and position, so it gets no prefix; the handler
    // must precede the one for the base class, which would otherwise catch it.
    Errors << error.what() << "\n";
  } catch (const Exception& error) {
    Errors << displayName << ": error: " << error.what() << "\n";
  }
  return false;
}
