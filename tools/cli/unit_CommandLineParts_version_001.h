// The pieces every companion program's command line is made of, so that
// they all read and refuse options alike: the jobs limit and default, the
// seed drawn when none is given, usage errors, whole-number and choice
// options (refused as "--option: 'TEXT' is not ..."), parsing with --help
// and --version, the one line per error, and the report page written from a
// tournament. Stateless; any thread.
#ifndef VELDERAN_TOOLS_CLI_UNIT_COMMANDLINEPARTS_VERSION_001_H_
#define VELDERAN_TOOLS_CLI_UNIT_COMMANDLINEPARTS_VERSION_001_H_

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/unit_NumberText_version_001.h"
#include "report/unit_TtournamentHtmlReport_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"

// A refusal of the command line found after parsing; printed as one line
// "PROGRAM: MESSAGE", exit status 1.
struct TUsageError {
  std::string Message;
};

// --jobs: 1 .. kMaxJobs, by default the number of hardware threads.
constexpr int32_t kMaxJobs = TtournamentRunner::kMaxSimulators;
int32_t DefaultJobs();
// A seed from the system's random device, for runs not given --seed.
uint64_t DrawSeed();

// A CLI11 check of one option's value: `accept` or the message
// "--option: 'TEXT' <what>".
CLI::Validator Accepting(std::function<bool(const std::string&)> accept, std::string what);

// A whole number from `low` to `high`, handed to `store` when given.
template <typename T>
CLI::Option* AddNumber(CLI::App& app, const std::string& name, T low, T high, std::function<void(T)> store,
                       const std::string& help) {
  return app
      .add_option_function<std::string>(
          name,
          [store = std::move(store)](const std::string& text) {
            T value{};
            if (ParseDecimal(text, value)) store(value);  // the check below accepted it
          },
          help)
      ->check(Accepting([low, high](const std::string& text) { T value{}; return ParseDecimalIn(text, low, high, value); },
                        "is not a number from " + std::to_string(low) + " to " + std::to_string(high)));
}

// One of `names` (shown as NAME|NAME|... in the help); `store` gets its
// position.
CLI::Option* AddChoice(CLI::App& app, const std::string& name, std::vector<std::string> names,
                       std::function<void(size_t)> store, const std::string& help);
template <size_t N>
CLI::Option* AddChoice(CLI::App& app, const std::string& name, const char* const (&names)[N],
                       std::function<void(size_t)> store, const std::string& help) {
  return AddChoice(app, name, std::vector<std::string>(std::begin(names), std::end(names)), std::move(store), help);
}

// -j,--jobs into `jobs`.
CLI::Option* AddJobs(CLI::App& app, int32_t& jobs);

// Parses `arguments` (without the program name) into `app`. Nothing when
// the program goes on; else its exit status, with the help or version on
// `output` (0) or the refusal as "PROGRAM: MESSAGE" on `errors` (1).
std::optional<int> ParseCommandLine(CLI::App& app, const std::vector<std::string>& arguments, std::ostream& output,
                                    std::ostream& errors);

// Runs `body` and returns its exit status; any TUsageError or exception it
// throws is printed as the one line "PROGRAM: MESSAGE" on `errors` (out of
// memory as "out of memory") and gives 1.
int RunReportingErrors(const std::string& program, std::ostream& errors, const std::function<int()>& body);

// Writes the HTML report page of `result` to `file` ("-": `standardOutput`).
// Throws EFileError.
void WriteReportPage(const std::string& file, const TtournamentResult& result, std::ostream& standardOutput);
// The same from the result's JSON document.
void WriteReportPage(const std::string& file, std::string_view document, std::ostream& standardOutput);
// The same, pointing at replays of its pairings' rounds (see TreportReplays).
void WriteReportPage(const std::string& file, std::string_view document, std::ostream& standardOutput,
                     const TreportReplays& replays);
// A hill's page of `result`, its members' round robin (see TreportHill).
void WriteHillReportPage(const std::string& file, const TtournamentResult& result, const TreportHill& hill,
                         std::ostream& standardOutput);

#endif  // VELDERAN_TOOLS_CLI_UNIT_COMMANDLINEPARTS_VERSION_001_H_
