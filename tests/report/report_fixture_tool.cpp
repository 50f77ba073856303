// Renders tournament reports for the browser test and for looking at pages
// by hand:
//   report_fixture_tool render IN.json OUT.html
//   report_fixture_tool synthetic OUT.json|OUT.html [--warriors N] [--maps top|all|none]
//                                  [--core-size N] [--hostile]
// A synthetic document (TsyntheticTournament) is written as JSON, or rendered
// when OUT ends in .html. Exit status 0 when the file was written, 1 otherwise.
#include <fstream>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "TsyntheticTournament.h"
#include "report/unit_TtournamentHtmlReport_version_001.h"

namespace {

bool WriteOutput(const nlohmann::json& document, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".html") == 0) {
    WriteTournamentHtmlReport(document, out);
  } else {
    out << document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }
  out.close();
  if (!out) std::cerr << "report_fixture_tool: cannot write " << path << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Renders tournament reports from fixtures.");
  app.require_subcommand(1);
  std::string input, output;
  CLI::App* render = app.add_subcommand("render", "Render a tournament document as a report.");
  render->add_option("input", input, "Tournament JSON")->required();
  render->add_option("output", output, "Report HTML")->required();
  TsyntheticOptions options;
  bool hostile = false;
  CLI::App* synthetic = app.add_subcommand("synthetic", "Write a made-up tournament (JSON, or HTML when OUT ends in .html).");
  synthetic->add_option("output", output, "Output file")->required();
  synthetic->add_option("--warriors", options.Warriors, "Warriors")->check(CLI::Range(2, 500));
  synthetic->add_option("--maps", options.Maps, "Pairings with a map")->check(CLI::IsMember({"top", "all", "none"}));
  synthetic->add_option("--core-size", options.CoreSize, "Core size")->check(CLI::Range(16, 65536));
  synthetic->add_option("--rounds", options.Rounds, "Rounds per pairing")->check(CLI::Range(1, 100000));
  synthetic->add_flag("--hostile", hostile, "Give the first warriors names that try to break the page");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : 1;
  }
  if (render->parsed()) {
    std::ifstream in(input, std::ios::binary);
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (!in || document.is_discarded()) {
      std::cerr << "report_fixture_tool: " << input << " is not a readable JSON file\n";
      return 1;
    }
    return WriteOutput(document, output) ? 0 : 1;
  }
  if (hostile) options.Names = HostileNames();
  return WriteOutput(SyntheticTournament(options), output) ? 0 : 1;
}
