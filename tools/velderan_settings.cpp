// velderan-settings: writes a Settings.bin, the battle input file that
// velderan reads from its working directory.
//
//   velderan-settings [options] NAME=PATH...
//
// Every field of the settings block is an option with the program's default;
// the warriors follow as NAME=PATH arguments, in battle order. A PATH ending
// in .red is a Redcode source: it is assembled with the settings' constants
// into a load file of the source's own name (x.red gives x.load) beside the
// output file, and the entry names that file. Usage errors print one line and
// exit with status 1.
//
// Every file is written whole or not at all (TfileStore): a failing write
// leaves the previous Settings.bin, and SIGINT, SIGTERM or SIGHUP during a
// write removes the temporary file before the process ends, as does SIGXFSZ
// (a write past the file size limit).
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "asm/unit_EAssemblerError_version_001.h"
#include "asm/unit_TloadFileWriter_version_001.h"
#include "asm/unit_TredcodeSourceFile_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "driver/unit_StreamHelpers_version_001.h"
#include "options/unit_TbattleSettingsOptions_version_001.h"
#include "system/unit_TfileStore_version_001.h"
#include "system/unit_ToutputFile_version_001.h"
#include "velderan_version.h"

namespace {

constexpr const char* kDescription =
    "Writes the battle input file for velderan: the settings block, then one\n"
    "entry per warrior (display NAME, load file PATH), in the order given.\n"
    "PATH is stored as written; velderan takes a relative PATH from its working\n"
    "directory. A PATH ending in .red is a Redcode source: it is assembled with\n"
    "the settings below into a load file of the source's own name (x.red gives\n"
    "x.load) in the folder of the output file, and that file is stored instead.";

struct TUsageError {
  std::string Message;
};

struct TWarriorEntry {
  std::string Name;
  std::string Path;
};

bool IsRedcodeSource(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".red";
}

// Assembles every entry whose PATH is a Redcode source into STEM.load in
// `folder` and points the entry at that file (relative, as velderan runs
// there). Throws EAssemblerError or EFileError; TUsageError when two
// different sources would write the same load file.
void AssembleSources(std::vector<TWarriorEntry>& warriors, const TsimulatorSettings& settings,
                     const std::filesystem::path& folder, bool cPrecedence) {
  const TredcodeAssemblerOptions options =
      TbattleSettingsDescription::AssemblerOptions(settings, warriors.size(), cPrecedence);
  std::map<std::string, std::string> written;  // load file name -> its source
  for (TWarriorEntry& warrior : warriors) {
    if (!IsRedcodeSource(warrior.Path)) continue;
    const std::string loadName = std::filesystem::path(warrior.Path).stem().string() + ".load";
    const auto [entry, isNew] = written.emplace(loadName, warrior.Path);
    if (!isNew && entry->second != warrior.Path)
      throw TUsageError{warrior.Path + " and " + entry->second + " would both be assembled to " + loadName};
    if (isNew) {
      const std::string text = ReadRedcodeFile(warrior.Path);
      std::vector<std::string> warnings;
      const std::string load = AssembleRedcodeToLoadText(text, warrior.Path, options, &warnings);
      for (const std::string& warning : warnings) std::cerr << warning << '\n';
      TfileStore::Write(folder / loadName, load);
    }
    warrior.Path = loadName;
  }
}

int Run(int argc, char** argv) {
  TsimulatorSettings settings;
  std::string output = "Settings.bin";
  std::vector<std::string> entries;

  CLI::App app(kDescription, "velderan-settings");
  app.option_defaults()->always_capture_default(false);
  app.set_version_flag("--version", std::string("velderan-settings ") + VELDERAN_VERSION,
                       "print the version and exit");
  app.add_option("-o", output, "file to write [Settings.bin]")->type_name("FILE");
  TbattleSettingsOptions::AddTo(app, settings);
  bool cPrecedence = false;
  TbattleSettingsOptions::AddAssemblerTo(app, cPrecedence);
  bool allowMissing = false;
  app.add_flag("--allow-missing", allowMissing,
               "write the file even when a load file PATH is not there yet (a warning instead of an error)");
  app.add_option("warriors", entries, "warriors in battle order")->type_name("NAME=PATH");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    throw TUsageError{e.what()};
  }

  std::vector<TWarriorEntry> warriors;
  for (const std::string& arg : entries) {
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
      throw TUsageError{"'" + arg + "' is not a warrior NAME=PATH"};
    warriors.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
  }

  if (const std::string refusal = TbattleSettingsDescription::Check(settings); !refusal.empty())
    throw TUsageError{refusal};

  const std::filesystem::path base = std::filesystem::path(output).parent_path();
  try {
    AssembleSources(warriors, settings, base.empty() ? std::filesystem::path(".") : base, cPrecedence);
  } catch (const EAssemblerError& e) {
    std::cerr << e.what() << '\n';
    return 1;
  } catch (const Exception& e) {
    std::cerr << "velderan-settings: " << e.what() << '\n';
    return 1;
  }

  // A warrior path that does not resolve from the output's folder fails the
  // battle later: an error, unless the file is to be made afterwards.
  bool missing = false;
  for (const TWarriorEntry& warrior : warriors) {
    const std::filesystem::path path(warrior.Path);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path.is_absolute() ? path : base / path, ec)) continue;
    std::cerr << "velderan-settings: " << (allowMissing ? "warning: " : "") << warrior.Path << " (" << warrior.Name
              << ") is not a file seen from " << (base.empty() ? std::string(".") : base.string())
              << (allowMissing ? "" : " (--allow-missing writes the battle file anyway)") << '\n';
    missing = true;
  }
  if (missing && !allowMissing) return 1;
  if (const std::string warning = TbattleSettingsDescription::FitWarning(settings, warriors.size()); !warning.empty())
    std::cerr << "velderan-settings: warning: " << warning << '\n';

  std::ostringstream block;
  bool written = settings.SaveToStream(block) && WriteIntegerToStream(block, static_cast<int32_t>(warriors.size()));
  for (const TWarriorEntry& warrior : warriors)
    written = written && WriteStringToStream(block, warrior.Name) && WriteStringToStream(block, warrior.Path);

  if (!written) {
    std::cerr << "velderan-settings: cannot encode the settings for " << output << '\n';
    return 1;
  }
  try {
    TfileStore::Write(output, block.str());
  } catch (const EFileError& e) {
    std::cerr << "velderan-settings: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

// Removes the file being written, then ends the process by the signal.
void OnEndSignal(int signal) {
  if (const char* temporary = ToutputFile::PendingTemporary()) unlink(temporary);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

int main(int argc, char** argv) {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  // A signal the caller ignores (nohup, a shell's trap '') stays ignored: an
  // ignored SIGXFSZ makes a write past the file size limit fail instead.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
  try {
    return Run(argc, argv);
  } catch (const TUsageError& e) {
    std::cerr << "velderan-settings: " << e.Message << '\n';
    return 1;
  }
}
