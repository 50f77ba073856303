#include "tournament/unit_TtournamentPartReader_version_001.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "config/unit_TsimulatorSettings_version_001.h"
#include "core/unit_NumberText_version_001.h"
#include "core/unit_TsimulatorWarriorStatistics_version_001.h"
#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "tournament/unit_Base64_version_001.h"
#include "tournament/unit_TtournamentPartParser_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentReport_version_001.h"
#include "tournament/unit_TtournamentSchema_version_001.h"
#include "velderan_version.h"

namespace {

// Objects as std::map: a member is found in logarithmic time, so an object
// of n keys costs n log n to build. (An insertion-ordered object looks each
// key up linearly: n^2, minutes for a few megabytes of keys.)
using Tjson = nlohmann::json;
using S = TtournamentSchema;

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
// The parser's own message is cut to this many bytes.
constexpr size_t kParseMessageLimit = 160;

constexpr const char* kKindPhrases[] = {"a round robin", "a benchmark", "a multi battle"};  // ORDER KIND

// Where a value sits in the document, e.g. pairings[3].sides[0].points: a
// chain of places on the reader's stack, written out for a message only.
// A place must not outlive its parent.
struct Tplace {
  const Tplace* Parent = nullptr;  // null: the document itself
  const char* Key = nullptr;       // a member's name; null for an array entry
  size_t Index = 0;

  Tplace Member(const char* key) const { return {this, key, 0}; }
  Tplace Entry(size_t index) const { return {this, nullptr, index}; }
  std::string Text() const {
    if (Parent == nullptr) return "";
    const std::string parent = Parent->Text();
    if (Key == nullptr) return parent + "[" + std::to_string(Index) + "]";
    return parent + (parent.empty() ? "" : ".") + Key;
  }
};

// A value of the document as a message shows it.
std::string Shown(const Tjson& value) {
  switch (value.type()) {
    case Tjson::value_t::string:
      return "\"" + TtournamentPartReader::Printable(value.get_ref<const std::string&>()) + "\"";
    case Tjson::value_t::array:
      return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries");
    case Tjson::value_t::object: return "an object";
    default: return value.dump();  // a number, true, false or null: a few characters
  }
}

// True when arrays and objects in `text` nest deeper than `limit`. Brackets
// inside strings do not count. Wherever the parser would get to, its depth
// is at most the one counted here.
bool DeeperThan(const std::string& text, int limit) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// nlohmann's message without its "[json.exception....] " tag, printable and cut.
std::string ParseMessage(const std::string& what) {
  const size_t tag = what.rfind("] ", what.find(' '));
  return TtournamentPartReader::Printable(tag == std::string::npos ? what : what.substr(tag + 2), kParseMessageLimit);
}

// True, with `number` set, when `value` is a whole number from `low` to `high`.
bool WholeNumber(const Tjson& value, int64_t low, int64_t high, int64_t& number) {
  if (value.is_number_unsigned()) {
    const uint64_t positive = value.get<uint64_t>();
    if (high < 0 || positive > static_cast<uint64_t>(high)) return false;
    number = static_cast<int64_t>(positive);
    return number >= low;
  }
  if (!value.is_number_integer()) return false;
  number = value.get<int64_t>();
  return number >= low && number <= high;
}

// One reading of one document, strict or lenient; see the header. Every
// check calls Refuse, the one refusal point, which throws when strict and
// records nothing when lenient; the helpers then return a neutral value
// (null, an empty array or string, a fallback number). The mode itself
// decides only what is read: the ranges of numbers, the settings kept, and
// which entries a lenient reading drops.
class TdocumentReader {
 public:
  // `pairingsAside`: the entries of "pairings" as compact text
  // (TtournamentPartParser), or null to read them from the document.
  // Each is let go once read.
  TdocumentReader(const std::string& file, TdocumentMode mode, std::vector<std::string>* pairingsAside = nullptr)
      : File(file), Strict(mode == TdocumentMode::Strict), PairingsAside(pairingsAside) {}

  TtournamentDocument Read(const Tjson& document) {
    const Tplace root;
    const auto tool = document.find(S::kTool);
    const bool ours = document.is_object() && tool != document.end() && tool->is_string() &&
                      tool->get_ref<const std::string&>() == S::kToolName;
    if (!ours) Refuse(root, "not a velderan-tournament document");
    Doc.Tool = Text(document, S::kTool);

    const Tplace format = root.Member(S::kFormat);
    (void)Integer(Get(document, format), format, TtournamentSchema::kFormatVersion, TtournamentSchema::kFormatVersion);
    // Parts of different builds may differ in what they hold (their seeding,
    // counters or rules): they are not merged.
    const Tplace version = root.Member(S::kVersion);
    const Tjson& versionValue = Get(document, version);
    if (!versionValue.is_string() || versionValue.get_ref<const std::string&>() != VELDERAN_VERSION)
      RefuseExpected(
          version,
          std::string("\"") + VELDERAN_VERSION + "\" (this build; parts of other builds do not merge)",
          versionValue);
    Doc.Version = Text(document, S::kVersion);
    const Tplace kind = root.Member(S::kKind);
    const size_t kindIndex = Choice(Get(document, kind), kind, kTournamentKindNames);
    Doc.HasKind = kindIndex < std::size(kTournamentKindNames);
    if (Doc.HasKind) Result.Kind = static_cast<TtournamentKind>(kindIndex);
    const Tplace partial = root.Member(S::kPartial);
    const Tjson& partialValue = Get(document, partial);
    if (!partialValue.is_boolean()) RefuseExpected(partial, "true or false", partialValue);
    Result.Partial = partialValue.is_boolean() && partialValue.get<bool>();
    ReadSeed(document, root);
    ReadSettings(document, root);
    ReadCounterNames(document, root);
    // A tournament played for the scores alone says so, and its sides hold
    // no counters.
    if (const auto found = document.find(S::kStatistics); found != document.end()) {
      const Tplace place = root.Member(S::kStatistics);
      if (String(*found, place) != S::kStatisticsNone)
        RefuseExpected(place, std::string("\"") + S::kStatisticsNone + "\"", *found);
      Result.Statistics = !(found->is_string() && found->get_ref<const std::string&>() == S::kStatisticsNone);
    }
    if (!Result.Statistics) {
      Doc.CounterNames.clear();
      Doc.CounterCount = 0;
    }
    ReadWarriors(document, root);
    ReadShard(document, root);
    ReadPairings(document, root);
    ReadStandings(document);
    ReadCoreMaps(document, root);
    Doc.Result = std::move(Result);
    return std::move(Doc);
  }

 private:
  // The one place where a document is refused: reading strictly, `what`
  // at `place` ends the reading with one line naming the file and the
  // place; reading leniently, nothing is recorded and the caller goes on
  // with the neutral value it chose.
  void Refuse(const Tplace& place, const std::string& what) const {
    if (!Strict) return;
    const std::string where = place.Text();
    throw EtournamentPartError(File + ": " + (where.empty() ? "" : where + ": ") + what);
  }
  // Refuse with "expected WHAT, found <the value>".
  void RefuseExpected(const Tplace& place, const std::string& what, const Tjson& found) const {
    if (Strict) Refuse(place, "expected " + what + ", found " + Shown(found));
  }

  // The member place.Key of `object`; when lenient, null where strict mode
  // refuses it as missing (or `object` is no object).
  const Tjson& Get(const Tjson& object, const Tplace& place) const {
    static const Tjson kNull;
    const auto found = object.find(place.Key);
    if (found != object.end()) return *found;
    Refuse(place, "missing");
    return kNull;
  }
  const Tjson& Object(const Tjson& value, const Tplace& place) const {
    if (!value.is_object()) RefuseExpected(place, "an object", value);
    return value;
  }
  // An array of `size` entries, or of any size when `size` is negative.
  // Lenient: any array, and an empty one for a value that is none.
  const Tjson& Array(const Tjson& value, const Tplace& place, int64_t size = -1, const char* what = "entries") const {
    static const Tjson kEmpty = Tjson::array();
    if (!value.is_array() || (size >= 0 && static_cast<int64_t>(value.size()) != size))
      RefuseExpected(place,
                     size < 0 ? std::string("an array") : "an array of " + std::to_string(size) + " " + what,
                     value);
    return value.is_array() ? value : kEmpty;
  }
  const std::string& String(const Tjson& value, const Tplace& place) const {
    static const std::string kNone;
    if (value.is_string()) return value.get_ref<const std::string&>();
    RefuseExpected(place, "a string", value);
    return kNone;
  }
  // The string member `key` of `object`, or "".
  static std::string Text(const Tjson& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
  }
  // A whole number from `low` to `high`; lenient: `fallback` for any other value.
  int64_t Integer(const Tjson& value, const Tplace& place, int64_t low, int64_t high, int64_t fallback = 0) const {
    int64_t number = 0;
    if (WholeNumber(value, low, high, number)) return number;
    RefuseExpected(place,
                   low == high ? std::to_string(low)
                               : "a whole number from " + std::to_string(low) + " to " + std::to_string(high),
                   value);
    return fallback;
  }
  // The position of the string `value` in `names`; lenient: names.size()
  // for any other value.
  size_t Choice(const Tjson& value, const Tplace& place, std::span<const char* const> names) const {
    const size_t n = names.size();
    if (value.is_string())
      for (size_t i = 0; i < n; ++i)
        if (value.get_ref<const std::string&>() == names[i]) return i;
    if (Strict) {
      std::string accepted;
      for (size_t i = 0; i < n; ++i) accepted += std::string(i == 0 ? "" : i + 1 == n ? " or " : ", ") + names[i];
      RefuseExpected(place, accepted, value);
    }
    return n;
  }

  void ReadSeed(const Tjson& document, const Tplace& root) {
    const Tplace place = root.Member(S::kSeed);
    const Tjson& value = Get(document, place);
    const std::string& text = value.is_string() ? value.get_ref<const std::string&>() : std::string();
    Doc.HasSeed = ParseDecimal(text, Result.Seed);
    if (!Doc.HasSeed) RefuseExpected(place, "a decimal string from 0 to 18446744073709551615", value);
  }

  // Lenient: the settings given with a value the table accepts, in the
  // table's order.
  void ReadSettings(const Tjson& document, const Tplace& root) {
    const Tplace place = root.Member(S::kSettings);
    const Tjson& object = Object(Get(document, place), place);
    std::vector<const char*> given;
    for (const TsettingDescription& row : TbattleSettingsDescription::Table()) {
      const Tplace member = place.Member(row.Key);
      const Tjson& value = Get(object, member);
      bool valid = true;
      int64_t number = 0;
      switch (row.Form) {
        case TsettingForm::Number:
          valid = WholeNumber(value, kInt32Min, kInt32Max, number);
          Settings.*row.NumberField = static_cast<int32_t>(Integer(value, member, kInt32Min, kInt32Max, Settings.*row.NumberField));
          break;
        case TsettingForm::Flag:
          valid = WholeNumber(value, row.Low, row.High, number);
          Settings.*row.ChoiceField = static_cast<uint8_t>(Integer(value, member, row.Low, row.High, Settings.*row.ChoiceField));
          break;
        case TsettingForm::Name: {
          const size_t choice = Choice(value, member, row.Names);
          valid = choice < row.Names.size();
          if (valid) Settings.*row.ChoiceField = static_cast<uint8_t>(choice);
          break;
        }
      }
      if (valid) given.push_back(row.Key);
      if (row.ChoiceField == &TsimulatorSettings::BattleType &&
          (Settings.BattleType == 1) != (Result.Kind == TtournamentKind::Multi))
        Refuse(member, Shown(value) + " does not go with " + kKindPhrases[static_cast<int>(Result.Kind)]);
    }
    if (Strict) {
      if (const std::string refusal = TbattleSettingsDescription::Check(Settings); !refusal.empty())
        Refuse(place, refusal);
      Result.Settings = TbattleSettingsDescription::Describe(Settings);
      return;
    }
    for (TsettingValue& setting : TbattleSettingsDescription::Describe(Settings))
      if (std::find_if(given.begin(), given.end(), [&](const char* key) { return setting.Key == key; }) != given.end())
        Result.Settings.push_back(std::move(setting));
  }

  // Optional; when strict and there, the counters must be this program's,
  // in its order.
  void ReadCounterNames(const Tjson& document, const Tplace& root) {
    const Tplace place = root.Member(S::kCounterNames);
    const auto found = document.find(S::kCounterNames);
    const std::vector<std::string> names = TtournamentSchema::CounterNames();
    if (Strict) {
      Doc.CounterNames = names;
      Doc.CounterCount = kStatisticsCounterCount;
    }
    if (found == document.end()) return;
    const Tjson& list = Array(*found, place, static_cast<int64_t>(names.size()), "counter names");
    if (!Strict) {
      for (size_t i = 0; i < list.size() && i < names.size(); ++i)
        Doc.CounterNames.push_back(PlainCounterName(String(list[i], place.Entry(i))));
      Doc.CounterCount = static_cast<int>(Doc.CounterNames.size());
      return;
    }
    for (size_t i = 0; i < names.size(); ++i) {
      const Tplace entry = place.Entry(i);
      if (String(list[i], entry) != names[i]) RefuseExpected(entry, "\"" + names[i] + "\"", list[i]);
    }
  }

  // Lenient: every entry is a warrior, whatever it holds, so that indexes
  // into the list keep their meaning.
  void ReadWarriors(const Tjson& document, const Tplace& root) {
    const Tplace place = root.Member(S::kWarriors);
    const Tjson& list = Array(Get(document, place), place);
    for (size_t i = 0; i < list.size(); ++i) {
      const Tplace entryPlace = place.Entry(i);
      const Tjson& entry = Object(list[i], entryPlace);
      TtournamentWarrior warrior;
      const Tplace name = entryPlace.Member(S::kName), file = entryPlace.Member(S::kFile), hash = entryPlace.Member(S::kHash),
                   length = entryPlace.Member(S::kLength), role = entryPlace.Member(S::kRole);
      warrior.Name = String(Get(entry, name), name);
      warrior.File = String(Get(entry, file), file);
      warrior.Hash = String(Get(entry, hash), hash);
      if ((warrior.Hash.size() != 16 || warrior.Hash.find_first_not_of("0123456789abcdef") != std::string::npos))
        RefuseExpected(hash, "16 hexadecimal digits", Get(entry, hash));
      warrior.Length = static_cast<int32_t>(Integer(Get(entry, length), length, 0, kInt32Max));
      const size_t roleIndex = Choice(Get(entry, role), role, kWarriorRoleNames);
      if (roleIndex < std::size(kWarriorRoleNames)) warrior.Role = static_cast<TwarriorRole>(roleIndex);
      if (warrior.Role == TwarriorRole::Opponent && Result.Kind != TtournamentKind::Benchmark)
        Refuse(role, "an opponent in " + std::string(kKindPhrases[static_cast<int>(Result.Kind)]) +
                       ", which has entrants only");
      if (warrior.Role == TwarriorRole::Entrant && Opponents > 0)
        Refuse(role, "an entrant after an opponent: a benchmark lists its entrants first");
      ++(warrior.Role == TwarriorRole::Entrant ? Entrants : Opponents);
      Result.Warriors.push_back(std::move(warrior));
    }
    if (!Strict) {
      const Tplace count = root.Member(S::kPairingCount);
      Result.PairingCount = Integer(Get(document, count), count, 0, kInt64Max);
      return;
    }
    if (Result.Kind == TtournamentKind::Benchmark && (Entrants < 1 || Opponents < 1))
      Refuse(place, "a benchmark needs an entrant and an opponent, found " + std::to_string(Entrants) + " and " +
                      std::to_string(Opponents));
    if (Result.Kind != TtournamentKind::Benchmark && Entrants < 2)
      Refuse(place, std::string(kKindPhrases[static_cast<int>(Result.Kind)]) + " needs at least two warriors, found " +
                      std::to_string(Entrants));
    if (Entrants + Opponents > kInt32Max) Refuse(place, "more than 2147483647 warriors");

    const Tplace count = root.Member(S::kPairingCount);
    const Tjson& value = Get(document, count);
    Result.PairingCount = TtournamentPlan::PairingCount(Result.Kind, Entrants, Opponents);
    if (Integer(value, count, 0, kInt64Max) != Result.PairingCount)
      RefuseExpected(count, std::to_string(Result.PairingCount) + " (the pairings of " +
                          kKindPhrases[static_cast<int>(Result.Kind)] + " of these warriors)", value);
  }

  // Optional: present in part files only.
  void ReadShard(const Tjson& document, const Tplace& root) {
    const auto found = document.find(S::kShard);
    if (found == document.end()) return;
    const Tplace place = root.Member(S::kShard), count = place.Member(S::kCount), index = place.Member(S::kIndex);
    const Tjson& shard = Object(*found, place);
    Result.ShardCount = static_cast<int32_t>(Integer(Get(shard, count), count, 1, kInt32Max));
    Result.ShardIndex = static_cast<int32_t>(Integer(Get(shard, index), index, 0, Result.ShardCount - 1));
  }

  void ReadPairings(const Tjson& document, const Tplace& root) {
    const Tplace place = root.Member(S::kPairings);
    const Tjson& list = Array(Get(document, place), place);
    const int32_t rounds = std::max(Settings.MaxRounds, 0);
    const int64_t warriorCount = Entrants + Opponents;
    const int64_t perPairing = Result.Kind == TtournamentKind::Multi ? warriorCount : 2;
    if (!Strict) {
      // Counters: as many as the names say, else as many as the longest list.
      if (Doc.CounterNames.empty())
        for (const Tjson& entry : list)
          for (const Tjson& side : Array(Get(entry, place.Member(S::kSides)), place))
            Doc.CounterCount = std::max(Doc.CounterCount,
                                        static_cast<int>(std::min<size_t>(Array(Get(side, place.Member(S::kCounters)), place).size(),
                                                                          kStatisticsCounterCount)));
    }
    const size_t entries = PairingsAside != nullptr ? PairingsAside->size() : list.size();
    Tjson held;  // an entry kept aside, parsed
    for (size_t i = 0; i < entries; ++i) {
      const Tplace entryPlace = place.Entry(i);
      if (PairingsAside != nullptr) {
        held = Tjson::parse((*PairingsAside)[i]);
        std::string().swap((*PairingsAside)[i]);
      }
      const Tjson& entry = Object(PairingsAside != nullptr ? held : list[i], entryPlace);
      const Tplace index = entryPlace.Member(S::kIndex), warriors = entryPlace.Member(S::kWarriors),
                   roundsPlace = entryPlace.Member(S::kRounds), sides = entryPlace.Member(S::kSides);
      TpairingResult pairing;
      pairing.Index = Strict ? Integer(Get(entry, index), index, 0, Result.PairingCount - 1)
                             : Integer(Get(entry, index), index, -1, kInt64Max, -1);
      if (Result.ShardCount > 0 && pairing.Index % Result.ShardCount != Result.ShardIndex)
        Refuse(index, "pairing " + std::to_string(pairing.Index) + " is not one of shard " +
                        std::to_string(Result.ShardIndex) + "/" + std::to_string(Result.ShardCount) + "'s");
      if (PairingAt.count(pairing.Index) != 0) {
        Refuse(index, "pairing " + std::to_string(pairing.Index) + " appears twice in this file");
        continue;
      }

      const Tjson& warriorList = Array(Get(entry, warriors), warriors, perPairing, S::kWarriors);
      bool known = !warriorList.empty();
      for (size_t w = 0; w < warriorList.size(); ++w) {
        pairing.Warriors.push_back(
            static_cast<int32_t>(Integer(warriorList[w], warriors.Entry(w), 0, warriorCount - 1, -1)));
        known = known && pairing.Warriors.back() >= 0;
      }
      if (TtournamentPlan::PairingIndexOf(Result.Kind, Entrants, Opponents, pairing.Warriors) != pairing.Index)
        Refuse(warriors, "not the warriors of pairing " + std::to_string(pairing.Index) + " in battle order");

      const Tjson& roundsValue = Get(entry, roundsPlace);
      if (Strict) {
        if (Integer(roundsValue, roundsPlace, 0, kInt32Max) != rounds)
          RefuseExpected(roundsPlace, std::to_string(rounds) + " (the settings' max_rounds)", roundsValue);
        pairing.Rounds = rounds;
      } else {
        pairing.Rounds = static_cast<int32_t>(Integer(roundsValue, roundsPlace, kInt32Min, kInt32Max));
      }

      const Tjson& sideList = Array(Get(entry, sides), sides, perPairing, "sides, one per warrior");
      if (!Strict && (!known || sideList.size() != pairing.Warriors.size())) continue;
      for (size_t s = 0; s < sideList.size(); ++s)
        pairing.Sides.push_back(ReadSide(sideList[s], sides.Entry(s), rounds, perPairing, pairing.Index));
      CheckSides(pairing, sides);
      PairingAt.emplace(pairing.Index, Result.Pairings.size());
      Result.Pairings.push_back(std::move(pairing));
    }
  }

  // `warriors`: the pairing's count; `pairing`: its index, for messages.
  TpairingSide ReadSide(const Tjson& value, const Tplace& place, int32_t rounds, int64_t warriors,
                        int64_t pairing) const {
    const Tjson& entry = Object(value, place);
    const Tplace points = place.Member(S::kPoints), wins = place.Member(S::kWins), losses = place.Member(S::kLosses),
                 ties = place.Member(S::kTies), counters = place.Member(S::kCounters),
                 detailed = place.Member(S::kDetailedScore);
    // Strict: a side's wins, losses and ties are within the rounds played.
    const int64_t low = Strict ? 0 : kInt32Min, most = Strict ? rounds : kInt32Max;
    TpairingSide side;
    side.Points = static_cast<int32_t>(Integer(Get(entry, points), points, low, kInt32Max));
    side.Wins = static_cast<int32_t>(Integer(Get(entry, wins), wins, low, most));
    side.Losses = static_cast<int32_t>(Integer(Get(entry, losses), losses, low, most));
    side.Ties = static_cast<int32_t>(Integer(Get(entry, ties), ties, low, most));
    if (int64_t{side.Wins} + side.Losses + side.Ties != rounds)
      Refuse(place, "wins, losses and ties add up to " + std::to_string(int64_t{side.Wins} + side.Losses + side.Ties) +
                      ", not to the " + std::to_string(rounds) + " rounds played");
    CheckPoints(side, points, warriors, pairing);
    if (!Result.Statistics) return side;
    const Tjson& counterList =
        Array(Get(entry, counters), counters, static_cast<int64_t>(side.Counters.size()), S::kCounters);
    // Strict: no counter past what the rounds can give. In a round a
    // warrior's instruction adds at most one to a counter for each other
    // warrior, each instruction of the others at most one more, and the
    // counts of unique cells at most the core's cells.
    const __int128 perRound = Settings.CoreSize + __int128{2} * warriors * std::max(Settings.MaxCycles, 0);
    const __int128 counterMost = perRound * rounds;
    for (size_t k = 0; k < side.Counters.size() && k < counterList.size(); ++k) {
      side.Counters[k] = Integer(counterList[k], counters.Entry(k), 0, kInt64Max);
      if (side.Counters[k] > counterMost)
        Refuse(counters.Entry(k), "pairing " + std::to_string(pairing) + ": " + std::to_string(side.Counters[k]) +
                                    ", more than " + std::to_string(static_cast<int64_t>(counterMost)) + " (" +
                                    std::to_string(static_cast<int64_t>(perRound)) + " a round) that " +
                                    Plural(rounds, "round") + " can give");
    }
    side.DetailedScore = Integer(Get(entry, detailed), detailed, 0, kInt64Max);
    // As the simulator sums it, in 64 bits.
    uint64_t sum = 0;
    for (size_t k = 0; k < side.Counters.size(); ++k)
      sum += static_cast<uint64_t>(side.Counters[k]) * static_cast<uint64_t>(StatisticsCounterWeights[k]);
    if (static_cast<uint64_t>(side.DetailedScore) != sum)
      Refuse(detailed, "pairing " + std::to_string(pairing) + ": " + std::to_string(side.DetailedScore) +
                           ", not the " + std::to_string(static_cast<int64_t>(sum)) + " its counters give");
    return side;
  }

  // Strict: the points are what the side's wins and ties give under the
  // settings' scoring rule. A win gives `win`; a tie of `s` survivors out
  // of `n` warriors from `tieLeast` (s = n) to `tieMost` (s = 2): the same
  // for every s but under the survivors rule in a multi battle.
  void CheckPoints(const TpairingSide& side, const Tplace& place, int64_t n, int64_t pairing) const {
    const uint8_t rule = std::min<uint8_t>(Settings.ScoringType, 2);  // the settings' check keeps it within
    const int64_t survivorsWin = n * n - 1;
    const int64_t win = rule == 0 ? 1 : rule == 1 ? 3 : survivorsWin;
    const int64_t tieLeast = rule == 0 ? 0 : rule == 1 ? 1 : survivorsWin / std::max<int64_t>(n, 1);
    const int64_t tieMost = rule == 0 ? 0 : rule == 1 ? 1 : survivorsWin / 2;
    const __int128 least = __int128{win} * side.Wins + __int128{tieLeast} * side.Ties;
    const __int128 most = __int128{win} * side.Wins + __int128{tieMost} * side.Ties;
    if (side.Points >= least && side.Points <= most) return;
    const auto text = [](__int128 value) { return std::to_string(static_cast<int64_t>(value)); };
    Refuse(place, "pairing " + std::to_string(pairing) + ": " + std::to_string(side.Points) + ", not " +
                    (least == most ? "the " + text(least) : "from " + text(least) + " to " + text(most)) + " that " +
                    Plural(side.Wins, "win") + " and " + Plural(side.Ties, "tie") + " give under " +
                    kScoringRuleNames[rule] + " scoring" +
                    (least == most ? "" : " of " + std::to_string(n) + " warriors"));
  }

  // Strict: the sides' outcomes fit together round by round. A tie is a
  // round that two sides or more survive, a win one that one side alone
  // survives, so no side ties more rounds than the others together, and the
  // rounds won and those tied are within the rounds played.
  void CheckSides(const TpairingResult& pairing, const Tplace& place) const {
    int64_t wins = 0, ties = 0, mostTies = 0;
    for (const TpairingSide& side : pairing.Sides) {
      wins += side.Wins;
      ties += side.Ties;
      mostTies = std::max<int64_t>(mostTies, side.Ties);
    }
    const std::string name = "pairing " + std::to_string(pairing.Index) + ": ";
    for (size_t s = 0; s < pairing.Sides.size(); ++s)
      if (2 * int64_t{pairing.Sides[s].Ties} > ties)
        Refuse(place, name + "side " + std::to_string(s) + " ties " + Plural(pairing.Sides[s].Ties, "round") +
                        ", the others together " + std::to_string(ties - pairing.Sides[s].Ties) +
                        ": a tie is shared");
    if (wins + mostTies > pairing.Rounds)
      Refuse(place, name + Plural(wins, "round") + " won and at least " + std::to_string(mostTies) +
                      " tied, more than the " + std::to_string(pairing.Rounds) + " played");
  }

  static std::string Plural(int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
  }

  // Never refused: a merge computes its own standings. Rows naming no
  // warrior are dropped.
  void ReadStandings(const Tjson& document) {
    ReadRows(document, S::kStandings, Doc.Standings);
    ReadRows(document, S::kOpponentResults, Doc.OpponentResults);
  }

  void ReadRows(const Tjson& document, const char* name, std::vector<TstandingRow>& rows) {
    const auto found = document.find(name);
    if (found == document.end() || !found->is_array()) return;
    const auto number = [&](const Tjson& row, const char* key) {
      const auto member = row.find(key);
      if (member == row.end() || !member->is_number_integer()) return int64_t{0};
      return member->is_number_unsigned() && member->get<uint64_t>() > static_cast<uint64_t>(kInt64Max)
                 ? kInt64Max
                 : member->get<int64_t>();
    };
    for (const Tjson& row : *found) {
      TstandingRow standing;
      const int64_t warrior = number(row, S::kWarrior);
      const auto given = row.find(S::kWarrior);
      if (given == row.end() || !given->is_number_integer() || warrior < 0 ||
          warrior >= static_cast<int64_t>(Result.Warriors.size()))
        continue;
      standing.Warrior = static_cast<int32_t>(warrior);
      standing.Rank = static_cast<int32_t>(std::clamp(number(row, S::kRank), kInt32Min, kInt32Max));
      standing.Points = number(row, S::kPoints);
      standing.Wins = number(row, S::kWins);
      standing.Losses = number(row, S::kLosses);
      standing.Ties = number(row, S::kTies);
      standing.Rounds = number(row, S::kRounds);
      const auto hill = row.find(S::kHillScore);
      standing.HillScore = hill != row.end() && hill->is_number() ? hill->get<double>() : 0;
      standing.DetailedScore = number(row, S::kDetailedScore);
      rows.push_back(standing);
    }
  }

  // Optional. Every string's length is checked before it is decoded.
  // Lenient: maps of pairings it holds with a positive core size, their
  // layers decoded where they can be.
  void ReadCoreMaps(const Tjson& document, const Tplace& root) {
    const auto found = document.find(S::kCoreMaps);
    if (found == document.end()) return;
    const Tplace place = root.Member(S::kCoreMaps);
    const Tjson& list = Array(*found, place);
    const int64_t bytes = (int64_t{Settings.CoreSize} + 7) / 8;
    const int64_t characters = (bytes + 2) / 3 * 4;
    std::map<int64_t, size_t> mapped;  // pairing index -> its map's entry
    for (size_t i = 0; i < list.size(); ++i) {
      const Tplace entryPlace = place.Entry(i);
      const Tjson& entry = Object(list[i], entryPlace);
      const Tplace pairing = entryPlace.Member(S::kPairing), coreSize = entryPlace.Member(S::kCoreSize),
                   sides = entryPlace.Member(S::kSides);
      TcoreMap map;
      map.Pairing = Integer(Get(entry, pairing), pairing, 0, kInt64Max, -1);
      const auto held = PairingAt.find(map.Pairing);
      if (held == PairingAt.end()) {
        Refuse(pairing, "pairing " + std::to_string(map.Pairing) + " is not one of this file's pairings");
        continue;
      }
      if (const auto [earlier, isNew] = mapped.emplace(map.Pairing, i); !isNew)
        Refuse(pairing, "pairing " + std::to_string(map.Pairing) + " already has the core map of core_maps[" +
                          std::to_string(earlier->second) + "]");
      const Tjson& coreSizeValue = Get(entry, coreSize);
      if (!Strict) {
        map.CoreSize = static_cast<int32_t>(Integer(coreSizeValue, coreSize, 1, kInt32Max));
        if (map.CoreSize <= 0) continue;
      } else {
        if (Integer(coreSizeValue, coreSize, 0, kInt64Max) != Settings.CoreSize)
          RefuseExpected(coreSize, std::to_string(Settings.CoreSize) + " (the settings' core_size)", coreSizeValue);
        map.CoreSize = Settings.CoreSize;
      }

      const auto sideCount = static_cast<int64_t>(Result.Pairings[held->second].Warriors.size());
      const Tjson& sideList = Array(Get(entry, sides), sides, sideCount, "sides, one per warrior");
      for (size_t s = 0; s < sideList.size(); ++s) {
        const Tplace sidePlace = sides.Entry(s);
        const Tjson& side = Object(sideList[s], sidePlace);
        std::array<std::vector<uint8_t>, kCoreMapLayerCount> layers;
        for (size_t l = 0; l < layers.size(); ++l) {
          const Tplace layer = sidePlace.Member(kCoreMapLayerNames[l]);
          const std::string& text = String(Get(side, layer), layer);
          if (!Strict) {
            if (!DecodeBase64(text, layers[l])) layers[l].clear();
            continue;
          }
          const std::string wanted = std::to_string(bytes) + " bytes in base64 (" + std::to_string(characters) +
                                     " characters)";
          if (static_cast<int64_t>(text.size()) != characters)
            Refuse(layer, "expected " + wanted + ", found " + std::to_string(text.size()) + " characters");
          if (!DecodeBase64(text, layers[l]) || static_cast<int64_t>(layers[l].size()) != bytes)
            Refuse(layer, "expected " + wanted + ", found characters that are not");
        }
        map.Sides.push_back(std::move(layers));
      }
      Result.CoreMaps.push_back(std::move(map));
      Doc.CoreMapSources.push_back(i);
    }
  }

  const std::string& File;
  const bool Strict;
  std::vector<std::string>* const PairingsAside;
  TtournamentDocument Doc;
  TtournamentResult Result;
  TsimulatorSettings Settings;
  int64_t Entrants = 0;
  int64_t Opponents = 0;
  std::map<int64_t, size_t> PairingAt;  // pairing index -> position in Result.Pairings
};

}  // namespace

TtournamentResult TtournamentPartReader::Read(std::string text, const std::string& file) {
  const auto fail = [&file](const std::string& what) { throw EtournamentPartError(file + ": " + what); };
  if (static_cast<int64_t>(text.size()) > kMaxPartBytes) fail(TooLargeMessage());
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) fail("is empty, not a part file");
  if (DeeperThan(text, kMaxDepth))
    fail("not a part file (arrays and objects nested more than " + std::to_string(kMaxDepth) + " deep)");
  TtournamentPartText parsed;
  try {
    parsed = TtournamentPartParser::Parse(text);
  } catch (const Tjson::parse_error& e) {
    if (e.byte > text.size()) fail("the JSON ends too early: a truncated file?");
    fail("not JSON (" + ParseMessage(e.what()) + ")");
  } catch (const Tjson::exception& e) {
    fail("not JSON (" + ParseMessage(e.what()) + ")");
  }
  std::string().swap(text);
  return TdocumentReader(file, TdocumentMode::Strict, parsed.PairingsKeptAside ? &parsed.Pairings : nullptr)
      .Read(parsed.Document)
      .Result;
}

TtournamentDocument TtournamentPartReader::ReadDocument(const nlohmann::json& document, TdocumentMode mode,
                                                        const std::string& file) {
  return TdocumentReader(file, mode).Read(document);
}

std::string TtournamentPartReader::TooLargeMessage() {
  return "longer than the " + std::to_string(kMaxPartBytes >> 20) + " MiB (" + std::to_string(kMaxPartBytes) +
         " bytes) a part file may hold; split the tournament into more shards";
}

std::string TtournamentPartReader::Printable(const std::string& text, size_t limit) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool continuation = (byte & 0xc0) == 0x80;  // inside a UTF-8 character
    if (shown.size() >= limit && (!continuation || shown.size() >= limit + 3)) return shown + "...";
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return shown;
}
