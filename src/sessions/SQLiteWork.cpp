/*
 * Wraps a platform SQLite database in session results. It opens the database with a busy timeout
 * and automatic commit off, commits and rolls back, runs statements, and streams a query's rows
 * into a row sink. Each failure carries the engine's code and message, and fileFailed marks the
 * codes that fSqliteFileFailure picks out. fetchList collects a query's first column through
 * runQuery. fetchColumnNames prepares a statement without stepping it.
 */
#include "sessions/SQLiteWork.h"

#include "platform/SqliteDatabase.h"
#include "platform/SqliteFailures.h"

#include <QList>

#include <vector>

namespace SQLiteWork {
namespace {

using SessionWork::End;
using SessionWork::Result;

Result failed(End end, int code, const QString& message, int rows = 0) {
    Result result{end, code, message, rows};
    // fileFailed is set from the code alone, whatever the end or message.
    result.fileFailed = platform::fSqliteFileFailure(code);
    return result;
}

Result refusedBy(const platform::SqliteDatabase& db) {
    return failed(End::Failed, db.errorCode(), db.errorMessage());
}

} // namespace

Result connect(platform::SqliteDatabase& db) {
    // Another program writing to the file is waited for a moment rather than failing at once.
    db.setBusyTimeout(kBusyTimeoutMs);
    if (!db.connect())
        return refusedBy(db);
    // Changes then stay open until Commit or Rollback.
    db.setAutoCommit(false);
    return Result{};
}

Opened open(const QString& path) {
    // The database is returned even when the connect fails, with the refusal in the result.
    auto db = std::make_shared<platform::SqliteDatabase>(path);
    const Result result = connect(*db);
    return Opened{db, result};
}

Result commit(platform::SqliteDatabase& db) {
    // A database that is not connected counts as success, since there is nothing to commit or roll
    // back.
    return !db.isConnected() || db.commit() ? Result{} : refusedBy(db);
}

Result rollback(platform::SqliteDatabase& db) {
    return !db.isConnected() || db.rollback() ? Result{} : refusedBy(db);
}

Result runQuery(platform::SqliteDatabase& db, const QString& sql, SessionWork::RowSink& sink,
                const SessionWork::Yield& yield, const QVariantList& binds) {
    auto statement = db.prepare(sql, binds);
    if (!statement)
        return refusedBy(db);
    const int columns = statement->columnCount();
    QStringList names;
    for (int i = 0; i < columns; ++i)
        names << statement->columnName(i);
    sink.columns(names);

    // The cells go to the sink straight from the engine's UTF-8 texts and blobs' bytes.
    std::vector<QByteArrayView> cells(std::size_t(std::max(columns, 1)));
    QList<bool> blobList(std::max(columns, 1));
    bool* const blobs = blobList.data();
    int rows = 0;
    int step;
    // A step of 1 is a row. A negative step is an error, reported below with the rows read so far.
    // Any other value ends the rows as done.
    while ((step = statement->step()) == 1) {
        bool anyBlob = false;
        for (int i = 0; i < columns; ++i) {
            cells[std::size_t(i)] = statement->bytes(i, blobs[i]);
            anyBlob = anyBlob || blobs[i];
        }
        // The blob flags are passed only when some cell of this row is a blob; otherwise the sink
        // gets nullptr.
        sink.row(cells.data(), columns, anyBlob ? blobs : nullptr);
        ++rows;
        // The row that filled the sink is kept and counted before the read ends.
        if (sink.full())
            return SessionWork::fFull(rows);
        // The yield is asked only when the count reaches a multiple of kRowsPerYield.
        if ((rows % SessionWork::kRowsPerYield) == 0 && !SessionWork::fGoOn(yield))
            return failed(End::Abandoned, 0, QString(), rows);
    }
    if (step < 0)
        return failed(End::Stopped, statement->errorCode(), statement->errorMessage(), rows);
    return Result{End::Done, 0, QString(), rows};
}

Result runCommand(platform::SqliteDatabase& db, const QString& sql) {
    if (!db.execute(sql))
        return refusedBy(db);
    Result ran;
    // A negative rowsReturned means the statement returns no rows; the count is then clamped to 0.
    ran.returnsRows = db.rowsReturned() >= 0;
    ran.rows = std::max(db.rowsReturned(), 0);
    return ran;
}

bool returnsRows(platform::SqliteDatabase& db, const QString& sql) {
    return db.resultColumns(sql) > 0;
}

SessionWork::ListResult fetchList(platform::SqliteDatabase& db, const QString& sql,
                                  const QVariantList& binds) {
    SessionWork::FirstColumnSink names;
    // The query runs without a yield, and FirstColumnSink keeps the names it collected.
    SessionWork::ListResult list{runQuery(db, sql, names, {}, binds), {}};
    list.names = std::move(names.names);
    return list;
}

SessionWork::ListResult fetchColumnNames(platform::SqliteDatabase& db, const QString& sql) {
    // Prepared, never stepped: only the names of the columns are wanted, not the rows.
    auto statement = db.prepare(sql);
    if (!statement)
        return SessionWork::ListResult{refusedBy(db), {}};
    SessionWork::ListResult list;
    for (int i = 0; i < statement->columnCount(); ++i)
        list.names << statement->columnName(i);
    return list;
}

} // namespace SQLiteWork
