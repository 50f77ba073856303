/*
 * Turns a tournament document into one HTML page. The entry points build a view of the document,
 * TpageValues turns that view into a JSON object made up largely of finished texts, and the page
 * template, parsed on first use, renders it into a string that goes to the stream at the end.
 * Formatting happens here and markup in the template, so a key that is left out or null tells the
 * template to skip a part. A hill page takes the same path with a few values more.
 */
#include "report/unit_TtournamentHtmlReport_version_001.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "report/unit_HtmlHelpers_version_001.h"
#include "report/unit_ReportAssets_version_001.h"
#include "report/unit_TpageTemplate_version_001.h"
#include "report/unit_TtournamentView_version_001.h"

namespace {

using nlohmann::json;

// Layers of a core map a reader can switch on, in the legend's order: all
// but "owned", which colours the cells.
// ORDER LAYER: the page script draws a glyph for each of these names.
constexpr std::span<const char* const> kLayers = std::span(kCoreMapLayerNames).subspan<1>();

// An unknown kind is shown by its own name, so a document of another kind still gets a title.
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
  // 1234.6 gives 1 235, 123.46 gives 123.5 and 1.234 gives 1.23. NaN fails both comparisons and
  // reaches FormatFixed, which writes a dash.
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
  // Each half of the range is blended on its own, so the neutral colour sits exactly at 0.5. A
  // share of 0.25 is halfway from red to neutral: f is 0.5 and the colour 230, 170, 158.5, written
  // as e6aa9f.
  const double t = std::clamp(share, 0.0, 1.0);
  const Rgb& from = t < 0.5 ? kLow : kMiddle;
  const Rgb& to = t < 0.5 ? kMiddle : kHigh;
  const double f = t < 0.5 ? t * 2 : (t - 0.5) * 2;
  const Rgb c{from.R + (to.R - from.R) * f, from.G + (to.G - from.G) * f, from.B + (to.B - from.B) * f};
  // The text colour follows the brightness of the background: a share of 0.25 gives about 0.71 and
  // dark text, while both ends of the scale stay below 0.5 and get white.
  const double luminance = (0.2126 * c.R + 0.7152 * c.G + 0.0722 * c.B) / 255;
  char buffer[64];
  // The components lie within 0 to 255, so two hex digits hold each, and the whole text is 32
  // characters long, well within the buffer.
  std::snprintf(buffer, sizeof buffer, "background:#%02x%02x%02x;color:%s", static_cast<int>(std::lround(c.R)),
                static_cast<int>(std::lround(c.G)), static_cast<int>(std::lround(c.B)),
                luminance > 0.55 ? "#1d2330" : "#ffffff");
  return buffer;
}

// The values of the page template (report_page.html) for one document:
// every text and number of the page, formatted, and the switches that pick
// its parts. The template holds all the markup.
class TpageValues {
 public:
  // Keeps references and a pointer only, so the document, view, replays and hill must outlive the
  // object; the JSON that Values returns holds its own copies.
  TpageValues(const json& document, const TtournamentView& view, const TreportReplays& replays,
              const TreportHill* hill = nullptr)
      : Document(document), View(view), Replays(replays), Hill(hill) {}

  json Values() const {
    const std::string tool = View.Tool.empty() ? std::string("velderan") : View.Tool;
    json values = {{"tool", tool},
                   {"version", View.Version},
                   {"title", Title()},
                   {"subtitle", Subtitle()},
                   {"partial", View.Partial},
                   {"facts", Facts()},
                   {"statistics", View.Statistics},
                   {"chart_library", kReportChartLibraryName},
                   {"document", Document},
                   {"view", ViewData()}};
    // These add their keys to the same object. Without statistics the keys for profiles and maps
    // are never set, and the template takes a name found nowhere as false.
    Standings(values);
    if (Hill != nullptr) values["hill"] = HillValues();
    Pairings(values);
    if (View.Statistics) {
      Profiles(values);
      CoreMaps(values);
    }
    return values;
  }

 private:
  const json& Document;
  const TtournamentView& View;
  const TreportReplays& Replays;
  const TreportHill* Hill;  // a hill's page when set

  // The command that replays a round of `pairing`, its rounds as a range.
  std::string ReplayCommand(const TreportPairing& pairing) const {
    // Rounds count from 0: pairing 4 with 10 rounds ends in --pairing 4 --round R (R from 0 to 9),
    // and one with a single round in --round 0. Without a command the result is empty, and the
    // callers test for that before they add words around it.
    if (Replays.Command.empty()) return "";
    return Replays.Command + " --pairing " + std::to_string(pairing.Index) + " --round " +
           (pairing.Rounds > 1 ? "R (R from 0 to " + std::to_string(pairing.Rounds - 1) + ")" : std::string("0"));
  }

  const std::string& NameOf(int warrior) const { return View.Warriors[warrior].Name; }

  // 0 stands for a warrior without a row in the standings; Rank turns it into null, since the
  // template treats the number 0 as present.
  int64_t RankOf(int warrior) const {
    for (const TstandingRow& s : View.Standings) {
      if (s.Warrior == warrior) return s.Rank;
    }
    return 0;
  }

  // The rank as a template value: absent (null) when the warrior has none.
  json Rank(int warrior) const {
    const int64_t rank = RankOf(warrior);
    return rank > 0 ? json(std::to_string(rank)) : json();
  }

  // A sortable number cell: its sort key and the grouped digits shown.
  static json Number(int64_t value) { return {{"sort", std::to_string(value)}, {"text", GroupDigits(value)}}; }

  std::string WarriorCount() const {
    return Plural(static_cast<int64_t>(View.Warriors.size()), "warrior", "warriors");
  }

  std::string Title() const {
    if (Hill != nullptr) return "Hill " + Hill->Name + " of " + WarriorCount() + " \xE2\x80\x94 Velderan report";
    return KindTitle(View.Kind) + " of " + WarriorCount() + " \xE2\x80\x94 Velderan report";
  }

  std::string Subtitle() const {
    if (Hill != nullptr) {
      std::string text = "Hill " + Hill->Name + " \xC2\xB7 " + WarriorCount() + " of " +
                         std::to_string(Hill->Size) + " \xC2\xB7 " +
                         Plural(Hill->Challenges, "challenge", "challenges");
      if (!Hill->LastChallenge.empty()) text += " \xC2\xB7 last challenge " + Hill->LastChallenge;
      return text;
    }
    std::string text = KindTitle(View.Kind) + " \xC2\xB7 " + WarriorCount();
    text += " \xC2\xB7 " + Plural(static_cast<int64_t>(View.Pairings.size()), "pairing", "pairings");
    if (!View.Pairings.empty()) {
      // The number of rounds is named only when all pairings have the same, as in 45 pairings with
      // 100 rounds each; a single pairing drops the last word.
      const int64_t rounds = View.Pairings.front().Rounds;
      const bool same = std::all_of(View.Pairings.begin(), View.Pairings.end(),
                                    [&](const TreportPairing& p) { return p.Rounds == rounds; });
      if (same) text += " \xC2\xB7 " + Plural(rounds, "round", "rounds") + (View.Pairings.size() > 1 ? " each" : "");
    }
    return text;
  }

  // The seed comes first, then the settings in the view's order, the version last; an empty seed
  // or version is left out. Underscores in a setting's name become blanks, so core_size would read
  // core size.
  json Facts() const {
    json facts = json::array();
    if (!View.Seed.empty()) facts.push_back({{"name", "seed"}, {"value", View.Seed}});
    for (const auto& [name, value] : View.Settings) {
      std::string label = name;
      std::replace(label.begin(), label.end(), '_', ' ');
      facts.push_back({{"name", label}, {"value", value}});
    }
    if (!View.Version.empty()) facts.push_back({{"name", "version"}, {"value", View.Version}});
    return facts;
  }

  // The standings, and a benchmark's opponents against the entrants in a
  // table of their own below.
  void Standings(json& values) const {
    values["standings_shown"] = !View.Standings.empty();
    values["multi"] = View.Kind == "multi";
    values["benchmark"] = View.Kind == "benchmark";
    // The first table has no heading, and the template reads the missing name as empty. The second
    // is added only when there are opponent results, so otherwise the list has one table.
    json tables = json::array({{{"rows", StandingRows(View.Standings)}}});
    if (!View.OpponentResults.empty())
      tables.push_back({{"heading", "Opponents against the entrants"}, {"rows", StandingRows(View.OpponentResults)}});
    values["standing_tables"] = std::move(tables);
  }

  json StandingRows(const std::vector<TstandingRow>& standings) const {
    double best = 0;
    // Starting at 0 keeps best from going negative, and a NaN score never replaces it because the
    // comparison inside max fails.
    for (const TstandingRow& s : standings) best = std::max(best, s.HillScore);
    json rows = json::array();
    for (const TstandingRow& s : standings) {
      // The row's score as a part of the best: with a best of 200, a score of 150 gives 0.75 and a
      // hill_width of 75.0. When no score is above 0, or this one is not finite, the result is 0,
      // which also avoids dividing by 0.
      const double fraction = best > 0 && std::isfinite(s.HillScore) ? std::clamp(s.HillScore / best, 0.0, 1.0) : 0;
      // A score that is not finite sorts as 0, while hill_value shows a dash for it.
      json row = {{"rank", Number(s.Rank)},
                  {"warrior", std::to_string(s.Warrior)},
                  {"name", NameOf(s.Warrior)},
                  {"file", View.Warriors[s.Warrior].File},
                  {"counts", {Number(s.Points), Number(s.Wins), Number(s.Losses), Number(s.Ties)}},
                  {"hill_sort", FormatFixed(std::isfinite(s.HillScore) ? s.HillScore : 0, 4)},
                  {"hill_width", FormatFixed(fraction * 100, 1)},
                  {"hill_value", FormatFixed(s.HillScore, 2)},
                  {"detailed", Number(s.DetailedScore)}};
      if (Hill != nullptr) {
        const auto w = static_cast<size_t>(s.Warrior);
        // Ages may be shorter than the list of warriors. An unknown age shows as a question mark
        // and sorts as -1, below an age of 0.
        const int64_t age = w < Hill->Ages.size() ? Hill->Ages[w] : -1;
        row["age"] = age >= 0 ? Number(age) : json{{"sort", "-1"}, {"text", "?"}};
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // The hill's name, size and last challenges, newest first.
  json HillValues() const {
    json challenges = json::array();
    for (const TreportHillChallenge& c : Hill->Recent) {
      std::string pushedOff;
      for (const std::string& name : c.PushedOff) pushedOff += (pushedOff.empty() ? "" : ", ") + name;
      challenges.push_back({{"number", GroupDigits(c.Number)},
                            {"at", c.At},
                            {"challenger", c.Challenger},
                            {"rank", GroupDigits(c.Rank)},
                            {"outcome", c.PushedOffAtOnce ? "pushed off at once" : "on the hill"},
                            {"score", FormatFixed(c.Score, 2)},
                            {"pushed_off", pushedOff.empty() ? std::string("\xE2\x80\x94") : pushedOff}});
    }
    json hill = {{"name", Hill->Name},
                 {"size", std::to_string(Hill->Size)},
                 {"shown", Plural(static_cast<int64_t>(Hill->Recent.size()), "challenge", "challenges")},
                 {"total", GroupDigits(Hill->Challenges)},
                 {"latest", !Hill->Recent.empty()},
                 {"challenges", std::move(challenges)}};
    return hill;
  }

  // The document's core map of `pairing`, or -1.
  int MapOf(const TreportPairing& pairing) const {
    for (const TreportCoreMap& map : View.CoreMaps) {
      // Compares addresses, so pairing must be the element of View.Pairings itself; a copy would
      // match no map. If several maps belong to one pairing, the first is taken.
      if (&View.Pairings[map.Pairing] == &pairing) return map.Source;
    }
    return -1;
  }

  json MatrixCell(int row, int column) const {
    // Exactly one of self, missing and played is set, which gives the template one switch for each
    // form of cell.
    if (row == column) return {{"self", true}};
    int side = 0;
    const TreportPairing* pairing = View.PairingOf(row, column, side);
    if (pairing == nullptr) return {{"missing", true}};
    // side is used as the row warrior's place in the pairing, so points, wins and losses read from
    // the row's point of view; 1 - side is the other of the two.
    const TpairingSide& mine = pairing->Sides[side];
    const TpairingSide& theirs = pairing->Sides[1 - side];
    const double total = static_cast<double>(mine.Points) + static_cast<double>(theirs.Points);
    // 150 points to 50 give 150 / 200 = 0.75, shown as 75.0%. With no points on either side the
    // share is one half, the neutral colour, and no division by 0 takes place.
    const double share = total > 0 ? static_cast<double>(mine.Points) / total : 0.5;
    json cell = {{"played", true},
                 {"style", ShareStyle(share)},
                 {"share", FormatFixed(share, 4)},
                 {"title", NameOf(row) + " vs " + NameOf(column) + ": " + GroupDigits(mine.Points) + " to " +
                               GroupDigits(theirs.Points) + " points (" + FormatFixed(share * 100, 1) + "%), " +
                               GroupDigits(mine.Wins) + " won, " + GroupDigits(mine.Losses) + " lost, " +
                               GroupDigits(mine.Ties) + " tied in " + Plural(pairing->Rounds, "round", "rounds") +
                               "; pairing " + std::to_string(pairing->Index) +
                               (Replays.Command.empty() ? "" : "; watch a round: " + ReplayCommand(*pairing))},
                 {"points", GroupDigits(mine.Points)}};
    if (const int map = MapOf(*pairing); map >= 0) cell["map"] = std::to_string(map);
    return cell;
  }

  void Pairings(json& values) const {
    // Each path through this method sets either pairings_note or matrix, not both. A multi
    // tournament returns before the matrix because its warriors share one pairing, while a cell
    // needs a pair of its own.
    if (View.Kind == "multi") {
      values["pairings_note"] = "This multi tournament is one pairing: all " +
                                Plural(static_cast<int64_t>(View.Warriors.size()), "warrior", "warriors") +
                                " fought together in every round, so there is no matrix of pairs. The standings "
                                "above are its result." +
                                (View.Pairings.empty() || Replays.Command.empty()
                                     ? std::string()
                                     : " Watch a round: " + ReplayCommand(View.Pairings.front()) + ".");
      return;
    }
    if (View.MatrixRows.empty() || View.MatrixColumns.empty()) {
      values["pairings_note"] = "The document holds no pairings.";
      return;
    }
    json matrix = {{"benchmark", View.Kind == "benchmark"}};
    json columns = json::array();
    for (const int column : View.MatrixColumns) columns.push_back({{"name", NameOf(column)}});
    json rows = json::array();
    for (const int row : View.MatrixRows) {
      // Cells follow the order of MatrixColumns, the same as the headings built above; the two
      // must stay in step or results would stand under the wrong name.
      json cells = json::array();
      for (const int column : View.MatrixColumns) cells.push_back(MatrixCell(row, column));
      rows.push_back({{"rank", Rank(row)}, {"name", NameOf(row)}, {"cells", std::move(cells)}});
    }
    if (!Replays.Command.empty()) matrix["replay_command"] = Replays.Command + " --pairing K --round R";
    matrix["columns"] = std::move(columns);
    matrix["rows"] = std::move(rows);
    values["matrix"] = std::move(matrix);
  }

  json ProfileCard(int w) const {
    const TreportProfile* profile = View.ProfileOf(w);
    std::string meta = profile != nullptr ? Plural(profile->Rounds, "round", "rounds") + " played" : "no round played";
    if (View.Warriors[w].Length > 0) meta += " \xC2\xB7 " + Plural(View.Warriors[w].Length, "instruction", "instructions");
    if (View.Warriors[w].Role == TwarriorRole::Opponent) meta += " \xC2\xB7 opponent";
    json card = {{"warrior", std::to_string(w)},
                 {"rank", Rank(w)},
                 {"name", NameOf(w)},
                 {"meta", meta},
                 {"played", profile != nullptr}};
    if (profile == nullptr) return card;
    card["chart_label"] = "Counters per round of " + NameOf(w) + " beside the field's median";
    json counters = json::array();
    // Names, the warrior's values and the medians share one index, so all three must hold at least
    // CounterCount entries.
    for (int k = 0; k < View.CounterCount; ++k) {
      counters.push_back({{"name", View.CounterNames[k]},
                          {"per_round", FormatPerRound(profile->PerRound[k])},
                          {"median", FormatPerRound(View.MedianPerRound[k])}});
    }
    card["counters"] = std::move(counters);
    return card;
  }

  void Profiles(json& values) const {
    values["profiles_shown"] = !View.Profiles.empty();
    json cards = json::array();
    // With no profile at all there are no cards; with at least one, each warrior in WarriorOrder
    // gets a card, even one that played no round.
    if (!View.Profiles.empty())
      for (const int w : View.WarriorOrder) cards.push_back(ProfileCard(w));
    values["cards"] = std::move(cards);
  }

  // The sides of a mapped pairing: index, name, and "vs" before all but the first.
  json Sides(const TreportPairing& pairing) const {
    json sides = json::array();
    for (size_t i = 0; i < pairing.Sides.size(); ++i)
      sides.push_back({{"side", std::to_string(i)}, {"name", NameOf(pairing.Warriors[i])}, {"vs", i > 0}});
    return sides;
  }

  json CoreMap(const TreportCoreMap& map) const {
    const TreportPairing& pairing = View.Pairings[map.Pairing];
    std::string meta = "pairing " + std::to_string(pairing.Index) + " \xC2\xB7 " +
                       Plural(pairing.Rounds, "round", "rounds") + " \xC2\xB7 " +
                       Plural(map.CoreSize, "cell", "cells") + " \xC2\xB7 points ";
    for (size_t i = 0; i < pairing.Sides.size(); ++i) {
      if (i > 0) meta += " : ";
      meta += GroupDigits(pairing.Sides[i].Points);
    }
    json layers = json::array();
    for (const char* layer : kLayers) {
      json boxes = json::array();
      // A box for each layer and side, so two sides give two boxes a layer.
      for (size_t i = 0; i < pairing.Sides.size(); ++i)
        boxes.push_back({{"side", std::to_string(i)},
                         {"box_label", std::string("cells ") + layer + " by " + NameOf(pairing.Warriors[i])}});
      layers.push_back({{"layer", layer}, {"boxes", std::move(boxes)}});
    }
    json card = {{"source", std::to_string(map.Source)},
            {"index", std::to_string(pairing.Index)},
            {"sides", Sides(pairing)},
            {"meta", meta},
            {"label", "Core map of pairing " + std::to_string(pairing.Index)},
            {"layers", std::move(layers)}};
    // Names the last round, and rounds count from 0: 10 rounds give --round 9. A pairing without
    // rounds has nothing to replay and gets no command.
    if (!Replays.Command.empty() && pairing.Rounds > 0)
      card["replay_command"] = Replays.Command + " --pairing " + std::to_string(pairing.Index) + " --round " +
                               std::to_string(pairing.Rounds - 1);
    // Looked up by pairing.Index, the number the replay command uses, and not by the position in
    // View.Pairings that map.Pairing holds.
    if (const auto page = Replays.Pages.find(pairing.Index); page != Replays.Pages.end()) card["replay"] = page->second;
    return card;
  }

  void CoreMaps(json& values) const {
    values["maps_shown"] = !View.CoreMaps.empty();
    values["map_index"] = View.CoreMaps.size() > 1;
    json names = json::array();
    for (const char* layer : kLayers) names.push_back(layer);
    values["layer_names"] = std::move(names);
    json maps = json::array();
    for (const TreportCoreMap& map : View.CoreMaps) maps.push_back(CoreMap(map));
    values["maps"] = std::move(maps);
  }

  // Unformatted numbers for the page script, where the other values are largely finished texts.
  // Lists are matched by position: per_round and median follow counters, and a map's warriors are
  // indexes into names, so none of them may be reordered or filtered alone.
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
};

// The page template, parsed once, with the page's style sheet and scripts.
const TpageTemplate& PageTemplate() {
  // A static local is set up once even when several threads arrive together. If parsing throws,
  // nothing is kept and the next call tries again.
  static const TpageTemplate kTemplate(ReportPageTemplate(), [](std::string_view name) -> const std::string_view* {
    // Static because the lookup hands out pointers to them, which have to outlive the call. An
    // unknown name gives null, and the template's constructor turns that into EpageTemplateError.
    static const std::string_view kGuard = ReportPageGuard(), kStyle = ReportPageStyle(),
                                  kChart = ReportChartLibrary(), kScript = ReportPageScript();
    if (name == "guard") return &kGuard;
    if (name == "style") return &kStyle;
    if (name == "chart") return &kChart;
    if (name == "script") return &kScript;
    return nullptr;
  });
  return kTemplate;
}

}  // namespace

void WriteTournamentHtmlReport(const json& tournament, std::ostream& out) {
  WriteTournamentHtmlReport(tournament, out, TreportReplays{});
}

// Uses an empty set of replays, so a hill page carries no replay commands and no links to replay
// pages.
void WriteHillHtmlReport(const json& tournament, const TreportHill& hill, std::ostream& out) {
  const TtournamentView view(tournament);
  const TreportReplays replays;
  std::string page;
  PageTemplate().Render(TpageValues(tournament, view, replays, &hill).Values(), page);
  out << page;
}

// The page is complete before the first byte goes out, so an exception from the view or the
// template leaves the stream untouched.
void WriteTournamentHtmlReport(const json& tournament, std::ostream& out, const TreportReplays& replays) {
  const TtournamentView view(tournament);
  std::string page;
  PageTemplate().Render(TpageValues(tournament, view, replays).Values(), page);
  out << page;
}

bool WriteTournamentHtmlReportFromText(std::string_view text, std::ostream& out) {
  return WriteTournamentHtmlReportFromText(text, out, TreportReplays{});
}

bool WriteTournamentHtmlReportFromText(std::string_view text, std::ostream& out, const TreportReplays& replays) {
  // The last argument turns parse exceptions off; a text that is not JSON gives a discarded value
  // instead, and false then means that nothing was written. Exceptions thrown later, while the
  // page is built from valid JSON, still reach the caller.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (document.is_discarded()) return false;
  WriteTournamentHtmlReport(document, out, replays);
  return true;
}
