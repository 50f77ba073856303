#include "tournament/unit_TtournamentPartParser_version_001.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Tjson = nlohmann::json;

// Members the reader does not look at are gone wherever they are; what it
// looks at stays as written, a member given twice at its last value.
TEST(TournamentPartParser, KeepsOnlyWhatTheReaderLooksAt) {
  const TtournamentPartText parsed = TtournamentPartParser::Parse(R"({
    "format": 1, "note": {"deep": [1, 2, {"x": "y"}]}, "kind": "benchmark", "kind": "round-robin",
    "settings": {"core_size": 80, "future": 3},
    "warriors": [{"name": "A", "extra": [1], "hash": "h"}, 7, [{"name": "in an array"}]],
    "shard": {"index": 0, "count": 1, "why": "because"},
    "rounds": {"a": 1},
    "standings": [{"rank": 1}],
    "core_maps": [{"pairing": 0, "colour": "red", "sides": [{"owned": "AA", "shade": "dark"}]}],
    "pairing_count": {"kept": false}
  })");
  const Tjson expected = Tjson::parse(R"({
    "format": 1, "kind": "round-robin", "settings": {"core_size": 80},
    "warriors": [{"name": "A", "hash": "h"}, 7, [{}]],
    "shard": {"index": 0, "count": 1},
    "core_maps": [{"pairing": 0, "sides": [{"owned": "AA"}]}],
    "pairing_count": {}
  })");
  EXPECT_EQ(parsed.Document, expected) << parsed.Document.dump();
  EXPECT_FALSE(parsed.PairingsKeptAside);
}

// The pairings leave the document as compact text, in order, without the
// members the reader does not look at; after the first entry the reader
// must refuse, the rest are not kept; "pairings" given again starts over.
TEST(TournamentPartParser, KeepsThePairingsAsideUpToTheFirstRefused) {
  const auto aside = [](const std::string& pairings) {
    const TtournamentPartText parsed = TtournamentPartParser::Parse(R"({"pairings": [)" + pairings + "]}");
    EXPECT_EQ(parsed.Document, Tjson::parse(R"({"pairings": []})"));
    EXPECT_TRUE(parsed.PairingsKeptAside);
    return parsed.Pairings;
  };
  using Tlist = std::vector<std::string>;
  EXPECT_EQ(aside(R"({"index": 0, "why": 1, "sides": [{"wins": 1, "mood": "glad"}]}, {"index": 1})"),
            (Tlist{R"({"index":0,"sides":[{"wins":1}]})", R"({"index":1})"}));
  EXPECT_EQ(aside(R"({"index": 4}, {"index": 2}, {"index": 4}, {"index": 5}, {"index": 4})"),
            (Tlist{R"({"index":4})", R"({"index":2})", R"({"index":4})"}));
  EXPECT_EQ(aside(R"({"index": 1}, [1, 2], {"index": 2})"), (Tlist{R"({"index":1})", "[1,2]"}));
  EXPECT_EQ(aside(R"("text", {"index": 2})"), (Tlist{R"("text")"}));
  EXPECT_EQ(aside(R"({"rounds": 1}, {"index": 2})"), (Tlist{R"({"rounds":1})"}));
  EXPECT_EQ(aside(R"({"index": -1}, {"index": 2})"), (Tlist{R"({"index":-1})"}));
  EXPECT_EQ(aside(R"({"index": 1.5}, {"index": 2})"), (Tlist{R"({"index":1.5})"}));

  const TtournamentPartText twice =
      TtournamentPartParser::Parse(R"({"pairings": [{"index": 0}, {"index": 0}], "pairings": [{"index": 3}]})");
  EXPECT_EQ(twice.Pairings, Tlist{R"({"index":3})"});
  const TtournamentPartText notAnArray = TtournamentPartParser::Parse(R"({"pairings": {"index": 3}})");
  EXPECT_FALSE(notAnArray.PairingsKeptAside);
  EXPECT_EQ(notAnArray.Document, Tjson::parse(R"({"pairings": {}})"));
}

// Text that is not JSON fails with the library's own exception and message.
TEST(TournamentPartParser, ParseErrorsAreTheLibrarys) {
  for (const std::string text : {"", "{", R"({"a": tru})", "[1, 2] 3", "{\"a\": \"\xff\"}", R"({"pairings": [{"index": )"}) {
    SCOPED_TRACE(text);
    std::string expected;
    try {
      const Tjson parsed = Tjson::parse(text);
    } catch (const Tjson::parse_error& e) {
      expected = e.what();
    }
    ASSERT_FALSE(expected.empty());
    try {
      (void)TtournamentPartParser::Parse(text);
      ADD_FAILURE() << "parsed";
    } catch (const Tjson::parse_error& e) {
      EXPECT_EQ(e.what(), expected);
    }
  }
}

}  // namespace
