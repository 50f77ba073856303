/*
 * Keeps a hill of warriors in an SQLite file, plays challenges against its members and ranks them
 * from recorded duels. Create writes a new file whole; the constructor checks an existing one,
 * upgrades it when opened for writing, and loads its configuration into memory. Challenge is the
 * main path: it reads the members, plays the duels not yet on record through Play, stores them,
 * then re-ranks under the write lock and pushes off whoever falls below the hill's size. Scores
 * are not stored per member: Rank sums them from the pairing table each time, so they follow the
 * current membership. Standings, History and AsTournament wrap their queries in one read
 * transaction so that the parts agree with each other.
 */
#include "hill/unit_Thill_version_001.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "hill/unit_ThillSchema_version_001.h"
#include "tournament/unit_Fnv1a_version_001.h"
#include "tournament/unit_TtournamentPlan_version_001.h"
#include "tournament/unit_TtournamentRunner_version_001.h"
#include "tournament/unit_TtournamentWarriorLoader_version_001.h"

namespace fs = std::filesystem;

namespace {

// How long a statement waits for another process's write lock: a challenge
// holds it only while it re-ranks, so a wait this long means a stuck peer.
constexpr int kBusyTimeoutMs = 120000;

// The current time in UTC as ISO 8601 text, such as 2001-02-03T04:05:06Z. The fixed width makes
// the stored texts sort in time order.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Six bytes per cell, the order the warrior hash reads them in.
std::vector<uint8_t> CellsToBlob(const TinstructionArray& cells) {
  // Low byte first for both values, whatever the machine's byte order: a ValueA of 300 (0x012C) is
  // written as 44, 1, and -1 as 255, 255.
  std::vector<uint8_t> blob;
  blob.reserve(cells.size() * 6);
  for (const Tinstruction& cell : cells) {
    const auto a = static_cast<uint16_t>(cell.ValueA);
    const auto b = static_cast<uint16_t>(cell.ValueB);
    for (uint8_t byte : {static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(b),
                         static_cast<uint8_t>(b >> 8), cell.Modes, cell.OpcodeByte})
      blob.push_back(byte);
  }
  return blob;
}

// The inverse of CellsToBlob. A length that is no multiple of six returns false and leaves `cells`
// untouched; an empty blob gives an empty warrior and true.
bool BlobToCells(const std::vector<uint8_t>& blob, TinstructionArray& cells) {
  if (blob.size() % 6 != 0) return false;
  cells.clear();
  for (size_t i = 0; i < blob.size(); i += 6) {
    Tinstruction cell;
    // The bytes are joined as unsigned and then cast to signed, so 44, 1 gives 300 again and 255,
    // 255 gives -1.
    cell.ValueA = static_cast<int16_t>(static_cast<uint16_t>(blob[i] | blob[i + 1] << 8));
    cell.ValueB = static_cast<int16_t>(static_cast<uint16_t>(blob[i + 2] | blob[i + 3] << 8));
    cell.Modes = blob[i + 4];
    cell.OpcodeByte = blob[i + 5];
    cells.push_back(cell);
  }
  return true;
}

// Writes the counters in array order, separated by single spaces. ParseCounters relies on that
// order, since the text carries no names.
std::string CountersText(const TpairingSide& side) {
  std::string text;
  for (TstatisticsCount counter : side.Counters) {
    if (!text.empty()) text += ' ';
    text += std::to_string(counter);
  }
  return text;
}

// Reads what CountersText wrote. After the first failed read the stream stays failed, so a short
// text such as "5 7" fills the first two counters and sets the rest to 0.
void ParseCounters(const std::string& text, TpairingSide& side) {
  std::istringstream in(text);
  for (TstatisticsCount& counter : side.Counters)
    if (!(in >> counter)) counter = 0;
}

// The stored settings back into settings, through the table that wrote
// them, so that both use one definition of keys and ranges.
void SettingsFromValues(const std::vector<TsettingValue>& values, TsimulatorSettings& settings) {
  // Set returns an empty string on success and otherwise the reason, so any text here stops the
  // load before the hill can be used with half its settings.
  for (const TsettingValue& value : values) {
    const std::string refusal = value.IsName ? TbattleSettingsDescription::Set(settings, value.Key, value.Name)
                                             : TbattleSettingsDescription::Set(settings, value.Key, value.Number);
    if (!refusal.empty()) throw EhillError("the stored battle settings cannot be read: " + refusal);
  }
  // Check runs after the loop because it judges the finished settings, not one value at a time.
  if (const std::string refusal = TbattleSettingsDescription::Check(settings); !refusal.empty())
    throw EhillError("the stored battle settings are refused: " + refusal);
  settings.InstructionSet->LoadPreset(1);
}

// Removes the database and the companion files SQLite may put beside it. Results of unlink are
// ignored, as most of these files usually do not exist.
void RemoveDatabaseFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) unlink((path + suffix).c_str());
}

}  // namespace

// Derives a pairing's key from the two hashes in battle order, so swapping them generally gives
// another key. The shift drops the lowest bit and leaves the top bit clear, which keeps the key
// non-negative as int64_t. Play hands it to the runner as the pairing's index, so the same two
// warriors get the same seed on a given hill.
int64_t Thill::PairKey(const std::string& firstHash, const std::string& secondHash) {
  Tfnv1a hash;
  hash.Add(firstHash);
  hash.Add(secondHash);
  return static_cast<int64_t>(hash.Value >> 1);
}

void Thill::Create(const std::string& path, const ThillConfig& config) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling symbolic link also counts as a taken name.
  if (fs::exists(fs::symlink_status(path, ec)))
    throw EhillError(path + ": already exists; init makes a new hill only");
  // Built under a temporary name and linked into place, which fails when
  // the name was taken meanwhile: the hill appears whole or not at all.
  const std::string temporary = path + ".tmp." + std::to_string(getpid());
  // A process that died earlier with the same process id may have left files under this name.
  RemoveDatabaseFiles(temporary);
  try {
    TsqliteDatabase database(temporary, TsqliteDatabase::Tmode::Create);
    database.Execute("PRAGMA journal_mode = WAL");
    // Upgrade runs its own IMMEDIATE transaction, so it has to finish before the one below starts;
    // SQLite does not nest transactions.
    ThillSchema::Upgrade(database);
    TsqliteTransaction transaction(database, TsqliteTransaction::Tkind::Immediate);
    TsqliteStatement hill(database, "INSERT INTO hill (id, size, seed, c_precedence, created) VALUES (1, ?, ?, ?, ?)");
    // The seed is bound as decimal text because SQLite integers are signed 64-bit and the upper
    // half of the uint64_t range would not fit. The constructor reads it back with stoull.
    hill.Bind(1, int64_t{config.Size})
        .Bind(2, std::to_string(config.Seed))
        .Bind(3, int64_t{config.CPrecedence})
        .Bind(4, config.Created.empty() ? UtcNow() : config.Created)
        .Run();
    TsqliteStatement setting(database, "INSERT INTO setting (position, key, number, name) VALUES (?, ?, ?, ?)");
    // The position preserves the order of the settings; the constructor sorts by it when it reads
    // them back.
    int64_t position = 0;
    for (const TsettingValue& value : config.Settings) {
      setting.Bind(1, position++).Bind(2, value.Key).Bind(3, value.Number);
      // A NULL name marks a numeric setting, and the constructor derives IsName from it. The
      // binding is set explicitly on each pass because the statement is reused and could otherwise
      // carry over the previous row's name.
      if (value.IsName) setting.Bind(4, value.Name);
      else setting.BindNull(4);
      setting.Run();
    }
    transaction.Commit();
  } catch (const EsqliteError& e) {
    RemoveDatabaseFiles(temporary);
    throw EhillError(path + ": cannot be created: " + e.what());
  }
  // The database object went out of scope with the try block, so the link is made to a file this
  // function no longer has open.
  const int linked = link(temporary.c_str(), path.c_str());
  // Saved at once, because the unlink calls in the cleanup below can overwrite errno.
  const int error = errno;
  // On success the file now has two names, and removing the temporary one leaves the hill under
  // `path`.
  RemoveDatabaseFiles(temporary);
  if (linked != 0) {
    if (error == EEXIST) throw EhillError(path + ": already exists; init makes a new hill only");
    throw EhillError(path + ": cannot be created: " + std::strerror(error));
  }
}

// Opens a hill in stages, each relying on the one before: header, integrity check, schema version,
// upgrade, stored configuration, battle settings. SQLite errors are rethrown as EhillError with
// the path in front, so a caller sees one kind of message for them.
Thill::Thill(const std::string& path, Taccess access) : Path(path) {
  if (const std::string refusal = ThillSchema::CheckHeader(path); !refusal.empty())
    throw EhillError(path + ": " + refusal);
  const bool readOnly = access == Taccess::ReadOnly;
  try {
    // Read-only checks first: nothing is written to a file that fails them.
    const auto quickCheck = [&] {
      Database = std::make_unique<TsqliteDatabase>(
          path, readOnly ? TsqliteDatabase::Tmode::ReadOnly : TsqliteDatabase::Tmode::ReadWrite);
      Database->SetBusyTimeout(kBusyTimeoutMs);
      // The argument 1 stops the check at the first problem found. A sound database yields the
      // single row "ok", which is what the verdict is compared with below.
      TsqliteStatement check(*Database, "PRAGMA quick_check(1)");
      return check.Step() ? check.Text(0) : std::string("no verdict");
    };
    std::string verdict;
    try {
      verdict = quickCheck();
    } catch (const EsqliteError& e) {
      // A hill kept in write-ahead-log mode is read through shared memory
      // in a file beside it; in a directory that cannot be written, or on
      // a full disk, that file cannot be made. With no log left to replay
      // (the last writer closed the hill), the file alone holds the whole
      // hill: it is read as it is.
      std::error_code ec;
      // A missing log and an empty one both mean that nothing is waiting to be replayed into the
      // main file.
      const bool noLog = !fs::exists(path + "-wal", ec) || fs::file_size(path + "-wal", ec) == 0;
      const bool cannotMake = e.Code == 14 /* SQLITE_CANTOPEN */ ||
                              (e.Code == 10 /* SQLITE_IOERR */ &&
                               (e.SystemError == ENOSPC || e.SystemError == EDQUOT || e.SystemError == EROFS ||
                                e.SystemError == EACCES || e.SystemError == EPERM));
      if (!cannotMake) throw;
      // A challenge has to write, so there is no fallback for this access mode. The directory is
      // tested just to give a clearer reason; if it is writable, the SQLite error goes on
      // unchanged.
      if (!readOnly) {
        const fs::path folder = fs::path(path).parent_path();
        if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
          throw EhillError(path + ": cannot write: the directory " + (folder.empty() ? "." : folder.string()) +
                           " is read-only (" + std::strerror(errno) +
                           "), and a challenge writes its log beside the hill");
        throw;
      }
      // With a log that still holds data, reading the main file alone could show an outdated hill,
      // so the error stands.
      if (!noLog) throw;
      // The failed connection is closed before the file is opened again. Immutable mode tells
      // SQLite that the file will not change, so it uses neither locks nor shared memory.
      Database.reset();
      Database = std::make_unique<TsqliteDatabase>(path, TsqliteDatabase::Tmode::Immutable);
      TsqliteStatement check(*Database, "PRAGMA quick_check(1)");
      verdict = check.Step() ? check.Text(0) : std::string("no verdict");
    }
    if (verdict != "ok") throw EhillError(path + ": damaged database: " + verdict);
    // This stays the version found on opening, even when the upgrade below raises the file to a
    // newer one.
    FoundVersion = ThillSchema::Version(*Database);
    if (FoundVersion > ThillSchema::kSchemaVersion)
      throw EhillError(path + ": a hill of schema version " + std::to_string(FoundVersion) +
                       ", newer than this program's " + std::to_string(ThillSchema::kSchemaVersion) +
                       ": use a newer velderan-hill");
    // SQLite reports a user version of 0 when none was ever set, so a file that never ran the
    // schema steps ends here.
    if (FoundVersion < 1) throw EhillError(path + ": not a hill: it has no hill tables");
    Database->Execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL");
    // Every older schema lacks only what speeds up a challenge: a hill that
    // is only read needs no upgrade.
    if (!readOnly && FoundVersion < ThillSchema::kSchemaVersion) ThillSchema::Upgrade(*Database);

    TsqliteStatement hill(*Database, "SELECT size, seed, c_precedence, created FROM hill WHERE id = 1");
    if (!hill.Step()) throw EhillError(path + ": damaged hill: its settings row is missing");
    HillConfig.Size = static_cast<int32_t>(hill.Integer(0));
    // stoull throws invalid_argument or out_of_range for text that is no 64-bit number. Both
    // derive from logic_error, which the last handler turns into the message about the seed.
    HillConfig.Seed = std::stoull(hill.Text(1));
    HillConfig.CPrecedence = hill.Integer(2) != 0;
    HillConfig.Created = hill.Text(3);
    TsqliteStatement settings(*Database, "SELECT key, number, name FROM setting ORDER BY position");
    while (settings.Step()) {
      TsettingValue value;
      value.Key = settings.Text(0);
      value.Number = settings.Integer(1);
      value.IsName = !settings.IsNull(2);
      value.Name = settings.Text(2);
      HillConfig.Settings.push_back(value);
    }
  } catch (const EsqliteError& e) {
    throw EhillError(path + ": " + DescribeSqliteError(e));
  } catch (const std::logic_error&) {
    throw EhillError(path + ": damaged hill: its seed is not a number");
  }
  BattleSettings = std::make_unique<TsimulatorSettings>();
  try {
    // The helper does not know the path, so its EhillError is caught and thrown again with the
    // path in front.
    SettingsFromValues(HillConfig.Settings, *BattleSettings);
  } catch (const EhillError& e) {
    throw EhillError(path + ": " + e.what());
  }
}

Thill::~Thill() = default;

// Reads the columns by number, so any query passed here must select them in exactly the order
// listed below. Members and Warrior both do.
ThillWarrior Thill::ReadWarrior(TsqliteStatement& row) const {
  // Columns: id, hash, name, author, file, start_offset, cells.
  ThillWarrior warrior;
  warrior.Id = row.Integer(0);
  warrior.Warrior.Hash = row.Text(1);
  warrior.Warrior.Name = row.Text(2);
  warrior.Author = row.Text(3);
  warrior.Warrior.File = row.Text(4);
  warrior.Warrior.StartOffset = static_cast<int32_t>(row.Integer(5));
  // The hash is computed again from the decoded cells and start offset, so a changed blob or
  // offset is noticed before the warrior is played under a hash it no longer has.
  if (!BlobToCells(row.Blob(6), warrior.Warrior.Instructions) ||
      TtournamentWarriorLoader::Hash(warrior.Warrior.Instructions, warrior.Warrior.StartOffset) !=
          warrior.Warrior.Hash)
    throw EhillError(Path + ": damaged hill: the stored cells of " + warrior.Warrior.Name +
                     " do not match its hash");
  warrior.Warrior.Length = static_cast<int32_t>(warrior.Warrior.Instructions.size());
  return warrior;
}

// The members in the order they joined, oldest first. Rank is the method that orders by score.
std::vector<ThillWarrior> Thill::Members() {
  TsqliteStatement query(*Database,
                         "SELECT w.id, w.hash, w.name, w.author, w.file, w.start_offset, w.cells "
                         "FROM member m JOIN warrior w ON w.id = m.warrior ORDER BY m.joined");
  std::vector<ThillWarrior> members;
  while (query.Step()) members.push_back(ReadWarrior(query));
  return members;
}

ThillWarrior Thill::Warrior(int64_t id) {
  TsqliteStatement query(*Database,
                         "SELECT id, hash, name, author, file, start_offset, cells FROM warrior WHERE id = ?");
  query.Bind(1, id);
  if (!query.Step()) throw EhillError(Path + ": damaged hill: warrior " + std::to_string(id) + " is missing");
  return ReadWarrior(query);
}

// Builds the table in two passes: one row per member with zero totals, then the pairings added to
// both sides. It opens no transaction itself, so the caller must hold one to keep the two queries
// on the same state of the hill.
std::vector<ThillStanding> Thill::Rank() {
  std::vector<ThillStanding> rows;
  std::map<int64_t, size_t> position;
  TsqliteStatement members(*Database,
                           "SELECT m.warrior, w.name, w.author, w.hash, m.age, m.joined "
                           "FROM member m JOIN warrior w ON w.id = m.warrior");
  while (members.Step()) {
    ThillStanding row;
    row.Warrior = members.Integer(0);
    row.Name = members.Text(1);
    row.Author = members.Text(2);
    row.Hash = members.Text(3);
    row.Age = members.Integer(4);
    row.Joined = members.Integer(5);
    position[row.Warrior] = rows.size();
    rows.push_back(row);
  }
  // Both sides are joined to member, so duels against warriors that have left do not count, though
  // they stay recorded. This also guarantees that position.at finds both warriors, as long as both
  // queries see the same members.
  TsqliteStatement pairings(*Database,
                            "SELECT p.first, p.second, p.rounds, p.first_points, p.first_wins, p.first_losses, "
                            "p.first_ties, p.second_points, p.second_wins, p.second_losses, p.second_ties "
                            "FROM pairing p JOIN member a ON a.warrior = p.first JOIN member b ON b.warrior = p.second");
  while (pairings.Step()) {
    for (int side = 0; side < 2; ++side) {
      ThillStanding& row = rows[position.at(pairings.Integer(side))];
      // Each side has four columns in the same order: the first starts at column 3, the second at
      // 3 + 4 = 7.
      const int column = 3 + 4 * side;
      row.Rounds += pairings.Integer(2);
      row.Points += pairings.Integer(column);
      row.Wins += pairings.Integer(column + 1);
      row.Losses += pairings.Integer(column + 2);
      row.Ties += pairings.Integer(column + 3);
    }
  }
  for (ThillStanding& row : rows) row.Score = Score(row.Points, row.Rounds);
  // Compares by cross-multiplication. With 300 points in 200 rounds against 290 in 190, the
  // products are 300 * 190 = 57000 and 290 * 200 = 58000, so the second ranks higher. The products
  // are 128 bits wide so that large totals cannot overflow, and a member without rounds is treated
  // as having one.
  std::sort(rows.begin(), rows.end(), [](const ThillStanding& a, const ThillStanding& b) {
    // Exact comparison of points / rounds, without rounding.
    const __int128 left = static_cast<__int128>(a.Points) * std::max<int64_t>(b.Rounds, 1);
    const __int128 right = static_cast<__int128>(b.Points) * std::max<int64_t>(a.Rounds, 1);
    if (left != right) return left > right;
    if (a.Wins != b.Wins) return a.Wins > b.Wins;
    // Joined is the id of the challenge that brought the member, so on equal points and wins the
    // longer-standing member ranks higher and a new challenger loses the tie. The hash is unique
    // per warrior and makes the order total, independent of the order SQLite returned the rows in.
    if (a.Joined != b.Joined) return a.Joined < b.Joined;
    return a.Hash < b.Hash;
  });
  for (size_t i = 0; i < rows.size(); ++i) rows[i].Rank = static_cast<int32_t>(i + 1);
  return rows;
}

// Finds the duel in either order, so callers need not know which warrior has the lower hash.
bool Thill::HasPairing(int64_t a, int64_t b) {
  TsqliteStatement query(*Database,
                         "SELECT 1 FROM pairing WHERE (first = ?1 AND second = ?2) OR (first = ?2 AND second = ?1)");
  query.Bind(1, a).Bind(2, b);
  return query.Step();
}

// Returns the id of the warrior with this hash, adding it if needed. A warrior already known keeps
// its first name, author and file, and keeping its id is what lets Challenge recall its earlier
// pairings.
int64_t Thill::StoreWarrior(const TtournamentWarrior& warrior, const std::string& author) {
  TsqliteTransaction transaction(*Database, TsqliteTransaction::Tkind::Immediate);
  TsqliteStatement insert(*Database,
                          "INSERT OR IGNORE INTO warrior (hash, name, author, file, start_offset, cells) "
                          "VALUES (?, ?, ?, ?, ?, ?)");
  insert.Bind(1, warrior.Hash)
      .Bind(2, warrior.Name)
      .Bind(3, author)
      .Bind(4, warrior.File)
      .Bind(5, int64_t{warrior.StartOffset})
      .BindBlob(6, CellsToBlob(warrior.Instructions))
      .Run();
  TsqliteStatement query(*Database, "SELECT id FROM warrior WHERE hash = ?");
  query.Bind(1, warrior.Hash);
  if (!query.Step()) throw EhillError(Path + ": the challenger could not be recorded");
  const int64_t id = query.Integer(0);
  transaction.Commit();
  return id;
}

void Thill::StorePairings(const std::vector<ThillPairing>& pairings) {
  // Returns before the transaction, so an empty batch never waits for the write lock.
  if (pairings.empty()) return;
  TsqliteTransaction transaction(*Database, TsqliteTransaction::Tkind::Immediate);
  // Results are facts: a pairing another process stored meanwhile is the
  // same result and is kept.
  TsqliteStatement insert(*Database,
                          "INSERT OR IGNORE INTO pairing (first, second, rounds, "
                          "first_points, first_wins, first_losses, first_ties, first_detailed, first_counters, "
                          "second_points, second_wins, second_losses, second_ties, second_detailed, second_counters) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // One statement serves all the pairings, and the transaction around the loop stores the batch
  // whole or not at all.
  for (const ThillPairing& pairing : pairings) {
    insert.Bind(1, pairing.First).Bind(2, pairing.Second).Bind(3, int64_t{pairing.Rounds});
    for (int side = 0; side < 2; ++side) {
      const TpairingSide& values = pairing.Sides[side];
      // Parameters count from 1 and each side takes six: side 0 fills 4 to 9, side 1 fills 10 to
      // 15.
      const int column = 4 + 6 * side;
      insert.Bind(column, int64_t{values.Points})
          .Bind(column + 1, int64_t{values.Wins})
          .Bind(column + 2, int64_t{values.Losses})
          .Bind(column + 3, int64_t{values.Ties})
          .Bind(column + 4, values.DetailedScore)
          .Bind(column + 5, CountersText(values));
    }
    insert.Run();
  }
  transaction.Commit();
}

// Plays the pairs on up to `jobs` workers and returns the results in the order of `pairs`,
// whatever order they finish in. Each pair must already be in battle order and appear once, since
// results are matched back by that order. With `store` false nothing is written.
std::vector<ThillPairing> Thill::Play(const std::vector<std::pair<const ThillWarrior*, const ThillWarrior*>>& pairs,
                                      int32_t jobs, bool store, const ThillHooks& hooks) {
  std::vector<ThillPairing> played(pairs.size());
  if (pairs.empty()) return played;
  std::vector<TtournamentWarrior> warriors;
  std::map<int64_t, int32_t> index;  // warrior id -> position in warriors
  std::vector<const ThillWarrior*> byIndex;
  // Gives each warrior one position in the runner's list, however many pairs it is in. In a
  // challenge the challenger is in all of them but is copied once.
  auto indexOf = [&](const ThillWarrior* warrior) {
    const auto [entry, added] = index.emplace(warrior->Id, static_cast<int32_t>(warriors.size()));
    if (added) {
      warriors.push_back(warrior->Warrior);
      byIndex.push_back(warrior);
    }
    return entry->second;
  };
  std::vector<Tpairing> pairings;
  std::map<std::pair<int32_t, int32_t>, size_t> slot;  // battle order -> position in pairs
  for (size_t i = 0; i < pairs.size(); ++i) {
    const int32_t first = indexOf(pairs[i].first), second = indexOf(pairs[i].second);
    // The runner seeds pairing k with PairingSeed(seed, k): k is the pair's key.
    pairings.push_back({PairKey(pairs[i].first->Warrior.Hash, pairs[i].second->Warrior.Hash), {first, second}});
    slot[{first, second}] = i;
  }
  std::vector<TpairingResult> results;
  // How many entries of `results` have been converted so far. It lets flush be called repeatedly
  // and take just the new ones.
  size_t stored = 0;
  auto convert = [&](const TpairingResult& result) {
    const size_t position = slot.at({result.Warriors[0], result.Warriors[1]});
    ThillPairing& pairing = played[position];
    pairing.First = byIndex[static_cast<size_t>(result.Warriors[0])]->Id;
    pairing.Second = byIndex[static_cast<size_t>(result.Warriors[1])]->Id;
    pairing.Rounds = result.Rounds;
    pairing.Sides[0] = result.Sides[0];
    pairing.Sides[1] = result.Sides[1];
    return pairing;
  };
  auto flush = [&] {
    // The conversion runs even when nothing is to be stored, because convert also fills `played`,
    // the return value.
    std::vector<ThillPairing> fresh;
    for (; stored < results.size(); ++stored) fresh.push_back(convert(results[stored]));
    if (store) StorePairings(fresh);
  };
  // At least one worker and no more than there are pairs: 8 jobs for 3 pairs become 3, and 0 jobs
  // become 1.
  TtournamentRunner runner(Settings(), warriors, std::max(1, std::min<int32_t>(jobs, static_cast<int32_t>(pairs.size()))));
  std::vector<TcoreMap> maps;
  runner.Play(pairings, HillConfig.Seed, {}, results, maps, nullptr, [&](const TrunProgress& progress) {
    // Results are stored before the progress hook hears of them. If the process stops midway, the
    // stored duels remain, and a repeated challenge finds them through HasPairing.
    if (results.size() > stored) flush();
    if (hooks.Progress) hooks.Progress(progress.Done, progress.Total);
  });
  // Picks up results that arrived after the last progress report; the returned vector is complete
  // only after this.
  flush();
  return played;
}

// Plays the challenger against the members and settles who stays. The loop repeats until, under
// the write lock, the challenger has a pairing with each current member. A refusal is returned in
// the outcome rather than thrown, and adds no challenge row.
TchallengeOutcome Thill::Challenge(const TtournamentWarrior& challenger, const std::string& author, int32_t jobs,
                                   const ThillHooks& hooks) {
  TchallengeOutcome outcome;
  outcome.Name = challenger.Name;
  outcome.File = challenger.File;
  outcome.Hash = challenger.Hash;
  // Id 0 means not yet stored. StoreWarrior runs after the first membership check, so a challenger
  // refused there leaves no trace in the database.
  ThillWarrior self{0, challenger, author};
  std::set<int64_t> played;  // opponents this challenge played
  bool hooked = false;
  auto refuseWhenMember = [&](const std::vector<ThillWarrior>& members) {
    for (const ThillWarrior& member : members)
      if (member.Warrior.Hash == challenger.Hash) {
        outcome.Refused = true;
        outcome.Refusal = challenger.File + ": the same cells as " + member.Warrior.Name +
                          ", a member of the hill (hash " + challenger.Hash + ")";
        return true;
      }
    return false;
  };
  for (;;) {
    // Play, without holding any lock, whatever the members of this moment
    // have not met.
    std::vector<ThillWarrior> members = Members();
    if (refuseWhenMember(members)) return outcome;
    if (self.Id == 0) self.Id = StoreWarrior(challenger, author);
    std::vector<std::pair<const ThillWarrior*, const ThillWarrior*>> pairs;
    for (const ThillWarrior& member : members) {
      if (HasPairing(self.Id, member.Id)) continue;
      // The lower hash goes first whichever of the two is challenging, so the duel gets the same
      // key, seed and stored row either way.
      const bool challengerFirst = challenger.Hash < member.Warrior.Hash;
      // These pointers refer to `self` and to elements of `members`, so neither may be changed
      // before Play returns. The vector is read anew only afterwards.
      pairs.emplace_back(challengerFirst ? &self : &member, challengerFirst ? &member : &self);
      played.insert(member.Id);
    }
    Play(pairs, jobs, true, hooks);
    // The hook runs once per challenge, before the first attempt to re-rank, even if the loop has
    // to go round again.
    if (!hooked && hooks.BeforeCommit) hooks.BeforeCommit();
    hooked = true;

    // Re-rank under the write lock from the members of that moment; when a
    // member arrived meanwhile that this challenger has not met, play it
    // first, outside the lock.
    TsqliteTransaction transaction(*Database, TsqliteTransaction::Tkind::Immediate);
    members = Members();
    // Another process may have put the same cells on the hill while the duels were running.
    if (refuseWhenMember(members)) return outcome;
    bool complete = true;
    for (const ThillWarrior& member : members) complete = complete && HasPairing(self.Id, member.Id);
    // Leaves the transaction's scope without a commit, so the missing duels are played outside it
    // on the next pass.
    if (!complete) continue;

    outcome.Played = 0;
    // Counts only opponents that are still members. With 20 members of which this challenge played
    // 3, Recalled is 17; a played opponent that has left meanwhile is in neither number.
    for (const ThillWarrior& member : members) outcome.Played += played.count(member.Id);
    outcome.Recalled = static_cast<int64_t>(members.size()) - outcome.Played;
    // Rank and score start as 0 because they are not known yet: the member row needs this
    // challenge's id, and the ranking needs the member row. The UPDATE further down fills them in.
    TsqliteStatement record(*Database,
                            "INSERT INTO challenge (at, warrior, rank, score, played, recalled) VALUES (?, ?, 0, 0, ?, ?)");
    record.Bind(1, UtcNow()).Bind(2, self.Id).Bind(3, outcome.Played).Bind(4, outcome.Recalled).Run();
    // Must be read before the next INSERT, which may change the last row id.
    outcome.Challenge = Database->LastInsertRowId();
    TsqliteStatement join(*Database, "INSERT INTO member (warrior, age, joined) VALUES (?, 0, ?)");
    join.Bind(1, self.Id).Bind(2, outcome.Challenge).Run();
    TsqliteStatement leave(*Database, "DELETE FROM member WHERE warrior = ?");
    TsqliteStatement depart(*Database, "INSERT INTO departure (challenge, warrior) VALUES (?, ?)");
    int32_t remaining = 0;
    // The ranking is computed once, before the loop body runs, so deleting members does not shift
    // the ranks still to be visited. The scores here include the duels with members about to
    // leave.
    for (const ThillStanding& row : Rank()) {
      if (row.Warrior == self.Id) {
        outcome.Rank = row.Rank;
        outcome.Score = row.Score;
      }
      // On a full hill of size 20 the challenger makes 21 members and rank 21 leaves, which may be
      // the challenger itself.
      if (row.Rank <= HillConfig.Size) {
        ++remaining;
        continue;
      }
      leave.Bind(1, row.Warrior).Run();
      depart.Bind(1, outcome.Challenge).Bind(2, row.Warrior).Run();
      outcome.PushedOff.push_back(row.Name);
    }
    // Members pushed off are already deleted, so this ages the ones that stayed. The challenger
    // keeps the age 0 it was inserted with.
    TsqliteStatement age(*Database, "UPDATE member SET age = age + 1 WHERE warrior <> ?");
    age.Bind(1, self.Id).Run();
    // A challenger that did not make it is recorded too, with the rank it reached: 21 on a full
    // hill of size 20.
    TsqliteStatement result(*Database, "UPDATE challenge SET rank = ?, score = ? WHERE id = ?");
    result.Bind(1, int64_t{outcome.Rank}).Bind(2, outcome.Score).Bind(3, outcome.Challenge).Run();
    // The challenge, the memberships, the departures and the ages become visible to other
    // connections together.
    transaction.Commit();
    outcome.Members = remaining;
    return outcome;
  }
}

std::vector<ThillStanding> Thill::Standings() {
  // One read transaction: both queries see the same hill.
  TsqliteTransaction transaction(*Database, TsqliteTransaction::Tkind::Deferred);
  std::vector<ThillStanding> rows = Rank();
  transaction.Commit();
  return rows;
}

// Counts completed challenges; a refused one returns before its row is inserted.
int64_t Thill::ChallengeCount() {
  TsqliteStatement query(*Database, "SELECT count(*) FROM challenge");
  return query.Step() ? query.Integer(0) : 0;
}

// Reads the challenges oldest first, then attaches the departures to them. The shared read
// transaction keeps a challenge that completes in between from showing up in just one of the two
// queries.
std::vector<ThillHistoryEntry> Thill::History() {
  TsqliteTransaction transaction(*Database, TsqliteTransaction::Tkind::Deferred);
  std::vector<ThillHistoryEntry> entries;
  std::map<int64_t, size_t> position;
  TsqliteStatement challenges(*Database,
                              "SELECT c.id, c.at, w.name, w.hash, c.rank, c.score, c.played, c.recalled "
                              "FROM challenge c JOIN warrior w ON w.id = c.warrior ORDER BY c.id");
  while (challenges.Step()) {
    ThillHistoryEntry entry;
    entry.Challenge = challenges.Integer(0);
    entry.At = challenges.Text(1);
    entry.Name = challenges.Text(2);
    entry.Hash = challenges.Text(3);
    entry.Rank = static_cast<int32_t>(challenges.Integer(4));
    entry.Score = challenges.Real(5);
    entry.Played = challenges.Integer(6);
    entry.Recalled = challenges.Integer(7);
    position[entry.Challenge] = entries.size();
    entries.push_back(entry);
  }
  // Row id order is the order Challenge inserted them in, so the names under a challenge run from
  // the better rank to the worse.
  TsqliteStatement departures(*Database,
                              "SELECT d.challenge, w.name FROM departure d JOIN warrior w ON w.id = d.warrior "
                              "ORDER BY d.rowid");
  while (departures.Step()) {
    const auto entry = position.find(departures.Integer(0));
    if (entry != position.end()) entries[entry->second].PushedOff.push_back(departures.Text(1));
  }
  transaction.Commit();
  return entries;
}

// Returns all recorded duels, including those of warriors no longer on the hill. Callers that want
// members alone must filter, as AsTournament does.
std::vector<ThillPairing> Thill::Pairings() {
  TsqliteStatement query(*Database,
                         "SELECT first, second, rounds, "
                         "first_points, first_wins, first_losses, first_ties, first_detailed, first_counters, "
                         "second_points, second_wins, second_losses, second_ties, second_detailed, second_counters "
                         "FROM pairing ORDER BY first, second");
  std::vector<ThillPairing> pairings;
  while (query.Step()) {
    ThillPairing pairing;
    pairing.First = query.Integer(0);
    pairing.Second = query.Integer(1);
    pairing.Rounds = static_cast<int32_t>(query.Integer(2));
    for (int side = 0; side < 2; ++side) {
      TpairingSide& values = pairing.Sides[side];
      // Result columns count from 0, so the sides start at 3 and 9, one less than the parameter
      // numbers in StorePairings.
      const int column = 3 + 6 * side;
      values.Points = static_cast<int32_t>(query.Integer(column));
      values.Wins = static_cast<int32_t>(query.Integer(column + 1));
      values.Losses = static_cast<int32_t>(query.Integer(column + 2));
      values.Ties = static_cast<int32_t>(query.Integer(column + 3));
      values.DetailedScore = query.Integer(column + 4);
      ParseCounters(query.Text(column + 5), values);
    }
    pairings.push_back(pairing);
  }
  return pairings;
}

// Plays recorded duels again from the stored cells and returns the new results in the same order,
// so that they can be compared one by one. First and second keep their places, which gives each
// duel the key and seed it had before. The database is read but not written.
std::vector<ThillPairing> Thill::Replay(const std::vector<ThillPairing>& pairings, int32_t jobs) {
  std::map<int64_t, ThillWarrior> warriors;
  for (const ThillPairing& pairing : pairings)
    for (int64_t id : {pairing.First, pairing.Second})
      if (warriors.count(id) == 0) warriors.emplace(id, Warrior(id));
  // Filled after all warriors are loaded; the pointers stay valid because map elements do not
  // move.
  std::vector<std::pair<const ThillWarrior*, const ThillWarrior*>> pairs;
  for (const ThillPairing& pairing : pairings) pairs.emplace_back(&warriors.at(pairing.First), &warriors.at(pairing.Second));
  return Play(pairs, jobs, false, {});
}

// Presents the hill as a round robin tournament whose warriors are listed in rank order, so that
// warrior 0 is the leader.
TtournamentResult Thill::AsTournament() {
  TsqliteTransaction transaction(*Database, TsqliteTransaction::Tkind::Deferred);
  const std::vector<ThillStanding> standings = Rank();
  TtournamentResult result;
  result.Kind = TtournamentKind::RoundRobin;
  result.Seed = HillConfig.Seed;
  result.Settings = HillConfig.Settings;
  std::map<int64_t, int32_t> index;
  for (const ThillStanding& row : standings) {
    index[row.Warrior] = static_cast<int32_t>(result.Warriors.size());
    const ThillWarrior warrior = Warrior(row.Warrior);
    TtournamentWarrior entry;
    entry.Name = warrior.Warrior.Name;
    entry.File = warrior.Warrior.File;
    entry.Hash = warrior.Warrior.Hash;
    entry.Length = warrior.Warrior.Length;
    result.Warriors.push_back(entry);
  }
  // The hill tells warriors apart by hash, so two members may share a name.
  TtournamentWarriorLoader::MakeNamesUnique(result.Warriors);
  const auto count = static_cast<int64_t>(result.Warriors.size());
  result.PairingCount = TtournamentPlan::PairingCount(TtournamentKind::RoundRobin, count, 0);
  for (const ThillPairing& pairing : Pairings()) {
    const auto first = index.find(pairing.First), second = index.find(pairing.Second);
    // Skips duels in which either warrior has left the hill.
    if (first == index.end() || second == index.end()) continue;
    // The index is looked up with the lower position first, while Warriors keeps the battle order.
    // For positions 5 and 2 the index is that of {2, 5}, but Warriors is {5, 2} and Sides follows
    // it.
    TpairingResult entry;
    entry.Index = TtournamentPlan::PairingIndexOf(TtournamentKind::RoundRobin, count, 0,
                                                  {std::min(first->second, second->second),
                                                   std::max(first->second, second->second)});
    entry.Warriors = {first->second, second->second};
    entry.Rounds = pairing.Rounds;
    entry.Sides = {pairing.Sides[0], pairing.Sides[1]};
    result.Pairings.push_back(entry);
  }
  // Pairings come ordered by warrior id, which has nothing to do with rank positions, so they are
  // put in index order here.
  std::sort(result.Pairings.begin(), result.Pairings.end(),
            [](const TpairingResult& a, const TpairingResult& b) { return a.Index < b.Index; });
  transaction.Commit();
  return result;
}
