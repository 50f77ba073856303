/*
 * Plays one round of one tournament pairing again and writes down what happened. Run parses the
 * arguments into Toptions, then FromResults or FromArguments turns them into a Ttournament, both
 * loading files through LoadWarriors. Once the settings pass their check, TtournamentReplay::Play
 * records the round, and that one record feeds the trace, the page and the closing line on Output.
 * WritePages makes the same kind of page for a finished tournament whose warriors are already
 * loaded, without going through Run. Refusals are thrown as TUsageError inside the function given
 * to RunReportingErrors.
 */
#include "cli/unit_TreplayCommandLine_version_001.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "cli/unit_CommandLineParts_version_001.h"
#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "options/unit_TbattleSettingsOptions_version_001.h"
#include "system/unit_TfileStore_version_001.h"
#include "report/unit_TreplayPage_version_001.h"
#include "tournament/unit_TtournamentReplay_version_001.h"
#include "velderan_version.h"
#include "tournament/unit_TtournamentReport_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace {

// Also begins the command that Run prints on a page and the version text handed to
// TreplayPage::Render, so it has to stay what a user types to get here.
constexpr const char* kProgram = "velderan-tournament replay";

constexpr const char* kDescription =
    "Plays one round of one pairing of a tournament again, exactly as the tournament\n"
    "played it (the same settings, warriors, --seed and --against give the same\n"
    "pairings and placements), records it cycle by cycle and writes a page that\n"
    "shows it (-o FILE.html) and the record as JSON lines (--trace FILE). The end\n"
    "of the round goes to standard output.\n"
    "\n"
    "  velderan-tournament replay --from results.json --pairing K --round R [-o FILE.html]\n"
    "takes the settings, seed and warriors from a tournament's --format json results\n"
    "or its --report page, and refuses warriors whose files changed since.";

// What the arguments said. The parser writes into these fields while Run's object is alive, and
// FromResults later overwrites Settings with those of the results.
struct Toptions {
  TsimulatorSettings Settings;
  bool CPrecedence = false;
  std::vector<std::string> Warriors;
  std::vector<std::string> Against;
  // Unset is kept apart from 0, which is a valid seed: FromArguments refuses only the unset one.
  std::optional<uint64_t> Seed;
  // Pairing and Round both count from 0, so leaving the options out replays the first round of the
  // first pairing.
  int64_t Pairing = 0;
  int32_t Round = 0;
  std::string From;
  // Empty means no page, and Trace works the same way; with neither, only the closing line is
  // written.
  std::string Page;
  std::string Trace;
};

// What a replay plays: the tournament's kind, warriors and seed.
struct Ttournament {
  TtournamentKind Kind = TtournamentKind::RoundRobin;
  std::vector<TtournamentWarrior> Warriors;
  // Counts the warriors with the Entrant role, not the whole list: 3 warriors against 2 opponents
  // give 5 in Warriors and 3 here.
  int32_t Entrants = 0;
  uint64_t Seed = 0;
};

// Loads `files` as the tournament loader does; all failures in one message.
void LoadWarriors(const std::vector<std::string>& files, const std::vector<TwarriorRole>& roles,
                  const TsimulatorSettings& settings, bool cPrecedence, std::vector<TtournamentWarrior>& warriors) {
  std::vector<std::string> errors, warnings;
  for (size_t i = 0; i < files.size(); ++i) {
    TtournamentWarrior warrior;
    // roles runs parallel to files, so the caller must pass one role per file.
    warrior.Role = roles[i];
    // Load gets the size of the whole field, the same number the tournament program passes, not
    // the position of this file.
    if (TtournamentWarriorLoader::Load(files[i], settings, files.size(), warrior, errors, warnings, cPrecedence))
      warriors.push_back(std::move(warrior));
  }
  // Joined after the loop so that one run names each file that failed. A normal return therefore
  // means that no error was reported for the list.
  if (!errors.empty()) {
    std::string message = errors.front();
    for (size_t i = 1; i < errors.size(); ++i) message += "; " + errors[i];
    throw TUsageError{message};
  }
}

// Builds the tournament from the command line alone. Entrants are put before opponents, as the
// tournament program does, because a pairing index means the same pairing only when kind, order
// and counts agree.
Ttournament FromArguments(Toptions& options) {
  if (!options.Seed) throw TUsageError{"--seed S is needed: the seed the tournament printed (or give --from)"};
  if (options.Warriors.empty()) throw TUsageError{"no WARRIOR given (see --help)"};
  if (options.Settings.BattleType == 1 && !options.Against.empty())
    throw TUsageError{"--against plays duels; it cannot be combined with --battle-type multi"};
  Ttournament tournament;
  tournament.Seed = *options.Seed;
  // The same choice as in the tournament program: battle type 1 is a multi battle, otherwise the
  // presence of opponents decides between a benchmark and a round robin.
  tournament.Kind = options.Settings.BattleType == 1 ? TtournamentKind::Multi
                    : options.Against.empty()        ? TtournamentKind::RoundRobin
                                                     : TtournamentKind::Benchmark;
  std::vector<std::string> errors;
  std::vector<std::string> files = TtournamentWarriorLoader::ExpandInputs(options.Warriors, errors);
  const std::vector<std::string> opponents = TtournamentWarriorLoader::ExpandInputs(options.Against, errors);
  if (!errors.empty()) throw TUsageError{errors.front()};
  // Taken after directories are expanded into files but before the opponents are appended, so it
  // counts entrants alone.
  tournament.Entrants = static_cast<int32_t>(files.size());
  std::vector<TwarriorRole> roles(files.size(), TwarriorRole::Entrant);
  files.insert(files.end(), opponents.begin(), opponents.end());
  // resize fills only the new places: with 3 entrants and 2 opponents the first 3 roles stay
  // Entrant and the last 2 become Opponent.
  roles.resize(files.size(), TwarriorRole::Opponent);
  LoadWarriors(files, roles, options.Settings, options.CPrecedence, tournament.Warriors);
  TtournamentWarriorLoader::MakeNamesUnique(tournament.Warriors);
  return tournament;
}

// The tournament that `options.From` describes; its warriors are read again
// from their files (as named, else beside the results file) and must hash
// as they did.
Ttournament FromResults(Toptions& options) {
  std::string text;
  TfileStore::TreadError error;
  if (!TfileStore::TryReadAll(options.From, text, error)) throw TUsageError{options.From + ": cannot be read"};
  // A report page carries the whole document in its data block.
  constexpr std::string_view kDataBlock = "<script type=\"application/json\" id=\"tournament-data\">";
  // A page is recognised by its first non-blank character together with the data block. JSON
  // results start differently, so a results file that merely holds the marker inside a string is
  // not cut.
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (const size_t block = text.find(kDataBlock); first != std::string::npos && text[first] == '<' && block != std::string::npos) {
    const size_t start = block + kDataBlock.size();
    // The search for the closing tag begins at the data itself, so the end of an earlier script on
    // the page cannot match.
    text = text.substr(start, text.find("</script>", start) - start);
  }
  const TtournamentResult result = TtournamentReport::ReadJson(text, options.From);
  // The settings have to be in place before LoadWarriors, which loads with them. Set returns an
  // empty string when it accepts a value, otherwise the reason for refusing it.
  for (const TsettingValue& value : result.Settings) {
    const std::string refusal = value.IsName ? TbattleSettingsDescription::Set(options.Settings, value.Key, value.Name)
                                             : TbattleSettingsDescription::Set(options.Settings, value.Key, value.Number);
    if (!refusal.empty()) throw TUsageError{options.From + ": " + refusal};
  }
  Ttournament tournament;
  tournament.Kind = result.Kind;
  tournament.Seed = result.Seed;
  std::vector<std::string> files;
  std::vector<TwarriorRole> roles;
  const std::filesystem::path beside = std::filesystem::path(options.From).parent_path();
  for (const TtournamentWarrior& warrior : result.Warriors) {
    std::string file = warrior.File;
    // The recorded path wins. For results in runs/r.json, a.red is looked up as given first and as
    // runs/a.red second; if neither exists, the recorded path is kept and goes to the loader.
    if (!std::filesystem::exists(file) && std::filesystem::exists(beside / file)) file = (beside / file).string();
    files.push_back(file);
    roles.push_back(warrior.Role);
    tournament.Entrants += warrior.Role == TwarriorRole::Entrant;
  }
  LoadWarriors(files, roles, options.Settings, options.CPrecedence, tournament.Warriors);
  // Index i refers to the same warrior in both lists because LoadWarriors throws when a file fails
  // instead of returning a shorter list. This needs Load to add an error whenever it returns
  // false.
  for (size_t i = 0; i < tournament.Warriors.size(); ++i) {
    const TtournamentWarrior& played = result.Warriors[i];
    TtournamentWarrior& loaded = tournament.Warriors[i];
    if (loaded.Hash != played.Hash)
      throw TUsageError{files[i] + ": not the warrior " + played.Name + " that the tournament played (hash " +
                        loaded.Hash + ", the results say " + played.Hash + ")"};
    // The recorded name replaces the one from the file, so a warrior renamed to be unique keeps
    // that name; MakeNamesUnique is not needed on this path.
    loaded.Name = played.Name;
  }
  return tournament;
}

}  // namespace

int TreplayCommandLine::Run(const std::vector<std::string>& arguments) {
  Toptions options;
  CLI::App app{kDescription, kProgram};
  TbattleSettingsOptions::AddTo(app, options.Settings);
  TbattleSettingsOptions::AddAssemblerTo(app, options.CPrecedence);
  app.add_option("--against", options.Against, "the tournament was a benchmark: every WARRIOR against every OPPONENT")
      ->type_name("OPPONENT...");
  AddNumber<uint64_t>(app, "--seed", 0, std::numeric_limits<uint64_t>::max(),
                      [&options](uint64_t seed) { options.Seed = seed; }, "the tournament's placement seed")
      ->type_name("S");
  AddNumber<int64_t>(app, "--pairing", 0, std::numeric_limits<int64_t>::max(),
                     [&options](int64_t pairing) { options.Pairing = pairing; },
                     "the pairing's index, as the results number them [0]")
      ->type_name("K");
  AddNumber<int32_t>(app, "--round", 0, std::numeric_limits<int32_t>::max(),
                     [&options](int32_t round) { options.Round = round; }, "the round, counted from 0 [0]")
      ->type_name("R");
  // The pointer is kept so that its count tells whether --from was given, and so that the check
  // below can leave this option out.
  CLI::Option* from =
      app.add_option("--from", options.From,
                     "take settings, seed and warriors from a tournament's JSON results or its --report page")
          ->type_name("FILE");
  app.add_option("-o,--output", options.Page, "write the page that shows the round, self-contained, to FILE.html")
      ->type_name("FILE.html");
  app.add_option("--trace", options.Trace, "write the record as JSON lines, one object per cycle, to FILE")
      ->type_name("FILE");
  app.add_option("warriors", options.Warriors, "the tournament's warriors, in its order")->type_name("WARRIOR...");
  // A value here is the exit status of a command line that ends at parsing; without one the run
  // goes on.
  if (const std::optional<int> end = ParseCommandLine(app, arguments, Output, Errors)) return *end;

  return RunReportingErrors(kProgram, Errors, [&]() {
    Ttournament tournament;
    if (from->count() > 0) {
      // Options that would compete with the results are refused instead of silently ignored.
      // get_name prefers the long name, so -o is compared as --output, and the positional warriors
      // are caught too.
      for (const CLI::Option* option : app.get_options())
        if (option->count() > 0 && option != from && option->get_name() != "--pairing" &&
            option->get_name() != "--round" && option->get_name() != "--trace" &&
            option->get_name() != "--output")
          throw TUsageError{"--from takes the settings, seed and warriors from the results; " + option->get_name() +
                            " does not apply"};
      tournament = FromResults(options);
    } else {
      tournament = FromArguments(options);
    }
    // Done after both branches, because FromResults changes the settings that were parsed.
    if (const std::string refusal = TbattleSettingsDescription::Check(options.Settings); !refusal.empty())
      throw TUsageError{refusal};
    // The tournament program loads the same preset before its battles; the two have to agree for
    // the round to repeat.
    options.Settings.InstructionSet->LoadPreset(1);
    const TreplayedRound replay = TtournamentReplay::Play(options.Settings, tournament.Warriors, tournament.Kind,
                                                          tournament.Entrants, tournament.Seed, options.Pairing,
                                                          options.Round);
    if (!options.Trace.empty()) {
      std::ostringstream trace;
      TtournamentReplay::WriteTrace(replay, trace);
      TfileStore::Write(options.Trace, trace.str(), Output);
    }
    if (!options.Page.empty()) {
      // The command that plays this round again, without the files it writes.
      std::string command = kProgram;
      // Rebuilds the command from the raw arguments so that options keep the user's spelling. With
      // --from r.json -o p.html --round 3 the page shows velderan-tournament replay --from r.json
      // --round 3.
      for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-o" || argument == "--output" || argument == "--trace") {
          // The file name is a separate argument here, so it is skipped along with its option.
          ++i;
          continue;
        }
        // These spellings carry the file name in the same argument, so nothing more is skipped. A
        // bare -o was handled above, hence the size test.
        if (argument.rfind("--output=", 0) == 0 || argument.rfind("--trace=", 0) == 0 ||
            (argument.rfind("-o", 0) == 0 && argument.size() > 2))
          continue;
        command += " " + TreplayCommandLine::ShellWord(argument);
      }
      TfileStore::Write(options.Page,
                        TreplayPage::Render(replay, command, std::string(kProgram) + " " + VELDERAN_VERSION), Output);
    }
    Output << "pairing " << replay.Pairing << ", round " << replay.Round << ": " << TtournamentReplay::EndText(replay)
           << '\n';
    return 0;
  });
}

std::string TreplayCommandLine::ShellWord(const std::string& argument) {
  // The list names the characters that may stay unquoted; an argument with a space, a dollar sign
  // or a non-ASCII byte is quoted. An empty argument must be quoted too, or it would vanish from
  // the command.
  const bool plain = !argument.empty() && argument.find_first_not_of(
                                              "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:,+@%") ==
                                              std::string::npos;
  if (plain) return argument;
  std::string word = "'";
  // A single quote cannot appear inside single quotes, so it closes the word, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : argument) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

std::map<int64_t, std::string> TreplayCommandLine::WritePages(const TsimulatorSettings& settings,
                                                              const std::vector<TtournamentWarrior>& warriors,
                                                              const TtournamentResult& result, const std::string& folder,
                                                              const std::string& command, const std::string& beside,
                                                              std::ostream& output) {
  int32_t entrants = 0;
  // The comparison adds 1 for an entrant and 0 for an opponent.
  for (const TtournamentWarrior& warrior : warriors) entrants += warrior.Role == TwarriorRole::Entrant;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::map<int64_t, std::string> pages;
  for (const TcoreMap& map : result.CoreMaps) {
    // Every pairing of a finished tournament plays all its rounds.
    const int32_t rounds = settings.MaxRounds;
    // There is no last round to show without rounds. Otherwise rounds count from 0, so 10 rounds
    // make round 9 the one replayed.
    if (rounds <= 0) continue;
    const TreplayedRound replay =
        TtournamentReplay::Play(settings, warriors, result.Kind, entrants, result.Seed, map.Pairing, rounds - 1);
    const std::filesystem::path page = std::filesystem::path(folder) / ("pairing-" + std::to_string(map.Pairing) + ".html");
    TfileStore::Write(page,
                      TreplayPage::Render(replay,
                                          command + " --pairing " + std::to_string(map.Pairing) + " --round " +
                                              std::to_string(rounds - 1),
                                          std::string(kProgram) + " " + VELDERAN_VERSION),
                      output);
    // The address is taken relative to the report's folder: out/replays/pairing-4.html beside out
    // becomes replays/pairing-4.html. An empty beside means the current folder, and generic_string
    // gives forward slashes, as links need.
    pages[map.Pairing] = std::filesystem::proximate(page, beside.empty() ? "." : beside, error).generic_string();
    // When no relative address can be worked out, the page's path as written serves instead.
    if (error) pages[map.Pairing] = page.generic_string();
  }
  return pages;
}
