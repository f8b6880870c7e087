#pragma once

#include "sessions/SessionWork.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SqliteSession;

// The SQL texts run on the SQLite session: catalogue queries and the command runner. Each records
// its text in the SQL history before it runs; the work itself is the session's.
namespace mCodeBaseSQL_SQLite {

// A catalogue query in three steps, for work on the session's thread: the text the SQL history
// shows and the routine a failure names, recorded on the window's thread (sBegin); the work, on the
// session's thread; the names, or nothing after the "Invalid SQL ..." warning (fEnd), back on the
// window's thread.
struct Fetch {
    const char* routine;
    QString shown;
    std::function<SessionWork::ListResult(SqliteSession&)> work;
};
void sBegin(const Fetch& fetch);
std::optional<QStringList> fEnd(const Fetch& fetch, SessionWork::ListResult&& list);

Fetch fFetchTables();
Fetch fFetchAllIndexes();
Fetch fFetchIndexes(const QString& tableName);
// The table's column names, in order, without reading its rows.
Fetch fFetchColumns(const QString& tableName);

// The routines whole, on the calling thread (while no work runs on the session).
std::optional<QStringList> SQL_f_SQLite_FetchTables();
std::optional<QStringList> SQL_f_SQLite_FetchAllIndexes();
std::optional<QStringList> SQL_f_SQLite_FetchIndexes(const QString& tableName);
std::optional<QStringList> SQL_f_SQLite_FetchColumns(const QString& tableName);
// Runs one command: 0 run, -1 failed (after its warning with the engine's code and message).
int SQL_f_SQLite_Command(const QString& sql);
// The command's end on the window's thread, after SqliteSession::command: 0 or -1 as above.
int sCommandEnd(const SessionWork::Result& result);

} // namespace mCodeBaseSQL_SQLite
