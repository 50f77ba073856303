#include "mars/unit_TmarsBattle_version_001.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/unit_TredcodeAssembler_version_001.h"
#include "mars/unit_TmarsPlacement_version_001.h"

namespace {

TmarsFighter Fighter(const std::string& source, int32_t coreSize) {
  TredcodeAssemblerOptions options;
  options.CoreSize = coreSize;
  options.MaxLength = 20;
  options.MinDistance = 20;
  TredcodeAssembler assembler(options, "test.red");
  const TassembledWarrior warrior = assembler.Assemble(source);
  return TmarsFighter{warrior.Instructions, warrior.StartOffset, warrior.Pin};
}

// Warriors of our own: a bomber, an imp, a paper, a scanner, and one that
// keeps its last result in p-space and bombs only after a loss.
const char* const kSources[] = {
    "add.ab #7, 3\nmov.i 2, @2\njmp -2\ndat #0, #0\n",
    "mov.i 0, 1\n",
    "spl 1\nspl 1\nmov.i -1, 0\nmov.i }-1, >-1\nspl @-2, }13\nmov.i }-3, >-3\n",
    "add.ab #9, 2\nsne.i @1, @1\njmp -2, #5\nmov.i 2, @-1\njmp -4\ndat #0, #0\n",
    "ldp.ab #0, 1\njmz.b 2, #0\njmp 0\nstp.ab #1, #9\nadd.ab #5, 3\nmov.i 2, @2\njmp -2\ndat #0, #0\n",
};

// A duel plays in the lean engine when its code allows: the results are
// those of the design's executor under the same rules, round for round
// added up, whoever moves first, with and without p-space (played in the
// executor when it is read and written), and when the second mover would
// die in the lean engine's turn after the first mover's death (two
// bombers alike).
TEST(TmarsBattle, DuelsInTheLeanEngineEqualTheExecutorsTurns) {
  constexpr int32_t kCoreSize = 800;
  for (size_t x = 0; x < std::size(kSources); ++x) {
    for (size_t y = 0; y < std::size(kSources); ++y) {
      const std::vector<TmarsFighter> fighters = {Fighter(kSources[x], kCoreSize), Fighter(kSources[y], kCoreSize)};
      TmarsBattleSettings settings;
      settings.CoreSize = kCoreSize;
      settings.Cycles = 3000;
      settings.Processes = 64;
      settings.PSpaceSize = 50;
      settings.Points = {0, 3, 1};
      TmarsPlacementSettings placement;
      placement.CoreSize = kCoreSize;
      placement.Distance = 20;
      placement.Warriors = 2;
      TmarsPlacer leanPlacer(placement, 1234);
      TmarsPlacer corePlacer(placement, 1234);
      const TmarsTally lean = PlayMarsBattle(settings, fighters, leanPlacer, 60);
      settings.LeanDuels = false;
      const TmarsTally core = PlayMarsBattle(settings, fighters, corePlacer, 60);
      EXPECT_EQ(lean.Scores, core.Scores) << x << " against " << y;
      EXPECT_EQ(lean.Outcomes, core.Outcomes) << x << " against " << y;
    }
  }
}

}  // namespace
