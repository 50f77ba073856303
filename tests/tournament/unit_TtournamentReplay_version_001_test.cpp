// A replayed round against the tournament that played it: every round of
// every pairing played again and recorded adds up to the pairing's result
// (wins, losses, ties and the 17 counters), and the record of its last round
// ends with the core map the tournament kept; the trace holds the record.
#include "tournament/unit_TtournamentReplay_version_001.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "core/unit_Exception_version_001.h"
#include "support/TTempDirectory.h"
#include "tournament/pairing_results.h"
#include "tournament/tournament_warriors.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace {

namespace tw = tournament_warriors;

// The counters of each warrior at the end of the recorded round.
std::vector<std::array<int32_t, kStatisticsCounterCount>> EndCounters(const TroundRecord& record) {
  // The changes are differences, so they need the start values as their base: a counter that
  // starts at 3 and changes by +2 and -1 ends at 4. Warrior in a change is the position in
  // record.Warriors, not the number in the tournament.
  std::vector<std::array<int32_t, kStatisticsCounterCount>> counters;
  for (const TroundWarrior& w : record.Warriors) counters.push_back(w.StartCounters);
  for (const TroundCounterChange& change : record.CounterChanges)
    counters[static_cast<size_t>(change.Warrior)][static_cast<size_t>(change.Counter)] += change.Delta;
  return counters;
}

// Holds one tournament and compares replays with it. The calls build on each other: Load fills
// Settings and Warriors, PlayTournament fills Results and Maps from them, and ExpectReplaysAgree
// reads all four. Settings must not change between playing and replaying, and both need the same
// kind and seed, because a replay is worked out from these inputs alone and takes nothing from
// Results but the pairing's index.
class TournamentReplay : public testing::Test {
 protected:
  void Load(int32_t rounds, int32_t cycles) {
    Settings.MaxRounds = rounds;
    Settings.MaxCycles = cycles;
    Settings.InstructionSet->LoadPreset(1);
    tw::WriteAll(Folder.Path(), tw::AllSix());
    // A fatal assertion inside LoadAll leaves only LoadAll; the wrapper makes Load stop as well.
    ASSERT_NO_FATAL_FAILURE(tw::LoadAll(Folder.Path(), Settings, 6, Warriors));
  }

  // Plays the tournament on two simulators (so that pairings are spread),
  // keeping every core map; results and maps by pairing.
  void PlayTournament(TtournamentKind kind, uint64_t seed) {
    TtournamentRunner runner(Settings, Warriors, 2);
    // Six entrants without opponents: 15 pairings in a round robin, a single one in a multi
    // battle.
    const std::vector<Tpairing> pairings = TtournamentPlan::Pairings(kind, 6, 0);
    ASSERT_TRUE(runner.Play(pairings, seed, [](int64_t) { return true; }, Results, Maps, nullptr, {}));
    // With two simulators the pairings may be finished in any order. Once sorted, and with the
    // sizes checked below, the position in each list is the pairing's index, which
    // ExpectReplaysAgree relies on when it looks up Maps.
    InPairingOrder(Results);
    InPairingOrder(Maps);
    ASSERT_EQ(Results.size(), pairings.size());
    ASSERT_EQ(Maps.size(), pairings.size());
  }

  // Every round of every pairing replayed agrees with the tournament.
  void ExpectReplaysAgree(TtournamentKind kind, uint64_t seed) {
    for (const TpairingResult& result : Results) {
      SCOPED_TRACE("pairing " + std::to_string(result.Index));
      const size_t sides = result.Sides.size();
      // Starts at zero and collects the replayed rounds of this pairing, since a pairing's result
      // holds totals over its rounds and not single rounds.
      std::vector<TpairingSide> sum(sides);
      for (int32_t round = 0; round < Settings.MaxRounds; ++round) {
        const TreplayedRound replay = TtournamentReplay::Play(Settings, Warriors, kind, 6, seed, result.Index, round);
        ASSERT_EQ(replay.Warriors, result.Warriors);
        ASSERT_EQ(replay.Record.Warriors.size(), sides);
        int32_t alive = 0;
        // A warrior is alive at the end of a round if it still has processes; the number of
        // survivors decides below between a win and a tie.
        for (const TroundWarrior& w : replay.Record.Warriors) alive += w.EndProcesses > 0;
        const auto counters = EndCounters(replay.Record);
        for (size_t s = 0; s < sides; ++s) {
          const bool survived = replay.Record.Warriors[s].EndProcesses > 0;
          // A sole survivor wins, several survivors tie, and a dead warrior loses whatever
          // happened to the others. If three of six survive a multi battle, the round adds three
          // ties and three losses; if none survives, it adds six losses.
          sum[s].Wins += survived && alive == 1;
          sum[s].Ties += survived && alive > 1;
          sum[s].Losses += !survived;
          for (int k = 0; k < kStatisticsCounterCount; ++k)
            sum[s].Counters[static_cast<size_t>(k)] += counters[s][static_cast<size_t>(k)];
        }
        // The tournament's core map is compared with the last round only, which is round 4 when
        // MaxRounds is 5.
        if (round + 1 == Settings.MaxRounds) {
          const TcoreMap map = TtournamentReplay::EndCoreMap(replay);
          EXPECT_EQ(map.Sides, Maps[static_cast<size_t>(result.Index)].Sides) << "the last round's core map";
        }
      }
      // Compared only after all rounds have been added; before that the sums would fall short of
      // the pairing's totals.
      for (size_t s = 0; s < sides; ++s) {
        SCOPED_TRACE("side " + std::to_string(s));
        EXPECT_EQ(sum[s].Wins, result.Sides[s].Wins);
        EXPECT_EQ(sum[s].Losses, result.Sides[s].Losses);
        EXPECT_EQ(sum[s].Ties, result.Sides[s].Ties);
        EXPECT_EQ(sum[s].Counters, result.Sides[s].Counters);
      }
    }
  }

  TTempDirectory Folder;
  TsimulatorSettings Settings;
  std::vector<TtournamentWarrior> Warriors;
  std::vector<TpairingResult> Results;
  std::vector<TcoreMap> Maps;
};

TEST_F(TournamentReplay, EveryRoundOfARoundRobinPlaysAsTheTournamentPlayedIt) {
  Load(5, 3000);
  // The seed given here and the one given to the replays must be equal, as the replay works out
  // the play of a pairing from it.
  PlayTournament(TtournamentKind::RoundRobin, 4242);
  ExpectReplaysAgree(TtournamentKind::RoundRobin, 4242);
}

TEST_F(TournamentReplay, EveryRoundOfAMultiBattlePlaysAsTheTournamentPlayedIt) {
  Load(3, 2000);
  // Set after Load, which leaves these two alone, and before PlayTournament, so that the runner
  // and the replays see the same battle type. MaxWarriors matches the six warriors that Load
  // provides.
  Settings.BattleType = 1;
  Settings.MaxWarriors = 6;
  PlayTournament(TtournamentKind::Multi, 77);
  ExpectReplaysAgree(TtournamentKind::Multi, 77);
}

TEST_F(TournamentReplay, PairingsAndRoundsThatDoNotExistAreRefused) {
  Load(4, 1000);
  struct Row {
    int64_t Pairing;
    int32_t Round;
    const char* Message;
  };
  // The rows sit just outside the valid ranges: 6 warriors make 15 pairings, so 15 is the first
  // index too many and -1 the last too few, and with 4 rounds loaded round 4 is one past the end.
  const Row rows[] = {
      {15, 0, "pairing 15 does not exist: the tournament has 15 pairings (0 .. 14)"},
      {-1, 0, "pairing -1 does not exist: the tournament has 15 pairings (0 .. 14)"},
      {3, 4, "round 4 does not exist: a pairing plays 4 rounds (0 .. 3)"},
  };
  for (const Row& row : rows) {
    try {
      TtournamentReplay::Play(Settings, Warriors, TtournamentKind::RoundRobin, 6, 1, row.Pairing, row.Round);
      // Reached only if Play did not throw; otherwise control is already in the handler, where the
      // whole message is compared and not just a part of it.
      ADD_FAILURE() << "accepted " << row.Message;
    } catch (const Exception& e) {
      EXPECT_EQ(std::string(e.what()), row.Message);
    }
  }
}

// The trace: a "round" line, one "cycle" line per cycle, an "end" line; its
// writes applied to the warriors' code give the record's last core, and
// its counter changes the record's counters.
TEST_F(TournamentReplay, TraceHoldsTheRecord) {
  Load(3, 1500);
  // In a round robin of six these are the pairings {0, 1}, {2, 3} and {4, 5}, so each warrior is
  // traced once.
  for (int64_t pairing : {0, 9, 14}) {
    SCOPED_TRACE("pairing " + std::to_string(pairing));
    const TreplayedRound replay =
        TtournamentReplay::Play(Settings, Warriors, TtournamentKind::RoundRobin, 6, 99, pairing, 2);
    const TroundRecord& record = replay.Record;
    std::ostringstream out;
    TtournamentReplay::WriteTrace(replay, out);
    std::istringstream in(out.str());
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), static_cast<size_t>(record.Cycles) + 2);
    const nlohmann::json& head = lines.front();
    EXPECT_EQ(head["type"], "round");
    EXPECT_EQ(head["core_size"], record.CoreSize);
    EXPECT_EQ(head["round"], 2);
    EXPECT_EQ(head["pairing"], pairing);
    ASSERT_EQ(head["warriors"].size(), 2u);

    // Rebuilds the core from the trace alone, as text: every cell starts as the default cell and
    // the warriors' code is laid over it.
    std::vector<std::string> core(static_cast<size_t>(record.CoreSize), head["default_cell"].get<std::string>());
    std::vector<std::array<int32_t, kStatisticsCounterCount>> counters(2);
    for (size_t w = 0; w < 2; ++w) {
      const nlohmann::json& warrior = head["warriors"][w];
      EXPECT_EQ(warrior["name"], replay.Names[w]);
      const int32_t position = warrior["position"];
      // The core is a ring, so code may run past its end: in a core of 8000 cells, the fourth
      // instruction of a warrior at position 7998 lands in cell 1.
      for (size_t k = 0; k < warrior["code"].size(); ++k)
        core[(static_cast<size_t>(position) + k) % core.size()] = warrior["code"][k];
      for (int k = 0; k < kStatisticsCounterCount; ++k)
        counters[w][static_cast<size_t>(k)] = warrior["counters"][TtournamentReplay::CounterName(k)];
    }
    for (int32_t cycle = 1; cycle <= record.Cycles; ++cycle) {
      const nlohmann::json& line = lines[static_cast<size_t>(cycle)];
      ASSERT_EQ(line["type"], "cycle");
      ASSERT_EQ(line["cycle"], cycle);
      for (const nlohmann::json& step : line["steps"]) {
        // Must come before this step's writes are applied: the trace gives the instruction as it
        // stood when it was executed, and a step may overwrite its own cell. Writes of earlier
        // steps, also those of the same cycle, are already in the core.
        EXPECT_EQ(step["instruction"], core[step["address"].get<size_t>()]);
        // A step may lack "writes" or "counters"; value() then gives an empty array and the loop
        // does nothing. A write is a pair of address and new cell text.
        for (const nlohmann::json& write : step.value("writes", nlohmann::json::array()))
          core[write[0].get<size_t>()] = write[1];
        for (const nlohmann::json& change : step.value("counters", nlohmann::json::array())) {
          // A change is warrior, counter name and difference. The name is turned back into a
          // number by trying CounterName from 0 upward, so the trace has to spell the names
          // exactly as CounterName does.
          int k = 0;
          while (TtournamentReplay::CounterName(k) != change[1]) ++k;
          counters[change[0].get<size_t>()][static_cast<size_t>(k)] += change[2].get<int32_t>();
        }
      }
    }
    // The record's own view of the core after its last cycle, reached without the trace, so that
    // trace and record check each other.
    const std::vector<Tinstruction> last = record.CoreAt(record.Cycles);
    for (size_t c = 0; c < core.size(); ++c)
      ASSERT_EQ(core[c], TtournamentReplay::CellText(last[c], record.CoreSize)) << "cell " << c;
    EXPECT_EQ(counters, EndCounters(record));
    const nlohmann::json& end = lines.back();
    EXPECT_EQ(end["type"], "end");
    EXPECT_EQ(end["cycles"], record.Cycles);
    EXPECT_EQ(end["text"], TtournamentReplay::EndText(replay));
  }
}

TEST(TournamentReplayText, CellsAsRedcode) {
  // Takes the parts in the order Redcode writes them; Tinstruction wants both values first, then
  // the two modes packed into one byte and the opcode with its modifier in another.
  const auto cell = [](TOpcode op, TModifier mod, TAddressingMode a, int16_t va, TAddressingMode b, int16_t vb) {
    return Tinstruction{va, vb, ModesByte(a, b), OpByte(op, mod)};
  };
  using enum TOpcode;
  using enum TModifier;
  using enum TAddressingMode;
  struct Row {
    Tinstruction Cell;
    const char* Text;
  };
  // Values above half the core size are shown as negative: with 8000 cells 7999 becomes 7999 -
  // 8000 = -1 and 4001 becomes -3999, while 4000, exactly half, stays positive.
  const Row rows[] = {
      {cell(MOV, I, Dollar, 0, Dollar, 1), "MOV.I $0, $1"},
      {cell(DAT, F, Number, 0, Number, 7999), "DAT.F #0, #-1"},
      {cell(SPL, B, At, 4000, Smaller, 4001), "SPL.B @4000, <-3999"},
      {cell(JMZ, F, Dollar, 7, Asterix, 3), "JMZ.F $7, *3"},
  };
  for (const Row& row : rows) EXPECT_EQ(TtournamentReplay::CellText(row.Cell, 8000), row.Text);
  EXPECT_EQ(TtournamentReplay::CounterName(0), "UniqueCorePositionsOwned");
}

}  // namespace
