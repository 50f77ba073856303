// The round runner: MaxRounds rounds for the warriors of one run, and the
// three scoring rules. Runs on the simulator's own thread (or the caller's,
// for a threadless simulator); allocates nothing.
#include <algorithm>
#include <cassert>

#include "battle/unit_Tsimulator_version_001.h"

namespace {

// Scoring rule codes of the settings' ScoringType.
constexpr uint8_t kScoreWinsOnly = 0;
constexpr uint8_t kScoreWinsPlusTies = 1;
constexpr uint8_t kScoreSurvivors = 2;

// Number of warriors of the run that have at least one process.
int32_t CountAlive(TSimulatorWarrior* const* warriors, int32_t count) {
  int32_t alive = 0;
  for (int32_t a = 0; a < count; ++a) alive += warriors[a]->ProcessQueue.ProcessCount > 0;
  return alive;
}

// p-space cell 0 := value; a warrior without p-space is left alone.
void SetPSpaceCell0(TSimulatorWarrior& warrior, int32_t value) {
  if (!warrior.PSpace.empty()) warrior.PSpace[0] = static_cast<int16_t>(value);
}

// Adds `points` to the score of every alive warrior of the run.
void AwardAlive(TSimulatorWarrior* const* warriors, int32_t count, int32_t points) {
  for (int32_t a = 0; a < count; ++a)
    if (warriors[a]->IsAlive()) warriors[a]->Score += points;
}

}  // namespace

void TSimulator::RunRounds() {
  const TsimulatorSettings& settings = Settings();
  const int32_t coreSize = settings.CoreSize;
  const int32_t maxRounds = settings.MaxRounds;
  const int32_t maxCycles = settings.MaxCycles;
  const uint8_t scoringType = settings.ScoringType;
  const int32_t warriorCount = RoundWarriorCount;
  TSimulatorWarrior* const* const warriors = RoundWarriors.data();
  assert(warriorCount >= 0 && static_cast<size_t>(warriorCount) <= RoundWarriors.size());
  // A core without cells has nothing to play in; the battle setup refuses
  // such settings, this only keeps the arithmetic below defined.
  if (coreSize < 1) return;
  assert(Core.size() == static_cast<size_t>(coreSize));

  // p-space starts afresh for every run: all 0, cell 0 holds -1 in core
  // arithmetic.
  for (int32_t a = 0; a < warriorCount; ++a) {
    warriors[a]->ClearPSpace();
    SetPSpaceCell0(*warriors[a], (coreSize - 1) % coreSize);
  }

  Tinstruction* const core = Core.data();
  TRandomWarriorPositionGenerator& generator = *PositionGenerator;

  for (int32_t round = 0; round < maxRounds; ++round) {
    std::fill(Core.begin(), Core.end(), kDefaultInstruction);
    ClearProcessQueues();
    generator.Reset();

    // Place the warriors in run order; one that finds no room stays out of
    // the round with an empty queue.
    for (int32_t a = 0; a < warriorCount; ++a) {
      TSimulatorWarrior& warrior = *warriors[a];
      int32_t position;
      if (!generator.NextPosition(position)) continue;
      TSimulatorWarriorStatistics& statistics = warrior.Statistics;
      assert(statistics.CoreSize == coreSize);
      statistics.ClearBitSets();
      int32_t address = position;
      for (const Tinstruction& cell : warrior.Instructions) {
        core[address] = cell;
        TSimulatorWarriorStatistics::Record(statistics.PositionsOwned, statistics.UniqueCorePositionsOwned, address);
        statistics.CurrentOwners.Set(address);
        if (++address == coreSize) address = 0;
      }
      // The non-negative remainder of (P + StartOffset) mod CoreSize; 64-bit
      // so that any StartOffset is safe.
      int64_t start = (int64_t{position} + warrior.StartOffset) % coreSize;
      if (start < 0) start += coreSize;
      warrior.ProcessQueue.Push(static_cast<int16_t>(start));
    }

    // Without cycles the round's outcome is the state after placement.
    int32_t survivors = CountAlive(warriors, warriorCount);
    SurvivorCount = survivors;

    for (int32_t cycle = 0; cycle < maxCycles; ++cycle) {
      for (int32_t a = 0; a < warriorCount; ++a) {
        TSimulatorWarrior* const warrior = warriors[a];
        CurrentWarrior = warrior;
        CurrentWarriorIndex = a;
        ExecuteInstruction(warrior->ProcessQueue, warrior->PSpace);
      }
      survivors = CountAlive(warriors, warriorCount);
      SurvivorCount = survivors;
      if (survivors < 2) break;
    }

    for (int32_t a = 0; a < warriorCount; ++a)
      SetPSpaceCell0(*warriors[a], warriors[a]->IsAlive() ? survivors : 0);

    switch (scoringType) {
      case kScoreWinsOnly: ScoreWinsOnly(); break;
      case kScoreWinsPlusTies: ScoreWinsPlusTies(); break;
      case kScoreSurvivors: ScoreSurvivors(); break;
      default: break;  // an unknown rule awards nothing
    }
  }
}

void TSimulator::ClearProcessQueues() {
  for (int32_t a = 0; a < RoundWarriorCount; ++a) RoundWarriors[static_cast<size_t>(a)]->ProcessQueue.Clear();
}

void TSimulator::ScoreWinsOnly() {
  if (SurvivorCount == 1) AwardAlive(RoundWarriors.data(), RoundWarriorCount, 1);
}

void TSimulator::ScoreWinsPlusTies() {
  if (SurvivorCount == 1)
    AwardAlive(RoundWarriors.data(), RoundWarriorCount, 3);
  else if (SurvivorCount >= 2)
    AwardAlive(RoundWarriors.data(), RoundWarriorCount, 1);
}

void TSimulator::ScoreSurvivors() {
  if (SurvivorCount < 1) return;
  const int32_t n = RoundWarriorCount;
  AwardAlive(RoundWarriors.data(), n, (n * n - 1) / SurvivorCount);
}
