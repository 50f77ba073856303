/*
 * Runs the king of the hill program: a command line selects one of five subcommands, which works
 * on a hill stored in a database file. ThillCommandLine::Run builds a ThillProgram, whose
 * constructor registers the options; Parse then fills its fields, and RunCommand opens the hill
 * and passes it to the chosen method. Init differs in that it creates the file from checked
 * settings instead of opening one. Results go to the output stream and refusals to the error
 * stream, and parsing has to come before RunCommand, which reads the fields it set.
 */
#include "cli/unit_ThillCommandLine_version_001.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>

#include "cli/unit_CommandLineParts_version_001.h"
#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "hill/unit_ThillReport_version_001.h"
#include "hill/unit_Thill_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "options/unit_TbattleSettingsOptions_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"
#include "velderan_version.h"

namespace {

constexpr const char* kProgram = "velderan-hill";
constexpr int32_t kMaxSize = 100000;
// Challenges the hill's report page lists, the newest.
constexpr size_t kChallengesOnPage = 10;

constexpr const char* kDescription =
    "Keeps a king of the hill in an SQLite database. A challenger plays every member\n"
    "(a duel of --max-rounds rounds); results the hill already holds are recalled, not\n"
    "replayed. The hill is ranked by score (points x 100 / rounds), members past its\n"
    "size are pushed off (kept as retired, with their results), survivors grow a year\n"
    "older. Each pairing's placements come from the hill's seed and the two warriors'\n"
    "hashes, so verify can replay any recorded result.";

std::string SideText(const TpairingSide& side) {
  // The three counts are wins, losses and ties in that order: 7 points from 2 wins, 3 losses and 1
  // tie with a detailed score of 40 reads "7 points 2/3/1 detailed 40".
  return std::to_string(side.Points) + " points " + std::to_string(side.Wins) + "/" + std::to_string(side.Losses) +
         "/" + std::to_string(side.Ties) + " detailed " + std::to_string(side.DetailedScore);
}

bool SameSide(const TpairingSide& a, const TpairingSide& b) {
  // Counters take part in the comparison although SideText does not print them, so a reported
  // difference may show the same figures on both sides.
  return a.Points == b.Points && a.Wins == b.Wins && a.Losses == b.Losses && a.Ties == b.Ties &&
         a.DetailedScore == b.DetailedScore && a.Counters == b.Counters;
}

// One run of the program: the subcommands and their options, then the one
// that was given, each in a method of its own.
class ThillProgram {
 public:
  // The options keep references to this object's fields or capture `this`, so the object must stay
  // in place until parsing is over. The Define methods run in the body, when the fields already
  // hold their defaults.
  ThillProgram(std::ostream& output, std::ostream& errors) : Output(output), Errors(errors) {
    App.set_version_flag("--version", std::string(kProgram) + " " + VELDERAN_VERSION, "print the version and exit");
    // Exactly one subcommand is demanded, which lets RunCommand treat verify as the case left
    // over.
    App.require_subcommand(1);
    DefineInit();
    DefineChallenge();
    DefineStandings();
    DefineHistory();
    DefineVerify();
  }

  // Nothing when a subcommand is to run; else the exit status (help,
  // version, a refused command line).
  std::optional<int> Parse(const std::vector<std::string>& arguments);
  // Runs the subcommand given. Throws TUsageError, EhillError, EsqliteError
  // and the library's exceptions.
  int RunCommand();

  // Shared by the five subcommands, and public because Run puts it in front of database errors.
  std::string HillPath;

 private:
  void DefineInit();
  void DefineChallenge();
  void DefineStandings();
  void DefineHistory();
  void DefineVerify();
  // A subcommand of `help` whose first argument is the hill's database file.
  CLI::App* AddCommand(const std::string& name, const std::string& help);
  // --format, one of `accepted`.
  void AddFormat(CLI::App& command, const std::vector<std::string>& accepted);

  int Init();
  int Challenge(Thill& hill);
  int Standings(Thill& hill);
  int History(Thill& hill);
  int Verify(Thill& hill);
  // What the hill's report page shows beside its members' pairings:
  // `members` as AsTournament gives them, `rows` their standings.
  TreportHill HillPage(Thill& hill, const TtournamentResult& members, const std::vector<ThillStanding>& rows) const;

  std::ostream& Output;
  std::ostream& Errors;
  CLI::App App{kDescription, kProgram};
  // App owns the subcommands; these pointers serve to ask which one was parsed. Verify needs none,
  // being the last case in RunCommand.
  CLI::App* InitCommand = nullptr;
  CLI::App* ChallengeCommand = nullptr;
  CLI::App* StandingsCommand = nullptr;
  CLI::App* HistoryCommand = nullptr;
  // One field serves the subcommands that offer --format; it keeps this default unless the option
  // is given.
  std::string Format = "text";
  int32_t Jobs = DefaultJobs();
  bool Quiet = false;       // challenge: no progress line
  bool NoWarnings = false;  // challenge: no assembler warnings
  // init
  TsimulatorSettings Settings;
  bool CPrecedence = false;
  int32_t Size = 20;
  // Empty means that no --seed was given, which keeps an explicit seed of 0 distinct from a
  // missing one.
  std::optional<uint64_t> Seed;
  // challenge
  std::vector<std::string> WarriorFiles;
  // standings
  std::string ReportFile;
  // verify
  int64_t Sample = -1;
};

CLI::App* ThillProgram::AddCommand(const std::string& name, const std::string& help) {
  CLI::App* command = App.add_subcommand(name, help);
  // Registered before a subcommand's other positionals, so it takes the first one: "challenge a.db
  // x.red y.red" sets HillPath to a.db and leaves x.red and y.red as warriors.
  command->add_option("hill", HillPath, "the hill's database file")->type_name("HILL.db")->required();
  return command;
}

void ThillProgram::AddFormat(CLI::App& command, const std::vector<std::string>& accepted) {
  // `accepted` is captured by value since callers pass a temporary list that is gone when the
  // callback runs. With {"text", "csv", "json"}, the argument "json" arrives as position 2 and is
  // turned back into its name.
  AddChoice(command, "--format", accepted, [this, accepted](size_t format) { Format = accepted[format]; },
            "form of the output [text]");
}

void ThillProgram::DefineInit() {
  InitCommand = AddCommand("init", "create a new, empty hill (never over an existing file)");
  AddNumber<int32_t>(*InitCommand, "--size", 1, kMaxSize, [this](int32_t size) { Size = size; },
                     "warriors the hill keeps [20]")
      ->type_name("N");
  AddNumber<uint64_t>(*InitCommand, "--seed", 0, UINT64_MAX, [this](uint64_t seed) { Seed = seed; },
                      "the hill's placement seed [drawn, and printed]")
      ->type_name("S");
  TbattleSettingsOptions::AddTo(*InitCommand, Settings);
  TbattleSettingsOptions::AddAssemblerTo(*InitCommand, CPrecedence);
}

void ThillProgram::DefineChallenge() {
  ChallengeCommand = AddCommand("challenge", "play each WARRIOR against the hill, in turn");
  ChallengeCommand->add_option("warriors", WarriorFiles, "challengers: .red sources, load files or directories")
      ->type_name("WARRIOR...")
      ->required();
  AddFormat(*ChallengeCommand, {"text", "json"});
  AddJobs(*ChallengeCommand, Jobs);
  // As velderan-tournament's: the challenge prints no progress line, so -q
  // changes nothing yet; warnings stay unless --no-warnings.
  ChallengeCommand->add_flag("-q,--quiet", Quiet, "no progress line (warnings are still shown)");
  ChallengeCommand->add_flag("--no-warnings", NoWarnings, "no assembler warnings");
}

void ThillProgram::DefineStandings() {
  StandingsCommand = AddCommand("standings", "print the hill's standings");
  AddFormat(*StandingsCommand, {"text", "csv", "json"});
  StandingsCommand
      ->add_option("--report", ReportFile,
                   "also write the hill's report page (its members' pairings, ages, last challenges) to FILE")
      ->type_name("FILE.html");
}

void ThillProgram::DefineHistory() {
  HistoryCommand = AddCommand("history", "print every challenge: when, who, rank reached, who left");
  AddFormat(*HistoryCommand, {"text", "json"});
}

void ThillProgram::DefineVerify() {
  CLI::App* verify = AddCommand("verify", "replay recorded pairings and compare them with the record");
  // Sample stays at -1 without the option, which Verify reads as the whole record; 0 is therefore
  // a real request to replay nothing.
  AddNumber<int64_t>(*verify, "--sample", 0, INT64_MAX, [this](int64_t sample) { Sample = sample; },
                     "replay N pairings drawn at random [all]")
      ->type_name("N");
  AddJobs(*verify, Jobs);
}

std::optional<int> ThillProgram::Parse(const std::vector<std::string>& arguments) {
  static const std::vector<std::string> kCommands = {"init", "challenge", "standings", "history", "verify"};
  // An unknown first word is caught ahead of CLI11 so that the message can list the commands.
  // Empty arguments and those starting with '-' go on to the parser, which handles --help and
  // --version.
  if (!arguments.empty() && !arguments.front().empty() && arguments.front()[0] != '-' &&
      std::find(kCommands.begin(), kCommands.end(), arguments.front()) == kCommands.end()) {
    Errors << kProgram << ": '" << arguments.front()
           << "' is not a command: init, challenge, standings, history or verify\n";
    return ThillCommandLine::kFailure;
  }
  return ParseCommandLine(App, arguments, Output, Errors);
}

int ThillProgram::RunCommand() {
  // Must come before the hill is opened, because init is the command that creates the file.
  if (InitCommand->parsed()) return Init();
  // Only a challenge writes the hill.
  Thill hill(HillPath, ChallengeCommand->parsed() ? Thill::Taccess::ReadWrite : Thill::Taccess::ReadOnly);
  if (ChallengeCommand->parsed()) return Challenge(hill);
  if (StandingsCommand->parsed()) return Standings(hill);
  if (HistoryCommand->parsed()) return History(hill);
  return Verify(hill);
}

int ThillProgram::Init() {
  // The refusals in this method come before Thill::Create, so rejected settings create no hill.
  if (Settings.BattleType != 0) throw TUsageError{"a hill plays duels: --battle-type multi does not apply"};
  if (const std::string refusal = TbattleSettingsDescription::Check(Settings); !refusal.empty())
    throw TUsageError{refusal};
  // Twice the estimate covers the two warriors of a duel. A total equal to the budget still
  // passes, and the shift by 20 turns bytes into MiB for the message.
  if (2 * WarriorMemoryEstimate(Settings) > kWarriorMemoryBudget)
    throw TUsageError{"a duel would pass the memory limit of " + std::to_string(kWarriorMemoryBudget >> 20) +
                      " MiB; lower --max-processes"};
  // Every duel of such a hill would leave a warrior out: said before the
  // first challenge, as velderan-tournament says it before its battles.
  if (const std::string fit = TbattleSettingsDescription::FitWarning(Settings, 2); !fit.empty())
    Errors << kProgram << ": warning: " << fit << '\n';
  ThillConfig config;
  config.Size = Size;
  // The test is for presence, not value, so --seed 0 is kept. A drawn seed is printed below, where
  // the user can note it.
  config.Seed = Seed ? *Seed : DrawSeed();
  config.CPrecedence = CPrecedence;
  config.Settings = TbattleSettingsDescription::Describe(Settings);
  Thill::Create(HillPath, config);
  Output << HillPath << ": a new hill of size " << Size << ", seed " << config.Seed << '\n';
  return ThillCommandLine::kSuccess;
}

int ThillProgram::Challenge(Thill& hill) {
  std::vector<std::string> errors, warnings;
  const std::vector<std::string> files = TtournamentWarriorLoader::ExpandInputs(WarriorFiles, errors);
  std::vector<std::pair<TtournamentWarrior, std::string>> challengers;
  for (const std::string& file : files) {
    TtournamentWarrior warrior;
    // Warriors are loaded under the hill's stored settings and operator precedence; the challenge
    // command offers no options to change them.
    if (TtournamentWarriorLoader::Load(file, hill.Settings(), 2, warrior, errors, warnings,
                                       hill.Config().CPrecedence))
      challengers.emplace_back(std::move(warrior), TtournamentWarriorLoader::AuthorOf(file));
  }
  if (!NoWarnings)
    for (const std::string& warning : warnings) Errors << warning << '\n';
  // Loading is complete before the first duel, so a single error stops the run with nothing
  // played: if the second of three files is reported as bad, the other two do not challenge
  // either.
  if (!errors.empty()) {
    for (const std::string& error : errors) Errors << kProgram << ": " << error << '\n';
    return ThillCommandLine::kFailure;
  }
  std::vector<TchallengeOutcome> outcomes;
  bool refused = false;
  for (const auto& [warrior, author] : challengers) {
    // Challengers share one open hill and play in command-line order, so an earlier one can change
    // the membership a later one meets.
    outcomes.push_back(hill.Challenge(warrior, author, Jobs));
    const TchallengeOutcome& outcome = outcomes.back();
    // A refusal does not end the loop: later challengers still play, but the exit status becomes a
    // failure.
    if (outcome.Refused) {
      Errors << kProgram << ": " << outcome.Refusal << '\n';
      refused = true;
    } else if (Format == "text") {
      // Flushed so that the outcome is visible before the next challenger starts playing.
      Output << ThillReport::ChallengesText({outcome}) << std::flush;
    }
  }
  // JSON is written once after the loop as a single document, and it covers refused outcomes too,
  // since they were added to the list before the refusal was tested.
  if (Format == "json") Output << ThillReport::ChallengesJson(outcomes);
  return refused ? ThillCommandLine::kFailure : ThillCommandLine::kSuccess;
}

int ThillProgram::Standings(Thill& hill) {
  const ThillSummary summary{hill.Config().Size, hill.Config().Seed, hill.ChallengeCount()};
  const std::vector<ThillStanding> rows = hill.Standings();
  // Text is the fallback branch; AddFormat has already limited the value to the three names.
  Output << (Format == "json"  ? ThillReport::StandingsJson(summary, rows)
             : Format == "csv" ? ThillReport::StandingsCsv(rows)
                               : ThillReport::StandingsText(summary, rows));
  if (!ReportFile.empty()) {
    const TtournamentResult members = hill.AsTournament();
    // The page reuses the rows printed above. With "-" as the file it follows the standings on the
    // same output stream.
    WriteHillReportPage(ReportFile, members, HillPage(hill, members, rows), Output);
  }
  return ThillCommandLine::kSuccess;
}

TreportHill ThillProgram::HillPage(Thill& hill, const TtournamentResult& members,
                                   const std::vector<ThillStanding>& rows) const {
  TreportHill page;
  // Directory and last extension are dropped: "hills/main.db" is shown as "main".
  page.Name = std::filesystem::path(HillPath).stem().string();
  page.Size = hill.Config().Size;
  // Members are told apart by their cells, whatever their names.
  std::map<std::string, int64_t> ages;
  for (const ThillStanding& row : rows) ages[row.Hash] = row.Age;
  for (const TtournamentWarrior& warrior : members.Warriors) {
    const auto age = ages.find(warrior.Hash);
    // One age is added per warrior, so Ages runs parallel to members.Warriors by index; a warrior
    // without a standing gets -1 rather than being skipped, which would shift the ages after it.
    page.Ages.push_back(age != ages.end() ? age->second : -1);
  }
  const std::vector<ThillHistoryEntry> history = hill.History();
  page.Challenges = static_cast<int64_t>(history.size());
  // The last history entry counts as the newest. An empty history leaves LastChallenge at its
  // default.
  if (!history.empty()) page.LastChallenge = history.back().At;
  // Walks backwards so the newest comes first: of 25 challenges the page lists the 25th down to
  // the 16th, and of 4 it lists all four.
  for (auto entry = history.rbegin(); entry != history.rend() && page.Recent.size() < kChallengesOnPage; ++entry) {
    // The values are matched to the struct's fields by position, so their order must follow its
    // declaration. A rank beyond the size means the challenger did not stay: on a hill of 20, rank
    // 21 sets PushedOffAtOnce and rank 20 does not.
    TreportHillChallenge challenge{entry->Challenge, entry->At, entry->Name, entry->Rank, entry->Score,
                                   entry->Rank > page.Size, {}};
    // A challenger pushed off at once is among the departures of its own
    // challenge; the column names the members it pushed off.
    bool self = challenge.PushedOffAtOnce;
    for (const std::string& name : entry->PushedOff) {
      // Drops just the first matching name, because a member pushed off may share the challenger's
      // name: {"A", "A"} for a challenger A that did not stay becomes {"A"}. If the challenger
      // stayed, `self` starts false and the list is copied whole.
      if (self && name == entry->Name) {
        self = false;
        continue;
      }
      challenge.PushedOff.push_back(name);
    }
    page.Recent.push_back(std::move(challenge));
  }
  return page;
}

int ThillProgram::History(Thill& hill) {
  const std::vector<ThillHistoryEntry> entries = hill.History();
  Output << (Format == "json" ? ThillReport::HistoryJson(entries) : ThillReport::HistoryText(entries));
  return ThillCommandLine::kSuccess;
}

int ThillProgram::Verify(Thill& hill) {
  std::vector<ThillPairing> recorded = hill.Pairings();
  // Taken before the list may be cut, so the summary can give the size of the full record.
  const size_t total = recorded.size();
  // The sign test comes first because -1 cast to size_t would be a huge number. A sample of 5 from
  // 190 pairings is drawn, while one of 190 or more replays the record whole and in its own order.
  if (Sample >= 0 && static_cast<size_t>(Sample) < recorded.size()) {
    // Seeded afresh, independently of the hill's seed, so repeated samples can cover different
    // pairings.
    std::mt19937_64 generator(DrawSeed());
    std::shuffle(recorded.begin(), recorded.end(), generator);
    recorded.resize(static_cast<size_t>(Sample));
  }
  // The loop below matches the two lists by index, so replayed[i] has to be the replay of
  // recorded[i].
  const std::vector<ThillPairing> replayed = hill.Replay(recorded, Jobs);
  int64_t differences = 0;
  for (size_t i = 0; i < recorded.size(); ++i) {
    const ThillPairing& a = recorded[i];
    const ThillPairing& b = replayed[i];
    // Sides are compared in place, first with first and second with second; the same scores with
    // the sides swapped would count as a difference.
    if (a.Rounds == b.Rounds && SameSide(a.Sides[0], b.Sides[0]) && SameSide(a.Sides[1], b.Sides[1])) continue;
    ++differences;
    Output << "differs: " << hill.Warrior(a.First).Warrior.Name << " v " << hill.Warrior(a.Second).Warrior.Name
           << ": recorded " << SideText(a.Sides[0]) << " v " << SideText(a.Sides[1]) << ", replayed "
           << SideText(b.Sides[0]) << " v " << SideText(b.Sides[1]) << '\n';
  }
  Output << "verify: " << recorded.size() << " of " << total << " recorded pairings replayed, " << differences
         << (differences == 1 ? " difference" : " differences") << '\n';
  // A difference also shows in the exit status, so a script need not read the text. With nothing
  // to replay the count stays 0 and the run succeeds.
  return differences == 0 ? ThillCommandLine::kSuccess : ThillCommandLine::kFailure;
}

}  // namespace

ThillCommandLine::ThillCommandLine(std::ostream& output, std::ostream& errors) : Output(output), Errors(errors) {}

int ThillCommandLine::Run(const std::vector<std::string>& arguments) {
  ThillProgram program(Output, Errors);
  // A status here means that the run is already over, through help, version or a refusal, and the
  // hill is not opened.
  if (const std::optional<int> end = program.Parse(arguments)) return *end;
  return RunReportingErrors(kProgram, Errors, [&program]() {
    try {
      return program.RunCommand();
    } catch (const EsqliteError& e) {
      // Rethrown inside the body so that RunReportingErrors catches it as a usage error; the line
      // then reads program, database path and SQLite's description, which names the file at fault.
      throw TUsageError{program.HillPath + ": " + DescribeSqliteError(e)};
    }
  });
}
