// Fuzz target: part files of a sharded tournament, as `velderan-tournament
// merge` reads them.
//
// The input is one or more documents separated by NUL bytes (which JSON
// text cannot hold), at most kMaxParts of them; document i is read as
// "part<i>.json" (TtournamentReport::ReadJson), then all are merged. The
// whole must end in one of two ways:
//   - an EtournamentPartError whose message is one line of at most
//     kMaxMessage bytes, naming the part ("part<i>.json: ...") or, for a
//     pairing that no part holds, starting "pairing ";
//   - a tournament that holds each of its pairings once, in index order,
//     whose every form can be written (text, both CSVs, JSON, the HTML
//     page), and whose JSON reads back and merges to the same JSON; every
//     part read also writes back the JSON it was read from, once normalised.
// Anything else (another exception, a broken invariant, a sanitizer report,
// a run past libFuzzer's -timeout, an allocation past -malloc_limit_mb) is
// a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/unit_ReportAssets_version_001.h"
#include "report/unit_TtournamentHtmlReport_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"

// The page's style sheet, scripts and charting library are constant text
// that no input reaches; the fuzz build leaves them out.
std::string_view ReportChartLibrary() { return {}; }
std::string_view ReportPageStyle() { return {}; }
std::string_view ReportPageGuard() { return {}; }
std::string_view ReportPageScript() { return {}; }

namespace {

constexpr size_t kMaxParts = 8;
constexpr size_t kMaxMessage = 320;

[[noreturn]] void Fail(const std::string& what, const std::string& detail = "") {
  std::fprintf(stderr, "tournament parts: %s\n  %s\n", what.c_str(), detail.c_str());
  std::abort();
}

void Require(bool holds, const char* what, const std::string& detail = "") {
  if (!holds) Fail(what, detail);
}

// Counts what is written and keeps nothing.
class TcountingBuffer : public std::streambuf {
 public:
  size_t Count = 0;

 protected:
  int_type overflow(int_type c) override {
    ++Count;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    Count += static_cast<size_t>(n);
    return n;
  }
};

void CheckMessage(const std::string& message) {
  Require(message.find('\n') == std::string::npos && message.find('\r') == std::string::npos, "one line", message);
  Require(message.size() <= kMaxMessage, "a short message", message);
  const bool namesPart = message.rfind("part", 0) == 0 && message.find(".json: ") != std::string::npos;
  Require(namesPart || message.rfind("pairing ", 0) == 0, "a message naming the part", message);
}

void CheckMerged(const TtournamentResult& merged) {
  Require(!merged.Partial && merged.ShardCount == 0, "a whole tournament");
  Require(static_cast<int64_t>(merged.Pairings.size()) == merged.PairingCount, "every pairing");
  for (size_t i = 0; i < merged.Pairings.size(); ++i)
    Require(merged.Pairings[i].Index == static_cast<int64_t>(i), "pairings in index order");
  (void)TtournamentReport::Text(merged);
  (void)TtournamentReport::StandingsCsv(merged);
  (void)TtournamentReport::PairingsCsv(merged);
  const std::string json = TtournamentReport::Json(merged);
  TcountingBuffer counter;
  std::ostream page(&counter);
  Require(WriteTournamentHtmlReportFromText(json, page) && counter.Count > 0, "an HTML page");
  try {
    std::vector<std::pair<std::string, TtournamentResult>> again;
    again.emplace_back("merged.json", TtournamentReport::ReadJson(json, "merged.json"));
    Require(TtournamentReport::Json(TtournamentReport::Merge(again)) == json, "the merged JSON merges to itself");
  } catch (const EtournamentPartError& e) {
    Fail("the merged JSON is refused", e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> texts;
  for (size_t start = 0; texts.size() < kMaxParts;) {
    const size_t end = std::min(input.find('\0', start), input.size());
    texts.emplace_back(input.substr(start, end - start));
    if (end == input.size()) break;
    start = end + 1;
  }
  std::vector<std::pair<std::string, TtournamentResult>> parts;
  try {
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string file = "part" + std::to_string(i) + ".json";
      parts.emplace_back(file, TtournamentReport::ReadJson(texts[i], file));
      // What was read writes a document that reads back to the same.
      const std::string json = TtournamentReport::Json(parts.back().second);
      try {
        Require(TtournamentReport::Json(TtournamentReport::ReadJson(json, file)) == json, "a part reads back");
      } catch (const EtournamentPartError& e) {
        Fail("a part's own JSON is refused", e.what());
      }
    }
    const TtournamentResult merged = TtournamentReport::Merge(parts);
    CheckMerged(merged);
  } catch (const EtournamentPartError& e) {
    CheckMessage(e.what());
  }
  return 0;
}
