/*
 * Builds each SQLite catalogue query as a Fetch: the routine name, the history text, and a closure
 * that runs the query on whichever SqliteSession it is handed. The SQL_f_SQLite_* routines run a
 * Fetch whole on SqliteSession::current() through here(), which calls sBegin, the work and fEnd in
 * a row. Unlike the Oracle routines, nothing checks that the session is open before running; a
 * failure shows only through the result's ok().
 */
#include "sessions/mCodeBaseSQL_SQLite.h"

#include "core/mCodebaseStd.h"
#include "sessions/SessionMessages.h"
#include "sessions/SqliteSession.h"
#include "sessions/StatementText.h"

namespace mCodeBaseSQL_SQLite {
namespace {

// The closure captures sql and binds by value, so the Fetch stays usable after this call returns
// and can run later.
Fetch fetchList(const char* routine, const QString& shownSql, const QString& sql,
                const QVariantList& binds = {}) {
    return Fetch{routine, shownSql,
                 [sql, binds](SqliteSession& session) { return session.list(sql, binds); }};
}

std::optional<QStringList> here(const Fetch& fetch) {
    sBegin(fetch);
    return fEnd(fetch, fetch.work(SqliteSession::current()));
}

} // namespace

void sBegin(const Fetch& fetch) {
    mCodebaseStd::sUpdateSQLHistory(fetch.shown);
}

// On failure the routine-named Invalid SQL warning is the only message; the engine's code is not
// shown here, unlike sCommandEnd.
std::optional<QStringList> fEnd(const Fetch& fetch, SessionWork::ListResult&& list) {
    if (!list.ok()) {
        SessionMessages::sWarnInvalidSql(fetch.routine);
        return std::nullopt;
    }
    return std::move(list.names);
}

Fetch fFetchTables() {
    const QString sql = QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'table'");
    return fetchList("SQL_f_SQLite_FetchTables", sql, sql);
}

Fetch fFetchAllIndexes() {
    const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
    return fetchList("SQL_f_SQLite_FetchAllIndexes", sql, sql);
}

// The shown text carries the quoted name; the text that runs has a ? mark bound to tableName.
Fetch fFetchIndexes(const QString& tableName) {
    const QString text =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' and tbl_name = ");
    return fetchList("SQL_f_SQLite_FetchIndexes", text + StatementText::fQuoted(tableName), text + "?",
                     {tableName});
}

Fetch fFetchColumns(const QString& tableName) {
    // A table name cannot be bound; as a correctly quoted literal it names exactly that table.
    const QString sql = "SELECT * FROM " + StatementText::fQuoted(tableName);
    return Fetch{"SQL_f_SQLite_FetchColumns", sql,
                 [sql](SqliteSession& session) { return session.columnNames(sql); }};
}

std::optional<QStringList> SQL_f_SQLite_FetchTables() {
    return here(fFetchTables());
}

std::optional<QStringList> SQL_f_SQLite_FetchAllIndexes() {
    return here(fFetchAllIndexes());
}

std::optional<QStringList> SQL_f_SQLite_FetchIndexes(const QString& tableName) {
    return here(fFetchIndexes(tableName));
}

std::optional<QStringList> SQL_f_SQLite_FetchColumns(const QString& tableName) {
    return here(fFetchColumns(tableName));
}

int sCommandEnd(const SessionWork::Result& result) {
    // A statement the engine refuses is not counted as run; the user sees the engine's reason.
    if (result.ok())
        return 0;
    SessionMessages::sWarnInvalidStatement(result);
    return -1;
}

// No open-session check is made here, unlike SQL_f_Oracle_Command; the text is recorded, then run
// on the current session.
int SQL_f_SQLite_Command(const QString& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    return sCommandEnd(SqliteSession::current().command(sql));
}

} // namespace mCodeBaseSQL_SQLite
