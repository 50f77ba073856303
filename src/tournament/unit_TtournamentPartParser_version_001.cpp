#include "tournament/unit_TtournamentPartParser_version_001.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>
#include <utility>

#include "options/unit_TbattleSettingsDescription_version_001.h"
#include "tournament/unit_TtournamentResult_version_001.h"
#include "tournament/unit_TtournamentSchema_version_001.h"

namespace {

using Tjson = nlohmann::json;
using S = TtournamentSchema;

// What an object or array of the document is, as far as the reader goes:
// which members it keeps and what its members and entries are.
enum class Tnode : uint8_t {
  Other,  // read as a value only: none of its members kept
  Root,
  Settings,
  WarriorList,
  Warrior,
  Shard,
  PairingList,
  Pairing,
  PairingSideList,
  PairingSide,
  CoreMapList,
  CoreMap,
  CoreMapSideList,
  CoreMapSide,
};

bool OneOf(const std::string& key, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (key == name) return true;
  return false;
}

// Whether an object of `node` keeps its member `key`.
bool Kept(Tnode node, const std::string& key) {
  switch (node) {
    case Tnode::Root:
      return OneOf(key, {S::kFormat, S::kTool, S::kVersion, S::kKind, S::kPartial, S::kSeed, S::kSettings,
                         S::kCounterNames, S::kStatistics, S::kWarriors, S::kPairingCount, S::kShard, S::kPairings,
                         S::kCoreMaps});
    case Tnode::Settings:
      for (const TsettingDescription& row : TbattleSettingsDescription::Table())
        if (key == row.Key) return true;
      return false;
    case Tnode::Warrior: return OneOf(key, {S::kName, S::kFile, S::kHash, S::kLength, S::kRole});
    case Tnode::Shard: return OneOf(key, {S::kCount, S::kIndex});
    case Tnode::Pairing: return OneOf(key, {S::kIndex, S::kWarriors, S::kRounds, S::kSides});
    case Tnode::PairingSide:
      return OneOf(key, {S::kPoints, S::kWins, S::kLosses, S::kTies, S::kCounters, S::kDetailedScore});
    case Tnode::CoreMap: return OneOf(key, {S::kPairing, S::kCoreSize, S::kSides});
    case Tnode::CoreMapSide:
      for (const char* layer : kCoreMapLayerNames)
        if (key == layer) return true;
      return false;
    default: return false;
  }
}

// What the member `key` of an object of `node` is.
Tnode MemberNode(Tnode node, const std::string& key) {
  if (node == Tnode::Root) {
    if (key == S::kSettings) return Tnode::Settings;
    if (key == S::kWarriors) return Tnode::WarriorList;
    if (key == S::kShard) return Tnode::Shard;
    if (key == S::kPairings) return Tnode::PairingList;
    if (key == S::kCoreMaps) return Tnode::CoreMapList;
  }
  if (node == Tnode::Pairing && key == S::kSides) return Tnode::PairingSideList;
  if (node == Tnode::CoreMap && key == S::kSides) return Tnode::CoreMapSideList;
  return Tnode::Other;
}

// What the entries of an array of `node` are.
Tnode EntryNode(Tnode node) {
  switch (node) {
    case Tnode::WarriorList: return Tnode::Warrior;
    case Tnode::PairingList: return Tnode::Pairing;
    case Tnode::PairingSideList: return Tnode::PairingSide;
    case Tnode::CoreMapList: return Tnode::CoreMap;
    case Tnode::CoreMapSideList: return Tnode::CoreMapSide;
    default: return Tnode::Other;
  }
}

// The SAX handler (nlohmann's interface) that builds TtournamentPartText.
class TpartBuilder {
 public:
  explicit TpartBuilder(TtournamentPartText& out) : Out(out) {}

  bool null() { return Value(Tjson()); }
  bool boolean(bool value) { return Value(Tjson(value)); }
  bool number_integer(Tjson::number_integer_t value) { return Value(Tjson(value)); }
  bool number_unsigned(Tjson::number_unsigned_t value) { return Value(Tjson(value)); }
  bool number_float(Tjson::number_float_t value, const Tjson::string_t&) { return Value(Tjson(value)); }
  bool string(Tjson::string_t& value) { return Value(Tjson(std::move(value))); }
  bool binary(Tjson::binary_t&) { return Value(Tjson()); }  // not in JSON text

  bool start_object(std::size_t) { return Open(Tjson::object()); }
  bool start_array(std::size_t) { return Open(Tjson::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(Tjson::string_t& key) {
    Tframe& top = Stack.back();
    if (top.Value == nullptr) return true;
    top.DropNext = !Kept(top.Node, key);
    if (top.DropNext) return true;
    top.Child = MemberNode(top.Node, key);
    top.Key = std::move(key);
    if (top.Node == Tnode::Root && top.Child == Tnode::PairingList) {
      // A "pairings" given again replaces the one before, as in the
      // document's own parse.
      Out.Pairings.clear();
      Out.PairingsKeptAside = false;
      Indexes.clear();
      Refused = false;
    }
    return true;
  }

  // Thrown as the library's own parse throws it.
  template <class Texception>
  bool parse_error(std::size_t, const std::string&, const Texception& error) {
    throw error;
  }

 private:
  struct Tframe {
    Tjson* Value = nullptr;  // null: skipped, with all it holds
    Tnode Node = Tnode::Other;
    bool Array = false;
    bool DropNext = false;  // the member after the last key is not kept
    Tnode Child = Tnode::Other;
    std::string Key;
    bool Aside = false;  // an entry of the pairings, built in Entry
  };

  // True when the next value goes into the pairings kept aside.
  bool IntoPairings() const {
    const Tframe& top = Stack.back();
    return top.Value != nullptr && top.Array && top.Node == Tnode::PairingList && Stack.size() == 2;
  }

  // Where the next value goes, or null when it is skipped; `node` is set
  // to what it is.
  Tjson* Place(Tjson&& value, Tnode& node) {
    if (Stack.empty()) {
      node = Tnode::Root;
      Out.Document = std::move(value);
      return &Out.Document;
    }
    Tframe& top = Stack.back();
    if (top.Value == nullptr) return nullptr;
    if (top.Array) {
      node = EntryNode(top.Node);
      auto& entries = top.Value->get_ref<Tjson::array_t&>();
      entries.push_back(std::move(value));
      return &entries.back();
    }
    if (top.DropNext) return nullptr;
    node = top.Child;
    Tjson& member = (*top.Value)[top.Key];
    member = std::move(value);
    return &member;
  }

  bool Value(Tjson&& value) {
    if (!Stack.empty() && IntoPairings()) {
      Out.PairingsKeptAside = true;
      if (!Refused) Out.Pairings.push_back(value.dump());
      Refused = true;  // an entry that is no object
      return true;
    }
    Tnode node = Tnode::Other;
    (void)Place(std::move(value), node);
    return true;
  }

  bool Open(Tjson&& container) {
    const bool array = container.is_array();
    Tframe frame;
    frame.Array = array;
    if (!Stack.empty() && IntoPairings()) {
      Out.PairingsKeptAside = true;
      frame.Aside = true;
      frame.Node = Tnode::Pairing;
      if (!Refused) {
        Entry = std::move(container);
        frame.Value = &Entry;
      }
    } else {
      frame.Value = Place(std::move(container), frame.Node);
    }
    Stack.push_back(std::move(frame));
    return true;
  }

  bool Close() {
    const Tframe top = std::move(Stack.back());
    Stack.pop_back();
    if (top.Aside && top.Value != nullptr) {
      Out.Pairings.push_back(Entry.dump());
      Refused = !SureToPass(Entry);
      Entry = Tjson();
    }
    return true;
  }

  // False when the reader is sure to refuse this pairing entry or one
  // before it: it is no object, its index is missing or no whole number
  // from 0, or it came before.
  bool SureToPass(const Tjson& entry) {
    if (!entry.is_object()) return false;
    const auto index = entry.find(S::kIndex);
    if (index == entry.end() || !index->is_number_integer()) return false;
    if (!index->is_number_unsigned() || index->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      return false;
    return Indexes.insert(index->get<uint64_t>()).second;
  }

  TtournamentPartText& Out;
  std::vector<Tframe> Stack;
  Tjson Entry;                // the pairing entry being read
  std::set<uint64_t> Indexes;  // of the pairing entries kept
  bool Refused = false;       // the reader refuses an entry kept: the rest are not
};

}  // namespace

TtournamentPartText TtournamentPartParser::Parse(const std::string& text) {
  TtournamentPartText out;
  TpartBuilder builder(out);
  Tjson::sax_parse(text, &builder);
  return out;
}
