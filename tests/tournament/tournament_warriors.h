// Small warriors of our own for the tournament tests, as load files and as
// Redcode sources, and helpers that write a set of them into a folder and
// load a folder's warriors.
#ifndef VELDERAN_TESTS_TOURNAMENT_TOURNAMENT_WARRIORS_H_
#define VELDERAN_TESTS_TOURNAMENT_TOURNAMENT_WARRIORS_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace tournament_warriors {

inline const char* const kImpLoad =
    ";redcode\n;name Imp\n;author tests\nSTART  MOV.I  $0, $1\n";
inline const char* const kDwarfLoad =
    ";redcode\n;name Dwarf\n;author tests\n"
    "       DAT.F  #0, #0\n"
    "START  ADD.AB #4, $-1\n"
    "       MOV.I  $-2, @-2\n"
    "       JMP.B  $-2, $0\n";
inline const char* const kSleeperLoad =
    ";redcode\n;name Sleeper\n;author tests\nSTART  JMP.B  $0, $0\n";
inline const char* const kSuicideLoad =
    ";redcode\n;name Suicide\n;author tests\nSTART  DAT.F  $0, $0\n";
// A scanner-bomber in source form: bombs every 5th cell with a spread of
// stunning SPL bombs, then keeps clearing.
inline const char* const kStunnerRed =
    ";redcode-94\n;name Stunner\n;author tests\n;assert CORESIZE > 100\n"
    "step  equ 5\n"
    "bomb  spl #0, #0\n"
    "start add #step, ptr\n"
    "      mov bomb, @ptr\n"
    "      jmn start, ptr\n"
    "ptr   dat #0, #10\n"
    "      end start\n";
// A paper: copies itself away and splits to the copy.
inline const char* const kPaperRed =
    ";redcode-94\n;name Paper\n;author tests\n;assert 1\n"
    "len   equ 4\n"
    "start mov #len, src\n"
    "loop  mov <src, <dst\n"
    "      jmn loop, src\n"
    "      spl @dst, 0\n"
    "      add #1777, dst\n"
    "      jmp start, 0\n"
    "src   dat #0, #0\n"
    "dst   dat #0, #1600\n"
    "      end start\n";

// Writes the files (name, text) into `folder`.
inline void WriteAll(const std::filesystem::path& folder,
                     const std::vector<std::pair<std::string, std::string>>& files) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, text] : files) std::ofstream(folder / name, std::ios::binary) << text;
}

// The six warriors above as files named after them.
inline std::vector<std::pair<std::string, std::string>> AllSix() {
  return {{"imp.load", kImpLoad},         {"dwarf.load", kDwarfLoad}, {"sleeper.load", kSleeperLoad},
          {"suicide.load", kSuicideLoad}, {"stunner.red", kStunnerRed}, {"paper.red", kPaperRed}};
}

// The warriors of `folder` appended to `warriors`, loaded in the loader's
// order as a tournament of `count` warriors loads them under `settings`;
// a fatal failure at the first that does not load, or when they are not
// `count` (call it within ASSERT_NO_FATAL_FAILURE).
inline void LoadAll(const std::filesystem::path& folder, const TsimulatorSettings& settings, size_t count,
                    std::vector<TtournamentWarrior>& warriors) {
  std::vector<std::string> errors, warnings;
  for (const std::string& file : TtournamentWarriorLoader::ExpandInputs({folder.string()}, errors)) {
    warriors.emplace_back();
    ASSERT_TRUE(TtournamentWarriorLoader::Load(file, settings, count, warriors.back(), errors, warnings)) << file;
  }
  ASSERT_EQ(warriors.size(), count);
}

}  // namespace tournament_warriors

#endif  // VELDERAN_TESTS_TOURNAMENT_TOURNAMENT_WARRIORS_H_
