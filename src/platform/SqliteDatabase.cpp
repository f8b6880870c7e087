#include "platform/SqliteDatabase.h"

#include "platform/IntRange.h"

#include <QFileInfo>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cstring>

namespace platform {
namespace {

bool bindAll(sqlite3_stmt* stmt, const QVariantList& binds) {
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                   v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
        } else {
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, i + 1, utf8.constData(), sqlite3_uint64(utf8.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// The first word of a statement's text, upper-cased, after blanks, comments and the empty
// statements (";") that the engine passes over before it when it runs a text statement by statement.
QByteArray firstWord(const char* sql) {
    const char* p = sql ? sql : "";
    for (;;) {
        while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ';'))
            ++p;
        if (p[0] == '-' && p[1] == '-') {
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            p = end ? end + 2 : p + std::strlen(p);
        } else {
            break;
        }
    }
    QByteArray word;
    while (std::isalpha(static_cast<unsigned char>(*p)))
        word += char(std::toupper(static_cast<unsigned char>(*p++)));
    return word;
}

// The engine refuses VACUUM inside a transaction and passes over some pragmas there (journal_mode,
// foreign_keys): these run as the file stands, never inside a transaction begun for them.
bool runsOutsideTransaction(sqlite3_stmt* stmt) {
    const QByteArray word = firstWord(sqlite3_sql(stmt));
    return word == "VACUUM" || word == "PRAGMA";
}

// The engine counts these as reading, but cutting one would end the transaction half-way.
bool endsTransaction(sqlite3_stmt* stmt) {
    const QByteArray word = firstWord(sqlite3_sql(stmt));
    return word == "COMMIT" || word == "END" || word == "ROLLBACK" || word == "RELEASE";
}

// The steps in which a lock wait sleeps: short, so that a stop ends the wait soon after it is asked.
constexpr int kBusyStepMs = 10;

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SqliteStatement::SqliteStatement(SqliteDatabase& owner, sqlite3_stmt* stmt)
    : mOwner(owner), mDb(owner.mDb), mStmt(stmt),
      mWrites(!sqlite3_stmt_readonly(stmt) || endsTransaction(stmt)) {}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(mStmt);
    mOwner.noteTransaction();
}

int SqliteStatement::step() {
    if (mWrites)
        mOwner.setWriting(true);
    const int rc = sqlite3_step(mStmt);
    if (mWrites)
        mOwner.setWriting(false);
    if (rc == SQLITE_ROW)
        return 1;
    mOwner.noteTransaction();
    if (rc == SQLITE_DONE)
        return 0;
    mErrorCode = sqlite3_errcode(mDb);
    mErrorMessage = QString::fromUtf8(sqlite3_errmsg(mDb));
    return -1;
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(mStmt);
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(mStmt, column));
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(mStmt, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(mStmt, column)) : QString();
}

QByteArrayView SqliteStatement::utf8(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, column));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(mStmt, column)) : QByteArrayView();
}

QByteArrayView SqliteStatement::bytes(int column, bool& blob) const {
    const int type = sqlite3_column_type(mStmt, column);
    blob = type == SQLITE_BLOB;
    if (type == SQLITE_NULL)
        return {};
    if (!blob)
        return utf8(column);
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(mStmt, column));
    return QByteArrayView(bytes, bytes ? sqlite3_column_bytes(mStmt, column) : 0);
}

QVariant SqliteStatement::value(int column) const {
    switch (sqlite3_column_type(mStmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(mStmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(mStmt, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(column));
    }
}

SqliteDatabase::SqliteDatabase(QString path) : mPath(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() {
    close();
}

void SqliteDatabase::close() {
    if (!mDb)
        return;
    sqlite3* closing = mDb;
    {
        // An interrupt from another thread never meets a handle that is going.
        std::lock_guard<std::mutex> lock(mInterruptLock);
        mDb = nullptr;
    }
    sqlite3_close_v2(closing);
    mWritePending = false;
    mTransactionOpen = false;
}

void SqliteDatabase::noteTransaction() {
    mWritePending = mDb && sqlite3_txn_state(mDb, nullptr) == SQLITE_TXN_WRITE;
    mTransactionOpen = mDb && !sqlite3_get_autocommit(mDb);
}

void SqliteDatabase::setWriting(bool writing) {
    std::lock_guard<std::mutex> lock(mInterruptLock);
    mWriting = writing;
}

// Waits for another program's lock in short steps, up to the busy timeout, and gives up at once when
// the work is asked to stop: the statement then fails as busy, which leaves the transaction open.
int SqliteDatabase::busyWait(void* self, int attempt) {
    auto* db = static_cast<SqliteDatabase*>(self);
    const std::int64_t now = nowMs();
    if (attempt == 0)
        db->mBusySince = now;
    const std::int64_t left = db->mBusyTimeout - (now - db->mBusySince);
    if (db->mStopAsked.load() || left <= 0)
        return 0;
    sqlite3_sleep(int(std::min<std::int64_t>(kBusyStepMs, left)));
    return 1;
}

void SqliteDatabase::setError(int code, const QString& message) {
    mErrorCode = code;
    mErrorMessage = message;
}

bool SqliteDatabase::open(int flags) {
    close();
    clearError();
    mStopAsked = false;
    sqlite3* db = nullptr;
    // One connection is used by one thread at a time, so the engine's own locking is not needed.
    const int rc = sqlite3_open_v2(mPath.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        setError(db ? sqlite3_errcode(db) : rc,
                 db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close_v2(db);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mInterruptLock);
        mDb = db;
    }
    sqlite3_busy_handler(mDb, &SqliteDatabase::busyWait, this);
    // The engine opens lazily: read the schema now so that a file that is no database, or cannot
    // be read, fails here rather than at the first statement.
    if (sqlite3_exec(mDb, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError(sqlite3_errcode(mDb), QString::fromUtf8(sqlite3_errmsg(mDb)));
        close();
        return false;
    }
    return true;
}

bool SqliteDatabase::createDatabaseFile() {
    return open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SqliteDatabase::connect() {
    if (QFileInfo(mPath).isDir()) {
        setError(SQLITE_CANTOPEN, QStringLiteral("unable to open database file: it is a folder"));
        return false;
    }
    return open(SQLITE_OPEN_READWRITE);
}

void SqliteDatabase::setAutoCommit(bool on) {
    mAutoCommit = on;
}

void SqliteDatabase::setBusyTimeout(int milliseconds) {
    mBusyTimeout = milliseconds;
}

void SqliteDatabase::interrupt() {
    mStopAsked = true;
    std::lock_guard<std::mutex> lock(mInterruptLock);
    if (mDb && !mWriting)
        sqlite3_interrupt(mDb);
}

void SqliteDatabase::interruptAll() {
    mStopAsked = true;
    std::lock_guard<std::mutex> lock(mInterruptLock);
    if (mDb)
        sqlite3_interrupt(mDb);
}

// With automatic commit off, a statement that writes opens the transaction that Commit or Rollback
// ends; a read never does, so it takes no lock that outlives it.
bool SqliteDatabase::beginBeforeWrite(sqlite3_stmt* stmt, bool* began) {
    if (mAutoCommit || !sqlite3_get_autocommit(mDb) || sqlite3_stmt_readonly(stmt) ||
        runsOutsideTransaction(stmt))
        return true;
    if (!execTransaction("BEGIN"))
        return false;
    if (began)
        *began = true;
    return true;
}

bool SqliteDatabase::prepareRaw(const QString& sql, const QVariantList& binds, sqlite3_stmt** stmt,
                                bool* began) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    return prepareNext(utf8.constData(), utf8.constData() + utf8.size(), binds, stmt, &tail, began);
}

// Prepares the first statement of the UTF-8 text from `from` to `end`; *stmt is null for a text
// without a statement (blanks, comments), *tail is where the text after the statement begins.
bool SqliteDatabase::prepareNext(const char* from, const char* end, const QVariantList& binds,
                                 sqlite3_stmt** stmt, const char** tail, bool* began) {
    *stmt = nullptr;
    *tail = end;
    clearError();
    // A new statement: a stop asked of the one before is answered.
    mStopAsked = false;
    if (!mDb) {
        setError(SQLITE_MISUSE, QStringLiteral("database is not connected"));
        return false;
    }
    // SQLite takes a statement's length as an int.
    const std::optional<int> length = fIntIfFits(end - from);
    if (!length) {
        setError(SQLITE_TOOBIG, QString::fromUtf8(sqlite3_errstr(SQLITE_TOOBIG)));
        return false;
    }
    if (sqlite3_prepare_v2(mDb, from, *length, stmt, tail) != SQLITE_OK) {
        setError(sqlite3_errcode(mDb), QString::fromUtf8(sqlite3_errmsg(mDb)));
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return false;
    }
    if (*stmt && (!bindAll(*stmt, binds) || !beginBeforeWrite(*stmt, began))) {
        if (!hasError())
            setError(sqlite3_errcode(mDb), QString::fromUtf8(sqlite3_errmsg(mDb)));
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        return false;
    }
    return true;
}

std::unique_ptr<SqliteStatement> SqliteDatabase::prepare(const QString& sql, const QVariantList& binds) {
    sqlite3_stmt* stmt = nullptr;
    if (!prepareRaw(sql, binds, &stmt))
        return nullptr;
    if (!stmt) {
        setError(SQLITE_MISUSE, QStringLiteral("not an SQL statement"));
        return nullptr;
    }
    return std::make_unique<SqliteStatement>(*this, stmt);
}

// Every statement of the text runs in turn, as the engine's own shell runs a script: a text whose
// later statements were passed over would be reported as done when they never ran. The first that
// fails ends the text with its reason; those before it stay done. Each statement follows the
// transaction rules on its own, so a transaction begins before the first that writes.
bool SqliteDatabase::execute(const QString& sql, const QVariantList& binds) {
    const QByteArray utf8 = sql.toUtf8();
    const char* next = utf8.constData();
    const char* const end = next + utf8.size();
    // The values belong to the placeholders of the first statement.
    QVariantList values = binds;
    mRowsReturned = -1;
    while (next < end) {
        sqlite3_stmt* raw = nullptr;
        bool began = false;
        const char* tail = end;
        if (!prepareNext(next, end, values, &raw, &tail, &began))
            return false;
        if (!raw)
            return true; // only blanks and comments are left
        if (!runToEnd(raw, began))
            return false;
        values.clear();
        next = tail;
    }
    return true;
}

// Steps a prepared statement to its end and finalises it.
bool SqliteDatabase::runToEnd(sqlite3_stmt* raw, bool began) {
    SqliteStatement stmt(*this, raw);
    if (stmt.columnCount() > 0)
        mRowsReturned = std::max(mRowsReturned, 0);
    int rc;
    while ((rc = stmt.step()) == 1)
        ++mRowsReturned;
    if (rc < 0) {
        setError(stmt.errorCode(), stmt.errorMessage());
        // A transaction begun for this statement alone holds nothing now: ending it lets other
        // programs write again.
        if (began && !sqlite3_get_autocommit(mDb)) {
            sqlite3_reset(raw);
            sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
            noteTransaction();
        }
        return false;
    }
    return true;
}

int SqliteDatabase::resultColumns(const QString& sql) {
    clearError();
    if (!mDb) {
        setError(SQLITE_MISUSE, QStringLiteral("database is not connected"));
        return -1;
    }
    const QByteArray utf8 = sql.toUtf8();
    const std::optional<int> length = fIntIfFits(utf8.size());
    sqlite3_stmt* stmt = nullptr;
    if (!length) {
        setError(SQLITE_TOOBIG, QString::fromUtf8(sqlite3_errstr(SQLITE_TOOBIG)));
        return -1;
    }
    if (sqlite3_prepare_v2(mDb, utf8.constData(), *length, &stmt, nullptr) != SQLITE_OK) {
        setError(sqlite3_errcode(mDb), QString::fromUtf8(sqlite3_errmsg(mDb)));
        sqlite3_finalize(stmt);
        return -1;
    }
    const int columns = stmt ? sqlite3_column_count(stmt) : 0;
    sqlite3_finalize(stmt);
    return columns;
}

std::unique_ptr<RecordSet> SqliteDatabase::select(const QString& sql, const QVariantList& binds) {
    auto stmt = prepare(sql, binds);
    if (!stmt)
        return nullptr;
    QStringList columns;
    for (int c = 0; c < stmt->columnCount(); ++c)
        columns << stmt->columnName(c);
    QVector<QVariantList> rows;
    int rc;
    while ((rc = stmt->step()) == 1) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            row << stmt->value(c);
        rows << row;
    }
    if (rc < 0) {
        setError(stmt->errorCode(), stmt->errorMessage());
        return nullptr;
    }
    return std::make_unique<RecordSet>(columns, std::move(rows));
}

bool SqliteDatabase::insertRecord(const QString& table, const QStringList& columns,
                                  const QVariantList& values) {
    QStringList quoted, marks;
    for (const QString& c : columns) {
        quoted << "\"" + QString(c).replace("\"", "\"\"") + "\"";
        marks << "?";
    }
    const QString sql = "INSERT INTO \"" + QString(table).replace("\"", "\"\"") + "\" (" + quoted.join(", ") +
                        ") VALUES (" + marks.join(", ") + ")";
    return execute(sql, values);
}

bool SqliteDatabase::execTransaction(const char* sql) {
    setWriting(true);
    const int rc = sqlite3_exec(mDb, sql, nullptr, nullptr, nullptr);
    setWriting(false);
    if (rc != SQLITE_OK)
        setError(sqlite3_errcode(mDb), QString::fromUtf8(sqlite3_errmsg(mDb)));
    noteTransaction();
    return rc == SQLITE_OK;
}

bool SqliteDatabase::commit() {
    clearError();
    mStopAsked = false;
    if (!mDb)
        return false;
    if (sqlite3_get_autocommit(mDb))
        return true;
    return execTransaction("COMMIT");
}

bool SqliteDatabase::rollback() {
    clearError();
    mStopAsked = false;
    if (!mDb)
        return false;
    if (sqlite3_get_autocommit(mDb))
        return true;
    return execTransaction("ROLLBACK");
}

RecordSet::RecordSet(QStringList columns, QVector<QVariantList> rows)
    : mColumns(std::move(columns)), mRows(std::move(rows)) {}

QVariant RecordSet::idxField(int position) const {
    if (eof() || mPos < 0 || position < 1 || position > mColumns.size())
        return QVariant();
    return mRows[mPos][position - 1];
}

QVariant RecordSet::field(const QString& name) const {
    for (int c = 0; c < mColumns.size(); ++c)
        if (mColumns[c].compare(name, Qt::CaseInsensitive) == 0)
            return idxField(c + 1);
    return QVariant();
}

void RecordSet::setIdxField(int position, const QVariant& value) {
    if (!eof() && mPos >= 0 && position >= 1 && position <= mColumns.size())
        mRows[mPos][position - 1] = value;
}

} // namespace platform
