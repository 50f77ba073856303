/*
 * Plays one battle from the console and reports it. RunConsoleDriver reads the settings and then
 * the warrior list from the same open Settings.bin, so the two reads must stay in that order. The
 * battle is taken from the free queue, filled, put on the pending queue before the simulators
 * start, and awaited on the finished queue; its results then go to the console and to Results.bin.
 * A battle that was not posted travels on as a null pointer into the reports and the exit code,
 * while errors thrown on the way become one printed line in VelderanMain.
 */
#include "driver/unit_TConsoleDriver_version_001.h"

#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/unit_Tsimulator_version_001.h"
#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "driver/unit_StreamHelpers_version_001.h"
#include "driver/unit_TResultsReport_version_001.h"
#include "loader/unit_TsimpleRedcodeParser_version_001.h"
#include "system/unit_TFileAccess_version_001.h"
#include "system/unit_TRandomSource_version_001.h"
#include "system/unit_TSimulatorBattleSystem_version_001.h"
#include "system/unit_ToutputFile_version_001.h"

namespace fs = std::filesystem;

namespace {

// The longest wait of a single queue call. For the finished battle it is only the interval between
// checks on the simulators, not a limit on how long a battle may run.
constexpr int32_t kQueueTimeoutMs = 1000;

void PrintBanner(std::ostream& out) {
  out << "Velderan started\n"
         "version: 0.10, sub version: 0.01\n"
         "released: 13 march 2010\n"
         "author: the Velderan team\n"
         "contact: see README.md\n";
}

void PrintSettings(std::ostream& out, const TsimulatorSettings& settings) {
  out << " done.\n";
  out << "Simulator Settings: \n";
  out << "PSpaceEnabled: " << int{settings.PSpaceEnabled}
      << (settings.PSpaceEnabled ? " (true/yes)" : " (false/no") << '\n';
  out << "CoreSize: " << settings.CoreSize << '\n';
  out << "PSpaceSize: " << settings.PSpaceSize << '\n';
  out << "MaxWarriorSize: " << settings.MaxWarriorSize << '\n';
  out << "MaxProcesses: " << settings.MaxProcesses << '\n';
  out << "MaxCycles: " << settings.MaxCycles << '\n';
  out << "MaxRounds: " << settings.MaxRounds << '\n';
  out << "MinDistance: " << settings.MinDistance << '\n';
  // Unknown types are printed here with their number, since the settings are shown before
  // CheckSettingsForRun can refuse them.
  out << "BattleType: " << int{settings.BattleType};
  switch (settings.BattleType) {
    case 0: out << " (duel)"; break;
    case 1: out << " (multi)"; break;
    default: out << " (unknown/invalid!)"; break;
  }
  out << '\n';
  out << "ScoringType: " << int{settings.ScoringType};
  switch (settings.ScoringType) {
    case 0: out << " (wins only)"; break;
    case 1: out << " (wins plus ties)"; break;
    case 2: out << " (survivors)"; break;
    default: out << " (unknown/invalid!)"; break;
  }
  out << '\n';
}

// A warrior's load file, relative paths taken from the working directory.
std::string WarriorPath(const fs::path& directory, const std::string& filename) {
  const fs::path path(filename);
  // With the directory "." the name comes back exactly as stored, without a "./" in front; with
  // "hills" the name "a.red" is joined to the directory.
  if (path.is_absolute() || directory == fs::path(".")) return filename;
  return (directory / path).string();
}

// Waits for the battle to come back. Gives up (returns null) when none was
// posted or when every simulator has ended without posting it.
TSimulatorBattle* WaitForFinishedBattle(TSimulatorBattleSystem& battleSystem) {
  TSimulatorBattle* battle = nullptr;
  // Each timeout leads to a look at the simulators; while one of them is still running, the wait
  // starts again.
  while (!battleSystem.FinishedBattles->Take(battle, kQueueTimeoutMs)) {
    bool anyRunning = false;
    std::string lastError;
    for (const auto& simulator : battleSystem.Simulators) {
      if (!simulator->Finished())
        anyRunning = true;
      else if (const std::string error = simulator->FatalErrorMessage(); !error.empty())
        lastError = error;
    }
    // Without this check the loop would wait forever for a battle that nobody can return. When
    // several simulators left an error, the last one in the list is reported.
    if (!anyRunning) {
      if (!lastError.empty()) throw Exception(lastError);
      throw Exception("The simulator ended without returning the battle");
    }
  }
  return battle;
}

}  // namespace

int RunConsoleDriver(std::ostream& out, std::istream& in, const TDriverOptions& options) {
  PrintBanner(out);
  if (options.SeedFromClock) RandomSeedFromClock();
  auto settings = std::make_unique<TsimulatorSettings>();
  auto battleSystem = std::make_unique<TSimulatorBattleSystem>(*settings);

  out << "Loading simulator settings..." << '\n';
  const fs::path settingsPath = FindFileIgnoringCase(options.Directory, "Settings.bin");
  if (settingsPath.empty()) {
    out << " settings.bin not found !\n";
    // Flushed by endl so that the prompt is visible before getline waits; at the end of the input
    // getline returns at once.
    out << "press enter to exit" << std::endl;
    std::string line;
    std::getline(in, line);
    return kExitFailure;
  }

  std::ifstream input = OpenFileForReading(settingsPath);
  // A failed load only skips the printout; whether the run goes on is decided by the check that
  // follows.
  if (settings->LoadFromStream(input)) PrintSettings(out, *settings);

  if (const std::string refusal = CheckSettingsForRun(*settings); !refusal.empty()) {
    out.flush();
    throw Exception(refusal);
  }
  settings->InstructionSet->LoadPreset(1);
  battleSystem->RequestedSimulatorCount = 1;

  out << "Loading warriors... \n";
  TSimulatorBattle* posted = nullptr;
  int32_t warriorCount = 0;
  // When the count cannot be read, nothing is posted: the run still starts the system and writes
  // its reports, but ends with kExitFailure.
  if (ReadIntegerFromStream(input, warriorCount)) {
    out << "WarriorCount: " << warriorCount << '\n';
    TSimulatorBattle* battle = nullptr;
    if (battleSystem->FreeBattles->Take(battle, kQueueTimeoutMs)) {
      battle->Clear();
      // Every entry is read first, so that the whole battle is weighed
      // before any warrior takes its memory. A count past the entries the
      // file holds plays the entries there are.
      std::vector<std::pair<std::string, std::string>> entries;
      std::string name, path;
      // The size is compared as a signed number, so a negative count reads no entries; as an
      // unsigned comparison it would look like a huge count.
      while (static_cast<int64_t>(entries.size()) < warriorCount && ReadWarriorEntryFromStream(input, name, path))
        entries.emplace_back(name, path);
      const int64_t perWarrior = WarriorMemoryEstimate(*settings);
      // If a warrior took 3 MiB and the budget were 8 MiB, 3 warriors would need 9 and be refused,
      // and the message would say that 2 fit. The division there cannot meet a zero, because a
      // zero estimate never exceeds the budget.
      if (static_cast<int64_t>(entries.size()) * perWarrior > kWarriorMemoryBudget) {
        out.flush();
        throw Exception(std::to_string(entries.size()) + " warriors would take the battle past the memory limit of " +
                        std::to_string(kWarriorMemoryBudget >> 20) + " MiB for all warriors (" +
                        std::to_string(kWarriorMemoryBudget / perWarrior) + " fit with these settings)");
      }
      for (size_t i = 0; i < entries.size(); ++i) {
        out << "Loading warrior: \n";
        out << "Warrior[" << i << "].Name: " << entries[i].first << '\n';
        out << "Warrior[" << i << "].Filename: " << entries[i].second << '\n';
        TSimulatorWarrior* warrior = battle->AddWarrior(*settings);
        warrior->Name = entries[i].first;
        LoadWarrior(WarriorPath(options.Directory, entries[i].second), *warrior, settings->CoreSize);
      }
      // The last point at which this thread may change the battle; once it is on the pending queue
      // it belongs to a simulator.
      if (options.TEST_BeforeBattlePosted) options.TEST_BeforeBattlePosted(*battle);
      // When the queue does not take the battle in time, posted stays null and the wait below is
      // skipped.
      if (battleSystem->PendingBattles->Put(battle, kQueueTimeoutMs)) posted = battle;
    }
  }
  input.close();

  out << "Starting battle system... " << std::endl;
  battleSystem->Start();
  TSimulatorBattle* finished = posted ? WaitForFinishedBattle(*battleSystem) : nullptr;
  if (finished != nullptr && finished->Failed) {
    out.flush();
    throw Exception(finished->FailureMessage);
  }

  PrintSimpleResults(out, finished);
  // Results.bin is replaced whole or not at all: both blocks go to the new
  // file, which takes the old one's place only when complete. A block's
  // "successfull." line means its bytes reached the file; the detailed one
  // also that the file is in place.
  const fs::path resultsPath = options.Directory / "Results.bin";
  ToutputFile results;
  if (!results.Open(resultsPath)) RaiseFileError("Cannot create file", resultsPath, std::strerror(results.Error()));
  std::ostringstream block;
  // The block is built in memory first, so a failure while composing it appends nothing to the
  // file.
  const bool simpleSaved = SaveBattleSimpleResultsToStream(finished, block) && results.Append(block.str());
  out << (simpleSaved ? "SaveBattleSimpleResultsToStream successfull." : "SaveBattleSimpleResultsToStream failed.")
      << '\n';
  PrintDetailedResults(out, finished);
  // Empties the text but not the stream's error flags; the detailed block is composed only if the
  // simple one succeeded, so old flags do not matter.
  block.str("");
  const bool detailedSaved =
      simpleSaved && SaveBattleDetailedResultsToStream(finished, block) && results.Append(block.str()) && results.Commit();
  out << (detailedSaved ? "SaveBattleDetailedResultsToStream successfull."
                        : "SaveBattleDetailedResultsToStream failed.")
      << '\n';
  results.Abandon();

  // The battle system goes before the settings it was built from, the same order in which an early
  // return or a throw destroys them. From here on finished may only be compared with null, as its
  // battle is gone.
  battleSystem.reset();
  settings.reset();
  out << "program finished" << std::endl;
  return finished != nullptr && detailedSaved ? kExitSuccess : kExitFailure;
}

// Keeps errors of the standard and Exception kinds from leaving the program: each is printed with
// its kind and gives kExitFailure, after whatever output was already written.
int VelderanMain(std::ostream& out, std::istream& in, const TDriverOptions& options) {
  try {
    return RunConsoleDriver(out, in, options);
  } catch (const Exception& e) {
    out << e.KindName() << ": " << e.what() << std::endl;
  } catch (const std::bad_alloc& e) {
    // bad_alloc derives from std::exception, so its handler must stay ahead of the general one to
    // be reached.
    out << "EOutOfMemory: " << e.what() << std::endl;
  } catch (const std::exception& e) {
    out << "Exception: " << e.what() << std::endl;
  }
  return kExitFailure;
}
