#include "sessions/mCodeBaseSQL_SQLite.h"

#include "core/mCodebaseStd.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"
#include "sessions/SessionMessages.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <functional>

namespace mCodeBaseSQL_SQLite {
namespace {

// The session's database while it is connected; nullptr else.
std::shared_ptr<platform::SqliteDatabase> connectedDatabase() {
    auto db = mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase();
    return db && db->isConnected() ? db : nullptr;
}

SessionWork::ListResult notConnected() {
    return SessionWork::ListResult{SessionWork::Result{SessionWork::End::Failed, 0, QString(), 0}, {}};
}

// Records shownSql (names as quoted literals) in the history, then reads the list.
std::optional<QStringList>
fetch(const char* routine, const QString& shownSql,
      const std::function<SessionWork::ListResult(platform::SqliteDatabase&)>& work) {
    mCodebaseStd::sUpdateSQLHistory(shownSql);
    const auto db = connectedDatabase();
    SessionWork::ListResult list = db ? work(*db) : notConnected();
    if (!list.ok()) {
        SessionMessages::sWarnInvalidSql(routine);
        return std::nullopt;
    }
    return std::move(list.names);
}

std::optional<QStringList> fetchList(const char* routine, const QString& shownSql, const QString& sql,
                                     const QVariantList& binds = {}) {
    return fetch(routine, shownSql,
                 [&](platform::SqliteDatabase& db) { return SQLiteWork::fetchList(db, sql, binds); });
}

} // namespace

std::optional<QStringList> SQL_f_SQLite_FetchTables() {
    const QString sql = QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'table'");
    return fetchList("SQL_f_SQLite_FetchTables", sql, sql);
}

std::optional<QStringList> SQL_f_SQLite_FetchAllIndexes() {
    const QString sql = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
    return fetchList("SQL_f_SQLite_FetchAllIndexes", sql, sql);
}

std::optional<QStringList> SQL_f_SQLite_FetchIndexes(const QString& tableName) {
    const QString text =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' and tbl_name = ");
    return fetchList("SQL_f_SQLite_FetchIndexes", text + StatementText::fQuoted(tableName), text + "?",
                     {tableName});
}

std::optional<QStringList> SQL_f_SQLite_FetchColumns(const QString& tableName) {
    // A table name cannot be bound; as a correctly quoted literal it names exactly that table.
    const QString sql = "SELECT * FROM " + StatementText::fQuoted(tableName);
    return fetch("SQL_f_SQLite_FetchColumns", sql,
                 [&](platform::SqliteDatabase& db) { return SQLiteWork::fetchColumnNames(db, sql); });
}

int SQL_f_SQLite_Command(const QString& sql) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    const auto db = connectedDatabase();
    if (!db) {
        SessionMessages::sWarnInvalidStatement();
        return -1;
    }
    // A statement the engine refuses is not counted as run; the user sees the engine's reason.
    const SessionWork::Result result = SQLiteWork::runCommand(*db, sql);
    if (!result.ok()) {
        SessionMessages::sWarnInvalidStatement(result);
        return -1;
    }
    return 0;
}

} // namespace mCodeBaseSQL_SQLite
