/*
 * Turns standings, challenge outcomes and history entries into finished strings, with no output of
 * its own and nothing kept between calls. The text tables are gathered as rows of string cells,
 * header first, and laid out only when complete, because a column's width depends on its widest
 * cell. The JSON forms fill an ordered document, so keys print in the order they are written here.
 * Rows keep the order they arrive in; nothing here sorts them or checks their ranks.
 */
#include "hill/unit_ThillReport_version_001.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

using TjsonValue = nlohmann::ordered_json;

namespace {

// Rounds to the given number of decimals and keeps trailing zeros: 66.666 with 1 gives "66.7", 5
// with 2 gives "5.00".
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Quotes a field only when a comma, quote or line break would otherwise split it; other text
// passes unchanged. Inner quotes are doubled, so a"b becomes "a""b".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Adds a plain "s" for every count but 1, so 0 gives "0 warriors"; the word must form its plural
// that way.
std::string Plural(int64_t n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// Columns padded to their widest cell; those in `left` are aligned left,
// the others right. Trailing blanks are cut.
std::string Table(const std::vector<std::vector<std::string>>& lines, const std::vector<bool>& left) {
  // The size of `left` fixes the number of columns, so no line may hold more cells than it has
  // flags. Widths count bytes, not characters, so a name with multibyte UTF-8 letters gets less
  // padding than its looks need.
  std::vector<size_t> widths(left.size(), 0);
  for (const auto& line : lines)
    for (size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], line[c].size());
  std::string out;
  for (const auto& line : lines) {
    std::string text;
    for (size_t c = 0; c < line.size(); ++c) {
      const std::string padding(widths[c] - line[c].size(), ' ');
      if (c > 0) text += "  ";
      text += left[c] ? line[c] + padding : padding + line[c];
    }
    // For a line of blanks only, find_last_not_of returns npos, and adding 1 wraps it to 0, which
    // leaves an empty line.
    out += text.substr(0, text.find_last_not_of(' ') + 1) + '\n';
  }
  return out;
}

std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

}  // namespace

// The product is taken in double, so large counts cannot overflow an integer: 1 of 3 gives 33.33.
// The zero test keeps a warrior without rounds from dividing by zero.
double ThillReport::Percent(int64_t part, int64_t whole) {
  return whole > 0 ? static_cast<double>(part) * 100.0 / static_cast<double>(whole) : 0.0;
}

// The headline counts the rows actually given and prints the hill's size beside it, so a
// part-filled hill reads "hill of 3 warriors (size 20)".
std::string ThillReport::StandingsText(const ThillSummary& summary, const std::vector<ThillStanding>& rows) {
  std::string out = "hill of " + Plural(static_cast<int64_t>(rows.size()), "warrior") + " (size " +
                    std::to_string(summary.Size) + ") after " + Plural(summary.Challenges, "challenge") +
                    ", seed " + std::to_string(summary.Seed) + "\n\n";
  std::vector<std::vector<std::string>> lines = {{"rank", "name", "author", "score", "win%", "loss%", "tie%", "age"}};
  for (const ThillStanding& row : rows)
    lines.push_back({std::to_string(row.Rank), row.Name, row.Author, Fixed(row.Score, 2),
                     Fixed(Percent(row.Wins, row.Rounds), 1), Fixed(Percent(row.Losses, row.Rounds), 1),
                     Fixed(Percent(row.Ties, row.Rounds), 1), std::to_string(row.Age)});
  // One flag per header cell, in the same order: name and author align left, the numbers right. A
  // new column needs a header, a cell and a flag here.
  return out + Table(lines, {false, true, true, false, false, false, false, false});
}

// Percentages carry two decimals here against one in the text table. The raw counts follow, so a
// reader can recompute them exactly. The header and the row expression must change together.
std::string ThillReport::StandingsCsv(const std::vector<ThillStanding>& rows) {
  std::ostringstream out;
  out << "rank,name,author,score,win_pct,loss_pct,tie_pct,age,points,wins,losses,ties,rounds,hash\n";
  for (const ThillStanding& row : rows)
    out << row.Rank << ',' << CsvField(row.Name) << ',' << CsvField(row.Author) << ',' << Fixed(row.Score, 2) << ','
        << Fixed(Percent(row.Wins, row.Rounds), 2) << ',' << Fixed(Percent(row.Losses, row.Rounds), 2) << ','
        << Fixed(Percent(row.Ties, row.Rounds), 2) << ',' << row.Age << ',' << row.Points << ',' << row.Wins << ','
        << row.Losses << ',' << row.Ties << ',' << row.Rounds << ',' << row.Hash << '\n';
  return out.str();
}

// Scores and percentages go in as unrounded doubles, unlike in the text and CSV forms.
std::string ThillReport::StandingsJson(const ThillSummary& summary, const std::vector<ThillStanding>& rows) {
  TjsonValue standings = TjsonValue::array();
  for (const ThillStanding& row : rows)
    standings.push_back({{"rank", row.Rank},
                         {"name", row.Name},
                         {"author", row.Author},
                         {"hash", row.Hash},
                         {"score", row.Score},
                         {"win_pct", Percent(row.Wins, row.Rounds)},
                         {"loss_pct", Percent(row.Losses, row.Rounds)},
                         {"tie_pct", Percent(row.Ties, row.Rounds)},
                         {"age", row.Age},
                         {"points", row.Points},
                         {"wins", row.Wins},
                         {"losses", row.Losses},
                         {"ties", row.Ties},
                         {"rounds", row.Rounds}});
  // The seed is written as a string because many JSON readers hold numbers as doubles, which are
  // exact only up to 2^53, while a seed may use all 64 bits.
  const TjsonValue document = {{"size", summary.Size},
                               {"seed", std::to_string(summary.Seed)},
                               {"challenges", summary.Challenges},
                               {"standings", standings}};
  // dump throws if a string such as a name is not valid UTF-8; the text and CSV forms pass such
  // bytes through.
  return document.dump(1) + "\n";
}

std::string ThillReport::ChallengesText(const std::vector<TchallengeOutcome>& outcomes) {
  std::string out;
  for (const TchallengeOutcome& outcome : outcomes) {
    // A refused challenger gets this single line, as rank, score and pairings are printed only for
    // one that was played.
    if (outcome.Refused) {
      out += outcome.Name + ": refused: " + outcome.Refusal + "\n";
      continue;
    }
    // A rank beyond the member count means the challenger did not stay: with 20 members, rank 20
    // is on the hill and rank 21 was pushed off at once.
    out += outcome.Name + ": rank " + std::to_string(outcome.Rank) + ", score " + Fixed(outcome.Score, 2) +
           (outcome.Rank <= outcome.Members ? ", on the hill" : ", pushed off at once") +
           " (" + Plural(outcome.Members, "member") + ")\n";
    out += "  pushed off: " + Names(outcome.PushedOff) + "\n";
    out += "  pairings: " + std::to_string(outcome.Played) + " played, " + std::to_string(outcome.Recalled) +
           " recalled\n";
  }
  return out;
}

// Each entry holds either "refused" with the reason or the result keys, never both, so a reader
// can tell the two cases by the presence of "refused".
std::string ThillReport::ChallengesJson(const std::vector<TchallengeOutcome>& outcomes) {
  TjsonValue list = TjsonValue::array();
  for (const TchallengeOutcome& outcome : outcomes) {
    TjsonValue entry = {{"name", outcome.Name}, {"file", outcome.File}, {"hash", outcome.Hash}};
    if (outcome.Refused) {
      entry["refused"] = outcome.Refusal;
    } else {
      entry["challenge"] = outcome.Challenge;
      entry["rank"] = outcome.Rank;
      entry["score"] = outcome.Score;
      entry["members"] = outcome.Members;
      // The vector becomes a JSON array, empty when nobody left, where the text form prints
      // "none".
      entry["pushed_off"] = outcome.PushedOff;
      entry["played"] = outcome.Played;
      entry["recalled"] = outcome.Recalled;
    }
    list.push_back(entry);
  }
  return TjsonValue{{"challenges", list}}.dump(1) + "\n";
}

// The empty case is caught before Names, so the table shows "-" instead of "none". With no entries
// the header line alone is returned.
std::string ThillReport::HistoryText(const std::vector<ThillHistoryEntry>& entries) {
  std::vector<std::vector<std::string>> lines = {
      {"#", "when", "challenger", "rank", "score", "played", "recalled", "pushed off"}};
  for (const ThillHistoryEntry& entry : entries)
    lines.push_back({std::to_string(entry.Challenge), entry.At, entry.Name, std::to_string(entry.Rank),
                     Fixed(entry.Score, 2), std::to_string(entry.Played), std::to_string(entry.Recalled),
                     entry.PushedOff.empty() ? "-" : Names(entry.PushedOff)});
  return Table(lines, {false, true, true, false, false, false, false, true});
}

// No entries still give a document, with an empty "history" array, because the list is created as
// an array and not left null.
std::string ThillReport::HistoryJson(const std::vector<ThillHistoryEntry>& entries) {
  TjsonValue list = TjsonValue::array();
  for (const ThillHistoryEntry& entry : entries)
    list.push_back({{"challenge", entry.Challenge},
                    {"at", entry.At},
                    {"name", entry.Name},
                    {"hash", entry.Hash},
                    {"rank", entry.Rank},
                    {"score", entry.Score},
                    {"played", entry.Played},
                    {"recalled", entry.Recalled},
                    {"pushed_off", entry.PushedOff}});
  return TjsonValue{{"history", list}}.dump(1) + "\n";
}
