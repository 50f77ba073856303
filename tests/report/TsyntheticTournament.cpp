/*
 * Builds a whole tournament document from the options alone. SyntheticTournament draws the
 * warriors, then the result of each pairing, and adds the results to totals from which the
 * standings are sorted; the leader found there decides which pairings get a core map. One
 * generator feeds warriors and pairings, so adding, removing or reordering a draw changes
 * everything after it. CoreMap seeds a generator of its own, so the choice of maps leaves the
 * scores alone.
 */
#include "TsyntheticTournament.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "tournament/unit_Base64_version_001.h"

namespace {

using nlohmann::json;

// Counter k has the same place in kWeights, in each kProfiles row and in SyntheticCounterLabels,
// so a change of order must be made in all of them. A std::array initializer that is too short is
// filled with zeros without an error.
constexpr int kCounters = 17;
constexpr std::array<int64_t, kCounters> kWeights = {7, 10, 50, 9, 3, 20, 1, 6, 5, 0, 1, 100, 20, 9, 3, 2, 4};

// The values index kKindNames and kProfiles, and SyntheticTournament casts w % 4 to this type, so
// order and count must match.
enum Tkind { kBomber, kScanner, kReplicator, kImp };
constexpr const char* kKindNames[] = {"Bomber", "Scanner", "Paper", "Imp"};
constexpr const char* kAdjectives[] = {"Iron", "Quiet", "Blue", "Rapid", "Hollow", "Silver", "Crimson", "Lazy",
                                       "Bright", "Distant"};

// Counters per round of each kind, in the printed order.
constexpr std::array<std::array<double, kCounters>, 4> kProfiles = {{
    {2000, 4, 2000, 0, 0, 0, 0, 0, 0, 0, 0.2, 0.5, 3, 0, 0, 0.5, 0},
    {900, 12, 700, 120, 0, 0, 1, 15, 2500, 1, 0.3, 0.8, 5, 20, 0, 1, 40},
    {3000, 800, 150, 0, 0, 2500, 300, 20, 30, 8000, 0.1, 0.4, 8, 0, 0, 3, 2},
    {4000, 3000, 0, 0, 0, 4000, 8, 0, 0, 64, 0, 0.1, 0, 0, 0, 2, 0},
}};

// xorshift64*: small, fast and the same everywhere.
class Trandom {
 public:
  // The 1 keeps seed 0 from giving a zero state, which xorshift can never leave.
  explicit Trandom(uint64_t seed) : State(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    State ^= State >> 12;
    State ^= State << 25;
    State ^= State >> 27;
    // The product is only the output; the state keeps the unmultiplied value.
    return State * 0x2545F4914F6CDD1Dull;
  }
  // Keeps the top 53 bits and divides by 2^53, so the result is exact in a double and lies in [0,
  // 1).
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  // Gives 0 to n - 1; n must be positive, as n = 0 would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t State;
};

// One flag per cell, all false at first. Act fills the last four sets; CoreMap fills Owned once
// both sides have written.
struct Tsets {
  std::vector<bool> Owned, Executed, Bombed, Stunned, Spawned;
  explicit Tsets(int cells) : Owned(cells), Executed(cells), Bombed(cells), Stunned(cells), Spawned(cells) {}
};

std::string Encode(const std::vector<bool>& bits) {
  // Cell c is bit c % 8 of byte c / 8, lowest bit first: cell 10 sets the value 4 in byte 1. The
  // size rounds up, so 17 cells take 3 bytes.
  std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
  for (size_t c = 0; c < bits.size(); ++c) {
    if (bits[c]) bytes[c / 8] |= static_cast<uint8_t>(1u << (c % 8));
  }
  return EncodeBase64(bytes);
}

// What a warrior of `kind` placed at `start` writes and does during a round
// against an enemy placed at `enemy`; `writes` receives every cell it writes.
void Act(Tkind kind, int start, int enemy, int cells, Trandom& random, Tsets& sets, std::vector<int>& writes) {
  // The second step is for negative cells, since % keeps the sign: -12 in a core of 8000 becomes
  // 7988.
  const auto at = [cells](int64_t c) { return static_cast<int>(((c % cells) + cells) % cells); };
  // A null set marks the warrior's own code, which counts for ownership but not as a bomb.
  // Repeated writes stay in the list.
  const auto write = [&](int c, std::vector<bool>* set) {
    writes.push_back(c);
    if (set != nullptr) (*set)[c] = true;
  };
  switch (kind) {
    case kBomber:
      for (int k = 0; k < 4; ++k) write(at(start + k), nullptr);
      for (int k = 0; k < 3; ++k) sets.Executed[at(start + k)] = true;
      // Starting at k = 1 puts the first bomb at offset 6, clear of the four cells of code. With
      // 8000 cells k runs to 1499, so the last bomb is at 5998, about three quarters round the
      // core.
      for (int k = 1; k < cells / 4 * 3 / 4; ++k) write(at(start + 4 * static_cast<int64_t>(k) + 2), &sets.Bombed);
      break;
    case kScanner:
      for (int k = 0; k < 10; ++k) write(at(start + k), nullptr);
      for (int k = 0; k < 8; ++k) sets.Executed[at(start + k)] = true;
      sets.Spawned[at(start + 7)] = true;
      for (int k = 1; k < cells / 97; ++k) write(at(start + 97 * static_cast<int64_t>(k)), &sets.Bombed);
      for (int k = -12; k < 30; ++k) write(at(enemy + k), &sets.Bombed);
      // These cells lie inside the range just bombed, so they are in both sets and twice in
      // `writes`.
      for (int k = -4; k < 22; ++k) write(at(enemy + k), &sets.Stunned);
      break;
    case kReplicator:
      for (int copy = 0; copy < 10; ++copy) {
        // The first copy is the placed warrior and uses no draw. The others land anywhere and may
        // overlap.
        const int base = copy == 0 ? start : random.Below(cells);
        sets.Spawned[at(base)] = true;
        for (int k = 0; k < 8; ++k) {
          write(at(base + k), nullptr);
          sets.Executed[at(base + k)] = true;
        }
        for (int b = 0; b < 3; ++b) write(random.Below(cells), &sets.Bombed);
      }
      break;
    case kImp:
      for (int k = 0; k < cells * 3 / 10; ++k) {
        write(at(start + k), nullptr);
        sets.Executed[at(start + k)] = true;
      }
      sets.Spawned[at(start)] = true;
      break;
  }
}

json CoreMap(int64_t pairing, Tkind a, Tkind b, int cells, uint64_t seed) {
  // Seeding by pairing makes a map independent of which other maps are drawn, so "top" and "all"
  // give the same map for a pairing.
  Trandom random(seed * 7919 + static_cast<uint64_t>(pairing));
  const int startA = random.Below(cells);
  // The gap is cells / 4 plus less than cells / 2, so the two are about a quarter of the core or
  // more apart either way round: 2000 to 5999 of 8000. Below needs cells to be at least 2 here.
  const int startB = (startA + cells / 4 + random.Below(cells / 2)) % cells;
  std::array<Tsets, 2> sets = {Tsets(cells), Tsets(cells)};
  std::array<std::vector<int>, 2> writes;
  Act(a, startA, startB, cells, random, sets[0], writes[0]);
  Act(b, startB, startA, cells, random, sets[1], writes[1]);
  // Cells both wrote go to either at random: the later writer holds a cell.
  std::vector<int> owner(cells, -1);
  for (int side = 0; side < 2; ++side) {
    for (const int c : writes[side]) {
      // A draw is made only for a cell already taken. Side 1 gets one per write, so a cell it
      // wrote twice over side 0 becomes its own three times in four.
      if (owner[c] < 0 || random.Below(2) == 0) owner[c] = side;
    }
  }
  json sides = json::array();
  for (int side = 0; side < 2; ++side) {
    // Cells nobody wrote stay at -1 and so belong to neither side.
    for (int c = 0; c < cells; ++c) sets[side].Owned[c] = owner[c] == side;
    sides.push_back({{"owned", Encode(sets[side].Owned)},
                     {"executed", Encode(sets[side].Executed)},
                     {"bombed", Encode(sets[side].Bombed)},
                     {"stunned", Encode(sets[side].Stunned)},
                     {"spawned", Encode(sets[side].Spawned)}});
  }
  return {{"pairing", pairing}, {"core_size", cells}, {"sides", sides}};
}

}  // namespace

const std::vector<std::string>& SyntheticCounterLabels() {
  static const std::vector<std::string> kLabels = {
      "UniqueCorePositionsOwned----------->: ", "UniqueCorePositionsExecuted-------->: ",
      "UniqueCorePositionsBombed---------->: ", "UniqueCorePositionsStunned--------->: ",
      "UniqueCorePositionsJumpInjected---->: ", "UniqueCorePositionsCopiedTo-------->: ",
      "UniqueCorePositionsSpawned--------->: ", "UniqueCorePositionsInternalDecisions: ",
      "UniqueCorePositionsExternalDecisions: ", "FriendlyProcessesSpawned->: ",
      "EnemyProcessesSpawned---->: ",           "EnemyProcessesKilled----->: ",
      "EnemyPositionsBombed----->: ",           "EnemyPositionsStunned---->: ",
      "EnemyPositionsJumpInjected: ",           "EnemyPositionsInjected--->: ",
      "EnemyPositionsDecisions-->: "};
  return kLabels;
}

const std::vector<std::string>& HostileNames() {
  // A hex escape takes in all hex digits that follow, so the spaces after \xc3 and \x01 must stay:
  // without them the next letters, a and c, would be read as digits.
  static const std::vector<std::string> kNames = {
      "</script><script>document.documentElement.setAttribute('data-pwned','1')</script>",
      "<img src=x onerror=\"document.documentElement.setAttribute('data-pwned','2')\">",
      "Quote \" ' & <!-- ]]> `${x}` </SCRIPT",
      "Broken \xff\xfe UTF-8 \xc3 and \x01 control",
      "Zo\xc3\xab \xf0\x9f\x90\x89 \xe6\x97\xa5\xe6\x9c\xac"};
  return kNames;
}

json SyntheticTournament(const TsyntheticOptions& options) {
  Trandom random(options.Seed);
  const int n = options.Warriors;
  std::vector<Tkind> kinds;
  std::vector<double> strength;
  json warriors = json::array();
  for (int w = 0; w < n; ++w) {
    const Tkind kind = static_cast<Tkind>(w % 4);
    kinds.push_back(kind);
    // Strength and hash are drawn whether or not a name was given, so options.Names does not
    // change any score.
    strength.push_back(random.Unit());
    std::string name;
    if (static_cast<size_t>(w) < options.Names.size()) {
      name = options.Names[w];
    } else {
      // Ten adjectives and four kinds give 40 different names, then a number is added: warrior 5
      // is "Quiet Scanner", warrior 45 "Quiet Scanner 2".
      name.append(kAdjectives[(w / 4) % 10]).append(" ").append(kKindNames[kind]);
      if (w >= 40) name.append(" ").append(std::to_string(w / 40 + 1));
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(random.Next()));
    warriors.push_back({{"name", name},
                        {"file", "warriors/warrior" + std::to_string(w) + ".red"},
                        {"hash", hash},
                        {"length", kind == kBomber ? 4 : kind == kScanner ? 10 : kind == kReplicator ? 8 : 1},
                        {"role", "entrant"}});
  }

  struct Ttotal {
    int64_t Points = 0, Wins = 0, Losses = 0, Ties = 0, Rounds = 0, Detailed = 0;
  };
  std::vector<Ttotal> totals(n);
  json pairings = json::array();
  std::vector<std::pair<int, int>> pairs;
  for (int a = 0; a < n; ++a) {
    // Each pair appears once with a < b. Its place in this list is the pairing index that the core
    // maps refer to.
    for (int b = a + 1; b < n; ++b) pairs.emplace_back(a, b);
  }
  for (size_t index = 0; index < pairs.size(); ++index) {
    const auto [a, b] = pairs[index];
    const int64_t rounds = options.Rounds;
    const double ties = 0.1 + 0.3 * random.Unit();
    // The share of decided rounds that a wins: strengths 0.9 and 0.4 give 0.9. The clamp leaves
    // the weaker side some chance.
    const double pA = std::clamp(0.5 + (strength[a] - strength[b]) * 0.8, 0.02, 0.98);
    const int64_t winsA = std::llround((1 - ties) * pA * static_cast<double>(rounds));
    const int64_t winsB = std::llround((1 - ties) * (1 - pA) * static_cast<double>(rounds));
    // Ties take the remainder, so the three counts add up to the rounds. With 100 rounds, ties 0.2
    // and pA 0.75 this is 60, 20 and 20.
    const int64_t tied = rounds - winsA - winsB;
    json sides = json::array();
    // Side 0 is a and side 1 is b, as in "warriors" and in CoreMap; wins and losses swap between
    // them.
    for (const auto& [w, wins, losses] : {std::tuple{a, winsA, winsB}, std::tuple{b, winsB, winsA}}) {
      json counters = json::array();
      int64_t detailed = 0;
      for (int k = 0; k < kCounters; ++k) {
        const double value = kProfiles[kinds[w]][k] * static_cast<double>(rounds) * (0.7 + 0.6 * random.Unit());
        const int64_t counter = std::llround(value);
        counters.push_back(counter);
        // Uses the rounded counter, so the score can be recomputed exactly from the counters in
        // the document.
        detailed += counter * kWeights[k];
      }
      const int64_t points = 3 * wins + tied;
      sides.push_back({{"points", points},
                       {"wins", wins},
                       {"losses", losses},
                       {"ties", tied},
                       {"counters", counters},
                       {"detailed_score", detailed}});
      totals[w].Points += points;
      totals[w].Wins += wins;
      totals[w].Losses += losses;
      totals[w].Ties += tied;
      totals[w].Rounds += rounds;
      totals[w].Detailed += detailed;
    }
    pairings.push_back({{"index", index}, {"warriors", {a, b}}, {"rounds", rounds}, {"sides", sides}});
  }

  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  // The stable sort leaves warriors with equal points in index order, yet each still gets a rank
  // of its own.
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return totals[x].Points > totals[y].Points; });
  json standings = json::array();
  for (int r = 0; r < n; ++r) {
    const int w = order[r];
    const Ttotal& t = totals[w];
    // The hill score is points per 100 rounds: 450 points in 300 rounds give 150. A warrior
    // without rounds gets 0 instead of a division by zero.
    standings.push_back({{"rank", r + 1},
                         {"warrior", w},
                         {"name", warriors[w]["name"]},
                         {"points", t.Points},
                         {"wins", t.Wins},
                         {"losses", t.Losses},
                         {"ties", t.Ties},
                         {"rounds", t.Rounds},
                         {"hill_score", t.Rounds > 0 ? static_cast<double>(t.Points) * 100 / static_cast<double>(t.Rounds) : 0.0},
                         {"detailed_score", t.Detailed}});
  }

  json maps = json::array();
  for (size_t index = 0; index < pairs.size(); ++index) {
    const auto [a, b] = pairs[index];
    // Needs the finished order, so maps come after the standings. With "top" this gives n - 1
    // maps, one for each opponent of the leader.
    const bool top = n > 0 && (a == order[0] || b == order[0]);
    if (options.Maps == "all" || (options.Maps == "top" && top)) {
      maps.push_back(CoreMap(static_cast<int64_t>(index), kinds[a], kinds[b], options.CoreSize, options.Seed));
    }
  }

  // The seed is written as a string because many JSON readers hold numbers as doubles, which
  // cannot represent every 64-bit value.
  return {{"format", 1},
          {"tool", "velderan-tournament"},
          {"version", "1.0.0"},
          {"kind", "round-robin"},
          {"partial", false},
          {"seed", std::to_string(options.Seed)},
          {"settings",
           {{"pspace_enabled", 1},
            {"core_size", options.CoreSize},
            {"pspace_size", 500},
            {"max_warrior_size", 100},
            {"max_warriors", 0},
            {"max_processes", 8000},
            {"max_cycles", 80000},
            {"max_rounds", options.Rounds},
            {"min_distance", 100},
            {"battle_type", "duel"},
            {"scoring", "wins-ties"}}},
          {"counter_names", SyntheticCounterLabels()},
          {"warriors", warriors},
          {"pairings", pairings},
          {"standings", standings},
          {"core_maps", maps}};
}
