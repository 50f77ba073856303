/*
 * Plays one round of a tournament pairing again and turns its record into words, a core map or
 * JSON lines. Play picks the pairing's warriors, seeds the placements as the tournament plan does
 * and runs the battle with a recorder attached; the functions that take a TreplayedRound only read
 * it. The record holds flat lists of writes, marks, owner changes and counter changes, and a step
 * names its slice of each by first index and count. Warriors inside the record are numbered by
 * battle position, which replay.Warriors maps to tournament indexes.
 */
#include "tournament/unit_TtournamentReplay_version_001.h"

#include <nlohmann/json.hpp>

#include <array>
#include <climits>
#include <exception>

#include "battle/unit_Tsimulator_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_TsimulatorBattle_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"

namespace {

using nlohmann::json;

// ORDER LAYER: the names of the TroundMark bits.
constexpr const char* kLayerNames[] = {"executed", "bombed", "stunned", "spawned"};

std::string Plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The warriors of pairing `pairing` of the tournament, in battle order.
std::vector<int32_t> PairingWarriors(TtournamentKind kind, int32_t entrants, int32_t opponents, int64_t pairing) {
  const int64_t count = TtournamentPlan::PairingCount(kind, entrants, opponents);
  // Pairings takes 32-bit shard numbers. When the count fits, shard `pairing` of `count` holds
  // just the one wanted: of 6 pairings, shard 4 of 6 is index 4 alone. Otherwise the whole
  // tournament is listed and searched. Play has checked 0 <= pairing < count, so count is at least
  // 1 and the modulo in Pairings is defined.
  const bool fits = count <= INT32_MAX;
  const std::vector<Tpairing> pairings =
      TtournamentPlan::Pairings(kind, entrants, opponents, fits ? static_cast<int32_t>(pairing) : 0,
                                fits ? static_cast<int32_t>(count) : 1);
  for (const Tpairing& p : pairings)
    if (p.Index == pairing) return p.Warriors;
  return {};
}

}  // namespace

TreplayedRound TtournamentReplay::Play(const TsimulatorSettings& settings,
                                       const std::vector<TtournamentWarrior>& warriors, TtournamentKind kind,
                                       int32_t entrants, uint64_t seed, int64_t pairing, int32_t round) {
  // Warriors from index `entrants` on are the opponents, which only a benchmark has.
  const int32_t opponents =
      kind == TtournamentKind::Benchmark ? static_cast<int32_t>(warriors.size()) - entrants : 0;
  const int64_t count = TtournamentPlan::PairingCount(kind, entrants, opponents);
  if (pairing < 0 || pairing >= count)
    throw Exception("pairing " + std::to_string(pairing) + " does not exist: the tournament has " +
                    Plural(count, "pairing", "pairings") + " (0 .. " + std::to_string(count - 1) + ")");
  if (round < 0 || round >= settings.MaxRounds)
    throw Exception("round " + std::to_string(round) + " does not exist: a pairing plays " +
                    Plural(settings.MaxRounds, "round", "rounds") + " (0 .. " +
                    std::to_string(settings.MaxRounds - 1) + ")");

  TreplayedRound replay;
  replay.Seed = seed;
  replay.Pairing = pairing;
  replay.Round = round;
  replay.MaxRounds = settings.MaxRounds;
  replay.Warriors = PairingWarriors(kind, entrants, opponents, pairing);

  TSimulator simulator(settings);
  simulator.PrepareForBattle();
  // The pairing's own seed, not the tournament's: seeding with `seed` itself would give other
  // placements than the tournament had.
  simulator.PositionGenerator->SeedDraws(TtournamentPlan::PairingSeed(seed, pairing));
  // Set whatever the tournament itself kept, because WriteTrace reports the starting counters and
  // their changes.
  simulator.KeepStatistics = true;
  TSimulatorBattle battle;
  // Warriors and names are added in battle order, so that position w means the same warrior in the
  // record, in replay.Names and in replay.Warriors.
  for (int32_t w : replay.Warriors) {
    const TtournamentWarrior& source = warriors[static_cast<size_t>(w)];
    TSimulatorWarrior* warrior = battle.AddWarrior(settings);
    warrior->Name = source.Name;
    warrior->Instructions = source.Instructions;
    warrior->StartOffset = source.StartOffset;
    replay.Names.push_back(source.Name);
  }
  battle.ResetWarriors();
  TroundRecorder recorder(round);
  simulator.Recorder = &recorder;
  try {
    // The settings' battle type picks the engine call, while `kind` has picked the warriors, so
    // the two have to agree.
    if (settings.BattleType == 1)
      simulator.RunMulti(battle);
    else
      simulator.RunDuel(battle);
  } catch (const std::exception& e) {
    // The round named is the one asked for, though the failure may have come in a round before it,
    // as the battle is played from its start.
    throw Exception("pairing " + std::to_string(pairing) + ", round " + std::to_string(round) + ": " + e.what());
  }
  // The recorder is local to this call, so its record is moved out before it goes.
  replay.Record = std::move(recorder.Record);
  return replay;
}

std::string TtournamentReplay::CellText(const Tinstruction& cell, int32_t coreSize) {
  // The byte holds the opcode above its low three bits and the modifier in them: 10 is opcode 1
  // with modifier 2.
  const int opcode = cell.OpcodeByte >> 3;
  std::string text = opcode < kOpcodeCount ? OpcodeNames[opcode] : "OP#" + std::to_string(opcode);
  const int modifierIndex = cell.OpcodeByte & 7;
  // The loop below strips blanks from the end of the name, so that one blank stands before the
  // operands.
  std::string modifier = modifierIndex < kModifierCount ? ModifierNames[modifierIndex] : ".M" + std::to_string(modifierIndex);
  while (!modifier.empty() && modifier.back() == ' ') modifier.pop_back();
  const auto operand = [coreSize](int mode, int16_t value) {
    // Addresses past half the core read as negative offsets. In a core of 8000, 4000 stays 4000,
    // 4001 becomes -3999 and 7999 becomes -1.
    const int32_t number = value > coreSize / 2 ? value - coreSize : value;
    return std::string(AddressingSymbols[mode & 7]) + std::to_string(number);
  };
  // A modes byte of 64 or more is damaged: its top bits are shown.
  text += modifier + " " + operand(cell.Modes, cell.ValueA) + ", " + operand(cell.Modes >> 3, cell.ValueB);
  // The operands use the low six bits, three each, A first. A byte of 73 shows mode 1 for both (73
  // & 7 and 9 & 7) and gets this suffix, since 73 - 64 = 9 would look the same without it.
  if (cell.Modes >= 64) text += " (modes byte " + std::to_string(cell.Modes) + ")";
  return text;
}

std::string TtournamentReplay::CounterName(int k) {
  // The label is cut at its first '-' or ':'; a label with neither is returned whole. The index k
  // is not checked here, so it must be within the label table.
  std::string name = StatisticsCounterLabels[k];
  return name.substr(0, name.find_first_of("-:"));
}

std::string TtournamentReplay::EndText(const TreplayedRound& replay) {
  const TroundRecord& record = replay.Record;
  const auto name = [&](int32_t w) { return replay.Names[static_cast<size_t>(w)]; };
  std::string text;
  std::vector<std::string> alive;
  for (size_t w = 0; w < record.Warriors.size(); ++w) {
    const TroundWarrior& warrior = record.Warriors[w];
    // The order of the tests matters: a warrior that was never placed is reported as such before
    // its death or processes are looked at. Cycles count from 1, so a DeathCycle of 0 means it did
    // not die.
    if (warrior.Position < 0) {
      text += name(static_cast<int32_t>(w)) + " found no room in the core and did not play. ";
    } else if (warrior.DeathCycle > 0) {
      text += name(static_cast<int32_t>(w)) + " died in cycle " + std::to_string(warrior.DeathCycle) +
              ": its last process executed the cell at " + std::to_string(warrior.DeathAddress) + ", ";
      // KillerWriter is tested first because it also serves as an index into the names, where a
      // negative value must not go. A KillerCycle of 0 lies before the first cycle and so means
      // code as placed.
      if (warrior.KillerWriter < 0)
        text += "which nobody had written (the core's initial DAT). ";
      else if (warrior.KillerCycle == 0)
        text += "part of " + name(warrior.KillerWriter) + "'s code as placed. ";
      else
        text += "written by " + name(warrior.KillerWriter) + " in cycle " + std::to_string(warrior.KillerCycle) +
                ". ";
    } else if (warrior.EndProcesses > 0) {
      alive.push_back(name(static_cast<int32_t>(w)) + " (" +
                      Plural(warrior.EndProcesses, "process", "processes") + ")");
    }
  }
  std::string list;
  // Joins the survivors as "A", "A and B" or "A, B and C": the last one gets " and ", those
  // between a comma.
  for (size_t i = 0; i < alive.size(); ++i)
    list += (i == 0 ? "" : i + 1 == alive.size() ? " and " : ", ") + alive[i];
  if (alive.size() == 1)
    text += list + " won after " + Plural(record.Cycles, "cycle", "cycles") + ".";
  else if (alive.empty())
    text += "Nobody survived.";
  else
    text += "The round reached the cycle limit of " + std::to_string(record.MaxCycles) + " with " + list +
            " alive: a tie.";
  return text;
}

TcoreMap TtournamentReplay::EndCoreMap(const TreplayedRound& replay) {
  const TroundRecord& record = replay.Record;
  const size_t cells = static_cast<size_t>(record.CoreSize);
  // ORDER MAP: owned, then the TroundMark layers in their order.
  std::vector<std::array<std::vector<bool>, kCoreMapLayerCount>> sets(record.Warriors.size());
  for (auto& side : sets)
    for (auto& set : side) set.assign(cells, false);
  // The code as placed is owned from the start and wraps round the end of the core: in 8000 cells,
  // position 7998 with length 4 owns 7998, 7999, 0 and 1.
  for (size_t w = 0; w < record.Warriors.size(); ++w)
    for (int32_t k = 0; k < record.Warriors[w].Length; ++k)
      sets[w][0][(static_cast<size_t>(record.Warriors[w].Position) + static_cast<size_t>(k)) % cells] = true;
  // Played in recorded order over the starting ownership, so the last change of a cell decides who
  // owns it at the end.
  for (const TroundOwnerChange& change : record.OwnerChanges)
    sets[static_cast<size_t>(change.Warrior)][0][static_cast<size_t>(change.Address)] = change.Owns;
  // Unlike ownership, marks are set and not cleared, so these layers gather everything that
  // happened during the round.
  for (const TroundStep& step : record.Steps)
    for (uint32_t k = 0; k < step.MarkCount; ++k) {
      const TroundMark& mark = record.Marks[step.FirstMark + k];
      // Bit l goes to layer l + 1, since layer 0 is ownership. Layers of 5, bits 0 and 2, sets the
      // executed and the stunned layer.
      for (int l = 0; l < 4; ++l)
        if (mark.Layers & (1 << l)) sets[static_cast<size_t>(step.Warrior)][static_cast<size_t>(l) + 1][static_cast<size_t>(mark.Address)] = true;
    }
  TcoreMap map;
  map.Pairing = replay.Pairing;
  map.CoreSize = record.CoreSize;
  for (const auto& side : sets) {
    std::array<std::vector<uint8_t>, kCoreMapLayerCount> bytes;
    for (int l = 0; l < kCoreMapLayerCount; ++l) {
      std::vector<uint8_t>& out = bytes[static_cast<size_t>(l)];
      // Rounded up to whole bytes: 8001 cells take 1001. Cell c is bit c % 8 of byte c / 8, lowest
      // bit first, so cell 10 is the bit of value 4 in byte 1.
      out.assign((cells + 7) / 8, 0);
      for (size_t c = 0; c < cells; ++c)
        if (side[static_cast<size_t>(l)][c]) out[c / 8] = static_cast<uint8_t>(out[c / 8] | (1u << (c % 8)));
    }
    map.Sides.push_back(std::move(bytes));
  }
  return map;
}

void TtournamentReplay::WriteTrace(const TreplayedRound& replay, std::ostream& out) {
  const TroundRecord& record = replay.Record;
  // The seed is written as a string because many JSON readers hold numbers as doubles, which are
  // exact only up to 2^53.
  json head = {{"type", "round"},
               {"format", 1},
               {"seed", std::to_string(replay.Seed)},
               {"pairing", replay.Pairing},
               {"round", replay.Round},
               {"core_size", record.CoreSize},
               {"max_cycles", record.MaxCycles},
               {"default_cell", CellText(kDefaultInstruction, record.CoreSize)}};
  json names = json::array();
  for (int k = 0; k < kStatisticsCounterCount; ++k) names.push_back(CounterName(k));
  head["counter_names"] = names;
  json warriors = json::array();
  for (size_t w = 0; w < record.Warriors.size(); ++w) {
    const TroundWarrior& warrior = record.Warriors[w];
    json code = json::array();
    for (int32_t k = 0; k < warrior.Length; ++k)
      code.push_back(CellText(record.StartCore[static_cast<size_t>((warrior.Position + k) % record.CoreSize)], record.CoreSize));
    json counters = json::object();
    // Given so that a reader can add the later changes to them and know the counters at any cycle.
    for (int k = 0; k < kStatisticsCounterCount; ++k) counters[CounterName(k)] = warrior.StartCounters[static_cast<size_t>(k)];
    warriors.push_back({{"name", replay.Names[w]},
                        {"index", replay.Warriors[w]},
                        {"position", warrior.Position},
                        {"start", warrior.Start},
                        {"code", code},
                        {"counters", counters}});
  }
  head["warriors"] = warriors;
  // An indent of -1 keeps the object on one line. The replace handler puts a substitute for bytes
  // that are not UTF-8, for instance in a warrior's name, where dump would throw by default.
  out << head.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';

  // A working copy that follows the recorded writes, so that it holds the core as each step found
  // it.
  std::vector<Tinstruction> core = record.StartCore;
  size_t next = 0;
  for (int32_t cycle = 1; cycle <= record.Cycles; ++cycle) {
    json steps = json::array();
    // `next` passes over the steps once and relies on them being in cycle order; a step out of
    // order would stop it, and that step and those after it would be lost. A cycle without steps
    // still gets its line.
    for (; next < record.Steps.size() && record.Steps[next].Cycle == cycle; ++next) {
      const TroundStep& step = record.Steps[next];
      // The instruction is read before this step's writes are applied below, so a step that
      // overwrites its own cell still shows what it executed.
      json entry = {{"warrior", step.Warrior},
                    {"address", step.Address},
                    {"instruction", CellText(core[static_cast<size_t>(step.Address)], record.CoreSize)},
                    {"processes", step.Processes}};
      if (step.Spawned >= 0) entry["spawned"] = step.Spawned;
      if (step.Died) entry["died"] = true;
      if (step.InvalidAddressing) entry["invalid_addressing"] = true;
      if (step.WriteCount > 0) {
        json writes = json::array();
        for (uint32_t k = 0; k < step.WriteCount; ++k) {
          const TroundWrite& write = record.Writes[step.FirstWrite + k];
          // Applied in order, so that of two writes to one address the later stays for the
          // following steps.
          core[static_cast<size_t>(write.Address)] = write.Cell;
          writes.push_back(json::array({write.Address, CellText(write.Cell, record.CoreSize)}));
        }
        entry["writes"] = writes;
      }
      if (step.OwnerChangeCount > 0) {
        json owners = json::array();
        for (uint32_t k = 0; k < step.OwnerChangeCount; ++k) {
          const TroundOwnerChange& change = record.OwnerChanges[step.FirstOwnerChange + k];
          // The warrior is named in each change, since it is held apart from the step's own and
          // may be another.
          owners.push_back(json::array({change.Address, change.Warrior, change.Owns}));
        }
        entry["owners"] = owners;
      }
      if (step.MarkCount > 0) {
        json marks = json::array();
        for (uint32_t k = 0; k < step.MarkCount; ++k) {
          const TroundMark& mark = record.Marks[step.FirstMark + k];
          json layers = json::array();
          for (int l = 0; l < 4; ++l)
            if (mark.Layers & (1 << l)) layers.push_back(kLayerNames[l]);
          marks.push_back(json::array({mark.Address, layers}));
        }
        entry["marks"] = marks;
      }
      if (step.CounterChangeCount > 0) {
        json counters = json::array();
        for (uint32_t k = 0; k < step.CounterChangeCount; ++k) {
          const TroundCounterChange& change = record.CounterChanges[step.FirstCounterChange + k];
          counters.push_back(json::array({change.Warrior, CounterName(change.Counter), change.Delta}));
        }
        entry["counters"] = counters;
      }
      steps.push_back(std::move(entry));
    }
    out << json{{"type", "cycle"}, {"cycle", cycle}, {"steps", steps}}.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
  }

  json ends = json::array();
  for (size_t w = 0; w < record.Warriors.size(); ++w) {
    const TroundWarrior& warrior = record.Warriors[w];
    json entry = {{"name", replay.Names[w]}, {"processes", warrior.EndProcesses}, {"next", warrior.EndNext}};
    // The death keys are left out for a warrior that did not die. A negative killer means that
    // nobody had written the cell, and killer_cycle 0 that it was code as placed.
    if (warrior.DeathCycle > 0) {
      entry["died_cycle"] = warrior.DeathCycle;
      entry["died_address"] = warrior.DeathAddress;
      entry["killer"] = warrior.KillerWriter;
      entry["killer_cycle"] = warrior.KillerCycle;
    }
    ends.push_back(entry);
  }
  out << json{{"type", "end"}, {"cycles", record.Cycles}, {"warriors", ends}, {"text", EndText(replay)}}.dump(-1, ' ', false, json::error_handler_t::replace)
      << '\n';
}
