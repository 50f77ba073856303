/*
 * Turns a command line into a finished battle in one pass. Settings are read and checked first,
 * and the score formula is evaluated into a table of points per survivor count, so a refused
 * setting ends the run before a warrior file is opened. The assembled warriors then feed what
 * follows: the listings, the checksum behind a fixed series, the fighters and the names in the
 * results. Distance and round count are worked out once and shared by the assembler and the
 * placer. A stage that fails writes to Err and returns its own exit status.
 */
#include "mars/unit_TmarsCommandLine_version_001.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "asm/unit_TredcodeAssembler_version_001.h"
#include "mars/unit_TmarsBattle_version_001.h"
#include "mars/unit_TmarsOptions_version_001.h"
#include "mars/unit_TmarsPlacement_version_001.h"
#include "mars/unit_TmarsReport_version_001.h"
#include "mars/unit_TmarsScoreFormula_version_001.h"
#include "velderan_version.h"

namespace {

constexpr const char* kProgram = "velderan-mars: ";

// The ICWS'94 modifier that an ICWS'88 instruction implies; an instruction
// whose modifier differs was written with one.
TModifier Implied88Modifier(TOpcode opcode, TAddressingMode a, TAddressingMode b) {
  using enum TOpcode;
  const bool aImmediate = a == TAddressingMode::Number;
  const bool bImmediate = b == TAddressingMode::Number;
  switch (opcode) {
    case DAT:
      return TModifier::F;
    case MOV:
    case SEQ:
      // The A operand is tested first, so it decides when both are immediate: MOV #1, #2 implies
      // AB, MOV $1, #2 implies B and MOV $1, $2 implies I.
      return aImmediate ? TModifier::AB : bImmediate ? TModifier::B : TModifier::I;
    case ADD:
    case SUB:
      return aImmediate ? TModifier::AB : bImmediate ? TModifier::B : TModifier::F;
    case SLT:
      return aImmediate ? TModifier::AB : TModifier::B;
    // Icws88Problem refuses other opcodes before it asks for a modifier, so from there only JMP,
    // JMZ, JMN, DJN and SPL arrive here.
    default:
      return TModifier::B;
  }
}

// Why a warrior is not ICWS'88, or empty when it is.
std::string Icws88Problem(const TassembledWarrior& warrior) {
  using enum TOpcode;
  for (size_t i = 0; i < warrior.Instructions.size(); ++i) {
    const Tinstruction& cell = warrior.Instructions[i];
    const TOpcode op = cell.Opcode();
    // CMP is held as SEQ, so only the recorded spelling tells them apart; an instruction past the
    // end of SpelledCmp counts as not spelled CMP.
    const bool cmp = i < warrior.SpelledCmp.size() && warrior.SpelledCmp[i];
    const bool known = op == DAT || op == MOV || op == ADD || op == SUB || op == JMP || op == JMZ || op == JMN ||
                       op == DJN || op == SPL || op == SLT || (op == SEQ && cmp);
    const std::string where = "instruction " + std::to_string(i + 1) + ": ";
    if (!known) return where + OpcodeNames[static_cast<int>(op)] + " is not an ICWS'88 opcode";
    for (const TAddressingMode mode : {cell.AddressingA(), cell.AddressingB()}) {
      // Relies on the order of TAddressingMode: the ICWS'88 modes come first and Smaller is the
      // last of them.
      if (static_cast<int>(mode) > static_cast<int>(TAddressingMode::Smaller))
        return where + "the mode " + AddressingSymbols[static_cast<int>(mode)] + " is not ICWS'88";
    }
    if (cell.Modifier() != Implied88Modifier(op, cell.AddressingA(), cell.AddressingB()))
      return where + "ICWS'88 has no modifiers";
  }
  return "";
}

int32_t ClockSeed() {
  const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
  // The remainder lies in 0 .. 2147483645, so adding 1 gives 1 .. 2147483646: never zero, and
  // within int32_t.
  return static_cast<int32_t>(static_cast<uint64_t>(ticks) % 2147483646u) + 1;
}

}  // namespace

int TmarsCommandLine::Run(const std::vector<std::string>& arguments) {
  TmarsOptions options;
  std::string error;
  if (!ReadMarsOptions(arguments, In, options, error)) {
    Err << kProgram << error << '\n';
    return kBadSetting;
  }
  if (options.Help) {
    Out << MarsUsage();
    return kDone;
  }
  if (options.Version) {
    Out << "velderan-mars " << VELDERAN_VERSION << '\n';
    return kDone;
  }
  // Must come after --help and --version, which have to work with no warriors named.
  if (!CheckMarsOptions(options, error)) {
    Err << kProgram << error << '\n';
    return kBadSetting;
  }
  TmarsScoreFormula formula;
  if (!options.AssembleOnly && !formula.Parse(options.ScoreFormula, error)) {
    Err << kProgram << "score formula (-=) '" << options.ScoreFormula << "': " << error << '\n';
    return kBadSetting;
  }
  const int32_t warriorCount = static_cast<int32_t>(options.Warriors.size());
  // Indexed by the number of survivors, so entry 0 stays 0 and is there only to keep the index
  // direct. With the default formula and two warriors, points[1] is (2*2-1)/1 = 3.
  std::vector<int64_t> points(static_cast<size_t>(warriorCount) + 1, 0);
  if (!options.AssembleOnly) {
    for (int32_t s = 1; s <= warriorCount; ++s) {
      if (!formula.Evaluate(warriorCount, s, points[static_cast<size_t>(s)], error)) {
        Err << kProgram << "score formula (-=) '" << options.ScoreFormula << "': " << error << '\n';
        return kBadSetting;
      }
    }
  }

  // The rounds of -P when -r is not given: every combination.
  const int32_t distance = options.EffectiveDistance();
  // Warrior 2 can start at distance .. CoreSize - distance, both included. With a core of 8000 and
  // distance 100 that is 100 .. 7900, or 7801 positions; each is played with either warrior moving
  // first, so -P gives 15602 rounds.
  const int32_t room = options.CoreSize - 2 * distance + 1;
  const int32_t rounds = options.Permutations && !options.RoundsGiven ? 2 * room : options.Rounds;

  TredcodeAssemblerOptions assemblerOptions;
  assemblerOptions.CoreSize = options.CoreSize;
  assemblerOptions.MaxProcesses = options.Processes;
  assemblerOptions.MaxCycles = options.Cycles;
  assemblerOptions.MaxLength = options.Length;
  assemblerOptions.MinDistance = distance;
  assemblerOptions.PSpaceSize = options.EffectivePSpaceSize();
  assemblerOptions.Warriors = warriorCount;
  assemblerOptions.Rounds = rounds;

  std::vector<TassembledWarrior> warriors;
  bool failed = false;
  // A warrior that fails does not stop the loop, so one run reports the errors of all of them.
  for (const std::string& name : options.Warriors) {
    const std::string shown = name == "-" ? "standard input" : name;
    std::string source;
    if (name == "-") {
      source.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    } else {
      std::ifstream file(name, std::ios::binary);
      if (!file) {
        Err << shown << ": error: cannot be read\n";
        failed = true;
        continue;
      }
      source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Every error of the warrior, not only its first.
    std::vector<std::string> errors;
    TredcodeAssembler assembler(assemblerOptions, shown);
    warriors.push_back(assembler.AssembleListingErrors(source, errors));
    if (!errors.empty()) {
      for (const std::string& line : errors) Err << line << '\n';
      failed = true;
      continue;
    }
    if (options.Icws88) {
      const std::string problem = Icws88Problem(warriors.back());
      if (!problem.empty()) {
        Err << shown << ": error: " << problem << " (-8 takes ICWS'88 only)\n";
        failed = true;
      }
    }
  }
  // Past this point warriors holds one entry per name, in command line order; an unreadable file
  // would have left a gap.
  if (failed) return kBadWarrior;

  if (options.AssembleOnly) {
    for (const TassembledWarrior& warrior : warriors) WriteMarsAssembly(Out, warrior, options.CoreSize);
    return kDone;
  }
  if (!options.Brief) {
    for (const TassembledWarrior& warrior : warriors) WriteMarsListing(Out, warrior, options.CoreSize);
  }

  int32_t seed = 0;
  if (options.First) {
    // Distance is taken off because the seed counts from the nearest allowed position: -F 4000
    // with distance 100 gives 3900. Under -P a position spans two seeds, one per first mover, so
    // the same -F gives 7800. CheckMarsOptions has refused a position below the distance, so the
    // difference is not negative.
    seed = *options.First - distance;
    if (options.Permutations) seed *= 2;
  } else if (options.FixedSeries) {
    // Seeding from the assembled code makes the same warriors meet in the same series on every
    // run.
    seed = MarsNextSeed(MarsChecksum(warriors));
  } else {
    seed = ClockSeed();
  }
  TmarsPlacementSettings placement;
  placement.CoreSize = options.CoreSize;
  placement.Distance = distance;
  placement.Warriors = warriorCount;
  placement.Rounds = rounds;
  placement.Permutations = options.Permutations;
  TmarsPlacer placer(placement, seed);

  TmarsBattleSettings battle;
  battle.CoreSize = options.CoreSize;
  battle.Cycles = options.Cycles;
  battle.Processes = options.Processes;
  battle.PSpaceSize = options.EffectivePSpaceSize();
  battle.Points = points;
  // hardware_concurrency may return 0 when the count is unknown; the battle still needs one
  // simulator.
  battle.Simulators = options.Simulators > 0 ? options.Simulators
                                             : static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<TmarsFighter> fighters;
  std::vector<std::string> names;
  for (const TassembledWarrior& warrior : warriors) {
    // Fighters and names are filled in step, since the results match a tally's warrior to its name
    // by index.
    fighters.push_back(TmarsFighter{warrior.Instructions, warrior.StartOffset, warrior.Pin});
    names.push_back(warrior.Name + " by " + warrior.Author);
  }
  const TmarsTally tally = PlayMarsBattle(battle, fighters, placer, rounds);
  WriteMarsResults(Out, names, tally, TmarsResultsFormat{options.HillFormat, options.SortByScore});
  return kDone;
}
