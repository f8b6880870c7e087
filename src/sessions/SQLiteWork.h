#pragma once

#include "sessions/SessionWork.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace platform {
class SqliteDatabase;
}

// The SQLite session's database work on plain data: opening a file, running queries and
// statements, and reading catalogue lists. Each result carries the engine's code and message.
// Nothing here records the SQL history or shows a message; the routines that do call these.
namespace SQLiteWork {

struct Opened {
    // The database object of the attempt, connected or not.
    std::shared_ptr<platform::SqliteDatabase> db;
    SessionWork::Result result;
};

// How long a statement waits for another program's lock before it fails as busy.
inline constexpr int kBusyTimeoutMs = 3000;

// Opens an existing database file with automatic commit off and the busy timeout. A missing file is
// a failure, never a new empty database.
Opened open(const QString& path);
// The same on a database object made beforehand (so that a stop can reach the open under way).
SessionWork::Result connect(platform::SqliteDatabase& db);

// End the open transaction; nothing to end is no failure. A refused commit keeps the transaction,
// so that it may be tried again.
SessionWork::Result commit(platform::SqliteDatabase& db);
SessionWork::Result rollback(platform::SqliteDatabase& db);

// Runs a query and hands the names of its columns, then its rows, to the sink; calls the yield
// every SessionWork::kRowsPerYield rows. A sink that fills ends the read at once (Result::full).
SessionWork::Result runQuery(platform::SqliteDatabase& db, const QString& sql, SessionWork::RowSink& sink,
                             const SessionWork::Yield& yield = {}, const QVariantList& binds = {});

// Runs the statements of a text that return no rows (or whose rows are not wanted), in turn. Rows
// that they return are counted, not kept (returnsRows and rows of the result).
SessionWork::Result runCommand(platform::SqliteDatabase& db, const QString& sql);

// The engine says that the text's first statement returns rows (it has result columns); it is
// prepared, not run.
bool returnsRows(platform::SqliteDatabase& db, const QString& sql);

// The first column of every row of a query, in the engine's order.
SessionWork::ListResult fetchList(platform::SqliteDatabase& db, const QString& sql,
                                  const QVariantList& binds = {});

// The names of a query's columns, in order, without reading a row.
SessionWork::ListResult fetchColumnNames(platform::SqliteDatabase& db, const QString& sql);

} // namespace SQLiteWork
