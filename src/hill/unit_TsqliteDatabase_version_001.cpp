/*
 * Wraps SQLite's C calls so that failures surface as EsqliteError and handles are released by
 * destructors. A statement is prepared against an open connection, gets its parameters bound, is
 * stepped row by row while columns are read, and is reset before it is bound again. A transaction
 * brackets such work and undoes it unless Commit went through. Error codes are reduced to their
 * primary value, which DescribeSqliteError then combines with the saved errno to word a message.
 */
#include "hill/unit_TsqliteDatabase_version_001.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/unit_Utf8Text_version_001.h"

namespace {

// Must run before another call on the connection, because message and errno are read from its
// latest error. The mask keeps the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff gives
// 10, SQLITE_IOERR.
[[noreturn]] void Fail(sqlite3* connection, int code) {
  const char* message = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
  throw EsqliteError(message, code & 0xff, connection != nullptr ? sqlite3_system_errno(connection) : 0);
}

// `path` as a URI file name, with the characters that a URI gives a
// meaning written as %XX.
std::string FileUri(const std::string& path, const char* parameters) {
  // For example "a#1?.db" with "immutable=1" becomes "file:a%231%3F.db?immutable=1". Unescaped,
  // the "?" or "#" would end the file name early.
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?" + parameters;
}

}  // namespace

std::string DescribeSqliteError(const EsqliteError& error) {
  const std::string message = error.what();
  // The errno SQLite keeps is that of its last failed system call, which
  // explains only a failure of the file system.
  switch (error.Code) {
    // These codes explain themselves, so errno is ignored. The five codes that break out concern
    // the file system and are worded further down.
    case SQLITE_CORRUPT: return "damaged database: " + message;
    case SQLITE_NOTADB: return "not a hill: " + message;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "busy: another program held the hill's lock too long: " + message;
    case SQLITE_NOMEM: return "out of memory: " + message;
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR: break;
    default: return "database error: " + message;
  }
  const std::string cause =
      error.SystemError != 0 ? message + " (" + std::strerror(error.SystemError) + ")" : message;
  // A known errno outranks the result code, being more exact: SQLITE_IOERR with ENOSPC is reported
  // as a full disk, not as an input/output error.
  switch (error.SystemError) {
    case ENOSPC:
    case EDQUOT: return "the disk is full: " + cause;
    case EROFS: return "cannot write: a read-only file system: " + cause;
    case EACCES:
    case EPERM: return "permission denied: " + cause;
    default: break;
  }
  switch (error.Code) {
    case SQLITE_FULL: return "the disk is full: " + cause;
    case SQLITE_READONLY: return "cannot write: the file or its directory is read-only: " + cause;
    case SQLITE_CANTOPEN: return "cannot open: " + cause;
    case SQLITE_PERM: return "permission denied: " + cause;
    // Only SQLITE_IOERR gets here, since the first switch let just five codes through.
    default: return "input/output error: " + cause;
  }
}

TsqliteDatabase::TsqliteDatabase(const std::string& path, Tmode mode) {
  // Without SQLite's per-connection mutex, the caller must keep the connection to one thread.
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  switch (mode) {
    case Tmode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Tmode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Tmode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Tmode::Immutable:
      flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
      name = FileUri(path, "immutable=1");
      break;
  }
  const int code = sqlite3_open_v2(name.c_str(), &Connection, flags, nullptr);
  // A failed open usually still yields a handle, which holds the message. Message and errno are
  // copied before the close frees them, and the close is needed here because a throwing
  // constructor never reaches the destructor.
  if (code != SQLITE_OK) {
    const std::string message = Connection != nullptr ? sqlite3_errmsg(Connection) : sqlite3_errstr(code);
    const int systemError = Connection != nullptr ? sqlite3_system_errno(Connection) : 0;
    sqlite3_close(Connection);
    Connection = nullptr;
    throw EsqliteError(message, code & 0xff, systemError);
  }
  sqlite3_extended_result_codes(Connection, 0);
}

TsqliteDatabase::~TsqliteDatabase() { sqlite3_close(Connection); }

// Stops at the first failing statement; earlier ones keep their effect unless a surrounding
// transaction is rolled back. Result rows are discarded.
void TsqliteDatabase::Execute(const char* sql) {
  const int code = sqlite3_exec(Connection, sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(Connection, code);
}

void TsqliteDatabase::SetBusyTimeout(int milliseconds) { sqlite3_busy_timeout(Connection, milliseconds); }

int64_t TsqliteDatabase::LastInsertRowId() const { return sqlite3_last_insert_rowid(Connection); }

TsqliteStatement::TsqliteStatement(TsqliteDatabase& database, const char* sql) : Database(database) {
  const int code = sqlite3_prepare_v2(database.Handle(), sql, -1, &Statement, nullptr);
  if (code != SQLITE_OK) Fail(database.Handle(), code);
}

TsqliteStatement::~TsqliteStatement() { sqlite3_finalize(Statement); }

// Binding a statement that has been stepped needs a Reset first, or SQLite answers SQLITE_MISUSE.
TsqliteStatement& TsqliteStatement::Bind(int index, int64_t value) {
  if (const int code = sqlite3_bind_int64(Statement, index, value); code != SQLITE_OK) Fail(Database.Handle(), code);
  return *this;
}

TsqliteStatement& TsqliteStatement::Bind(int index, double value) {
  if (const int code = sqlite3_bind_double(Statement, index, value); code != SQLITE_OK) Fail(Database.Handle(), code);
  return *this;
}

TsqliteStatement& TsqliteStatement::Bind(int index, const std::string& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so `value` may be a temporary. The explicit
  // length keeps embedded zero bytes.
  const int code = sqlite3_bind_text64(Statement, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) Fail(Database.Handle(), code);
  return *this;
}

TsqliteStatement& TsqliteStatement::BindBlob(int index, const std::vector<uint8_t>& value) {
  // A zero-length blob still binds as a blob, not as NULL.
  static const uint8_t kEmpty = 0;
  const int code = sqlite3_bind_blob64(Statement, index, value.empty() ? &kEmpty : value.data(), value.size(),
                                       SQLITE_TRANSIENT);
  if (code != SQLITE_OK) Fail(Database.Handle(), code);
  return *this;
}

TsqliteStatement& TsqliteStatement::BindNull(int index) {
  if (const int code = sqlite3_bind_null(Statement, index); code != SQLITE_OK) Fail(Database.Handle(), code);
  return *this;
}

bool TsqliteStatement::Step() {
  const int code = sqlite3_step(Statement);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // Resetting ends the failed run and still leaves its error on the connection for Fail to read.
  sqlite3_reset(Statement);
  Fail(Database.Handle(), code);
}

void TsqliteStatement::Run() {
  while (Step()) {
  }
  Reset();
}

void TsqliteStatement::Reset() {
  // The result is ignored because it only repeats an error that Step has already thrown.
  sqlite3_reset(Statement);
  sqlite3_clear_bindings(Statement);
}

int64_t TsqliteStatement::Integer(int column) const { return sqlite3_column_int64(Statement, column); }

double TsqliteStatement::Real(int column) const { return sqlite3_column_double(Statement, column); }

std::string TsqliteStatement::Text(int column) const {
  // The text is fetched before its size: the fetch may convert the value, and the byte count must
  // describe the converted form. NULL reads as an empty string.
  const auto* text = sqlite3_column_text(Statement, column);
  const int size = sqlite3_column_bytes(Statement, column);
  return text == nullptr ? std::string()
                         : ValidUtf8(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size)));
}

std::vector<uint8_t> TsqliteStatement::Blob(int column) const {
  const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(Statement, column));
  const int size = sqlite3_column_bytes(Statement, column);
  // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both give an
  // empty vector; IsNull tells them apart.
  return data == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t>(data, data + size);
}

bool TsqliteStatement::IsNull(int column) const { return sqlite3_column_type(Statement, column) == SQLITE_NULL; }

// If BEGIN throws, the destructor does not run, so no ROLLBACK is sent for a transaction that
// never started.
TsqliteTransaction::TsqliteTransaction(TsqliteDatabase& database, Tkind kind) : Database(database) {
  Database.Execute(kind == Tkind::Immediate ? "BEGIN IMMEDIATE" : "BEGIN");
}

TsqliteTransaction::~TsqliteTransaction() {
  if (!Open) return;
  // A failed ROLLBACK (the transaction was already rolled back by SQLite
  // after an error) leaves nothing to undo.
  sqlite3_exec(Database.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TsqliteTransaction::Commit() {
  Database.Execute("COMMIT");
  // Reached only when COMMIT succeeded. After a failure such as SQLITE_BUSY, Open stays true and
  // the destructor rolls back.
  Open = false;
}
