#include "cli/unit_ThillCommandLine_version_001.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <random>
#include <sstream>
#include <thread>

#include "config/unit_TsimulatorSettingsLimits_version_001.h"
#include "core/unit_Exception_version_001.h"
#include "core/unit_Utf8Text_version_001.h"
#include "hill/unit_ThillReport_version_001.h"
#include "hill/unit_Thill_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "options/unit_TbattleSettingsOptions_version_001.h"
#include "report/unit_TtournamentHtmlReport_version_001.h"
#include "system/unit_TFileAccess_version_001.h"
#include "tournament/unit_TtournamentOutputFile_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"
#include "velderan_version.h"

namespace {

constexpr const char* kProgram = "velderan-hill";
constexpr int32_t kMaxJobs = 1024;
constexpr int32_t kMaxSize = 100000;

constexpr const char* kDescription =
    "Keeps a king of the hill in an SQLite database. A challenger plays every member\n"
    "(a duel of --max-rounds rounds); results the hill already holds are recalled, not\n"
    "replayed. The hill is ranked by score (points x 100 / rounds), members past its\n"
    "size are pushed off (kept as retired, with their results), survivors grow a year\n"
    "older. Each pairing's placements come from the hill's seed and the two warriors'\n"
    "hashes, so verify can replay any recorded result.";

struct TUsageError {
  std::string Message;
};

template <typename T>
T ParseNumber(const std::string& option, const std::string& text, T low, T high) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < low || value > high)
    throw CLI::ValidationError(option + ": '" + text + "' is not a number from " + std::to_string(low) + " to " +
                               std::to_string(high));
  return value;
}

uint64_t DrawSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// The text after ";author" on the first comment line that has one, as
// UTF-8 text.
std::string AuthorOf(const std::string& file) {
  std::vector<std::string> lines = ReadTextFileLines(file);
  if (!lines.empty()) lines.front() = std::string(WithoutByteOrderMark(lines.front()));
  for (const std::string& line : lines) {
    if (line.size() < 7 || line[0] != ';') continue;
    std::string keyword = line.substr(1, 6);
    for (char& c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (keyword != "author" || (line.size() > 7 && line[7] != ' ' && line[7] != '\t')) continue;
    const size_t first = line.find_first_not_of(" \t", 7);
    if (first == std::string::npos) return {};
    return ValidUtf8(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
  }
  return {};
}

std::string SideText(const TpairingSide& side) {
  return std::to_string(side.Points) + " points " + std::to_string(side.Wins) + "/" + std::to_string(side.Losses) +
         "/" + std::to_string(side.Ties) + " detailed " + std::to_string(side.DetailedScore);
}

bool SameSide(const TpairingSide& a, const TpairingSide& b) {
  return a.Points == b.Points && a.Wins == b.Wins && a.Losses == b.Losses && a.Ties == b.Ties &&
         a.DetailedScore == b.DetailedScore && a.Counters == b.Counters;
}

}  // namespace

ThillCommandLine::ThillCommandLine(std::ostream& output, std::ostream& errors) : Output(output), Errors(errors) {}

int ThillCommandLine::Run(const std::vector<std::string>& arguments) {
  CLI::App app(kDescription, kProgram);
  app.set_version_flag("--version", std::string(kProgram) + " " + VELDERAN_VERSION, "print the version and exit");
  app.require_subcommand(1);

  std::string hillPath;
  std::string format = "text";
  auto formatOption = [&format](CLI::App* command, std::vector<std::string> accepted) {
    std::string names;
    for (const std::string& name : accepted) names += (names.empty() ? "" : "|") + name;
    command
        ->add_option_function<std::string>(
            "--format",
            [&format, accepted, names](const std::string& text) {
              if (std::find(accepted.begin(), accepted.end(), text) == accepted.end())
                throw CLI::ValidationError("--format: '" + text + "' is not one of " + names);
              format = text;
            },
            "form of the output [text]")
        ->type_name(names);
  };
  int32_t jobs = static_cast<int32_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, kMaxJobs));
  auto jobsOption = [&jobs](CLI::App* command) {
    command
        ->add_option_function<std::string>(
            "-j,--jobs", [&jobs](const std::string& text) { jobs = ParseNumber<int32_t>("--jobs", text, 1, kMaxJobs); },
            "simulators playing at once [the number of hardware threads]")
        ->type_name("N");
  };

  CLI::App* init = app.add_subcommand("init", "create a new, empty hill (never over an existing file)");
  init->add_option("hill", hillPath, "the hill's database file")->type_name("HILL.db")->required();
  TsimulatorSettings settings;
  bool cPrecedence = false;
  int32_t size = 20;
  uint64_t seed = 0;
  bool seedGiven = false;
  init->add_option_function<std::string>(
          "--size", [&](const std::string& text) { size = ParseNumber<int32_t>("--size", text, 1, kMaxSize); },
          "warriors the hill keeps [20]")
      ->type_name("N");
  init->add_option_function<std::string>(
          "--seed",
          [&](const std::string& text) {
            seed = ParseNumber<uint64_t>("--seed", text, 0, UINT64_MAX);
            seedGiven = true;
          },
          "the hill's placement seed [drawn, and printed]")
      ->type_name("S");
  TbattleSettingsOptions::AddTo(*init, settings);
  TbattleSettingsOptions::AddAssemblerTo(*init, cPrecedence);

  CLI::App* challenge = app.add_subcommand("challenge", "play each WARRIOR against the hill, in turn");
  challenge->add_option("hill", hillPath, "the hill's database file")->type_name("HILL.db")->required();
  std::vector<std::string> warriorFiles;
  challenge->add_option("warriors", warriorFiles, "challengers: .red sources, load files or directories")
      ->type_name("WARRIOR...")
      ->required();
  formatOption(challenge, {"text", "json"});
  jobsOption(challenge);

  CLI::App* standings = app.add_subcommand("standings", "print the hill's standings");
  standings->add_option("hill", hillPath, "the hill's database file")->type_name("HILL.db")->required();
  formatOption(standings, {"text", "csv", "json"});
  std::string reportFile;
  standings
      ->add_option("--report", reportFile,
                   "also write the tournament report page of the members' recorded pairings to FILE")
      ->type_name("FILE.html");

  CLI::App* history = app.add_subcommand("history", "print every challenge: when, who, rank reached, who left");
  history->add_option("hill", hillPath, "the hill's database file")->type_name("HILL.db")->required();
  formatOption(history, {"text", "json"});

  CLI::App* verify = app.add_subcommand("verify", "replay recorded pairings and compare them with the record");
  verify->add_option("hill", hillPath, "the hill's database file")->type_name("HILL.db")->required();
  int64_t sample = -1;
  verify
      ->add_option_function<std::string>(
          "--sample", [&](const std::string& text) { sample = ParseNumber<int64_t>("--sample", text, 0, INT64_MAX); },
          "replay N pairings drawn at random [all]")
      ->type_name("N");
  jobsOption(verify);

  try {
    static const std::vector<std::string> kCommands = {"init", "challenge", "standings", "history", "verify"};
    if (!arguments.empty() && !arguments.front().empty() && arguments.front()[0] != '-' &&
        std::find(kCommands.begin(), kCommands.end(), arguments.front()) == kCommands.end())
      throw CLI::ValidationError("'" + arguments.front() +
                                 "' is not a command: init, challenge, standings, history or verify");
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    Output << app.help();
    return kSuccess;
  } catch (const CLI::CallForVersion& e) {
    Output << e.what() << '\n';
    return kSuccess;
  } catch (const CLI::ParseError& e) {
    Errors << kProgram << ": " << e.what() << '\n';
    return kFailure;
  }

  try {
    if (init->parsed()) {
      if (settings.BattleType != 0) throw TUsageError{"a hill plays duels: --battle-type multi does not apply"};
      if (const std::string refusal = TbattleSettingsDescription::Check(settings); !refusal.empty())
        throw TUsageError{refusal};
      if (2 * WarriorMemoryEstimate(settings) > kWarriorMemoryBudget)
        throw TUsageError{"a duel would pass the memory limit of " + std::to_string(kWarriorMemoryBudget >> 20) +
                          " MiB; lower --max-processes"};
      ThillConfig config;
      config.Size = size;
      config.Seed = seedGiven ? seed : DrawSeed();
      config.CPrecedence = cPrecedence;
      config.Settings = TbattleSettingsDescription::Describe(settings);
      Thill::Create(hillPath, config);
      Output << hillPath << ": a new hill of size " << size << ", seed " << config.Seed << '\n';
      return kSuccess;
    }

    Thill hill(hillPath);
    if (challenge->parsed()) {
      std::vector<std::string> errors, warnings;
      const std::vector<std::string> files = TtournamentWarriorLoader::ExpandInputs(warriorFiles, errors);
      std::vector<std::pair<TtournamentWarrior, std::string>> challengers;
      for (const std::string& file : files) {
        TtournamentWarrior warrior;
        if (TtournamentWarriorLoader::Load(file, hill.Settings(), 2, warrior, errors, warnings,
                                           hill.Config().CPrecedence))
          challengers.emplace_back(std::move(warrior), AuthorOf(file));
      }
      for (const std::string& warning : warnings) Errors << warning << '\n';
      if (!errors.empty()) {
        for (const std::string& error : errors) Errors << kProgram << ": " << error << '\n';
        return kFailure;
      }
      std::vector<TchallengeOutcome> outcomes;
      bool refused = false;
      for (const auto& [warrior, author] : challengers) {
        outcomes.push_back(hill.Challenge(warrior, author, jobs));
        const TchallengeOutcome& outcome = outcomes.back();
        if (outcome.Refused) {
          Errors << kProgram << ": " << outcome.Refusal << '\n';
          refused = true;
        } else if (format == "text") {
          Output << ThillReport::ChallengesText({outcome}) << std::flush;
        }
      }
      if (format == "json") Output << ThillReport::ChallengesJson(outcomes);
      return refused ? kFailure : kSuccess;
    }
    if (standings->parsed()) {
      const ThillSummary summary{hill.Config().Size, hill.Config().Seed, hill.ChallengeCount()};
      const std::vector<ThillStanding> rows = hill.Standings();
      Output << (format == "json"  ? ThillReport::StandingsJson(summary, rows)
                 : format == "csv" ? ThillReport::StandingsCsv(rows)
                                   : ThillReport::StandingsText(summary, rows));
      if (!reportFile.empty()) {
        std::ostringstream page;
        if (!WriteTournamentHtmlReportFromText(TtournamentReport::Json(hill.AsTournament()), page))
          throw EFileError("Cannot render the report \"" + reportFile + "\"");
        TtournamentOutputFile::Write(reportFile, page.str());
      }
      return kSuccess;
    }
    if (history->parsed()) {
      const std::vector<ThillHistoryEntry> entries = hill.History();
      Output << (format == "json" ? ThillReport::HistoryJson(entries) : ThillReport::HistoryText(entries));
      return kSuccess;
    }
    // verify
    std::vector<ThillPairing> recorded = hill.Pairings();
    const size_t total = recorded.size();
    if (sample >= 0 && static_cast<size_t>(sample) < recorded.size()) {
      std::mt19937_64 generator(DrawSeed());
      std::shuffle(recorded.begin(), recorded.end(), generator);
      recorded.resize(static_cast<size_t>(sample));
    }
    const std::vector<ThillPairing> replayed = hill.Replay(recorded, jobs);
    int64_t differences = 0;
    for (size_t i = 0; i < recorded.size(); ++i) {
      const ThillPairing& a = recorded[i];
      const ThillPairing& b = replayed[i];
      if (a.Rounds == b.Rounds && SameSide(a.Sides[0], b.Sides[0]) && SameSide(a.Sides[1], b.Sides[1])) continue;
      ++differences;
      Output << "differs: " << hill.Warrior(a.First).Warrior.Name << " v " << hill.Warrior(a.Second).Warrior.Name
             << ": recorded " << SideText(a.Sides[0]) << " v " << SideText(a.Sides[1]) << ", replayed "
             << SideText(b.Sides[0]) << " v " << SideText(b.Sides[1]) << '\n';
    }
    Output << "verify: " << recorded.size() << " of " << total << " recorded pairings replayed, " << differences
           << (differences == 1 ? " difference" : " differences") << '\n';
    return differences == 0 ? kSuccess : kFailure;
  } catch (const TUsageError& e) {
    Errors << kProgram << ": " << e.Message << '\n';
  } catch (const EhillError& e) {
    Errors << kProgram << ": " << e.what() << '\n';
  } catch (const EsqliteError& e) {
    Errors << kProgram << ": " << hillPath << ": database error: " << e.what() << '\n';
  } catch (const Exception& e) {
    Errors << kProgram << ": " << e.what() << '\n';
  } catch (const std::bad_alloc&) {
    Errors << kProgram << ": out of memory\n";
  } catch (const std::exception& e) {
    Errors << kProgram << ": " << e.what() << '\n';
  }
  return kFailure;
}
