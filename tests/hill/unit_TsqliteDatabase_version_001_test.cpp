// The SQLite layer: values go in as bound parameters and come back as they
// were (text that looks like SQL included), a transaction not committed
// leaves nothing, and failures carry SQLite's result code.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>

#include "hill/unit_TsqliteDatabase_version_001.h"
#include "support/TTempDirectory.h"

namespace {

// Each test gets a fresh folder and a new database with one table, t. Its columns have no declared
// type, so SQLite converts nothing on the way in and a test reads back the storage class it bound.
class SqliteDatabase : public testing::Test {
 protected:
  void SetUp() override { Database.Execute("CREATE TABLE t (a, b)"); }
  int64_t Count() {
    TsqliteStatement count(Database, "SELECT count(*) FROM t");
    return count.Step() ? count.Integer(0) : -1;
  }
  // Declared before Database because Database's path is built from it; members are destroyed in
  // reverse order, so the connection closes before the folder object goes.
  TTempDirectory Folder;
  TsqliteDatabase Database{(Folder.Path() / "t.db").string(), TsqliteDatabase::Tmode::Create};
};

TEST_F(SqliteDatabase, BoundTextComesBackAsItWent) {
  const std::string rows[] = {"", "plain", "it's", "x'); DROP TABLE t; --", "semi;colon\nnew line", "\xc3\xa9t\xc3\xa9"};
  TsqliteStatement insert(Database, "INSERT INTO t (a, b) VALUES (?, ?)");
  TsqliteStatement select(Database, "SELECT a, b FROM t WHERE rowid = ?");
  for (const std::string& text : rows) {
    SCOPED_TRACE(text);
    // The one prepared insert serves every row, so Run must leave the statement ready to be bound
    // again: SQLite refuses a bind on a statement that has been stepped and not reset.
    insert.Bind(1, text).Bind(2, int64_t{-5}).Run();
    select.Bind(1, Database.LastInsertRowId());
    ASSERT_TRUE(select.Step());
    EXPECT_EQ(select.Text(0), text);
    EXPECT_EQ(select.Integer(1), -5);
    // Step stopped on a row, so the statement is still active; without this the next Bind would
    // fail.
    select.Reset();
  }
  // Six rows also show that the DROP TABLE text was stored and not run.
  EXPECT_EQ(Count(), 6);
}

TEST_F(SqliteDatabase, EmptyBlobIsNotNull) {
  TsqliteStatement insert(Database, "INSERT INTO t (a, b) VALUES (?, ?)");
  // SQLite binds NULL when a blob's pointer is null, and an empty vector may hand over just that.
  insert.BindBlob(1, {}).BindBlob(2, {1, 0, 255}).Run();
  TsqliteStatement select(Database, "SELECT a, b FROM t");
  ASSERT_TRUE(select.Step());
  EXPECT_FALSE(select.IsNull(0));
  EXPECT_TRUE(select.Blob(0).empty());
  EXPECT_EQ(select.Blob(1), (std::vector<uint8_t>{1, 0, 255}));
}

TEST_F(SqliteDatabase, TransactionWithoutCommitLeavesNothing) {
  {
    // The block ends without Commit, so leaving the scope has to undo the insert before Count
    // runs.
    TsqliteTransaction transaction(Database, TsqliteTransaction::Tkind::Immediate);
    Database.Execute("INSERT INTO t VALUES (1, 2)");
  }
  EXPECT_EQ(Count(), 0);
  {
    TsqliteTransaction transaction(Database, TsqliteTransaction::Tkind::Deferred);
    Database.Execute("INSERT INTO t VALUES (1, 2)");
    transaction.Commit();
  }
  EXPECT_EQ(Count(), 1);
}

TEST_F(SqliteDatabase, FailuresCarryTheResultCode) {
  // Both statements fail while being prepared: an unknown table, and three values for two columns.
  const std::pair<const char*, int> rows[] = {{"SELECT nothing FROM nowhere", SQLITE_ERROR},
                                              {"INSERT INTO t VALUES (1, 2, 3)", SQLITE_ERROR}};
  for (const auto& [sql, code] : rows) {
    SCOPED_TRACE(sql);
    try {
      TsqliteStatement statement(Database, sql);
      statement.Run();
      ADD_FAILURE() << "no error";
    } catch (const EsqliteError& e) {
      EXPECT_EQ(e.Code, code);
    }
  }
  // The first (1, 1) fits the unique index. The second prepares without error and fails when it
  // runs, with the primary code and not the extended one for unique indexes.
  Database.Execute("CREATE UNIQUE INDEX one_a ON t (a); INSERT INTO t VALUES (1, 1)");
  TsqliteStatement twice(Database, "INSERT INTO t VALUES (1, 1)");
  try {
    twice.Run();
    ADD_FAILURE() << "no error";
  } catch (const EsqliteError& e) {
    EXPECT_EQ(e.Code, SQLITE_CONSTRAINT);
  }
  EXPECT_THROW(TsqliteDatabase((Folder.Path() / "missing.db").string(), TsqliteDatabase::Tmode::ReadWrite),
               EsqliteError);
}

}  // namespace

namespace {

// The system error refines codes such as SQLITE_IOERR, where ENOSPC means a full disk, but must
// not override SQLITE_CORRUPT.
TEST(SqliteErrorDescription, ADamagedFileIsToldFromAFullDiskARefusedWriteAndALock) {
  const struct {
    int Code;
    int SystemError;
    const char* Start;
  } rows[] = {
      {SQLITE_CORRUPT, 0, "damaged database: "},
      {SQLITE_CORRUPT, ENOSPC, "damaged database: "},  // an errno left over from an earlier call
      {SQLITE_NOTADB, 0, "not a hill: "},
      {SQLITE_FULL, 0, "the disk is full: "},
      {SQLITE_IOERR, ENOSPC, "the disk is full: "},
      {SQLITE_IOERR, EROFS, "cannot write: a read-only file system: "},
      {SQLITE_IOERR, EIO, "input/output error: "},
      {SQLITE_READONLY, 0, "cannot write: the file or its directory is read-only: "},
      {SQLITE_CANTOPEN, EACCES, "permission denied: "},
      {SQLITE_CANTOPEN, ENOENT, "cannot open: "},
      {SQLITE_BUSY, 0, "busy: "},
      {SQLITE_CONSTRAINT, 0, "database error: "},
  };
  for (const auto& row : rows) {
    const std::string text = DescribeSqliteError(EsqliteError("what SQLite said", row.Code, row.SystemError));
    // rfind from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(text.rfind(row.Start, 0), 0u) << text;
    EXPECT_NE(text.find("what SQLite said"), std::string::npos) << text;
  }
}

TEST(SqliteImmutable, AnImmutableConnectionReadsAFileWhoseNameNeedsEscaping) {
  TTempDirectory folder;
  // In an SQLite URI ? starts the parameters, # the fragment and % an escape; unescaped, the file
  // name would end at "a".
  const std::string path = (folder.Path() / "a?b#c%d.db").string();
  {
    TsqliteDatabase database(path, TsqliteDatabase::Tmode::Create);
    database.Execute("CREATE TABLE t (a); INSERT INTO t VALUES (7)");
  }
  TsqliteDatabase database(path, TsqliteDatabase::Tmode::Immutable);
  TsqliteStatement select(database, "SELECT a FROM t");
  ASSERT_TRUE(select.Step());
  EXPECT_EQ(select.Integer(0), 7);
  EXPECT_THROW(database.Execute("INSERT INTO t VALUES (8)"), EsqliteError);
}

}  // namespace
