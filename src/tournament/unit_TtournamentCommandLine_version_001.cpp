/*
 * Parses the tournament program's arguments, plays or merges a tournament and writes its results.
 * Run first lets CLI11 fill a TparsedOptions, with callbacks that check single values; rules that
 * span several options follow in a second try block. A played tournament loads its warriors, plans
 * the pairings and hands them to a TtournamentRunner, while a merge reads part files instead. Both
 * paths end in one TtournamentResult, from which the same code writes the standings, the pairings
 * table and the HTML page. Errors become messages on the error stream and the exit code kFailure;
 * a run cut short returns kInterrupted.
 */
#include "tournament/unit_TtournamentCommandLine_version_001.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "options/unit_TbattleSettingsOptions_version_001.h"
#include "report/unit_TtournamentHtmlReport_version_001.h"
#include "tournament/unit_TtournamentOutputFile_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"
#include "velderan_version.h"

namespace {

constexpr const char* kProgram = "velderan-tournament";
// Bounds both the default taken from the hardware and a value given with --jobs.
constexpr int32_t kMaxJobs = 1024;
// Tournaments of at most this many pairings get every core map by default.
constexpr int64_t kAllMapsPairingLimit = 50;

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
    "same as one run with that seed.";

// A refusal found after parsing. It does not derive from std::exception, so Run needs a separate
// catch clause for it, and it must be thrown inside Run's second try block.
struct TUsageError {
  std::string Message;
};

// Default means that --core-maps was not given; Run replaces it by All or Top once the number of
// pairings is known.
enum class TcoreMapMode { Default, All, Top, None };

struct TparsedOptions {
  TsimulatorSettings Settings;
  bool CPrecedence = false;  // assemble .red sources with C's grouping of operators
  std::vector<std::string> Warriors;
  std::vector<std::string> Against;
  int32_t Jobs = 1;
  // Empty when --seed was not given, which keeps an explicit seed of 0 distinct from no seed.
  std::optional<uint64_t> Seed;
  std::string Format = "text";
  // Tells an explicit --format text from the default, so that --shard can refuse the first and
  // quietly replace the second by json.
  bool FormatGiven = false;
  std::string OutputFile;
  std::string PairingsFile;
  std::string ReportFile;
  int32_t ShardIndex = 0;
  // 0 means that the tournament is not split.
  int32_t ShardCount = 0;
  TcoreMapMode CoreMaps = TcoreMapMode::Default;
  bool Quiet = false;
  bool Merge = false;
  std::vector<std::string> Parts;
};

// Accepts plain decimal digits and nothing else: from_chars skips no spaces and takes no sign for
// an unsigned type, the comparison of stop with end refuses a tail as in "12x", and a number past
// 64 bits comes back as an error.
uint64_t ParseSeed(const std::string& text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end)
    throw CLI::ValidationError("--seed: '" + text + "' is not a number from 0 to 18446744073709551615");
  return value;
}

// Parses like ParseSeed, but the type is signed, so "-5" is read as a number and refused by the
// range check instead.
int32_t ParseJobs(const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < 1 || value > kMaxJobs)
    throw CLI::ValidationError("--jobs: '" + text + "' is not a number from 1 to " + std::to_string(kMaxJobs));
  return value;
}

// Joins two 32-bit draws into one 64-bit seed, the first operand shifted into the upper half and
// the other filling the lower half.
uint64_t DrawSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Rounds to the nearest second and shows hours only when there are some: 59.6 gives "1:00", and
// 3725.4 gives "1:02:05" (3725 / 3600 = 1, 3725 / 60 % 60 = 2, 3725 % 60 = 5).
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
// are read; a device such as /dev/zero, which never ends, is refused.
std::string ReadWholeFile(const std::string& path) {
  // With an error code status does not throw. A missing file passes both checks below and is
  // reported by the failed open, with the system's reason.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) throw EtournamentPartError(path + ": is a directory");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) && !std::filesystem::is_fifo(status))
    throw EtournamentPartError(path + ": not a regular file or a pipe");
  std::ifstream file(path, std::ios::binary);
  if (!file) throw EtournamentPartError(path + ": " + std::strerror(errno));
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) throw EtournamentPartError(path + ": cannot be read");
  return text;
}

}  // namespace

// Streams cannot be copied, so both are held by reference and must outlive this object.
TtournamentCommandLine::TtournamentCommandLine(std::ostream& output, std::ostream& errors,
                                               const std::atomic<bool>* stop, bool progressTerminal)
    : Output(output), Errors(errors), Stop(stop), ProgressTerminal(progressTerminal) {}

// Parsing errors return from the first try block, and later refusals leave through the second. The
// checks on options and warriors come before the first battle, so a bad command line costs no
// playing time.
int TtournamentCommandLine::Run(const std::vector<std::string>& arguments) {
  TparsedOptions options;
  // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1 job
  // and caps large machines at kMaxJobs.
  options.Jobs = static_cast<int32_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, kMaxJobs));

  CLI::App app(kDescription, kProgram);
  app.set_version_flag("--version", std::string(kProgram) + " " + VELDERAN_VERSION, "print the version and exit");
  TbattleSettingsOptions::AddTo(app, options.Settings);
  TbattleSettingsOptions::AddAssemblerTo(app, options.CPrecedence);
  app.add_option("--against", options.Against, "play a benchmark: every WARRIOR against every OPPONENT")
      ->type_name("OPPONENT...");
  // The ValidationError a callback throws is a CLI::ParseError, so a bad value is reported by the
  // same handler as an unknown option.
  app.add_option_function<std::string>(
         "-j,--jobs", [&](const std::string& text) { options.Jobs = ParseJobs(text); },
         "simulators playing at once [the number of hardware threads]")
      ->type_name("N");
  app.add_option_function<std::string>(
         "--seed", [&](const std::string& text) { options.Seed = ParseSeed(text); },
         "placement seed of the whole tournament [drawn, and printed with the results]")
      ->type_name("S");
  CLI::Option* formatOption = app.add_option_function<std::string>(
         "--format",
         [&](const std::string& text) {
           if (text != "text" && text != "csv" && text != "json")
             throw CLI::ValidationError("--format: '" + text + "' is not one of text, csv, json");
           options.Format = text;
           options.FormatGiven = true;
         },
         "form of the results [text]")
      ->type_name("text|csv|json");
  CLI::Option* outputOption = app.add_option("-o,--output", options.OutputFile, "write the results to FILE instead of standard output")
      ->type_name("FILE");
  CLI::Option* pairingsOption = app.add_option("--pairings", options.PairingsFile, "also write one CSV row per pairing to FILE")
      ->type_name("FILE");
  CLI::Option* reportOption =
      app.add_option("--report", options.ReportFile,
                     "also write an HTML page of the results to FILE: standings, pairings, counter "
                     "profiles and core maps, self-contained")
          ->type_name("FILE.html");
  // Kept as text while parsing; ParseShard splits it afterwards, when its conflicts with --format
  // and --report can be checked as well.
  std::string shardText;
  app.add_option("--shard", shardText, "play only the pairings whose index is I modulo N; write a JSON part file")
      ->type_name("I/N");
  app.add_option_function<std::string>(
         "--core-maps",
         [&](const std::string& text) {
           if (text == "all") options.CoreMaps = TcoreMapMode::All;
           else if (text == "top") options.CoreMaps = TcoreMapMode::Top;
           else if (text == "none") options.CoreMaps = TcoreMapMode::None;
           else throw CLI::ValidationError("--core-maps: '" + text + "' is not one of all, top, none");
         },
         "pairings whose core maps go into the JSON [all up to 50 pairings, else top]")
      ->type_name("all|top|none");
  CLI::Option* quietOption = app.add_flag("-q,--quiet", options.Quiet, "no progress line and no assembler warnings");
  app.add_option("warriors", options.Warriors, "the warriors")->type_name("WARRIOR...");
  CLI::App* merge = app.add_subcommand("merge", "merge the part files of a sharded tournament");
  // Lets options written after the word merge reach the main parser, so that "merge -o FILE PART"
  // finds -o, which is defined on app.
  merge->fallthrough();
  merge->add_option("parts", options.Parts, "part files written with --shard")->type_name("PART...")->required();

  // Help and version requests arrive as exceptions derived from ParseError, so their handlers must
  // come before the general one, which would report them as failures.
  try {
    // CLI11's parse for a vector takes the arguments from the back, so they are passed in reverse
    // order.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    Output << app.help();
    return kSuccess;
  } catch (const CLI::CallForVersion& e) {
    Output << e.what() << '\n';
    return kSuccess;
  } catch (const CLI::ParseError& e) {
    Errors << kProgram << ": " << e.what() << '\n';
    return kFailure;
  }
  options.Merge = merge->parsed();

  std::unique_ptr<TtournamentRunner> runner;
  try {
    // Refusals that need more than one option.
    if (options.Merge) {
      // The main parser also accepts battle options and warriors ahead of merge. Any of them that
      // was used is refused here rather than silently ignored, since a merge takes its battles
      // from the part files. A new option that should work with merge must be added to this set.
      const std::set<const CLI::Option*> allowed = {formatOption, outputOption, pairingsOption, reportOption,
                                                    quietOption};
      for (const CLI::Option* option : app.get_options())
        if (option->count() > 0 && allowed.count(option) == 0)
          throw TUsageError{"merge takes the part files and --format, -o, --pairings, --report, --quiet only, not " +
                            option->get_name()};
    }
    if (!shardText.empty()) {
      std::string error;
      if (!TtournamentPlan::ParseShard(shardText, options.ShardIndex, options.ShardCount, error))
        throw TUsageError{error};
      // An explicit json is accepted because it agrees with what a shard writes; text or csv would
      // lose the part file that merge reads.
      if (options.FormatGiven && options.Format != "json")
        throw TUsageError{"--shard writes a JSON part file; --format " + options.Format + " does not apply"};
      if (!options.ReportFile.empty())
        throw TUsageError{"--shard writes a JSON part file; --report goes with merge"};
      options.Format = "json";
    }
    if (const std::string refusal = TbattleSettingsOptions::Check(options.Settings); !refusal.empty())
      throw TUsageError{refusal};

    TtournamentResult result;
    bool interrupted = false;
    // This run's share of the pairings, used in the interruption message; it stays 0 for a merge.
    size_t planned = 0;  // pairings this run was to play
    if (options.Merge) {
      std::vector<std::pair<std::string, TtournamentResult>> parts;
      for (const std::string& file : options.Parts)
        parts.emplace_back(file, TtournamentReport::ReadJson(ReadWholeFile(file), file));
      result = TtournamentReport::Merge(parts);
    } else {
      TsimulatorSettings& settings = options.Settings;
      const bool multi = settings.BattleType == 1;
      if (multi && !options.Against.empty()) throw TUsageError{"--against plays duels; it cannot be combined with --battle-type multi"};
      // Multi is settled by the battle type alone; otherwise the presence of --against separates a
      // benchmark from a round robin.
      const TtournamentKind kind = multi                      ? TtournamentKind::Multi
                                   : options.Against.empty() ? TtournamentKind::RoundRobin
                                                             : TtournamentKind::Benchmark;
      if (options.Warriors.empty()) throw TUsageError{"no WARRIOR given (see --help)"};

      // Every warrior is read before anything runs; all failures are listed.
      std::vector<std::string> errors, warnings;
      const std::vector<std::string> entrantFiles = TtournamentWarriorLoader::ExpandInputs(options.Warriors, errors);
      const std::vector<std::string> opponentFiles = TtournamentWarriorLoader::ExpandInputs(options.Against, errors);
      // Entrants come first and opponents after them. With 3 entrant files and 2 opponent files, i
      // = 4 is an opponent and loads opponentFiles[4 - 3], the second one.
      const size_t total = entrantFiles.size() + opponentFiles.size();
      std::vector<TtournamentWarrior> warriors;
      for (size_t i = 0; i < total; ++i) {
        const bool opponent = i >= entrantFiles.size();
        TtournamentWarrior warrior;
        warrior.Role = opponent ? TwarriorRole::Opponent : TwarriorRole::Entrant;
        if (TtournamentWarriorLoader::Load(opponent ? opponentFiles[i - entrantFiles.size()] : entrantFiles[i],
                                           settings, total, warrior, errors, warnings, options.CPrecedence))
          warriors.push_back(std::move(warrior));
      }
      if (!options.Quiet)
        for (const std::string& warning : warnings) Errors << warning << '\n';
      // Returning here keeps the counts below, which are taken from the file lists, from being
      // used with warriors that failed to load.
      if (!errors.empty()) {
        for (const std::string& error : errors) Errors << kProgram << ": " << error << '\n';
        return kFailure;
      }
      const auto entrants = static_cast<int32_t>(entrantFiles.size());
      const auto opponents = static_cast<int32_t>(opponentFiles.size());
      // The counts are of files after expansion, not of arguments, so these two checks cannot be
      // made during parsing.
      if (kind == TtournamentKind::Benchmark && (entrants < 1 || opponents < 1))
        throw TUsageError{"a benchmark needs at least one WARRIOR and one OPPONENT"};
      if (kind != TtournamentKind::Benchmark && entrants < 2)
        throw TUsageError{"a tournament needs at least two warriors, " + std::to_string(entrants) + " given"};
      TtournamentWarriorLoader::MakeNamesUnique(warriors);
      // A duel holds 2 warriors at a time however many take part, while a multi battle holds every
      // one at once, so its memory need grows with the number of entrants.
      const int64_t perBattle = multi ? static_cast<int64_t>(total) : 2;
      if (perBattle * WarriorMemoryEstimate(settings) > kWarriorMemoryBudget)
        throw TUsageError{"a battle of " + std::to_string(perBattle) + " warriors would pass the memory limit of " +
                          std::to_string(kWarriorMemoryBudget >> 20) + " MiB; lower --max-processes or play fewer"};
      settings.InstructionSet->LoadPreset(1);

      result.Kind = kind;
      // The seed is stored in the result even when drawn, so the run can be repeated from its
      // output.
      result.Seed = options.Seed ? *options.Seed : DrawSeed();
      result.Settings = TbattleSettingsOptions::Describe(settings);
      result.Warriors = std::move(warriors);
      result.PairingCount = TtournamentPlan::PairingCount(kind, entrants, opponents);
      result.ShardIndex = options.ShardIndex;
      result.ShardCount = options.ShardCount;
      // For CSV a drawn seed is told on the error stream, which keeps the sentence out of the
      // rows.
      if (!options.Seed && options.Format == "csv")
        Errors << kProgram << ": seed " << result.Seed << " (give --seed " << result.Seed << " to repeat this run)\n";
      // An unsplit tournament has shard count 0, which cannot serve as a modulus; raised to 1,
      // with shard index 0, it selects every pairing.
      const std::vector<Tpairing> pairings = TtournamentPlan::Pairings(
          kind, entrants, opponents, options.ShardIndex, std::max(options.ShardCount, 1));
      planned = pairings.size();

      // Which core maps: all of a small tournament, else those of the
      // top-ranked warrior, known only at the end.
      TcoreMapMode mode = options.CoreMaps;
      // The limit applies to the whole tournament, not to a shard's share. A round robin of 10
      // warriors has 45 pairings and gets every map; one of 11 has 55 and gets those of the top
      // warrior.
      if (mode == TcoreMapMode::Default)
        mode = result.PairingCount <= kAllMapsPairingLimit ? TcoreMapMode::All : TcoreMapMode::Top;
      // A shard sees just its own pairings, so the leader of its standings need not be the leader
      // of the tournament. This overrides an explicit --core-maps top too.
      if (mode == TcoreMapMode::Top && options.ShardCount > 0) mode = TcoreMapMode::None;  // see README
      // Bytes of maps for one pairing: a bit per core cell, rounded up to whole bytes, for each
      // layer and each warrior. A core of 8000 cells takes 1000 bytes per layer, one of 8001 takes
      // 1001.
      const int64_t mapBytes = kCoreMapLayerCount * ((int64_t{settings.CoreSize} + 7) / 8) * perBattle;
      // In Top mode the maps of every pairing are kept while playing if they fit the budget, and
      // the unwanted ones are dropped later. If they do not fit, none is kept and the leader's
      // pairings are played a second time.
      const bool keepAll = mode == TcoreMapMode::All ||
                           (mode == TcoreMapMode::Top && static_cast<int64_t>(pairings.size()) * mapBytes <= KeptCoreMapsBudget);
      const auto capture = [keepAll](int64_t) { return keepAll; };

      const bool showProgress = ProgressTerminal && !options.Quiet;
      auto lastShown = std::chrono::steady_clock::time_point{};
      const auto progress = [&](const TrunProgress& state) {
        const auto now = std::chrono::steady_clock::now();
        // Redraws at most once in 200 milliseconds, except for the final state, which is shown
        // however soon it follows.
        if (!showProgress || (state.Done < state.Total && now - lastShown < std::chrono::milliseconds(200))) return;
        lastShown = now;
        // Assumes that the remaining pairings take as long on average as those done: 10 of 40 done
        // in 30 seconds leaves 30 * 30 / 10 = 90 seconds, shown as 1:30. With none done there is
        // no estimate and the line shows "?".
        const double left = state.Done > 0 ? state.Seconds * static_cast<double>(state.Total - state.Done) /
                                                 static_cast<double>(state.Done)
                                           : 0;
        const double rate = state.Seconds > 0 ? static_cast<double>(state.Instructions) / state.Seconds / 1e6 : 0;
        char line[160];
        // The carriage return overwrites the previous line, and the closing escape sequence erases
        // what a longer one left behind.
        std::snprintf(line, sizeof line, "\r%lld/%lld pairings  %s elapsed  %s left  %.1f M instr/s\033[K",
                      static_cast<long long>(state.Done), static_cast<long long>(state.Total),
                      Clock(state.Seconds).c_str(), state.Done > 0 ? Clock(left).c_str() : "?", rate);
        Errors << line << std::flush;
      };

      runner = std::make_unique<TtournamentRunner>(settings, result.Warriors, options.Jobs);
      std::vector<TcoreMap> maps;
      // Play returns false when it was stopped early; the results it did deliver are still used
      // below.
      interrupted = !runner->Play(pairings, result.Seed, capture, result.Pairings, maps, Stop, progress);
      if (showProgress) Errors << "\r\033[K" << std::flush;
      // With several jobs pairings can end in a different order from run to run; sorting by index
      // makes the output independent of that.
      std::sort(result.Pairings.begin(), result.Pairings.end(),
                [](const TpairingResult& a, const TpairingResult& b) { return a.Index < b.Index; });
      // Partial describes the results themselves. A stop during the second playing below sets
      // interrupted but leaves Partial false, because the standings are complete by then.
      result.Partial = interrupted;

      if (mode == TcoreMapMode::Top && !result.Pairings.empty()) {
        // The check for an empty list above matters here: with no pairing played there is no
        // leader to look up.
        const int32_t top = ComputeStandings(result).front().Warrior;
        std::set<int64_t> chosen;
        for (const TpairingResult& pairing : result.Pairings)
          if (std::find(pairing.Warriors.begin(), pairing.Warriors.end(), top) != pairing.Warriors.end())
            chosen.insert(pairing.Index);
        if (keepAll) {
          maps.erase(std::remove_if(maps.begin(), maps.end(), [&](const TcoreMap& m) { return chosen.count(m.Pairing) == 0; }),
                     maps.end());
        } else if (!interrupted) {
          // Played again with their own seeds: the same battles by construction.
          std::vector<Tpairing> again;
          // The replay needs the planned pairings, so they are picked from the plan by the indexes
          // found in the results.
          for (const Tpairing& pairing : pairings)
            if (chosen.count(pairing.Index) != 0) again.push_back(pairing);
          std::vector<TpairingResult> replayed;
          // Here every map is captured and no progress is shown. The replayed results are
          // discarded, since the standings already count these pairings once.
          interrupted = !runner->Play(again, result.Seed, [](int64_t) { return true; }, replayed, maps, Stop, {});
          // An incomplete set is dropped, so the output does not show maps for just some of the
          // leader's pairings.
          if (interrupted) maps.clear();
        }
      }
      if (mode != TcoreMapMode::None) result.CoreMaps = std::move(maps);
      std::sort(result.CoreMaps.begin(), result.CoreMaps.end(),
                [](const TcoreMap& a, const TcoreMap& b) { return a.Pairing < b.Pairing; });
    }

    // Played and merged tournaments meet here, so a merge is printed by the same code as a single
    // run.
    const std::string document = options.Format == "json"  ? TtournamentReport::Json(result)
                                 : options.Format == "csv" ? TtournamentReport::StandingsCsv(result)
                                                           : TtournamentReport::Text(result);
    if (options.OutputFile.empty() || options.OutputFile == "-")
      Output << document << std::flush;
    else
      TtournamentOutputFile::Write(options.OutputFile, document);
    // The outputs are written one after another. If one of them throws, those already written stay
    // and the exit code is kFailure.
    if (!options.PairingsFile.empty()) TtournamentOutputFile::Write(options.PairingsFile, TtournamentReport::PairingsCsv(result));
    if (!options.ReportFile.empty()) {
      // The page is rendered in memory first, so a failed rendering does not touch the report
      // file. It is built from the JSON text, whatever --format was chosen for the results.
      std::ostringstream page;
      if (!WriteTournamentHtmlReportFromText(TtournamentReport::Json(result), page))
        throw EFileError("Cannot render the report \"" + options.ReportFile + "\"");
      TtournamentOutputFile::Write(options.ReportFile, page.str());
    }
    // The process ends right after an interrupted run: the battles still
    // running are abandoned instead of waited for.
    if ((result.Partial || interrupted) && AbandonRunningBattles) (void)runner.release();
    if (result.Partial) {
      Errors << kProgram << ": interrupted: " << result.Pairings.size() << " of " << planned
             << " pairings played; the standings are partial\n";
      return kInterrupted;
    }
    // Reached with interrupted set when the stop came during the second playing: the standings are
    // whole, but the leader's maps are absent, and the exit code says so.
    return interrupted ? kInterrupted : kSuccess;
  } catch (const TUsageError& e) {
    Errors << kProgram << ": " << e.Message << '\n';
  } catch (const EtournamentPartError& e) {
    Errors << kProgram << ": " << e.what() << '\n';
  } catch (const Exception& e) {
    Errors << kProgram << ": " << e.what() << '\n';
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so this clause must stand before the general one to
    // give its own message.
    Errors << kProgram << ": out of memory\n";
  } catch (const std::exception& e) {
    Errors << kProgram << ": " << e.what() << '\n';
  }
  // Each handler above prints its message and falls through to this return.
  return kFailure;
}
