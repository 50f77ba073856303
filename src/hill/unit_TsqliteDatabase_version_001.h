// A thin layer over SQLite's C interface: a connection that closes itself,
// statements prepared once with every value bound as a parameter (no SQL is
// ever assembled from data), and a transaction that rolls back unless it is
// committed. Every failure throws EsqliteError with SQLite's own message and
// result code.
//
// A TsqliteDatabase and its statements belong to one thread; open another
// connection for another thread or process (SQLite locks the file between
// them). Statements must be destroyed before their database.
#ifndef VELDERAN_HILL_UNIT_TSQLITEDATABASE_VERSION_001_H_
#define VELDERAN_HILL_UNIT_TSQLITEDATABASE_VERSION_001_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class EsqliteError : public std::runtime_error {
 public:
  EsqliteError(const std::string& message, int code, int systemError = 0)
      : std::runtime_error(message), Code(code), SystemError(systemError) {}
  int Code;  // SQLite's primary result code, e.g. SQLITE_CORRUPT
  int SystemError;  // the errno of the system call that failed, 0 when none did
};

// What went wrong, in words that tell a damaged file from a full disk, a
// refused write, a file that cannot be opened and a lock held too long:
// "the disk is full: database or disk is full", "damaged database: ...".
std::string DescribeSqliteError(const EsqliteError& error);

class TsqliteDatabase {
 public:
  // Immutable: read-only, and SQLite takes no locks and keeps no shared
  // memory beside the file, so that a file in a directory it cannot write
  // can be read; right only while nobody writes the file.
  enum class Tmode { ReadOnly, ReadWrite, Create, Immutable };
  // Opens `path` (Create: also creates it when missing). Throws EsqliteError.
  TsqliteDatabase(const std::string& path, Tmode mode);
  ~TsqliteDatabase();
  TsqliteDatabase(const TsqliteDatabase&) = delete;
  TsqliteDatabase& operator=(const TsqliteDatabase&) = delete;

  // Runs fixed SQL text of this program (one or more statements, no
  // parameters). Throws EsqliteError.
  void Execute(const char* sql);
  // How long a statement waits for another connection's lock before it
  // fails with SQLITE_BUSY.
  void SetBusyTimeout(int milliseconds);
  // The rowid of the last row this connection inserted.
  int64_t LastInsertRowId() const;
  sqlite3* Handle() const { return Connection; }

 private:
  sqlite3* Connection = nullptr;
};

// One prepared statement. Parameters are numbered from 1, columns from 0.
class TsqliteStatement {
 public:
  TsqliteStatement(TsqliteDatabase& database, const char* sql);
  ~TsqliteStatement();
  TsqliteStatement(const TsqliteStatement&) = delete;
  TsqliteStatement& operator=(const TsqliteStatement&) = delete;

  TsqliteStatement& Bind(int index, int64_t value);
  TsqliteStatement& Bind(int index, double value);
  TsqliteStatement& Bind(int index, const std::string& value);
  TsqliteStatement& BindBlob(int index, const std::vector<uint8_t>& value);
  TsqliteStatement& BindNull(int index);
  // Runs the statement to its next row: true when a row is there to read,
  // false when the statement is done. Throws EsqliteError.
  bool Step();
  // Step until done, for statements that return no rows.
  void Run();
  // Makes the statement ready to run again; bindings are cleared.
  void Reset();

  int64_t Integer(int column) const;
  double Real(int column) const;
  // The column's text as valid UTF-8: bytes that are not (a name stored
  // by an older build may hold them) are replaced by U+FFFD.
  std::string Text(int column) const;
  std::vector<uint8_t> Blob(int column) const;
  bool IsNull(int column) const;

 private:
  TsqliteDatabase& Database;
  sqlite3_stmt* Statement = nullptr;
};

// BEGIN (DEFERRED: the write lock is taken at the first write; IMMEDIATE: at
// once, waiting up to the busy timeout) on construction; ROLLBACK on
// destruction unless Commit succeeded.
class TsqliteTransaction {
 public:
  enum class Tkind { Deferred, Immediate };
  TsqliteTransaction(TsqliteDatabase& database, Tkind kind);
  ~TsqliteTransaction();
  TsqliteTransaction(const TsqliteTransaction&) = delete;
  TsqliteTransaction& operator=(const TsqliteTransaction&) = delete;
  void Commit();

 private:
  TsqliteDatabase& Database;
  bool Open = true;
};

#endif  // VELDERAN_HILL_UNIT_TSQLITEDATABASE_VERSION_001_H_
