/*
 * Turns command-line text into checked values and failures into one-line messages with an exit
 * status. The option helpers register a check together with a callback that stores the value, so
 * parsing through ParseCommandLine fills the caller's variables. RunReportingErrors then wraps the
 * program's work, and the report writers render a page in memory before handing it to the file
 * store.
 */
#include "cli/unit_CommandLineParts_version_001.h"

#include <algorithm>
#include <new>
#include <random>
#include <sstream>
#include <thread>

#include "core/unit_Exception_version_001.h"
#include "report/unit_TtournamentHtmlReport_version_001.h"
#include "system/unit_TfileStore_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"

int32_t DefaultJobs() {
  // The lower bound matters because hardware_concurrency may return 0 when the count is unknown;
  // that 0 becomes 1.
  return static_cast<int32_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, kMaxJobs));
}

uint64_t DrawSeed() {
  std::random_device device;
  // The device gives 32 bits a draw, so the first draw fills the upper half and the second the
  // lower.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

CLI::Validator Accepting(std::function<bool(const std::string&)> accept, std::string what) {
  return CLI::Validator(
      [accept = std::move(accept), what = std::move(what)](std::string& text) {
        // CLI11 takes an empty string as acceptance and other text as the reason for refusal.
        return accept(text) ? std::string() : "'" + text + "' " + what;
      },
      "");
}

CLI::Option* AddChoice(CLI::App& app, const std::string& name, std::vector<std::string> names,
                       std::function<void(size_t)> store, const std::string& help) {
  std::string list, type;
  for (size_t i = 0; i < names.size(); ++i) {
    list += (i == 0 ? "" : ", ") + names[i];
    type += (i == 0 ? "" : "|") + names[i];
  }
  // A name that is not listed gives names.size(), which the check below refuses; CLI11 checks
  // before it calls back, so `store` gets a valid index. The list is captured by value because
  // parsing happens after this function has returned.
  const auto position = [names](const std::string& text) {
    return static_cast<size_t>(std::find(names.begin(), names.end(), text) - names.begin());
  };
  const size_t count = names.size();
  return app
      .add_option_function<std::string>(
          name, [store = std::move(store), position](const std::string& text) { store(position(text)); }, help)
      ->check(Accepting([position, count](const std::string& text) { return position(text) < count; },
                        "is not one of " + list))
      ->type_name(type);
}

CLI::Option* AddJobs(CLI::App& app, int32_t& jobs) {
  return AddNumber<int32_t>(app, "-j,--jobs", 1, kMaxJobs, [&jobs](int32_t value) { jobs = value; },
                            "simulators playing at once [the number of hardware threads]")
      ->type_name("N");
}

std::optional<int> ParseCommandLine(CLI::App& app, const std::vector<std::string>& arguments, std::ostream& output,
                                    std::ostream& errors) {
  try {
    // CLI11 consumes this vector from its back: "init a.db" must arrive as {"a.db", "init"}.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Help and version requests derive from CLI::ParseError, so their handlers must stand before
    // the general one.
    output << app.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    output << e.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& e) {
    errors << app.get_name() << ": " << e.what() << '\n';
    return 1;
  }
  return std::nullopt;
}

int RunReportingErrors(const std::string& program, std::ostream& errors, const std::function<int()>& body) {
  try {
    return body();
  } catch (const TUsageError& e) {
    errors << program << ": " << e.Message << '\n';
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is a std::exception too, so it has to be caught first to get this wording.
    errors << program << ": out of memory\n";
  } catch (const std::exception& e) {
    errors << program << ": " << e.what() << '\n';
  }
  return 1;
}

void WriteReportPage(const std::string& file, const TtournamentResult& result, std::ostream& standardOutput) {
  WriteReportPage(file, TtournamentReport::Json(result), standardOutput);
}

void WriteReportPage(const std::string& file, std::string_view document, std::ostream& standardOutput) {
  WriteReportPage(file, document, standardOutput, TreportReplays{});
}

void WriteReportPage(const std::string& file, std::string_view document, std::ostream& standardOutput,
                     const TreportReplays& replays) {
  std::ostringstream page;
  // Rendering finishes before the write, so a failed page leaves `file` untouched.
  if (!WriteTournamentHtmlReportFromText(document, page, replays))
    throw EFileError("Cannot render the report \"" + file + "\"");
  TfileStore::Write(file, page.str(), standardOutput);
}

void WriteHillReportPage(const std::string& file, const TtournamentResult& result, const TreportHill& hill,
                         std::ostream& standardOutput) {
  std::ostringstream page;
  WriteHillHtmlReport(nlohmann::json::parse(TtournamentReport::Json(result)), hill, page);
  TfileStore::Write(file, page.str(), standardOutput);
}
