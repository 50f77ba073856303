// velderan-settings: writes a Settings.bin, the battle input file that
// velderan reads from its working directory.
//
//   velderan-settings [options] NAME=PATH...
//
// Every field of the settings block is an option with the program's default;
// the warriors follow as NAME=PATH arguments, in battle order. A PATH ending
// in .red is a Redcode source: it is assembled with the settings' constants
// into a load file beside the output file, and the entry names that file.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "asm/unit_EAssemblerError_version_001.h"
#include "asm/unit_TloadFileWriter_version_001.h"
#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "driver/unit_StreamHelpers_version_001.h"
#include "system/unit_TFileAccess_version_001.h"
#include "velderan_version.h"

namespace {

constexpr const char* kUsage =
    "Usage: velderan-settings [options] NAME=PATH...\n"
    "\n"
    "Writes the battle input file for velderan: the settings block, then one\n"
    "entry per warrior (display NAME, load file PATH), in the order given.\n"
    "PATH is stored as written; velderan takes a relative PATH from its working\n"
    "directory. A PATH ending in .red is a Redcode source: it is assembled with\n"
    "the settings below into NAME.load in the folder of FILE, and that file is\n"
    "stored instead.\n"
    "\n"
    "Options (default in brackets):\n"
    "  -o FILE                  file to write [Settings.bin]\n"
    "  --pspace-enabled 0|1     p-space flag, printed only [1]\n"
    "  --core-size N            cells in the core, 2 .. 16384 [8000]\n"
    "  --pspace-size N          p-space cells per warrior [500]\n"
    "  --max-warrior-size N     cells reserved per warrior when placing [100]\n"
    "  --max-warriors N         warriors per round the simulator sizes for [0]\n"
    "  --max-processes N        processes per warrior [8000]\n"
    "  --max-cycles N           cycles per round [80000]\n"
    "  --max-rounds N           rounds per pairing [100]\n"
    "  --min-distance N         printed only [100]\n"
    "  --battle-type duel|multi every pair, or all together [duel]\n"
    "  --scoring wins|wins-ties|survivors  scoring rule [wins-ties]\n"
    "  -h, --help               show this text\n"
    "  --version                show the version\n";

struct TUsageError {
  std::string Message;
};

int32_t ParseInteger(const std::string& option, const std::string& text) {
  int32_t value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (text.empty() || error != std::errc() || stop != end)
    throw TUsageError{option + ": '" + text + "' is not a 32-bit integer"};
  return value;
}

uint8_t ParseChoice(const std::string& option, const std::string& text,
                    const std::vector<std::string>& words) {
  for (size_t i = 0; i < words.size(); ++i)
    if (text == words[i]) return static_cast<uint8_t>(i);
  std::string accepted;
  for (const std::string& word : words) accepted += (accepted.empty() ? "" : ", ") + word;
  throw TUsageError{option + ": '" + text + "' is not one of " + accepted};
}

struct TWarriorEntry {
  std::string Name;
  std::string Path;
};

bool IsRedcodeSource(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".red";
}

// The assembler's predefined constants for a battle with these settings.
TredcodeAssemblerOptions AssemblerOptions(const TsimulatorSettings& settings, size_t warriorCount) {
  TredcodeAssemblerOptions options;
  options.CoreSize = settings.CoreSize;
  options.MaxProcesses = settings.MaxProcesses;
  options.MaxCycles = settings.MaxCycles;
  options.MaxLength = settings.MaxWarriorSize;
  options.MinDistance = settings.MinDistance;
  options.PSpaceSize = settings.PSpaceSize;
  options.Warriors = settings.BattleType == 0 ? 2 : static_cast<int32_t>(warriorCount);
  options.Rounds = settings.MaxRounds;
  return options;
}

// Assembles every entry whose PATH is a Redcode source into STEM.load in
// `folder` and points the entry at that file (relative, as velderan runs
// there). Throws EAssemblerError or EFileError; TUsageError when two
// different sources would write the same load file.
void AssembleSources(std::vector<TWarriorEntry>& warriors, const TsimulatorSettings& settings,
                     const std::filesystem::path& folder) {
  const TredcodeAssemblerOptions options = AssemblerOptions(settings, warriors.size());
  std::map<std::string, std::string> written;  // load file name -> its source
  for (TWarriorEntry& warrior : warriors) {
    if (!IsRedcodeSource(warrior.Path)) continue;
    const std::string loadName = std::filesystem::path(warrior.Path).stem().string() + ".load";
    const auto [entry, isNew] = written.emplace(loadName, warrior.Path);
    if (!isNew && entry->second != warrior.Path)
      throw TUsageError{warrior.Path + " and " + entry->second + " would both be assembled to " + loadName};
    if (isNew) {
      std::ifstream source = OpenFileForReading(warrior.Path);
      const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
      std::vector<std::string> warnings;
      const std::string load = AssembleRedcodeToLoadText(text, warrior.Path, options, &warnings);
      for (const std::string& warning : warnings) std::cerr << warning << '\n';
      std::ofstream file = CreateFileForWriting(folder / loadName);
      if (!(file << load) || !file.flush())
        throw EFileError("Cannot write file \"" + (folder / loadName).string() + "\"");
    }
    warrior.Path = loadName;
  }
}

int Run(int argc, char** argv) {
  TsimulatorSettings settings;
  std::string output = "Settings.bin";
  std::vector<TWarriorEntry> warriors;

  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw TUsageError{arg + " needs a value"};
      return args[++i];
    };
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--version") {
      std::cout << "velderan-settings " VELDERAN_VERSION "\n";
      return 0;
    } else if (arg == "-o") {
      output = value();
    } else if (arg == "--pspace-enabled") {
      settings.PSpaceEnabled = ParseChoice(arg, value(), {"0", "1"});
    } else if (arg == "--core-size") {
      settings.CoreSize = ParseInteger(arg, value());
    } else if (arg == "--pspace-size") {
      settings.PSpaceSize = ParseInteger(arg, value());
    } else if (arg == "--max-warrior-size") {
      settings.MaxWarriorSize = ParseInteger(arg, value());
    } else if (arg == "--max-warriors") {
      settings.MaxWarriors = ParseInteger(arg, value());
    } else if (arg == "--max-processes") {
      settings.MaxProcesses = ParseInteger(arg, value());
    } else if (arg == "--max-cycles") {
      settings.MaxCycles = ParseInteger(arg, value());
    } else if (arg == "--max-rounds") {
      settings.MaxRounds = ParseInteger(arg, value());
    } else if (arg == "--min-distance") {
      settings.MinDistance = ParseInteger(arg, value());
    } else if (arg == "--battle-type") {
      settings.BattleType = ParseChoice(arg, value(), {"duel", "multi"});
    } else if (arg == "--scoring") {
      settings.ScoringType = ParseChoice(arg, value(), {"wins", "wins-ties", "survivors"});
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw TUsageError{"unknown option " + arg};
    } else {
      const size_t eq = arg.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
        throw TUsageError{"'" + arg + "' is not a warrior NAME=PATH"};
      warriors.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
    }
  }

  if (const std::string refusal = CheckSettingsForRun(settings); !refusal.empty()) throw TUsageError{refusal};
  if (settings.MaxCycles < 0) throw TUsageError{"--max-cycles: must not be negative"};
  if (settings.MaxRounds < 0) throw TUsageError{"--max-rounds: must not be negative"};

  const std::filesystem::path base = std::filesystem::path(output).parent_path();
  try {
    AssembleSources(warriors, settings, base.empty() ? std::filesystem::path(".") : base);
  } catch (const EAssemblerError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  } catch (const Exception& e) {
    std::cerr << "velderan-settings: " << e.what() << '\n';
    return 1;
  }

  std::ostringstream block;
  bool written = settings.SaveToStream(block) && WriteIntegerToStream(block, static_cast<int32_t>(warriors.size()));
  for (const TWarriorEntry& warrior : warriors)
    written = written && WriteStringToStream(block, warrior.Name) && WriteStringToStream(block, warrior.Path);

  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  const std::string bytes = block.str();
  if (!written || !file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
    std::cerr << "velderan-settings: cannot write " << output << ": " << std::strerror(errno) << '\n';
    return 1;
  }

  // A warrior path that does not resolve from the output's folder is worth a
  // warning, not a refusal: the file may be created later.
  for (const TWarriorEntry& warrior : warriors) {
    const std::filesystem::path path(warrior.Path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path.is_absolute() ? path : base / path, ec))
      std::cerr << "velderan-settings: warning: " << warrior.Path << " (" << warrior.Name
                << ") is not a file seen from " << (base.empty() ? std::string(".") : base.string()) << '\n';
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const TUsageError& e) {
    std::cerr << "velderan-settings: " << e.Message << "\n(see velderan-settings --help)\n";
    return 2;
  }
}
