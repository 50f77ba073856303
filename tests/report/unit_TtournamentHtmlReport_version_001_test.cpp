/*
 * Renders tournament documents to HTML and checks the page by counting exact pieces of markup and
 * by parsing its JSON blocks back. The documents come from fixture files, or from a synthetic
 * tournament where hostile names or sheer size matter. Several tests change a document or render
 * it in two ways, to show that an optional part appears with its data and is gone without it. The
 * expected strings repeat the page's markup character for character, so a change of attributes or
 * their order in the report has to be made here too.
 */
#include "report/unit_TtournamentHtmlReport_version_001.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TsyntheticTournament.h"
#include "report/unit_HtmlHelpers_version_001.h"
#include "report/unit_ReportAssets_version_001.h"
#include "report_fixtures.h"

namespace {

using nlohmann::json;

// HTML reads tag names in either case, so searches for forbidden tags run on lowered text. The
// lambda takes unsigned char because std::tolower is undefined for negative values, which bytes of
// UTF-8 text become where char is signed.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Goes on one character after each match, so overlapping matches count as well: "aa" is found
// twice in "aaa".
size_t Count(std::string_view text, std::string_view needle) {
  size_t count = 0;
  for (size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// The text of the JSON block with this id, parsed.
json ScriptBlock(const std::string& page, const std::string& id) {
  const std::string open = "<script type=\"application/json\" id=\"" + id + "\">";
  const size_t start = page.find(open);
  // A missing block gives a JSON null, which fails the comparisons and is_object checks of the
  // callers instead of throwing.
  if (start == std::string::npos) return json();
  // Ends the block at the first "</script>", as a browser does. A name that put one into the data
  // unescaped would cut the JSON short here, and the parse would give a discarded value.
  const size_t end = page.find("</script>", start);
  return json::parse(page.substr(start + open.size(), end - start - open.size()), nullptr, false);
}

// Works on a round robin of three warriors with three pairings, of which 0 and 2 have core maps.
// Pairing 1 has none and shows what the page does without one.
TEST(TournamentHtmlReport, EverySectionWarriorAndMapPairingAppears) {
  const json document = LoadReportFixture("round_robin_3.json");
  const std::string page = RenderReport(document);
  for (const char* id : {"standings", "pairings", "profiles", "core-maps", "report-problems"}) {
    EXPECT_EQ(Count(page, std::string("id=\"") + id + "\""), 1u) << id;
  }
  // Standings rows and profile cards, one per warrior.
  for (const auto& [warrior, name] : {std::pair{0, "Imp"}, std::pair{1, "Dwarf"}, std::pair{2, "Paper"}}) {
    const std::string w = std::to_string(warrior);
    EXPECT_EQ(Count(page, "href=\"#profile-" + w + "\">" + name + "</a>"), 1u) << name;
    EXPECT_EQ(Count(page, "id=\"profile-" + w + "\""), 1u) << name;
  }
  EXPECT_NE(page.find("185.00"), std::string::npos);
  // The maps of pairings 0 and 2, with both warriors and four layers each.
  EXPECT_EQ(Count(page, "data-pairing=\"0\""), 1u);
  EXPECT_EQ(Count(page, "data-pairing=\"1\""), 0u);
  EXPECT_EQ(Count(page, "data-pairing=\"2\""), 1u);
  EXPECT_NE(page.find("<h3>Imp <span class=\"vs\">vs</span> Dwarf</h3>"), std::string::npos);
  EXPECT_NE(page.find("<h3>Dwarf <span class=\"vs\">vs</span> Paper</h3>"), std::string::npos);
  for (const char* layer : {"executed", "bombed", "stunned", "spawned"}) {
    // Two maps with two warriors each make four elements a layer. The aria-label in the search
    // keeps other uses of data-layer in the page out of the count.
    EXPECT_EQ(Count(page, std::string("data-layer=\"") + layer + "\" aria-label="), 4u) << layer;
  }
  // The matrix: the row's points in the cell, the pairing on hover, a link
  // to the pairing's map where it has one.
  EXPECT_NE(page.find("title=\"Dwarf vs Paper: 25 to 4 points (86.2%), 8 won, 1 lost, 1 tied in 10 rounds; "
                      "pairing 2\"><a class=\"to-map\" href=\"#core-map-1\">25</a></td>"),
            std::string::npos);
  // The same pairing seen from the other side: the points change places, and the shares are 25 /
  // 29 = 86.2% and 4 / 29 = 13.8%. The link counts maps and not pairings, so pairing 2 leads to
  // core-map-1.
  EXPECT_NE(page.find("title=\"Paper vs Dwarf: 4 to 25 points (13.8%), 1 won, 8 lost, 1 tied in 10 rounds; "
                      "pairing 2\"><a class=\"to-map\" href=\"#core-map-1\">4</a></td>"),
            std::string::npos);
  // Without a core map the cell holds the bare points, 21 of 24 or 87.5%, and no link.
  EXPECT_NE(page.find("title=\"Paper vs Imp: 21 to 3 points (87.5%), 7 won, 0 lost, 3 tied in 10 rounds; "
                      "pairing 1\">21</td>"),
            std::string::npos);
  EXPECT_EQ(Count(page, "<nav class=\"map-index\"><a href=\"#core-map-0\">Imp <span class=\"vs\">vs</span> Dwarf</a>"
                        "<a href=\"#core-map-1\">Dwarf <span class=\"vs\">vs</span> Paper</a></nav>"),
            1u);
  // The data blocks: the document itself, and what the report made of it.
  EXPECT_EQ(ScriptBlock(page, "tournament-data"), document);
  // Checked to be an object before it is indexed, since a missing or broken block would give some
  // other kind of value.
  const json view = ScriptBlock(page, "report-view");
  ASSERT_TRUE(view.is_object());
  EXPECT_EQ(view["maps"].size(), 2u);
  EXPECT_EQ(view["profiles"].size(), 3u);
  EXPECT_EQ(view["counters"][0]["label"], "cells owned");
}

// A tournament played for the scores alone has standings and pairings but
// no counters: no profiles, no core maps, and no links to them.
TEST(TournamentHtmlReport, ScoresOnlyTournamentLeavesOutProfilesAndMaps) {
  json document = LoadReportFixture("round_robin_3.json");
  document.erase("counter_names");
  document.erase("core_maps");
  document["statistics"] = "none";
  // The counters sit with each side of each pairing, so removing the names and the maps above is
  // not enough to make a document of scores alone.
  for (json& pairing : document["pairings"])
    for (json& side : pairing["sides"]) {
      side.erase("counters");
      side.erase("detailed_score");
    }
  const std::string page = RenderReport(document);
  for (const char* id : {"standings", "pairings"}) EXPECT_EQ(Count(page, std::string("id=\"") + id + "\""), 1u) << id;
  // (The page's script names data-layer in a selector; a layer element
  // carries a layer's name.)
  for (const char* absent : {"id=\"profiles\"", "id=\"core-maps\"", "#profile-", "#core-map", "data-layer=\"executed\""})
    EXPECT_EQ(Count(page, absent), 0u) << absent;
  // With no profile card to lead to, the standings show the name as plain text and not as a link.
  EXPECT_EQ(Count(page, "<span class=\"name\">Dwarf</span>"), 1u);
}

// The page has to work as a single file, so it may not load scripts, styles or images from
// elsewhere, and the four assets must be in it word for word.
TEST(TournamentHtmlReport, PageCarriesEverythingItNeeds) {
  const std::string page = RenderReport(LoadReportFixture("round_robin_3.json"));
  const std::string lower = Lower(page);
  // rfind with position 0 can match only at the start, so this asks whether the page begins with
  // the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(Count(lower, "<script src"), 0u);
  EXPECT_EQ(Count(lower, "<link"), 0u);
  EXPECT_EQ(Count(lower, "<img"), 0u);
  EXPECT_NE(page.find("Content-Security-Policy\" content=\"default-src 'none'"), std::string::npos);
  EXPECT_NE(page.find(ReportChartLibrary()), std::string::npos);
  EXPECT_NE(page.find(ReportPageScript()), std::string::npos);
  EXPECT_NE(page.find(ReportPageGuard()), std::string::npos);
  EXPECT_NE(page.find(ReportPageStyle()), std::string::npos);
}

TEST(TournamentHtmlReport, EmbeddedAssetsCannotEndTheirElements) {
  EXPECT_EQ(ReportChartLibrary().rfind("/*!\n * Chart.js v4.6.3\n", 0), 0u) << kReportChartLibraryName;
  // The assets go into the page unescaped. An HTML parser ends a script at the first "</script",
  // even inside a JavaScript string, and "<!--" can change where it finds that end, so no asset
  // may contain either.
  for (const std::string_view asset : {ReportChartLibrary(), ReportPageScript(), ReportPageGuard(), ReportPageStyle()}) {
    const std::string lower = Lower(asset);
    // An asset that came out empty would pass the searches below.
    EXPECT_GT(asset.size(), 100u);
    EXPECT_EQ(Count(lower, "</script"), 0u);
    EXPECT_EQ(Count(lower, "<!--"), 0u);
    EXPECT_EQ(Count(lower, "</style"), 0u);
    // Text that SanitizeUtf8 leaves as it is has no bad bytes, so the assets cannot spoil the
    // page's encoding.
    EXPECT_EQ(SanitizeUtf8(asset), asset);
  }
}

TEST(TournamentHtmlReport, HostileNamesStayText) {
  TsyntheticOptions options;
  options.Warriors = 6;
  options.CoreSize = 400;
  options.Maps = "all";
  // The loop at the end looks up a warrior for each hostile name, so the tournament needs at least
  // as many warriors as there are names.
  options.Names = HostileNames();
  const json document = SyntheticTournament(options);
  const std::string page = RenderReport(document);
  const std::string lower = Lower(page);
  // Only the page's own five scripts open and close, and no markup of a name
  // survives: no image, no comment.
  EXPECT_EQ(Count(lower, "<script"), 5u);
  // As many ends as starts: a name that closed a script early or opened one would upset one of the
  // two counts.
  EXPECT_EQ(Count(lower, "</script"), 5u);
  EXPECT_EQ(Count(lower, "<img"), 0u);
  EXPECT_EQ(Count(lower, "<!--"), 0u);
  EXPECT_EQ(Count(lower, "<style"), 1u);
  EXPECT_EQ(SanitizeUtf8(page), page) << "the page is not clean UTF-8";
  for (const std::string& name : HostileNames()) {
    // Searches for the name in the form the page should show, since the raw form may hold markup
    // or bad bytes.
    const std::string escaped = EscapeHtml(name);
    // Standings link, matrix row and column, profile card, map headings and legends.
    EXPECT_GE(Count(page, escaped), 5u) << escaped;
  }
  // Names come back out of the data blocks as they went in, with bad bytes replaced.
  const json data = ScriptBlock(page, "tournament-data");
  const json view = ScriptBlock(page, "report-view");
  ASSERT_TRUE(data.is_object() && view.is_object());
  std::vector<std::string> expected = HostileNames();
  // Each of the three bad bytes becomes one U+FFFD. C3 counts as bad because it opens a two-byte
  // character and a space follows it. The control character 01 is valid UTF-8 and stays.
  expected[3] = "Broken \xEF\xBF\xBD\xEF\xBF\xBD UTF-8 \xEF\xBF\xBD and \x01 control";
  // Guards the index: if the list of names were reordered, the replacement above would hit the
  // wrong one.
  ASSERT_EQ(HostileNames()[3], "Broken \xff\xfe UTF-8 \xc3 and \x01 control");
  for (size_t w = 0; w < expected.size(); ++w) {
    EXPECT_EQ(data["warriors"][w]["name"], expected[w]);
    EXPECT_EQ(view["names"][w], expected[w]);
  }
}

TEST(TournamentHtmlReport, MultiTournamentSaysItIsOnePairing) {
  const std::string page = RenderReport(LoadReportFixture("multi_3.json"));
  EXPECT_NE(page.find("This multi tournament is one pairing: all 3 warriors fought together"), std::string::npos);
  // A matrix compares warriors two by two, which one battle of all three does not give.
  EXPECT_EQ(Count(page, "class=\"matrix\""), 0u);
  EXPECT_NE(page.find("<h3>Alpha <span class=\"vs\">vs</span> Beta <span class=\"vs\">vs</span> Gamma</h3>"),
            std::string::npos);
  // The pairing's own table takes its place, with a column for each of the three warriors.
  EXPECT_EQ(Count(page, "<th scope=\"col\" data-side="), 3u);
  EXPECT_NE(page.find("count survivals"), std::string::npos);
}

// Pointed at replays, the page says for every pairing the command that plays
// its rounds again, and links the pages of the mapped pairings that have
// one; without, it names none.
TEST(TournamentHtmlReport, PairingsNameTheirReplayCommandAndLinkTheirPages) {
  const json document = LoadReportFixture("round_robin_3.json");
  TreportReplays replays;
  replays.Command = "velderan-tournament replay --from 'my report.html'";
  // Pairing 1 is given a page although it has no core map. The links sit on the map cards, so its
  // page must not be linked. The list is also out of pairing order, so pages have to be found by
  // their number.
  replays.Pages = {{2, "pages/pairing-2.html"}, {1, "pages/pairing-1.html"}};
  std::ostringstream out;
  WriteTournamentHtmlReport(document, out, replays);
  const std::string page = out.str();
  // The command is shown in HTML text and in title attributes, so its quotes must arrive escaped.
  const std::string command = "velderan-tournament replay --from &#39;my report.html&#39;";
  EXPECT_EQ(Count(page, "<code>" + command + " --pairing K --round R</code>"), 1u);
  for (int pairing = 0; pairing < 3; ++pairing) {
    // Each pairing's matrix cells (one each way) and each mapped pairing's card.
    const std::string each = "; watch a round: " + command + " --pairing " + std::to_string(pairing) + " --round R";
    // The count is two for pairing 1 as well: the hover text names the command whether or not
    // there is a map.
    EXPECT_EQ(Count(page, each), 2u) << pairing;
  }
  EXPECT_EQ(Count(page, "class=\"replay\""), 1u) << "pairing 1 has no core map";
  EXPECT_NE(page.find("<a class=\"replay\" href=\"pages/pairing-2.html\">"), std::string::npos);
  // One for each map card, here pairings 0 and 2. Pairing 0 has no page of its own and still gets
  // the command.
  EXPECT_EQ(Count(page, "Replay it: <code>" + command + " --pairing "), 2u);

  // The same document without replays, which shows that the command comes from the options and not
  // from the document.
  const std::string plain = RenderReport(document);
  EXPECT_EQ(plain.find("velderan-tournament replay"), std::string::npos);
  EXPECT_EQ(plain.find("class=\"replay\""), std::string::npos);
}

// Entrants are the rows and opponents the columns, so the matrix is two by two and not four by
// four as it would be for a round robin of the same warriors.
TEST(TournamentHtmlReport, BenchmarkMatrixShowsEntrantsAgainstOpponents) {
  const std::string page = RenderReport(LoadReportFixture("benchmark_2x2.json"));
  EXPECT_NE(page.find("class=\"partial\""), std::string::npos);
  EXPECT_NE(page.find("<th scope=\"col\" title=\"Old Hill A\">"), std::string::npos);
  EXPECT_NE(page.find("<th scope=\"col\" title=\"Old Hill B\">"), std::string::npos);
  EXPECT_EQ(Count(page, "<th scope=\"col\""), 2u);
  EXPECT_EQ(Count(page, "<th scope=\"row\">"), 2u);
  // A pairing that is not in the document must be marked as such, which differs from one that was
  // played and ended 0 to 0.
  EXPECT_EQ(Count(page, "title=\"not played\""), 1u);  // New Two vs Old Hill B
  // A pairing where nobody scored is an even share.
  EXPECT_NE(page.find("data-share=\"0.5000\" title=\"New One vs Old Hill B: 0 to 0 points"), std::string::npos);
  EXPECT_NE(page.find("holds no core map"), std::string::npos);
}

TEST(TournamentHtmlReport, BenchmarkOpponentsHaveATableOfTheirOwn) {
  json document = LoadReportFixture("benchmark_2x2.json");
  const std::string without = RenderReport(document);
  EXPECT_EQ(without.find("Opponents against the entrants"), std::string::npos);
  // The better opponent has the higher warrior number, so a table ordered by warrior instead of
  // rank would fail below. The scores fit the points: 100 * 6 / 4 = 150 and 100 * 3 / 8 = 37.5.
  document["opponent_results"] = json::array(
      {{{"rank", 1}, {"warrior", 3}, {"name", "Old Hill B"}, {"points", 6}, {"wins", 2}, {"losses", 0}, {"ties", 0},
        {"rounds", 4}, {"hill_score", 150.0}, {"detailed_score", 0}},
       {{"rank", 2}, {"warrior", 2}, {"name", "Old Hill A"}, {"points", 3}, {"wins", 1}, {"losses", 3}, {"ties", 0},
        {"rounds", 8}, {"hill_score", 37.5}, {"detailed_score", 5}}});
  const std::string page = RenderReport(document);
  const size_t table = page.find("<h3 id=\"opponent-results\">Opponents against the entrants</h3>");
  ASSERT_NE(table, std::string::npos);
  EXPECT_NE(page.find("ranks its entrants alone"), std::string::npos);
  // Entrants and opponents share the table's class, so two tables are expected once the opponents
  // have results.
  EXPECT_EQ(Count(page, "<table class=\"standings\""), 2u);
  // The entrants above, the opponents below, each table in its own order.
  EXPECT_LT(page.find("data-sort=\"New One"), table);
  // The search starts at the heading, so that a match in the entrants' part cannot stand in for a
  // row of this table.
  const size_t b = page.find("data-sort=\"Old Hill B", table);
  const size_t a = page.find("data-sort=\"Old Hill A", table);
  EXPECT_NE(b, std::string::npos);
  EXPECT_LT(b, a);
}

// A hill's page is headed as the hill, gives each member its age and
// lists the last challenges newest first; the tournament's page of the same
// document has none of it.
TEST(TournamentHtmlReport, HillPageIsHeadedAsTheHillWithAgesAndChallenges) {
  const json document = LoadReportFixture("round_robin_3.json");
  TreportHill hill;
  hill.Name = "north";
  hill.Size = 3;
  hill.Challenges = 12;
  hill.LastChallenge = "2026-03-01T10:00:00Z";
  // The 0 is there to show that a member without age gets a figure and not an empty cell.
  hill.Ages = {7, 0, 41};
  // The two challenges differ in outcome: the flag set on the first reads "pushed off at once",
  // and the second stayed and lists the members that went for it. The first name also carries
  // markup, to be escaped.
  hill.Recent = {{12, "2026-03-01T10:00:00Z", "Newest <b>", 4, 12.5, true, {}},
                 {11, "2026-02-27T09:00:00Z", "Older", 1, 180.0, false, {"Gone One", "Gone Two"}}};
  std::ostringstream out;
  WriteHillHtmlReport(document, hill, out);
  const std::string page = out.str();
  EXPECT_NE(page.find("<title>Hill north of 3 warriors"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"eyebrow\">Velderan hill report</p>"), std::string::npos);
  EXPECT_NE(page.find("Hill north \xC2\xB7 3 warriors of 3 \xC2\xB7 12 challenges \xC2\xB7 last challenge 2026-03-01"),
            std::string::npos);
  // Searches only what comes before the first data block, because the embedded document keeps its
  // own wording and does not make the heading wrong.
  EXPECT_EQ(Count(Lower(page.substr(0, page.find("<script type=\"application/json\""))), "round robin"), 0u);
  EXPECT_EQ(Count(page, "class=\"sort\">Age</button>"), 1u);
  for (const char* age : {"data-sort=\"7\">7</td></tr>", "data-sort=\"0\">0</td></tr>", "data-sort=\"41\">41</td></tr>"})
    EXPECT_EQ(Count(page, age), 1u) << age;
  const size_t newest = page.find("<td><span class=\"name\">Newest &lt;b&gt;</span></td><td class=\"num\">4</td>"
                                  "<td class=\"num\">12.50</td><td>pushed off at once</td>");
  const size_t older = page.find("<td><span class=\"name\">Older</span></td><td class=\"num\">1</td>"
                                 "<td class=\"num\">180.00</td><td>on the hill</td><td>Gone One, Gone Two</td>");
  EXPECT_NE(newest, std::string::npos);
  EXPECT_NE(older, std::string::npos);
  EXPECT_LT(newest, older);
  // The count of listed challenges comes from the list, the 12 from the hill's total.
  EXPECT_NE(page.find("The hill's last 2 challenges of 12"), std::string::npos);

  // The plain report of the same document must not pick up anything of the hill.
  const std::string plain = RenderReport(document);
  for (const char* hillOnly : {"Velderan hill report", "id=\"challenges\"", "Age</button>", "Hill north"})
    EXPECT_EQ(Count(plain, hillOnly), 0u) << hillOnly;
  EXPECT_NE(plain.find("<p class=\"eyebrow\">Velderan tournament report</p>"), std::string::npos);
}

TEST(TournamentHtmlReport, RendersFromJsonTextOrRefusesText) {
  const json document = LoadReportFixture("round_robin_3.json");
  std::ostringstream fromText;
  // The text is indented on dumping, so equal pages also show that the layout of the JSON does not
  // matter.
  ASSERT_TRUE(WriteTournamentHtmlReportFromText(document.dump(1), fromText));
  EXPECT_EQ(fromText.str(), RenderReport(document));
  std::ostringstream refused;
  // Text that is not JSON is refused before anything is written, so the caller's stream stays
  // empty.
  EXPECT_FALSE(WriteTournamentHtmlReportFromText("{\"kind\": ", refused));
  EXPECT_TRUE(refused.str().empty());
}

// Each section has to cope with its data missing and say so in words. The closing tag shows that
// rendering ran to the end.
TEST(TournamentHtmlReport, EmptyDocumentGivesAPageThatSaysSo) {
  const std::string page = RenderReport(json::object());
  EXPECT_NE(page.find("holds no standings"), std::string::npos);
  EXPECT_NE(page.find("holds no pairings"), std::string::npos);
  EXPECT_NE(page.find("No warrior has played a round"), std::string::npos);
  EXPECT_NE(page.find("holds no core map"), std::string::npos);
  EXPECT_NE(page.find("</html>"), std::string::npos);
}

// Twenty warriors make 20 * 19 / 2 = 190 pairings, which is the number of maps with "all"; "top"
// gives 19. The size limit holds for the page with 19 maps.
TEST(TournamentHtmlReport, TwentyWarriorRoundRobinStaysUnderFiveMegabytes) {
  TsyntheticOptions options;
  options.Warriors = 20;
  options.Maps = "top";
  const std::string top = RenderReport(SyntheticTournament(options));
  options.Maps = "all";
  const std::string all = RenderReport(SyntheticTournament(options));
  EXPECT_EQ(Count(top, "class=\"card core-map\""), 19u);
  EXPECT_EQ(Count(all, "class=\"card core-map\""), 190u);
  EXPECT_LT(top.size(), 5u * 1000 * 1000);
  // The sizes of both pages are kept as test properties and printed, so growth can be followed,
  // also for the page with all maps, which has no limit here.
  RecordProperty("bytes_top_maps", std::to_string(top.size()));
  RecordProperty("bytes_all_maps", std::to_string(all.size()));
  std::cout << "20-warrior report: " << top.size() << " bytes with 19 maps, " << all.size()
            << " bytes with all 190 maps\n";
}

}  // namespace
