// The layout of a hill database and how a file is recognised as one.
//
// A hill is an SQLite database whose header carries the application id
// kApplicationId (bytes 68..71) and whose user version (bytes 60..63) is the
// schema version, 1 .. kSchemaVersion. Version k becomes version k+1 by
// kSchemaSteps[k], a fixed SQL text that ends by setting the user version;
// a new hill runs every step from 0, an older one the steps it lacks, all in
// one transaction.
//
//   hill       one row: size, seed (decimal text), c_precedence, created
//   setting    the battle settings in option order: key, number or name
//   warrior    every warrior the hill has met: hash (unique), name, author,
//              file, start offset and cells (6 bytes each: ValueA, ValueB
//              little-endian, modes byte, opcode byte)
//   pairing    one recorded duel of two warriors, first = the lower hash,
//              which is placed and moves first; per side points, wins,
//              losses, ties, detailed score and counters (decimal text)
//   member     the warriors on the hill now: age, the challenge that
//              brought them
//   challenge  every completed challenge: when (UTC), challenger, the rank
//              and score it reached, pairings played and recalled
//   departure  the members each challenge pushed off
//
// Stateless; any thread.
#ifndef VELDERAN_HILL_UNIT_THILLSCHEMA_VERSION_001_H_
#define VELDERAN_HILL_UNIT_THILLSCHEMA_VERSION_001_H_

#include <cstdint>
#include <string>

#include "hill/unit_TsqliteDatabase_version_001.h"

class ThillSchema {
 public:
  static constexpr uint32_t kApplicationId = 0x56484c4c;  // "VHLL"
  static constexpr int kSchemaVersion = 2;
  // ORDER SCHEMA: kSchemaSteps[k] turns version k into version k+1.
  static const char* const kSchemaSteps[kSchemaVersion];

  // Reads the first 100 bytes of `path` without SQLite and returns an empty
  // string when they can be a hill this program reads, else the one-line
  // reason ("not a hill: ..."). The file is only read.
  static std::string CheckHeader(const std::string& path);
  // The schema version of an open database (PRAGMA user_version).
  static int Version(TsqliteDatabase& database);
  // Brings `database` from its version to kSchemaVersion in one IMMEDIATE
  // transaction; nothing when it is there already. Returns the version it
  // found. Throws EsqliteError; a version above kSchemaVersion is left alone.
  static int Upgrade(TsqliteDatabase& database, int targetVersion = kSchemaVersion);
};

#endif  // VELDERAN_HILL_UNIT_THILLSCHEMA_VERSION_001_H_
