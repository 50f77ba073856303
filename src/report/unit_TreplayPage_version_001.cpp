/*
 * Builds a single HTML page that holds a recorded round and the script that plays it. Render
 * gathers names, settings and labels into a JSON block, has EncodeRecord pack the round into
 * bytes, and puts both into the page ahead of the player script. EncodeRecord first numbers the
 * distinct cells, then writes the header, the cell table, the starting core and the steps through
 * a byte writer. The encoded steps carry no cycle numbers or process counts, so the encoder checks
 * that a reader can derive both and throws if it cannot.
 */
#include "report/unit_TreplayPage_version_001.h"

#include <map>
#include <tuple>

#include "core/unit_Exception_version_001.h"
#include "report/unit_HtmlHelpers_version_001.h"
#include "report/unit_ReportAssets_version_001.h"
#include "tournament/unit_Base64_version_001.h"

namespace {

using nlohmann::json;

class Twriter {
 public:
  void Byte(uint32_t value) { Bytes.push_back(static_cast<uint8_t>(value)); }
  void Half(uint32_t value) {
    Byte(value & 0xFF);
    Byte((value >> 8) & 0xFF);
  }
  // Unsigned LEB128: seven bits a byte, lowest first, the top bit set on
  // every byte but the last.
  void Number(uint64_t value) {
    // 300 gives AC 02: its low seven bits, 2C, with the top bit set, then the remaining 2. Zero
    // skips the loop and still takes one byte.
    while (value >= 0x80) {
      Byte(static_cast<uint32_t>(value & 0x7F) | 0x80);
      value >>= 7;
    }
    Byte(static_cast<uint32_t>(value));
  }
  // A signed number zigzagged: 0, -1, 1, -2, ... as 0, 1, 2, 3, ...
  void Signed(int64_t value) { Number(value < 0 ? (static_cast<uint64_t>(-(value + 1)) << 1) | 1 : static_cast<uint64_t>(value) << 1); }

  std::vector<uint8_t> Bytes;
};

// to - from around a core of `size` cells, in -size/2 .. size/2.
int32_t Offset(int32_t to, int32_t from, int32_t size) {
  // In a core of 8000, going from 7999 to 1 gives -7998, then 2 after the wrap; going from 1 to
  // 7999 gives 7998, then -2. Short distances either way thus stay small numbers, which encode in
  // fewer bytes.
  int32_t d = (to - from) % size;
  if (d < 0) d += size;
  if (d > size / 2) d -= size;
  return d;
}

}  // namespace

std::vector<uint8_t> TreplayPage::EncodeRecord(const TroundRecord& record) {
  const int32_t size = record.CoreSize;
  const int32_t count = static_cast<int32_t>(record.Warriors.size());
  // The distinct cells, numbered in order of first appearance.
  std::map<std::tuple<int16_t, int16_t, uint8_t, uint8_t>, uint32_t> numbers;
  std::vector<Tinstruction> cells;
  const auto number = [&](const Tinstruction& cell) {
    // try_emplace leaves an existing entry alone, so a repeated cell gives back its first number.
    // For a new cell the number is the size of cells before the push, which keeps cells[n] the
    // cell numbered n.
    const auto [at, fresh] =
        numbers.try_emplace({cell.ValueA, cell.ValueB, cell.Modes, cell.OpcodeByte}, static_cast<uint32_t>(cells.size()));
    if (fresh) cells.push_back(cell);
    return at->second;
  };
  std::vector<uint32_t> start;
  for (const Tinstruction& cell : record.StartCore) start.push_back(number(cell));
  std::vector<uint32_t> written;
  // Runs parallel to record.Writes, so a step's FirstWrite indexes both. All writes are numbered
  // before any output because the table, which must list their cells, comes ahead of the steps.
  for (const TroundWrite& write : record.Writes) written.push_back(number(write.Cell));

  Twriter out;
  out.Number(static_cast<uint64_t>(size));
  out.Number(static_cast<uint64_t>(record.Cycles));
  out.Number(static_cast<uint64_t>(count));
  out.Number(record.Steps.size());
  out.Number(cells.size());
  for (const Tinstruction& cell : cells) {
    out.Byte(cell.OpcodeByte);
    out.Byte(cell.Modes);
    out.Half(static_cast<uint16_t>(cell.ValueA));
    out.Half(static_cast<uint16_t>(cell.ValueB));
  }
  for (uint32_t n : start) out.Number(n);

  // The state a reader would hold for each warrior: the address it executed last and its number of
  // processes. A negative start gives address 0 and no process.
  std::vector<int32_t> previous(static_cast<size_t>(count)), processes(static_cast<size_t>(count));
  for (int32_t w = 0; w < count; ++w) {
    const TroundWarrior& warrior = record.Warriors[static_cast<size_t>(w)];
    previous[static_cast<size_t>(w)] = warrior.Start < 0 ? 0 : warrior.Start;
    processes[static_cast<size_t>(w)] = warrior.Start < 0 ? 0 : 1;
  }
  int32_t cycle = 0;
  for (const TroundStep& step : record.Steps) {
    const size_t w = static_cast<size_t>(step.Warrior);
    // The six flag bits span 0 to 63, so a step with at most one write has flags up to 127 and
    // they fit one byte. Two writes in a new cycle give 128 + 32 = 160.
    uint32_t flags = step.WriteCount << kWriteShift;
    if (step.Spawned >= 0) flags |= kSpawned;
    if (step.Died) flags |= kDied;
    if (step.OwnerChangeCount > 0) flags |= kOwners;
    if (step.MarkCount > 0) flags |= kMarks;
    if (step.CounterChangeCount > 0) flags |= kCounters;
    if (step.Cycle != cycle) {
      // Only the change of cycle is stored, as one bit, so cycles must rise by exactly one; a gap
      // or a step back could not be expressed.
      if (step.Cycle != cycle + 1) throw Exception("the record has no step in cycle " + std::to_string(cycle + 1));
      flags |= kNewCycle;
      cycle = step.Cycle;
    }
    // The reader gets only the spawned and died bits: 3 processes and a spawn must make 4. A
    // recorded count that differs would leave the page's counts wrong from here on, so it is
    // refused.
    processes[w] += (step.Spawned >= 0 ? 1 : 0) - (step.Died ? 1 : 0);
    if (processes[w] != step.Processes || step.InvalidAddressing)
      throw Exception("the record's step in cycle " + std::to_string(step.Cycle) + " is not one of a finished round");
    // The flags come before the optional parts because they tell the reader which of them follow;
    // the parts below must keep their order.
    out.Number(w);
    out.Number(flags);
    // Relative to the same warrior's previous step, so plain forward execution gives 1 and a
    // single byte, whatever the other warriors do in between.
    out.Signed(Offset(step.Address, previous[w], size));
    previous[w] = step.Address;
    if (step.Spawned >= 0) out.Signed(Offset(step.Spawned, step.Address, size));
    for (uint32_t k = 0; k < step.WriteCount; ++k) {
      out.Signed(Offset(record.Writes[step.FirstWrite + k].Address, step.Address, size));
      out.Number(written[step.FirstWrite + k]);
    }
    if (step.OwnerChangeCount > 0) {
      out.Number(step.OwnerChangeCount);
      for (uint32_t k = 0; k < step.OwnerChangeCount; ++k) {
        const TroundOwnerChange& change = record.OwnerChanges[step.FirstOwnerChange + k];
        out.Signed(Offset(change.Address, step.Address, size));
        out.Number(static_cast<uint64_t>(change.Warrior) * 2 + (change.Owns ? 1 : 0));
      }
    }
    if (step.MarkCount > 0) {
      out.Number(step.MarkCount);
      for (uint32_t k = 0; k < step.MarkCount; ++k) {
        const TroundMark& mark = record.Marks[step.FirstMark + k];
        out.Signed(Offset(mark.Address, step.Address, size));
        out.Byte(mark.Layers);
      }
    }
    if (step.CounterChangeCount > 0) {
      out.Number(step.CounterChangeCount);
      for (uint32_t k = 0; k < step.CounterChangeCount; ++k) {
        const TroundCounterChange& change = record.CounterChanges[step.FirstCounterChange + k];
        // Two numbers in one: with 17 counters, counter 3 of warrior 1 gives 20, and dividing by
        // the count gives both back.
        out.Number(static_cast<uint64_t>(change.Warrior) * kStatisticsCounterCount + static_cast<uint64_t>(change.Counter));
        out.Signed(change.Delta);
      }
    }
  }
  // The loop notices gaps between steps only; this catches a record whose steps end before its
  // last cycle.
  if (cycle != record.Cycles) throw Exception("the record has no step in cycle " + std::to_string(cycle + 1));
  return std::move(out.Bytes);
}

// Needs an entry in Names for each warrior of the record, in the same order. An exception from
// EncodeRecord passes through to the caller and no page is returned.
std::string TreplayPage::Render(const TreplayedRound& replay, const std::string& command, const std::string& generator) {
  const TroundRecord& record = replay.Record;
  json warriors = json::array();
  for (size_t w = 0; w < record.Warriors.size(); ++w) {
    const TroundWarrior& warrior = record.Warriors[w];
    json entry = {{"name", replay.Names[w]},
                  {"position", warrior.Position},
                  {"length", warrior.Length},
                  {"start", warrior.Start},
                  {"counters", warrior.StartCounters},
                  {"end_processes", warrior.EndProcesses},
                  {"end_next", warrior.EndNext},
                  {"died_cycle", warrior.DeathCycle}};
    warriors.push_back(entry);
  }
  json opcodes = json::array(), modifiers = json::array(), modes = json::array(), counters = json::array();
  for (int k = 0; k < kOpcodeCount; ++k) opcodes.push_back(OpcodeNames[k]);
  for (int k = 0; k < kModifierCount; ++k) {
    std::string name = ModifierNames[k];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    modifiers.push_back(name);
  }
  for (int k = 0; k < kAddressingModeCount; ++k) modes.push_back(AddressingSymbols[k]);
  for (int k = 0; k < kStatisticsCounterCount; ++k) counters.push_back(TtournamentReplay::CounterName(k));
  // The seed travels as text because a JavaScript number holds whole numbers exactly only up to
  // 2^53.
  const json meta = {{"core_size", record.CoreSize},
                     {"cycles", record.Cycles},
                     {"max_cycles", record.MaxCycles},
                     {"seed", std::to_string(replay.Seed)},
                     {"pairing", replay.Pairing},
                     {"round", replay.Round},
                     {"max_rounds", replay.MaxRounds},
                     {"command", command},
                     {"end_text", TtournamentReplay::EndText(replay)},
                     {"warriors", warriors},
                     {"opcodes", opcodes},
                     {"modifiers", modifiers},
                     {"modes", modes},
                     {"counter_names", counters}};

  std::string versus;
  for (size_t w = 0; w < replay.Names.size(); ++w) versus += (w == 0 ? "" : " v ") + replay.Names[w];
  const std::string title = versus + " \xE2\x80\x94 pairing " + std::to_string(replay.Pairing) + ", round " +
                            std::to_string(replay.Round) + " \xE2\x80\x94 Velderan replay";
  std::string page;
  page += "<!DOCTYPE html>\n<html lang=\"en\" data-replay-state=\"loading\">\n<head>\n<meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // Nothing but the inline parts of this page may load or connect.
  page += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'unsafe-inline'; "
          "style-src 'unsafe-inline'; img-src data:\">\n";
  // title and versus hold the raw names, so they have to be escaped at each place where they enter
  // the markup.
  page += "<meta name=\"generator\" content=\"" + EscapeHtml(generator) + "\">\n<title>" + EscapeHtml(title) +
          "</title>\n<script>\n";
  page += ReportPageGuard();
  page += "</script>\n<style>\n";
  page += ReplayPageStyle();
  page += "</style>\n</head>\n<body>\n<header class=\"replay-header\"><p class=\"eyebrow\">Velderan replay</p><h1>" +
          EscapeHtml(versus) + "</h1><p class=\"facts\">pairing " + std::to_string(replay.Pairing) + ", round " +
          std::to_string(replay.Round) + " of " + std::to_string(replay.MaxRounds) + " (counted from 0) \xC2\xB7 seed " +
          std::to_string(replay.Seed) + " \xC2\xB7 " + std::to_string(record.Cycles) + " cycles of " +
          std::to_string(record.MaxCycles) + " \xC2\xB7 core of " + std::to_string(record.CoreSize) +
          "</p><p class=\"command\"><code>" + EscapeHtml(command) + "</code></p></header>\n";
  page += "<div id=\"report-problems\" class=\"problems\" hidden></div>\n";
  page += "<main id=\"replay\"><noscript>This page draws the round with its script.</noscript></main>\n";
  page += "<pre id=\"replay-state\" hidden></pre>\n";
  // Both data blocks come before the player script, since an inline script runs when the parser
  // reaches it and finds only the elements above it. Their types keep the browser from running
  // them as code.
  page += "<script type=\"application/json\" id=\"replay-meta\">" + JsonForScriptBlock(meta) + "</script>\n";
  page += "<script type=\"application/octet-stream\" id=\"replay-data\">" + EncodeBase64(EncodeRecord(record)) +
          "</script>\n<script>\n";
  page += ReplayPageScript();
  page += "\n</script>\n</body>\n</html>\n";
  return page;
}
