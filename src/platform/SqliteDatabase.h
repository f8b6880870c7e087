#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class RecordSet;

// One prepared SQLite statement, finalised when it goes. Used for row-by-row reads of large results.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : mDb(db), mStmt(stmt) {}
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Steps to the next row: 1 a row is there, 0 done, -1 an error (see errorCode/errorMessage).
    int step();
    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    // The column's text as the engine holds it (UTF-8), valid until the next step; empty for NULL.
    QByteArrayView utf8(int column) const;
    QVariant value(int column) const;
    int errorCode() const { return mErrorCode; }
    QString errorMessage() const { return mErrorMessage; }

  private:
    sqlite3* mDb;
    sqlite3_stmt* mStmt;
    int mErrorCode = 0;
    QString mErrorMessage;
};

// A SQLite database file. Opening never creates a file unless asked to with createDatabaseFile.
// Automatic commit is on until switched off. With it off, a transaction begins only before the
// first statement that writes, so that other programs may write to the file while this connection
// only reads; commit() and rollback() end it. Statements that control transactions themselves
// (BEGIN, COMMIT, SAVEPOINT ...) run as written, and those the engine refuses or ignores inside a
// transaction (VACUUM, PRAGMA) never get one begun for them.
class SqliteDatabase {
  public:
    explicit SqliteDatabase(QString path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    const QString& path() const { return mPath; }

    // Creates a new database file (an existing one is opened) and stays connected.
    bool createDatabaseFile();
    // Opens an existing database file and checks that it is one.
    bool connect();
    bool isConnected() const { return mDb != nullptr; }
    void close();

    int errorCode() const { return mErrorCode; }
    QString errorMessage() const { return mErrorMessage; }
    bool hasError() const { return mErrorCode != 0; }

    void setAutoCommit(bool on);
    bool autoCommit() const { return mAutoCommit; }
    // How long a statement waits for another program's lock before it fails as busy.
    void setBusyTimeout(int milliseconds);
    // A transaction is open and has written: there is something to commit or roll back.
    bool hasUncommittedChanges() const;
    // A transaction is open, whether or not it has written yet.
    bool transactionOpen() const;
    // From any thread: makes the statement running on this connection stop at once, as refused.
    void interrupt();

    // Runs the statements of the text in turn, the values bound to the first one's ? placeholders in
    // order; stops at the first that fails.
    bool execute(const QString& sql, const QVariantList& binds = {});
    // Runs a query and reads all its rows; nullptr when it fails.
    std::unique_ptr<RecordSet> select(const QString& sql, const QVariantList& binds = {});
    // Prepares a statement for reading row by row; nullptr when it fails.
    std::unique_ptr<SqliteStatement> prepare(const QString& sql, const QVariantList& binds = {});
    // Inserts one row: the columns and their values in order.
    bool insertRecord(const QString& table, const QStringList& columns, const QVariantList& values);

    bool commit();
    bool rollback();

    sqlite3* handle() const { return mDb; }

  private:
    bool open(int flags);
    // Prepares the first statement of sql; began tells whether a transaction was begun for it.
    bool prepareRaw(const QString& sql, const QVariantList& binds, sqlite3_stmt** stmt,
                    bool* began = nullptr);
    bool prepareNext(const char* from, const char* end, const QVariantList& binds, sqlite3_stmt** stmt,
                     const char** tail, bool* began);
    bool runToEnd(sqlite3_stmt* stmt, bool began);
    bool beginBeforeWrite(sqlite3_stmt* stmt, bool* began);
    bool endTransaction(const char* sql);
    void setError(int code, const QString& message);
    void clearError() { setError(0, QString()); }

    QString mPath;
    sqlite3* mDb = nullptr;
    bool mAutoCommit = true;
    int mBusyTimeout = 0;
    int mErrorCode = 0;
    QString mErrorMessage;
};

// The rows of a query, held in memory, with a cursor that starts on the first row.
class RecordSet {
  public:
    RecordSet(QStringList columns, QVector<QVariantList> rows);

    qsizetype recordCount() const { return mRows.size(); }
    qsizetype fieldCount() const { return mColumns.size(); }
    QString columnName(int column) const { return mColumns.value(column); }
    bool eof() const { return mPos >= mRows.size(); }
    void moveFirst() { mPos = 0; }
    void moveNext() { ++mPos; }
    // The field of the current row by position, counted from 1 as the record set counts.
    QVariant idxField(int position) const;
    QString idxText(int position) const { return idxField(position).toString(); }
    // The field of the current row by column name, matched without regard to letter case.
    QVariant field(const QString& name) const;
    // The current row's values may be replaced before the caller reads them.
    void setIdxField(int position, const QVariant& value);

  private:
    QStringList mColumns;
    QVector<QVariantList> mRows;
    qsizetype mPos = 0;
};

} // namespace platform
