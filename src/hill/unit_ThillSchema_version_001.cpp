/*
 * Decides whether a file is a hill database this program can use, and brings its tables up to a
 * wanted version. CheckHeader reads the raw file header without opening it through SQLite, and
 * Upgrade then works on an open database. Both rely on two numbers SQLite keeps in that header:
 * the application id, which marks the file as a hill, and user_version, which counts the schema
 * steps already applied.
 */
#include "hill/unit_ThillSchema_version_001.h"

#include <array>
#include <cstring>

#include "core/unit_Exception_version_001.h"
#include "system/unit_TFileAccess_version_001.h"

// Entry n takes a database from version n to n + 1 and must end by setting user_version to n + 1,
// since Upgrade does not set it. Change the schema by appending a step: a database already past an
// entry never runs it again, so an edit there would reach new databases only.
const char* const ThillSchema::kSchemaSteps[kSchemaVersion] = {
    // 0 -> 1: the tables.
    "PRAGMA application_id = 1447578700;\n"
    "CREATE TABLE hill (\n"
    "  id INTEGER PRIMARY KEY CHECK (id = 1),\n"
    "  size INTEGER NOT NULL CHECK (size >= 1),\n"
    "  seed TEXT NOT NULL,\n"
    "  c_precedence INTEGER NOT NULL,\n"
    "  created TEXT NOT NULL);\n"
    "CREATE TABLE setting (\n"
    "  position INTEGER PRIMARY KEY,\n"
    "  key TEXT NOT NULL UNIQUE,\n"
    "  number INTEGER NOT NULL,\n"
    "  name TEXT);\n"
    "CREATE TABLE warrior (\n"
    "  id INTEGER PRIMARY KEY,\n"
    "  hash TEXT NOT NULL UNIQUE,\n"
    "  name TEXT NOT NULL,\n"
    "  author TEXT NOT NULL,\n"
    "  file TEXT NOT NULL,\n"
    "  start_offset INTEGER NOT NULL,\n"
    "  cells BLOB NOT NULL);\n"
    "CREATE TABLE pairing (\n"
    "  first INTEGER NOT NULL REFERENCES warrior (id),\n"
    "  second INTEGER NOT NULL REFERENCES warrior (id),\n"
    "  rounds INTEGER NOT NULL,\n"
    "  first_points INTEGER NOT NULL, first_wins INTEGER NOT NULL, first_losses INTEGER NOT NULL,\n"
    "  first_ties INTEGER NOT NULL, first_detailed INTEGER NOT NULL, first_counters TEXT NOT NULL,\n"
    "  second_points INTEGER NOT NULL, second_wins INTEGER NOT NULL, second_losses INTEGER NOT NULL,\n"
    "  second_ties INTEGER NOT NULL, second_detailed INTEGER NOT NULL, second_counters TEXT NOT NULL,\n"
    "  PRIMARY KEY (first, second),\n"
    "  CHECK (first <> second));\n"
    "CREATE TABLE challenge (\n"
    "  id INTEGER PRIMARY KEY,\n"
    "  at TEXT NOT NULL,\n"
    "  warrior INTEGER NOT NULL REFERENCES warrior (id),\n"
    "  rank INTEGER NOT NULL,\n"
    "  score REAL NOT NULL,\n"
    "  played INTEGER NOT NULL,\n"
    "  recalled INTEGER NOT NULL);\n"
    "CREATE TABLE member (\n"
    "  warrior INTEGER PRIMARY KEY REFERENCES warrior (id),\n"
    "  age INTEGER NOT NULL,\n"
    "  joined INTEGER NOT NULL REFERENCES challenge (id));\n"
    "CREATE TABLE departure (\n"
    "  challenge INTEGER NOT NULL REFERENCES challenge (id),\n"
    "  warrior INTEGER NOT NULL REFERENCES warrior (id),\n"
    "  PRIMARY KEY (challenge, warrior));\n"
    "PRAGMA user_version = 1;\n",
    // 1 -> 2: a warrior's pairings are looked up from either side.
    "CREATE INDEX pairing_by_second ON pairing (second);\n"
    "PRAGMA user_version = 2;\n",
};

namespace {

// SQLite stores its header integers big-endian whatever the machine. Each byte is widened before
// the shift, so a high top byte does not shift into an int's sign bit.
uint32_t BigEndian32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

}  // namespace

// The step's SQL text cannot use the constant, so this stops the build if the header's value
// drifts from the number written there.
static_assert(ThillSchema::kApplicationId == 1447578700, "the first schema step writes the application id");

// Returns an empty string when the file is acceptable, else a message for the user. An older
// version passes, as Upgrade can raise it; a newer one is refused because no step here knows its
// tables.
std::string ThillSchema::CheckHeader(const std::string& path) {
  std::array<unsigned char, 100> header{};
  try {
    std::ifstream file = OpenFileForReading(path);
    file.read(reinterpret_cast<char*>(header.data()), header.size());
    // The SQLite header is 100 bytes long, so an empty or shorter file ends here, before any field
    // is looked at.
    if (file.gcount() != static_cast<std::streamsize>(header.size()))
      return "not a hill: too short to be an SQLite database";
  } catch (const EFileError& e) {
    return e.what();
  }
  // The text has 15 characters; the 16th byte compared is the literal's closing zero, which is
  // part of SQLite's signature.
  if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return "not a hill: not an SQLite database";
  if (BigEndian32(&header[68]) != kApplicationId) return "not a hill: an SQLite database of another program";
  const uint32_t version = BigEndian32(&header[60]);
  if (version > static_cast<uint32_t>(kSchemaVersion))
    return "a hill of schema version " + std::to_string(version) + ", newer than this program's " +
           std::to_string(kSchemaVersion) + ": use a newer velderan-hill";
  return {};
}

// A freshly created database reports 0, which makes Upgrade start at the first step.
int ThillSchema::Version(TsqliteDatabase& database) {
  TsqliteStatement statement(database, "PRAGMA user_version");
  return statement.Step() ? static_cast<int>(statement.Integer(0)) : 0;
}

// Returns the version found before any step ran, so a result below targetVersion tells the caller
// that an upgrade took place. targetVersion must not exceed kSchemaVersion, the length of the step
// array.
int ThillSchema::Upgrade(TsqliteDatabase& database, int targetVersion) {
  // An immediate transaction takes the write lock before the version is read, so two processes
  // cannot both find the old version and run the same step.
  TsqliteTransaction transaction(database, TsqliteTransaction::Tkind::Immediate);
  const int found = Version(database);
  if (found >= targetVersion) return found;
  // From version 1 to 2 only kSchemaSteps[1] runs. user_version is part of the transaction, so
  // tables and version number take effect together at Commit, and a step that throws never reaches
  // it.
  for (int step = found; step < targetVersion; ++step) database.Execute(kSchemaSteps[step]);
  transaction.Commit();
  return found;
}
