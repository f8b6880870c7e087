#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class RecordSet;
class SqliteDatabase;

// One prepared SQLite statement, finalised when it goes. Used for row-by-row reads of large results.
class SqliteStatement {
  public:
    SqliteStatement(SqliteDatabase& owner, sqlite3_stmt* stmt);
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
    // The column's value as the engine holds it, valid until the next step: the bytes of a blob
    // (`blob` set), else its text as utf8() gives it.
    QByteArrayView bytes(int column, bool& blob) const;
    QVariant value(int column) const;
    int errorCode() const { return mErrorCode; }
    QString errorMessage() const { return mErrorMessage; }

  private:
    SqliteDatabase& mOwner;
    sqlite3* mDb;
    sqlite3_stmt* mStmt;
    bool mWrites; // it changes the file or ends a transaction: a stop lets it finish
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
    // How long a statement waits for another program's lock before it fails as busy. The wait is
    // taken in short steps, so that a stop ends it (see interrupt()).
    void setBusyTimeout(int milliseconds);
    // A transaction is open and has written: there is something to commit or roll back. Like
    // transactionOpen(), as the connection's own thread last left it: any thread may ask, without a
    // call into the engine while that thread works.
    bool hasUncommittedChanges() const { return mWritePending.load(); }
    // A transaction is open, whether or not it has written yet.
    bool transactionOpen() const { return mTransactionOpen.load(); }
    // From any thread: asks the work on this connection to stop. A wait for another program's lock
    // gives up at once and a running read stops, as refused; a running write, a commit or a
    // rollback is let finish, for the engine would roll the whole transaction back if it were cut.
    // The ask holds until the next statement starts.
    void interrupt();
    // From any thread: stops whatever runs, a write too (the engine may then roll the open
    // transaction back: see transactionOpen()).
    void interruptAll();
    // A statement that writes, a commit or a rollback is running now.
    bool writing() const { return mWriting.load(); }

    // Runs the statements of the text in turn, the values bound to the first one's ? placeholders in
    // order; stops at the first that fails.
    bool execute(const QString& sql, const QVariantList& binds = {});
    // The rows that the statements of the last execute() returned, which it counted and let go; -1
    // when none of them returns rows (none has result columns).
    int rowsReturned() const { return mRowsReturned; }
    // The result columns of the text's first statement, which is prepared and let go without running
    // (no transaction is begun for it); -1 when it does not prepare, 0 when it returns no rows.
    int resultColumns(const QString& sql);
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
    // Runs a transaction statement (BEGIN, COMMIT, ROLLBACK) as a write.
    bool execTransaction(const char* sql);
    void setError(int code, const QString& message);
    void clearError() { setError(0, QString()); }
    // Notes the transaction's state as the engine has it now, for other threads to read.
    void noteTransaction();
    void setWriting(bool writing);
    static int busyWait(void* self, int attempt);
    friend class SqliteStatement;

    QString mPath;
    sqlite3* mDb = nullptr; // set and cleared under mInterruptLock, read by its own thread freely
    bool mAutoCommit = true;
    int mBusyTimeout = 0;
    std::int64_t mBusySince = 0; // when the current lock wait began (steady clock, ms)
    int mErrorCode = 0;
    QString mErrorMessage;
    int mRowsReturned = -1;
    std::atomic<bool> mWritePending{false};
    std::atomic<bool> mTransactionOpen{false};
    std::atomic<bool> mStopAsked{false};
    std::atomic<bool> mWriting{false};
    // Held while a statement's kind is set and while an interrupt decides whether it may cut it.
    std::mutex mInterruptLock;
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
