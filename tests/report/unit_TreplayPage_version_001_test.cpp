// The replay page's data block read back as the page's script reads it: the
// core, each warrior's process count and counters at every cycle, and the
// five sets at the end, are the record's; the page is whole and inline, and
// names from strangers stay text.
#include "report/unit_TreplayPage_version_001.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

#include "core/unit_Exception_version_001.h"
#include "support/TCoreCell.h"
#include "tournament/unit_Base64_version_001.h"

namespace {

using enum TOpcode;
using enum TModifier;
using enum TAddressingMode;

// Both Cell and the settings in SetUp take this size, so warriors are built for the core they are
// played in.
constexpr int32_t kCoreSize = 800;

const auto Cell = CellsOfCore(kCoreSize);

// Length is counted from the moved-in Instructions, because code may be empty once it has been
// moved from.
TtournamentWarrior Warrior(const std::string& name, std::vector<Tinstruction> code, int32_t start) {
  TtournamentWarrior warrior;
  warrior.Name = name;
  warrior.Instructions = std::move(code);
  warrior.StartOffset = start;
  warrior.Length = static_cast<int32_t>(warrior.Instructions.size());
  return warrior;
}

// A stone, a paper that splits to its copies, and an imp.
std::vector<TtournamentWarrior> Warriors() {
  return {Warrior("Dwarf <b>",
                  {Cell(DAT, F, Number, 0, Number, 0), Cell(ADD, AB, Number, 4, Dollar, -1),
                   Cell(MOV, I, Dollar, -2, At, -2), Cell(JMP, B, Dollar, -2, Dollar, 0)},
                  1),
          Warrior("Paper </script>",
                  {Cell(MOV, AB, Number, 8, Dollar, 6), Cell(MOV, I, Smaller, 5, Smaller, 6),
                   Cell(JMN, B, Dollar, -1, Dollar, 4), Cell(SPL, B, At, 4, Number, 0),
                   Cell(ADD, AB, Number, 277, Dollar, 3), Cell(JMP, B, Dollar, -5, Number, 0),
                   Cell(DAT, F, Number, 0, Number, 0), Cell(DAT, F, Number, 0, Number, 300)},
                  0),
          Warrior("Imp", {Cell(MOV, I, Dollar, 0, Dollar, 1)}, 0)};
}

// The page's reading of the data block, step by step.
class Treader {
 public:
  explicit Treader(std::vector<uint8_t> bytes) : Bytes(std::move(bytes)) {}
  // Reads an unsigned number of seven bits a byte, lowest bits first, where a set top bit says
  // that another byte follows. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. Reading past
  // the end throws from at(), so a block that is cut short fails the test.
  uint64_t Number() {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = Bytes.at(Pos++);
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return value;
    }
  }
  // The lowest bit carries the sign, so that small steps either way stay short: 0, 1, 2, 3, 4 read
  // as 0, -1, 1, -2, 2.
  int64_t Signed() {
    const uint64_t v = Number();
    return v & 1 ? -static_cast<int64_t>(v >> 1) - 1 : static_cast<int64_t>(v >> 1);
  }
  uint8_t Byte() { return Bytes.at(Pos++); }
  bool AtEnd() const { return Pos == Bytes.size(); }

 private:
  std::vector<uint8_t> Bytes;
  size_t Pos = 0;
};

// What a reader of the page knows at one moment, built from the decoded bytes. Sets is indexed by
// warrior, layer and cell; layer 0 holds the cells a warrior owns, and the layers after it are
// filled from the marks of its steps.
struct Tstate {
  std::vector<Tinstruction> Core;
  std::vector<int32_t> Processes;
  std::vector<std::array<int32_t, kStatisticsCounterCount>> Counters;
  std::vector<std::array<std::vector<bool>, kCoreMapLayerCount>> Sets;  // ORDER MAP
};

// Decodes the block front to back and plays it forward, comparing with the record on the way and
// at the end. Nothing in the block can be skipped or looked up by position, so the reads must stay
// in the order in which the encoder writes them.
void ExpectPageDataIsTheRecord(const TreplayedRound& replay) {
  const TroundRecord& record = replay.Record;
  Treader in(TreplayPage::EncodeRecord(record));
  const int32_t size = static_cast<int32_t>(in.Number());
  ASSERT_EQ(size, record.CoreSize);
  ASSERT_EQ(static_cast<int32_t>(in.Number()), record.Cycles);
  const size_t warriors = in.Number();
  ASSERT_EQ(warriors, record.Warriors.size());
  ASSERT_EQ(in.Number(), record.Steps.size());
  // Instructions are stored once in this table, and the start core and the later writes name them
  // by index. An index outside the table throws from at().
  std::vector<Tinstruction> kinds(in.Number());
  for (Tinstruction& cell : kinds) {
    cell.OpcodeByte = in.Byte();
    cell.Modes = in.Byte();
    cell.ValueA = static_cast<int16_t>(in.Byte() | (in.Byte() << 8));
    cell.ValueB = static_cast<int16_t>(in.Byte() | (in.Byte() << 8));
  }
  Tstate state;
  for (int32_t c = 0; c < size; ++c) state.Core.push_back(kinds.at(in.Number()));
  EXPECT_EQ(state.Core, record.StartCore);
  std::vector<int32_t> previous;
  state.Sets.resize(warriors);
  for (size_t w = 0; w < warriors; ++w) {
    const TroundWarrior& warrior = record.Warriors[w];
    // A step's address is stored as a distance from the same warrior's address before it, so the
    // first step counts from the start address.
    previous.push_back(warrior.Start);
    // A negative start stands for a warrior without a process in this round, so its count begins
    // at 0.
    state.Processes.push_back(warrior.Start < 0 ? 0 : 1);
    state.Counters.push_back(warrior.StartCounters);
    for (auto& set : state.Sets[w]) set.assign(static_cast<size_t>(size), false);
    // A warrior owns the cells it was loaded into, and these may run over the end of the core:
    // position 798 with length 4 in a core of 800 gives 798, 799, 0 and 1.
    for (int32_t k = 0; k < warrior.Length; ++k) state.Sets[w][0][static_cast<size_t>((warrior.Position + k) % size)] = true;
  }
  // Adds an offset and wraps into 0 to size - 1. The second wrap is there because % keeps the sign
  // in C++: for 2 and -5 in a core of 800 it turns -3 into 797.
  const auto at = [size](int64_t base, int64_t offset) { return static_cast<size_t>(((base + offset) % size + size) % size); };

  int32_t cycle = 0;
  // Compares the decoded state with one worked out from the record alone. The expected process
  // counts come from running through the steps up to this cycle, where the last step of a warrior
  // decides.
  const auto expectCycle = [&]() {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    EXPECT_EQ(state.Core, record.CoreAt(cycle));
    std::vector<int32_t> processes;
    for (const TroundWarrior& w : record.Warriors) processes.push_back(w.Start < 0 ? 0 : 1);
    for (const TroundStep& step : record.Steps)
      if (step.Cycle <= cycle) processes[static_cast<size_t>(step.Warrior)] = step.Processes;
    EXPECT_EQ(state.Processes, processes);
  };
  for (size_t s = 0; s < record.Steps.size(); ++s) {
    const size_t w = in.Number();
    const uint64_t flags = in.Number();
    if (flags & TreplayPage::kNewCycle) {
      // The flag sits on the first step of a cycle, so at this point the steps of the cycle before
      // have been applied and cycle still has its number. Every 37th cycle is compared, to spare
      // the work of rebuilding the core each time; the last one has no step after it and is
      // compared below the loop.
      if (cycle > 0 && cycle % 37 == 0) expectCycle();
      ++cycle;
    }
    const TroundStep& step = record.Steps[s];
    ASSERT_EQ(w, static_cast<size_t>(step.Warrior));
    ASSERT_EQ(cycle, step.Cycle);
    const size_t address = at(previous[w], in.Signed());
    ASSERT_EQ(address, static_cast<size_t>(step.Address));
    previous[w] = step.Address;
    // The distance is in the block only when the flag is set. Reading it without the flag would
    // shift everything after it. The record says -1 where nothing was spawned.
    const int32_t spawned = flags & TreplayPage::kSpawned ? static_cast<int32_t>(at(step.Address, in.Signed())) : -1;
    EXPECT_EQ(spawned, step.Spawned);
    // The bits above the flags hold the number of cells the step wrote, each given as a distance
    // from the step's address and an index into the table.
    for (uint64_t k = flags >> TreplayPage::kWriteShift; k > 0; --k) {
      const size_t cell = at(step.Address, in.Signed());
      state.Core[cell] = kinds.at(in.Number());
    }
    if (flags & TreplayPage::kOwners)
      for (uint64_t k = in.Number(); k > 0; --k) {
        const size_t cell = at(step.Address, in.Signed());
        // The lowest bit says whether the cell is gained or lost, the rest is the warrior: 5 gives
        // the cell to warrior 2, 4 takes it from warrior 2.
        const uint64_t change = in.Number();
        state.Sets.at(change >> 1)[0][cell] = (change & 1) != 0;
      }
    if (flags & TreplayPage::kMarks)
      for (uint64_t k = in.Number(); k > 0; --k) {
        const size_t cell = at(step.Address, in.Signed());
        // One bit for each layer after the owned cells: the value 5 marks layers 1 and 3. Marks
        // are added for the warrior whose step it is and are not taken back.
        const uint8_t layers = in.Byte();
        for (int l = 0; l < 4; ++l)
          if (layers & (1 << l)) state.Sets[w][static_cast<size_t>(l) + 1][cell] = true;
      }
    if (flags & TreplayPage::kCounters)
      for (uint64_t k = in.Number(); k > 0; --k) {
        // Warrior and counter share one number, warrior * kStatisticsCounterCount + counter, which
        // the division and the remainder take apart again.
        const uint64_t key = in.Number();
        state.Counters.at(key / kStatisticsCounterCount)[key % kStatisticsCounterCount] += static_cast<int32_t>(in.Signed());
      }
    // The block does not store the process count. It follows from the two flags, and expectCycle
    // holds it against the count in the record.
    state.Processes[w] += (flags & TreplayPage::kSpawned ? 1 : 0) - (flags & TreplayPage::kDied ? 1 : 0);
  }
  // Bytes left over would mean that the encoder wrote something this reading does not know.
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(cycle, record.Cycles);
  expectCycle();

  // The end: the counters and the five sets of the core map.
  const TcoreMap map = TtournamentReplay::EndCoreMap(replay);
  for (size_t w = 0; w < warriors; ++w) {
    EXPECT_EQ(state.Processes[w], record.Warriors[w].EndProcesses);
    std::array<int32_t, kStatisticsCounterCount> counters = record.Warriors[w].StartCounters;
    for (const TroundCounterChange& change : record.CounterChanges)
      if (change.Warrior == static_cast<int32_t>(w)) counters[static_cast<size_t>(change.Counter)] += change.Delta;
    EXPECT_EQ(state.Counters[w], counters);
    // The map packs eight cells into a byte, lowest bit first, so cell 13 is bit 5 of byte 1.
    for (int l = 0; l < kCoreMapLayerCount; ++l)
      for (int32_t c = 0; c < size; ++c)
        ASSERT_EQ(state.Sets[w][static_cast<size_t>(l)][static_cast<size_t>(c)],
                  ((map.Sides[w][static_cast<size_t>(l)][static_cast<size_t>(c / 8)] >> (c % 8)) & 1) != 0)
            << "warrior " << w << ", layer " << kCoreMapLayerNames[l] << ", cell " << c;
  }
}

class ReplayPage : public testing::Test {
 protected:
  // Leaves MaxWarriors to the tests, since duels need 2 and the multi battle 3.
  void SetUp() override {
    Settings.CoreSize = kCoreSize;
    Settings.PSpaceSize = 50;
    Settings.MaxWarriorSize = 20;
    Settings.MinDistance = 20;
    Settings.MaxProcesses = 64;
    Settings.MaxCycles = 3000;
    Settings.MaxRounds = 3;
    Settings.InstructionSet->LoadPreset(1);
  }
  TsimulatorSettings Settings;
};

TEST_F(ReplayPage, DataBlockHoldsTheRecord) {
  struct Row {
    const char* Label;
    int32_t Type;  // 0 duels, 1 one multi battle
    int64_t Pairing;
    int32_t Round;
  };
  // The pairings count 0 v 1, 0 v 2, 1 v 2, so paper v imp is number 2. The multi tournament has
  // the one pairing 0.
  const Row rows[] = {{"dwarf v paper", 0, 0, 1}, {"paper v imp", 0, 2, 2}, {"dwarf v imp", 0, 1, 0},
                      {"all three", 1, 0, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Label);
    Settings.BattleType = row.Type;
    Settings.MaxWarriors = row.Type == 1 ? 3 : 2;
    const TreplayedRound replay = TtournamentReplay::Play(
        Settings, Warriors(), row.Type == 1 ? TtournamentKind::Multi : TtournamentKind::RoundRobin, 3, 8, row.Pairing,
        row.Round);
    // A round without cycles would leave the decoding of steps untried.
    ASSERT_GT(replay.Record.Cycles, 0);
    ExpectPageDataIsTheRecord(replay);
  }
}

// The names carry "<b>" and "</script>" and the command line carries "<x>", so a place that
// forgets to escape shows up as markup in the page.
TEST_F(ReplayPage, PageIsWholeInlineAndKeepsNamesAsText) {
  Settings.MaxWarriors = 2;
  const TreplayedRound replay =
      TtournamentReplay::Play(Settings, Warriors(), TtournamentKind::RoundRobin, 3, 8, 0, 1);
  const std::string page = TreplayPage::Render(replay, "velderan-tournament replay --seed 8 <x>", "velderan-tournament 1");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  EXPECT_EQ(page.find("src=\""), std::string::npos) << "nothing is fetched";
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  EXPECT_NE(page.find("Dwarf &lt;b&gt;"), std::string::npos);
  EXPECT_NE(page.find("--seed 8 &lt;x&gt;"), std::string::npos);
  // Every "</script" closes one of the page's own four scripts.
  size_t closes = 0;
  // A "</script" from the warrior's name in any block would raise this count above four.
  for (size_t at = page.find("</script"); at != std::string::npos; at = page.find("</script", at + 1)) ++closes;
  EXPECT_EQ(closes, 4u);

  // The blocks the script reads: the facts as JSON, the record as base64.
  const auto block = [&](const std::string& id) {
    const std::string open = "id=\"" + id + "\">";
    const size_t from = page.find(open);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
    // string.
    EXPECT_NE(from, std::string::npos) << id;
    const size_t start = from + open.size();
    return page.substr(start, page.find("</script>", start) - start);
  };
  const nlohmann::json meta = nlohmann::json::parse(block("replay-meta"));
  EXPECT_EQ(meta["cycles"], replay.Record.Cycles);
  // Parsing gives back the name as it was, although the block's text may not contain "</script>"
  // as such.
  EXPECT_EQ(meta["warriors"][1]["name"], "Paper </script>");
  EXPECT_EQ(meta["end_text"], TtournamentReplay::EndText(replay));
  EXPECT_EQ(meta["counter_names"].size(), static_cast<size_t>(kStatisticsCounterCount));
  std::vector<uint8_t> data;
  ASSERT_TRUE(DecodeBase64(block("replay-data"), data));
  EXPECT_EQ(data, TreplayPage::EncodeRecord(replay.Record));
}

TEST_F(ReplayPage, RecordOfAnUnfinishedRoundIsRefused) {
  Settings.MaxWarriors = 2;
  TreplayedRound replay = TtournamentReplay::Play(Settings, Warriors(), TtournamentKind::RoundRobin, 3, 8, 0, 0);
  // First damage: the last step claims five processes more than the round led to.
  replay.Record.Steps.back().Processes += 5;
  EXPECT_THROW(TreplayPage::EncodeRecord(replay.Record), Exception);
  // Dropping the step takes the first damage away. With Cycles raised by two, the remaining steps
  // end before the round does, which has to be refused for its own sake.
  replay.Record.Steps.pop_back();
  replay.Record.Cycles += 2;
  EXPECT_THROW(TreplayPage::EncodeRecord(replay.Record), Exception);
}

}  // namespace
