#include "tournament/unit_TtournamentPartReader_version_001.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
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

// The limits are held as int64_t so that range checks compare in 64 bits, before a value is
// narrowed to int32_t.
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
// The parser's own message is cut to this many bytes.
constexpr size_t kParseMessageLimit = 160;

// Indexed by the numeric value of Result.Kind, so a new or moved kind needs the same change here.
constexpr const char* kKindPhrases[] = {"a round robin", "a benchmark", "a multi battle"};  // ORDER KIND

// A moment of the walk over the document, in the order the walk reaches it:
// the positions from the document down to a place (a member's position in
// its object as the walk reads it, an entry's index), then where at that
// place. The walk checks a value as it reads it (kAtValue); the checks
// across fields come once what they compare is read: an array's length
// before its entries (kBeforeEntries), anything else after the place and
// all inside it (kAfterAll).
constexpr int64_t kAtValue = std::numeric_limits<int64_t>::min();
constexpr int64_t kBeforeEntries = -1;
constexpr int64_t kAfterAll = std::numeric_limits<int64_t>::max();
struct Tstep {
  // pairings[i].sides[s].counters[k] is 6 deep; then the moment. As
  // made, the first moment: the document's own value.
  std::array<int64_t, 8> At{kAtValue, kAtValue, kAtValue, kAtValue, kAtValue, kAtValue, kAtValue, kAtValue};
  auto operator<=>(const Tstep&) const = default;
};

// Where a value sits in the document, e.g. pairings[3].sides[0].points: a
// chain of places on the reader's stack, written out for a message only.
// A place must not outlive its parent.
struct Tplace {
  const Tplace* Parent = nullptr;  // null: the document itself
  const char* Key = nullptr;       // a member's name; null for an array entry
  int64_t Order = 0;               // an entry's index; a member's position in the walk

  Tplace Member(const char* key, int64_t order) const { return {this, key, order}; }
  Tplace Entry(size_t index) const { return {this, nullptr, static_cast<int64_t>(index)}; }
  std::string Text() const {
    if (Parent == nullptr) return "";
    const std::string parent = Parent->Text();
    if (Key == nullptr) return parent + "[" + std::to_string(Order) + "]";
    return parent + (parent.empty() ? "" : ".") + Key;
  }
  Tstep Step(int64_t moment = kAtValue) const {
    Tstep step;
    size_t depth = 0;
    for (const Tplace* place = this; place->Parent != nullptr; place = place->Parent) ++depth;
    assert(depth < step.At.size());
    step.At[depth] = moment;
    for (const Tplace* place = this; place->Parent != nullptr; place = place->Parent) step.At[--depth] = place->Order;
    return step;
  }
};

// The members of each object, numbered in the order the walk reads them (a
// setting's number is its row in the settings table, a layer's its position
// in kCoreMapLayerNames). Not to be copied: members point at their parent.
struct TdocumentPlaces {
  Tplace Root;
  Tplace Tool{Root.Member(S::kTool, 0)}, Format{Root.Member(S::kFormat, 1)}, Version{Root.Member(S::kVersion, 2)},
      Kind{Root.Member(S::kKind, 3)}, Partial{Root.Member(S::kPartial, 4)}, Seed{Root.Member(S::kSeed, 5)},
      Settings{Root.Member(S::kSettings, 6)}, CounterNames{Root.Member(S::kCounterNames, 7)},
      Statistics{Root.Member(S::kStatistics, 8)}, Warriors{Root.Member(S::kWarriors, 9)},
      PairingCount{Root.Member(S::kPairingCount, 10)}, Shard{Root.Member(S::kShard, 11)},
      Pairings{Root.Member(S::kPairings, 12)}, CoreMaps{Root.Member(S::kCoreMaps, 13)};
  TdocumentPlaces() = default;
  TdocumentPlaces(const TdocumentPlaces&) = delete;
  TdocumentPlaces& operator=(const TdocumentPlaces&) = delete;
};
struct TwarriorPlaces {
  explicit TwarriorPlaces(const Tplace& warrior)
      : Name(warrior.Member(S::kName, 0)), File(warrior.Member(S::kFile, 1)), Hash(warrior.Member(S::kHash, 2)),
        Length(warrior.Member(S::kLength, 3)), Role(warrior.Member(S::kRole, 4)) {}
  const Tplace Name, File, Hash, Length, Role;
};
struct TshardPlaces {
  explicit TshardPlaces(const Tplace& shard) : Count(shard.Member(S::kCount, 0)), Index(shard.Member(S::kIndex, 1)) {}
  const Tplace Count, Index;
};
struct TpairingPlaces {
  explicit TpairingPlaces(const Tplace& pairing)
      : Index(pairing.Member(S::kIndex, 0)), Warriors(pairing.Member(S::kWarriors, 1)),
        Rounds(pairing.Member(S::kRounds, 2)), Sides(pairing.Member(S::kSides, 3)) {}
  TpairingPlaces(const TpairingPlaces&) = delete;
  const Tplace Index, Warriors, Rounds, Sides;
};
struct TsidePlaces {
  explicit TsidePlaces(const Tplace& side)
      : Points(side.Member(S::kPoints, 0)), Wins(side.Member(S::kWins, 1)), Losses(side.Member(S::kLosses, 2)),
        Ties(side.Member(S::kTies, 3)), Counters(side.Member(S::kCounters, 4)),
        DetailedScore(side.Member(S::kDetailedScore, 5)) {}
  TsidePlaces(const TsidePlaces&) = delete;
  const Tplace Points, Wins, Losses, Ties, Counters, DetailedScore;
};
struct TcoreMapPlaces {
  explicit TcoreMapPlaces(const Tplace& map)
      : Pairing(map.Member(S::kPairing, 0)), CoreSize(map.Member(S::kCoreSize, 1)), Sides(map.Member(S::kSides, 2)) {}
  TcoreMapPlaces(const TcoreMapPlaces&) = delete;
  const Tplace Pairing, CoreSize, Sides;
};
Tplace LayerPlace(const Tplace& side, size_t layer) {
  return side.Member(kCoreMapLayerNames[layer], static_cast<int64_t>(layer));
}

// An array of `size` entries as a message shows it.
std::string ShownArray(size_t size) {
  return "an array of " + std::to_string(size) + (size == 1 ? " entry" : " entries");
}

// A value of the document as a message shows it.
std::string Shown(const Tjson& value) {
  switch (value.type()) {
    case Tjson::value_t::string:
      return "\"" + TtournamentPartReader::Printable(value.get_ref<const std::string&>()) + "\"";
    case Tjson::value_t::array: return ShownArray(value.size());
    case Tjson::value_t::object: return "an object";
    default: return value.dump();  // a number, true, false or null: a few characters
  }
}

// What a message says a whole number from `low` to `high` is expected to be.
std::string Range(int64_t low, int64_t high) {
  return low == high ? std::to_string(low)
                     : "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
}

// True when arrays and objects in `text` nest deeper than `limit`. Brackets
// inside strings do not count. Wherever the parser would get to, its depth
// is at most the one counted here.
bool DeeperThan(const std::string& text, int limit) {
  // One pass without recursion, so the depth of the text costs no stack here. With a limit of 2,
  // "[[1],[2]]" passes, while "[[[" is refused at its third bracket.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the character after a backslash, so an escaped quote does not end the string, while
      // the quote after an escaped backslash does.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      // A stray closing bracket can take the depth below zero. The parser stops with an error at
      // that bracket, so a count that is too low after it does not matter.
      --depth;
    }
  }
  return false;
}

// nlohmann's message without its "[json.exception....] " tag, printable and cut.
std::string ParseMessage(const std::string& what) {
  // The backward search starts at the first space, so it can match only a tag that ends there. A
  // "] " later in the message is left alone, and a message without the tag is used whole.
  const size_t tag = what.rfind("] ", what.find(' '));
  return TtournamentPartReader::Printable(tag == std::string::npos ? what : what.substr(tag + 2), kParseMessageLimit);
}

// True, with `number` set, when `value` is a whole number from `low` to `high`.
bool WholeNumber(const Tjson& value, int64_t low, int64_t high, int64_t& number) {
  // Unsigned values are handled first because is_number_integer is true for them as well, and one
  // above the int64_t maximum would wrap if read as signed. 9223372036854775808 is therefore
  // refused even when `high` is kInt64Max. A number written as 1.0 is a float and is refused too.
  // `number` may be changed even when the result is false, so callers must go by the result.
  if (value.is_number_unsigned()) {
    const uint64_t positive = value.get<uint64_t>();
    // A negative `high` has to be ruled out before the cast, which would turn it into a huge
    // unsigned bound.
    if (high < 0 || positive > static_cast<uint64_t>(high)) return false;
    number = static_cast<int64_t>(positive);
    return number >= low;
  }
  if (!value.is_number_integer()) return false;
  number = value.get<int64_t>();
  return number >= low && number <= high;
}

std::string Plural(int64_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// One reading of one document, strict or lenient; see the header. Two
// passes in the document's order:
//
//   - the walk reads every value and checks it alone: its type, its own
//     range, the members an object must have. It compares no two fields;
//     what it works out from fields read before (the pairings a kind of
//     these warriors has, the warriors and sides a pairing has, the length
//     of a core map's layer) only names, in a refusal, what is expected.
//   - the checks across fields then compare what the walk read: kind and
//     settings and warriors, pairing_count, the shard, each pairing's index
//     with the pairing count, the shard, the other pairings and its
//     warriors, its rounds and its sides' outcomes, points and counters
//     with the settings, each core map with its pairing and the core size.
//     Strict, they refuse; lenient, they drop the entries a report cannot
//     use.
//
// Every refusal goes through Refuse, the one refusal point, which throws
// when strict and records nothing when lenient; the helpers then return a
// neutral value (null, an empty array or string, a fallback number). The
// walk refused stops there; the checks across fields then run up to that
// point of the walk (Reach) and what comes first in the document's order
// is refused, so that of several faults the first is named. The mode
// itself decides only what is read: the ranges of numbers, the settings
// kept, and which entries a lenient reading drops.
class TdocumentReader {
 public:
  // `pairingsAside`: the entries of "pairings" as compact text
  // (TtournamentPartParser), or null to read them from the document.
  // Each is let go once read.
  TdocumentReader(const std::string& file, TdocumentMode mode, std::vector<std::string>* pairingsAside = nullptr)
      : File(file), Strict(mode == TdocumentMode::Strict), PairingsAside(pairingsAside) {}

  TtournamentDocument Read(const Tjson& document) {
    try {
      Walk(document);
    } catch (const EtournamentPartError& refusal) {
      WalkRefusal = refusal;  // at StopAt
    }
    if (Strict) {
      CheckAcrossFields(document);
    } else {
      DropWhatDoesNotHoldTogether();
    }
    Doc.Result = std::move(Result);
    return std::move(Doc);
  }

 private:
  // The one place where a document is refused: reading strictly, `what`
  // at `place` ends the reading with one line naming the file and the
  // place; reading leniently, nothing is recorded and the caller goes on
  // with the neutral value it chose.
  void Refuse(const Tplace& place, const std::string& what) {
    if (!Strict) return;
    const std::string where = place.Text();
    StopAt = place.Step();
    throw EtournamentPartError(File + ": " + (where.empty() ? "" : where + ": ") + what);
  }
  // Refuse with "expected WHAT, found <the value>".
  void RefuseExpected(const Tplace& place, const std::string& what, const Tjson& found) {
    if (Strict) Refuse(place, "expected " + what + ", found " + Shown(found));
  }

  // The checks across fields go through the walk's moments in its order:
  // on reaching the moment the walk was refused at, that refusal is the
  // first of the document's.
  void Reach(const Tplace& place, int64_t moment) {
#ifndef NDEBUG
    const Tstep step = place.Step(moment);
    assert(!(step < Reached) && "the checks across fields follow the walk");
    Reached = step;
#endif
    if (WalkRefusal && !(place.Step(moment) < StopAt)) throw *WalkRefusal;
  }

  // --- The walk ---

  void Walk(const Tjson& document) {
    const auto tool = document.find(S::kTool);
    const bool ours = document.is_object() && tool != document.end() && tool->is_string() &&
                      tool->get_ref<const std::string&>() == S::kToolName;
    if (!ours) Refuse(At.Root, "not a velderan-tournament document");
    Doc.Tool = Text(document, S::kTool);

    (void)Integer(Get(document, At.Format), At.Format, TtournamentSchema::kFormatVersion,
                  TtournamentSchema::kFormatVersion);
    // Parts of different builds may differ in what they hold (their seeding,
    // counters or rules): they are not merged.
    const Tjson& versionValue = Get(document, At.Version);
    if (!versionValue.is_string() || versionValue.get_ref<const std::string&>() != VELDERAN_VERSION)
      RefuseExpected(
          At.Version,
          std::string("\"") + VELDERAN_VERSION + "\" (this build; parts of other builds do not merge)",
          versionValue);
    Doc.Version = Text(document, S::kVersion);
    const size_t kindIndex = Choice(Get(document, At.Kind), At.Kind, kTournamentKindNames);
    Doc.HasKind = kindIndex < std::size(kTournamentKindNames);
    if (Doc.HasKind) Result.Kind = static_cast<TtournamentKind>(kindIndex);
    const Tjson& partialValue = Get(document, At.Partial);
    if (!partialValue.is_boolean()) RefuseExpected(At.Partial, "true or false", partialValue);
    Result.Partial = partialValue.is_boolean() && partialValue.get<bool>();
    ReadSeed(document);
    ReadSettings(document);
    ReadCounterNames(document);
    // A tournament played for the scores alone says so, and its sides hold
    // no counters.
    if (const auto found = document.find(S::kStatistics); found != document.end()) {
      if (String(*found, At.Statistics) != S::kStatisticsNone)
        RefuseExpected(At.Statistics, std::string("\"") + S::kStatisticsNone + "\"", *found);
      Result.Statistics = !(found->is_string() && found->get_ref<const std::string&>() == S::kStatisticsNone);
    }
    if (!Result.Statistics) {
      Doc.CounterNames.clear();
      Doc.CounterCount = 0;
    }
    ReadWarriors(document);
    ReadShard(document);
    ReadPairings(document);
    ReadStandings(document);
    ReadCoreMaps(document);
  }

  // The member place.Key of `object`; when lenient, null where strict mode
  // refuses it as missing (or `object` is no object).
  const Tjson& Get(const Tjson& object, const Tplace& place) {
    static const Tjson kNull;
    const auto found = object.find(place.Key);
    if (found != object.end()) return *found;
    Refuse(place, "missing");
    return kNull;
  }
  const Tjson& Object(const Tjson& value, const Tplace& place) {
    if (!value.is_object()) RefuseExpected(place, "an object", value);
    return value;
  }
  // An array of `size` entries, or of any size when `size` is negative.
  // Lenient: any array, and an empty one for a value that is none.
  const Tjson& Array(const Tjson& value, const Tplace& place, int64_t size = -1, const char* what = "entries") {
    static const Tjson kEmpty = Tjson::array();
    if (!value.is_array() || (size >= 0 && static_cast<int64_t>(value.size()) != size))
      RefuseExpected(place, ArrayOf(size, what), value);
    return value.is_array() ? value : kEmpty;
  }
  // An array of any size, which the checks across fields hold to `size`
  // entries: a value that is no array is refused naming them.
  const Tjson& ArrayToHold(const Tjson& value, const Tplace& place, int64_t size, const char* what) {
    static const Tjson kEmpty = Tjson::array();
    if (!value.is_array()) RefuseExpected(place, ArrayOf(size, what), value);
    return value.is_array() ? value : kEmpty;
  }
  static std::string ArrayOf(int64_t size, const char* what) {
    return size < 0 ? std::string("an array") : "an array of " + std::to_string(size) + " " + what;
  }
  const std::string& String(const Tjson& value, const Tplace& place) {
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
  int64_t Integer(const Tjson& value, const Tplace& place, int64_t low, int64_t high, int64_t fallback = 0) {
    return Bounded(value, place, low, high, high, fallback);
  }
  // A whole number from `low` to `high` which the checks across fields hold
  // to at most `most`: a refusal here names the range they accept.
  int64_t Bounded(const Tjson& value, const Tplace& place, int64_t low, int64_t high, int64_t most,
                  int64_t fallback = 0) {
    int64_t number = 0;
    if (WholeNumber(value, low, high, number)) return number;
    RefuseExpected(place, Range(low, most), value);
    return fallback;
  }
  // The position of the string `value` in `names`; lenient: names.size()
  // for any other value.
  size_t Choice(const Tjson& value, const Tplace& place, std::span<const char* const> names) {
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

  void ReadSeed(const Tjson& document) {
    const Tjson& value = Get(document, At.Seed);
    const std::string& text = value.is_string() ? value.get_ref<const std::string&>() : std::string();
    Doc.HasSeed = ParseDecimal(text, Result.Seed);
    if (!Doc.HasSeed) RefuseExpected(At.Seed, "a decimal string from 0 to 18446744073709551615", value);
  }

  // Lenient: the settings given with a value the table accepts, in the
  // table's order.
  void ReadSettings(const Tjson& document) {
    const Tjson& object = Object(Get(document, At.Settings), At.Settings);
    std::vector<const char*> given;
    const auto& table = TbattleSettingsDescription::Table();
    for (size_t r = 0; r < table.size(); ++r) {
      const TsettingDescription& row = table[r];
      const Tplace member = At.Settings.Member(row.Key, static_cast<int64_t>(r));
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
    }
    if (Strict) {
      Result.Settings = TbattleSettingsDescription::Describe(Settings);
      return;
    }
    for (TsettingValue& setting : TbattleSettingsDescription::Describe(Settings))
      if (std::find_if(given.begin(), given.end(), [&](const char* key) { return setting.Key == key; }) != given.end())
        Result.Settings.push_back(std::move(setting));
  }

  // Optional; when strict and there, the counters must be this program's,
  // in its order.
  void ReadCounterNames(const Tjson& document) {
    const auto found = document.find(S::kCounterNames);
    const std::vector<std::string> names = TtournamentSchema::CounterNames();
    if (Strict) {
      Doc.CounterNames = names;
      Doc.CounterCount = kStatisticsCounterCount;
    }
    if (found == document.end()) return;
    const Tjson& list = Array(*found, At.CounterNames, static_cast<int64_t>(names.size()), "counter names");
    if (!Strict) {
      for (size_t i = 0; i < list.size() && i < names.size(); ++i)
        Doc.CounterNames.push_back(PlainCounterName(String(list[i], At.CounterNames.Entry(i))));
      Doc.CounterCount = static_cast<int>(Doc.CounterNames.size());
      return;
    }
    for (size_t i = 0; i < names.size(); ++i) {
      const Tplace entry = At.CounterNames.Entry(i);
      if (String(list[i], entry) != names[i]) RefuseExpected(entry, "\"" + names[i] + "\"", list[i]);
    }
  }

  // Lenient: every entry is a warrior, whatever it holds, so that indexes
  // into the list keep their meaning.
  void ReadWarriors(const Tjson& document) {
    const Tjson& list = Array(Get(document, At.Warriors), At.Warriors);
    for (size_t i = 0; i < list.size(); ++i) {
      const Tplace entryPlace = At.Warriors.Entry(i);
      const Tjson& entry = Object(list[i], entryPlace);
      const TwarriorPlaces at(entryPlace);
      TtournamentWarrior warrior;
      warrior.Name = String(Get(entry, at.Name), at.Name);
      warrior.File = String(Get(entry, at.File), at.File);
      warrior.Hash = String(Get(entry, at.Hash), at.Hash);
      if ((warrior.Hash.size() != 16 || warrior.Hash.find_first_not_of("0123456789abcdef") != std::string::npos))
        RefuseExpected(at.Hash, "16 hexadecimal digits", Get(entry, at.Hash));
      warrior.Length = static_cast<int32_t>(Integer(Get(entry, at.Length), at.Length, 0, kInt32Max));
      const size_t roleIndex = Choice(Get(entry, at.Role), at.Role, kWarriorRoleNames);
      if (roleIndex < std::size(kWarriorRoleNames)) warrior.Role = static_cast<TwarriorRole>(roleIndex);
      ++(warrior.Role == TwarriorRole::Entrant ? Entrants : Opponents);
      Result.Warriors.push_back(std::move(warrior));
    }
    WrittenPairingCount = Integer(Get(document, At.PairingCount), At.PairingCount, 0, kInt64Max);
    Result.PairingCount =
        Strict ? TtournamentPlan::PairingCount(Result.Kind, Entrants, Opponents) : WrittenPairingCount;
  }

  // Optional: present in part files only.
  void ReadShard(const Tjson& document) {
    const auto found = document.find(S::kShard);
    if (found == document.end()) return;
    const Tjson& shard = Object(*found, At.Shard);
    const TshardPlaces at(At.Shard);
    Result.ShardCount = static_cast<int32_t>(Integer(Get(shard, at.Count), at.Count, 1, kInt32Max));
    Result.ShardIndex =
        static_cast<int32_t>(Bounded(Get(shard, at.Index), at.Index, 0, kInt32Max, Result.ShardCount - 1));
  }

  // Warriors and sides in each pairing: two, or all the warriors in a multi
  // battle.
  int64_t PerPairing() const {
    return Result.Kind == TtournamentKind::Multi ? Entrants + Opponents : 2;
  }
  int32_t Rounds() const { return std::max(Settings.MaxRounds, 0); }

  void ReadPairings(const Tjson& document) {
    const Tjson& list = Array(Get(document, At.Pairings), At.Pairings);
    const int64_t warriorCount = Entrants + Opponents;
    const int64_t perPairing = PerPairing();
    if (!Strict) {
      // Counters: as many as the names say, else as many as the longest list.
      const TpairingPlaces any(At.Pairings);
      const TsidePlaces anySide(any.Sides);
      if (Doc.CounterNames.empty())
        for (const Tjson& entry : list)
          for (const Tjson& side : Array(Get(entry, any.Sides), any.Sides))
            Doc.CounterCount = std::max(
                Doc.CounterCount, static_cast<int>(std::min<size_t>(
                                      Array(Get(side, anySide.Counters), anySide.Counters).size(), kStatisticsCounterCount)));
    }
    const size_t entries = PairingsAside != nullptr ? PairingsAside->size() : list.size();
    Tjson held;  // an entry kept aside, parsed
    for (size_t i = 0; i < entries; ++i) {
      const Tplace entryPlace = At.Pairings.Entry(i);
      if (PairingsAside != nullptr) {
        held = Tjson::parse((*PairingsAside)[i]);
        std::string().swap((*PairingsAside)[i]);
      }
      const Tjson& entry = Object(PairingsAside != nullptr ? held : list[i], entryPlace);
      const TpairingPlaces at(entryPlace);
      TpairingResult& pairing = Result.Pairings.emplace_back();
      LastPairing = {};
      pairing.Index = Strict ? Bounded(Get(entry, at.Index), at.Index, 0, kInt64Max, Result.PairingCount - 1)
                             : Integer(Get(entry, at.Index), at.Index, -1, kInt64Max, -1);
      PairingAt.emplace(pairing.Index, i);  // the first of an index

      const Tjson& warriorList = ArrayToHold(Get(entry, at.Warriors), at.Warriors, perPairing, S::kWarriors);
      LastPairing.Warriors = warriorList.size();
      for (size_t w = 0; w < warriorList.size(); ++w)
        pairing.Warriors.push_back(
            static_cast<int32_t>(Bounded(warriorList[w], at.Warriors.Entry(w), 0, kInt32Max, warriorCount - 1, -1)));

      pairing.Rounds = static_cast<int32_t>(
          Integer(Get(entry, at.Rounds), at.Rounds, Strict ? 0 : kInt32Min, kInt32Max));

      const Tjson& sideList = ArrayToHold(Get(entry, at.Sides), at.Sides, perPairing, "sides, one per warrior");
      LastPairing.Sides = sideList.size();
      for (size_t s = 0; s < sideList.size(); ++s) ReadSide(sideList[s], at.Sides.Entry(s), pairing.Sides.emplace_back());
    }
  }

  // Into `side`, filled as it is read.
  void ReadSide(const Tjson& value, const Tplace& place, TpairingSide& side) {
    const Tjson& entry = Object(value, place);
    const TsidePlaces at(place);
    // Strict: the checks across fields hold wins, losses and ties to the
    // rounds played.
    const int64_t low = Strict ? 0 : kInt32Min, most = Strict ? Rounds() : kInt32Max;
    side.Points = static_cast<int32_t>(Integer(Get(entry, at.Points), at.Points, low, kInt32Max));
    side.Wins = static_cast<int32_t>(Bounded(Get(entry, at.Wins), at.Wins, low, kInt32Max, most));
    side.Losses = static_cast<int32_t>(Bounded(Get(entry, at.Losses), at.Losses, low, kInt32Max, most));
    side.Ties = static_cast<int32_t>(Bounded(Get(entry, at.Ties), at.Ties, low, kInt32Max, most));
    if (!Result.Statistics) return;
    const Tjson& counterList =
        Array(Get(entry, at.Counters), at.Counters, static_cast<int64_t>(side.Counters.size()), S::kCounters);
    for (size_t k = 0; k < side.Counters.size() && k < counterList.size(); ++k)
      side.Counters[k] = Integer(counterList[k], at.Counters.Entry(k), 0, kInt64Max);
    side.DetailedScore = Integer(Get(entry, at.DetailedScore), at.DetailedScore, 0, kInt64Max);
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

  // Bytes of a core map's layer, and their characters in base64.
  int64_t LayerBytes() const { return (int64_t{Settings.CoreSize} + 7) / 8; }
  int64_t LayerCharacters() const { return (LayerBytes() + 2) / 3 * 4; }

  // Optional. Strict: a layer is decoded only when its text is as long as
  // a layer of the settings' core is in base64 (the checks across fields
  // refuse any other). Lenient: every layer decoded where it can be.
  void ReadCoreMaps(const Tjson& document) {
    const auto found = document.find(S::kCoreMaps);
    if (found == document.end()) return;
    const Tjson& list = Array(*found, At.CoreMaps);
    const int64_t characters = LayerCharacters();
    for (size_t i = 0; i < list.size(); ++i) {
      const Tplace entryPlace = At.CoreMaps.Entry(i);
      const Tjson& entry = Object(list[i], entryPlace);
      const TcoreMapPlaces at(entryPlace);
      TcoreMap& map = Result.CoreMaps.emplace_back();
      Doc.CoreMapSources.push_back(i);
      map.Pairing = Integer(Get(entry, at.Pairing), at.Pairing, 0, kInt64Max, -1);
      const Tjson& coreSizeValue = Get(entry, at.CoreSize);
      if (Strict) {
        (void)Integer(coreSizeValue, at.CoreSize, 0, kInt64Max);
        map.CoreSize = Settings.CoreSize;
      } else {
        map.CoreSize = static_cast<int32_t>(Integer(coreSizeValue, at.CoreSize, 1, kInt32Max));  // 0: dropped
      }
      const auto pairing = PairingAt.find(map.Pairing);
      const int64_t sideCount =
          pairing == PairingAt.end() ? 0 : static_cast<int64_t>(Result.Pairings[pairing->second].Warriors.size());
      const Tjson& sideList = ArrayToHold(Get(entry, at.Sides), at.Sides, sideCount, "sides, one per warrior");
      for (size_t s = 0; s < sideList.size(); ++s) {
        const Tplace sidePlace = at.Sides.Entry(s);
        std::array<std::vector<uint8_t>, kCoreMapLayerCount>& layers = map.Sides.emplace_back();
        const Tjson& side = Object(sideList[s], sidePlace);
        for (size_t l = 0; l < layers.size(); ++l) {
          const Tplace layer = LayerPlace(sidePlace, l);
          const std::string& text = String(Get(side, layer), layer);
          if ((!Strict || static_cast<int64_t>(text.size()) == characters) && !DecodeBase64(text, layers[l]))
            layers[l].clear();
        }
      }
    }
  }

  // --- The checks across fields (strict) ---

  void CheckAcrossFields(const Tjson& document) {
    CheckSettings(document);
    CheckWarriors();
    if (Result.ShardCount > 0) {
      const TshardPlaces at(At.Shard);
      Reach(at.Index, kAfterAll);
      if (Result.ShardIndex >= Result.ShardCount)
        Refuse(at.Index, "expected " + Range(0, Result.ShardCount - 1) + ", found " + std::to_string(Result.ShardIndex));
    }
    for (size_t k = 0; k < Result.Pairings.size(); ++k) CheckPairing(k);
    CheckCoreMaps(document);
    if (WalkRefusal) throw *WalkRefusal;
  }

  // The battle type goes with the kind, and velderan accepts the settings
  // together.
  void CheckSettings(const Tjson& document) {
    const auto& table = TbattleSettingsDescription::Table();
    for (size_t r = 0; r < table.size(); ++r) {
      if (table[r].ChoiceField != &TsimulatorSettings::BattleType) continue;
      const Tplace member = At.Settings.Member(table[r].Key, static_cast<int64_t>(r));
      Reach(member, kAfterAll);
      if ((Settings.BattleType == 1) != (Result.Kind == TtournamentKind::Multi))
        Refuse(member, Shown(document.at(S::kSettings).at(table[r].Key)) + " does not go with " +
                           kKindPhrases[static_cast<int>(Result.Kind)]);
    }
    Reach(At.Settings, kAfterAll);
    if (const std::string refusal = TbattleSettingsDescription::Check(Settings); !refusal.empty())
      Refuse(At.Settings, refusal);
  }

  // Warriors are entrants, a benchmark's opponents following them, as many
  // as the kind needs; pairing_count is the kind's for these warriors.
  void CheckWarriors() {
    const char* kind = kKindPhrases[static_cast<int>(Result.Kind)];
    int64_t opponents = 0;
    for (size_t i = 0; i < Result.Warriors.size(); ++i) {
      const Tplace entryPlace = At.Warriors.Entry(i);
      const TwarriorPlaces at(entryPlace);
      Reach(at.Role, kAfterAll);
      const TwarriorRole role = Result.Warriors[i].Role;
      if (role == TwarriorRole::Opponent && Result.Kind != TtournamentKind::Benchmark)
        Refuse(at.Role, "an opponent in " + std::string(kind) + ", which has entrants only");
      if (role == TwarriorRole::Entrant && opponents > 0)
        Refuse(at.Role, "an entrant after an opponent: a benchmark lists its entrants first");
      opponents += role == TwarriorRole::Opponent;
    }
    Reach(At.Warriors, kAfterAll);
    if (Result.Kind == TtournamentKind::Benchmark && (Entrants < 1 || Opponents < 1))
      Refuse(At.Warriors, "a benchmark needs an entrant and an opponent, found " + std::to_string(Entrants) +
                              " and " + std::to_string(Opponents));
    if (Result.Kind != TtournamentKind::Benchmark && Entrants < 2)
      Refuse(At.Warriors, std::string(kind) + " needs at least two warriors, found " + std::to_string(Entrants));
    if (Entrants + Opponents > kInt32Max) Refuse(At.Warriors, "more than 2147483647 warriors");

    Reach(At.PairingCount, kAfterAll);
    if (WrittenPairingCount != Result.PairingCount)
      Refuse(At.PairingCount, "expected " + std::to_string(Result.PairingCount) + " (the pairings of " + kind +
                                  " of these warriors), found " + std::to_string(WrittenPairingCount));
  }

  // Pairing `k` is one of the tournament's and of the shard's, at most once,
  // with its warriors in battle order, max_rounds rounds and one side per
  // warrior whose outcomes, points and counters its rounds can give.
  void CheckPairing(size_t k) {
    const TpairingResult& pairing = Result.Pairings[k];
    const Tplace entryPlace = At.Pairings.Entry(k);
    const TpairingPlaces at(entryPlace);
    const std::string name = "pairing " + std::to_string(pairing.Index);
    Reach(at.Index, kAfterAll);
    if (pairing.Index > Result.PairingCount - 1)
      Refuse(at.Index, "expected " + Range(0, Result.PairingCount - 1) + ", found " + std::to_string(pairing.Index));
    if (Result.ShardCount > 0 && pairing.Index % Result.ShardCount != Result.ShardIndex)
      Refuse(at.Index, name + " is not one of shard " + std::to_string(Result.ShardIndex) + "/" +
                           std::to_string(Result.ShardCount) + "'s");
    if (PairingAt.at(pairing.Index) != k) Refuse(at.Index, name + " appears twice in this file");

    // The last pairing may have been read only in part: its arrays' lengths
    // as written.
    const bool last = k + 1 == Result.Pairings.size();
    const int64_t perPairing = PerPairing(), warriorCount = Entrants + Opponents;
    const auto holds = [&](const Tplace& place, size_t written, const char* what) {
      Reach(place, kBeforeEntries);
      if (static_cast<int64_t>(written) != perPairing)
        Refuse(place, "expected " + ArrayOf(perPairing, what) + ", found " + ShownArray(written));
    };
    holds(at.Warriors, last ? LastPairing.Warriors : pairing.Warriors.size(), S::kWarriors);
    for (size_t w = 0; w < pairing.Warriors.size(); ++w) {
      const Tplace warrior = at.Warriors.Entry(w);
      Reach(warrior, kAfterAll);
      if (pairing.Warriors[w] > warriorCount - 1)
        Refuse(warrior, "expected " + Range(0, warriorCount - 1) + ", found " + std::to_string(pairing.Warriors[w]));
    }
    Reach(at.Warriors, kAfterAll);
    if (TtournamentPlan::PairingIndexOf(Result.Kind, Entrants, Opponents, pairing.Warriors) != pairing.Index)
      Refuse(at.Warriors, "not the warriors of " + name + " in battle order");

    Reach(at.Rounds, kAfterAll);
    if (pairing.Rounds != Rounds())
      Refuse(at.Rounds, "expected " + std::to_string(Rounds()) + " (the settings' max_rounds), found " +
                            std::to_string(pairing.Rounds));

    holds(at.Sides, last ? LastPairing.Sides : pairing.Sides.size(), "sides, one per warrior");
    for (size_t s = 0; s < pairing.Sides.size(); ++s)
      CheckSide(pairing.Sides[s], at.Sides.Entry(s), perPairing, pairing.Index);
    Reach(at.Sides, kAfterAll);
    CheckSides(pairing, at.Sides);
  }

  // A side's wins, losses and ties are within the rounds played and add up
  // to them, its points are what they give, no counter is past what the
  // rounds can give and its detailed score is what its counters give.
  // `warriors`: the pairing's count; `pairing`: its index, for messages.
  void CheckSide(const TpairingSide& side, const Tplace& place, int64_t warriors, int64_t pairing) {
    const TsidePlaces at(place);
    const int32_t rounds = Rounds();
    for (const auto& [member, outcome] : {std::pair{&at.Wins, side.Wins}, std::pair{&at.Losses, side.Losses},
                                          std::pair{&at.Ties, side.Ties}}) {
      Reach(*member, kAfterAll);
      if (outcome > rounds)
        Refuse(*member, "expected " + Range(0, rounds) + ", found " + std::to_string(outcome));
    }
    if (int64_t{side.Wins} + side.Losses + side.Ties != rounds)
      Refuse(place, "wins, losses and ties add up to " + std::to_string(int64_t{side.Wins} + side.Losses + side.Ties) +
                      ", not to the " + std::to_string(rounds) + " rounds played");
    CheckPoints(side, at.Points, warriors, pairing);
    if (!Result.Statistics) return;
    // In a round a warrior's instruction adds at most one to a counter for
    // each other warrior, each instruction of the others at most one more,
    // and the counts of unique cells at most the core's cells.
    const __int128 perRound = Settings.CoreSize + __int128{2} * warriors * std::max(Settings.MaxCycles, 0);
    const __int128 counterMost = perRound * rounds;
    for (size_t k = 0; k < side.Counters.size(); ++k) {
      const Tplace counter = at.Counters.Entry(k);
      Reach(counter, kAfterAll);
      if (side.Counters[k] > counterMost)
        Refuse(counter, "pairing " + std::to_string(pairing) + ": " + std::to_string(side.Counters[k]) +
                            ", more than " + std::to_string(static_cast<int64_t>(counterMost)) + " (" +
                            std::to_string(static_cast<int64_t>(perRound)) + " a round) that " +
                            Plural(rounds, "round") + " can give");
    }
    Reach(at.DetailedScore, kAfterAll);
    // As the simulator sums it, in 64 bits.
    uint64_t sum = 0;
    for (size_t k = 0; k < side.Counters.size(); ++k)
      sum += static_cast<uint64_t>(side.Counters[k]) * static_cast<uint64_t>(StatisticsCounterWeights[k]);
    if (static_cast<uint64_t>(side.DetailedScore) != sum)
      Refuse(at.DetailedScore, "pairing " + std::to_string(pairing) + ": " + std::to_string(side.DetailedScore) +
                                   ", not the " + std::to_string(static_cast<int64_t>(sum)) + " its counters give");
  }

  // The points are what the side's wins and ties give under the settings'
  // scoring rule. A win gives `win`; a tie of `s` survivors out of `n`
  // warriors from `tieLeast` (s = n) to `tieMost` (s = 2): the same for
  // every s but under the survivors rule in a multi battle.
  void CheckPoints(const TpairingSide& side, const Tplace& place, int64_t n, int64_t pairing) {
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

  // The sides' outcomes fit together round by round. A tie is a round that
  // two sides or more survive, a win one that one side alone survives, so
  // no side ties more rounds than the others together, and the rounds won
  // and those tied are within the rounds played.
  void CheckSides(const TpairingResult& pairing, const Tplace& place) {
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

  // Each core map belongs to a pairing of the document, at most once, and
  // has the settings' core size and one side per warrior of its pairing,
  // each layer ceil(core_size/8) bytes.
  void CheckCoreMaps(const Tjson& document) {
    if (Result.CoreMaps.empty()) return;
    const Tjson& list = document.at(S::kCoreMaps);
    const int64_t bytes = LayerBytes(), characters = LayerCharacters();
    const std::string wanted =
        std::to_string(bytes) + " bytes in base64 (" + std::to_string(characters) + " characters)";
    std::map<int64_t, size_t> mapped;  // pairing index -> its map's entry
    for (size_t i = 0; i < Result.CoreMaps.size(); ++i) {
      const TcoreMap& map = Result.CoreMaps[i];
      const Tjson& entry = list[i];
      const Tplace entryPlace = At.CoreMaps.Entry(i);
      const TcoreMapPlaces at(entryPlace);
      Reach(at.Pairing, kAfterAll);
      const auto held = PairingAt.find(map.Pairing);
      if (held == PairingAt.end())
        Refuse(at.Pairing, "pairing " + std::to_string(map.Pairing) + " is not one of this file's pairings");
      if (const auto [earlier, isNew] = mapped.emplace(map.Pairing, i); !isNew)
        Refuse(at.Pairing, "pairing " + std::to_string(map.Pairing) + " already has the core map of core_maps[" +
                               std::to_string(earlier->second) + "]");
      Reach(at.CoreSize, kAfterAll);
      const Tjson& coreSize = entry.at(S::kCoreSize);
      if (coreSize.get<int64_t>() != Settings.CoreSize)
        RefuseExpected(at.CoreSize, std::to_string(Settings.CoreSize) + " (the settings' core_size)", coreSize);
      Reach(at.Sides, kBeforeEntries);
      const Tjson& sides = entry.at(S::kSides);
      const auto sideCount = static_cast<int64_t>(Result.Pairings[held->second].Warriors.size());
      if (static_cast<int64_t>(sides.size()) != sideCount)
        RefuseExpected(at.Sides, ArrayOf(sideCount, "sides, one per warrior"), sides);
      for (size_t s = 0; s < map.Sides.size(); ++s) {
        const Tplace sidePlace = at.Sides.Entry(s);
        for (size_t l = 0; l < kCoreMapLayerCount; ++l) {
          const Tplace layer = LayerPlace(sidePlace, l);
          Reach(layer, kAfterAll);
          const std::string& text = sides[s].at(kCoreMapLayerNames[l]).get_ref<const std::string&>();
          if (static_cast<int64_t>(text.size()) != characters)
            Refuse(layer, "expected " + wanted + ", found " + std::to_string(text.size()) + " characters");
          if (static_cast<int64_t>(map.Sides[s][l].size()) != bytes)
            Refuse(layer, "expected " + wanted + ", found characters that are not");
        }
      }
    }
  }

  // --- What a lenient reading drops ---

  // Pairings whose index came before, whose warriors are not all in the
  // list or whose sides are not one per warrior; core maps of no pairing
  // kept or with no core size. A shard index past the count reads as 0.
  void DropWhatDoesNotHoldTogether() {
    if (Result.ShardIndex >= Result.ShardCount) Result.ShardIndex = 0;
    const int64_t warriorCount = Entrants + Opponents;
    PairingAt.clear();
    size_t kept = 0;
    for (TpairingResult& pairing : Result.Pairings) {
      if (PairingAt.count(pairing.Index) != 0) continue;
      const bool known = !pairing.Warriors.empty() &&
                         std::all_of(pairing.Warriors.begin(), pairing.Warriors.end(),
                                     [&](int32_t w) { return w >= 0 && w < warriorCount; });
      if (!known || pairing.Sides.size() != pairing.Warriors.size()) continue;
      PairingAt.emplace(pairing.Index, kept);
      if (&Result.Pairings[kept] != &pairing) Result.Pairings[kept] = std::move(pairing);
      ++kept;
    }
    Result.Pairings.resize(kept);
    size_t keptMaps = 0;
    for (size_t m = 0; m < Result.CoreMaps.size(); ++m) {
      if (Result.CoreMaps[m].CoreSize <= 0 || PairingAt.count(Result.CoreMaps[m].Pairing) == 0) continue;
      if (keptMaps != m) {
        Result.CoreMaps[keptMaps] = std::move(Result.CoreMaps[m]);
        Doc.CoreMapSources[keptMaps] = Doc.CoreMapSources[m];
      }
      ++keptMaps;
    }
    Result.CoreMaps.resize(keptMaps);
    Doc.CoreMapSources.resize(keptMaps);
  }

  const std::string& File;
  const bool Strict;
  std::vector<std::string>* const PairingsAside;
  const TdocumentPlaces At;
  TtournamentDocument Doc;
  TtournamentResult Result;
  TsimulatorSettings Settings;
  int64_t Entrants = 0;
  int64_t Opponents = 0;
  int64_t WrittenPairingCount = 0;
  // The lengths of the last pairing's arrays as written: the walk may have
  // stopped inside it.
  struct {
    size_t Warriors = 0, Sides = 0;
  } LastPairing;
  std::map<int64_t, size_t> PairingAt;  // pairing index -> position in Result.Pairings (its first)
  std::optional<EtournamentPartError> WalkRefusal;
  Tstep StopAt;   // where the walk was refused
  Tstep Reached;  // the checks across fields so far (asserts only)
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
  // Takes a document that is already parsed, so the checks for emptiness and nesting made by Read
  // do not happen here.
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
    // Cuts between characters, not inside one: at the limit, continuation bytes are still added,
    // up to the three that a UTF-8 character can have. A stray run of them therefore cannot go on
    // for ever, and the result is at most `limit` + 3 bytes and the dots. A text of exactly
    // `limit` bytes comes back without dots.
    if (shown.size() >= limit && (!continuation || shown.size() >= limit + 3)) return shown + "...";
    // Control characters, line breaks included, become question marks one for one, so the message
    // stays on one line. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return shown;
}
