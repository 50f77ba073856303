#include "report/unit_TtournamentHtmlReport_version_001.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "report/unit_HtmlHelpers_version_001.h"
#include "report/unit_ReportAssets_version_001.h"
#include "report/unit_TtournamentView_version_001.h"

namespace {

using nlohmann::json;

// Layers of a core map a reader can switch on, in the legend's order: all
// but "owned", which colours the cells.
// ORDER LAYER: the page script draws a glyph for each of these names.
constexpr std::span<const char* const> kLayers = std::span(kCoreMapLayerNames).subspan<1>();

std::string KindTitle(const std::string& kind) {
  if (kind == "round-robin") return "Round robin";
  if (kind == "benchmark") return "Benchmark";
  if (kind == "multi") return "Multi-warrior battle";
  return kind.empty() ? "Tournament" : kind;
}

std::string Plural(int64_t count, const char* one, const char* many) {
  return GroupDigits(count) + " " + (count == 1 ? one : many);
}

// A per-round value with as many decimals as its size deserves.
std::string FormatPerRound(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude >= 1000) return GroupDigits(static_cast<int64_t>(std::llround(value)));
  return FormatFixed(value, magnitude >= 100 ? 1 : 2);
}

// Background and text colours of a matrix cell for the row's share of the
// points: red at 0, a light neutral at one half, blue at 1.
std::string ShareStyle(double share) {
  struct Rgb {
    double R, G, B;
  };
  constexpr Rgb kLow{214, 96, 77}, kMiddle{246, 244, 240}, kHigh{57, 135, 190};
  const double t = std::clamp(share, 0.0, 1.0);
  const Rgb& from = t < 0.5 ? kLow : kMiddle;
  const Rgb& to = t < 0.5 ? kMiddle : kHigh;
  const double f = t < 0.5 ? t * 2 : (t - 0.5) * 2;
  const Rgb c{from.R + (to.R - from.R) * f, from.G + (to.G - from.G) * f, from.B + (to.B - from.B) * f};
  const double luminance = (0.2126 * c.R + 0.7152 * c.G + 0.0722 * c.B) / 255;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "background:#%02x%02x%02x;color:%s", static_cast<int>(std::lround(c.R)),
                static_cast<int>(std::lround(c.G)), static_cast<int>(std::lround(c.B)),
                luminance > 0.55 ? "#1d2330" : "#ffffff");
  return buffer;
}

class TpageWriter {
 public:
  TpageWriter(const json& document, const TtournamentView& view) : Document(document), View(view) {}

  std::string Write() {
    Head();
    Header();
    Html += "<main class=\"wrap\">\n";
    Standings();
    Pairings();
    if (View.Statistics) {
      Profiles();
      CoreMaps();
    }
    Html += "</main>\n";
    Footer();
    Data();
    Html += "</body>\n</html>\n";
    return std::move(Html);
  }

 private:
  const json& Document;
  const TtournamentView& View;
  std::string Html;

  void Add(std::string_view text) { Html += text; }
  void Text(std::string_view text) { Html += EscapeHtml(text); }

  const std::string& NameOf(int warrior) const { return View.Warriors[warrior].Name; }

  // Warriors in standings order, then those the standings leave out.
  const std::vector<int>& WarriorOrder() const { return View.WarriorOrder; }

  int64_t RankOf(int warrior) const {
    for (const TstandingRow& s : View.Standings) {
      if (s.Warrior == warrior) return s.Rank;
    }
    return 0;
  }

  std::string Subtitle() const {
    std::string text = KindTitle(View.Kind) + " \xC2\xB7 " + Plural(static_cast<int64_t>(View.Warriors.size()),
                                                                      "warrior", "warriors");
    text += " \xC2\xB7 " + Plural(static_cast<int64_t>(View.Pairings.size()), "pairing", "pairings");
    if (!View.Pairings.empty()) {
      const int64_t rounds = View.Pairings.front().Rounds;
      const bool same = std::all_of(View.Pairings.begin(), View.Pairings.end(),
                                    [&](const TreportPairing& p) { return p.Rounds == rounds; });
      if (same) text += " \xC2\xB7 " + Plural(rounds, "round", "rounds") + (View.Pairings.size() > 1 ? " each" : "");
    }
    return text;
  }

  void Head() {
    Add("<!DOCTYPE html>\n<html lang=\"en\" data-report-state=\"loading\">\n<head>\n<meta charset=\"utf-8\">\n");
    Add("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    // Nothing but the inline parts of this page may load or connect.
    Add("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'unsafe-inline'; "
        "style-src 'unsafe-inline'; img-src data:\">\n");
    Add("<meta name=\"generator\" content=\"");
    Text(View.Tool.empty() ? std::string("velderan") : View.Tool);
    Add(" ");
    Text(View.Version);
    Add("\">\n<title>");
    Text(KindTitle(View.Kind) + " of " + Plural(static_cast<int64_t>(View.Warriors.size()), "warrior", "warriors") +
         " \xE2\x80\x94 Velderan report");
    Add("</title>\n<script>\n");
    Add(ReportPageGuard());
    Add("</script>\n<style>\n");
    Add(ReportPageStyle());
    Add("</style>\n</head>\n<body>\n");
  }

  void Fact(std::string_view name, std::string_view value) {
    Add("<div><dt>");
    Text(name);
    Add("</dt><dd>");
    Text(value);
    Add("</dd></div>");
  }

  void Header() {
    Add("<header class=\"page-header\">\n<div class=\"wrap\">\n<p class=\"eyebrow\">Velderan tournament report</p>\n");
    Add("<h1>");
    Text(Subtitle());
    Add("</h1>\n");
    if (View.Partial) {
      Add("<p class=\"partial\">Partial: the tournament was stopped before every pairing had finished; "
          "these are the results of the pairings that did.</p>\n");
    }
    Add("<dl class=\"facts\">");
    if (!View.Seed.empty()) Fact("seed", View.Seed);
    for (const auto& [name, value] : View.Settings) {
      std::string label = name;
      std::replace(label.begin(), label.end(), '_', ' ');
      Fact(label, value);
    }
    if (!View.Version.empty()) Fact("version", View.Version);
    Add("</dl>\n<nav class=\"sections\"><a href=\"#standings\">Standings</a><a href=\"#pairings\">Pairings</a>");
    if (View.Statistics) Add("<a href=\"#profiles\">Profiles</a><a href=\"#core-maps\">Core maps</a>");
    Add("</nav>\n</div>\n</header>\n");
    Add("<div id=\"report-problems\" class=\"problems wrap\" hidden></div>\n");
  }

  // A header cell whose button sorts the column; `extra` goes into the cell's tag.
  void SortHeader(const char* label, const char* type, bool numeric, const char* extra = "") {
    Add(numeric ? "<th class=\"num\" data-type=\"" : "<th data-type=\"");
    Add(type);
    Add("\"");
    Add(extra);
    Add("><button type=\"button\" class=\"sort\">");
    Add(label);
    Add("</button></th>");
  }

  void NumberCell(int64_t value) {
    Add("<td class=\"num\" data-sort=\"");
    Add(std::to_string(value));
    Add("\">");
    Add(GroupDigits(value));
    Add("</td>");
  }

  void Standings() {
    Add("<section id=\"standings\">\n<h2>Standings</h2>\n");
    if (View.Standings.empty()) {
      Add("<p class=\"note\">The document holds no standings.</p>\n</section>\n");
      return;
    }
    Add("<p class=\"lead\">Points are summed over each warrior's pairings under the scoring rule; the hill score is "
        "points \xC3\x97 100 per round played. Click a column header to sort.");
    if (View.Kind == "multi") Add(" In a multi battle, wins, losses and ties count survivals.");
    if (View.Kind == "benchmark")
      Add(" A benchmark ranks its entrants alone, each by its games against the opponents; the opponents' "
          "results against the entrants follow in a table of their own.");
    Add("</p>\n");
    StandingsTable(View.Standings);
    if (!View.OpponentResults.empty()) {
      Add("<h3 id=\"opponent-results\">Opponents against the entrants</h3>\n");
      StandingsTable(View.OpponentResults);
    }
    Add("</section>\n");
  }

  void StandingsTable(const std::vector<TstandingRow>& rows) {
    Add("<div class=\"table-wrap\"><table class=\"standings\" data-sortable>\n<thead><tr>");
    SortHeader("Rank", "number", true, " data-first=\"ascending\" aria-sort=\"ascending\"");
    SortHeader("Warrior", "text", false);
    SortHeader("Points", "number", true);
    SortHeader("Wins", "number", true);
    SortHeader("Losses", "number", true);
    SortHeader("Ties", "number", true);
    SortHeader("Hill score", "number", true);
    SortHeader("Detailed score", "number", true);
    Add("</tr></thead>\n<tbody>\n");
    double best = 0;
    for (const TstandingRow& s : rows) best = std::max(best, s.HillScore);
    for (const TstandingRow& s : rows) {
      Add("<tr>");
      NumberCell(s.Rank);
      Add("<td data-sort=\"");
      Text(NameOf(s.Warrior));
      if (View.Statistics) {
        Add("\"><a class=\"name\" href=\"#profile-");
        Add(std::to_string(s.Warrior));
        Add("\">");
        Text(NameOf(s.Warrior));
        Add("</a>");
      } else {
        Add("\"><span class=\"name\">");
        Text(NameOf(s.Warrior));
        Add("</span>");
      }
      const std::string& file = View.Warriors[s.Warrior].File;
      if (!file.empty()) {
        Add("<span class=\"file\">");
        Text(file);
        Add("</span>");
      }
      Add("</td>");
      NumberCell(s.Points);
      NumberCell(s.Wins);
      NumberCell(s.Losses);
      NumberCell(s.Ties);
      const double fraction = best > 0 && std::isfinite(s.HillScore) ? std::clamp(s.HillScore / best, 0.0, 1.0) : 0;
      Add("<td class=\"num hill\" data-sort=\"");
      Add(FormatFixed(std::isfinite(s.HillScore) ? s.HillScore : 0, 4));
      Add("\"><span class=\"hill-track\"><span class=\"hill-bar\" style=\"width:");
      Add(FormatFixed(fraction * 100, 1));
      Add("%\"></span></span><span class=\"hill-value\">");
      Add(FormatFixed(s.HillScore, 2));
      Add("</span></td>");
      NumberCell(s.DetailedScore);
      Add("</tr>\n");
    }
    Add("</tbody></table></div>\n");
  }

  // The document's core map of `pairing`, or -1.
  int MapOf(const TreportPairing& pairing) const {
    for (const TreportCoreMap& map : View.CoreMaps) {
      if (&View.Pairings[map.Pairing] == &pairing) return map.Source;
    }
    return -1;
  }

  void MatrixCell(int row, int column) {
    if (row == column) {
      Add("<td class=\"self\"></td>");
      return;
    }
    int side = 0;
    const TreportPairing* pairing = View.PairingOf(row, column, side);
    if (pairing == nullptr) {
      Add("<td class=\"missing\" title=\"not played\">\xC2\xB7</td>");
      return;
    }
    const TpairingSide& mine = pairing->Sides[side];
    const TpairingSide& theirs = pairing->Sides[1 - side];
    const double total = static_cast<double>(mine.Points) + static_cast<double>(theirs.Points);
    const double share = total > 0 ? static_cast<double>(mine.Points) / total : 0.5;
    Add("<td style=\"");
    Add(ShareStyle(share));
    Add("\" data-share=\"");
    Add(FormatFixed(share, 4));
    Add("\" title=\"");
    Text(NameOf(row) + " vs " + NameOf(column) + ": " + GroupDigits(mine.Points) + " to " +
         GroupDigits(theirs.Points) + " points (" + FormatFixed(share * 100, 1) + "%), " + GroupDigits(mine.Wins) +
         " won, " + GroupDigits(mine.Losses) + " lost, " + GroupDigits(mine.Ties) + " tied in " +
         Plural(pairing->Rounds, "round", "rounds") + "; pairing " + std::to_string(pairing->Index));
    Add("\">");
    const int map = MapOf(*pairing);
    if (map >= 0) {
      Add("<a class=\"to-map\" href=\"#core-map-");
      Add(std::to_string(map));
      Add("\">");
    }
    Add(GroupDigits(mine.Points));
    Add(map >= 0 ? "</a></td>" : "</td>");
  }

  void Pairings() {
    Add("<section id=\"pairings\">\n<h2>Pairings</h2>\n");
    if (View.Kind == "multi") {
      Add("<p class=\"note\">");
      Text("This multi tournament is one pairing: all " +
           Plural(static_cast<int64_t>(View.Warriors.size()), "warrior", "warriors") +
           " fought together in every round, so there is no matrix of pairs. The standings above are its result.");
      Add("</p>\n</section>\n");
      return;
    }
    if (View.MatrixRows.empty() || View.MatrixColumns.empty()) {
      Add("<p class=\"note\">The document holds no pairings.</p>\n</section>\n");
      return;
    }
    Add("<p class=\"lead\">Each cell holds the row warrior's points against the column warrior; its colour is the "
        "row's share of the pairing's points. Hover a cell for the details; an underlined number leads to the "
        "pairing's core map.");
    if (View.Kind == "benchmark") Add(" Rows are the entrants, columns the opponents.");
    Add("</p>\n<div class=\"share-scale\"><span>row took no point</span><span class=\"gradient\"></span>"
        "<span>row took every point</span></div>\n");
    Add("<div class=\"table-wrap\"><table class=\"matrix\">\n<thead><tr><th class=\"corner\"></th>");
    for (const int column : View.MatrixColumns) {
      Add("<th scope=\"col\" title=\"");
      Text(NameOf(column));
      Add("\"><span>");
      Text(NameOf(column));
      Add("</span></th>");
    }
    Add("</tr></thead>\n<tbody>\n");
    for (const int row : View.MatrixRows) {
      Add("<tr><th scope=\"row\">");
      const int64_t rank = RankOf(row);
      if (rank > 0) {
        Add("<span class=\"rank\">");
        Add(std::to_string(rank));
        Add("</span>");
      }
      Text(NameOf(row));
      Add("</th>");
      for (const int column : View.MatrixColumns) MatrixCell(row, column);
      Add("</tr>\n");
    }
    Add("</tbody></table></div>\n</section>\n");
  }

  void Profiles() {
    Add("<section id=\"profiles\">\n<h2>Profiles</h2>\n");
    if (View.Profiles.empty()) {
      Add("<p class=\"note\">No warrior has played a round.</p>\n</section>\n");
      return;
    }
    Add("<p class=\"lead\">Each warrior's counters per round (summed over its pairings, divided by the rounds it "
        "played) as bars, with the field's median as a mark. The scale is logarithmic: a bomber, a scanner and a "
        "replicator stand out on different counters. Hover a bar for the numbers.</p>\n");
    Add("<p class=\"profile-key\"><span><i class=\"above\"></i>at or above the field's median</span>"
        "<span><i class=\"below\"></i>below it</span><span><i class=\"median\"></i>the field's median</span></p>\n");
    Add("<div class=\"profile-grid\">\n");
    for (const int w : WarriorOrder()) {
      const TreportProfile* profile = View.ProfileOf(w);
      Add("<article class=\"card profile\" id=\"profile-");
      Add(std::to_string(w));
      Add("\" data-warrior=\"");
      Add(std::to_string(w));
      Add("\">\n<header><h3>");
      const int64_t rank = RankOf(w);
      if (rank > 0) {
        Add("<span class=\"rank\">");
        Add(std::to_string(rank));
        Add("</span>");
      }
      Text(NameOf(w));
      Add("</h3><p class=\"meta\">");
      std::string meta = profile != nullptr ? Plural(profile->Rounds, "round", "rounds") + " played" : "no round played";
      if (View.Warriors[w].Length > 0) meta += " \xC2\xB7 " + Plural(View.Warriors[w].Length, "instruction", "instructions");
      if (View.Warriors[w].Role == TwarriorRole::Opponent)
        meta += " \xC2\xB7 opponent";
      Text(meta);
      Add("</p></header>\n");
      if (profile == nullptr) {
        Add("</article>\n");
        continue;
      }
      Add("<div class=\"chart-box\"><canvas role=\"img\" aria-label=\"");
      Text("Counters per round of " + NameOf(w) + " beside the field's median");
      Add("\"></canvas></div>\n<details><summary>Numbers</summary><table class=\"numbers\"><thead><tr>"
          "<th>Counter</th><th class=\"num\">Per round</th><th class=\"num\">Field median</th></tr></thead><tbody>");
      for (int k = 0; k < View.CounterCount; ++k) {
        Add("<tr><td>");
        Text(View.CounterNames[k]);
        Add("</td><td class=\"num\">");
        Add(FormatPerRound(profile->PerRound[k]));
        Add("</td><td class=\"num\">");
        Add(FormatPerRound(View.MedianPerRound[k]));
        Add("</td></tr>");
      }
      Add("</tbody></table></details>\n</article>\n");
    }
    Add("</div>\n</section>\n");
  }

  void CoreMap(const TreportCoreMap& map) {
    const TreportPairing& pairing = View.Pairings[map.Pairing];
    Add("<article class=\"card core-map\" id=\"core-map-");
    Add(std::to_string(map.Source));
    Add("\" data-map=\"");
    Add(std::to_string(map.Source));
    Add("\" data-pairing=\"");
    Add(std::to_string(pairing.Index));
    Add("\">\n<header><h3>");
    for (size_t i = 0; i < pairing.Sides.size(); ++i) {
      if (i > 0) Add(" <span class=\"vs\">vs</span> ");
      Text(NameOf(pairing.Warriors[i]));
    }
    Add("</h3><p class=\"meta\">");
    std::string meta = "pairing " + std::to_string(pairing.Index) + " \xC2\xB7 " +
                       Plural(pairing.Rounds, "round", "rounds") + " \xC2\xB7 " +
                       Plural(map.CoreSize, "cell", "cells") + " \xC2\xB7 points ";
    for (size_t i = 0; i < pairing.Sides.size(); ++i) {
      if (i > 0) meta += " : ";
      meta += GroupDigits(pairing.Sides[i].Points);
    }
    Text(meta);
    Add("</p></header>\n<div class=\"map-body\">\n<div class=\"canvas-box\"><canvas class=\"core-canvas\" "
        "role=\"img\" aria-label=\"");
    Text("Core map of pairing " + std::to_string(pairing.Index));
    Add("\"></canvas><p class=\"cell-info\">Hover a cell to see who holds it.</p></div>\n");
    // The legend: a column per warrior (its colour, the cells it holds, a
    // switch and a count per layer), then the empty core's colour.
    Add("<div class=\"legend-box\"><table class=\"legend\"><thead><tr><th></th>");
    for (size_t i = 0; i < pairing.Sides.size(); ++i) {
      Add("<th scope=\"col\" data-side=\"");
      Add(std::to_string(i));
      Add("\"><span class=\"swatch\" data-side=\"");
      Add(std::to_string(i));
      Add("\"></span>");
      Text(NameOf(pairing.Warriors[i]));
      Add("</th>");
    }
    Add("</tr></thead>\n<tbody>\n<tr><th scope=\"row\">cells held</th>");
    for (size_t i = 0; i < pairing.Sides.size(); ++i) {
      Add("<td class=\"num held\" data-side=\"");
      Add(std::to_string(i));
      Add("\"></td>");
    }
    Add("</tr>\n");
    for (const char* layer : kLayers) {
      Add("<tr><th scope=\"row\"><span class=\"glyph\" data-layer=\"");
      Add(layer);
      Add("\"></span>");
      Add(layer);
      Add("</th>");
      for (size_t i = 0; i < pairing.Sides.size(); ++i) {
        Add("<td><label><input type=\"checkbox\" data-side=\"");
        Add(std::to_string(i));
        Add("\" data-layer=\"");
        Add(layer);
        Add("\" aria-label=\"");
        Text(std::string("cells ") + layer + " by " + NameOf(pairing.Warriors[i]));
        Add("\"><span class=\"count\"></span></label></td>");
      }
      Add("</tr>\n");
    }
    Add("</tbody></table>\n<p class=\"empty-core\"><span class=\"swatch\" data-side=\"empty\"></span>empty core: "
        "<span class=\"held\" data-side=\"empty\"></span> cells</p></div>\n</div>\n</article>\n");
  }

  void CoreMaps() {
    Add("<section id=\"core-maps\">\n<h2>Core maps</h2>\n");
    if (View.CoreMaps.empty()) {
      Add("<p class=\"note\">This report holds no core map (velderan-tournament --core-maps chooses the pairings "
          "that get one).</p>\n</section>\n");
      return;
    }
    Add("<p class=\"lead\">The core at the end of a pairing's last round, one square per cell, row after row from "
        "cell 0, coloured by the warrior whose code holds the cell. Tick a warrior's layers to mark the cells it "
        "executed, bombed, stunned or spawned from in that round.</p>\n");
    Add("<div class=\"map-toolbar\"><span>Every map:</span>");
    for (const char* layer : kLayers) {
      Add("<label><input type=\"checkbox\" data-all-layer=\"");
      Add(layer);
      Add("\"><span class=\"glyph\" data-layer=\"");
      Add(layer);
      Add("\"></span>");
      Add(layer);
      Add("</label>");
    }
    Add("</div>\n");
    if (View.CoreMaps.size() > 1) {
      Add("<nav class=\"map-index\">");
      for (const TreportCoreMap& map : View.CoreMaps) {
        Add("<a href=\"#core-map-");
        Add(std::to_string(map.Source));
        Add("\">");
        const TreportPairing& pairing = View.Pairings[map.Pairing];
        for (size_t i = 0; i < pairing.Sides.size(); ++i) {
          if (i > 0) Add(" <span class=\"vs\">vs</span> ");
          Text(NameOf(pairing.Warriors[i]));
        }
        Add("</a>");
      }
      Add("</nav>\n");
    }
    for (const TreportCoreMap& map : View.CoreMaps) CoreMap(map);
    Add("</section>\n");
  }

  void Footer() {
    Add("<footer class=\"page-footer\"><div class=\"wrap\">Written by ");
    Text(View.Tool.empty() ? std::string("velderan") : View.Tool);
    if (!View.Version.empty()) {
      Add(" ");
      Text(View.Version);
    }
    Add(". Charts drawn with ");
    Add(kReportChartLibraryName);
    Add(" (MIT licence), carried inside this page: it loads nothing from the network. The tournament's data is in "
        "the script block <code>#tournament-data</code>.</div></footer>\n");
  }

  json ViewData() const {
    json data = json::object();
    json counters = json::array();
    for (int k = 0; k < View.CounterCount; ++k) {
      counters.push_back({{"name", View.CounterNames[k]}, {"label", ShortCounterName(View.CounterNames[k])}});
    }
    data["counters"] = counters;
    data["median"] = View.MedianPerRound;
    json profiles = json::array();
    for (const TreportProfile& p : View.Profiles) {
      profiles.push_back({{"warrior", p.Warrior}, {"rounds", p.Rounds}, {"per_round", p.PerRound}});
    }
    data["profiles"] = profiles;
    json maps = json::array();
    for (const TreportCoreMap& m : View.CoreMaps) {
      json sides = json::array();
      for (const int32_t warrior : View.Pairings[m.Pairing].Warriors) sides.push_back(warrior);
      maps.push_back({{"source", m.Source}, {"core_size", m.CoreSize}, {"warriors", sides}});
    }
    data["maps"] = maps;
    json names = json::array();
    for (const TtournamentWarrior& w : View.Warriors) names.push_back(w.Name);
    data["names"] = names;
    return data;
  }

  void Data() {
    Add("<script type=\"application/json\" id=\"tournament-data\">");
    Add(JsonForScriptBlock(Document));
    Add("</script>\n<script type=\"application/json\" id=\"report-view\">");
    Add(JsonForScriptBlock(ViewData()));
    Add("</script>\n<script>\n");
    Add(ReportChartLibrary());
    Add("\n</script>\n<script>\n");
    Add(ReportPageScript());
    Add("</script>\n");
  }
};

}  // namespace

void WriteTournamentHtmlReport(const json& tournament, std::ostream& out) {
  const TtournamentView view(tournament);
  TpageWriter writer(tournament, view);
  out << writer.Write();
}

bool WriteTournamentHtmlReportFromText(std::string_view text, std::ostream& out) {
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) return false;
  WriteTournamentHtmlReport(document, out);
  return true;
}
