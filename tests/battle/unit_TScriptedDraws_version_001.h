// Test support: a scripted source of placement draws. Hands out the listed
// values in order; a draw past the end of the script is a test failure and
// falls back to the process-wide random source, so a broken test cannot hang.
#ifndef VELDERAN_TESTS_BATTLE_UNIT_TSCRIPTEDDRAWS_VERSION_001_H_
#define VELDERAN_TESTS_BATTLE_UNIT_TSCRIPTEDDRAWS_VERSION_001_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/unit_TRandomWarriorPositionGenerator_version_002.h"
#include "system/unit_TRandomSource_version_001.h"

struct TScriptedDraws {
  std::vector<int32_t> Values;
  size_t Next = 0;
  int32_t LastRange = 0;  // the n of the last draw

  // Installs this script as the draw source of `generator`.
  void InstallIn(TRandomWarriorPositionGenerator& generator) { generator.TEST_SetDrawFunction(Draw, this); }
  size_t Used() const { return Next; }

  static int32_t Draw(void* context, int32_t n) {
    auto* self = static_cast<TScriptedDraws*>(context);
    self->LastRange = n;
    if (self->Next < self->Values.size()) return self->Values[self->Next++];
    ADD_FAILURE() << "placement drew more values than scripted (" << self->Values.size() << ")";
    ++self->Next;
    return RandomInteger(n);
  }
};

#endif  // VELDERAN_TESTS_BATTLE_UNIT_TSCRIPTEDDRAWS_VERSION_001_H_
