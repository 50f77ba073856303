// Rounds spread over simulators give the battle played whole: block by
// block on a threadless simulator, and through the runner on any number of
// simulators (these tests also run under ThreadSanitizer); a battle whose
// warriors use p-space plays its rounds in order.
#include "tournament/unit_TroundSpread_version_001.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>

#include "battle/unit_Tsimulator_version_001.h"
#include "support/TTempDirectory.h"
#include "tournament/pairing_results.h"
#include "tournament/tournament_warriors.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace {

namespace tw = tournament_warriors;

// Reads p-space cell 0 (the last round's outcome): after a lost round it
// plays an imp, after any other it dies at once. Rounds played out of order
// would see -1 in the cell at the start of every block.
const char* const kFlipLoad =
    ";redcode\n;name Flip\n;author tests\n"
    "START  LDP.AB #0, $1\n"
    "       JMZ.B  $2, $0\n"
    "       DAT.F  $0, $0\n"
    "       MOV.I  $0, $1\n";

// Split hands out the remainder one round at a time from the front: 10 rounds in 3 parts leave 1
// over and give 4, 3, 3. It makes no empty blocks, so 2 rounds in 5 parts give two blocks, and
// zero or negative rounds give none.
TEST(RoundSpread, SplitsRoundsIntoNearlyEqualConsecutiveBlocks) {
  struct TCase {
    int32_t Rounds, Parts;
    std::vector<int32_t> Lengths;
  };
  const TCase cases[] = {{10, 3, {4, 3, 3}}, {2, 5, {1, 1}}, {7, 1, {7}}, {0, 4, {}}, {-3, 2, {}}, {8, 4, {2, 2, 2, 2}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rounds) + " rounds in " + std::to_string(c.Parts));
    const std::vector<TroundBlock> blocks = TroundSpread::Split(c.Rounds, c.Parts);
    // A fatal check, so that the loop below cannot index c.Lengths past its end.
    ASSERT_EQ(blocks.size(), c.Lengths.size());
    // next is the round where the following block must start, so a gap or an overlap fails.
    int32_t next = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
      EXPECT_EQ(blocks[b].FirstRound, next);
      EXPECT_EQ(blocks[b].Rounds, c.Lengths[b]);
      next += blocks[b].Rounds;
    }
  }
}

TEST(RoundSpread, ShrinkingBlocksCoverTheRoundsLongestFirst) {
  struct TCase {
    int32_t Rounds;
    int64_t After;
    int32_t Simulators;
    std::vector<int32_t> Lengths;  // empty: only the shape is checked
  };
  // 1/(4 * simulators) of what is left, here and after, rounded up.
  const TCase cases[] = {{10, 0, 1, {3, 2, 2, 1, 1, 1}}, {10, 10, 1, {5, 4, 1}}, {5, 0, 8, {1, 1, 1, 1, 1}},
                         {0, 0, 3, {}},              {-2, 0, 3, {}},        {2000, 0, 15, {}},
                         {2000, 6000, 15, {}},       {1, 0, 1, {1}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rounds) + " rounds, " + std::to_string(c.After) + " after, " +
                 std::to_string(c.Simulators) + " simulators");
    // For 10 rounds and one simulator the lengths are ceil(10 / 4) = 3, ceil(7 / 4) = 2, ceil(5 /
    // 4) = 2 and then 1, 1, 1. With 10 more rounds after these, the share is taken of 20, 15 and
    // 11, giving 5, 4 and 3, and the 3 is cut to the 1 round that is left.
    const std::vector<TroundBlock> blocks = TroundSpread::Shrinking(c.Rounds, c.After, c.Simulators);
    // An empty Lengths has two meanings: for zero or negative rounds it is the expected answer,
    // while for the rows of 2000 rounds it says that the lengths are not listed.
    if (!c.Lengths.empty() || c.Rounds <= 0) {
      std::vector<int32_t> lengths;
      for (const TroundBlock& block : blocks) lengths.push_back(block.Rounds);
      EXPECT_EQ(lengths, c.Lengths);
    }
    int32_t next = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
      EXPECT_EQ(blocks[b].FirstRound, next);
      EXPECT_GE(blocks[b].Rounds, 1);
      if (b > 0) {
        EXPECT_LE(blocks[b].Rounds, blocks[b - 1].Rounds);
      }
      next += blocks[b].Rounds;
    }
    // The blocks must hold all the rounds; a negative count is treated as none.
    EXPECT_EQ(next, std::max(c.Rounds, 0));
    // The last block is a single round unless later battles follow; the
    // first holds about 1/(4 * simulators) of all the rounds.
    if (c.Rounds > 0 && c.After == 0) {
      // In the row with 6000 rounds after the battle the share stays at 6000 / 60 = 100 or more to
      // the end, so a last block of one round is not required there.
      EXPECT_EQ(blocks.back().Rounds, 1);
    }
    if (c.Rounds == 2000) {
      EXPECT_EQ(blocks.front().Rounds, (c.Rounds + c.After + 59) / 60);  // 34 and 134
      // About 4 * 15 * (1 + ln(2000 / (4 * 15))) = 270 blocks at most.
      EXPECT_LT(blocks.size(), 280u);
    }
  }
}

TEST(RoundSpread, OnlyCodeWithoutLdpAndStpIsIndependent) {
  Tinstruction plain = kDefaultInstruction;
  plain.SetOpcode(TOpcode::MOV);
  // LDP and STP read and write p-space, which a warrior keeps from one round to the next, so
  // rounds that use it cannot be played apart.
  for (TOpcode opcode : {TOpcode::LDP, TOpcode::STP}) {
    Tinstruction pspace = plain;
    pspace.SetOpcode(opcode);
    // The p-space instruction stands second, and in the second warrior below, so a look at just
    // the first instruction or the first warrior would miss it.
    const TinstructionArray clean{plain, plain}, touching{plain, pspace};
    EXPECT_TRUE(TroundSpread::Independent({&clean, &clean}));
    EXPECT_FALSE(TroundSpread::Independent({&clean, &touching}));
  }
}

class RoundSpreadBattles : public testing::Test {
 protected:
  void SetUp() override {
    // 23 is prime, so splitting it into several parts gives blocks of unequal length: 5, 5, 5, 4,
    // 4 for five.
    Settings.MaxRounds = 23;
    Settings.MaxCycles = 3000;
    Settings.MaxWarriors = 4;
    Settings.InstructionSet->LoadPreset(1);
    auto files = tw::AllSix();
    files.emplace_back("flip.load", kFlipLoad);
    tw::WriteAll(Folder.Path(), files);
    // A fatal check that fails inside LoadAll ends that function alone; the macro makes it end
    // SetUp too, before the names are mapped.
    ASSERT_NO_FATAL_FAILURE(tw::LoadAll(Folder.Path(), Settings, 7, Warriors));
    // Tests name their warriors and look up the index here, so they do not depend on the order in
    // which the files were loaded.
    for (size_t w = 0; w < Warriors.size(); ++w) Named[Warriors[w].Name] = w;
  }

  std::vector<int32_t> Indexes(const std::vector<std::string>& names) {
    std::vector<int32_t> indexes;
    // at throws for a name that was not loaded, where operator[] would quietly add it with index
    // 0.
    for (const std::string& name : names) indexes.push_back(static_cast<int32_t>(Named.at(name)));
    return indexes;
  }

  // Rounds `block` of the battle of `warriors` on a threadless simulator:
  // the whole battle, drawn from `seed`, when placements is null.
  TpairingResult PlayThreadless(const std::vector<int32_t>& warriors, bool statistics, uint64_t seed,
                                const std::vector<int32_t>* placements, TroundBlock block, TcoreMap* map) {
    // Each call has a new simulator and a new battle, so nothing, p-space included, carries over
    // from one block to the next.
    TSimulator simulator(Settings);
    TSimulatorBattle battle;
    for (int32_t w : warriors) {
      TSimulatorWarrior* warrior = battle.AddWarrior(Settings);
      warrior->Instructions = Warriors[static_cast<size_t>(w)].Instructions;
      warrior->StartOffset = Warriors[static_cast<size_t>(w)].StartOffset;
    }
    simulator.PrepareForBattle();
    simulator.KeepStatistics = statistics;
    // With placements, the block's starting positions are replayed, the run is limited to its
    // number of rounds, and seed is not used. Without them the positions are drawn from seed, and
    // block is not used.
    if (placements != nullptr) {
      TroundSpread::Fill(battle, *placements, static_cast<int32_t>(warriors.size()), block);
      simulator.PositionGenerator->ReplayPositions(battle.Placements.data(), battle.Placements.size());
      simulator.RoundLimit = battle.RoundCount;
    } else {
      simulator.PositionGenerator->SeedDraws(seed);
    }
    battle.ResetWarriors();
    simulator.RunMulti(battle);
    // The detailed scores come from the finished battle and must be computed before the sides are
    // read below.
    battle.ComputeDetailedScores();
    if (map != nullptr) *map = TtournamentRunner::CaptureCoreMap(battle, 0, Settings.CoreSize);
    // Index keeps its default value. ExpectSame compares it too, so a result of the runner can
    // match this one just when its pairing has that same index.
    TpairingResult result;
    result.Warriors = warriors;
    result.Rounds = placements != nullptr ? block.Rounds : Settings.MaxRounds;
    result.Instructions = simulator.ExecutedInstructions;
    for (int32_t i = 0; i < battle.Count; ++i) {
      const TSimulatorWarrior& warrior = *battle.Warriors[static_cast<size_t>(i)];
      // The reference is good for this pass of the loop; the next emplace_back may move the sides.
      TpairingSide& side = result.Sides.emplace_back();
      side.Points = warrior.Score;
      side.Wins = warrior.Wins;
      side.Losses = warrior.Losses;
      side.Ties = warrior.Ties;
      for (int k = 0; k < kStatisticsCounterCount; ++k) side.Counters[static_cast<size_t>(k)] = warrior.Statistics.Counter(k);
      side.DetailedScore = warrior.Statistics.DetailedScore;
    }
    return result;
  }

  static void ExpectSame(const TpairingResult& a, const TpairingResult& b) {
    EXPECT_EQ(a.Index, b.Index);
    EXPECT_EQ(a.Warriors, b.Warriors);
    EXPECT_EQ(a.Rounds, b.Rounds);
    EXPECT_EQ(a.Instructions, b.Instructions);
    // A fatal check, as the loop indexes both lists by the length of a's. It is allowed here
    // because the function returns void.
    ASSERT_EQ(a.Sides.size(), b.Sides.size());
    for (size_t s = 0; s < a.Sides.size(); ++s) {
      SCOPED_TRACE("side " + std::to_string(s));
      ExpectSameSide(a.Sides[s], b.Sides[s]);
    }
  }

  struct TPlayed {
    std::vector<TpairingResult> Results;
    std::vector<TcoreMap> Maps;
    std::vector<TrunProgress> Progress;
    int32_t Simulators = 0;
  };
  // `spreadWidth`: the hardware threads the runner spreads rounds over at
  // most (by default as many as it may have simulators, whatever the machine).
  TPlayed PlayRunner(const std::vector<Tpairing>& pairings, int32_t jobs, bool statistics, uint64_t seed,
                     int32_t spreadWidth = TtournamentRunner::kMaxSimulators) {
    TPlayed played;
    TtournamentRunner runner(Settings, Warriors, jobs);
    runner.KeepStatistics = statistics;
    runner.SpreadWidth = spreadWidth;
    // The stop pointer is null, so nothing ends the run early and Play must report it as complete.
    EXPECT_TRUE(runner.Play(pairings, seed, [](int64_t) { return true; }, played.Results, played.Maps, nullptr,
                            [&](const TrunProgress& state) { played.Progress.push_back(state); }));
    played.Simulators = runner.SimulatorCount();
    // The order in which pairings finish depends on the threads; sorting lets the tests compare
    // two runs place by place.
    InPairingOrder(played.Results);
    InPairingOrder(played.Maps);
    return played;
  }

  TTempDirectory Folder;
  TsimulatorSettings Settings;
  std::vector<TtournamentWarrior> Warriors;
  std::map<std::string, size_t> Named;
};

TEST_F(RoundSpreadBattles, BlocksOnThreadlessSimulatorsAddUpToTheWholeBattle) {
  const std::vector<std::vector<std::string>> battles = {
      {"Dwarf", "Paper"}, {"Stunner", "Imp"}, {"Dwarf", "Paper", "Stunner"}, {"Imp", "Sleeper", "Stunner", "Paper"}};
  const uint64_t seed = 4242;
  for (const auto& names : battles)
    for (bool statistics : {true, false}) {
      SCOPED_TRACE(names.front() + " and " + std::to_string(names.size() - 1) + " more, statistics " +
                   std::to_string(statistics));
      const std::vector<int32_t> warriors = Indexes(names);
      TcoreMap wholeMap, lastMap;
      const TpairingResult whole = PlayThreadless(warriors, statistics, seed, nullptr, {}, &wholeMap);
      // Drawn in one go for all the rounds, from the seed of the whole battle: two warriors and 23
      // rounds give 46 numbers, of which each block uses its own stretch.
      const std::vector<int32_t> placements = TroundSpread::DrawPlacements(
          Settings, static_cast<int32_t>(warriors.size()), Settings.MaxRounds, seed);
      ASSERT_EQ(placements.size(), warriors.size() * static_cast<size_t>(Settings.MaxRounds));
      // Starts empty, so the first Add has to supply the warriors and the sides, in which the sum
      // is compared with the whole battle too.
      TpairingResult sum;
      // Added last block first: the order in which blocks come back does not matter.
      std::vector<TroundBlock> blocks = TroundSpread::Split(Settings.MaxRounds, 5);
      std::reverse(blocks.begin(), blocks.end());
      for (const TroundBlock& block : blocks) {
        TcoreMap map;
        TroundSpread::Add(sum, PlayThreadless(warriors, statistics, seed, &placements, block, &map));
        // Maps are not added up: the whole battle's map must equal that of the block with the last
        // round. Split(23, 5) ends with 4 rounds from round 19, and 19 + 4 = 23 picks that block
        // out.
        if (block.FirstRound + block.Rounds == Settings.MaxRounds) lastMap = map;
      }
      ExpectSame(sum, whole);
      EXPECT_EQ(lastMap.Sides, wholeMap.Sides);
    }
}

TEST_F(RoundSpreadBattles, TheRunnerGivesTheSameResultsForAnyNumberOfSimulators) {
  const std::vector<Tpairing> duels = {{0, Indexes({"Dwarf", "Paper"})},
                                       {1, Indexes({"Stunner", "Paper"})},
                                       {2, Indexes({"Imp", "Stunner"})}};
  const std::vector<Tpairing> multi = {{0, Indexes({"Dwarf", "Paper", "Stunner", "Imp"})}};
  for (const auto* pairings : {&duels, &multi})
    for (bool statistics : {true, false}) {
      SCOPED_TRACE(std::to_string(pairings->size()) + " pairings, statistics " + std::to_string(statistics));
      // Must be set before PlayRunner, which builds its runner from Settings.
      Settings.BattleType = pairings == &multi ? 1 : 0;
      // The run on one simulator is the reference. It plays its pairings whole, so its progress
      // counts pairings.
      const TPlayed one = PlayRunner(*pairings, 1, statistics, 77);
      ASSERT_EQ(one.Results.size(), pairings->size());
      EXPECT_FALSE(one.Progress.back().CountsRounds);
      // For the three duels, 2 simulators play whole pairings while 4 and 7 spread the rounds; the
      // single multi battle is spread by all three counts.
      for (int32_t jobs : {2, 4, 7}) {
        SCOPED_TRACE(std::to_string(jobs) + " simulators");
        const TPlayed many = PlayRunner(*pairings, jobs, statistics, 77);
        ASSERT_EQ(many.Results.size(), one.Results.size());
        for (size_t p = 0; p < one.Results.size(); ++p) ExpectSame(many.Results[p], one.Results[p]);
        ASSERT_EQ(many.Maps.size(), one.Maps.size());
        for (size_t m = 0; m < one.Maps.size(); ++m) EXPECT_EQ(many.Maps[m].Sides, one.Maps[m].Sides);
        // Fewer pairings than simulators: the progress counts rounds.
        const bool spread = static_cast<size_t>(jobs) > pairings->size();
        EXPECT_EQ(many.Progress.back().CountsRounds, spread);
        // Spread over 4 simulators, the three duels count 3 * 23 = 69 rounds; on 2 simulators they
        // count 3 pairings.
        const int64_t total = static_cast<int64_t>(pairings->size()) * (spread ? Settings.MaxRounds : 1);
        EXPECT_EQ(many.Progress.back().Total, total);
        EXPECT_EQ(many.Progress.back().Done, total);
        EXPECT_EQ(many.Simulators, jobs);
      }
    }
}

TEST_F(RoundSpreadBattles, RoundsAreSpreadOverNoMoreSimulatorsThanHardwareThreads) {
  const std::vector<Tpairing> one = {{0, Indexes({"Dwarf", "Paper"})}};
  const std::vector<Tpairing> five = {{0, Indexes({"Dwarf", "Paper"})},  {1, Indexes({"Stunner", "Paper"})},
                                      {2, Indexes({"Imp", "Stunner"})},  {3, Indexes({"Dwarf", "Imp"})},
                                      {4, Indexes({"Sleeper", "Paper"})}};
  struct Trow {
    const std::vector<Tpairing>* Pairings;
    int32_t Width;
    bool Spread;
    int32_t Simulators;
  };
  // The most jobs allowed on a machine of 3 hardware threads: one pairing
  // is spread over 3 simulators; five pairings, more than the threads, play
  // whole on one simulator each.
  const Trow rows[] = {{&one, 3, true, 3}, {&five, 3, false, 5}, {&one, 1, false, 1}};
  for (const Trow& row : rows) {
    SCOPED_TRACE(std::to_string(row.Pairings->size()) + " pairings, width " + std::to_string(row.Width));
    const TPlayed alone = PlayRunner(*row.Pairings, 1, true, 31);
    // The allowed jobs are at their maximum, so the width and the work decide. Five pairings start
    // five simulators even at width 3: the width bounds the spreading of rounds, not the playing
    // of whole pairings.
    const TPlayed wide = PlayRunner(*row.Pairings, TtournamentRunner::kMaxSimulators, true, 31, row.Width);
    EXPECT_EQ(wide.Progress.back().CountsRounds, row.Spread);
    EXPECT_EQ(wide.Simulators, row.Simulators);
    ASSERT_EQ(wide.Results.size(), alone.Results.size());
    for (size_t p = 0; p < alone.Results.size(); ++p) ExpectSame(wide.Results[p], alone.Results[p]);
  }
}

TEST_F(RoundSpreadBattles, ABattleWithPSpacePlaysItsRoundsInOrder) {
  const std::vector<Tpairing> pairings = {{0, Indexes({"Flip", "Dwarf"})}};
  const std::vector<int32_t> warriors = pairings.front().Warriors;
  // The runner below gets seed 9 and derives a seed for each pairing, so this reference needs the
  // derived seed of pairing 0 to play the same battle.
  const TpairingResult whole = PlayThreadless(warriors, true, TtournamentPlan::PairingSeed(9, 0), nullptr, {}, nullptr);
  // The rounds depend on each other: blocks would not add up to the whole.
  const std::vector<int32_t> placements = TroundSpread::DrawPlacements(
      Settings, 2, Settings.MaxRounds, TtournamentPlan::PairingSeed(9, 0));
  TpairingResult sum;
  for (const TroundBlock& block : TroundSpread::Split(Settings.MaxRounds, 6))
    TroundSpread::Add(sum, PlayThreadless(warriors, true, 0, &placements, block, nullptr));
  // Shows that Flip really makes the rounds depend on each other. If the sum matched, the
  // comparison below could not tell play in order from spread play.
  EXPECT_NE(sum.Instructions, whole.Instructions);

  // Seven simulators for one pairing would spread its rounds if neither warrior used p-space, as
  // the tests above show.
  for (int32_t jobs : {1, 7}) {
    SCOPED_TRACE(std::to_string(jobs) + " simulators");
    const TPlayed played = PlayRunner(pairings, jobs, true, 9);
    ASSERT_EQ(played.Results.size(), 1u);
    ExpectSame(played.Results.front(), whole);
    // One battle of the whole pairing: one simulator plays it.
    EXPECT_EQ(played.Simulators, 1);
  }
}

TEST_F(RoundSpreadBattles, AStopEndsASpreadPairingUnfinished) {
  // Two warriors that never die: every round plays all its cycles, and the
  // simulators stop claiming rounds once Play has seen the stop.
  Settings.MaxRounds = 20000;
  Settings.MaxCycles = 20000;
  // Atomic, because the progress callback sets it while simulators are still playing on other
  // threads.
  std::atomic<bool> stop{false};
  std::vector<TpairingResult> results;
  std::vector<TcoreMap> maps;
  TtournamentRunner runner(Settings, Warriors, 4);
  // A width above 1 lets the rounds be spread. At width 1 CountsRounds would stay false, and the
  // callback below would not set the stop.
  runner.SpreadWidth = 4;
  runner.KeepStatistics = false;
  int64_t total = 0;
  const bool complete = runner.Play({{0, Indexes({"Sleeper", "Imp"})}}, 3, {}, results, maps, &stop,
                                    [&](const TrunProgress& progress) {
                                      total = progress.Total;
                                      // Waiting for a finished round makes sure that the pairing
                                      // has begun when the stop comes, so the empty results show
                                      // that a partly played pairing is dropped.
                                      if (progress.CountsRounds && progress.Done >= 1) stop = true;
                                    });
  EXPECT_FALSE(complete);
  EXPECT_TRUE(results.empty());
  // One pairing of 20000 rounds; the stop does not make the total smaller.
  EXPECT_EQ(total, 20000);
}

TEST_F(RoundSpreadBattles, NoMoreSimulatorsStartThanThereIsWork) {
  Settings.MaxRounds = 1;
  const std::vector<Tpairing> three = {{0, Indexes({"Dwarf", "Paper"})},
                                       {1, Indexes({"Stunner", "Paper"})},
                                       {2, Indexes({"Imp", "Stunner"})}};
  // Three pairings of one round each are three pieces of work, so three of the 1000 allowed
  // simulators start.
  EXPECT_EQ(PlayRunner(three, 1000, false, 1).Simulators, 3);
  Settings.MaxRounds = 5;
  // One pairing of five rounds can be cut into five blocks at most, so five simulators start.
  EXPECT_EQ(PlayRunner({three.front()}, 1000, false, 1).Simulators, 5);
  // Here the allowed number is below the work and decides.
  EXPECT_EQ(PlayRunner(three, 2, false, 1).Simulators, 2);
}

}  // namespace
