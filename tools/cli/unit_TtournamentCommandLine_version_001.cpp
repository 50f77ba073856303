/*
 * Runs the tournament program: it plays a field of warriors, or merges the part files of a sharded
 * tournament, and writes the standings and the other outputs asked for. Run hands a leading
 * "replay" to TreplayCommandLine; otherwise it drives one TtournamentProgram through Parse,
 * CheckCombinations, then MergeParts or Load, Play and ChooseCoreMaps, and at last Write. The
 * steps share Options, and Play leaves Planned, Outputs, Runner and CoreMaps for the later ones,
 * so their order matters. A TtournamentResult carries the outcome from step to step, while the
 * pairings of a run go to Outputs and those of a merge stay in the result.
 */
#include "cli/unit_TtournamentCommandLine_version_001.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "cli/unit_CommandLineParts_version_001.h"
#include "cli/unit_TreplayCommandLine_version_001.h"
#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_NumberText_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "options/unit_TbattleSettingsOptions_version_001.h"
#include "system/unit_TfileStore_version_001.h"
#include "tournament/unit_TpairingOutputs_version_001.h"
#include "tournament/unit_TtournamentCoreMaps_version_001.h"
#include "tournament/unit_TtournamentPartReader_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"
#include "velderan_version.h"

namespace {

constexpr const char* kProgram = "velderan-tournament";

constexpr const char* kDescription =
    "Plays a tournament of Core War warriors on every core: a round robin (every pair\n"
    "meets once), a benchmark (--against: every WARRIOR meets every OPPONENT) or a\n"
    "multi battle (--battle-type multi: all together). A WARRIOR or OPPONENT is a\n"
    "Redcode source (.red, assembled with the battle settings), a load file, or a\n"
    "directory of such files. Standings go to standard output; the same --seed gives\n"
    "the same results whatever --jobs is.\n"
    "\n"
    "  velderan-tournament merge [--format F] [-o FILE] [--pairings FILE] [--report FILE] PART...\n"
    "merges the part files of a tournament split with --shard into its standings, the\n"
    "same as one run with that seed.\n"
    "\n"
    "  velderan-tournament replay --seed S --pairing K --round R [options] WARRIOR...\n"
    "plays one round of a pairing again and records it (see replay --help).";

// AddChoice reports a position in this list, and Parse turns it back into the name that the rest
// of the program compares.
constexpr const char* kFormatNames[] = {"text", "csv", "json"};
// The order matters: Parse takes position 0 as keeping the statistics.
constexpr const char* kStatisticsNames[] = {"all", "none"};

// Filled by Parse, except that CheckCombinations works out ShardIndex and ShardCount and may
// change Format. The later steps read it as settled.
struct TparsedOptions {
  TsimulatorSettings Settings;
  bool CPrecedence = false;  // assemble .red sources with C's grouping of operators
  std::vector<std::string> Warriors;
  std::vector<std::string> Against;
  int32_t Jobs = 1;
  std::optional<uint64_t> Seed;
  std::string Format = "text";
  // Tells a default "text" from one the user asked for: --shard quietly turns the first into JSON
  // and refuses the second.
  bool FormatGiven = false;
  std::string OutputFile;
  std::string PairingsFile;
  std::string ReportFile;
  std::string ReplaysFolder;
  std::string Shard;  // as given
  int32_t ShardIndex = 0;
  // 0 means no --shard was given. Play turns it into 1 where a real divisor is needed.
  int32_t ShardCount = 0;
  std::optional<TcoreMapMode> CoreMaps;  // unset: the tournament's default
  bool Statistics = true;  // false: battles played for the scores alone
  bool Quiet = false;       // no progress line
  bool NoWarnings = false;  // no assembler or placement warnings
  bool Merge = false;
  std::vector<std::string> Parts;
};

// The warriors of a tournament as loaded, before it is played.
struct Tfield {
  TtournamentKind Kind = TtournamentKind::RoundRobin;
  std::vector<TtournamentWarrior> Warriors;
  // Entrants stand first in Warriors and opponents after them, so these two counts describe the
  // whole layout.
  int32_t Entrants = 0;
  int32_t Opponents = 0;
};

std::string Clock(double seconds) {
  const auto total = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  return text;
}

// A part file's text. Regular files and pipes (`merge <(ssh host cat part.json)`)
// are read; a device such as /dev/zero, which never ends, is refused, and so
// is a part longer than the reader takes, before more than that is read.
std::string ReadPartFile(const std::string& path) {
  std::string text;
  TfileStore::TreadError error;
  // The size limit goes into the read itself, so an oversized part is given up early instead of
  // being held in memory first.
  if (TfileStore::TryReadAll(path, text, error, TtournamentPartReader::kMaxPartBytes)) return text;
  // Turns each kind of failure into an EtournamentPartError that starts with the path, so a merge
  // of many parts says which one is at fault. Kinds not listed here are described by the system's
  // own error text.
  switch (error.Failure) {
    case TfileStore::TreadFailure::TooLarge: throw EtournamentPartError(path + ": " + TtournamentPartReader::TooLargeMessage());
    case TfileStore::TreadFailure::Directory: throw EtournamentPartError(path + ": is a directory");
    case TfileStore::TreadFailure::Device: throw EtournamentPartError(path + ": not a regular file or a pipe");
    case TfileStore::TreadFailure::Read: throw EtournamentPartError(path + ": cannot be read");
    default: throw EtournamentPartError(path + ": " + std::strerror(error.SystemError));
  }
}

// One run of the program, step by step: parse, then either merge the parts
// or load, play and choose the core maps, then write.
class TtournamentProgram {
 public:
  // Keeps references to the streams and the bare stop pointer, so the caller has to keep them
  // alive as long as this object.
  TtournamentProgram(std::ostream& output, std::ostream& errors, const std::atomic<bool>* stop, bool progressTerminal,
                     int64_t keptCoreMapsBudget, int64_t longestPartBytes)
      : Output(output), Errors(errors), Stop(stop), ProgressTerminal(progressTerminal),
        KeptCoreMapsBudget(keptCoreMapsBudget), LongestPartBytes(longestPartBytes) {}

  // Fills Options from `arguments`. False, with `status` the exit status,
  // when the program ends here (help, version, a refused option).
  bool Parse(const std::vector<std::string>& arguments, int& status);
  // Refusals that need more than one option. Throws TUsageError.
  void CheckCombinations();
  // The tournament of the part files. Throws EtournamentPartError.
  TtournamentResult MergeParts() const;
  // Reads every warrior before anything runs; false, with all failures
  // listed, when one cannot be read. Throws TUsageError.
  bool Load(Tfield& field) const;
  // Plays the field's pairings (of the shard, when one is given) into
  // `result`; the core maps kept go to `maps`. False when interrupted.
  bool Play(Tfield& field, TtournamentResult& result, std::vector<TcoreMap>& maps);
  // Which core maps go into the document (TtournamentCoreMaps). False when
  // interrupted.
  bool ChooseCoreMaps(TtournamentResult& result, std::vector<TcoreMap> maps);
  // The results in their forms and files.
  void Write(const TtournamentResult& result) const;
  std::string ReplayCommand() const;

  // Set after parsing.
  TparsedOptions Options;
  // The report's pointers to replays (filled by WriteReplays).
  TreportReplays Replays;
  // Writes the pages of --replays and fills Replays.
  void WriteReplays(const TtournamentResult& result);
  // Set by Play: the pairings this run was to play, and where those
  // played went.
  std::optional<TpairingCursor> Planned;
  // Null after a merge. JsonPieces and PairingsCsvPieces use that to decide whether the pairings
  // come from here or from the result.
  std::unique_ptr<TpairingOutputs> Outputs;
  // Outlives Play because ChooseCoreMaps passes it on, and because Run may give it up unfreed
  // after an interruption.
  std::unique_ptr<TtournamentRunner> Runner;

 private:
  void ShowProgress(const TrunProgress& state);
  // The JSON document and the pairings CSV, piece by piece: from Outputs
  // after a run, from the pairings of `result` after a merge.
  void JsonPieces(const TtournamentResult& result, const std::function<void(std::string_view)>& put) const;
  void PairingsCsvPieces(const TtournamentResult& result, const std::function<void(std::string_view)>& put) const;

  std::ostream& Output;
  std::ostream& Errors;
  const std::atomic<bool>* Stop;
  const bool ProgressTerminal;
  // Handed to TtournamentCoreMaps, which receives it together with the mode and the number of
  // planned pairings.
  const int64_t KeptCoreMapsBudget;
  // Used by Write only to warn about a long part; it does not stop the writing.
  const int64_t LongestPartBytes;
  // A member and not a local of Parse, because CheckCombinations asks it afterwards which options
  // were given, and MergeOptions points at options it owns.
  CLI::App App{kDescription, kProgram};
  CLI::App* MergeCommand = nullptr;
  std::set<const CLI::Option*> MergeOptions;  // the options merge takes
  std::optional<TtournamentCoreMaps> CoreMaps;  // decided by Play
  // Time of the last progress line, from which ShowProgress spaces the next one.
  std::chrono::steady_clock::time_point LastShown;
};

// Declares the options and lets the parser write straight into Options. Rules that involve more
// than one option are left to CheckCombinations, which can throw; this one reports through status.
bool TtournamentProgram::Parse(const std::vector<std::string>& arguments, int& status) {
  TparsedOptions& options = Options;
  // Replaces the placeholder 1 before AddJobs sees the variable, so that leaving the option out
  // keeps the machine's default.
  options.Jobs = DefaultJobs();
  CLI::App& app = App;
  app.set_version_flag("--version", std::string(kProgram) + " " + VELDERAN_VERSION, "print the version and exit");
  TbattleSettingsOptions::AddTo(app, options.Settings);
  TbattleSettingsOptions::AddAssemblerTo(app, options.CPrecedence);
  app.add_option("--against", options.Against, "play a benchmark: every WARRIOR against every OPPONENT")
      ->type_name("OPPONENT...");
  AddJobs(app, options.Jobs);
  AddNumber<uint64_t>(app, "--seed", 0, std::numeric_limits<uint64_t>::max(),
                      [&options](uint64_t seed) { options.Seed = seed; },
                      "placement seed of the whole tournament [drawn, and printed with the results]")
      ->type_name("S");
  // The options wrapped in MergeOptions.insert are those a merge accepts. A new option that
  // concerns only the outputs has to be added the same way, or CheckCombinations refuses it after
  // merge.
  MergeOptions.insert(AddChoice(
      app, "--format", kFormatNames,
      [&options](size_t format) {
        options.Format = kFormatNames[format];
        options.FormatGiven = true;
      },
      "form of the results [" + options.Format + "]"));
  MergeOptions.insert(app.add_option("-o,--output", options.OutputFile, "write the results to FILE instead of standard output")
                          ->type_name("FILE"));
  MergeOptions.insert(app.add_option("--pairings", options.PairingsFile, "also write one CSV row per pairing to FILE")
                          ->type_name("FILE"));
  MergeOptions.insert(app.add_option("--report", options.ReportFile,
                                     "also write an HTML page of the results to FILE: standings, pairings, counter "
                                     "profiles and core maps, self-contained")
                          ->type_name("FILE.html"));
  app.add_option("--replays", options.ReplaysFolder,
                 "also write into DIR a page of the last round of every pairing with a core map, to watch it "
                 "cycle by cycle (pairing-K.html); the report links them")
      ->type_name("DIR");
  app.add_option("--shard", options.Shard, "play only the pairings whose index is I modulo N; write a JSON part file")
      ->type_name("I/N");
  // The position in kCoreMapModeNames is cast to TcoreMapMode, so the names and the enumerators
  // must stay in the same order.
  AddChoice(app, "--core-maps", kCoreMapModeNames,
            [&options](size_t mode) { options.CoreMaps = static_cast<TcoreMapMode>(mode); },
            "pairings whose core maps go into the JSON [all up to " +
                std::to_string(TtournamentCoreMaps::kAllMapsPairingLimit) +
                " pairings, else top]");
  AddChoice(app, "--statistics", kStatisticsNames, [&options](size_t choice) { options.Statistics = choice == 0; },
            "keep every counter, or none: faster, the same scores, and no counters, detailed scores, profiles or "
            "core maps [all]");
  MergeOptions.insert(app.add_flag("-q,--quiet", options.Quiet, "no progress line (warnings are still shown)"));
  app.add_flag("--no-warnings", options.NoWarnings, "no assembler warnings and no warning of warriors left unplaced");
  app.add_option("warriors", options.Warriors, "the warriors")->type_name("WARRIOR...");
  MergeCommand = app.add_subcommand("merge", "merge the part files of a sharded tournament");
  // Without this the subcommand would reject options written after it, as in merge --format csv
  // a.json, since they are declared on the program and not on merge.
  MergeCommand->fallthrough();
  // Required only when merge is used; a normal run never reaches this rule.
  MergeCommand->add_option("parts", options.Parts, "part files written with --shard")->type_name("PART...")->required();

  if (const std::optional<int> end = ParseCommandLine(app, arguments, Output, Errors)) {
    status = *end;
    return false;
  }
  options.Merge = MergeCommand->parsed();
  return true;
}

// Runs before any file is read, so a contradictory command line fails at once. It also settles
// Format and the shard numbers, which Play and Write rely on.
void TtournamentProgram::CheckCombinations() {
  TparsedOptions& options = Options;
  // Options given after "merge" fall through to the program's: merge takes
  // only those about its outputs.
  if (options.Merge)
    for (const CLI::Option* option : App.get_options())
      if (option->count() > 0 && MergeOptions.count(option) == 0)
        throw TUsageError{"merge takes the part files and --format, -o, --pairings, --report, --quiet only, not " +
                          option->get_name()};
  // A merge never gets here with --shard, because the loop above has already refused it.
  if (!options.Shard.empty()) {
    std::string error;
    if (!TtournamentPlan::ParseShard(options.Shard, options.ShardIndex, options.ShardCount, error))
      throw TUsageError{error};
    if (options.FormatGiven && options.Format != "json")
      throw TUsageError{"--shard writes a JSON part file; --format " + options.Format + " does not apply"};
    if (!options.ReportFile.empty()) throw TUsageError{"--shard writes a JSON part file; --report goes with merge"};
    if (!options.ReplaysFolder.empty()) throw TUsageError{"--shard writes a JSON part file; --replays does not apply"};
    // Reached with the default format or an explicit json. From here on Write and Play need no
    // special case for the form of a part.
    options.Format = "json";
  }
  // The replay pages are made for the pairings in result.CoreMaps, and without statistics that
  // list has nothing to offer.
  if (!options.Statistics && !options.ReplaysFolder.empty())
    throw TUsageError{"--replays shows the pairings with core maps; --statistics none keeps none"};
  // For a merge these are still the default settings, since the battle options were refused above.
  if (const std::string refusal = TbattleSettingsDescription::Check(options.Settings); !refusal.empty())
    throw TUsageError{refusal};
  if (!options.Merge) {
    if (options.Settings.BattleType == 1 && !options.Against.empty())
      throw TUsageError{"--against plays duels; it cannot be combined with --battle-type multi"};
    if (options.Warriors.empty()) throw TUsageError{"no WARRIOR given (see --help)"};
    // Only an explicit request for maps is refused. With --core-maps unset, Play itself falls back
    // to no maps.
    if (!options.Statistics && (options.CoreMaps == TcoreMapMode::All || options.CoreMaps == TcoreMapMode::Top))
      throw TUsageError{"--statistics none keeps no core maps; --core-maps " +
                        std::string(kCoreMapModeNames[static_cast<int>(*options.CoreMaps)]) + " does not apply"};
  }
}

TtournamentResult TtournamentProgram::MergeParts() const {
  // Each part travels with its file name, so that Merge can tell the parts apart by where they
  // came from.
  std::vector<std::pair<std::string, TtournamentResult>> parts;
  for (const std::string& file : Options.Parts)
    parts.emplace_back(file, TtournamentReport::ReadJson(ReadPartFile(file), file));
  return TtournamentReport::Merge(std::move(parts));
}

bool TtournamentProgram::Load(Tfield& field) const {
  const TsimulatorSettings& settings = Options.Settings;
  const bool multi = settings.BattleType == 1;
  field.Kind = multi                      ? TtournamentKind::Multi
               : Options.Against.empty() ? TtournamentKind::RoundRobin
                                         : TtournamentKind::Benchmark;
  // Shared by both expansions and the loads, so one run lists the problems of the whole field
  // instead of stopping at the first.
  std::vector<std::string> errors, warnings;
  const std::vector<std::string> entrantFiles = TtournamentWarriorLoader::ExpandInputs(Options.Warriors, errors);
  const std::vector<std::string> opponentFiles = TtournamentWarriorLoader::ExpandInputs(Options.Against, errors);
  const size_t total = entrantFiles.size() + opponentFiles.size();
  // One loop covers both lists. With 3 entrants and 2 opponents, i = 3 is the first opponent,
  // opponentFiles[0], and the field ends up with the entrants in front.
  for (size_t i = 0; i < total; ++i) {
    const bool opponent = i >= entrantFiles.size();
    TtournamentWarrior warrior;
    warrior.Role = opponent ? TwarriorRole::Opponent : TwarriorRole::Entrant;
    if (TtournamentWarriorLoader::Load(opponent ? opponentFiles[i - entrantFiles.size()] : entrantFiles[i], settings,
                                       total, warrior, errors, warnings, Options.CPrecedence))
      field.Warriors.push_back(std::move(warrior));
  }
  if (!Options.NoWarnings)
    for (const std::string& warning : warnings) Errors << warning << '\n';
  // Warnings were printed first, so they appear even when loading fails. The messages are complete
  // here, which is why Run adds nothing when this returns false.
  if (!errors.empty()) {
    for (const std::string& error : errors) Errors << kProgram << ": " << error << '\n';
    return false;
  }
  // Said before the battles: warriors left out of every round lose them.
  if (const std::string fit = TbattleSettingsDescription::FitWarning(settings, field.Warriors.size());
      !fit.empty() && !Options.NoWarnings)
    Errors << kProgram << ": warning: " << fit << '\n';
  // The file counts equal the loaded warriors, because a reported failure has already returned
  // above.
  field.Entrants = static_cast<int32_t>(entrantFiles.size());
  field.Opponents = static_cast<int32_t>(opponentFiles.size());
  // Checked after directories are expanded: an empty directory given to --against leaves 0
  // opponents although the option was used.
  if (field.Kind == TtournamentKind::Benchmark && (field.Entrants < 1 || field.Opponents < 1))
    throw TUsageError{"a benchmark needs at least one WARRIOR and one OPPONENT"};
  if (field.Kind != TtournamentKind::Benchmark && field.Entrants < 2)
    throw TUsageError{"a tournament needs at least two warriors, " + std::to_string(field.Entrants) + " given"};
  // Must come before the battles and the reports, since standings and results refer to warriors by
  // name.
  TtournamentWarriorLoader::MakeNamesUnique(field.Warriors);
  // A duel holds 2 warriors whatever the size of the field, while a multi battle holds them all at
  // once, so only the latter grows with the number of files.
  const int64_t perBattle = multi ? static_cast<int64_t>(total) : 2;
  // Compared before anything is played. The shift by 20 turns the budget from bytes into MiB for
  // the message.
  if (perBattle * WarriorMemoryEstimate(settings) > kWarriorMemoryBudget)
    throw TUsageError{"a battle of " + std::to_string(perBattle) + " warriors would pass the memory limit of " +
                      std::to_string(kWarriorMemoryBudget >> 20) + " MiB; lower --max-processes or play fewer"};
  return true;
}

void TtournamentProgram::ShowProgress(const TrunProgress& state) {
  const auto now = std::chrono::steady_clock::now();
  // Redraws at most once every 200 ms so that quick battles don't flood the terminal, but the
  // final state, with Done equal to Total, is shown regardless.
  if (state.Done < state.Total && now - LastShown < std::chrono::milliseconds(200)) return;
  LastShown = now;
  // Assumes the rest goes at the average pace so far: 25 of 100 done in 10 seconds leaves 10 * 75
  // / 25 = 30 seconds. Before anything is done there is no pace, and the line shows a question
  // mark.
  const double left =
      state.Done > 0 ? state.Seconds * static_cast<double>(state.Total - state.Done) / static_cast<double>(state.Done)
                     : 0;
  // Millions of instructions per second: 50,000,000 in 10 seconds shows as 5.0. The test avoids
  // dividing by zero at the start.
  const double rate = state.Seconds > 0 ? static_cast<double>(state.Instructions) / state.Seconds / 1e6 : 0;
  char line[160];
  // The carriage return goes back to the start of the line and the escape sequence clears the rest
  // of it, so a shorter line leaves no remains of a longer one.
  std::snprintf(line, sizeof line, "\r%lld/%lld %s  %s elapsed  %s left  %.1f M instr/s\033[K",
                static_cast<long long>(state.Done), static_cast<long long>(state.Total),
                state.CountsRounds ? "rounds" : "pairings", Clock(state.Seconds).c_str(),
                state.Done > 0 ? Clock(left).c_str() : "?", rate);
  // No newline ends the line, so the flush is needed to make it appear.
  Errors << line << std::flush;
}

bool TtournamentProgram::Play(Tfield& field, TtournamentResult& result, std::vector<TcoreMap>& maps) {
  TsimulatorSettings& settings = Options.Settings;
  // Done before the runner is built from these settings. WriteReplays later uses the same settings
  // and depends on this having happened.
  settings.InstructionSet->LoadPreset(1);
  result.Kind = field.Kind;
  // The seed used is kept in the result even when it was drawn, so that the outputs and the replay
  // command can name it.
  result.Seed = Options.Seed ? *Options.Seed : DrawSeed();
  result.Settings = TbattleSettingsDescription::Describe(settings);
  // The field gives its warriors away here; from now on they are read from result.Warriors, by the
  // runner as well.
  result.Warriors = std::move(field.Warriors);
  // Counts the whole tournament even in a shard. The default map mode below is derived from it, so
  // the shards of one tournament agree on that default.
  result.PairingCount = TtournamentPlan::PairingCount(field.Kind, field.Entrants, field.Opponents);
  result.ShardIndex = Options.ShardIndex;
  result.ShardCount = Options.ShardCount;
  // For CSV a drawn seed goes to the error stream, ahead of the battles, and leaves the standings
  // plain rows.
  if (!Options.Seed && Options.Format == "csv")
    Errors << kProgram << ": seed " << result.Seed << " (give --seed " << result.Seed << " to repeat this run)\n";
  // Without --shard the count becomes 1 and the index 0; as every index modulo 1 is 0, that covers
  // the full tournament.
  Planned.emplace(field.Kind, field.Entrants, field.Opponents, Options.ShardIndex, std::max(Options.ShardCount, 1));

  result.Statistics = Options.Statistics;
  // Without statistics there are no maps to keep; only the JSON document
  // and the report show them.
  const bool mapsShown = Options.Format == "json" || !Options.ReportFile.empty();
  // Maps are kept only when statistics exist and an output shows them; then the user's choice
  // counts, and failing that the default for this number of pairings.
  const TcoreMapMode mode = !Options.Statistics || !mapsShown
                                ? TcoreMapMode::None
                                : Options.CoreMaps.value_or(TtournamentCoreMaps::DefaultMode(result.PairingCount));
  CoreMaps.emplace(mode, result, settings.CoreSize, static_cast<size_t>(Planned->Count()), KeptCoreMapsBudget);
  // The pairings are kept (spooled) only for the outputs that list them.
  Outputs = std::make_unique<TpairingOutputs>(result, Options.ShardIndex, std::max(Options.ShardCount, 1),
                                              !Options.PairingsFile.empty(),
                                              Options.Format == "json" || !Options.ReportFile.empty());

  const bool showProgress = ProgressTerminal && !Options.Quiet;
  const auto progress = [this, showProgress](const TrunProgress& state) {
    if (showProgress) ShowProgress(state);
  };
  Runner = std::make_unique<TtournamentRunner>(settings, result.Warriors, Options.Jobs);
  Runner->KeepStatistics = Options.Statistics;
  // The run advances this copy, so that Planned still stands at the first pairing for
  // ChooseCoreMaps.
  TpairingCursor next = *Planned;
  // Each finished pairing is handed to Outputs instead of being gathered here, and kept maps go to
  // maps. The return value is false when the run stopped before the planned pairings were done.
  const bool complete = Runner->Play(
      Planned->Count(), [&next](Tpairing& pairing) { return next.Next(pairing); }, result.Seed, CoreMaps->Capture(),
      [this](TpairingResult& pairing) { Outputs->Add(pairing); }, maps, Stop, progress);
  if (showProgress) Errors << "\r\033[K" << std::flush;
  // Needed after an interrupted run too, because Write still reads the pairings played so far from
  // Outputs.
  Outputs->Finish();
  result.Partial = !complete;
  return complete;
}

// Needs Play to have run: CoreMaps, Planned and Runner are all set there.
bool TtournamentProgram::ChooseCoreMaps(TtournamentResult& result, std::vector<TcoreMap> maps) {
  // A fresh copy starts again at the first planned pairing and walks the same sequence as the run
  // did.
  TpairingCursor next = *Planned;
  return CoreMaps->Choose(
      result, std::move(maps), *Runner, [&next](Tpairing& pairing) { return next.Next(pairing); }, Stop, {});
}

// Writes head, pairings and tail as separate pieces, so a long document need not be built in one
// string. Write may call it twice, once for the results and once for the report, and both passes
// must give the same text.
void TtournamentProgram::JsonPieces(const TtournamentResult& result,
                                    const std::function<void(std::string_view)>& put) const {
  const TtournamentReport::TjsonFrame frame = TtournamentReport::JsonFrame(result);
  put(frame.Head());
  if (Outputs) {
    Outputs->JsonPairings(put);
  } else {
    // A merge's pairings, all in `result`, one by one.
    for (size_t p = 0; p < result.Pairings.size(); ++p) {
      // The separator goes before an entry, so no comma follows the last one: three pairings get a
      // newline, then two commas with newlines, and the closing break comes after the loop. An
      // empty list gets none of these.
      put(p == 0 ? "\n" : ",\n");
      put(TtournamentReport::JsonPairingEntry(result.Pairings[p], result.Statistics));
    }
    if (!result.Pairings.empty()) put("\n ");
  }
  put(frame.Tail());
}

void TtournamentProgram::PairingsCsvPieces(const TtournamentResult& result,
                                           const std::function<void(std::string_view)>& put) const {
  put(TtournamentReport::PairingsCsvHeader(result));
  // Follows the same rule as JsonPieces: rows come from Outputs after a run and from the result
  // after a merge.
  if (Outputs)
    Outputs->CsvRows(put);
  else
    for (const TpairingResult& pairing : result.Pairings) put(TtournamentReport::PairingsCsvRow(result, pairing));
}

// Writes the main results first, then the pairings CSV, then the report. It also serves partial
// results, so it must not assume that every planned pairing was played.
void TtournamentProgram::Write(const TtournamentResult& result) const {
  const std::string& format = Options.Format;
  int64_t length = 0;
  const TfileStore::Tproducer document = [&](const std::function<void(std::string_view)>& put) {
    // Counts bytes on their way out, since the document's length is not known in advance when it
    // is produced in pieces.
    const auto counted = [&](std::string_view piece) {
      length += static_cast<int64_t>(piece.size());
      put(piece);
    };
    if (format == "json")
      JsonPieces(result, counted);
    else
      counted(format == "csv" ? TtournamentReport::StandingsCsv(result) : TtournamentReport::Text(result));
  };
  // A lone dash stands for standard output, which is where the results go without -o.
  const std::string output = Options.OutputFile.empty() ? "-" : Options.OutputFile;
  TfileStore::Write(output, document, Output);
  // Said when it is written, not when the merge refuses it.
  if (!Options.Shard.empty() && length > LongestPartBytes)
    Errors << kProgram << ": warning: " << (output == "-" ? "the part" : output) << " is "
           << TtournamentPartReader::TooLargeMessage() << '\n';
  if (!Options.PairingsFile.empty())
    TfileStore::Write(
        Options.PairingsFile,
        [&](const std::function<void(std::string_view)>& put) { PairingsCsvPieces(result, put); }, Output);
  if (!Options.ReportFile.empty()) {
    // The page shows every pairing: it is made from the whole document.
    std::string json;
    // Collects the document in memory, unlike the streamed output above, because WriteReportPage
    // takes it as one text.
    JsonPieces(result, [&json](std::string_view piece) { json.append(piece); });
    // The page names itself REPORT.html in the command, so that what it
    // holds does not depend on where it is written.
    TreportReplays replays = Replays;
    replays.Command = "velderan-tournament replay --from REPORT.html";
    WriteReportPage(Options.ReportFile, json, Output, replays);
  }
}

// The command that replays a round of this tournament, up to its pairing:
// from the report or the JSON results when it writes either to a file.
std::string TtournamentProgram::ReplayCommand() const {
  // The report is preferred, then JSON results. Standard output, given as a dash or by leaving -o
  // out, cannot be read again by --from and so does not qualify.
  const std::string from = !Options.ReportFile.empty() && Options.ReportFile != "-" ? Options.ReportFile
                           : Options.Format == "json" && !Options.OutputFile.empty() && Options.OutputFile != "-"
                               ? Options.OutputFile
                               : "";
  // An empty return tells WriteReplays to build a command from the seed and the warriors instead.
  return from.empty() ? "" : "velderan-tournament replay --from " + TreplayCommandLine::ShellWord(from);
}

// Has to run after ChooseCoreMaps, which settles the maps that get a page, and before Write, which
// copies Replays into the report.
void TtournamentProgram::WriteReplays(const TtournamentResult& result) {
  std::string command = ReplayCommand();
  if (command.empty()) {
    // With seed 7 and the warriors a.red and b.red this begins velderan-tournament replay --seed 7
    // a.red b.red. The seed comes from the result, so a drawn one is named as well.
    command = "velderan-tournament replay --seed " + std::to_string(result.Seed);
    for (const std::string& warrior : Options.Warriors) command += " " + TreplayCommandLine::ShellWord(warrior);
    if (!Options.Against.empty()) {
      command += " --against";
      for (const std::string& warrior : Options.Against) command += " " + TreplayCommandLine::ShellWord(warrior);
    }
    command += " (with the tournament's settings)";
  }
  // Links are made relative to the report's folder. A report given as a bare file name has an
  // empty parent, which WritePages treats as the current folder.
  const std::string beside =
      Options.ReportFile.empty() ? "." : std::filesystem::path(Options.ReportFile).parent_path().string();
  // Play moved the warriors into the result and set the instruction set.
  Replays.Pages = TreplayCommandLine::WritePages(Options.Settings, result.Warriors, result, Options.ReplaysFolder,
                                                 command, beside, Output);
}

}  // namespace

TtournamentCommandLine::TtournamentCommandLine(std::ostream& output, std::ostream& errors,
                                               const std::atomic<bool>* stop, bool progressTerminal)
    : Output(output), Errors(errors), Stop(stop), ProgressTerminal(progressTerminal) {}

int TtournamentCommandLine::Run(const std::vector<std::string>& arguments) {
  // Recognised only as the first argument, and removed before the rest is passed on; after any
  // other option the word would be read as a warrior.
  if (!arguments.empty() && arguments.front() == "replay")
    return TreplayCommandLine(Output, Errors).Run({arguments.begin() + 1, arguments.end()});
  TtournamentProgram program(Output, Errors, Stop, ProgressTerminal, KeptCoreMapsBudget, LongestPartBytes);
  // Parse sets the status only when it returns false, for a help request as well as for a refused
  // option.
  if (int status = kFailure; !program.Parse(arguments, status)) return status;
  // The steps below signal refusals by throwing, so they run inside this wrapper and not directly
  // in Run.
  return RunReportingErrors(kProgram, Errors, [&]() {
    program.CheckCombinations();
    TtournamentResult result;
    bool interrupted = false;
    if (program.Options.Merge) {
      result = program.MergeParts();
    } else {
      Tfield field;
      if (!program.Load(field)) return kFailure;
      std::vector<TcoreMap> maps;
      interrupted = !program.Play(field, result, maps);
      // The call stands on the left of the or, so the maps are still chosen after an interrupted
      // Play; the other way round it would be skipped.
      interrupted = !program.ChooseCoreMaps(result, std::move(maps)) || interrupted;
      // Replay pages assume that each pairing played its full number of rounds, so they are made
      // only for a complete run.
      if (!program.Options.ReplaysFolder.empty() && !interrupted && !result.Partial) program.WriteReplays(result);
    }
    // Interrupted runs are written too, so the pairings already played are not lost.
    program.Write(result);
    // The process ends right after an interrupted run: the battles still
    // running are abandoned instead of waited for.
    if ((result.Partial || interrupted) && AbandonRunningBattles) (void)program.Runner.release();
    // Partial means pairings are missing from the standings. Planned is empty after a merge, and
    // then the played count serves as the total as well.
    if (result.Partial) {
      Errors << kProgram << ": interrupted: " << PlayedPairings(result) << " of "
             << (program.Planned ? program.Planned->Count() : PlayedPairings(result))
             << " pairings played; the standings are partial\n";
      return kInterrupted;
    }
    // An interruption while the maps were being chosen leaves the standings complete, so there is
    // no message about partial results, but the exit status still tells of it.
    return interrupted ? kInterrupted : kSuccess;
  });
}
